/*
 * Sends JSON over the database's REST interface and shapes the live nodes of the active
 * competition. The push methods check canWriteLive, build a body and go through putJson, which
 * sends it and, when the answer is not 200, starts retryWrite without waiting for it.
 * m_pathGeneration links the two: each new write of a path raises its number, so a retry of an
 * older body can tell that it has been overtaken. A base URL has to be configured and a
 * competition activated before pushes have a path to write to.
 */
#include "competition/publishing/firebase_push_service.h"

#include "competition/competition_labels.h"
#include "platform/debug_log.h"
#include "platform/network_environment.h"
#include "platform/signal_wait.h"

#include <QDateTime>
#include <QHostAddress>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>

#include <cmath>

namespace tarvex::competition
{

namespace
{

// Database paths begin with a slash, so one left at the end of the base would be doubled. Several
// are removed: "host/db//" becomes "host/db".
QString withoutTrailingSlash(QString url)
{
    while (url.endsWith(QLatin1Char('/'))) {
        url.chop(1);
    }
    return url;
}

} // namespace

// The base is examined only in loopback mode; otherwise any text passes. Names are not resolved:
// apart from "localhost", the host must be a literal loopback address, so another name that points
// to this machine is refused.
bool isRestBaseAllowed(const QString& baseUrl)
{
    if (!NetworkEnvironment::isLoopbackOnly()) {
        return true;
    }
    const QUrl url(baseUrl);
    const QString host = url.host();
    if (!url.isValid() || host.isEmpty()) {
        return false;
    }
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) {
        return true;
    }
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// For messages: it names the host and leaves out the rest of the URL.
QString restBaseHost(const QString& baseUrl)
{
    const QString host = QUrl(baseUrl).host();
    return host.isEmpty() ? QStringLiteral("(no host)") : host;
}

// One decimal, with halves going away from zero: 10.449 becomes 104.49, then 104, then 10.4.
double publishedTotal(double total)
{
    return std::round(total * 10.0) / 10.0;
}

// Spaces alone are changed, so "Air Rifle" gives "Air_Rifle" and a finished key passes through
// unaltered. replace edits in place, hence the copy.
QString firebaseEventKey(const QString& eventLabel)
{
    QString key = eventLabel;
    return key.replace(QLatin1Char(' '), QLatin1Char('_'));
}

FirebasePushService::FirebasePushService(QObject* parent, int putTimeoutMs, Clock clock)
    : QObject(parent)
    , m_putTimeoutMs(putTimeoutMs)
    , m_clock(std::move(clock))
{
    // Requests go straight to the host, whatever proxy is set for the application.
    m_network->setProxy(QNetworkProxy::NoProxy);
}

qint64 FirebasePushService::now() const
{
    return m_clock ? m_clock() : QDateTime::currentMSecsSinceEpoch();
}

// A missing or blank URL means no database. The token is dropped in either case, so
// applyStoredToken has to come after this call, not before it. Publishing is switched on even when
// no URL was given.
void FirebasePushService::configureFromDeployment(std::optional<QString> databaseUrl)
{
    if (databaseUrl && !databaseUrl->trimmed().isEmpty()) {
        m_baseUrl = withoutTrailingSlash(databaseUrl->trimmed());
    } else {
        m_baseUrl.reset();
    }
    m_authToken.reset();
    m_enabled = true;
    Q_EMIT configurationChanged();
}

// A missing or empty token leaves the current one in place. To clear a token, call configure
// without one.
void FirebasePushService::applyStoredToken(std::optional<QString> token)
{
    if (!token || token->isEmpty()) {
        return;
    }
    m_authToken = token;
    Q_EMIT configurationChanged();
}

// Replaces URL and token together: passing no token removes the one in use. The enabled flag stays
// as it was.
void FirebasePushService::configure(const QString& baseUrl, std::optional<QString> token)
{
    m_baseUrl = withoutTrailingSlash(baseUrl);
    m_authToken = std::move(token);
    Q_EMIT configurationChanged();
}

void FirebasePushService::configureLivePublishing(const QString& baseUrl, std::optional<QString> authToken)
{
    // A token typed here holds for this run only; a kept one is the deployment's, in the secret store.
    configure(baseUrl, authToken);
}

// URL and token are kept, so publishing can be switched back on without configuring it again.
void FirebasePushService::setEnabled(bool enabled)
{
    m_enabled = enabled;
    Q_EMIT configurationChanged();
}

// The path /competitions/c1/stats yields the base followed by /competitions/c1/stats.json. With a
// token the result contains it, so this text needs withoutToken before it is logged. send
// assembles its URL separately; a change to the suffix or the auth item belongs in both places.
QString FirebasePushService::restUrl(const QString& path) const
{
    QString url = m_baseUrl.value_or(QString()) + path + QStringLiteral(".json");
    if (m_authToken) {
        // Encoded, so a token cannot add query items of its own.
        url += QStringLiteral("?auth=") + QString::fromLatin1(QUrl::toPercentEncoding(*m_authToken));
    }
    return url;
}

bool FirebasePushService::isBaseAllowed() const
{
    if (!hasBaseUrl()) {
        return false;
    }
    if (isRestBaseAllowed(*m_baseUrl)) {
        return true;
    }
    // Each refused base is reported once, since this check runs for every request and would
    // otherwise fill the log.
    if (!m_refusedLogged.contains(*m_baseUrl)) {
        m_refusedLogged.insert(*m_baseUrl);
        debugPrint(QStringLiteral("[Firebase] Refused %1: only loopback addresses are contacted under "
                                  "TARVEX_NETWORK=loopback")
                       .arg(restBaseHost(*m_baseUrl)));
    }
    return false;
}

// The cached config belongs to the active competition; asking for any other gives a null value.
Json FirebasePushService::liveConfigKeys(const QString& competitionId) const
{
    return m_activeCompetitionId == competitionId ? m_liveConfig : Json();
}

// Replaces the token as typed and then in percent-encoded form, because request URLs carry the
// latter. An empty token is left alone: QString::replace with an empty search text would insert
// the stars around every character.
QString FirebasePushService::withoutToken(QString text) const
{
    if (m_authToken && !m_authToken->isEmpty()) {
        text.replace(*m_authToken, QStringLiteral("***"));
        text.replace(QString::fromLatin1(QUrl::toPercentEncoding(*m_authToken)), QStringLiteral("***"));
    }
    return text;
}

// With no active competition this is the bare /competitions/ prefix, which would name no single
// competition. The push methods below therefore check canWriteLive before they use it.
QString FirebasePushService::competitionPath() const
{
    return QStringLiteral("/competitions/") + m_activeCompetitionId.value_or(QString());
}

// The outcome is reported in the result. sent stays false when no request left, status 0 with an
// error means no HTTP answer came, and otherwise status and body are those of the answer. Every
// caller must look at sent or status before using the body.
QCoro::Task<RestResult> FirebasePushService::send(QByteArray method, QString path, std::optional<Json> body,
    int timeoutMs, QList<QPair<QString, QString>> query)
{
    RestResult result;
    if (!hasBaseUrl() || !isBaseAllowed()) {
        co_return result;
    }
    // Built by hand: an empty token still reads "auth=".
    QStringList items;
    for (const auto& [name, value] : std::as_const(query)) {
        items.append(
            QString::fromLatin1(QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value)));
    }
    if (m_authToken) {
        items.append(QStringLiteral("auth=") + QString::fromLatin1(QUrl::toPercentEncoding(*m_authToken)));
    }
    QUrl url(*m_baseUrl + path + QStringLiteral(".json"));
    if (!items.isEmpty()) {
        // The items are percent-encoded already, so the query is set in strict mode and no
        // tolerant repair of stray characters takes place.
        url.setQuery(items.join(QLatin1Char('&')), QUrl::StrictMode);
    }
    QNetworkRequest request(url);
    // Redirects are not followed. A 3xx comes back as an ordinary status, which putJson treats
    // like any other answer that is not 200, and the token in the query stays with the configured
    // host.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QByteArray payload;
    // No body and a JSON null are different: the first sends an empty payload, the second the text
    // "null", which clearLane relies on.
    if (body) {
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        payload = QByteArray::fromStdString(body->dump());
    }
    QPointer<FirebasePushService> self(this);
    QPointer<QNetworkReply> reply = m_network->sendCustomRequest(request, method, payload);
    result.sent = true;
    // A reply that has already finished will not emit the signal again, and waiting for it would
    // use up the whole timeout.
    if (!reply->isFinished()) {
        co_await SignalWait(timeoutMs).on(reply.data(), &QNetworkReply::finished);
    }
    // The service or the reply may have been deleted during the wait, so both pointers are tested
    // before either is used.
    if (!self || !reply) {
        result.error = QStringLiteral("cancelled");
        co_return result;
    }
    // Still unfinished means that the wait ran out. The message is set here, so the caller sees a
    // timeout and not the error text of the abort.
    if (!reply->isFinished()) {
        reply->abort();
        result.error = QStringLiteral("timed out after %1 ms").arg(timeoutMs);
        reply->deleteLater();
        co_return result;
    }
    // Without an HTTP answer the attribute is empty and converts to 0, which leads to the network
    // error below. That text can quote the URL, so the token is taken out of it.
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.body = reply->readAll();
    if (result.status == 0) {
        result.error = withoutToken(reply->errorString());
    }
    reply->deleteLater();
    co_return result;
}

