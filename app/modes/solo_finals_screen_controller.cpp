/*
 * Ties a SoloFinals engine to the home screen: engine signals update the screen's state, and the
 * screen reads phase and shot gates back through the accessors. Zeros from the engine go through
 * the screen's shot intake like other shots and are expected back in onFinalsShotCompleted.
 * m_zerosInFlight counts those under way, so that they pass the gates and are not reported to the
 * engine as fired.
 */
#include "modes/solo_finals_screen_controller.h"

#include "audio/announcement_service.h"
#include "platform/debug_log.h"
#include "solo/screen/home_screen_controller.h"
#include "solo/screen/match_completion.h"
#include "solo/screen/shot_intake.h"

#include <QDateTime>
#include <QTimer>

namespace tarvex::modes
{

namespace
{

// Converts by position, here and in the reverse function, so both enums must list the same phases
// in the same order: secondStage is 2 in each.
SoloFinalsPhase enginePhaseOf(solo::FinalsPhase phase)
{
    return static_cast<SoloFinalsPhase>(static_cast<int>(phase));
}

solo::FinalsPhase screenPhaseOf(SoloFinalsPhase phase)
{
    return static_cast<solo::FinalsPhase>(static_cast<int>(phase));
}

} // namespace

SoloFinalsScreenController::SoloFinalsScreenController(
    audio::AnnouncementService* announcer, ModeTimerSource& timers)
    : m_engine(
        [speaker = QPointer<audio::AnnouncementService>(announcer)](const QString& text) {
            // The announcer may be destroyed before the engine; the text is then dropped.
            if (speaker) {
                speaker->announce(text);
            }
        },
        timers, SoloFinalsLogTexts::soloScreen())
{
}

SoloFinalsScreenController::~SoloFinalsScreenController()
{
    detach();
    m_engine.dispose();
}

solo::FinalsPhase SoloFinalsScreenController::phase() const
{
    return screenPhaseOf(m_engine.phase());
}

void SoloFinalsScreenController::moveToPhase(solo::FinalsPhase phase)
{
    // Zeros still under way belong to the phase being left and must not absorb shots of the new
    // one.
    m_zerosInFlight = 0;
    m_engine.updatePhase(enginePhaseOf(phase));
}

std::chrono::seconds SoloFinalsScreenController::phaseTime() const
{
    // The full length of the phase; the time left goes to the screen through remainingChanged.
    return m_engine.state().phaseDuration;
}

void SoloFinalsScreenController::skipPhaseManually()
{
    m_engine.skipPhaseManually();
}

// While a zero is under way, this gate and the two below read false whatever the engine's step, so
// that a break, a LOAD or the late flag does not stop it.
bool SoloFinalsScreenController::isBreak() const
{
    return m_zerosInFlight == 0 && m_engine.isBreak();
}

bool SoloFinalsScreenController::loadShown() const
{
    return m_zerosInFlight == 0 && m_engine.loadShown();
}

bool SoloFinalsScreenController::lateFlag() const
{
    return m_zerosInFlight == 0 && m_engine.lateFlag();
}

void SoloFinalsScreenController::onFinalsShotCompleted()
{
    // With two zeros under way, the next two calls only lower the count and the third reaches the
    // engine.
    if (m_zerosInFlight > 0) {
        --m_zerosInFlight;
        return;
    }
    m_engine.onFinalsShotCompleted();
}

void SoloFinalsScreenController::resumeFromShots(solo::FinalsPhase phase, int matchShots)
{
    m_zerosInFlight = 0;
    // The engine gets the shot count and not the phase, so the count decides where a stage
    // resumes. Sighting and completed are entered directly.
    if (phase == solo::FinalsPhase::firstStage || phase == solo::FinalsPhase::secondStage) {
        m_engine.resumeFromShots(matchShots);
    } else {
        m_engine.updatePhase(enginePhaseOf(phase));
    }
}

void SoloFinalsScreenController::attach(solo::HomeScreenController& screen)
{
    // Without this, a second attach would double the connections and record each zero twice.
    detach();
    QPointer<solo::HomeScreenController> held(&screen);
    m_connections << QObject::connect(
        &m_engine, &SoloFinals::phaseEntered, &screen, [this, held](SoloFinalsPhase p) {
            solo::HomeScreenController& s = *held;
            // Set before the switch, so that the completion handler already sees the new phase's
            // time.
            s.state.timeLeft = m_engine.remaining();
            switch (p) {
            case SoloFinalsPhase::firstStage:
            case SoloFinalsPhase::secondStage:
                s.state.showSightingShots = false;
                break;
            case SoloFinalsPhase::sighting:
                s.state.showSightingShots = true;
                Q_EMIT s.seriesPagerJumpRequested(0);
                break;
            case SoloFinalsPhase::completed:
                debugLog("HomeScreen", QStringLiteral("Finals match completed"));
                s.matchCompletion().handleMatchComplete();
                break;
            }
            s.requestUpdate();
        });
    m_connections << QObject::connect(&m_engine, &SoloFinals::remainingChanged, &screen, [this, held] {
        held->state.timeLeft = m_engine.remaining();
        held->requestUpdate();
    });
    m_connections << QObject::connect(&m_engine, &SoloFinals::seriesAdvanced, &screen, [held](int series) {
        // Ignores a series the screen has no entry for: with two entries, index 2 changes nothing.
        if (series >= 0 && series < held->state.series.size()) {
            held->setCurrentSeriesIndex(series);
            held->requestUpdate();
        }
    });
    m_connections << QObject::connect(
        &m_engine, &SoloFinals::zeroShot, &screen, [this, held](const Json& map) { recordZero(*held, map); });
    m_connections << QObject::connect(&m_engine, &SoloFinals::stateChanged, &screen, [this, held] {
        // A zero the intake dropped must not hold the gates open into the next series.
        if (m_engine.state().startShown) {
            m_zerosInFlight = 0;
        }
        held->requestUpdate();
    });
}

void SoloFinalsScreenController::recordZero(solo::HomeScreenController& screen, const Json& map)
{
    training::Shot shot;
    const auto score = map.find("score");
    shot.score = score != map.end() && score->is_number() ? score->get<int>() : 0;
    const auto decimal = map.find("decimalScore");
    shot.decimalScore = decimal != map.end() && decimal->is_number() ? decimal->get<double>() : 0.0;
    QDateTime at;
    if (const auto stamp = map.find("timestamp"); stamp != map.end() && stamp->is_string()) {
        at = QDateTime::fromString(QString::fromStdString(stamp->get<std::string>()), Qt::ISODateWithMs);
    }
    shot.timestamp = at.isValid() ? at : QDateTime::currentDateTime();
    const auto index = map.find("shotIndex");
    // Takes the engine's own index for the shot, or 0 if the map holds no integer.
    shot.index = index != map.end() && index->is_number_integer() ? index->get<int>() : 0;
    shot.miss = false;
    // Must come before handleShot: the gates have to be open, and the count raised, by the time
    // the intake asks or reports the shot back.
    ++m_zerosInFlight;
    solo::ShotOrigin origin;
    origin.injected = true;
    screen.shotIntake().handleShot(shot, origin);
}

// Stops the updates but not the engine, whose clock runs on.
void SoloFinalsScreenController::detach()
{
    for (const QMetaObject::Connection& connection : std::as_const(m_connections)) {
        QObject::disconnect(connection);
    }
    m_connections.clear();
}

// The destructor repeats both steps, so they must bear being called twice.
void SoloFinalsScreenController::dispose()
{
    detach();
    m_engine.dispose();
}

} // namespace tarvex::modes
