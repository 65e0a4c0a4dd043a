/*
 * Runs one timed spread challenge on a lane and turns its end into a single outcome that can be
 * stored as JSON and read back. Match shots pass through shotWork, which ends the run on a breach
 * or a failed record and otherwise hands the service's shot count to the base class;
 * completionWork closes a full run and expiryWork one whose time ran out. They all end in finish,
 * which picks the message and publishes. Since shotWork and completionWork are suspended at
 * awaited service calls, they copy what they need beforehand and test the run's state again
 * afterwards.
 */
#include "modes/challenges/spread_trainer/solo_tx_spread.h"

#include "training/stored_names.h"

#include <cmath>
#include <limits>

namespace tarvex::modes
{

namespace
{

using training::tryFromValueName;
using training::valueName;

Json optionalIntJson(const std::optional<int>& value)
{
    return value ? Json(*value) : Json();
}

// Missing keys, nulls and non-numbers all read as absent, which matches the null that
// optionalIntJson writes for an empty value.
std::optional<int> optionalIntOf(const Json& json, const char* key)
{
    const Json* value = jsonMember(json, key);
    if (value == nullptr || !value->is_number()) {
        return std::nullopt;
    }
    // A number no int holds (1e308 from a damaged row) reads as absent rather than as whatever
    // an out-of-range conversion gives.
    const double number = value->get<double>();
    // The bounds lie one outside int on each side because the conversion drops the fraction:
    // 2147483647.5 passes and becomes 2147483647, while 2147483648 reads as absent.
    if (!std::isfinite(number) || number <= double(std::numeric_limits<int>::min()) - 1.0
        || number >= double(std::numeric_limits<int>::max()) + 1.0) {
        return std::nullopt;
    }
    return value->get<int>();
}

} // namespace

// Keys are written even when there is no value, as null, so a reader can tell a spread of 0.0 from
// no spread at all.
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

// An unknown kind reads as notRecorded, so a damaged row does not pass for a win, and an unknown
// stage reads as beginner. The keys must stay the same as in toJson.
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
    outcome.progress = outcomeProgressOf<TXSpreadStage>(json);
    outcome.failedSeriesIndex = optionalIntOf(json, "failedSeriesIndex");
    outcome.failedAtShot = optionalIntOf(json, "failedAtShot");
    if (const Json* spread = jsonMember(json, "spread"); spread && spread->is_number()) {
        outcome.spread = spread->get<double>();
    }
    outcome.shotsFired = static_cast<int>(jsonInt(json, "shotsFired"));
    outcome.totalShots = optionalIntOf(json, "totalShots");
    outcome.shotsProcessed = optionalIntOf(json, "shotsProcessed");
    outcome.stageCompleted = jsonBool(json, "stageCompleted");
    outcome.certificate = outcomeCertificateOf(json);
    return outcome;
}

SoloTxSpread::SoloTxSpread(storage::DatabaseHelper& database, ModeTimerSource& timers)
    : TxLaneChallenge({ "SoloTxSpread", "txSpreadStage", TXSpreadSession::kShotsPerRun,
                          &TXSpreadService::startSpreadSession, &TXSpreadService::resetSession },
        database, timers)
{
}

SoloTxSpread::~SoloTxSpread()
{
    // Called here and not left to the base destructor, because once this destructor is done
    // virtual calls no longer reach this class's overrides.
    retire();
}

std::optional<TXSpreadStage> SoloTxSpread::stageFromMetadata(const Json& metadata)
{
    return laneStageFromMetadata<TXSpreadStage>(metadata, "txSpreadStage");
}

QCoro::Task<> SoloTxSpread::shotWork(training::Shot shot)
{
    // Shots still queued when the run ends get here too and must not reach the service.
    if (m_finished || m_disposed || !m_service->activeSession()) {
        co_return;
    }
    // The copy lives in the coroutine's frame, so it can still be read if this object is destroyed
    // while processShot is awaited.
    const std::shared_ptr<bool> alive = m_alive;
    // Read before the shot is processed, so the outcome tells the streak the shooter stood to lose
    // or extend.
    const int streakBefore = streakNow();
    const TXSpreadShotResult result = co_await m_service->processShot(shot);
    // The order matters: m_finished and m_disposed are members and may be read only once *alive
    // has shown that the object still exists.
    if (!*alive || m_finished || m_disposed) {
        co_return;
    }
    if (result.isFailure()) {
        log(QStringLiteral("processShot reported nothing — the run is not being recorded; ending it now"));
        finish(outcomeOfRun(SoloTxSpreadOutcomeKind::notRecorded, streakBefore));
        co_return;
    }
    if (result.gameOver) {
        // The breach's own figures replace the threshold set by outcomeOfRun, so the limit and the
        // spread shown together come from the same judgement.
        SoloTxSpreadOutcome outcome = outcomeOfRun(SoloTxSpreadOutcomeKind::spreadExceeded, streakBefore);
        outcome.threshold = result.threshold;
        outcome.failedSeriesIndex = result.seriesIndex;
        outcome.failedAtShot = result.shotInSeries;
        outcome.spread = result.spread;
        finish(outcome);
        co_return;
    }
    co_await continueAfterShot(
        m_service->activeSession() ? m_service->activeSession()->totalShots : 0, streakBefore);
}