// Returns after the first attempt; a failed one is carried on by retryWrite in the background. The
// caller gets no result, and the outcome is told by the log and the signals.
QCoro::Task<void> FirebasePushService::putJson(QString path, Json body)
{
    if (!hasBaseUrl()) {
        co_return;
    }
    QPointer<FirebasePushService> self(this);
    // Raised before sending, starting from 1 for a new path. If body A gets 1 and fails, and B
    // then gets 2, the retry of A finds 2 where it expects 1 and stops, so A does not overwrite B.
    const quint64 generation = ++m_pathGeneration[path];
    std::optional<Json> payload(body);
    const QByteArray method("PUT");
    const RestResult result = co_await send(method, path, payload, m_putTimeoutMs);
    // A request that never left is neither queued nor retried: there was no usable base to send it
    // to.
    if (!self || !result.sent) {
        co_return;
    }
    if (result.status == 200) {
        co_return;
    }
    // A status means that the server answered and declined, so its body is logged. Status 0 means
    // that no answer came, and the network error is logged instead. Both cases are retried.
    if (result.status != 0) {
        debugPrint(QStringLiteral("[Firebase] Write REJECTED (%1): %2 — %3")
                       .arg(result.status)
                       .arg(path, withoutToken(QString::fromUtf8(result.body))));
    } else {
        debugPrint(QStringLiteral("[Firebase] Write queued (offline): %1 — %2").arg(path, result.error));
    }
    // The queue notes the path alone; the body travels with the retry.
    m_offlineQueue.append(path);
    Q_EMIT offlineQueueChanged();
    // Not awaited: the writes behind this one go on meanwhile.
    retryWrite(path, std::move(body), generation, result.status);
}

