/*
 * Runs one timed trainer challenge on a lane, where a single shot below the requirement ends the
 * run, and publishes how it ended as one JSON outcome. In shotWork a failed shot is first closed
 * with the service and then told; a good one passes the shot count to the base class.
 * completionWork sorts the end of a full run into a win, a champion total that was too low, or a
 * run that was not recorded, and expiryWork handles the time running out. Outcomes start in
 * outcomeOfRun, get the fields their kind needs, and leave through finish.
 */
#include "modes/challenges/spread_trainer/solo_tx_trainer.h"

#include "lane_display/display_state.h"
#include "training/stored_names.h"

namespace tarvex::modes
{

namespace
{

using training::tryFromValueName;
using training::valueName;

Json optionalNumberJson(const std::optional<double>& value)
{
    return value ? Json(*value) : Json();
}

// Null, missing and non-numeric values read as absent, so a score of 0.0 stays distinct from no
// score.
std::optional<double> optionalNumberOf(const Json& json, const char* key)
{
    const Json* value = jsonMember(json, key);
    if (value == nullptr || !value->is_number()) {
        return std::nullopt;
    }
    return value->get<double>();
}

// These four keys are read back one by one in SoloTxTrainerOutcome::fromJson, so a key renamed
// here must be renamed there as well.
Json criteriaJson(const ChampionCriteria& criteria)
{
    return Json { { "minPerShot", criteria.minPerShot }, { "minTotal", criteria.minTotal },
        { "shotCount", criteria.shotCount }, { "decimalScoring", criteria.decimalScoring } };
}

} // namespace

// Values the run did not produce are written as null and keep their key. Which ones are filled
// depends on the kind: score and threshold belong to a failed shot, criteria to a champion total
// that was too low.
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

// Names that match no known value fall back to notRecorded and beginner, so an unreadable kind is
// not shown as a win or a loss.
SoloTxTrainerOutcome SoloTxTrainerOutcome::fromJson(const Json& json)
{
    SoloTxTrainerOutcome outcome;
    outcome.kind = tryFromValueName<SoloTxTrainerOutcomeKind>(jsonString(json, "kind"))
                       .value_or(SoloTxTrainerOutcomeKind::notRecorded);
    outcome.stage
        = tryFromValueName<TXTrainerStage>(jsonString(json, "stage")).value_or(TXTrainerStage::beginner);
    outcome.eventType = training::fromStoredName<training::EventType>(jsonString(json, "eventType"));
    outcome.streakBefore = static_cast<int>(jsonInt(json, "streakBefore"));
    outcome.progress = outcomeProgressOf<TXTrainerStage>(json);
    if (const std::optional<double> shots = optionalNumberOf(json, "totalShots")) {
        outcome.totalShots = static_cast<int>(*shots);
    }
    outcome.score = optionalNumberOf(json, "score");
    outcome.threshold = optionalNumberOf(json, "threshold");
    // Criteria are built only from an object; the null written for other kinds leaves them empty.
    // A missing shotCount falls back to 60.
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
    outcome.certificate = outcomeCertificateOf(json);
    return outcome;
}

SoloTxTrainer::SoloTxTrainer(storage::DatabaseHelper& database, ModeTimerSource& timers)
    : TxLaneChallenge({ "SoloTxTrainer", "txTrainerStage", TXTrainerSession::kShotsPerRun,
                          &TXTrainerService::startSession, &TXTrainerService::clearTrainerSession },
        database, timers)
{
}

SoloTxTrainer::~SoloTxTrainer()
{
    // Has to run while this class is still whole: after this destructor body, virtual calls end in
    // the base class and no longer in shotWork or completionWork here.
    retire();
}

std::optional<TXTrainerStage> SoloTxTrainer::stageFromMetadata(const Json& metadata)
{
    return laneStageFromMetadata<TXTrainerStage>(metadata, "txTrainerStage");
}

QCoro::Task<> SoloTxTrainer::shotWork(training::Shot shot)
{
    // Covers shots that were queued before the run ended and are taken up after it.
    if (m_finished || m_disposed || !m_service->activeSession()) {
        co_return;
    }
    // Shares ownership of the flag, so the check after each await reads valid memory even if the
    // challenge has been destroyed in between.
    const std::shared_ptr<bool> alive = m_alive;
    const int streakBefore = streakNow();
    const TXTrainerShotResult result = co_await m_service->processShot(shot);
    // *alive comes first because the other two are members of an object that may be gone; the same
    // test follows the other awaits of service calls in this class.
    if (!*alive || m_finished || m_disposed) {
        co_return;
    }
    if (!result.processed()) {
        // A shot the run could not record would leave the run short of its count for good.
        log(QStringLiteral("processShot reported nothing — the run is not being recorded; ending it now"));
        SoloTxTrainerOutcome outcome = outcomeOfRun(SoloTxTrainerOutcomeKind::notRecorded, streakBefore);
        addLaneTotals(outcome);
        finish(outcome);
        co_return;
    }
    if (result.gameOver) {
        // Taken before completeSession, which may change or drop the session; the failed shot's
        // outcome would otherwise risk a count of 0.
        const int shots = m_service->activeSession() ? m_service->activeSession()->totalShots : 0;
        const ChallengeCompletion completion = co_await m_service->completeSession();
        if (!*alive || m_finished || m_disposed) {
            co_return;
        }
        // The loss is written before it is told. If that write is not recorded, the run is
        // published as notRecorded with the lane's totals, and the failed shot's score and
        // threshold are left out.
        if (completion == ChallengeCompletion::notRecorded) {
            SoloTxTrainerOutcome outcome = outcomeOfRun(SoloTxTrainerOutcomeKind::notRecorded, streakBefore);
            addLaneTotals(outcome);
            finish(outcome);
            co_return;
        }
        // Any other completion counts as the loss it is expected to be, told with the score of the
        // failing shot and the threshold it was judged by.
        SoloTxTrainerOutcome outcome = outcomeOfRun(SoloTxTrainerOutcomeKind::shotFailed, streakBefore);
        outcome.totalShots = shots;
        outcome.score = result.score;
        outcome.threshold = result.threshold;
        finish(outcome);
        co_return;
    }
    // Read again after processShot, so the count is the session's current one, or 0 if there is no
    // session left.
    co_await continueAfterShot(
        m_service->activeSession() ? m_service->activeSession()->totalShots : 0, streakBefore);
}

QCoro::Task<> SoloTxTrainer::completionWork(int streakBefore)
{
    if (!m_service->activeSession()) {
        co_return;
    }
    const std::shared_ptr<bool> alive = m_alive;
    // Stage and event are kept from before completeSession, because the win check, the champion
    // criteria and the log need them whatever that call does to the session.
    const TXTrainerStage stage = m_service->activeSession()->stage;
    const training::EventType event = m_service->activeSession()->eventType;
    const ChallengeCompletion completion = co_await m_service->completeSession();
    if (!*alive || m_finished || m_disposed) {
        co_return;
    }
    // The session and progress are copied after the completion, so the record tested below is the
    // one the service holds once the win has been handled. The copies also stay fixed while the
    // certificate is issued.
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
        // Reaching the required wins clears the stage, except for champion, which is never marked
        // as cleared. If a stage requires 3 wins, the run that brings the record to 3 sets this,
        // and so does a later one that finds 4.
        outcome.stageCleared = stage != TXTrainerStage::champion && record
            && record->stageWinsFor(stage) >= challengeRequiredWins(stage);
        outcome.certificate = certificate;
        finish(outcome);
        co_return;
    }
    // A full run without a failed shot can still fail at champion, where the total is judged too.
    // Both conditions are needed: failure at another stage, or notRecorded at champion, falls
    // through to the notRecorded outcome below.
    if (completion == ChallengeCompletion::failure && stage == TXTrainerStage::champion) {
        SoloTxTrainerOutcome outcome
            = outcomeOfRun(SoloTxTrainerOutcomeKind::championTotalFail, streakBefore);
        // The criteria are put beside the lane's totals so that a reader of the outcome can
        // compare what was required with what was shot.
        outcome.criteria = championCriteriaFor(stage, event);
        addLaneTotals(outcome);
        finish(outcome);
        co_return;
    }
    log(QStringLiteral("completion reported failure for %1 with no failed shot and no total criterion — "
                       "the progression write did not stick")
            .arg(valueName(stage)));
    SoloTxTrainerOutcome outcome = outcomeOfRun(SoloTxTrainerOutcomeKind::notRecorded, streakBefore);
    addLaneTotals(outcome);
    finish(outcome);
}