QCoro::Task<> SoloTxSpread::completionWork(int streakBefore)
{
    if (!m_service->activeSession()) {
        co_return;
    }
    const std::shared_ptr<bool> alive = m_alive;
    // Copied before completeSession, as the session may change while that call is awaited and the
    // stage is needed for the log and the win count.
    const TXSpreadStage stage = m_service->activeSession()->stage;
    const ChallengeCompletion completion = co_await m_service->completeSession();
    if (!*alive || m_finished || m_disposed) {
        co_return;
    }
    // A breach has already ended the run in shotWork, so anything but success here is told as a
    // run that was not recorded, not as a loss.
    if (completion != ChallengeCompletion::success) {
        log(QStringLiteral("completion reported failure for %1 with no breach — the progression write did "
                           "not stick")
                .arg(valueName(stage)));
        finish(outcomeOfRun(SoloTxSpreadOutcomeKind::notRecorded, streakBefore));
        co_return;
    }
    // Both are copies, not references into the service, so they stay unchanged while the
    // certificate is being issued. If either is missing, the win is still published, without a
    // certificate.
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
    // Champion never counts as completed here, whatever its wins. For another stage that requires
    // 3 wins, a record with 2 gives false and one with 3 or more gives true; without a record it
    // is false.
    outcome.stageCompleted = stage != TXSpreadStage::champion && record
        && record->stageWinsFor(stage) >= challengeRequiredWins(stage);
    outcome.certificate = certificate;
    finish(outcome);
}

// Streak and threshold are read now, not when the queued work runs, because work ahead of it or
// the recording of the loss may change them. The lambda only passes them on as arguments, which
// expiryWork keeps in its own frame after the lambda is gone.
void SoloTxSpread::timeRanOut(int fired)
{
    const int streakBefore = streakNow();
    const double threshold = m_service->spreadThresholdFor().value_or(0.0);
    m_queue.enqueue(
        [this, fired, streakBefore, threshold] { return expiryWork(fired, streakBefore, threshold); });
}

QCoro::Task<> SoloTxSpread::expiryWork(int fired, int streakBefore, double threshold)
{
    if (!co_await expiryRecorded()) {
        co_return;
    }
    SoloTxSpreadOutcome outcome = outcomeOfRun(SoloTxSpreadOutcomeKind::timerExpired, streakBefore);
    outcome.threshold = threshold;
    // The count taken when time ran out replaces the session's count, so shotsFired and
    // shotsProcessed agree in this outcome.
    outcome.shotsFired = fired;
    outcome.shotsProcessed = fired;
    outcome.totalShots = m_shotLimit;
    finish(outcome);
}

SoloTxSpreadOutcome SoloTxSpread::outcomeOfRun(SoloTxSpreadOutcomeKind kind, int streakBefore) const
{
    const std::optional<TXSpreadSession>& run = m_service->activeSession();
    SoloTxSpreadOutcome outcome = outcomeBase<SoloTxSpreadOutcome>(kind, streakBefore);
    // The run's own threshold wins if it is positive, then the service's, then 0.0. With 0.0 in
    // the run and 25.0 from the service the outcome gets 25.0.
    outcome.threshold = run && run->spreadThreshold > 0.0 ? run->spreadThreshold
                                                          : m_service->spreadThresholdFor().value_or(0.0);
    if (run) {
        outcome.shotsProcessed = run->totalShots;
    }
    return outcome;
}

// A win leaves the line empty and is told by the outcome alone. The switch has no default, so the
// compiler can warn when a new kind is not handled.
void SoloTxSpread::finish(const SoloTxSpreadOutcome& outcome)
{
    QString line;
    switch (outcome.kind) {
    case SoloTxSpreadOutcomeKind::spreadExceeded:
        // Rounded for the message alone, halves away from zero: 11.5 is told as 12, while the
        // published JSON keeps 11.5.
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
    publish(line, outcome.toJson());
}

} // namespace tarvex::modes
