/*
 * Fills the solo screen's engine table with factories that build a mode's controller or step flow
 * when a screen asks for one. The two rifle factories also connect the new controller's signals to
 * that screen, so phases, positions and clock ticks end up as changes in the screen's state
 * followed by an update request. The stored factories share the timer source, the service registry
 * and the presenters, which they reach by address. The challenge services themselves are
 * registered separately, and a factory looks them up only when it runs.
 */
#include "modes/mode_registration.h"

#include "audio/announcement_service.h"
#include "modes/challenges/catch_me/catch_me_desktop.h"
#include "modes/challenges/catch_me/catch_me_service.h"
#include "modes/challenges/challenge_desktop_presenters.h"
#include "modes/challenges/spread_trainer/tx_challenge_desktop.h"
#include "modes/challenges/spread_trainer/tx_spread_service.h"
#include "modes/challenges/spread_trainer/tx_trainer_service.h"
#include "modes/finals_3p_controller.h"
#include "modes/rifle_3p_controller.h"
#include "modes/solo_finals_screen_controller.h"
#include "shell/service_locator.h"
#include "shell/service_lookup.h"
#include "solo/screen/home_screen_controller.h"
#include "solo/screen/match_completion.h"
#include "solo/screen/shot_intake.h"
#include "solo/screen/solo_mode_engines.h"

#include <QDateTime>
#include <QPointer>
#include <QTimer>

