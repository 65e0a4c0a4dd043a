/*
 * Turns lane and group snapshots into JSON and PUTs them to paths under /practice. The publishing
 * calls share one shape: refresh the settings if they are stale, give up unless publishing is
 * active, build path and value, then hand both to putJson, which does the network work. The base
 * address is settled afresh from the cached settings and the publisher at each use, so a change
 * takes effect with the next write. The service may be destroyed during a wait, so the coroutines
 * hold a QPointer to it and test it before they touch a member again.
 */
#include "range/lane_tools/practice_firebase_sync_service.h"

#include "competition/publishing/firebase_push_service.h"
#include "platform/debug_log.h"
#include "platform/network_environment.h"
#include "platform/signal_wait.h"
#include "players/player_labels.h"
#include "shell/app_settings_repository.h"
#include "shell/live_publishing_control.h"
#include "shell/shared_formatters.h"

#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <cmath>

namespace tarvex::range
{

namespace
{

// Folds an empty string into nullopt, so a setting saved as blank falls through to the next source
// just as a missing one does.
std::optional<QString> nonEmptyText(const std::optional<QString>& text)
{
    return text && !text->isEmpty() ? text : std::nullopt;
}

} // namespace

// The totals are copied from the lane, while the inner tens are counted here from matchShots. A
// PUT replaces the whole node, so each key is written each time: an unset shooter, event or
// session type becomes an empty string, and lastShot is null until there is a shot.
Json practiceLaneStateJson(const LaneState& lane, qint64 nowMs)
{
    int innerTens = 0;
    for (const training::Shot& shot : lane.matchShots) {
        innerTens += shot.isInnerTen ? 1 : 0;
    }
    Json lastShot(nullptr);
    if (!lane.matchShots.empty()) {
        const training::Shot& shot = lane.matchShots.back();
        lastShot = Json { { "x", shot.x }, { "y", shot.y }, { "score", shot.score },
            { "decimal", shot.decimalScore }, { "isInner", shot.isInnerTen } };
    }
    return Json {
        { "shooter", lane.shooter ? lane.shooter->name : QString() },
        { "event", lane.eventType ? players::eventShortCode(*lane.eventType) : QString() },
        { "sessionType", lane.sessionType ? sessionTypeShortLabel(*lane.sessionType) : QString() },
        { "shots", static_cast<qint64>(lane.matchShots.size()) },
        { "innerTens", innerTens },
        { "totalDecimal", lane.totalScore },
        { "totalInteger", lane.totalScoreInt },
        { "displayScore",
            shell::formatScoreLabel(static_cast<int>(lane.totalScoreInt), lane.useDecimal, lane.totalScore) },
        { "lastShot", lastShot },
        { "lastUpdated", nowMs },
    };
}

Json practiceMetaJson(
    const PracticeSessionGroup& group, int laneCount, const std::optional<QString>& defaultPin, qint64 nowMs)
{
    // The group's own PIN wins over the default, and a blank one counts as not set. With a blank
    // livePin and a default of "1234" the record carries "1234" and pinRequired is true; with
    // neither, pin is empty and pinRequired is false.
    const QString pin = nonEmptyText(group.livePin).value_or(defaultPin.value_or(QString()));
    return Json {
        { "name", group.name ? Json(*group.name) : Json(nullptr) },
        { "startedAt", group.startTime.toMSecsSinceEpoch() },
        { "coachName", nullptr },
        { "laneCount", laneCount },
        { "pin", pin },
        { "pinRequired", !pin.isEmpty() },
        { "lastUpdated", nowMs },
    };
}

PracticeFirebaseSyncService::PracticeFirebaseSyncService(
    std::shared_ptr<shell::AppSettingsRepository> settings, shell::LivePublishingControl* publisher,
    PracticeSyncTiming timing, Clock clock, QObject* parent)
    : QObject(parent)
    , m_settings(std::move(settings))
    , m_publisher(publisher)
    , m_timing(timing)
    , m_clock(std::move(clock))
{
    // A system proxy could carry the writes off the machine.
    if (NetworkEnvironment::isLoopbackOnly()) {
        m_network->setProxy(QNetworkProxy::NoProxy);
    }
}

PracticeFirebaseSyncService::~PracticeFirebaseSyncService()
{
    // Walks a copy: abort() makes a reply emit finished, on which a waiting putJson may resume and
    // remove its entry from m_inFlight in the middle of the loop.
    const auto replies = m_inFlight;
    for (const QPointer<QNetworkReply>& reply : replies) {
        if (reply) {
            reply->abort();
        }
    }
}

QDateTime PracticeFirebaseSyncService::now() const
{
    return m_clock ? m_clock() : QDateTime::currentDateTime();
}

QCoro::Task<void> PracticeFirebaseSyncService::refreshSettings()
{
    // Values younger than settingsRefreshMs are reused: with the default of 15000, a call 14999 ms
    // after the last load returns at once and one at 15000 ms reads again.
    const QDateTime current = now();
    if (m_settingsLoadedAt && m_settingsLoadedAt->msecsTo(current) < m_timing.settingsRefreshMs) {
        co_return;
    }
    if (!m_settings) {
        co_return;
    }
    QPointer<PracticeFirebaseSyncService> self(this);
    // The local shared_ptr keeps the repository alive through the wait, even if the service is
    // destroyed meanwhile.
    const std::shared_ptr<shell::AppSettingsRepository> settings = m_settings;
    try {
        const shell::AppSettings loaded = co_await settings->loadAppSettings();
        if (!self) {
            co_return;
        }
        m_enabled = loaded.practiceFirebaseEnabled;
        m_baseUrl = loaded.practiceFirebaseUrl;
        m_defaultLivePin = loaded.practiceDefaultLivePin;
        // Set last, and to the time taken before the load, so a failed load keeps the earlier
        // values and leaves the next call free to try again.
        m_settingsLoadedAt = current;
    } catch (const std::exception& error) {
        if (self) {
            debugPrint(
                QStringLiteral("[PracticeFB] Settings refresh failed: ") + QString::fromUtf8(error.what()));
        }
    }
}

std::optional<QString> PracticeFirebaseSyncService::activeBase() const
{
    if (const std::optional<QString> own = nonEmptyText(m_baseUrl)) {
        return own;
    }
    return m_publisher ? nonEmptyText(m_publisher->baseUrl()) : std::nullopt;
}

// m_enabled starts as true, so until the settings have been read a publisher with a base address
// is enough to make this true.
bool PracticeFirebaseSyncService::isActive() const
{
    return m_enabled && activeBase().has_value();
}

// The base and the path are joined as they are, so the path must bring its leading slash:
// "/practice/7/meta" ends up as the base followed by "/practice/7/meta.json".
std::optional<QString> PracticeFirebaseSyncService::practiceUrl(const QString& path) const
{
    const std::optional<QString> base = activeBase();
    if (!base) {
        return std::nullopt;
    }
    QString url = *base + path + QStringLiteral(".json");
    if (const std::optional<QString> token
        = m_publisher ? nonEmptyText(m_publisher->authToken()) : std::nullopt) {
        // Percent-encoding keeps a "&", "=" or "+" inside the token from being read as query
        // syntax.
        url += QStringLiteral("?auth=") + QString::fromLatin1(QUrl::toPercentEncoding(*token));
    }
    return url;
}

// Ends when the write is answered, timed out or dropped. The caller is not told which; a failure
// shows only in the log.
QCoro::Task<void> PracticeFirebaseSyncService::putJson(QString path, Json value, Busy busy)
{
    if (!isActive()) {
        co_return;
    }
    // isActive() has just found a base and nothing is awaited in between, so the dereferences
    // below hold.
    const std::optional<QString> base = activeBase();
    if (!competition::isRestBaseAllowed(*base)) {
        // A refused base is logged once and remembered, or the periodic writes would repeat the
        // line at each tick.
        if (!m_refusedBases.contains(*base)) {
            m_refusedBases.insert(*base);
            debugPrint(QStringLiteral("[PracticeFB] Refused %1: only loopback addresses are contacted under "
                                      "TARVEX_NETWORK=loopback")
                           .arg(competition::restBaseHost(*base)));
        }
        co_return;
    }
    QPointer<PracticeFirebaseSyncService> self(this);
    // A loop, because several writers may wait for the same reply: the first to resume takes the
    // path, and the next finds it busy again and waits for the new reply.
    while (m_inFlight.contains(path)) {
        if (busy == Busy::skip) {
            co_return;
        }
        // The QPointer is null if the reply was deleted while its entry stayed behind; there would
        // be no finished signal left to wait for.
        QPointer<QNetworkReply> running = m_inFlight.value(path);
        if (!running || running->isFinished()) {
            // Its writer has not taken its answer yet; the path is free.
            m_inFlight.remove(path);
            break;
        }
        co_await SignalWait::withoutLimit().on(running.data(), &QNetworkReply::finished);
        if (!self) {
            co_return;
        }
    }
    // Built only after the wait for the path, since the settings or the token may have changed in
    // the meantime.
    const std::optional<QString> url = practiceUrl(path);
    if (!url) {
        co_return;
    }
    QNetworkRequest request { QUrl(*url) };
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    // Redirects are not followed, so the record is not sent on to an address named by the answer,
    // and a 3xx status ends in the rejected branch below.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QPointer<QNetworkReply> reply = m_network->put(request, QByteArray::fromStdString(value.dump()));
    // Registered before the first wait, so another write to this path finds it busy.
    m_inFlight.insert(path, reply);
    // A reply that is already finished will not emit the signal again, and waiting for it would
    // last the full timeout.
    if (!reply->isFinished()) {
        co_await SignalWait(m_timing.putTimeoutMs).on(reply.data(), &QNetworkReply::finished);
    }
    if (!self) {
        co_return;
    }
    if (!reply) {
        m_inFlight.remove(path);
        co_return;
    }
    const bool timedOut = !reply->isFinished();
    if (timedOut) {
        // The abort finishes the reply; the wait for this path ends with it.
        reply->abort();
    }
    // A write that waited for this path may already have put its own reply here. Removing that
    // entry would let two writes run on one path, hence the comparison.
    if (m_inFlight.value(path) == reply) {
        m_inFlight.remove(path);
    }
    // toInt() gives 0 when no HTTP status arrived, which leads to the network error branch. Only
    // 200 counts as success, so a 204 is logged as rejected. The timeout is tested first because
    // abort() sets an error of its own.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (timedOut) {
        debugPrint(QStringLiteral("[PracticeFB] PUT %1 failed: timed out after %2 ms")
                       .arg(path)
                       .arg(m_timing.putTimeoutMs));
    } else if (status != 0 && status != 200) {
        debugPrint(QStringLiteral("[PracticeFB] PUT %1 rejected %2: %3")
                       .arg(path)
                       .arg(status)
                       .arg(QString::fromUtf8(reply->readAll())));
    } else if (reply->error() != QNetworkReply::NoError) {
        // The error text of Qt names the address, and with it the token.
        debugPrint(QStringLiteral("[PracticeFB] PUT %1 failed: network error %2")
                       .arg(path)
                       .arg(static_cast<int>(reply->error())));
    }
    // Deferred, because this code may be running inside the reply's own finished signal.
    reply->deleteLater();
}