// Makes one attempt per entry in m_retryDelaysMs, waiting before each. With three delays a write
// is sent at most four times, the first by putJson. writeFailed carries the coming delay before
// each wait and no delay once all attempts are used up; writeDelivered ends the series early.
QCoro::Task<void> FirebasePushService::retryWrite(QString path, Json body, quint64 generation, int status)
{
    QPointer<FirebasePushService> self(this);
    // Counts the retry loops now running. Each way out that finds the service alive lowers it
    // again, and a new early return must do so too.
    ++m_retrying;
    for (int attempt = 0; attempt < m_retryDelaysMs.size(); ++attempt) {
        const int delayMs = m_retryDelaysMs.at(attempt);
        debugPrint(QStringLiteral("[Firebase] Retrying %1 in %2 ms").arg(path).arg(delayMs));
        Q_EMIT writeFailed(path, status, delayMs);
        // Ends early when the service goes: a retry parked on a timer of its own would outlive it.
        co_await SignalWait(delayMs).on(this, &QObject::destroyed);
        if (!self) {
            co_return;
        }
        if (m_pathGeneration.value(path) != generation || !hasBaseUrl()) {
            // A newer write of the path went out, or publishing has no database any more.
            --m_retrying;
            co_return;
        }
        std::optional<Json> payload(body);
        const QByteArray method("PUT");
        // Goes through send and not putJson, which would raise the path's generation and start a
        // second retry loop.
        const RestResult result = co_await send(method, path, payload, m_putTimeoutMs);
        if (!self) {
            co_return;
        }
        if (result.status == 200) {
            --m_retrying;
            debugPrint(
                QStringLiteral("[Firebase] Write delivered on retry %1: %2").arg(attempt + 1).arg(path));
            Q_EMIT writeDelivered(path, attempt + 1);
            co_return;
        }
        // Kept so that the next writeFailed reports the latest answer and not the first one.
        status = result.status;
    }
    --m_retrying;
    debugPrint(QStringLiteral("[Firebase] Write given up after %1 retries: %2")
                   .arg(m_retryDelaysMs.size())
                   .arg(path));
    Q_EMIT writeFailed(path, status, std::nullopt);
}

