/*
 * Runs the solo screen's mode events on the registered engines. The hooks keep no run state: each
 * mode's steps object is a named direct child of the screen controller, made by an init method and
 * looked up again for every later event. A shot, completion or query that finds no steps does
 * nothing or returns an empty value, so a mode's init has to come first. The finals and
 * three-positions methods ask the screen for its controller instead and treat a null one as an
 * inactive window.
 */
#include "solo/screen/solo_mode_hooks.h"

#include "solo/screen/home_screen_controller.h"
#include "solo/screen/solo_mode_engines.h"
#include "solo/screen/solo_shadow_finals_steps.h"
#include "solo/screen/solo_shadow_match_steps.h"
#include "solo/screen/solo_field_mode_steps.h"
#include "target/rifle_3p_shot_routing.h"

#include <QPointer>

namespace tarvex::solo
{

namespace
{

// What hooks without engines run on: nothing, and it never changes.
const SoloModeEngines kNoEngines {};

// Finds the steps by type and object name among the screen's own children, without descending into
// grandchildren. Null until initCatchMe() has made them, which is how the other methods tell that
// no such run was set up.
SoloCatchMeSteps* catchMeStepsOf(HomeScreenController& screen)
{
    return screen.findChild<SoloCatchMeSteps*>(QStringLiteral("catchMeSteps"), Qt::FindDirectChildrenOnly);
}

SoloShadowFinalsSteps* shadowFinalsStepsOf(HomeScreenController& screen)
{
    return screen.findChild<SoloShadowFinalsSteps*>(
        QStringLiteral("shadowFinalsSteps"), Qt::FindDirectChildrenOnly);
}

SoloShadowMatchSteps* shadowMatchStepsOf(HomeScreenController& screen)
{
    return screen.findChild<SoloShadowMatchSteps*>(QStringLiteral("shadowMatchSteps"), Qt::FindDirectChildrenOnly);
}

SoloFieldModeSteps* fieldModeStepsOf(HomeScreenController& screen)
{
    return screen.findChild<SoloFieldModeSteps*>(QStringLiteral("fieldModeSteps"), Qt::FindDirectChildrenOnly);
}

// The screen's field-ranking steps, made once through the engines' factory.
SoloFieldModeSteps* fieldModeSteps(HomeScreenController& screen, const SoloModeEngines& engines)
{
    // The three field-ranking modes share one steps object: after initChampSim() has made it,
    // initRankMe() on the same screen finds it and makes no second one.
    SoloFieldModeSteps* steps = fieldModeStepsOf(screen);
    // An unset std::function tests false; calling it would throw std::bad_function_call. The
    // factory may also return null, hence the second check below.
    if (steps == nullptr && engines.createFieldModeSteps) {
        steps = engines.createFieldModeSteps(screen);
        if (steps != nullptr) {
            // Name and parent are what fieldModeStepsOf() searches by. Without either, the next
            // lookup would miss this object and the next init would make another. The parent also
            // ties its lifetime to the screen controller.
            steps->setObjectName(QStringLiteral("fieldModeSteps"));
            steps->setParent(&screen);
        }
    }
    return steps;
}

// Both challenges use the same steps class, so the name alone tells them apart. The literal passed
// here must match the one given at init.
SoloTxChallengeSteps* txChallengeStepsOf(HomeScreenController& screen, const char* name)
{
    return screen.findChild<SoloTxChallengeSteps*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
}

// The screen's steps of the challenge, made once through the registered engine.
SoloTxChallengeSteps* txChallengeSteps(HomeScreenController& screen, const char* name,
    const std::function<SoloTxChallengeSteps*(HomeScreenController&)>& create)
{
    SoloTxChallengeSteps* steps = txChallengeStepsOf(screen, name);
    if (steps == nullptr && create) {
        steps = create(screen);
        if (steps != nullptr) {
            steps->setObjectName(QLatin1String(name));
            steps->setParent(&screen);
        }
    }
    return steps;
}

} // namespace

const SoloModeEngines& SoloModeHooks::engines() const
{
    // Falls back to an engines object whose entries are all unset, so callers test the single
    // entry they need and never the pointer.
    return m_engines != nullptr ? *m_engines : kNoEngines;
}

std::unique_ptr<SoloFinalsController> SoloModeHooks::createFinalsController(HomeScreenController& screen)
{
    // The local variable hides the method of the same name, so the call needs this->.
    const SoloModeEngines& engines = this->engines();
    return engines.createFinalsController ? engines.createFinalsController(screen) : nullptr;
}

std::unique_ptr<SoloRifle3PController> SoloModeHooks::createRifle3PController(
    HomeScreenController& screen, int shotsPerPosition)
{
    const SoloModeEngines& engines = this->engines();
    return engines.createRifle3PController ? engines.createRifle3PController(screen, shotsPerPosition)
                                           : nullptr;
}

std::unique_ptr<SoloRifle3PFinalsController> SoloModeHooks::createRifle3PFinalsController(
    HomeScreenController& screen)
{
    const SoloModeEngines& engines = this->engines();
    return engines.createRifle3PFinalsController ? engines.createRifle3PFinalsController(screen) : nullptr;
}

void SoloModeHooks::initCatchMe(HomeScreenController& screen)
{
    // Steps are made at most once per screen, but init() runs on every call, so a repeated start
    // initialises the existing object again.
    SoloCatchMeSteps* steps = catchMeStepsOf(screen);
    if (steps == nullptr && engines().createCatchMeSteps) {
        steps = engines().createCatchMeSteps(screen);
        if (steps != nullptr) {
            steps->setObjectName(QStringLiteral("catchMeSteps"));
            steps->setParent(&screen);
        }
    }
    if (steps != nullptr) {
        steps->init();
    }
}

// The shot is taken by value because a coroutine can outlive its caller's arguments: the copy
// lives in the coroutine frame across the wait. The screen is just a reference and must stay alive
// until the task is done.
QCoro::Task<> SoloModeHooks::onCatchMeShot(HomeScreenController& screen, training::Shot shot, bool isVirtual)
{
    if (QPointer<SoloCatchMeSteps> steps = catchMeStepsOf(screen)) {
        co_await steps->onShot(std::move(shot), isVirtual);
    }
}

void SoloModeHooks::initShadowFinals(HomeScreenController& screen)
{
    // Looked up under its own name and type, so a screen can hold these steps and the shadow match
    // steps side by side.
    SoloShadowFinalsSteps* steps = shadowFinalsStepsOf(screen);
    if (steps == nullptr && engines().createShadowFinalsSteps) {
        steps = engines().createShadowFinalsSteps(screen);
        if (steps != nullptr) {
            steps->setObjectName(QStringLiteral("shadowFinalsSteps"));
            steps->setParent(&screen);
        }
    }
    if (steps != nullptr) {
        steps->init();
    }
}

void SoloModeHooks::onShadowFinalsShot(HomeScreenController& screen, const training::Shot& shot)
{
    if (SoloShadowFinalsSteps* steps = shadowFinalsStepsOf(screen)) {
        steps->onShot(shot);
    }
}

void SoloModeHooks::completeShadowFinals(HomeScreenController& screen)
{
    if (SoloShadowFinalsSteps* steps = shadowFinalsStepsOf(screen)) {
        steps->complete();
    }
}

void SoloModeHooks::initShadowMatch(HomeScreenController& screen)
{
    SoloShadowMatchSteps* steps = shadowMatchStepsOf(screen);
    if (steps == nullptr && engines().createShadowMatchSteps) {
        steps = engines().createShadowMatchSteps(screen);
        if (steps != nullptr) {
            steps->setObjectName(QStringLiteral("shadowMatchSteps"));
            steps->setParent(&screen);
        }
    }
    if (steps != nullptr) {
        steps->init();
    }
}

void SoloModeHooks::startShadowMatch(HomeScreenController& screen)
{
    // Does not create the steps: a start without an earlier initShadowMatch() has no effect.
    if (SoloShadowMatchSteps* steps = shadowMatchStepsOf(screen)) {
        steps->onFiringStart();
    }
}

void SoloModeHooks::onShadowMatchShot(HomeScreenController& screen, const training::Shot& shot)
{
    if (SoloShadowMatchSteps* steps = shadowMatchStepsOf(screen)) {
        steps->onShot(shot);
    }
}

void SoloModeHooks::completeShadowMatch(HomeScreenController& screen)
{
    if (SoloShadowMatchSteps* steps = shadowMatchStepsOf(screen)) {
        steps->complete();
    }
}

std::optional<QList<QList<training::Shot>>> SoloModeHooks::shadowOpponentShotsBySeries(
    HomeScreenController& screen)
{
    // A screen that changed from one shadow race to the other still holds the first one's steps.
    if (SoloShadowMatchSteps* steps = shadowMatchStepsOf(screen)) {
        // Tests whether there is an answer, not whether it holds shots: an empty list is returned
        // as it is, and just a missing value moves on to the finals steps.
        if (std::optional<QList<QList<training::Shot>>> shots = steps->opponentShotsBySeries()) {
            return shots;
        }
    }
    if (SoloShadowFinalsSteps* steps = shadowFinalsStepsOf(screen)) {
        return steps->opponentShotsBySeries();
    }
    return std::nullopt;
}

void SoloModeHooks::initChampSim(HomeScreenController& screen)
{
    if (SoloFieldModeSteps* steps = fieldModeSteps(screen, engines())) {
        steps->initChampSim();
    }
}

void SoloModeHooks::initRankMe(HomeScreenController& screen)
{
    if (SoloFieldModeSteps* steps = fieldModeSteps(screen, engines())) {
        steps->initRankMe();
    }
}

void SoloModeHooks::initTxFinals(HomeScreenController& screen)
{
    if (SoloFieldModeSteps* steps = fieldModeSteps(screen, engines())) {
        steps->initTxFinals();
    }
}

void SoloModeHooks::onTxFinalsShot(HomeScreenController& screen, const training::Shot& shot)
{
    // Uses the plain lookup rather than fieldModeSteps(), so a shot never creates the steps; the
    // three completions below do the same.
    if (SoloFieldModeSteps* steps = fieldModeStepsOf(screen)) {
        steps->onTxFinalsShot(shot);
    }
}

void SoloModeHooks::completeChampSim(HomeScreenController& screen)
{
    if (SoloFieldModeSteps* steps = fieldModeStepsOf(screen)) {
        steps->completeChampSim();
    }
}

void SoloModeHooks::completeRankMe(HomeScreenController& screen)
{
    if (SoloFieldModeSteps* steps = fieldModeStepsOf(screen)) {
        steps->completeRankMe();
    }
}

void SoloModeHooks::completeTxFinals(HomeScreenController& screen)
{
    if (SoloFieldModeSteps* steps = fieldModeStepsOf(screen)) {
        steps->completeTxFinals();
    }
}

void SoloModeHooks::cancelModeTimers(HomeScreenController& screen)
{
    // Two separate checks rather than either-or, since both kinds of steps can be present and each
    // has timers of its own to cancel.
    if (SoloShadowMatchSteps* steps = shadowMatchStepsOf(screen)) {
        steps->cancelTimers();
    }
    if (SoloShadowFinalsSteps* steps = shadowFinalsStepsOf(screen)) {
        steps->cancelTimers();
    }
}

QCoro::Task<> SoloModeHooks::completeCatchMeSession(HomeScreenController& screen)
{
    // QPointer becomes null by itself if the steps are destroyed. Nothing after the wait touches
    // them, so no second check follows; code added there would need one.
    if (QPointer<SoloCatchMeSteps> steps = catchMeStepsOf(screen)) {
        co_await steps->complete();
    }
}

void SoloModeHooks::startVirtualShotPlayback(HomeScreenController& screen)
{
    if (SoloCatchMeSteps* steps = catchMeStepsOf(screen)) {
        steps->startPlayback();
    }
}

void SoloModeHooks::startCatchMeShooting(HomeScreenController& screen)
{
    if (SoloCatchMeSteps* steps = catchMeStepsOf(screen)) {
        steps->startShooting();
    }
}

bool SoloModeHooks::finalsBreakActive(HomeScreenController& screen) const
{
    const SoloFinalsController* finals = screen.finalsController();
    // The null test comes first and short-circuits, so a session without a finals controller
    // reports no break. The other window queries follow the same pattern.
    return finals != nullptr && finals->isBreak();
}

bool SoloModeHooks::finalsLoadActive(HomeScreenController& screen) const
{
    const SoloFinalsController* finals = screen.finalsController();
    return finals != nullptr && finals->loadShown();
}

bool SoloModeHooks::finalsTimeUp(HomeScreenController& screen) const
{
    const SoloFinalsController* finals = screen.finalsController();
    return finals != nullptr && finals->lateFlag();
}

void SoloModeHooks::completeSeriesOnShot(HomeScreenController& screen)
{
    if (SoloFinalsController* finals = screen.finalsController()) {
        // The controller is told that a shot was completed and gets no shot data.
        finals->onFinalsShotCompleted();
    }
}

bool SoloModeHooks::rifle3PFinalsInSightingStage(HomeScreenController& screen) const
{
    const SoloRifle3PFinalsController* final3P = screen.rifle3PFinalsController();
    return final3P != nullptr && final3P->inSightingStage();
}

bool SoloModeHooks::rifle3PFinalsBreakActive(HomeScreenController& screen) const
{
    const SoloRifle3PFinalsController* final3P = screen.rifle3PFinalsController();
    return final3P != nullptr && final3P->isBreak();
}

bool SoloModeHooks::rifle3PFinalsLoadActive(HomeScreenController& screen) const
{
    const SoloRifle3PFinalsController* final3P = screen.rifle3PFinalsController();
    return final3P != nullptr && final3P->loadShown();
}

bool SoloModeHooks::rifle3PFinalsLateShot(HomeScreenController& screen) const
{
    const SoloRifle3PFinalsController* final3P = screen.rifle3PFinalsController();
    // A late shot is judged by the controller's stopped state alone; the shot itself is not passed
    // in.
    return final3P != nullptr && final3P->stopped();
}

void SoloModeHooks::onRifle3PFinalsShot(HomeScreenController& screen, const training::Shot& shot)
{
    (void)shot;
    if (SoloRifle3PFinalsController* final3P = screen.rifle3PFinalsController()) {
        final3P->onFinals3PShot();
    }
}

void SoloModeHooks::onRifle3PMatchShot(HomeScreenController& screen, const training::Shot& shot)
{
    // The cast gives null both when there is no controller and when the controller is no shot
    // recorder, and that null is passed on together with the match flag. Of the shot, the decimal
    // score is all that is handed over.
    target::routeRifle3PShot(screen.state.isRifle3PMatch,
        dynamic_cast<target::Rifle3PShotRecorder*>(screen.rifle3PController()), shot.decimalScore);
}

void SoloModeHooks::endRifle3PInitialSighting(HomeScreenController& screen)
{
    if (SoloRifle3PController* rifle = screen.rifle3PController()) {
        rifle->endInitialSighting();
    }
}

void SoloModeHooks::initTxSpread(HomeScreenController& screen)
{
    // The name is the link to onTxSpreadShot() and txSpreadState(), which look up the same
    // literal; a change here must be made there too.
    if (SoloTxChallengeSteps* steps
        = txChallengeSteps(screen, "txSpreadSteps", engines().createTxSpreadSteps)) {
        steps->init();
    }
}

void SoloModeHooks::initTxChallenger(HomeScreenController& screen)
{
    // The steps carry the trainer name although the method says challenger: onTxTrainerShot(),
    // txTrainerMinimum() and completeTXTrainerSession() work on the object made here.
    if (SoloTxChallengeSteps* steps
        = txChallengeSteps(screen, "txTrainerSteps", engines().createTxTrainerSteps)) {
        steps->init();
    }
}

QCoro::Task<> SoloModeHooks::onTxSpreadShot(HomeScreenController& screen, training::Shot shot)
{
    if (QPointer<SoloTxChallengeSteps> steps = txChallengeStepsOf(screen, "txSpreadSteps")) {
        co_await steps->onShot(std::move(shot));
    }
}

std::optional<double> SoloModeHooks::catchMeRequiredAverage(HomeScreenController& screen)
{
    if (const SoloCatchMeSteps* steps = catchMeStepsOf(screen)) {
        return steps->requiredAverage();
    }
    // Empty means that no steps exist. Once they do, the answer is theirs, and it is not checked
    // here whether the run is still going.
    return std::nullopt;
}

std::optional<SoloTxChallengeSteps::TrainerMinimum> SoloModeHooks::txTrainerMinimum(HomeScreenController& screen)
{
    if (SoloTxChallengeSteps* steps = txChallengeStepsOf(screen, "txTrainerSteps")) {
        return steps->trainerMinimum();
    }
    return std::nullopt;
}

std::optional<SoloTxChallengeSteps::SpreadState> SoloModeHooks::txSpreadState(HomeScreenController& screen)
{
    if (SoloTxChallengeSteps* steps = txChallengeStepsOf(screen, "txSpreadSteps")) {
        return steps->spreadState();
    }
    return std::nullopt;
}

QCoro::Task<> SoloModeHooks::onTxTrainerShot(HomeScreenController& screen, training::Shot shot)
{
    if (QPointer<SoloTxChallengeSteps> steps = txChallengeStepsOf(screen, "txTrainerSteps")) {
        // The move is the last use of the shot, so the frame's copy is handed on rather than
        // copied again.
        co_await steps->onShot(std::move(shot));
    }
}

QCoro::Task<> SoloModeHooks::completeTXTrainerSession(HomeScreenController& screen)
{
    if (QPointer<SoloTxChallengeSteps> steps = txChallengeStepsOf(screen, "txTrainerSteps")) {
        // The task finishes after the steps' own completion does; without steps it finishes
        // without waiting.
        co_await steps->complete();
    }
}

} // namespace tarvex::solo