QCoro::Task<void> PracticeFirebaseSyncService::publishSessionStart(PracticeSessionGroup group, int laneCount)
{
    QPointer<PracticeFirebaseSyncService> self(this);
    co_await refreshSettings();
    if (!self || !isActive() || !group.id) {
        co_return;
    }
    const QString path = QStringLiteral("/practice/%1/meta").arg(*group.id);
    // Built after the refresh, so the default PIN is the one now in the settings.
    Json meta = practiceMetaJson(group, laneCount, m_defaultLivePin, now().toMSecsSinceEpoch());
    co_await putJson(path, std::move(meta));
    if (!self) {
        co_return;
    }
    debugPrint(QStringLiteral("[PracticeFB] Session #%1 started, lanes=%2").arg(*group.id).arg(laneCount));
}

QCoro::Task<void> PracticeFirebaseSyncService::publishLaneState(qint64 groupId, LaneState lane, Busy busy)
{
    QPointer<PracticeFirebaseSyncService> self(this);
    co_await refreshSettings();
    // Ended groups are checked after the refresh, since endPeriodicWrites() may be called during
    // that wait. Without the check a late periodic write could land on top of the final state;
    // final writes use Busy::wait and pass.
    if (!self || !isActive() || (busy == Busy::skip && m_endedGroups.contains(groupId))) {
        co_return;
    }
    const QString path = QStringLiteral("/practice/%1/lanes/%2/state").arg(groupId).arg(lane.lane);
    Json state = practiceLaneStateJson(lane, now().toMSecsSinceEpoch());
    co_await putJson(path, std::move(state), busy);
}

QCoro::Task<void> PracticeFirebaseSyncService::markSessionEnded(qint64 groupId)
{
    QPointer<PracticeFirebaseSyncService> self(this);
    co_await refreshSettings();
    if (!self || !isActive()) {
        co_return;
    }
    // endedAt is written as a node of its own, so the name, PIN and start time beside it stay; a
    // PUT on meta would replace them.
    const QString path = QStringLiteral("/practice/%1/meta/endedAt").arg(groupId);
    Json ended(now().toMSecsSinceEpoch());
    co_await putJson(path, std::move(ended));
    if (!self) {
        co_return;
    }
    debugPrint(QStringLiteral("[PracticeFB] Session #%1 marked ended").arg(groupId));
}

} // namespace tarvex::range

#include "moc_practice_firebase_sync_service.cpp"