QCoro::Task<void> FirebasePushService::setActiveCompetition(
    CompEvent event, Competition competition, int laneCount, bool writeConfig)
{
    if (!isLivePublishingEnabled()) {
        co_return;
    }
    // Runs before the first suspension, so the config paths below already point to the new
    // competition.
    activateCompetition(competition.id);
    co_await writeCompetitionConfig(event, competition, laneCount, writeConfig);
}

void FirebasePushService::activateCompetition(const QString& competitionId)
{
    if (!isLivePublishingEnabled()) {
        return;
    }
    // The cached config describes one competition, so a change of id clears it. Activating the
    // same id again keeps the flags gathered so far.
    if (m_activeCompetitionId != competitionId) {
        m_liveConfig = nullptr;
    }
    m_activeCompetitionId = competitionId;
    debugPrint(QStringLiteral("[Firebase] Active competition ID set: ") + competitionId);
}

// With writeConfig false the stored config is left alone and just the event's flag is added to it.
QCoro::Task<void> FirebasePushService::writeCompetitionConfig(
    CompEvent event, Competition competition, int laneCount, bool writeConfig)
{
    if (!canWriteLive()) {
        co_return;
    }
    const QString base = competitionPath();
    QPointer<FirebasePushService> self(this);
    if (writeConfig) {
        // The cached copy set below takes its createdAt from this object, as a second call of
        // now() could give a different millisecond. It is set before the write and does not depend
        // on the answer.
        const Json config { { "name", competition.name }, { "venue", competition.venue.value_or(QString()) },
            { "date", competition.startDate.toString(Qt::ISODateWithMs) },
            { "endDate", competition.endDate ? competition.endDate->toString(Qt::ISODateWithMs) : QString() },
            { "level", competitionLevelLabel(competition.level) },
            { "organizerName", competition.organizerName.value_or(QString()) }, { "totalLanes", laneCount },
            { "useDecimalScoringForAR", competition.useDecimalScoringForAR }, { "status", "live" },
            { "createdAt", now() } };
        // The node is replaced: earlier flags are gone with it.
        m_liveConfig = Json { { "totalLanes", laneCount }, { "createdAt", config["createdAt"] },
            { "events", Json::object() } };
        const QString path = base + QStringLiteral("/config");
        co_await putJson(path, config);
        if (!self) {
            co_return;
        }
        debugPrint(QStringLiteral("[Firebase] Competition config written: ") + competition.name);
    }
    const QString eventKey = firebaseEventKey(eventTypeShortCode(event.eventType));
    // When no config was written since activation, the cache is still null and begins here as an
    // object with nothing but events.
    if (!m_liveConfig.is_object()) {
        m_liveConfig = Json::object();
    }
    m_liveConfig["events"][eventKey.toStdString()] = true;
    // Has to follow the config write: that one replaces the whole /config node, and a flag written
    // earlier would be lost with it.
    const QString flag = base + QStringLiteral("/config/events/") + eventKey;
    const Json flagBody(true);
    co_await putJson(flag, flagBody);
}

// Opens the relay node with empty results. pushRelayFinalized later writes to the same path and
// replaces it, start time included.
QCoro::Task<void> FirebasePushService::pushRelayStarted(QString eventLabel, QString relayId, int relayNumber)
{
    if (!canWriteLive()) {
        co_return;
    }
    const Json relay { { "event", eventLabel }, { "relayNumber", relayNumber }, { "status", "active" },
        { "startTime", now() }, { "results", Json::object() } };
    QPointer<FirebasePushService> self(this);
    const QString path = competitionPath() + QStringLiteral("/relays/") + relayId;
    co_await putJson(path, relay);
    if (self) {
        debugPrint(QStringLiteral("[Firebase] Relay %1 started").arg(relayNumber));
    }
}

