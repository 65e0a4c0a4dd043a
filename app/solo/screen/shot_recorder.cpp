/*
 * Turns an incoming shot into a recorded one and updates what depends on it: series, totals,
 * timer, last shot, pager and automatic zoom. recordShot is the way in; it decides between
 * sighting and match, and sends match shots through recordMatchShot, which adds the points and
 * checks whether the series is full. A full series does not move the match on at once:
 * advanceSeriesWhenFull notes the next index, and the following recordShot applies it. When no
 * shots are left it emits matchFilled instead. The methods share the match state, which the shot
 * intake reads as well.
 */
#include "solo/screen/shot_recorder.h"

#include "audio/announcement_service.h"
#include "biometrics/band/shot_headband_data.h"
#include "biometrics/band/velorin_band_service.h"
#include "platform/app_logger.h"
#include "platform/debug_log.h"
#include "solo/screen/bound_mode_hooks.h"
#include "solo/screen/desktop_zoom.h"
#include "solo/screen/solo_finals_controller.h"
#include "solo/screen/solo_match.h"
#include "solo/screen/solo_mode_controllers.h"
#include "solo/screen/solo_rifle3p_controller.h"
#include "training/record_values.h"

#include <QPointer>

#include <cmath>
#include <stdexcept>

namespace tarvex::solo
{

namespace
{

const QString kShotRecorderTag = QStringLiteral("HomeScreen");

// For display lines only; a 9.96 would show as 10.0 while the stored score keeps its value.
QString oneDecimal(double value)
{
    return QString::number(value, 'f', 1);
}

// The label of the open-ended and challenge modes in the "Reached max shots" line.
QString maxShotsLabel(training::MatchMode mode)
{
    // Finals and the 60 and 40 shot matches do not get here, as advanceSeriesWhenFull returns
    // before the line that uses the label.
    switch (mode) {
    case training::MatchMode::practice:
        return QStringLiteral("Practice");
    case training::MatchMode::catchMe:
        return QStringLiteral("Zirav Ov");
    case training::MatchMode::txSpread:
        return QStringLiteral("DI Vedevu");
    case training::MatchMode::shadowMatch:
        return QStringLiteral("Vidovu Rizod");
    case training::MatchMode::championshipSim:
        return QStringLiteral("Championship Sim");
    case training::MatchMode::rankMe:
        return QStringLiteral("Zive Da");
    default:
        return QStringLiteral("TX Academy");
    }
}

int count(const QList<training::Shot>& shots)
{
    return static_cast<int>(shots.size());
}

} // namespace

ShotRecorder::ShotRecorder(SoloFlowParts flow, QObject* parent)
    : QObject(parent)
    , m_flow(flow)
{
    m_autoZoomTimer.setSingleShot(true);
    connect(&m_autoZoomTimer, &QTimer::timeout, this, [this] {
        if (m_flow.match.isShown()) {
            applyAutoZoom();
            emit autoZoomDue();
        }
    });
}

ShotRecorder::~ShotRecorder() = default;

// Works out the zoom from the current series' shots. Besides the "Auto" switch, two filters keep
// the picture steady: a minimum time between runs and a minimum change.
void ShotRecorder::applyAutoZoom()
{
    HomeScreenState& state = m_flow.match.state;
    if (!state.autoZoom) {
        return;
    }
    // The timer is invalid until the first run, so that one is not throttled.
    if (m_sinceAutoZoom.isValid() && m_sinceAutoZoom.elapsed() <= m_timings.autoZoomThrottle.count()) {
        return;
    }
    // Restarted before the zoom is compared, so a run that changes nothing also counts for the
    // throttle.
    m_sinceAutoZoom.start();
    const int current = state.currentSeriesIndex;
    const double zoom = current >= 0 && current < state.series.size()
        ? autoZoomForShots(state.series[current].shots, targetRadiusMm(m_flow.match.event()))
        : 1.0;
    // From a zoom of 1.0, a result of 1.05 is dropped and one of 1.3 is applied.
    if (std::abs(zoom - state.zoom) <= 0.1) {
        return;
    }
    // After the step that scheduled it, and only while the screen is still shown with "Auto" on.
    QPointer<ShotRecorder> self(this);
    QTimer::singleShot(0, this, [self, zoom] {
        if (self && self->m_flow.match.isShown() && self->m_flow.match.state.autoZoom) {
            self->m_flow.match.state.zoom = zoom;
            self->m_flow.match.requestUpdate();
        }
    });
}

void ShotRecorder::cancelTimers()
{
    m_autoZoomTimer.stop();
}

int ShotRecorder::matchShotCount() const
{
    return m_flow.match.matchShotCount();
}

// In a finals mode exactly one of isIssfFinal and isRifle3PFinal is true. A three-positions final
// without its controller counts as the ordinary kind; outside finals both are false.
bool ShotRecorder::isIssfFinal() const
{
    return training::isFinalsMode(m_flow.match.mode())
        && (!m_flow.match.state.isRifle3PFinals || !m_flow.controllers.rifle3PFinals());
}

bool ShotRecorder::isRifle3PFinal() const
{
    return training::isFinalsMode(m_flow.match.mode()) && m_flow.match.state.isRifle3PFinals
        && m_flow.controllers.rifle3PFinals();
}

bool ShotRecorder::inFinalsSightingStage() const
{
    if (isRifle3PFinal()) {
        return m_flow.hooks.rifle3PFinalsInSightingStage();
    }
    if (isIssfFinal()) {
        const SoloFinalsController* finals = m_flow.controllers.finals();
        return finals && finals->phase() == FinalsPhase::sighting;
    }
    return false;
}

// One source saying "sighting" is enough. The match phase alone does not decide, since courses,
// finals and three-positions matches have sighting stages of their own.
bool ShotRecorder::isInSightingWindow() const
{
    if (m_flow.match.state.phase == training::MatchPhase::sighting) {
        return true;
    }
    if (m_courseSighting && m_courseSighting()) {
        return true;
    }
    if (inFinalsSightingStage()) {
        return true;
    }
    if (m_flow.match.state.isRifle3PMatch) {
        if (const SoloRifle3PController* rifle = m_flow.controllers.rifle3P()) {
            return rifle->isInitialSighting() || rifle->isSightingPhase();
        }
    }
    return false;
}

// How many match shots fill the current series. The 25 m events are tested before the finals
// modes, so a 25 m event in a finals mode uses the 25 m limit.
int ShotRecorder::stageShotLimit() const
{
    const std::optional<training::EventType> event = m_flow.match.event();
    if (event == training::EventType::rapidFire25m) {
        return 5;
    }
    if (event && training::is25mEvent(*event)) {
        // A course may set its own limit; with no callback, or an empty answer from it, the limit
        // is 5.
        if (m_courseShotLimit) {
            if (const std::optional<int> course = m_courseShotLimit()) {
                return *course;
            }
        }
        return 5;
    }
    if (training::isFinalsMode(m_flow.match.mode())) {
        // Series 0 and 1 take 5 shots, series 2 and later take 2.
        return m_flow.match.state.currentSeriesIndex <= 1 ? 5 : 2;
    }
    return 10;
}

// Returns the shot as it was stored, with its type, its index and, for a late finals shot, the
// zero that replaced it. Callers must go on with this copy, not the incoming one.
training::Shot ShotRecorder::recordShot(const training::Shot& incoming)
{
    HomeScreenState& state = m_flow.match.state;

    // Applies the move left by the previous shot, so a finished series stays on the screen until
    // the next shot comes. If series 0 filled on its tenth shot, the eleventh first moves to
    // series 1. A lower or equal index changes nothing.
    if (state.currentSeriesIndex < m_nextSeriesIndex) {
        m_flow.match.setCurrentSeriesIndex(m_nextSeriesIndex);
        debugPrint(QStringLiteral("Moving to next series: %1").arg(state.currentSeriesIndex));
    }

    // Decided once, after the move and before the shot is stored, so type, index, list and log all
    // agree.
    const bool sighting = isInSightingWindow();
    int target = state.currentSeriesIndex;
    // Sighting shots of a final are collected in series 0, whichever series is current.
    if (sighting && inFinalsSightingStage()) {
        target = 0;
    }
    // Throws before the shot has touched any list or total; the intake catches it and drops the
    // shot.
    if (target < 0 || target >= state.series.size()) {
        throw std::runtime_error(
            QStringLiteral("no series %1 to record the shot in").arg(target).toStdString());
    }
    training::Series& series = state.series[target];

    // Built afresh: position, scores, inner ten and time are taken over, while type, index and
    // band data are set here whatever the incoming shot held.
    training::Shot shot;
    shot.x = incoming.x;
    shot.y = incoming.y;
    shot.score = incoming.score;
    shot.decimalScore = incoming.decimalScore;
    shot.isInnerTen = incoming.isInnerTen;
    shot.timestamp = incoming.timestamp;
    shot.type = sighting ? training::ShotType::sighting : training::ShotType::match;
    // The place in its own list, read before the append. With three sighting and two match shots
    // in the series, the next match shot gets index 2.
    shot.index = sighting ? count(series.sightingShots) : count(series.shots);
    // The series id is set before the windows open for this shot. Without a connected band the
    // shot is stored with no blink and no focus value.
    if (m_headband && m_headband->isBandConnected()) {
        m_headband->currentSeriesId = series.id;
        m_headband->openShotWindows(shot.timestamp.toMSecsSinceEpoch());
        shot = biometrics::attachShotBiometrics(shot, m_headband->blinkWithin(500), m_headband->focus.value());
    } else {
        shot = biometrics::attachShotBiometrics(shot, false, std::nullopt);
    }

    debugPrint(QStringLiteral("Shot processed: x=%1, y=%2, score=%3, phase=%4, series=%5")
                   .arg(training::realText(shot.x), training::realText(shot.y),
                       training::realText(shot.decimalScore),
                       sighting ? QStringLiteral("sighting") : QStringLiteral("match"))
                   .arg(target));

    // Written before the late-shot rule runs, so the session log has the measured score even when
    // the shot is then stored as a zero.
    AppLogger::logSessionData(state.sessionId,
        sighting ? QStringLiteral("SIGHTING_SHOT") : QStringLiteral("MATCH_SHOT"),
        Json { { "x", shot.x }, { "y", shot.y }, { "score", shot.score },
            { "decimalScore", shot.decimalScore }, { "isInnerTen", shot.isInnerTen },
            { "seriesIndex", target }, { "shotIndex", shot.index } });

    if (m_flow.announcer) {
        // Target types other than air rifle are announced as air pistol.
        m_flow.announcer->announceShot(shot,
            state.targetType == training::TargetType::airRifle ? training::TargetType::airRifle
                                                               : training::TargetType::airPistol);
    }

    if (sighting) {
        series.sightingShots.append(shot);
        emit logLine(QStringLiteral("Sighting: ") + oneDecimal(shot.decimalScore));
    } else {
        // Passed by reference: a late shot is replaced inside, and the display and the return
        // value below then use the zero.
        recordMatchShot(shot, target);
    }

    // Must follow the append, because the pager page depends on whether sighting shots exist.
    updateDisplayAfterShot(shot);

    if (state.tabata.isEnabled) {
        countRhythmShot();
    }

    // A shot counts as a sign that the player is active again, so it ends a pause. Not so during
    // challenge setup, without a connection, in preparation or once the match is complete.
    if (state.isPaused && !state.challengeSettingUp && state.isConnected
        && state.phase != training::MatchPhase::complete
        && state.phase != training::MatchPhase::preparation) {
        state.isPaused = false;
        emit logLine(QStringLiteral("Timer automatically resumed - shot detected"));
        debugPrint(QStringLiteral("Auto-resuming timer on shot - player is actively shooting"));
    }

    // Each shot restarts the delay, so a quick string of shots leads to one zoom run after the
    // last.
    m_autoZoomTimer.start(m_timings.autoZoomDelay);
    m_flow.match.requestUpdate();
    return shot;
}

// Stores a match shot and adds it to the totals, then decides who handles a full series: the
// finals hooks or advanceSeriesWhenFull.
void ShotRecorder::recordMatchShot(training::Shot& shot, int target)
{
    HomeScreenState& state = m_flow.match.state;
    const bool finalsMode = training::isFinalsMode(m_flow.match.mode());
    const bool finalsSighting = inFinalsSightingStage();

    if (finalsMode && !finalsSighting) {
        const bool late3P = isRifle3PFinal() && m_flow.hooks.rifle3PFinalsLateShot();
        const bool lateIssf = isIssfFinal() && m_flow.hooks.finalsTimeUp();
        if (late3P || lateIssf) {
            const QString position
                = training::realText(shot.x) + QStringLiteral(", ") + training::realText(shot.y);
            // The zero keeps where and when the shot landed, so it can still be drawn; the
            // measured scores, the inner ten and the band data are not carried over.
            training::Shot zero;
            zero.x = shot.x;
            zero.y = shot.y;
            zero.timestamp = shot.timestamp;
            zero.type = training::ShotType::match;
            zero.index = shot.index;
            shot = zero;
            emit logLine(QStringLiteral("Late shot - scored as zero"));
            if (m_flow.announcer) {
                m_flow.announcer->announce(QStringLiteral("Late shot, zero"));
            }
            debugPrint((late3P ? QStringLiteral("Late shot scored as zero (3P finals): ")
                               : QStringLiteral("Late shot scored as zero: "))
                + position + QStringLiteral(" -> 0.0"));
        }
    }

    training::Series& series = state.series[target];
    series.shots.append(shot);
    // Series and match totals are kept side by side and must change together. A late shot goes
    // through here too, so it uses up one of the remaining shots.
    series.totalScore += shot.score;
    series.decimalTotalScore += shot.decimalScore;

    state.totalScore += shot.score;
    state.totalDecimalScore += shot.decimalScore;
    state.shotsRemaining -= 1;
    emit logLine(QStringLiteral("Match: ") + oneDecimal(shot.decimalScore));

    // Finals leave the method early: their hooks take over from here and the series-full check
    // below is not run.
    if (isRifle3PFinal()) {
        m_flow.hooks.onRifle3PFinalsShot(shot);
        return;
    }
    if (isIssfFinal()) {
        const SoloFinalsController* finals = m_flow.controllers.finals();
        // A missing controller is treated as sighting, so no series is completed through the hook.
        const FinalsPhase phase = finals ? finals->phase() : FinalsPhase::sighting;
        if (finals && (phase == FinalsPhase::firstStage || phase == FinalsPhase::secondStage)) {
            m_flow.hooks.completeSeriesOnShot();
            return;
        }
    }
    // The shot is already in the list: with a limit of 10, the tenth shot makes this true.
    if (count(series.shots) >= stageShotLimit()) {
        advanceSeriesWhenFull();
    }
}

void ShotRecorder::advanceSeriesWhenFull()
{
    HomeScreenState& state = m_flow.match.state;
    const training::MatchMode mode = m_flow.match.mode();
    if (training::isFinalsMode(mode)) {
        return;
    }
    const int current = state.currentSeriesIndex;
    const int last = static_cast<int>(state.series.size()) - 1;
    // These modes have their series laid out beforehand. With six of them, filling index 4 points
    // to 5, and filling index 5 fills the match.
    if (mode == training::MatchMode::match60 || mode == training::MatchMode::match40) {
        if (current < last) {
            m_nextSeriesIndex = current + 1;
            m_flow.match.requestUpdate();
        } else {
            emit matchFilled();
        }
        return;
    }

    const int limit = m_flow.match.preset().shotCount;
    // Includes the shot just stored. With a limit of 30 and ten shots a series, the tenth leaves
    // fired at 10: series 1 is added, 20 shots remain and the next index is 1. The thirtieth goes
    // past this block to matchFilled.
    const int fired = matchShotCount();
    if (fired < limit) {
        if (current >= last) {
            training::Series next;
            next.sessionId = state.sessionId;
            next.index = static_cast<int>(state.series.size());
            // Appending can move the series in memory, so a reference taken earlier, such as the
            // one in recordMatchShot, must not be used after this.
            state.series.append(next);
            state.shotsRemaining = limit - fired;
        }
        m_nextSeriesIndex = current + 1;
        m_flow.match.requestUpdate();
        return;
    }
    AppLogger::log(QStringLiteral("%1: Reached max shots (%2)").arg(maxShotsLabel(mode)).arg(limit), kShotRecorderTag);
    emit matchFilled();
}

// Counts sighting and match shots alike, but only in the firing phase. The time kept is the clock
// at this moment, not the shot's own timestamp.
void ShotRecorder::countRhythmShot()
{
    TabataState& tabata = m_flow.match.state.tabata;
    if (tabata.currentPhase != TabataPhase::firing) {
        return;
    }
    tabata.totalShots += 1;
    tabata.lastShotTime = QDateTime::currentDateTime();
    m_flow.match.requestUpdate();
}

// Works once, so bars the player brings back are not hidden again by the next shot. If focus mode
// is already on, the flag stays unset and a later shot can still trigger it.
void ShotRecorder::hideBarsOnce()
{
    HomeScreenState& state = m_flow.match.state;
    if (!m_flow.match.isMatchTypeMode() || state.phase != training::MatchPhase::match || state.focusMode
        || m_barsHiddenOnce) {
        return;
    }
    m_barsHiddenOnce = true;
    emit focusModeRequested();
    if (!state.shotTableCollapsed) {
        state.shotTableCollapsed = true;
        m_flow.match.requestUpdate();
    }
}

void ShotRecorder::updateDisplayAfterShot(const training::Shot& recorded)
{
    HomeScreenState& state = m_flow.match.state;
    state.lastShot = recorded;
    m_flow.match.requestUpdate();

    hideBarsOnce();

    if (state.fullscreenMode) {
        emit fullscreenShotCardRequested(recorded);
    }

    const bool isMatchShot = recorded.type == training::ShotType::match;
    int page = state.currentSeriesIndex;
    // The sighting page takes page 0 and shifts the series by one. With series 2 current, a match
    // shot goes to page 3 and a sighting shot to page 0; without that page both go to page 2.
    if (sightingPageShown()) {
        page = isMatchShot ? state.currentSeriesIndex + 1 : 0;
    }
    emit seriesPagerMoveRequested(page, isMatchShot);
}

// A three-positions match looks at the current series alone, so the page can come and go as the
// series changes; other modes show it once a series has a sighting shot.
bool ShotRecorder::sightingPageShown() const
{
    const HomeScreenState& state = m_flow.match.state;
    if (!state.showSightingShots) {
        return false;
    }
    if (state.isRifle3PMatch) {
        const int index = state.currentSeriesIndex;
        return index >= 0 && index < state.series.size() && !state.series[index].sightingShots.isEmpty();
    }
    for (const training::Series& series : state.series) {
        if (!series.sightingShots.isEmpty()) {
            return true;
        }
    }
    return false;
}

} // namespace tarvex::solo

#include "moc_shot_recorder.cpp"
