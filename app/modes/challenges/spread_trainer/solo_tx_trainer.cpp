#include "modes/challenges/lane_run_start.h"
#include "modes/challenges/spread_trainer/solo_tx_trainer.h"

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

constexpr std::chrono::milliseconds kTrainerWatchPeriod { 1000 };

void trainerLaneLog(const QString& text)
{
    debugLog("SoloTxTrainer", text);
}

Json optionalNumberJson(const std::optional<double>& value)
{
    return value ? Json(*value) : Json();
}

std::optional<double> optionalNumberOf(const Json& json, const char* key)
{
    const Json* value = jsonMember(json, key);
    if (value == nullptr || !value->is_number()) {
        return std::nullopt;
    }
    return value->get<double>();
}

Json criteriaJson(const ChampionCriteria& criteria)
{
    return Json { { "minPerShot", criteria.minPerShot }, { "minTotal", criteria.minTotal },
        { "shotCount", criteria.shotCount }, { "decimalScoring", criteria.decimalScoring } };
}

} // namespace

Json SoloTxTrainerOutcome::toJson() const
{
    Json json = Json::object();
    json["kind"] = valueName(kind);
    json["stage"] = valueName(stage);
    json["eventType"] = valueName(eventType);
    json["streakBefore"] = streakBefore;
    json["progress"] = progress ? progress->toMap() : Json();
    json["totalShots"] = totalShots ? Json(*totalShots) : Json();
    json["score"] = optionalNumberJson(score);
    json["threshold"] = optionalNumberJson(threshold);
    json["criteria"] = criteria ? criteriaJson(*criteria) : Json();
    json["integerTotal"] = optionalNumberJson(integerTotal);
    json["decimalTotal"] = optionalNumberJson(decimalTotal);
    json["shotsFired"] = shotsFired;
    json["shotLimit"] = shotLimit;
    json["stageCleared"] = stageCleared;
    json["certificate"] = certificate ? certificateToMap(*certificate) : Json();
    return json;
}

SoloTxTrainerOutcome SoloTxTrainerOutcome::fromJson(const Json& json)
{
    SoloTxTrainerOutcome outcome;
    outcome.kind = tryFromValueName<SoloTxTrainerOutcomeKind>(jsonString(json, "kind"))
                       .value_or(SoloTxTrainerOutcomeKind::notRecorded);
    outcome.stage
        = tryFromValueName<TXTrainerStage>(jsonString(json, "stage")).value_or(TXTrainerStage::beginner);
    outcome.eventType = training::fromStoredName<training::EventType>(jsonString(json, "eventType"));
    outcome.streakBefore = static_cast<int>(jsonInt(json, "streakBefore"));
    if (const Json* progress = jsonMember(json, "progress"); progress && progress->is_object()) {
        try {
            outcome.progress = TXTrainerProgress::fromMap(*progress);
        } catch (const std::exception&) {
            outcome.progress.reset();
        }
    }
    if (const std::optional<double> shots = optionalNumberOf(json, "totalShots")) {
        outcome.totalShots = static_cast<int>(*shots);
    }
    outcome.score = optionalNumberOf(json, "score");
    outcome.threshold = optionalNumberOf(json, "threshold");
    if (const Json* criteria = jsonMember(json, "criteria"); criteria && criteria->is_object()) {
        outcome.criteria = ChampionCriteria { jsonDouble(*criteria, "minPerShot"),
            jsonDouble(*criteria, "minTotal"), static_cast<int>(jsonInt(*criteria, "shotCount", 60)),
            jsonBool(*criteria, "decimalScoring") };
    }
    outcome.integerTotal = optionalNumberOf(json, "integerTotal");
    outcome.decimalTotal = optionalNumberOf(json, "decimalTotal");
    outcome.shotsFired = static_cast<int>(jsonInt(json, "shotsFired"));
    outcome.shotLimit = static_cast<int>(jsonInt(json, "shotLimit"));
    outcome.stageCleared = jsonBool(json, "stageCleared");
    if (const Json* certificate = jsonMember(json, "certificate"); certificate && certificate->is_object()) {
        try {
            outcome.certificate = certificateFromMap(*certificate);
        } catch (const std::exception&) {
            outcome.certificate.reset();
        }
    }
    return outcome;
}

SoloTxTrainer::SoloTxTrainer(storage::DatabaseHelper& database, ModeTimerSource& timers)
    : m_service(std::make_unique<TXTrainerService>(database, ChallengeServiceKind::lane))
    , m_timers(timers)
    , m_queue([](const QString& error) { trainerLaneLog(QStringLiteral("queued work failed: ") + error + QLatin1Char('\n')); })
{
}

SoloTxTrainer::~SoloTxTrainer()
{
    *m_alive = false;
    m_watchTimer.reset();
}