namespace tarvex::modes
{

namespace
{

// The position-change notice of the screen for the position.
void showPositionNotice(solo::HomeScreenController& screen, training::RiflePosition position)
{
    // The notice is plain state with room for one position: a second change before the first is
    // dealt with overwrites the pending name, so the latest position wins.
    screen.state.positionChangePending = true;
    screen.state.pendingPosition = training::toStoredName(position);
    screen.requestUpdate();
}

// The match is started before any signal is connected, so nothing startNewMatch emits reaches the
// screen; only later changes do. The final's factory below does it the other way round. The caller
// owns the returned controller.
std::unique_ptr<solo::SoloRifle3PController> makeRifle3PMatch(
    solo::HomeScreenController& screen, int perPosition)
{
    auto rifle = std::make_unique<Rifle3PController>(screen.preset().shotCount);
    rifle->startNewMatch(perPosition);
    // The screen is the context object of the connections, so Qt drops them when it is destroyed.
    // The guarded pointer matters for the deferred page jump, which runs later than the signal
    // that asked for it.
    QPointer<solo::HomeScreenController> held(&screen);
    Rifle3PController* source = rifle.get();
    QObject::connect(source, &Rifle3PController::changed, &screen, [held] { held->requestUpdate(); });
    QObject::connect(source, &Rifle3PController::positionChanged, &screen,
        [held](training::RiflePosition position) { showPositionNotice(*held, position); });
    QObject::connect(
        source, &Rifle3PController::phaseChanged, &screen, [held](training::Position3PPhase phase) {
            // Any phase other than sighting switches the sighting shots off, not just the match
            // phase.
            held->state.showSightingShots = phase == training::Position3PPhase::sighting;
            held->requestUpdate();
            if (phase == training::Position3PPhase::match) {
                // A zero timer fires once control is back in the event loop, after the slots now
                // running have finished. The page is worked out at that moment, and the screen is
                // tested again because it may have been closed or hidden in between.
                QTimer::singleShot(0, held.data(), [held] {
                    if (held && held->isShown()) {
                        Q_EMIT held->seriesPagerJumpRequested(held->initialSeriesPage());
                    }
                });
            }
        });
    return rifle;
}

// Turns the final's zero into a shot and sends it through the screen's ordinary shot intake,
// marked as injected. Absent score and index keys fall back to 0, and the shot is not flagged as a
// miss although it scores nothing by default.
void recordFinals3PZero(solo::HomeScreenController& screen, const Json& map)
{
    training::Shot shot;
    shot.score = map.value("score", 0);
    shot.decimalScore = map.value("decimalScore", 0.0);
    QDateTime at;
    if (const auto stamp = map.find("timestamp"); stamp != map.end() && stamp->is_string()) {
        at = QDateTime::fromString(QString::fromStdString(stamp->get<std::string>()), Qt::ISODateWithMs);
    }
    // A default QDateTime is invalid, so a missing stamp, a stamp that is not text and one that
    // does not parse as an ISO date all end here and take the current time.
    shot.timestamp = at.isValid() ? at : QDateTime::currentDateTime();
    shot.index = map.value("shotIndex", 0);
    shot.miss = false;
    solo::ShotOrigin origin;
    origin.injected = true;
    screen.shotIntake().handleShot(shot, origin);
}

std::unique_ptr<solo::SoloRifle3PFinalsController> makeFinals3P(
    solo::HomeScreenController& screen, ModeTimerSource& timers)
{
    // The announcer may be destroyed before the final is; its lines are then dropped while the
    // final goes on.
    QPointer<audio::AnnouncementService> speaker(screen.announcer());
    auto final3P = std::make_unique<Finals3PController>(
        [speaker](const QString& text) {
            if (speaker) {
                speaker->speakIfEnabled(text);
            }
        },
        timers);
    QPointer<solo::HomeScreenController> held(&screen);
    Finals3PController* source = final3P.get();
    QObject::connect(source, &Finals3PController::changed, &screen, [held] { held->requestUpdate(); });
    // The final's clock can tick after the screen has gone; only a shown screen follows it.
    QObject::connect(source, &Finals3PController::remainingChanged, &screen, [held, source] {
        if (!held || !held->isShown()) {
            return;
        }
        held->state.timeLeft = source->remaining();
        held->requestUpdate();
    });
    QObject::connect(
        source, &Finals3PController::phaseEntered, &screen, [held](training::Finals3PPhase phase) {
            // Only three phases change the screen by themselves. Sighting shots stay visible from
            // kneeling sighting until the kneeling-to-prone match phase, whatever phases come
            // between, and every phase asks for an update.
            if (phase == training::Finals3PPhase::kneelingSighting) {
                held->state.showSightingShots = true;
            } else if (phase == training::Finals3PPhase::kneelingProneMatch) {
                held->state.showSightingShots = false;
            } else if (phase == training::Finals3PPhase::completed) {
                held->matchCompletion().handleMatchComplete();
            }
            held->requestUpdate();
        });
    QObject::connect(source, &Finals3PController::seriesIndexChanged, &screen, [held](int series) {
        // The index counts from zero and may lie outside the screen's list: with five series, 0 to
        // 4 are taken, while -1 and 5 leave the current series as it is.
        if (series >= 0 && series < held->state.series.size()) {
            held->setCurrentSeriesIndex(series);
            held->requestUpdate();
        }
    });
    QObject::connect(source, &Finals3PController::positionChanged, &screen,
        [held](training::RiflePosition position) { showPositionNotice(*held, position); });
    QObject::connect(source, &Finals3PController::zeroShot, &screen,
        [held](const Json& map) { recordFinals3PZero(*held, map); });
    // Started last, so that the first phase, position and clock signals find the screen already
    // connected.
    final3P->start();
    return final3P;
}

} // namespace

void registerSoloModes(shell::ServiceLocator& locator, solo::SoloModeEngines& engines,
    const ChallengeDesktopPresenters& presenters, ModeTimerSource& timers)
{
    // The lambdas outlive this call and copy the pointer, while the locator and presenters are
    // held by reference. All three objects therefore have to live as long as the engines may be
    // used.
    ModeTimerSource* source = &timers;
    engines.createFinalsController
        = [source](solo::HomeScreenController& screen) -> std::unique_ptr<solo::SoloFinalsController> {
        return std::make_unique<SoloFinalsScreenController>(screen.announcer(), *source);
    };
    engines.createRifle3PController = &makeRifle3PMatch;
    engines.createRifle3PFinalsController
        = [source](solo::HomeScreenController& screen) { return makeFinals3P(screen, *source); };
    // A run takes the registry's service of its challenge and the presenters' views when its screen
    // opens.
    engines.createCatchMeSteps = [source, &locator, &presenters](solo::HomeScreenController& screen) {
        return createCatchMeScreenFlow(
            screen, shell::lookupIfRegistered<CatchMeService>(locator).get(), *source, presenters.catchMe);
    };
    engines.createTxSpreadSteps = [&locator, &presenters](solo::HomeScreenController& screen) {
        return createTxSpreadScreenFlow(screen, shell::lookupIfRegistered<TXSpreadService>(locator).get(),
            presenters.txChallenges, presenters.txTimings);
    };
    engines.createTxTrainerSteps = [&locator, &presenters](solo::HomeScreenController& screen) {
        return createTxTrainerScreenFlow(screen, shell::lookupIfRegistered<TXTrainerService>(locator).get(),
            presenters.txChallenges, presenters.txTimings);
    };
    // Scoring goes through a static function, so it works without a registered trainer service.
    engines.scoreTrainerShot = [](const QString& stage, training::EventType event, double score) {
        return TXTrainerService::scoreBinaryShot(true, stage, event, score);
    };
}

// May be called before or after registerSoloModes, since the lookups happen inside the factories,
// but it has to be done before the first challenge screen opens.
void registerModeServices(shell::ServiceLocator& locator)
{
    registerCatchMeServices(locator);
    registerTxChallengeServices(locator);
}

} // namespace tarvex::modes
