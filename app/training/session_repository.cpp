/*
 * Writes range and lane shooting sessions to the database and reads them back through coroutines
 * that resume after database waits. A range session arrives whole and is saved in one go, while a
 * lane session is opened, fed shot by shot and then finished. Between those calls, hash maps keyed
 * by lane number tell the shot and finish steps which session, series, event and mode they work
 * on. The open lanes are mirrored in a preference list, from which the next start closes sessions
 * left in progress. Finishing either kind saves the session first, then updates the player's
 * statistics, then starts the account sync and the completion hook.
 */
#include "training/session_repository.h"
#include "training/decimal_score.h"

#include "platform/debug_log.h"
#include "platform/debug_log_switch.h"
#include "platform/preference_store.h"
#include "storage/database.h"
#include "storage/placeholder_shot.h"
#include "training/decimal_score.h"
#include "training/event_rules.h"
#include "training/record_values.h"
#include "training/series_windows.h"
#include "training/session_player_access.h"
#include "training/session_store.h"
#include "training/shot_row_decoders.h"
#include "training/stored_names.h"

#include <QPointer>
#include <QUuid>

#include <algorithm>

#include "platform/error_text.h"
#include <array>
#include <chrono>
#include <cstdint>
#include <string_view>

namespace tarvex::training
{

namespace
{

using storage::Database;

constexpr char kSessionRepositoryTag[] = "SessionRepository";
// The preference that lists the open lane sessions as "lane|session id|event".
constexpr char kOpenLaneSessionsKey[] = "open_lane_sessions";
constexpr int kShotAttempts = 4;
// Pause n follows failed attempt n and the last attempt has none, so this needs one entry fewer
// than kShotAttempts.
constexpr std::array<int, 3> kShotRetryPauses { 10, 30, 100 };

// A free function on purpose of use: the coroutines below still log through it after their
// repository has been destroyed.
void logLine(const QString& text)
{
    debugLog(kSessionRepositoryTag, text);
}

// Called after a wait, before members are touched again, because the repository can be destroyed
// while a coroutine is suspended. In saveSession, for example, the throw lands in its own catch
// block, which uses just locals and free functions.
void requireRepository(const QPointer<SessionRepository>& self)
{
    if (!self) {
        throw std::runtime_error("session repository went away");
    }
}

// Used by saveSession; startLaneSession asks targetTypeForEvent instead, so a change here does not
// reach lane sessions. An event without a case of its own is stored as custom.
TargetType targetTypeOfRangeEvent(EventType event)
{
    switch (event) {
    case EventType::airPistol10m:
        return TargetType::airPistol;
    case EventType::airRifle10m:
        return TargetType::airRifle;
    case EventType::rifleProne50m:
    case EventType::rifle3P50m:
        return TargetType::smallbore;
    default:
        return TargetType::custom;
    }
}

// Decides by the error text whether saveLaneShot tries again. The text is lower-cased first, so a
// new marker has to be written in lower case to match. 5 and 6 are SQLite's result codes for busy
// and locked.
bool isBusyError(const QString& error)
{
    const QString lower = error.toLower();
    for (const char* marker : { "database is locked", "sqlite_busy", "sqlite_error: 5", "sqlite_error: 6" }) {
        if (lower.contains(QLatin1String(marker))) {
            return true;
        }
    }
    return false;
}

// A recorded lane session keeps every shot in its first series; this spreads them over series of
// the event's size. The windows count only the shots that count: a shot kept aside uncounted (stored
// as undone) stays with the series it was fired in, after the counted shot before it, and takes no
// counted shot's place. Logs its own failure and lets the finish go on.
void reorganizeShotsIntoSeries(
    Database& tx, const QString& sessionId, const QString& seriesId, int seriesSize, MatchMode mode)
{
    try {
        const QList<Json> rows = tx.query(QStringLiteral("shots"), QStringLiteral("seriesId = ?"),
            { seriesId }, QStringLiteral("shotIndex ASC"), -1,
            { QStringLiteral("id"), QStringLiteral("shotIndex"), QStringLiteral("was_undone") });
        const int total = static_cast<int>(rows.size());
        // The counted ordinal each row follows: a kept-aside row goes with the counted shot before it.
        QList<int> countedBefore;
        countedBefore.reserve(rows.size());
        // Example with windows ending at 10 and 20: ten counted shots get 0 to 9, a kept-aside
        // shot after them gets 10 - 1 = 9 and stays in the first window, and the next counted shot
        // gets 10 and opens the second. A kept-aside shot before any counted one is held at 0.
        int counted = 0;
        for (const Json& row : rows) {
            // A null or zero flag means the shot counts, which agrees with the COALESCE in
            // updateSeriesTotals.
            const bool keptAside = isIntegerOne(member(row, "was_undone"));
            countedBefore.append(keptAside ? std::max(0, counted - 1) : counted);
            if (!keptAside) {
                ++counted;
            }
        }
        const QList<SeriesWindow> windows = seriesWindows(counted, seriesSize, mode);
        // With one window or none, the series the shots were recorded in already holds them all,
        // so no row is written.
        if (windows.size() < 2) {
            logLine(QStringLiteral("No reorganization needed: %1 shots (first window holds them all)")
                        .arg(total));
            return;
        }
        const QString description = isFinalsMode(mode) ? QStringLiteral("ISSF finals windows")
                                                       : QStringLiteral("%1 shots/series").arg(seriesSize);
        logLine(QStringLiteral("Reorganizing %1 shots into %2 series (%3)")
                    .arg(total)
                    .arg(windows.size())
                    .arg(description));
        // Rows of the first window keep their series and index. r then runs on through the later
        // windows without going back, so a row is moved at most once; this relies on both
        // countedBefore and the window ends rising.
        qsizetype r = 0;
        while (r < rows.size() && countedBefore[r] < windows[0].end) {
            ++r;
        }
        for (qsizetype j = 1; j < windows.size(); ++j) {
            const QString id = newRandomId();
            tx.insert(QStringLiteral("series"),
                Json { { "id", id }, { "sessionId", sessionId }, { "seriesIndex", static_cast<int>(j) } });
            // Kept-aside shots take a position too: ten counted shots and one kept aside are
            // numbered 0 to 10 in their series.
            int position = 0;
            for (; r < rows.size() && countedBefore[r] < windows[j].end; ++r, ++position) {
                // By row id rather than by the old shot index, which a lane may have repeated.
                tx.update(QStringLiteral("shots"), Json { { "seriesId", id }, { "shotIndex", position } },
                    QStringLiteral("id = ?"), { member(rows[r], "id") });
            }
            logLine(QStringLiteral("Created series %1 with %2 shots").arg(j).arg(position));
        }
        logLine(QStringLiteral("Shot reorganization complete: %1 series").arg(windows.size()));
    } catch (const std::exception& e) {
        logLine(QStringLiteral("Error reorganizing shots: ") + errorText(e));
    }
}

// The series rows of a lane session are written before their shots arrive; give each the totals
// of the real shots it holds now that count (a shot kept aside uncounted is stored as undone).
void updateSeriesTotals(Database& tx, const QString& sessionId)
{
    // The common tail of both subqueries, so the whole and the decimal total are summed over the
    // same shots. A series without a counting shot gives SUM a null, which COALESCE turns into 0.
    const QString ofSeries
        = QStringLiteral(
              " FROM shots sh WHERE sh.seriesId = series.id AND COALESCE(sh.was_undone, 0) = 0 AND ")
        + storage::realShotCondition(QStringLiteral("sh"));
    // ROUND to one place drops the binary residue of adding tenths, as when 0.1 + 0.2 gives
    // 0.30000000000000004.
    tx.execute(QStringLiteral("UPDATE series SET totalScore = (SELECT COALESCE(SUM(sh.score), 0)") + ofSeries
            + QStringLiteral("), decimalTotalScore = (SELECT ROUND(COALESCE(SUM(sh.decimalScore), 0.0), 1)")
            + ofSeries + QStringLiteral(") WHERE sessionId = ?"),
        { sessionId });
}

} // namespace

// The store and the player access are kept as references, so both must outlive the repository.
SessionRepository::SessionRepository(SessionStore& store, SessionPlayerAccess& players,
    SessionCompletedHookSource sessionCompleted, AccountSyncRequest accountSync, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_players(players)
    , m_reader(store)
    , m_sessionCompleted(std::move(sessionCompleted))
    , m_accountSync(std::move(accountSync))
    , m_wait(defaultRetryWait())
{
}

SessionRepository::~SessionRepository() = default;

void SessionRepository::setRetryWait(RetryWait wait)
{
    // saveLaneShot calls m_wait without testing it, so an empty function is replaced by the
    // default wait.
    m_wait = wait ? std::move(wait) : defaultRetryWait();
}

// Hands out a copy, so finishLaneSession can still name the session in its last log line after
// clearLane has removed the entry.
std::optional<QString> SessionRepository::laneSessionId(int lane) const
{
    const auto it = m_laneSessions.constFind(lane);
    return it == m_laneSessions.cend() ? std::nullopt : std::optional<QString>(*it);
}

std::optional<QString> SessionRepository::laneSeriesId(int lane) const
{
    const auto it = m_laneSeries.constFind(lane);
    return it == m_laneSeries.cend() ? std::nullopt : std::optional<QString>(*it);
}

std::optional<EventType> SessionRepository::laneEventType(int lane) const
{
    const auto it = m_laneEvents.constFind(lane);
    return it == m_laneEvents.cend() ? std::nullopt : std::optional<EventType>(*it);
}

std::optional<MatchMode> SessionRepository::laneMatchMode(int lane) const
{
    const auto it = m_laneModes.constFind(lane);
    return it == m_laneModes.cend() ? std::nullopt : std::optional<MatchMode>(*it);
}

QCoro::Task<std::optional<QString>> SessionRepository::saveSession(SessionSaveRequest request)
{
    // Sighting shots alone are enough for a session; it is then saved with a whole-ring total of
    // 0.
    if (request.matchShots.isEmpty() && request.sightingShots.isEmpty()) {
        logLine(QStringLiteral("No shots to save, skipping"));
        co_return std::nullopt;
    }
    // QPointer turns null when the object is destroyed. The coroutine's own frame can outlive the
    // repository, so the pointer is taken before the first wait, while this is still valid.
    QPointer<SessionRepository> self(this);
    const QString sessionId = newRandomId();
    logLine(
        QStringLiteral("Saving session ") + sessionId + QStringLiteral(" for player ") + request.playerId);
    logLine(QStringLiteral("Shots: %1, Sighting: %2")
                .arg(request.matchShots.size())
                .arg(request.sightingShots.size()));
    try {
        // Adds the match shots alone: shots of 10 and 9 give 19, whatever the sighting shots
        // scored. The decimal total is taken from the request and not added up here.
        int total = 0;
        for (const Shot& shot : request.matchShots) {
            total += shot.score;
        }
        const QDateTime now = QDateTime::currentDateTime();
        // The duration comes from the two request times, so 10:00:00 to 10:30:00 is stored as
        // 1,800,000 ms. The sessionId goes into both the session and its series, which ties the
        // rows together.
        Session session {
            .id = sessionId,
            .playerId = request.playerId,
            .matchType = request.matchMode,
            .targetType = targetTypeOfRangeEvent(request.eventType),
            .status = kSessionComplete,
            .totalScore = static_cast<double>(total),
            .totalDecimalScore = request.decimalTotal,
            .startTime = request.startTime,
            .lastUpdated = now,
            .duration = std::chrono::milliseconds(request.startTime.msecsTo(request.endTime)),
            .includedPrepTime = false,
            .includedSightingTime = !request.sightingShots.isEmpty(),
            .series = buildSavedSeries(sessionId, request.matchShots, request.sightingShots,
                shotsPerSeriesForEvent(request.eventType), request.matchMode),
            .currentPhase = MatchPhase::complete,
            .remainingTime = std::chrono::milliseconds(0),
            .shotsRemaining = 0,
            .isPaused = false,
        };
        // A failed save throws from here, so no session is counted, synced or announced that is
        // not in the database.
        co_await m_store.saveSessionCritical(session);
        requireRepository(self);
        // Statistics failures are logged inside the call and do not come back here, so the caller
        // still gets the id of a session that was saved.
        co_await updatePlayerStats(request.playerId);
        requireRepository(self);
        requestAccountSync(sessionId, request.playerId);
        notifySessionCompleted(sessionId, request.playerId);
        logLine(QStringLiteral("Session saved successfully: ") + sessionId);
        co_return sessionId;
    } catch (const std::exception& e) {
        logLine(QStringLiteral("Error saving session: ") + errorText(e));
        co_return std::nullopt;
    }
}

QCoro::Task<std::optional<QString>> SessionRepository::startLaneSession(
    EventType event, int lane, MatchMode mode, QString playerId, Json simSourceRef, bool isSimulation)
{
    QPointer<SessionRepository> self(this);
    const QString sessionId = newRandomId();
    // The series id is made here rather than read back, so the stored row and the lane registry
    // are sure to name the same series.
    const QString seriesId = newRandomId();
    const QDateTime now = QDateTime::currentDateTime();
    logLine(QStringLiteral("Starting session ") + sessionId + QStringLiteral(" for lane ")
        + QString::number(lane));
    try {
        Series first { .id = seriesId, .sessionId = sessionId, .index = 0 };
        Session session {
            .id = sessionId,
            .playerId = playerId,
            .matchType = mode,
            .targetType = targetTypeForEvent(event),
            .status = kSessionInProgress,
            .totalScore = 0.0,
            .totalDecimalScore = 0.0,
            .startTime = now,
            .lastUpdated = now,
            .duration = std::chrono::milliseconds(0),
            .includedPrepTime = false,
            .includedSightingTime = false,
            .series = { first },
            .currentPhase = MatchPhase::sighting,
            .remainingTime = std::chrono::milliseconds(0),
            .shotsRemaining = 0,
            .isPaused = false,
        };
        // The registries are filled after this wait has succeeded. Until then saveLaneShot finds
        // no new session for the lane, so no shot can point at a series that is not stored yet.
        co_await m_store.saveSessionCritical(session);
        requireRepository(self);
        // Has to follow the save, because it updates the session row by id. A failed stamp is
        // logged there and the session still starts, without its mark.
        co_await stampAcademyIdentity(isSimulation, sessionId, simSourceRef);
        requireRepository(self);

        // There is no wait between these inserts, so other coroutines on this thread see the lane
        // either without the new session or with all of its values. insert replaces an earlier
        // entry, which also sets the shot counters back to 0.
        m_laneSessions.insert(lane, sessionId);
        m_laneSeries.insert(lane, seriesId);
        m_laneEvents.insert(lane, event);
        m_laneNextShotIndex.insert(lane, { 0, 0 });
        m_laneModes.insert(lane, mode);
        writeLedger();
        logLine(QStringLiteral("Session started: ") + sessionId + QStringLiteral(" (") + eventShortName(event)
            + QStringLiteral(", ") + QString::number(shotsPerSeriesForEvent(event))
            + QStringLiteral(" shots/series)"));
        co_return sessionId;
    } catch (const std::exception& e) {
        logLine(QStringLiteral("Error starting session: ") + errorText(e));
        co_return std::nullopt;
    }
}

// A reference marks the session as simulated even when isSimulation is false. False with null
// writes nothing, false with "A7" stores 1 and "A7", and true with null stores 1 and a null
// reference. An empty text counts as no reference.
QCoro::Task<> SessionRepository::stampAcademyIdentity(bool isSimulation, QString sessionId, Json simSourceRef)
{
    std::optional<QString> reference;
    if (!simSourceRef.is_null()) {
        const QString text = textOf(simSourceRef);
        if (!text.isEmpty()) {
            reference = text;
        }
    }
    if (!isSimulation && !reference) {
        co_return;
    }
    try {
        Database* db = co_await m_store.helper().database();
        db->update(QStringLiteral("sessions"),
            Json { { "isSimulation", 1 }, { "simSourceRef", reference ? Json(*reference) : Json(nullptr) } },
            QStringLiteral("id = ?"), { sessionId });
        logLine(QStringLiteral("session ") + sessionId
            + QStringLiteral(" marked isSimulation=1 simSourceRef=")
            + reference.value_or(QStringLiteral("null")));
    } catch (const std::exception& e) {
        logLine(QStringLiteral("could not stamp academy identity on ") + sessionId + QStringLiteral(": ")
            + errorText(e));
    }
}

// Forgets the lane in memory and in the ledger; the session's rows in the database stay as they
// are.
void SessionRepository::clearLane(int lane)
{
    const bool wasOpen = m_laneSessions.remove(lane) > 0;
    m_laneSeries.remove(lane);
    m_laneEvents.remove(lane);
    m_laneModes.remove(lane);
    m_laneNextShotIndex.remove(lane);
    // A lane without a session has no ledger entry, so the rewrite and its sync can be spared.
    if (wasOpen) {
        writeLedger();
    }
}

// Writes nothing by itself, so the entries of an earlier run are still there for
// closeLaneSessionsLeftOpen. That call has to come before startLaneSession, whose writeLedger
// replaces the whole list.
void SessionRepository::setOpenSessionLedger(std::shared_ptr<PreferenceStore> ledger)
{
    m_ledger = std::move(ledger);
}

// Rebuilds the full list from the lane registries instead of editing single entries, so it must be
// called after m_laneSessions has changed. The match mode is not noted; closeLaneSessionsLeftOpen
// takes it from the session row.
void SessionRepository::writeLedger()
{
    if (!m_ledger) {
        return;
    }
    QStringList entries;
    for (auto it = m_laneSessions.constBegin(); it != m_laneSessions.constEnd(); ++it) {
        const auto event = m_laneEvents.constFind(it.key());
        // A lane without a known event still gets its last separator with nothing after it, so the
        // entry splits into three parts when read.
        entries.append(QString::number(it.key()) + QLatin1Char('|') + it.value() + QLatin1Char('|')
            + (event != m_laneEvents.constEnd() ? toStoredName(*event) : QString()));
    }
    m_ledger->setStringList(QLatin1String(kOpenLaneSessionsKey), entries);
    // Written through at once: the note is for a run that ends without a chance to write it.
    m_ledger->sync();
}

// Reads the stored session to choose between deleting and finishing it. Either way the lane is
// found through its registry entry, so a session from an earlier run must be registered first.
QCoro::Task<SessionRepository::AbandonedClose> SessionRepository::closeAbandonedLaneSession(int lane)
{
    AbandonedClose closed;
    const std::optional<QString> sessionId = laneSessionId(lane);
    if (!sessionId) {
        co_return closed;
    }
    QPointer<SessionRepository> self(this);
    const std::optional<Session> session = co_await getSession(*sessionId);
    requireRepository(self);
    QList<Shot> matchShots;
    if (session) {
        // Sighting shots count towards closed.shots but not towards the totals. Three sighting
        // shots and no match shot give shots = 3, so the session is kept and finished with a total
        // of 0.
        for (const Series& series : session->series) {
            closed.shots
                += static_cast<int>(realShots(series.shots).size() + realShots(series.sightingShots).size());
            matchShots.append(realShots(series.shots));
        }
    }
    if (closed.shots == 0) {
        // The lane is emptied before the wait, so a shot that arrives during the deletion finds no
        // session and is refused instead of being written to a series on its way out.
        clearLane(lane);
        co_await deleteSession(*sessionId);
        closed.deleted = true;
        co_return closed;
    }
    // Shots of 10 (10.4) and 9 (9.7) give 19 and 20.1, the totals finishLaneSession then stores.
    for (const Shot& shot : std::as_const(matchShots)) {
        closed.totalScore += shot.score;
        closed.decimalTotal += shot.decimalScore;
    }
    // finishLaneSession empties the lane itself, so there is no clearLane on this path.
    co_await finishLaneSession(lane, closed.totalScore, closed.decimalTotal);
    co_return closed;
}

// Works from a local copy of the ledger list, because registering and closing a lane rewrite the
// stored one while the loop runs. An entry passes several checks before it is registered under its
// old lane number and closed.
QCoro::Task<int> SessionRepository::closeLaneSessionsLeftOpen()
{
    if (!m_ledger) {
        co_return 0;
    }
    // Read before the first wait: sessions this run opens meanwhile are not in it.
    const QStringList entries = m_ledger->getStringList(QLatin1String(kOpenLaneSessionsKey));
    QPointer<SessionRepository> self(this);
    int closedCount = 0;
    for (const QString& entry : entries) {
        const QStringList parts = entry.split(QLatin1Char('|'));
        bool laneOk = false;
        // value() gives an empty string for a part that is not there, so a short or damaged entry
        // fails the check below instead of reading past the list.
        const int lane = parts.value(0).toInt(&laneOk);
        const QString sessionId = parts.value(1);
        // A lane this run already uses is left alone, since closing by lane number would close the
        // new session instead of the old one.
        if (!laneOk || sessionId.isEmpty() || hasActiveSession(lane)) {
            continue;
        }
        const std::optional<Session> session = co_await getSession(sessionId);
        requireRepository(self);
        // A session that is no longer in progress must not be finished again: that would count it
        // a second time for its player.
        if (!session || session->status != kSessionInProgress) {
            continue;
        }
        // A range simulation's rows (a championship run, a range final) belong to their run group:
        // a run stopped in the middle is offered for resume with its rows as they were, and a final
        // closes its own at start-up. Neither is a lane session to close here.
        bool heldByARun = true;
        try {
            Database* db = co_await m_store.helper().database();
            const Json grouped
                = db->queryValue(QStringLiteral("SELECT COUNT(*) FROM sessions WHERE id = ? AND "
                                                "academy_session_group_id IS NOT NULL"),
                    { sessionId });
            // Nothing but a numeric count of 0 releases the session for closing. If the query
            // throws, the value set before it still holds, and the session keeps its rows as they
            // were.
            heldByARun = !grouped.is_number() || grouped.get<double>() > 0;
        } catch (const std::exception& e) {
            logLine(QStringLiteral("Could not tell whether session ") + sessionId
                + QStringLiteral(" belongs to a range run; left as it is: ") + errorText(e));
        }
        requireRepository(self);
        if (heldByARun) {
            continue;
        }
        // The event only sizes the series; an unreadable one is taken as a 10 m event of ten-shot series.
        const EventType event = tryFromStoredName<EventType>(parts.value(2)).value_or(EventType::airRifle10m);
        // Closing works by lane number, so the session takes its lane again for a moment;
        // closeAbandonedLaneSession looks it up there.
        if (!co_await registerExistingLaneSession(lane, event, sessionId)) {
            continue;
        }
        requireRepository(self);
        // Registration sets no mode, and finishLaneSession would fall back to practice and split a
        // final's shots by plain series size.
        m_laneModes.insert(lane, session->matchType);
        const AbandonedClose closed = co_await closeAbandonedLaneSession(lane);
        requireRepository(self);
        ++closedCount;
        logLine(QStringLiteral("Session left open by an earlier run ") + sessionId
            + (closed.deleted ? QStringLiteral(" had no shot: deleted")
                              : QStringLiteral(" closed with %1 shots, %2 (%3)")
                                    .arg(closed.shots)
                                    .arg(closed.totalScore)
                                    .arg(closed.decimalTotal, 0, 'f', 1)));
    }
    // Entries skipped above leave the ledger here, which now names just the lanes open in this
    // run. Without this call a list whose entries were all skipped would be read again at the next
    // start.
    writeLedger();
    co_return closedCount;
}

QCoro::Task<bool> SessionRepository::registerExistingLaneSession(int lane, EventType event, QString sessionId)
{
    // Refuses instead of replacing, because a replaced session would stay in progress with no lane
    // left to finish it.
    if (hasActiveSession(lane)) {
        logLine(QStringLiteral("registerExistingLaneSession: lane %1 already active").arg(lane));
        co_return false;
    }
    QPointer<SessionRepository> self(this);
    try {
        Database* db = co_await m_store.helper().database();
        requireRepository(self);
        // Descending order with a limit of 1 picks the highest seriesIndex: of series 0, 1 and 2,
        // new shots go into 2.
        const QList<Json> last = db->query(QStringLiteral("series"), QStringLiteral("sessionId = ?"),
            { sessionId }, QStringLiteral("seriesIndex DESC"), 1, { QStringLiteral("id") });
        QString seriesId;
        if (!last.isEmpty()) {
            seriesId = textOf(member(last.first(), "id"));
            logLine(QStringLiteral("Reusing existing series ") + seriesId + QStringLiteral(" for session ")
                + sessionId + QStringLiteral(" (resume)"));
        } else {
            // A session without a series gets one at index 0, because saveLaneShot refuses shots
            // for a lane that has no series id.
            seriesId = newRandomId();
            db->insert(QStringLiteral("series"),
                Json { { "id", seriesId }, { "sessionId", sessionId }, { "seriesIndex", 0 } });
        }
        m_laneSessions.insert(lane, sessionId);
        m_laneSeries.insert(lane, seriesId);
        m_laneEvents.insert(lane, event);
        m_laneNextShotIndex.insert(lane, { 0, 0 });
        writeLedger();
        logLine(QStringLiteral("Registered existing session ") + sessionId + QStringLiteral(" for lane ")
            + QString::number(lane) + QStringLiteral(" (") + eventShortName(event) + QLatin1Char(')'));
        co_return true;
    } catch (const std::exception& e) {
        logLine(QStringLiteral("registerExistingLaneSession failed for lane %1: ").arg(lane) + errorText(e));
        co_return false;
    }
}

QCoro::Task<bool> SessionRepository::saveLaneShot(bool isSighting, int lane, Shot shot, int shotIndex)
{
    // Both ids are copied before the first wait, so the shot goes to the series that was current
    // when it was fired, even if the lane changes during a retry.
    const std::optional<QString> sessionId = laneSessionId(lane);
    const std::optional<QString> seriesId = laneSeriesId(lane);
    if (!sessionId || !seriesId) {
        logLine(QStringLiteral("No active session for lane %1").arg(lane));
        co_return false;
    }
    // One compiled statement per table with the values bound as they are: no row map and no SQL
    // text made again for each shot of a range.
    const std::string_view sql = isSighting
        ? std::string_view("INSERT INTO sighting_shots (seriesId, x, y, score, decimalScore, isInnerTen, "
                           "timestamp, shotIndex, was_undone, undo_timestamp, undo_reason) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
        : std::string_view("INSERT INTO shots (seriesId, x, y, score, decimalScore, isInnerTen, timestamp, "
                           "shotIndex, was_undone, undo_timestamp, undo_reason) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const std::int64_t timestamp = shot.timestamp.toMSecsSinceEpoch();
    // The caller numbers by the shots the lane counts; one kept aside uncounted would repeat the
    // index of the next counted one.
    const std::pair<int, int> next = m_laneNextShotIndex.value(lane, { 0, 0 });
    // Example: match shots 0 and 1 are stored, then a kept-aside shot comes in as 2 and is stored
    // as 2, which moves the counter to 3. The next counted shot is numbered 2 again by the caller
    // and is stored as max(2, 3) = 3. Sighting shots use a counter of their own.
    const int storedIndex = std::max(shotIndex, isSighting ? next.second : next.first);

    QPointer<SessionRepository> self(this);
    for (int attempt = 1; attempt <= kShotAttempts; ++attempt) {
        // Carries the message out of the catch block: C++ does not allow co_await inside a
        // handler, and the pause before a retry has to be awaited.
        QString error;
        try {
            Database* db = co_await m_store.helper().database();
            requireRepository(self);
            // Both statements list their columns in the same order, so one set of binds serves
            // either table. Positions count from 1 in the order of the question marks; a new
            // column has to be added to both texts and to the binds.
            Database::Statement insert = db->prepare(sql);
            insert.bind(1, *seriesId);
            insert.bind(2, shot.x);
            insert.bind(3, shot.y);
            insert.bind(4, shot.score);
            insert.bind(5, shot.decimalScore);
            insert.bind(6, shot.isInnerTen ? 1 : 0);
            insert.bind(7, timestamp);
            insert.bind(8, storedIndex);
            // A shot kept but not counted (beyond what a final's window takes) says so in its row.
            insert.bind(9, shot.wasUndone ? 1 : 0);
            // The undo time and reason are stored just for a shot marked as undone; otherwise both
            // columns are null, even if the shot carries values.
            if (shot.wasUndone && shot.undoTimestamp) {
                insert.bind(10, static_cast<std::int64_t>(shot.undoTimestamp->toMSecsSinceEpoch()));
            } else {
                insert.bindNull(10);
            }
            if (shot.wasUndone && shot.undoReason) {
                insert.bind(11, *shot.undoReason);
            } else {
                insert.bindNull(11);
            }
            insert.exec();
            // The lane may have been cleared during the wait. operator[] would then create a
            // counter for a lane without a session, so the entry is looked for first. A failed
            // insert does not get here and uses up no index.
            if (m_laneNextShotIndex.contains(lane)) {
                std::pair<int, int>& counter = m_laneNextShotIndex[lane];
                (isSighting ? counter.second : counter.first) = storedIndex + 1;
            }
            // Every shot of the range passes here: its line is built only when it is printed.
            if (debugLogEnabled()) {
                logLine(QStringLiteral("Shot saved: ") + realText(shot.decimalScore) + QStringLiteral(" (")
                    + (isSighting ? QStringLiteral("sighting") : QStringLiteral("match")) + QLatin1Char(')'));
            }
            co_return true;
        } catch (const std::exception& e) {
            error = errorText(e);
        }
        // Errors other than busy or locked would fail the same way again, so they end the call at
        // once. The repository is tested as well, because the retry below needs its m_wait.
        if (!self || !isBusyError(error) || attempt == kShotAttempts) {
            logLine(QStringLiteral("Error saving shot: ") + error);
            co_return false;
        }
        // Attempts 1, 2 and 3 wait 10, 30 and 100 ms. The fourth has returned above, so the index
        // stays within 0 to 2.
        const int pause = kShotRetryPauses[static_cast<std::size_t>(attempt - 1)];
        logLine(QStringLiteral("DB busy on shot insert, retrying in %1ms (attempt %2/%3)")
                    .arg(pause)
                    .arg(attempt)
                    .arg(kShotAttempts));
        co_await m_wait(std::chrono::milliseconds(pause));
        // The repository can also go away during the pause, and the next attempt would read
        // m_store.
        if (!self) {
            co_return false;
        }
    }
    co_return false;
}

// Stores the totals it is given and does not check them against the shot rows. Shots are split,
// series are totalled and the session is marked complete in one transaction; the player's
// statistics, the sync and the hook follow outside it.
QCoro::Task<> SessionRepository::finishLaneSession(int lane, int totalScore, double decimalTotal)
{
    const std::optional<QString> sessionId = laneSessionId(lane);
    if (!sessionId) {
        logLine(QStringLiteral("No active session to complete for lane %1").arg(lane));
        co_return;
    }
    const std::optional<QString> seriesId = laneSeriesId(lane);
    const std::optional<EventType> event = laneEventType(lane);
    const MatchMode mode = laneMatchMode(lane).value_or(MatchMode::practice);
    // Ten shots per series stand in when the lane has no event registered.
    const int seriesSize = event ? shotsPerSeriesForEvent(*event) : 10;

    QPointer<SessionRepository> self(this);
    try {
        Database* db = co_await m_store.helper().database();
        requireRepository(self);
        // The first step inside is a read. An immediate transaction takes SQLite's write lock at
        // the start, so the later updates do not have to win it halfway through. The lambda may
        // capture locals by reference because it is run before the call returns.
        const Json playerId = db->transaction(
            [&](Database& tx) {
                if (seriesId) {
                    reorganizeShotsIntoSeries(tx, *sessionId, *seriesId, seriesSize, mode);
                }
                // Has to follow the split, since the sums go by the seriesId the shots hold now;
                // earlier, the first series would be credited with all of them.
                updateSeriesTotals(tx, *sessionId);
                const QString now = isoText(QDateTime::currentDateTime());
                tx.update(QStringLiteral("sessions"),
                    Json { { "status", "complete" }, { "totalScore", totalScore },
                        { "decimalTotalScore", decimalTotalInTenths(decimalTotal) },
                        { "totalDecimalScore", decimalTotalInTenths(decimalTotal) },
                        { "currentPhase", "MatchPhase.complete" }, { "lastUpdated", now },
                        { "updatedAt", now } },
                    QStringLiteral("id = ?"), { *sessionId });
                // The lane registries hold no player, so the id is read back from the session row.
                return tx.queryValue(
                    QStringLiteral("SELECT playerId FROM sessions WHERE id = ?"), { *sessionId });
            },
            storage::TransactionBehavior::Immediate);

        // A session stored without a player skips the statistics, the sync and the hook, and its
        // lane is still emptied below.
        if (playerId.is_string()) {
            const QString player = textOf(playerId);
            co_await updatePlayerStats(player);
            requireRepository(self);
            requestAccountSync(*sessionId, player);
            notifySessionCompleted(*sessionId, player);
        }
        // A failed transaction jumps past this, so the lane stays registered and in the ledger,
        // where closeLaneSessionsLeftOpen can find the session at the next start.
        clearLane(lane);
        logLine(QStringLiteral("Session completed: ") + *sessionId);
    } catch (const std::exception& e) {
        logLine(QStringLiteral("Error completing session: ") + errorText(e));
    }
}

// Adds one session on each call, so it must run once per completed session. Failures end in the
// log, which lets saveSession and finishLaneSession go on to the sync and the hook.
QCoro::Task<> SessionRepository::updatePlayerStats(QString playerId)
{
    QPointer<SessionRepository> self(this);
    try {
        const std::optional<int> sessions = co_await m_players.addCompletedSession(playerId);
        requireRepository(self);
        // For an unknown player there is nothing to recompute, so the call stops after the log
        // line.
        if (!sessions) {
            logLine(QStringLiteral("Player not found: ") + playerId);
            co_return;
        }
        co_await m_store.recomputePlayerBestAndAverage(playerId);
        logLine(QStringLiteral("Updated player stats: sessions=%1 (best/avg recomputed event-aware)")
                    .arg(*sessions));
    } catch (const std::exception& e) {
        logLine(QStringLiteral("Error updating player stats: ") + errorText(e));
    }
}

void SessionRepository::notifySessionCompleted(const QString& sessionId, const QString& playerId)
{
    startSessionCompletedHook(
        m_sessionCompleted, sessionId, playerId, QStringLiteral("[SessionRepository] RAG hook error: "));
}

void SessionRepository::requestAccountSync(const QString& sessionId, const QString& playerId)
{
    if (!m_accountSync) {
        return;
    }
    // An exception let out here would make saveSession answer none for a session already stored,
    // and would make finishLaneSession skip the hook and clearLane.
    try {
        m_accountSync(sessionId, playerId);
    } catch (const std::exception& e) {
        logLine(QStringLiteral("Account sync request failed: ") + errorText(e));
    }
}

// Does not touch the lane registries: whoever deletes the session of an open lane has to clear the
// lane as well, as closeAbandonedLaneSession does.
QCoro::Task<bool> SessionRepository::deleteSession(QString sessionId)
{
    try {
        co_await m_store.deleteSession(sessionId);
        co_return true;
    } catch (const std::exception& e) {
        logLine(QStringLiteral("Error deleting session: ") + errorText(e));
        co_return false;
    }
}

QCoro::Task<QList<Session>> SessionRepository::getSessionsForPlayer(QString playerId)
{
    try {
        // Awaited inside the try block because a failure of the read surfaces at the co_await;
        // handing the task on without awaiting it would carry the failure past this catch.
        co_return co_await m_reader.getSessionsForPlayer(playerId);
    } catch (const std::exception& e) {
        logLine(QStringLiteral("Error getting player sessions: ") + errorText(e));
        co_return QList<Session> {};
    }
}

QCoro::Task<int> SessionRepository::getSessionCount(QString playerId)
{
    try {
        // Loads the player's sessions in full just to count them. A failed read arrives as an
        // empty list, so 0 can mean either no sessions or an error.
        const QList<Session> sessions = co_await getSessionsForPlayer(playerId);
        co_return static_cast<int>(sessions.size());
    } catch (const std::exception& e) {
        logLine(QStringLiteral("Error getting session count: ") + errorText(e));
        co_return 0;
    }
}

QCoro::Task<std::optional<Session>> SessionRepository::getSession(QString sessionId)
{
    try {
        co_return co_await m_reader.recoverSession(sessionId);
    } catch (const std::exception& e) {
        logLine(QStringLiteral("Error getting session: ") + errorText(e));
        co_return std::nullopt;
    }
}

QCoro::Task<QList<Session>> SessionRepository::searchSessions(std::optional<QString> playerId,
    std::optional<EventType> eventType, std::optional<QDateTime> from, std::optional<QDateTime> to,
    std::optional<double> minDecimalTotal)
{
    QPointer<SessionRepository> self(this);
    try {
        Database* db = co_await m_store.helper().database();
        requireRepository(self);
        // Conditions and arguments must be appended in pairs and in the same order, because the
        // question marks are filled by position. Player "p1" with a minimum of 600 gives "playerId
        // = ? AND totalDecimalScore >= ?" with the arguments "p1" and 600. Without filters the
        // condition text stays empty.
        QStringList conditions;
        QList<Json> args;
        if (playerId) {
            conditions.append(QStringLiteral("playerId = ?"));
            args.append(*playerId);
        }
        if (eventType) {
            conditions.append(QStringLiteral("eventType = ?"));
            args.append(toStoredName(*eventType));
        }
        // Both time limits are inclusive, so a session that starts exactly at from or at to is
        // found.
        if (from) {
            conditions.append(QStringLiteral("startTime >= ?"));
            args.append(isoText(*from));
        }
        if (to) {
            conditions.append(QStringLiteral("startTime <= ?"));
            args.append(isoText(*to));
        }
        if (minDecimalTotal) {
            conditions.append(QStringLiteral("totalDecimalScore >= ?"));
            args.append(*minDecimalTotal);
        }
        // All in one read: the sessions, then their series and shots with a fixed number of queries.
        const QList<Session> sessions
            = SessionReader::recoverSessionsWhere(*db, conditions.join(QStringLiteral(" AND ")), args, 500);
        co_return sessions;
    } catch (const std::exception& e) {
        logLine(QStringLiteral("searchSessions error: ") + errorText(e));
        co_return QList<Session> {};
    }
}

} // namespace tarvex::training

#include "moc_session_repository.cpp"