// The streak is fixed at the moment time runs out, since shots queued earlier are still worked off
// before expiryWork and may change it. Both numbers are passed by value and live on in the
// coroutine.
void SoloTxTrainer::timeRanOut(int fired)
{
    const int streakBefore = streakNow();
    m_queue.enqueue([this, fired, streakBefore] { return expiryWork(fired, streakBefore); });
}

QCoro::Task<> SoloTxTrainer::expiryWork(int fired, int streakBefore)
{
    // A failed loss write fails this work: no outcome, and the next tick tries again.
    if (!co_await expiryRecorded()) {
        co_return;
    }
    SoloTxTrainerOutcome outcome = outcomeOfRun(SoloTxTrainerOutcomeKind::timerExpired, streakBefore);
    // Both come from the lane's side of the run, the count given at expiry and the base class's
    // limit, so they do not depend on a session still being there.
    outcome.shotsFired = fired;
    outcome.shotLimit = m_shotLimit;
    finish(outcome);
}

SoloTxTrainerOutcome SoloTxTrainer::outcomeOfRun(SoloTxTrainerOutcomeKind kind, int streakBefore) const
{
    return outcomeBase<SoloTxTrainerOutcome>(kind, streakBefore);
}

// Adds up the shots on the lane's display, not those in the service's session, so the totals are
// there even when the service failed to record. Shots of 9 (9.8) and 10 (10.4) give 19 and 20.2.
// Without a host both totals are set to 0.0, not left absent.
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

// The stage label in the failed shot's line is taken from the outcome, so outcomeOfRun must have
// set the stage. A win has no line, and leaving out a default lets the compiler warn about an
// unhandled kind.
void SoloTxTrainer::finish(const SoloTxTrainerOutcome& outcome)
{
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
    publish(line, outcome.toJson());
}

} // namespace tarvex::modes