QCoro::Task<void> FirebasePushService::clearLane(int lane)
{
    if (!canWriteLive()) {
        co_return;
    }
    const QString path = competitionPath() + QStringLiteral("/lanes/") + QString::number(lane);
    // Writing null deletes the node in a Firebase database, so everything beneath the lane goes
    // with it.
    const Json pathBody(nullptr);
    co_await putJson(path, pathBody);
}

// Replaces the lane's whole node, so the last shot, lane shots and current shooter of whoever
// stood there before disappear. The status stays "assigned" until pushLeaderboardEntry sets it to
// "active".
QCoro::Task<void> FirebasePushService::pushLaneShooter(LaneShooter shooter)
{
    if (!canWriteLive()) {
        co_return;
    }
    const Json lane { { "shooterId", shooter.shooterId }, { "shooterName", shooter.shooterName },
        { "bib", shooter.bib.value_or(0) }, { "district", shooter.district.value_or(QString()) },
        { "state", shooter.state.value_or(QString()) }, { "status", "assigned" },
        { "relay", shooter.relayNumber }, { "event", firebaseEventKey(shooter.eventLabel) } };
    const QString path = competitionPath() + QStringLiteral("/lanes/") + QString::number(shooter.lane);
    co_await putJson(path, lane);
}

QCoro::Task<void> FirebasePushService::pushCompetitionStats(
    int completedRelays, int totalRelays, int totalShooters)
{
    if (!canWriteLive()) {
        co_return;
    }
    // totalEvents and activeRelays are fixed at 1; the other counts come from the caller.
    const Json stats { { "totalShooters", totalShooters }, { "totalEvents", 1 },
        { "totalRelays", totalRelays }, { "activeRelays", 1 }, { "completedRelays", completedRelays },
        { "lastUpdated", now() } };
    const QString path = competitionPath() + QStringLiteral("/stats");
    co_await putJson(path, stats);
}

// A scoring shot causes five writes in a fixed order: leaderboard entry, shot, then the lane's
// last shot, status and current shooter. A sighting shot causes the last three alone, so it
// touches neither the standings nor the shot list. A failed write does not stop those after it.
QCoro::Task<void> FirebasePushService::pushLeaderboardEntry(LeaderboardShot shot)
{
    if (!canWriteLive()) {
        co_return;
    }
    QPointer<FirebasePushService> self(this);
    const QString base = competitionPath();
    const QString eventKey = firebaseEventKey(shot.eventLabel);
    if (!shot.isSighting) {
        // The status follows from the counts: 59 of 60 shots is "shooting", 60 of 60 is
        // "completed". A missing bib goes out as 0 and other missing details as empty text, so the
        // keys are present in each entry.
        const Json entry { { "name", shot.shooterName }, { "club", shot.club.value_or(QString()) },
            { "district", shot.district.value_or(QString()) }, { "state", shot.state.value_or(QString()) },
            { "bib", shot.bib.value_or(0) }, { "nraiId", "" }, { "lane", shot.lane },
            { "relay", shot.relayNumber }, { "matchNumber", shot.matchNumber.value_or(QString()) },
            { "ruleSet", shot.ruleSet.isEmpty() ? QStringLiteral("issf") : shot.ruleSet },
            { "gender", shot.gender.value_or(QString()) }, { "category", shot.category.value_or(QString()) },
            { "eventKey", eventKey }, { "totalScore", publishedTotal(shot.totalScore) },
            { "totalScoreInt", shot.totalScoreInt }, { "shotsFired", shot.shotsFired },
            { "shotsTotal", shot.shotsTotal }, { "seriesScores", shot.seriesScores },
            { "innerTens", shot.innerTenCount },
            { "status", shot.shotsFired < shot.shotsTotal ? "shooting" : "completed" },
            { "lastUpdated", now() } };
        const QString entryPath
            = base + QStringLiteral("/leaderboard/") + eventKey + QLatin1Char('/') + shot.shooterId;
        co_await putJson(entryPath, entry);
        if (!self) {
            co_return;
        }
        const bool atCentre = shot.x == 0.0 && shot.y == 0.0;
        // The shot is numbered by the count fired so far, and its series is the length of the
        // series list: with two series scores it belongs to series 2. A list that is not an array
        // gives 0.
        const Json one { { "shotNum", shot.shotsFired },
            { "series", shot.seriesScores.is_array() ? static_cast<int>(shot.seriesScores.size()) : 0 },
            { "score", atCentre ? 0 : static_cast<int>(std::floor(shot.shotScore)) },
            { "decimal", shot.shotScore }, { "x", shot.x }, { "y", shot.y },
            { "innerTen", shot.isInnerTen } };
        const QString shotPath = base + QStringLiteral("/shots/") + shot.shooterId + QStringLiteral("/r")
            + QString::number(shot.relayNumber) + QLatin1Char('/') + QString::number(shot.shotsFired);
        co_await putJson(shotPath, one);
        if (!self) {
            co_return;
        }
    }
    // Each value is written to its own child path, so the district, state and relay set by
    // pushLaneShooter stay in the lane node.
    const QString lanePath = base + QStringLiteral("/lanes/") + QString::number(shot.lane);
    const Json lastShot { { "x", shot.x }, { "y", shot.y }, { "score", shot.shotScore },
        { "isSighting", shot.isSighting }, { "timestamp", now() } };
    const QString lastShotPath = lanePath + QStringLiteral("/lastShot");
    co_await putJson(lastShotPath, lastShot);
    if (!self) {
        co_return;
    }
    const QString statusPath = lanePath + QStringLiteral("/status");
    const Json statusPathBody("active");
    co_await putJson(statusPath, statusPathBody);
    if (!self) {
        co_return;
    }
    const Json current { { "id", shot.shooterId }, { "name", shot.shooterName },
        { "bib", shot.bib.value_or(0) } };
    const QString currentPath = lanePath + QStringLiteral("/currentShooter");
    co_await putJson(currentPath, current);
}

