#include "modes/challenges/lane_run_start.h"
#include "modes/challenges/spread_trainer/solo_tx_spread.h"

#include "lane_display/display_state.h"
#include "modes/challenges/lane_time_expiry.h"
#include "platform/debug_log.h"
#include "training/stored_names.h"

#include <QDateTime>

#include <cmath>

namespace tarvex::modes
{

namespace
{

using training::tryFromValueName;
using training::valueName;

constexpr std::chrono::milliseconds kSpreadWatchPeriod { 1000 };

void spreadLaneLog(const QString& text)
{
    debugLog("SoloTxSpread", text);
}

Json optionalIntJson(const std::optional<int>& value)
{
    return value ? Json(*value) : Json();
}

std::optional<int> optionalIntOf(const Json& json, const char* key)
{
    const Json* value = jsonMember(json, key);
    if (value == nullptr || !value->is_number()) {
        return std::nullopt;
    }
    return value->get<int>();
}

} // namespace

Json SoloTxSpreadOutcome::toJson() const
{
    Json json = Json::object();
    json["kind"] = valueName(kind);
    json["stage"] = valueName(stage);
    json["eventType"] = valueName(eventType);
    json["streakBefore"] = streakBefore;
    json["threshold"] = threshold;
    json["progress"] = progress ? progress->toMap() : Json();
    json["failedSeriesIndex"] = optionalIntJson(failedSeriesIndex);
    json["failedAtShot"] = optionalIntJson(failedAtShot);
    json["spread"] = spread ? Json(*spread) : Json();
    json["shotsFired"] = shotsFired;
    json["totalShots"] = optionalIntJson(totalShots);
    json["shotsProcessed"] = optionalIntJson(shotsProcessed);
    json["stageCompleted"] = stageCompleted;
    json["certificate"] = certificate ? certificateToMap(*certificate) : Json();
    return json;
}

SoloTxSpreadOutcome SoloTxSpreadOutcome::fromJson(const Json& json)
{
    SoloTxSpreadOutcome outcome;
    outcome.kind = tryFromValueName<SoloTxSpreadOutcomeKind>(jsonString(json, "kind"))
                       .value_or(SoloTxSpreadOutcomeKind::notRecorded);
    outcome.stage
        = tryFromValueName<TXSpreadStage>(jsonString(json, "stage")).value_or(TXSpreadStage::beginner);
    outcome.eventType = training::fromStoredName<training::EventType>(jsonString(json, "eventType"));
    outcome.streakBefore = static_cast<int>(jsonInt(json, "streakBefore"));
    outcome.threshold = jsonDouble(json, "threshold");
    if (const Json* progress = jsonMember(json, "progress"); progress && progress->is_object()) {
        try {
            outcome.progress = TXSpreadProgress::fromMap(*progress);
        } catch (const std::exception&) {
            outcome.progress.reset();
        }
    }
    outcome.failedSeriesIndex = optionalIntOf(json, "failedSeriesIndex");
    outcome.failedAtShot = optionalIntOf(json, "failedAtShot");
    if (const Json* spread = jsonMember(json, "spread"); spread && spread->is_number()) {
        outcome.spread = spread->get<double>();
    }
    outcome.shotsFired = static_cast<int>(jsonInt(json, "shotsFired"));
    outcome.totalShots = optionalIntOf(json, "totalShots");
    outcome.shotsProcessed = optionalIntOf(json, "shotsProcessed");
    outcome.stageCompleted = jsonBool(json, "stageCompleted");
    if (const Json* certificate = jsonMember(json, "certificate"); certificate && certificate->is_object()) {
        try {
            outcome.certificate = certificateFromMap(*certificate);
        } catch (const std::exception&) {
            outcome.certificate.reset();
        }
    }
    return outcome;
}

SoloTxSpread::SoloTxSpread(storage::DatabaseHelper& database, ModeTimerSource& timers)
    : m_service(std::make_unique<TXSpreadService>(database, ChallengeServiceKind::lane))
    , m_timers(timers)
    , m_queue([](const QString& error) { spreadLaneLog(QStringLiteral("queued work failed: ") + error + QLatin1Char('\n')); })
{
}

SoloTxSpread::~SoloTxSpread()
{
    *m_alive = false;
    m_watchTimer.reset();
}

std::optional<TXSpreadStage> SoloTxSpread::stageFromMetadata(const Json& metadata)
{
    const QString text = jsonString(metadata, "txSpreadStage");
    if (const auto stage = tryFromValueName<TXSpreadStage>(text)) {
        return stage;
    }
    return training::tryFromStoredName<TXSpreadStage>(text);
}

std::optional<TXSpreadStage> SoloTxSpread::currentStage() const
{
    if (m_service->activeSession()) {
        return m_service->activeSession()->stage;
    }
    return m_stage;
}

void SoloTxSpread::start(const lane_display::SoloModeStartContext& context)
{
    m_eventType = context.event;
    m_shotLimit = TXSpreadSession::kShotsPerRun;
    m_stage = stageFromMetadata(context.metadata);
    if (!context.playerId) {
        spreadLaneLog(QStringLiteral("guest session — progression is not tracked"));
        return;
    }
    const QString playerId = *context.playerId;
    m_queue.enqueue([this, playerId] { return startWork(playerId); });
    m_watchTimer = m_timers.every(kSpreadWatchPeriod, [this] { onWatchTick(); });
}

QCoro::Task<> SoloTxSpread::startWork(QString playerId)
{
    const std::shared_ptr<bool> alive = m_alive;
    const std::optional<QString> sessionId = co_await prepareLaneChallengeRun(
        m_service->initialize(playerId, m_eventType), *m_service, m_stage, m_host,
        [this, alive] { return !*alive || m_disposed; }, spreadLaneLog);
    if (!sessionId) {
        co_return;
    }
    const bool started = co_await m_service->startSpreadSession(*sessionId, *m_stage);
    if (!*alive || m_disposed) {
        co_return;
    }
    m_ready = started;
    if (m_host != nullptr) {
        m_host->notifyChanged();
    }
}

void SoloTxSpread::onShot(const training::Shot& shot, bool isSighting)
{
    if (isSighting || !m_ready || m_finished || m_disposed) {
        return;
    }
    m_queue.enqueue([this, shot] { return shotWork(shot); });
}

QCoro::Task<> SoloTxSpread::shotWork(training::Shot shot)
{
    if (m_finished || m_disposed || !m_service->activeSession()) {
        co_return;
    }
    const std::shared_ptr<bool> alive = m_alive;
    const int streakBefore = streakNow();
    const TXSpreadShotResult result = co_await m_service->processShot(shot);
    if (!*alive || m_finished || m_disposed) {
        co_return;
    }
    if (result.isFailure()) {
        spreadLaneLog(
            QStringLiteral("processShot reported nothing — the run is not being recorded; ending it now"));
        finish(outcomeOfRun(SoloTxSpreadOutcomeKind::notRecorded, streakBefore));
        co_return;
    }
    if (result.gameOver) {
        SoloTxSpreadOutcome outcome = outcomeOfRun(SoloTxSpreadOutcomeKind::spreadExceeded, streakBefore);
        outcome.threshold = result.threshold;
        outcome.failedSeriesIndex = result.seriesIndex;
        outcome.failedAtShot = result.shotInSeries;
        outcome.spread = result.spread;
        finish(outcome);
        co_return;
    }
    const int processed = m_service->activeSession() ? m_service->activeSession()->totalShots : 0;
    if (processed < m_shotLimit) {
        if (m_host != nullptr) {
            m_host->notifyChanged();
        }
        co_return;
    }
    co_await completionWork(streakBefore);
}

QCoro::Task<> SoloTxSpread::completionWork(int streakBefore)
{
    if (!m_service->activeSession()) {
        co_return;
    }
    const std::shared_ptr<bool> alive = m_alive;
    const TXSpreadStage stage = m_service->activeSession()->stage;
    const ChallengeCompletion completion = co_await m_service->completeSession();
    if (!*alive || m_finished || m_disposed) {
        co_return;
    }
    if (completion != ChallengeCompletion::success) {
        spreadLaneLog(
            QStringLiteral("completion reported failure for %1 with no breach — the progression write did "
                           "not stick")
                .arg(valueName(stage)));
        finish(outcomeOfRun(SoloTxSpreadOutcomeKind::notRecorded, streakBefore));
        co_return;
    }
    const std::optional<TXSpreadSession> run = m_service->activeSession();
    const std::optional<TXSpreadProgress> record = m_service->progress();
    std::optional<TXTrainerCertificate> certificate;
    if (run && record) {
        certificate = co_await m_service->issueSpreadCertificate(*run, *record);
        if (!*alive || m_finished || m_disposed) {
            co_return;
        }
    }
    SoloTxSpreadOutcome outcome = outcomeOfRun(SoloTxSpreadOutcomeKind::win, streakBefore);
    outcome.stageCompleted = stage != TXSpreadStage::champion && record
        && record->stageWinsFor(stage) >= challengeRequiredWins(stage);
    outcome.certificate = certificate;
    finish(outcome);
}

void SoloTxSpread::onWatchTick()
{
    if (!m_ready || m_finished || m_disposed || m_host == nullptr) {
        return;
    }
    const std::optional<int> ranOut
        = laneTimeRanOutAt(m_host->displayStateOf(), QDateTime::currentMSecsSinceEpoch(), m_shotLimit);
    if (!ranOut) {
        return;
    }
    const int fired = *ranOut;
    spreadLaneLog(QStringLiteral("AUTO-FAIL: timer expired — %1/%2 shots fired").arg(fired).arg(m_shotLimit));
    const int streakBefore = streakNow();
    const double threshold = m_service->spreadThresholdFor().value_or(0.0);
    m_queue.enqueue(
        [this, fired, streakBefore, threshold] { return expiryWork(fired, streakBefore, threshold); });
}

QCoro::Task<> SoloTxSpread::expiryWork(int fired, int streakBefore, double threshold)
{
    if (m_finished || m_disposed) {
        co_return;
    }
    const std::shared_ptr<bool> alive = m_alive;
    co_await m_service->recordTimerExpiry();
    if (!*alive || m_finished || m_disposed) {
        co_return;
    }
    SoloTxSpreadOutcome outcome = outcomeOfRun(SoloTxSpreadOutcomeKind::timerExpired, streakBefore);
    outcome.threshold = threshold;
    outcome.shotsFired = fired;
    outcome.shotsProcessed = fired;
    outcome.totalShots = m_shotLimit;
    finish(outcome);
}

int SoloTxSpread::streakNow() const
{
    return m_service->progress() ? m_service->progress()->currentStreak : 0;
}

SoloTxSpreadOutcome SoloTxSpread::outcomeOfRun(SoloTxSpreadOutcomeKind kind, int streakBefore) const
{
    const std::optional<TXSpreadSession>& run = m_service->activeSession();
    SoloTxSpreadOutcome outcome;
    outcome.kind = kind;
    outcome.stage = run ? run->stage : m_stage.value_or(TXSpreadStage::beginner);
    outcome.eventType = run ? run->eventType : m_eventType;
    outcome.streakBefore = streakBefore;
    outcome.threshold = run && run->spreadThreshold > 0.0 ? run->spreadThreshold
                                                          : m_service->spreadThresholdFor().value_or(0.0);
    outcome.progress = m_service->progress();
    if (run) {
        outcome.shotsProcessed = run->totalShots;
    }
    return outcome;
}

void SoloTxSpread::finish(const SoloTxSpreadOutcome& outcome)
{
    if (m_finished || m_disposed) {
        return;
    }
    m_finished = true;
    m_watchTimer.reset();
    QString line;
    switch (outcome.kind) {
    case SoloTxSpreadOutcomeKind::spreadExceeded:
        line = QStringLiteral("Game over. Your group opened past %1 millimetres.")
                   .arg(static_cast<qint64>(std::llround(outcome.threshold)));
        break;
    case SoloTxSpreadOutcomeKind::timerExpired:
        line = QStringLiteral("Time expired. Session failed.");
        break;
    case SoloTxSpreadOutcomeKind::win:
        break;
    case SoloTxSpreadOutcomeKind::notRecorded:
        line = QStringLiteral("Session could not be recorded.");
        break;
    }
    if (m_host != nullptr && !line.isEmpty()) {
        m_host->announce(line);
    }
    m_outcome.set(outcome.toJson());
    if (m_host != nullptr) {
        m_host->finishSession();
    }
}

void SoloTxSpread::stop(lane_display::SoloModeStopReason reason)
{
    Q_UNUSED(reason);
    m_watchTimer.reset();
}

void SoloTxSpread::dispose()
{
    m_disposed = true;
    m_watchTimer.reset();
    m_service->resetSession();
}

} // namespace tarvex::modes