std::optional<TXTrainerStage> SoloTxTrainer::stageFromMetadata(const Json& metadata)
{
    const QString text = jsonString(metadata, "txTrainerStage");
    if (const auto stage = tryFromValueName<TXTrainerStage>(text)) {
        return stage;
    }
    return training::tryFromStoredName<TXTrainerStage>(text);
}

std::optional<TXTrainerStage> SoloTxTrainer::currentStage() const
{
    if (m_service->activeSession()) {
        return m_service->activeSession()->stage;
    }
    return m_stage;
}

void SoloTxTrainer::start(const lane_display::SoloModeStartContext& context)
{
    m_eventType = context.event;
    m_shotLimit = TXTrainerSession::kShotsPerRun;
    m_stage = stageFromMetadata(context.metadata);
    if (!context.playerId) {
        trainerLaneLog(QStringLiteral("guest session — progression is not tracked"));
        return;
    }
    const QString playerId = *context.playerId;
    m_queue.enqueue([this, playerId] { return startWork(playerId); });
    m_watchTimer = m_timers.every(kTrainerWatchPeriod, [this] { onWatchTick(); });
}

QCoro::Task<> SoloTxTrainer::startWork(QString playerId)
{
    const std::shared_ptr<bool> alive = m_alive;
    const std::optional<QString> sessionId = co_await prepareLaneChallengeRun(
        m_service->initialize(playerId, m_eventType), *m_service, m_stage, m_host,
        [this, alive] { return !*alive || m_disposed; }, trainerLaneLog);
    if (!sessionId) {
        co_return;
    }
    const bool started = co_await m_service->startSession(*sessionId, *m_stage);
    if (!*alive || m_disposed) {
        co_return;
    }
    m_tracked = started;
    if (m_host != nullptr) {
        m_host->notifyChanged();
    }
}

void SoloTxTrainer::onShot(const training::Shot& shot, bool isSighting)
{
    if (isSighting || !m_tracked || m_finished || m_disposed) {
        return;
    }
    m_queue.enqueue([this, shot] { return shotWork(shot); });
}