// Each shot has its own child keyed by its number, so sending a number again replaces that shot
// and leaves the others. Sighting shots are written too, marked by isSighting.
QCoro::Task<void> FirebasePushService::pushLaneShot(LaneShot shot)
{
    if (!canWriteLive()) {
        co_return;
    }
    const Json one { { "score", static_cast<double>(shot.score) }, { "decimal", shot.decimalScore },
        { "x", shot.x }, { "y", shot.y }, { "innerTen", shot.isInnerTen }, { "isSighting", shot.isSighting },
        { "series", shot.seriesCount }, { "time", now() } };
    const QString path = competitionPath() + QStringLiteral("/lanes/") + QString::number(shot.lane)
        + QStringLiteral("/shots/") + QString::number(shot.shotNumber);
    co_await putJson(path, one);
}

// Builds the results from the rows given, with the rank each row carries, whereas the backfill
// counts row positions. Relay node and results go out as one write, so readers do not see a
// completed relay without its results.
QCoro::Task<void> FirebasePushService::pushRelayFinalized(
    QString eventLabel, QString relayId, int relayNumber, QList<Json> rows)
{
    if (!canWriteLive()) {
        co_return;
    }
    Json results = Json::object();
    for (const Json& row : std::as_const(rows)) {
        const QString playerId = jsonString(row, "playerId");
        // Keyed by player, so a later row for the same player replaces the earlier one.
        // seriesScores is tested for presence before it is read and becomes an empty list when it
        // is missing or not an array.
        results[playerId.toStdString()]
            = Json { { "name", jsonString(row, "name") }, { "club", jsonString(row, "club") },
                  { "bib", jsonInt(row, "bibNumber") }, { "lane", jsonInt(row, "laneNumber") },
                  { "totalScore", publishedTotal(jsonDouble(row, "totalDecimalScore")) },
                  { "totalScoreInt", static_cast<qint64>(jsonDouble(row, "totalScore")) },
                  { "innerTens", jsonInt(row, "innerTens") }, { "shotsFired", jsonInt(row, "shotsFired") },
                  { "seriesScores",
                      row.contains("seriesScores") && row["seriesScores"].is_array() ? row["seriesScores"]
                                                                                     : Json::array() },
                  { "rank", jsonInt(row, "rank") },
                  { "status", jsonString(row, "status", QStringLiteral("completed")) } };
    }
    const Json relay { { "event", eventLabel }, { "relayNumber", relayNumber }, { "status", "completed" },
        { "endTime", now() }, { "results", results } };
    QPointer<FirebasePushService> self(this);
    const QString path = competitionPath() + QStringLiteral("/relays/") + relayId;
    co_await putJson(path, relay);
    if (self) {
        debugPrint(QStringLiteral("[Firebase] Relay %1 finalized").arg(relayNumber));
    }
}

} // namespace tarvex::competition

#include "moc_firebase_push_service.cpp"
