/*
 * Mirrors a competition from the local repository into the live results database. The write
 * coroutines read the repository, build a JSON node and pass it to syncPut, and the remove
 * coroutines use syncDelete; the push and delete methods start them without waiting. A full sync
 * runs seven steps in order, and publishCompetition and syncEverything follow it with the results
 * backfill. Failed puts add up in m_failedWrites, and m_syncing keeps two full syncs of one
 * competition apart. This object may be destroyed while a request is out, so coroutines test a
 * QPointer after a wait before they use a member again.
 */
#include "competition/publishing/competition_cloud_sync.h"

#include "competition/publishing/cloud_sync_rows.h"
#include "competition/publishing/competition_results_backfill.h"

#include "competition/competition_labels.h"
#include "competition/competition_repository.h"
#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "platform/preference_store.h"
#include "players/built_in_players.h"
#include "training/stored_names.h"

#include <QFile>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

namespace tarvex::competition
{

namespace
{

// An invalid moment becomes an empty string, so the node still has its date key.
QString isoText(const QDateTime& moment)
{
    return moment.isValid() ? moment.toString(Qt::ISODateWithMs) : QString();
}

// An unknown name falls back to the 10 m air rifle. The callers use the result for the display
// name alone and publish the stored type name beside it.
training::EventType eventTypeOfName(const QString& name)
{
    return training::tryFromValueName<training::EventType>(name).value_or(training::EventType::airRifle10m);
}

const QByteArray kPut("PUT");
const QByteArray kDelete("DELETE");
const QByteArray kGet("GET");
// An empty optional means that no body is given at all; a Json null would be a value.
const std::optional<Json> kNoBody;

// Compares whole names without regard to case. Spaces are not trimmed, so a name with a leading
// space does not match.
bool isBuiltInPlayerName(const QString& name)
{
    for (const players::BuiltInAthlete& athlete : players::builtInAthletes()) {
        if (athlete.name.compare(name, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

} // namespace

// Tells three cases apart: an empty or "null" answer is an empty list, since the database answers
// null for a node that does not exist; anything else that is not an object gives nullopt; an
// object gives its usable keys. For example, {"c1":true,"a.b":true} gives just "c1".
std::optional<QStringList> webCompetitionIds(const QByteArray& body)
{
    const QByteArray text = body.trimmed();
    if (text.isEmpty() || text == "null") {
        return QStringList();
    }
    const Json ids = parseJson(text);
    if (!ids.is_object()) {
        return std::nullopt;
    }
    static const QString kNotInKeys = QStringLiteral("/.#$[]");
    QStringList listed;
    for (auto it = ids.begin(); it != ids.end(); ++it) {
        const QString id = QString::fromStdString(it.key());
        // The ids are later put into REST paths, where a slash or one of the other listed
        // characters would name a different node or none. Control characters are dropped for the
        // same reason.
        const bool usable = !id.isEmpty() && std::none_of(id.cbegin(), id.cend(), [](QChar c) {
            return kNotInKeys.contains(c) || c.unicode() < 0x20;
        });
        if (usable) {
            listed.append(id);
        } else {
            // The key itself stays out of the log line.
            cloudSyncLog(
                QStringLiteral("listCompetitionsOnWebapp: a key that names no competition was left out"));
        }
    }
    return listed;
}

// Gives nullopt for a missing, empty or non-text name, which lets the caller show the id in its
// place.
std::optional<QString> webCompetitionName(const QByteArray& body)
{
    const QByteArray text = body.trimmed();
    if (text.isEmpty() || text == "null") {
        return std::nullopt;
    }
    const Json decoded = parseJson(text);
    if (!decoded.is_string() || decoded.get<std::string>().empty()) {
        return std::nullopt;
    }
    return QString::fromStdString(decoded.get<std::string>());
}

CompetitionCloudSync::CompetitionCloudSync(FirebasePushService& push, CompetitionRepository& repository,
    PreferenceStore* preferences, CompetitionSyncTiming timing, std::optional<QString> liveSiteHost,
    QObject* parent)
    : QObject(parent)
    , m_push(push)
    , m_repository(repository)
    , m_preferences(preferences)
    , m_timing(timing)
    , m_liveSiteHost(liveSiteHost && !liveSiteHost->trimmed().isEmpty()
              ? std::optional(liveSiteHost->trimmed())
              : std::nullopt)
{
    // The backfill's callbacks go through this pointer, so a callback that runs after this object
    // is gone answers false or 0 instead of reading freed memory.
    QPointer<CompetitionCloudSync> self(this);
    // As a child of this object, the backfill is deleted with it. It writes through syncPut, so
    // its failures land in the same m_failedWrites count that it reads back through the second
    // callback.
    m_backfill = new CompetitionResultsBackfill(
        m_push, m_repository,
        [self](QString path, Json body) -> QCoro::Task<bool> {
            if (!self) {
                co_return false;
            }
            co_return co_await self->syncPut(std::move(path), std::move(body));
        },
        [self] { return self ? self->m_failedWrites : 0; }, this);
}

// The choice is stored per competition: "c1" gives "webapp_schedule_released_c1". Changing the
// prefix would lose the choices already stored.
QString CompetitionCloudSync::releaseChoiceKey(const QString& competitionId)
{
    return QStringLiteral("webapp_schedule_released_") + competitionId;
}

// A configured site host wins over the host of the database URL; with neither, the result is
// empty.
QString CompetitionCloudSync::webHostName() const
{
    if (m_liveSiteHost) {
        return *m_liveSiteHost;
    }
    return m_push.hasBaseUrl() ? restBaseHost(*m_push.baseUrl()) : QString();
}

void CompetitionCloudSync::rememberRelease(const QString& competitionId, bool released)
{
    if (m_preferences != nullptr) {
        m_preferences->setBool(releaseChoiceKey(competitionId), released);
    }
}

// Released is the default, both without a preference store and for a competition whose choice was
// never stored. Together with rememberRelease this lets the class work with a null store, though a
// choice is then forgotten.
bool CompetitionCloudSync::rememberedRelease(const QString& competitionId) const
{
    return m_preferences == nullptr || m_preferences->getBool(releaseChoiceKey(competitionId), true);
}

// Every put of this class passes through here. The result is true just for status 200; a refused
// address, another status or no answer adds one to m_failedWrites. When the sync is not
// configured, nothing is sent and nothing is counted.
QCoro::Task<bool> CompetitionCloudSync::syncPut(QString path, Json body)
{
    if (!isSyncConfigured()) {
        co_return false;
    }
    // The coroutine can outlive this object while send is awaited. Once self is null, no member
    // may be used, m_failedWrites included.
    QPointer<CompetitionCloudSync> self(this);
    // Measured before the next line moves body away; the rejection line reports it.
    const qsizetype length = QString::fromStdString(body.dump()).size();
    std::optional<Json> payload(std::move(body));
    const RestResult result = co_await m_push.send(kPut, path, payload, m_timing.putTimeoutMs);
    if (!self) {
        co_return false;
    }
    if (!result.sent) {
        // A refused address (logged by the push service) writes nothing.
        ++m_failedWrites;
        co_return false;
    }
    if (result.status == 200) {
        co_return true;
    }
    ++m_failedWrites;
    // Status 0 means that no HTTP answer came, so there is an error text to log instead of a body.
    if (result.status != 0) {
        QString answer = QString::fromUtf8(result.body);
        // Keeps a long answer from flooding the log: 950 characters are cut to the first 200 and
        // an ellipsis.
        if (answer.size() > 200) {
            answer = answer.left(200) + QStringLiteral("…");
        }
        cloudSyncLog(QStringLiteral("Write REJECTED (%1) %2 [%3B]: %4")
                         .arg(result.status)
                         .arg(path)
                         .arg(length)
                         .arg(answer));
    } else {
        cloudSyncLog(QStringLiteral("Write failed: %1 — %2").arg(path, result.error));
    }
    co_return false;
}

// Reports a failure through the log and its return value. Unlike syncPut it leaves m_failedWrites
// alone, so the count that syncEverything returns holds no deletes.
QCoro::Task<bool> CompetitionCloudSync::syncDelete(QString path)
{
    if (!isSyncConfigured()) {
        co_return false;
    }
    QPointer<CompetitionCloudSync> self(this);
    const RestResult result = co_await m_push.send(kDelete, path, kNoBody, m_timing.deleteTimeoutMs);
    if (!self) {
        co_return false;
    }
    if (result.isSuccess()) {
        co_return true;
    }
    // The order of the tests matters: a status is an HTTP answer, a request that was sent without
    // one has a transport error, and what remains never left this machine.
    const QString why = result.status != 0 ? QStringLiteral("HTTP %1").arg(result.status)
        : result.sent                      ? result.error
                                           : QStringLiteral("address refused");
    cloudSyncLog(QStringLiteral("Delete failed: %1 — %2").arg(path, why));
    co_return false;
}

QCoro::Task<void> CompetitionCloudSync::syncCompetitionFull(Competition competition)
{
    if (!isSyncConfigured()) {
        co_return;
    }
    // A second call for the same id returns at once and does not wait for the first. Different
    // competitions may sync side by side.
    if (m_syncing.contains(competition.id)) {
        cloudSyncLog(QStringLiteral("Sync already in progress for %1 — skipping duplicate request")
                         .arg(competition.name));
        co_return;
    }
    QPointer<CompetitionCloudSync> self(this);
    const QString id = competition.id;
    // Entered before the first wait, so a call that arrives while runFullSync is suspended already
    // finds it. runFullSync catches the standard exceptions of its steps, so the id is taken out
    // again afterwards and later syncs are not blocked.
    m_syncing.insert(id);
    co_await runFullSync(competition);
    if (self) {
        m_syncing.remove(id);
    }
}

// Each step has its own try block, so when step 2 throws, steps 3 to 7 still run. The config step
// has to come first: its put replaces the whole /config node, and the player total of step 2 and
// the scheduleReleased flag of step 7 are written below that node.
QCoro::Task<void> CompetitionCloudSync::runFullSync(Competition competition)
{
    QPointer<CompetitionCloudSync> self(this);
    const QString id = competition.id;
    cloudSyncLog(QStringLiteral("Starting full sync for %1...").arg(competition.name));
    // Captures nothing, so a catch block may call it even when this object is already gone.
    const auto failed = [](int step, const std::exception& error) {
        cloudSyncLog(QStringLiteral("step %1/7 FAILED: %2").arg(step).arg(errorText(error)));
    };
    try {
        co_await writeConfig(competition);
        if (!self) {
            co_return;
        }
        cloudSyncLog(QStringLiteral("step 1/7: config OK"));
    } catch (const std::exception& error) {
        failed(1, error);
    }
    try {
        // Player categories are worked out for the year the competition starts, not for the year
        // of the sync.
        const int year = competition.startDate.date().year();
        co_await writeAllPlayers(id, year);
        if (!self) {
            co_return;
        }
        cloudSyncLog(QStringLiteral("step 2/7: players OK"));
    } catch (const std::exception& error) {
        failed(2, error);
    }
    try {
        const QList<CompEvent> events = co_await m_repository.getCompEvents(id);
        if (!self) {
            co_return;
        }
        const QHash<QString, int> counts = co_await m_repository.countRegistrationsByEvent(id);
        if (!self) {
            co_return;
        }
        int pushed = 0;
        for (const CompEvent& event : events) {
            const int count = counts.value(event.id);
            // An event without registrations has no entry in counts and reads as 0. With 5 events
            // of which 2 are empty, the step logs "3/5 events OK (skipped 2 empty)".
            if (count == 0) {
                continue;
            }
            co_await writeEvent(id, event, count);
            if (!self) {
                co_return;
            }
            ++pushed;
        }
        cloudSyncLog(QStringLiteral("step 3/7: %1/%2 events OK (skipped %3 empty)")
                         .arg(pushed)
                         .arg(events.size())
                         .arg(events.size() - pushed));
    } catch (const std::exception& error) {
        failed(3, error);
    }
    try {
        const QList<CompRegistration> registrations = co_await m_repository.getRegistrations(id);
        if (!self) {
            co_return;
        }
        // Builds {eventId: {playerId: true}} for all registrations. One put replaces the whole
        // node, so a registration deleted here also disappears there.
        Json byEvent = Json::object();
        for (const CompRegistration& registration : registrations) {
            byEvent[registration.compEventId.toStdString()][registration.playerId.toStdString()] = true;
        }
        const QString path = syncPathOf(id, QStringLiteral("/registrations"));
        co_await syncPut(path, byEvent);
        if (!self) {
            co_return;
        }
        cloudSyncLog(QStringLiteral("step 4/7: %1 registrations OK").arg(registrations.size()));
    } catch (const std::exception& error) {
        failed(4, error);
    }
    // Declared outside the try block because step 6 builds the day schedule from what step 5 has
    // loaded.
    QList<RelayGroup> groups;
    QHash<QString, QList<Relay>> relaysByGroup;
    try {
        groups = co_await m_repository.getRelayGroups(id);
        if (!self) {
            co_return;
        }
        for (const RelayGroup& group : std::as_const(groups)) {
            // The inner try limits a failure to one group; the loop goes on with the next.
            try {
                const QList<Relay> relays = co_await m_repository.getRelaysForGroup(group.id);
                if (!self) {
                    co_return;
                }
                QHash<QString, QList<Assignment>> assignments;
                for (const Relay& relay : relays) {
                    QList<Assignment> lanes = co_await m_repository.getAssignmentsForRelay(relay.id);
                    if (!self) {
                        co_return;
                    }
                    // Orders the assignments by lane. Two on the same lane keep the repository's
                    // order, and as the lane number is the key of the node, the later one is what
                    // the schedule shows.
                    std::stable_sort(lanes.begin(), lanes.end(),
                        [](const Assignment& a, const Assignment& b) { return a.laneNumber < b.laneNumber; });
                    assignments.insert(relay.id, lanes);
                }
                // Stored before the write, so a group whose own node fails still appears in the
                // day schedule. A group whose relays or assignments could not be read gets no
                // entry, and writeDaySchedules passes over it.
                relaysByGroup.insert(group.id, relays);
                co_await writeRelayGroupSchedule(id, group, relays, assignments);
                if (!self) {
                    co_return;
                }
            } catch (const std::exception& error) {
                cloudSyncLog(QStringLiteral("step 5/7: group \"%1\" FAILED: %2")
                                 .arg(relayGroupDisplayName(group), errorText(error)));
            }
        }
        cloudSyncLog(QStringLiteral("step 5/7: %1 relay groups OK").arg(groups.size()));
    } catch (const std::exception& error) {
        cloudSyncLog(QStringLiteral("step 5/7 (outer) FAILED: ") + errorText(error));
    }
    try {
        co_await writeDaySchedules(id, groups, relaysByGroup);
        if (!self) {
            co_return;
        }
        cloudSyncLog(QStringLiteral("step 6/7: day schedule OK"));
    } catch (const std::exception& error) {
        failed(6, error);
    }
    try {
        // The choice made on this machine holds; a schedule never hidden is released.
        const bool released = rememberedRelease(id);
        const QString path = syncPathOf(id, QStringLiteral("/config/scheduleReleased"));
        const Json pathBody(released);
        co_await syncPut(path, pathBody);
        if (!self) {
            co_return;
        }
        cloudSyncLog(QStringLiteral("step 7/7: scheduleReleased=%1 OK").arg(released ? "true" : "false"));
    } catch (const std::exception& error) {
        failed(7, error);
    }
    // The number is the running total of failed puts. It is not reset here, so it may include
    // writes from before this sync.
    cloudSyncLog(
        QStringLiteral("Full sync complete for %1 (failures: %2)").arg(competition.name).arg(m_failedWrites));
}

// Puts the whole /config node, then writes back the keys that a running relay keeps there. The
// order matters, since the first put would wipe those keys if they were written before it.
QCoro::Task<void> CompetitionCloudSync::writeConfig(Competition competition)
{
    if (!isSyncConfigured()) {
        co_return;
    }
    QPointer<CompetitionCloudSync> self(this);
    std::optional<QString> logo;
    // The picture is read just when logoInsideLogoFolder accepts the path, and it travels inside
    // the node as base64 text. Another path is never opened, even if the file exists. A logo that
    // cannot be read is logged, and the config goes out without it.
    if (const std::optional<QString> file = logoInsideLogoFolder(competition.logoPath)) {
        QFile image(*file);
        if (image.open(QIODevice::ReadOnly)) {
            logo = QString::fromLatin1(image.readAll().toBase64());
        } else {
            cloudSyncLog(QStringLiteral("Logo read error: ") + image.errorString());
        }
    } else if (competition.logoPath && !competition.logoPath->isEmpty()
        && QFile::exists(*competition.logoPath)) {
        cloudSyncLog(QStringLiteral("Logo read error: the logo is not in the logo folder"));
    }
    const QString id = competition.id;
    // Totals come from the repository at the time of the write, not from the competition passed
    // in.
    const int players = co_await m_repository.countCompPlayers(id);
    if (!self) {
        co_return;
    }
    const QList<CompEvent> events = co_await m_repository.getCompEvents(id);
    if (!self) {
        co_return;
    }
    Json config { { "name", competition.name }, { "venue", competition.venue.value_or(QString()) },
        { "date", isoText(competition.startDate) },
        { "endDate", competition.endDate ? isoText(*competition.endDate) : QString() },
        { "level", competitionLevelLabel(competition.level) },
        { "organizerName", competition.organizerName.value_or(QString()) },
        { "useDecimalScoringForAR", competition.useDecimalScoringForAR },
        { "status", training::valueName(competition.status) }, { "totalPlayers", players },
        { "totalEvents", events.size() }, { "lastUpdated", m_push.now() },
        { "rangeOfficers", competition.rangeOfficers }, { "juryMembers", competition.juryMembers } };
    // Without a logo the key is left out, and since the put replaces the node, an earlier logo
    // goes away.
    if (logo) {
        config["logo"] = *logo;
    }
    const QString path = syncPathOf(id, QStringLiteral("/config"));
    co_await syncPut(path, config);
    if (!self) {
        co_return;
    }
    // The node was replaced: the running relay's own keys go back in.
    const Json live = m_push.liveConfigKeys(id);
    if (live.is_object()) {
        // Restored one key at a time, because a put to /config would again replace everything
        // else. A key that the relay has not set is skipped.
        for (const char* key : { "totalLanes", "createdAt" }) {
            if (live.contains(key)) {
                const QString keyPath = path + QLatin1Char('/') + QString::fromLatin1(key);
                co_await syncPut(keyPath, live[key]);
                if (!self) {
                    co_return;
                }
            }
        }
        // A copy of its own, so the iterators stay valid while the puts below are awaited. Just
        // the keys are used: a key "k" is written as true at /config/events/k.
        const Json flags = live.value("events", Json::object());
        for (auto it = flags.begin(); it != flags.end(); ++it) {
            const QString flagPath = path + QStringLiteral("/events/") + QString::fromStdString(it.key());
            const Json flagPathBody(true);
            co_await syncPut(flagPath, flagPathBody);
            if (!self) {
                co_return;
            }
        }
    }
    cloudSyncLog(QStringLiteral("Competition synced: ") + competition.name);
}

// Missing details get plain defaults, such as bib 0 and an empty club, so a reader finds the same
// keys for each player. The exception is nraiId, which is present just when it has text. The
// category depends on referenceYear, so the same player can fall into another one a year later.
Json CompetitionCloudSync::playerEntry(
    const CompPlayer& player, const QStringList& matchNumbers, int referenceYear) const
{
    Json entry { { "name", player.name }, { "bib", player.bibNumber.value_or(0) },
        { "club", player.club.value_or(QString()) }, { "district", player.district.value_or(QString()) },
        { "state", player.state.value_or(QString()) }, { "gender", player.isMale ? "men" : "women" },
        { "category", categoryLabel(categoryForPlayer(player, referenceYear)) }, { "isPara", player.isPara },
        { "isDeaf", player.isDeaf } };
    if (player.nraiId && !player.nraiId->isEmpty()) {
        entry["nraiId"] = *player.nraiId;
    }
    entry["events"] = matchNumbers;
    return entry;
}

// Puts all players as one node, so a player deleted from the repository disappears from the
// database as well. The match numbers are joined from events and registrations here, whereas
// writePlayer gets them from its caller.
QCoro::Task<void> CompetitionCloudSync::writeAllPlayers(QString competitionId, int referenceYear)
{
    if (!isSyncConfigured()) {
        co_return;
    }
    QPointer<CompetitionCloudSync> self(this);
    const QList<CompPlayer> players = co_await m_repository.getCompPlayers(competitionId);
    if (!self) {
        co_return;
    }
    const QList<CompEvent> events = co_await m_repository.getCompEvents(competitionId);
    if (!self) {
        co_return;
    }
    const QList<CompRegistration> registrations = co_await m_repository.getRegistrations(competitionId);
    if (!self) {
        co_return;
    }
    QHash<QString, QString> matchNumberOf;
    for (const CompEvent& event : events) {
        // Events without a match number stay out of the map, so their registrations add nothing. A
        // player entered in event "12" and in an unnumbered one gets the list ["12"].
        if (event.matchNumber && !event.matchNumber->isEmpty()) {
            matchNumberOf.insert(event.id, *event.matchNumber);
        }
    }
    QHash<QString, QStringList> numbersOf;
    for (const CompRegistration& registration : registrations) {
        const auto number = matchNumberOf.constFind(registration.compEventId);
        if (number != matchNumberOf.constEnd()) {
            numbersOf[registration.playerId].append(*number);
        }
    }
    Json all = Json::object();
    for (const CompPlayer& player : players) {
        // A player without registrations gets an empty list from value().
        all[player.id.toStdString()] = playerEntry(player, numbersOf.value(player.id), referenceYear);
    }
    const QString path = syncPathOf(competitionId, QStringLiteral("/players"));
    co_await syncPut(path, all);
    if (!self) {
        co_return;
    }
    const QString total = syncPathOf(competitionId, QStringLiteral("/config/totalPlayers"));
    const Json totalBody(players.size());
    co_await syncPut(total, totalBody);
    if (self) {
        cloudSyncLog(QStringLiteral("All %1 players synced for %2").arg(players.size()).arg(competitionId));
    }
}

// Replaces one player's node, so matchNumbers has to be the full list and not just an added
// number. A built-in athlete is skipped before anything is sent, and the total is then left as it
// was.
QCoro::Task<void> CompetitionCloudSync::writePlayer(
    QString competitionId, CompPlayer player, QStringList matchNumbers, int referenceYear)
{
    if (!isSyncConfigured()) {
        co_return;
    }
    if (isBuiltInPlayerName(player.name)) {
        debugPrint(
            QStringLiteral("[FirebaseSync] Skipping built-in player \"%1\" — not pushed to live leaderboard.")
                .arg(player.name));
        co_return;
    }
    QPointer<CompetitionCloudSync> self(this);
    const QString path = syncPathOf(competitionId, QStringLiteral("/players/") + player.id);
    const Json entry = playerEntry(player, matchNumbers, referenceYear);
    co_await syncPut(path, entry);
    if (!self) {
        co_return;
    }
    co_await writePlayerTotal(competitionId);
}

// Counts again in the repository instead of adding or subtracting one, so the repository has to be
// changed before this runs. There is no configuration check here, but syncPut makes one before it
// sends.
QCoro::Task<void> CompetitionCloudSync::writePlayerTotal(QString competitionId)
{
    QPointer<CompetitionCloudSync> self(this);
    const int count = co_await m_repository.countCompPlayers(competitionId);
    if (!self) {
        co_return;
    }
    const QString total = syncPathOf(competitionId, QStringLiteral("/config/totalPlayers"));
    const Json totalBody(count);
    co_await syncPut(total, totalBody);
}

// Counts all events of the competition, including those without registrations that writeEvent
// leaves out: with 3 of 5 events published, the total is still 5.
QCoro::Task<void> CompetitionCloudSync::writeEventTotal(QString competitionId)
{
    QPointer<CompetitionCloudSync> self(this);
    const QList<CompEvent> events = co_await m_repository.getCompEvents(competitionId);
    if (!self) {
        co_return;
    }
    const QString total = syncPathOf(competitionId, QStringLiteral("/config/totalEvents"));
    const Json totalBody(events.size());
    co_await syncPut(total, totalBody);
}

// The total is rewritten whether or not the delete succeeded, since it follows the repository and
// not the answer.
QCoro::Task<void> CompetitionCloudSync::removePlayer(QString competitionId, QString playerId)
{
    if (!isSyncConfigured()) {
        co_return;
    }
    QPointer<CompetitionCloudSync> self(this);
    const QString path = syncPathOf(competitionId, QStringLiteral("/players/") + playerId);
    co_await syncDelete(path);
    if (!self) {
        co_return;
    }
    co_await writePlayerTotal(competitionId);
}

// Publishes an event just when it has registrations. A count of 0 or less sends nothing, so a node
// already there is not removed; removeEvent does that. The total is written after each event,
// which means one more put per event during a full sync.
QCoro::Task<void> CompetitionCloudSync::writeEvent(
    QString competitionId, CompEvent event, int registrationCount)
{
    if (!isSyncConfigured() || registrationCount <= 0) {
        co_return;
    }
    QPointer<CompetitionCloudSync> self(this);
    // Enum values go out by their stored names, with separate display texts next to some of them.
    // The shot count follows from the match type alone.
    const Json node { { "matchNumber", event.matchNumber.value_or(QString()) },
        { "eventType", training::valueName(event.eventType) },
        { "eventDisplayName", eventTypeDisplayName(event.eventType) },
        { "ruleSet", training::valueName(event.ruleSet) },
        { "matchType", training::valueName(event.matchType) },
        { "gender", training::valueName(event.gender) },
        { "category", categoryLabel(event.participantCategory) },
        { "shotCount", shotCountForMatch(event.matchType) }, { "registrationCount", registrationCount },
        { "status", training::valueName(event.status) } };
    const QString path = syncPathOf(competitionId, QStringLiteral("/events/") + event.id);
    co_await syncPut(path, node);
    if (!self) {
        co_return;
    }
    co_await writeEventTotal(competitionId);
}

// An event's registrations live under /registrations and not inside the event node, so they need a
// delete of their own. Both deletes are tried, whatever the first one answers, and the total comes
// last.
QCoro::Task<void> CompetitionCloudSync::removeEvent(QString competitionId, QString eventId)
{
    if (!isSyncConfigured()) {
        co_return;
    }
    QPointer<CompetitionCloudSync> self(this);
    const QString eventPath = syncPathOf(competitionId, QStringLiteral("/events/") + eventId);
    co_await syncDelete(eventPath);
    if (!self) {
        co_return;
    }
    const QString registrationsPath = syncPathOf(competitionId, QStringLiteral("/registrations/") + eventId);
    co_await syncDelete(registrationsPath);
    if (!self) {
        co_return;
    }
    co_await writeEventTotal(competitionId);
}

// Sets or deletes one flag, then corrects the event's count. When player p3 becomes the third
// entry in e1, true goes to /registrations/e1/p3 and 3 to /events/e1/registrationCount.
QCoro::Task<void> CompetitionCloudSync::writeRegistration(
    QString competitionId, QString eventId, QString playerId, bool registered)
{
    if (!isSyncConfigured()) {
        co_return;
    }
    QPointer<CompetitionCloudSync> self(this);
    const QString path
        = syncPathOf(competitionId, QStringLiteral("/registrations/%1/%2").arg(eventId, playerId));
    if (registered) {
        const Json pathBody(true);
        co_await syncPut(path, pathBody);
    } else {
        co_await syncDelete(path);
    }
    if (!self) {
        co_return;
    }
    // Read from the repository, which must already hold the added row or have lost the removed
    // one; otherwise the old count is published.
    const int count = co_await m_repository.countRegistrationsForEvent(eventId);
    if (!self) {
        co_return;
    }
    const QString countPath
        = syncPathOf(competitionId, QStringLiteral("/events/%1/registrationCount").arg(eventId));
    const Json countPathBody(count);
    co_await syncPut(countPath, countPathBody);
}

// Puts one relay group with its relays and lanes as a single node, so relays or lanes no longer
// present vanish with the old node. The assignments are keyed by relay id, and a relay without an
// entry gets an empty lane object.
QCoro::Task<void> CompetitionCloudSync::writeRelayGroupSchedule(QString competitionId, RelayGroup group,
    QList<Relay> relays, QHash<QString, QList<Assignment>> assignmentsByRelay)
{
    if (!isSyncConfigured()) {
        co_return;
    }
    QPointer<CompetitionCloudSync> self(this);
    const QHash<QString, CompPlayer> players = co_await m_repository.getCompPlayerMap(competitionId);
    if (!self) {
        co_return;
    }
    Json relayNodes = Json::object();
    for (const Relay& relay : std::as_const(relays)) {
        Json lanes = Json::object();
        for (const Assignment& assignment : assignmentsByRelay.value(relay.id)) {
            // An assignment may name a player who is not in the competition's list. Its lane is
            // still published, with an empty name and club.
            const auto player = players.constFind(assignment.playerId);
            const bool known = player != players.constEnd();
            // The bib on the assignment wins, then the player's own, then 0. With none on the
            // assignment and 412 on the player, 412 goes out; for an unknown player it is 0.
            lanes[QString::number(assignment.laneNumber).toStdString()] = Json {
                { "playerId", assignment.playerId }, { "playerName", known ? player->name : QString() },
                { "bibNumber", assignment.bibNumber.value_or(known ? player->bibNumber.value_or(0) : 0) },
                { "club", known ? player->club.value_or(QString()) : QString() },
                { "status", training::valueName(assignment.status) }
            };
        }
        // A relay without a day gets null here, while writeDaySchedules places it on day 1.
        relayNodes[relay.id.toStdString()] = Json { { "relayNumber", relay.relayNumber },
            { "scheduledDay", relay.scheduledDay ? Json(*relay.scheduledDay) : Json() },
            { "scheduledTime", relay.scheduledTime.value_or(QString()) },
            { "status", training::valueName(relay.status) }, { "laneCount", relay.targetCount },
            { "assignments", lanes } };
    }
    const QString name = relayGroupDisplayName(group);
    const Json node { { "name", name }, { "eventType", group.eventType },
        { "eventDisplayName", eventTypeDisplayName(eventTypeOfName(group.eventType)) },
        { "ruleSet", group.filterRuleSet.value_or(QString()) },
        { "gender", group.filterGender.value_or(QString()) }, { "relayCount", relays.size() },
        { "relays", relayNodes } };
    const QString path = syncPathOf(competitionId, QStringLiteral("/schedule/") + group.id);
    co_await syncPut(path, node);
    if (self) {
        cloudSyncLog(QStringLiteral("Relay group synced: %1 (%2 relays)").arg(name).arg(relays.size()));
    }
}

// Regroups the relays of all groups by day for a view that runs across groups. It reads nothing
// from the repository and depends on the lists that step 5 of the full sync has collected.
QCoro::Task<void> CompetitionCloudSync::writeDaySchedules(
    QString competitionId, QList<RelayGroup> groups, QHash<QString, QList<Relay>> relaysByGroup)
{
    if (!isSyncConfigured()) {
        co_return;
    }
    // A sorted map, so the days are handled in rising order.
    std::map<int, QList<Json>> days;
    for (const RelayGroup& group : std::as_const(groups)) {
        const auto relays = relaysByGroup.constFind(group.id);
        // No entry means that the group's relays could not be loaded; the remaining groups are
        // still listed.
        if (relays == relaysByGroup.constEnd()) {
            continue;
        }
        const QString name = relayGroupDisplayName(group);
        const QString display = eventTypeDisplayName(eventTypeOfName(group.eventType));
        for (const Relay& relay : *relays) {
            const int day = relay.scheduledDay.value_or(1);
            days[day].append(Json { { "relayId", relay.id }, { "relayNumber", relay.relayNumber },
                { "scheduledDay", day }, { "scheduledTime", relay.scheduledTime.value_or(QString()) },
                { "status", training::valueName(relay.status) }, { "laneCount", relay.targetCount },
                { "groupId", group.id }, { "groupName", name }, { "eventType", group.eventType },
                { "eventDisplayName", display } });
        }
    }
    // Without relays nothing is sent, and a day schedule already in the database stays as it is.
    if (days.empty()) {
        co_return;
    }
    Json node = Json::object();
    for (auto& [day, relays] : days) {
        // Sorts by time and then by relay number. Relay 2 at "09:30", relay 1 without a time and
        // relay 3 at "08:15" come out as 3, 2, 1, because an empty time counts as "99:99". Times
        // are compared as text, so they need a leading zero: "9:30" would sort after "10:00".
        std::stable_sort(relays.begin(), relays.end(), [](const Json& a, const Json& b) {
            QString timeA = syncRowText(a, "scheduledTime");
            QString timeB = syncRowText(b, "scheduledTime");
            timeA = timeA.isEmpty() ? QStringLiteral("99:99") : timeA;
            timeB = timeB.isEmpty() ? QStringLiteral("99:99") : timeB;
            if (timeA != timeB) {
                return timeA < timeB;
            }
            return jsonInt(a, "relayNumber") < jsonInt(b, "relayNumber");
        });
        Json listed = Json::object();
        // The position in the sorted list becomes the key, so "0" is the day's first relay.
        for (qsizetype i = 0; i < relays.size(); ++i) {
            listed[std::to_string(i)] = relays.at(i);
        }
        node[std::to_string(day)]
            = Json { { "label", QStringLiteral("Day %1").arg(day) }, { "relays", listed } };
    }
    QPointer<CompetitionCloudSync> self(this);
    const QString path = syncPathOf(competitionId, QStringLiteral("/daySchedule"));
    co_await syncPut(path, node);
    if (self) {
        cloudSyncLog(QStringLiteral("Day schedule pushed: %1 day(s)").arg(days.size()));
    }
}

// Writes the same /daySchedule node as writeDaySchedules, so whichever runs last decides what is
// shown. The relays keep the order in which the caller lists them; nothing is sorted here.
QCoro::Task<void> CompetitionCloudSync::writePlannedDaySchedule(QString competitionId, QList<Json> days)
{
    if (!isSyncConfigured()) {
        co_return;
    }
    Json node = Json::object();
    for (const Json& day : std::as_const(days)) {
        // A row without a number counts as day 1. Two rows with the same number share a key, and
        // the later one replaces the earlier.
        const qint64 number = jsonInt(day, "dayNumber", 1);
        Json listed = Json::object();
        const auto relays = day.find("relays");
        // A day whose relays are missing or not an array is still written, with an empty list. Its
        // label falls back to "Day 2" for number 2.
        if (relays != day.end() && relays->is_array()) {
            for (std::size_t i = 0; i < relays->size(); ++i) {
                listed[std::to_string(i)] = (*relays)[i];
            }
        }
        node[std::to_string(number)]
            = Json { { "label", jsonString(day, "label", QStringLiteral("Day %1").arg(number)) },
                  { "relays", listed } };
    }
    QPointer<CompetitionCloudSync> self(this);
    const QString path = syncPathOf(competitionId, QStringLiteral("/daySchedule"));
    co_await syncPut(path, node);
    if (self) {
        cloudSyncLog(QStringLiteral("Day schedule synced for ") + competitionId);
    }
}

// Sends the flag but does not store the choice. hideSchedule and releaseSchedule store it first,
// and step 7 of the full sync sends the stored value.
QCoro::Task<void> CompetitionCloudSync::writeScheduleReleased(QString competitionId, bool released)
{
    if (!isSyncConfigured()) {
        co_return;
    }
    QPointer<CompetitionCloudSync> self(this);
    const QString path = syncPathOf(competitionId, QStringLiteral("/config/scheduleReleased"));
    const Json pathBody(released);
    co_await syncPut(path, pathBody);
    if (self) {
        cloudSyncLog(
            (released ? QStringLiteral("Schedule released for ") : QStringLiteral("Schedule hidden for "))
            + competitionId);
    }
}

// Writes the one key below /config, so the rest of that node stays untouched.
QCoro::Task<void> CompetitionCloudSync::writeStatus(QString competitionId, QString status)
{
    const QString path = syncPathOf(competitionId, QStringLiteral("/config/status"));
    const Json pathBody(status);
    co_await syncPut(path, pathBody);
}

// Deletes the competition's whole node with all that lies below it. The result is true just when
// the delete succeeded, so an unconfigured sync, an empty id and a failed request all look the
// same to the caller.
QCoro::Task<bool> CompetitionCloudSync::removeCompetition(QString competitionId)
{
    // An empty id would name every competition.
    if (!isSyncConfigured() || competitionId.isEmpty()) {
        co_return false;
    }
    QPointer<CompetitionCloudSync> self(this);
    const QString path = syncPathOf(competitionId);
    const bool removed = co_await syncDelete(path);
    if (self && removed) {
        cloudSyncLog(QStringLiteral("Competition deleted: ") + competitionId);
    }
    co_return removed;
}

QCoro::Task<void> CompetitionCloudSync::removeRelayGroup(QString competitionId, QString relayGroupId)
{
    if (!isSyncConfigured()) {
        co_return;
    }
    QPointer<CompetitionCloudSync> self(this);
    const QString path = syncPathOf(competitionId, QStringLiteral("/schedule/") + relayGroupId);
    co_await syncDelete(path);
    if (self) {
        cloudSyncLog(QStringLiteral("Relay group deleted from Firebase: ") + relayGroupId);
    }
}

QString CompetitionCloudSync::eventKeyForType(const QString& eventTypeName)
{
    return CompetitionResultsBackfill::eventKeyForType(eventTypeName);
}

// Not a coroutine itself: it hands on the backfill's own task, and so do the next two methods.
// Their arguments are taken by value and moved along, so nothing depends on the caller's objects.
QCoro::Task<void> CompetitionCloudSync::backfillResults(Competition competition)
{
    return m_backfill->backfillResults(std::move(competition));
}

QCoro::Task<void> CompetitionCloudSync::backfillRelayResults(Competition competition, Relay relay,
    QString groupEventType, QHash<QString, int> shotsByType, QHash<QString, CompEvent> eventByType)
{
    return m_backfill->backfillRelayResults(std::move(competition), std::move(relay),
        std::move(groupEventType), std::move(shotsByType), std::move(eventByType));
}

QCoro::Task<void> CompetitionCloudSync::backfillEventStandings(Competition competition)
{
    return m_backfill->backfillEventStandings(std::move(competition));
}

// Reads the competition afresh by its id, so the caller needs no current copy. An id that the
// repository does not know ends the call without a write.
QCoro::Task<void> CompetitionCloudSync::publishCompetition(QString competitionId)
{
    if (!isSyncConfigured()) {
        co_return;
    }
    QPointer<CompetitionCloudSync> self(this);
    const std::optional<Competition> competition = co_await m_repository.getCompetition(competitionId);
    if (!self || !competition) {
        co_return;
    }
    co_await syncCompetitionFull(*competition);
    if (!self) {
        co_return;
    }
    // After the full sync, so its configuration node does not drop the backfill's event flags.
    co_await backfillResults(*competition);
}

// Runs the full sync, the results backfill and, if one is set, the finals backfill, then returns
// how many puts failed. The count starts at 0 here but is shared, so other pushes that fail in the
// meantime are included. A result of 0 also comes back when this object was destroyed during the
// sync.
QCoro::Task<int> CompetitionCloudSync::syncEverything(Competition competition)
{
    QPointer<CompetitionCloudSync> self(this);
    resetFailedWrites();
    co_await syncCompetitionFull(competition);
    if (!self) {
        co_return 0;
    }
    co_await backfillResults(competition);
    // Tested again after the wait, since m_finalsBackfill is a member too. The number it returns
    // is not used; the result stays the count of failed puts.
    if (self && m_finalsBackfill) {
        const int finals = co_await m_finalsBackfill(competition);
        Q_UNUSED(finals)
    }
    co_return self ? m_failedWrites : 0;
}

// Asks for the list of ids first and then for each name, one request after another, so the time
// grows with the number of competitions. Whatever goes wrong, the caller gets a list, which may be
// empty.
QCoro::Task<QList<WebCompetitionEntry>> CompetitionCloudSync::listCompetitionsOnWebapp()
{
    QList<WebCompetitionEntry> entries;
    if (!isSyncConfigured()) {
        co_return entries;
    }
    QPointer<CompetitionCloudSync> self(this);
    const QString root = QStringLiteral("/competitions");
    // A shallow read returns the keys with true in place of their content, which keeps the answer
    // small however large the competitions are.
    const QList<QPair<QString, QString>> shallow { { QStringLiteral("shallow"), QStringLiteral("true") } };
    const RestResult listing = co_await m_push.send(kGet, root, kNoBody, m_timing.listTimeoutMs, shallow);
    if (!self) {
        co_return entries;
    }
    // No answer at all is logged. A refused address and any other status pass this test and end
    // with an empty list at the next one.
    if (listing.status == 0 && listing.sent) {
        cloudSyncLog(QStringLiteral("listCompetitionsOnWebapp failed: ") + listing.error);
        co_return entries;
    }
    if (listing.status != 200) {
        co_return entries;
    }
    const std::optional<QStringList> ids = webCompetitionIds(listing.body);
    if (!ids) {
        cloudSyncLog(QStringLiteral("listCompetitionsOnWebapp failed: the answer is not a JSON object"));
        co_return entries;
    }
    for (const QString& id : *ids) {
        // The id stands in for the name until one is read. If the name request for "c7" fails, the
        // entry is still listed, as "c7", and can still be chosen for removal.
        WebCompetitionEntry entry { id, id };
        const QString namePath = syncPathOf(id, QStringLiteral("/config/name"));
        const RestResult name = co_await m_push.send(kGet, namePath, kNoBody, m_timing.nameTimeoutMs);
        if (!self) {
            co_return entries;
        }
        if (name.status == 200) {
            entry.name = webCompetitionName(name.body).value_or(id);
        }
        entries.append(entry);
    }
    co_return entries;
}

QCoro::Task<bool> CompetitionCloudSync::removeCompetitionFromWeb(QString competitionId)
{
    const bool removed = co_await removeCompetition(competitionId);
    co_return removed;
}

// Starts the coroutine and lets go of its task: it runs up to its first wait inside this call and
// carries on from the event loop. The write coroutines take their parameters by value, so the
// references given here need not outlive the call. The other push and delete methods below work in
// the same way.
void CompetitionCloudSync::pushCompetitionConfig(const Competition& competition)
{
    writeConfig(competition);
}

// Stores the choice before the write, so even if this put fails, the next full sync sends false
// again and does not release the schedule.
void CompetitionCloudSync::hideSchedule(const QString& competitionId)
{
    rememberRelease(competitionId, false);
    writeScheduleReleased(competitionId, false);
}

// Overwrites a stored false; without that, the next full sync would hide the schedule again.
void CompetitionCloudSync::releaseSchedule(const QString& competitionId)
{
    rememberRelease(competitionId, true);
    writeScheduleReleased(competitionId, true);
}

void CompetitionCloudSync::pushCompetitionStatus(const QString& competitionId, const QString& status)
{
    if (isSyncConfigured()) {
        writeStatus(competitionId, status);
    }
}

// The caller supplies the registration count, and with 0 nothing is written.
void CompetitionCloudSync::pushEvents(
    const QString& competitionId, const CompEvent& event, int registrationCount)
{
    writeEvent(competitionId, event, registrationCount);
}

void CompetitionCloudSync::deleteEventFromWeb(const QString& competitionId, const QString& eventId)
{
    removeEvent(competitionId, eventId);
}

// The outcome goes to the log alone. A caller that needs the answer awaits
// removeCompetitionFromWeb.
void CompetitionCloudSync::deleteCompetitionFromWeb(const QString& competitionId)
{
    removeCompetition(competitionId);
}

// The match numbers must be complete, since they replace the published list; year decides the
// player's category.
void CompetitionCloudSync::pushPlayer(
    const QString& competitionId, const CompPlayer& player, const QStringList& matchNumbers, int year)
{
    writePlayer(competitionId, player, matchNumbers, year);
}

void CompetitionCloudSync::pushAllPlayers(const QString& competitionId, int year)
{
    writeAllPlayers(competitionId, year);
}

void CompetitionCloudSync::deletePlayerFromWeb(const QString& competitionId, const QString& playerId)
{
    removePlayer(competitionId, playerId);
}

// Call it after the repository has stored the registration, because the published count is read
// from there.
void CompetitionCloudSync::addRegistrationToWeb(
    const QString& competitionId, const QString& eventId, const QString& playerId)
{
    writeRegistration(competitionId, eventId, playerId, true);
}

// The same coroutine with false, which deletes the flag; the row has to be gone from the
// repository first for the count to fall.
void CompetitionCloudSync::deleteRegistrationFromWeb(
    const QString& competitionId, const QString& eventId, const QString& playerId)
{
    writeRegistration(competitionId, eventId, playerId, false);
}

// The group, relays and assignments are copied into the coroutine, so later changes to the
// caller's lists do not reach this write.
void CompetitionCloudSync::pushRelayGroupSchedule(const QString& competitionId, const RelayGroup& group,
    const QList<Relay>& relays, const QHash<QString, QList<Assignment>>& assignmentsByRelay)
{
    writeRelayGroupSchedule(competitionId, group, relays, assignmentsByRelay);
}

void CompetitionCloudSync::deleteRelayGroupFromWeb(const QString& competitionId, const QString& relayGroupId)
{
    removeRelayGroup(competitionId, relayGroupId);
}

// Replaces the whole day schedule with these rows, so pass all days and not just a changed one.
void CompetitionCloudSync::syncDaySchedule(const QString& competitionId, const QList<Json>& dayRows)
{
    writePlannedDaySchedule(competitionId, dayRows);
}

} // namespace tarvex::competition

#include "moc_competition_cloud_sync.cpp"