QCoro::Task<> SoloTxTrainer::shotWork(training::Shot shot)
{
    if (m_finished || m_disposed || !m_service->activeSession()) {
        co_return;
    }
    const std::shared_ptr<bool> alive = m_alive;
    const int streakBefore = streakNow();
    const TXTrainerShotResult result = co_await m_service->processShot(shot);
    if (!*alive || m_finished || m_disposed) {
        co_return;
    }
    if (!result.processed()) {
        // A shot the run could not record would leave the run short of its count for good.
        trainerLaneLog(
            QStringLiteral("processShot reported nothing — the run is not being recorded; ending it now"));
        SoloTxTrainerOutcome outcome = outcomeOfRun(SoloTxTrainerOutcomeKind::notRecorded, streakBefore);
        addLaneTotals(outcome);
        finish(outcome);
        co_return;
    }
    if (result.gameOver) {
        const int shots = m_service->activeSession() ? m_service->activeSession()->totalShots : 0;
        const ChallengeCompletion completion = co_await m_service->completeSession();
        if (!*alive || m_finished || m_disposed) {
            co_return;
        }
        if (completion == ChallengeCompletion::notRecorded) {
            SoloTxTrainerOutcome outcome = outcomeOfRun(SoloTxTrainerOutcomeKind::notRecorded, streakBefore);
            addLaneTotals(outcome);
            finish(outcome);
            co_return;
        }
        SoloTxTrainerOutcome outcome = outcomeOfRun(SoloTxTrainerOutcomeKind::shotFailed, streakBefore);
        outcome.totalShots = shots;
        outcome.score = result.score;
        outcome.threshold = result.threshold;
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

QCoro::Task<> SoloTxTrainer::completionWork(int streakBefore)
{
    if (!m_service->activeSession()) {
        co_return;
    }
    const std::shared_ptr<bool> alive = m_alive;
    const TXTrainerStage stage = m_service->activeSession()->stage;
    const training::EventType event = m_service->activeSession()->eventType;
    const ChallengeCompletion completion = co_await m_service->completeSession();
    if (!*alive || m_finished || m_disposed) {
        co_return;
    }
    if (completion == ChallengeCompletion::success) {
        const std::optional<TXTrainerSession> run = m_service->activeSession();
        const std::optional<TXTrainerProgress> record = m_service->progress();
        std::optional<TXTrainerCertificate> certificate;
        if (run && record) {
            certificate = co_await m_service->issueTrainerCertificate(*run, *record);
            if (!*alive || m_finished || m_disposed) {
                co_return;
            }
        }
        SoloTxTrainerOutcome outcome = outcomeOfRun(SoloTxTrainerOutcomeKind::win, streakBefore);
        addLaneTotals(outcome);
        outcome.stageCleared = stage != TXTrainerStage::champion && record
            && record->stageWinsFor(stage) >= challengeRequiredWins(stage);
        outcome.certificate = certificate;
        finish(outcome);
        co_return;
    }
    if (completion == ChallengeCompletion::failure && stage == TXTrainerStage::champion) {
        SoloTxTrainerOutcome outcome
            = outcomeOfRun(SoloTxTrainerOutcomeKind::championTotalFail, streakBefore);
        outcome.criteria = championCriteriaFor(stage, event);
        addLaneTotals(outcome);
        finish(outcome);
        co_return;
    }
    trainerLaneLog(
        QStringLiteral("completion reported failure for %1 with no failed shot and no total criterion — "
                       "the progression write did not stick")
            .arg(valueName(stage)));
    SoloTxTrainerOutcome outcome = outcomeOfRun(SoloTxTrainerOutcomeKind::notRecorded, streakBefore);
    addLaneTotals(outcome);
    finish(outcome);
}

void SoloTxTrainer::onWatchTick()
{
    if (!m_tracked || m_finished || m_disposed || m_host == nullptr) {
        return;
    }
    const std::optional<int> ranOut
        = laneTimeRanOutAt(m_host->displayStateOf(), QDateTime::currentMSecsSinceEpoch(), m_shotLimit);
    if (!ranOut) {
        return;
    }
    const int fired = *ranOut;
    trainerLaneLog(
        QStringLiteral("AUTO-FAIL: timer expired — %1/%2 shots fired").arg(fired).arg(m_shotLimit));
    const int streakBefore = streakNow();
    m_queue.enqueue([this, fired, streakBefore] { return expiryWork(fired, streakBefore); });
}

QCoro::Task<> SoloTxTrainer::expiryWork(int fired, int streakBefore)
{
    if (m_finished || m_disposed) {
        co_return;
    }
    const std::shared_ptr<bool> alive = m_alive;
    // A failed loss write fails this work: no outcome, and the next tick tries again.
    co_await m_service->recordTimerExpiry();
    if (!*alive || m_finished || m_disposed) {
        co_return;
    }
    SoloTxTrainerOutcome outcome = outcomeOfRun(SoloTxTrainerOutcomeKind::timerExpired, streakBefore);
    outcome.shotsFired = fired;
    outcome.shotLimit = m_shotLimit;
    finish(outcome);
}

int SoloTxTrainer::streakNow() const
{
    return m_service->progress() ? m_service->progress()->currentStreak : 0;
}

SoloTxTrainerOutcome SoloTxTrainer::outcomeOfRun(SoloTxTrainerOutcomeKind kind, int streakBefore) const
{
    const std::optional<TXTrainerSession>& run = m_service->activeSession();
    SoloTxTrainerOutcome outcome;
    outcome.kind = kind;
    outcome.stage = run ? run->stage : m_stage.value_or(TXTrainerStage::beginner);
    outcome.eventType = run ? run->eventType : m_eventType;
    outcome.streakBefore = streakBefore;
    outcome.progress = m_service->progress();
    return outcome;
}

void SoloTxTrainer::addLaneTotals(SoloTxTrainerOutcome& outcome) const
{
    double whole = 0.0;
    double decimal = 0.0;
    if (m_host != nullptr) {
        for (const training::Shot& shot : m_host->displayStateOf().matchShots) {
            whole += shot.score;
            decimal += shot.decimalScore;
        }
    }
    outcome.integerTotal = whole;
    outcome.decimalTotal = decimal;
}

void SoloTxTrainer::finish(const SoloTxTrainerOutcome& outcome)
{
    if (m_finished || m_disposed) {
        return;
    }
    m_finished = true;
    m_watchTimer.reset();
    QString line;
    switch (outcome.kind) {
    case SoloTxTrainerOutcomeKind::shotFailed:
        line = QStringLiteral("Game over. Shot below the %1 requirement.")
                   .arg(challengeStageLabel(outcome.stage));
        break;
    case SoloTxTrainerOutcomeKind::championTotalFail:
        line = QStringLiteral("Total too low for Champion.");
        break;
    case SoloTxTrainerOutcomeKind::timerExpired:
        line = QStringLiteral("Time expired. Session failed.");
        break;
    case SoloTxTrainerOutcomeKind::win:
        break;
    case SoloTxTrainerOutcomeKind::notRecorded:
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

void SoloTxTrainer::stop(lane_display::SoloModeStopReason reason)
{
    Q_UNUSED(reason);
    m_watchTimer.reset();
}

void SoloTxTrainer::dispose()
{
    m_disposed = true;
    m_watchTimer.reset();
    m_service->clearTrainerSession();
}

} // namespace tarvex::modes
