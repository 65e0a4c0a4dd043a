/*
 * Drives a solo session through preparation, sighting and match by counting timer ticks and
 * changing the HomeScreenState it shares with the screen. onTimerTick lowers the time left, gives
 * the call-outs and calls advancePhase once the time has run out; skipPhase and endSightingAction
 * end a sighting on command, either through advancePhase or through a finals or three-positions
 * controller. A second timer steps the rhythm cycle, whose counters live here while its phase and
 * remaining time go into the state. Two single-shot timers delay switching the announcer off again
 * and starting the virtual shots.
 */
#include "solo/screen/phase_timer.h"

#include "audio/announcement_service.h"
#include "platform/debug_log.h"
#include "solo/screen/bound_mode_hooks.h"
#include "solo/screen/solo_match.h"
#include "solo/screen/solo_finals_controller.h"
#include "solo/screen/solo_mode_controllers.h"
#include "solo/screen/solo_rifle3p_controller.h"
#include "solo/screen/solo_rifle3p_finals_controller.h"
#include "platform/bool_text.h"

#include <QDate>
#include <QPointer>

namespace tarvex::solo
{

using namespace std::chrono_literals;
using training::MatchMode;
using training::MatchPhase;

namespace
{

bool isIssfMatch(MatchMode mode)
{
    return mode == MatchMode::match60 || mode == MatchMode::match40;
}

// Spoken one after another: a line cuts the one before it only once that one has started.
QCoro::Task<> speakInOrder(QPointer<audio::AnnouncementService> announcer, QStringList lines)
{
    // Callers start this coroutine without awaiting it and move on while the lines are still being
    // spoken, so the list is taken by value and lives in the coroutine itself.
    for (const QString& line : lines) {
        // Checked again for each line, since the announcer can be destroyed while the line before
        // is awaited.
        if (!announcer) {
            co_return;
        }
        co_await announcer->announce(line);
    }
}


} // namespace

PhaseTimer::PhaseTimer(SoloFlowParts flow, QObject* parent)
    : QObject(parent)
    , m_flow(flow)
{
    // Each tick counts as one whole second whatever clockTick is, so a shorter interval makes the
    // match time run faster, not finer.
    m_clock.setInterval(m_timings.clockTick);
    connect(&m_clock, &QTimer::timeout, this, [this] {
        if (m_flow.match.isShown()) {
            onTimerTick();
            m_flow.match.requestUpdate();
        }
    });
    m_tabataTimer.setInterval(m_timings.rhythmTick);
    connect(&m_tabataTimer, &QTimer::timeout, this, [this] { tabataTick(); });
    m_announcerRestore.setSingleShot(true);
    // The match commands are spoken with the announcer on; a shooter who had it off gets it off again.
    connect(&m_announcerRestore, &QTimer::timeout, this, [this] {
        if (m_flow.announcer) {
            m_flow.announcer->setEnabled(false);
        }
    });
    m_playbackStart.setSingleShot(true);
    connect(&m_playbackStart, &QTimer::timeout, this, [this] {
        if (m_flow.match.isShown()) {
            m_flow.hooks.startVirtualShotPlayback();
        }
    });
}

PhaseTimer::~PhaseTimer() = default;

// A running timer takes its new interval at once. The two single-shot timers are left out because
// they read their delay from m_timings when they are started.
void PhaseTimer::setTimings(const SoloFlowTimings& timings)
{
    m_timings = timings;
    m_clock.setInterval(m_timings.clockTick);
    m_tabataTimer.setInterval(m_timings.rhythmTick);
}

void PhaseTimer::cancelTimers()
{
    m_clock.stop();
    m_tabataTimer.stop();
    m_announcerRestore.stop();
    m_playbackStart.stop();
}

void PhaseTimer::startClockTicker()
{
    m_clock.stop();
    m_clock.start(m_timings.clockTick);
    if (m_flow.match.mode() == MatchMode::practice) {
        m_flow.match.state.isPaused = false;
        m_flow.match.requestUpdate();
    }
}

void PhaseTimer::stopClockTicker()
{
    m_clock.stop();
}

void PhaseTimer::onTimerTick()
{
    HomeScreenState& state = m_flow.match.state;
    // A pause does not stop the clock timer; its ticks end here, so resuming needs only the flag.
    if (state.isPaused) {
        return;
    }
    const MatchMode mode = m_flow.match.mode();
    if (mode == MatchMode::practice) {
        state.elapsed += 1s;
        return;
    }
    state.timeLeft -= 1s;
    // Zero still counts as a second of the phase: from 1 the next tick gives 0 and the phase goes
    // on, and the one after gives -1 and ends it. A phase set to 900 s ends on tick 901.
    if (state.timeLeft.count() < 0) {
        if (training::isFinalsMode(mode)) {
            return;
        }
        // Only the match phase gets its STOP here; the end of the sighting has one in the line
        // that advancePhase speaks.
        if (isIssfMatch(mode) && state.phase == MatchPhase::match) {
            if (m_flow.announcer) {
                m_flow.announcer->announce(QStringLiteral("STOP"));
            }
        }
        // The return keeps the call-outs below from testing the new phase's full time in the same
        // tick; a sighting of 30 s would otherwise be called as nearly over when it begins.
        advancePhase();
        return;
    }

    const bool issf = isIssfMatch(mode);
    const bool finals = training::isFinalsMode(mode);
    // The thresholds are compared after the second has been taken off, so a match of exactly 600 s
    // shows 599 on its first tick and gets no ten-minute call.
    if (state.phase == MatchPhase::match && !issf && !finals) {
        announceOnce(600, QStringLiteral("10min"), QStringLiteral("10 minutes remaining in match"));
        announceOnce(300, QStringLiteral("5min"), QStringLiteral("5 minutes remaining in match"));
        announceOnce(30, QStringLiteral("30sec"), QStringLiteral("30 seconds remaining in match"));
    }
    if (state.phase == MatchPhase::match && issf) {
        announceOnce(600, QStringLiteral("issf_10min"), QStringLiteral("10 minutes"));
        announceOnce(300, QStringLiteral("issf_5min"), QStringLiteral("5 minutes"));
    }
    if (state.phase == MatchPhase::sighting && !issf) {
        announceOnce(
            30, QStringLiteral("phase_30sec"), QStringLiteral("30 seconds remaining in sighting time"));
    }
    // The time falls by one second a tick, so this equality holds for a single tick of a countdown
    // and needs no stored key.
    if (issf && state.timeLeft == 30s) {
        if (state.phase == MatchPhase::preparation) {
            Q_EMIT logLine(QStringLiteral("30 seconds remaining in preparation"));
        } else if (state.phase == MatchPhase::sighting) {
            if (m_flow.announcer) {
                m_flow.announcer->announce(QStringLiteral("30 SECONDS"));
            }
            Q_EMIT logLine(QStringLiteral("30 seconds remaining in preparation and sighting time"));
        }
    }
}

void PhaseTimer::announceOnce(int second, const QString& key, const QString& text)
{
    HomeScreenState& state = m_flow.match.state;
    if (state.timeLeft.count() != second) {
        return;
    }
    // The day of the month is part of the key: on the 14th, 10min is stored as 10min_14. The keys
    // are cleared when sighting or match begins, so a later phase can use them again.
    const QString stored = key + QLatin1Char('_') + QString::number(QDate::currentDate().day());
    if (state.announcedCallouts.contains(stored)) {
        return;
    }
    state.announcedCallouts.insert(stored, true);
    Q_EMIT logLine(text);
    if (m_flow.announcer) {
        m_flow.announcer->speakIfEnabled(text);
    }
}

void PhaseTimer::beginSightingTime()
{
    HomeScreenState& state = m_flow.match.state;
    state.needsSave = true;
    // Read before the phase is overwritten: a call made during the sighting clears the call-outs
    // again but does not announce the start a second time.
    const bool wasSighting = state.phase == MatchPhase::sighting;
    state.phase = MatchPhase::sighting;
    state.announcedCallouts.clear();
    m_flow.match.requestUpdate();
    if (!wasSighting) {
        if (m_flow.announcer) {
            m_flow.announcer->speakIfEnabled(QStringLiteral("Sighting time begins now."));
        }
        Q_EMIT logLine(QStringLiteral("Sighting time begins now."));
    }
}

// Moves the phase on only from preparation and sighting. In the match phase it emits matchTimeUp
// and leaves the phase itself unchanged; once the phase is complete it does nothing.
void PhaseTimer::advancePhase()
{
    HomeScreenState& state = m_flow.match.state;
    const MatchMode mode = m_flow.match.mode();
    audio::AnnouncementService* announcer = m_flow.announcer;

    switch (state.phase) {
    case MatchPhase::preparation: {
        if (announcer) {
            speakInOrder(announcer,
                announcer->announceStages() && announcer->enabled() && announcer->initialised()
                    ? QStringList { QStringLiteral("Preparation time complete. Sighting time begins now."),
                        QStringLiteral("PREPARATION TIME COMPLETE. LOAD... FIRE!") }
                    : QStringList { QStringLiteral("PREPARATION TIME COMPLETE. LOAD... FIRE!") });
        }
        Q_EMIT logLine(
            QStringLiteral("Preparation time complete. Preparation and sighting time begins now."));
        if (isIssfMatch(mode)) {
            Q_EMIT logLine(QStringLiteral("Preparation time complete. Sighting time begins now."));
        }
        beginSightingTime();
        // beginSightingTime does not set the time. After a preparation that ran out, the countdown
        // would still be below zero and the next tick would end the sighting.
        state.timeLeft = m_flow.match.preset().sightingDuration;
        state.showSightingShots = true;
        m_flow.match.requestUpdate();
        break;
    }
    case MatchPhase::sighting: {
        state.showSightingShots = false;
        state.phase = MatchPhase::match;
        state.timeLeft = m_flow.controllers.matchTimeFor(MatchPhase::match);
        state.announcedCallouts.clear();
        // The pause holds the countdown, because onTimerTick returns early, while the playback
        // delay started further down runs on its own timer.
        if (state.isCatchMe) {
            state.isPaused = true;
        }
        m_flow.match.requestUpdate();
        if (m_flow.controllers.rifle3P()) {
            m_flow.hooks.endRifle3PInitialSighting();
        }
        // Remembered before the announcer is switched on for the match commands, so that only an
        // announcer that was off gets the restore timer below.
        const bool wasEnabled = announcer && announcer->enabled();
        if (announcer) {
            announcer->setEnabled(true);
        }
        if (isIssfMatch(mode)) {
            if (announcer) {
                speakInOrder(announcer,
                    { QStringLiteral("END OF PREPARATION AND SIGHTING...STOP"),
                        QStringLiteral("MATCH FIRING...START") });
            }
            Q_EMIT logLine(
                QStringLiteral("End of preparation and sighting. Match firing starts now."));
        } else {
            if (announcer) {
                announcer->announce(QStringLiteral("Sighting time complete. Match time begins now."));
            }
            Q_EMIT logLine(QStringLiteral("Sighting time complete. Match time begins now."));
        }
        if (announcer && !wasEnabled) {
            m_announcerRestore.start(m_timings.announcerRestore);
        }
        if (state.isCatchMe) {
            m_playbackStart.start(m_timings.virtualPlaybackDelay);
        }
        if (state.isShadowMatch) {
            m_flow.hooks.startShadowMatch();
        }
        Q_EMIT matchPhaseBegan();
        break;
    }
    case MatchPhase::match:
        Q_EMIT matchTimeUp();
        if (announcer) {
            announcer->announce(QStringLiteral("Match complete. Thank you for shooting."));
        }
        Q_EMIT logLine(QStringLiteral("Match complete. Thank you for shooting."));
        break;
    case MatchPhase::complete:
        break;
    }
}

void PhaseTimer::skipPhase()
{
    HomeScreenState& state = m_flow.match.state;
    if (state.phase != MatchPhase::sighting) {
        return;
    }
    if (training::isFinalsMode(m_flow.match.mode())) {
        // A three-positions final without its controller falls through to the ordinary finals
        // controller; with neither of them the skip has no effect.
        if (SoloRifle3PFinalsController* final3P = state.isRifle3PFinals ? m_flow.controllers.rifle3PFinals() : nullptr) {
            final3P->skipKneelingSighting();
            debugPrint(QStringLiteral("3P Finals: Manually skipped kneeling sighting phase"));
        } else if (SoloFinalsController* finals = m_flow.controllers.finals()) {
            finals->skipPhaseManually();
            debugPrint(QStringLiteral("Finals: Manually skipped sighting phase via finals controller"));
        }
        return;
    }
    advancePhase();
}

void PhaseTimer::endSightingAction()
{
    HomeScreenState& state = m_flow.match.state;
    SoloRifle3PFinalsController* final3P = state.isRifle3PFinals ? m_flow.controllers.rifle3PFinals() : nullptr;
    if (final3P == nullptr) {
        SoloRifle3PController* rifle = m_flow.controllers.rifle3P();
        // The initial sighting ends through skipPhase and so changes the session's phase. A
        // sighting at a later position is ended by the controller alone, and state.phase stays as
        // it is.
        if (rifle != nullptr && !rifle->isInitialSighting() && rifle->isSightingPhase()) {
            rifle->startPositionMatch();
            state.positionChangePending = false;
            state.pendingPosition.reset();
            m_flow.match.requestUpdate();
            return;
        }
        skipPhase();
        return;
    }
    if (!final3P->inSightingStage()) {
        return;
    }
    if (state.phase == MatchPhase::sighting) {
        skipPhase();
        return;
    }
    // In the kneeling sighting this is the "Skip Sighting" of the final.
    final3P->skipKpSighting();
    state.positionChangePending = false;
    state.pendingPosition.reset();
    m_flow.match.requestUpdate();
}

void PhaseTimer::togglePause()
{
    HomeScreenState& state = m_flow.match.state;
    // Set before saveRequested goes out, since SessionSaver returns without writing while
    // needsSave is false.
    state.needsSave = true;
    const bool wasPaused = state.isPaused;
    state.isPaused = !wasPaused;
    m_flow.match.requestUpdate();
    Q_EMIT logLine(wasPaused ? QStringLiteral("Timer resumed") : QStringLiteral("Timer paused"));
    // The rhythm tick does not look at isPaused, so its timer has to be stopped and started along
    // with the flag.
    if (state.tabata.isEnabled) {
        if (wasPaused) {
            resumeTabata();
        } else {
            pauseTabata();
        }
    }
    Q_EMIT saveRequested();
}

void PhaseTimer::pauseTabata()
{
    // m_secondsLeft and m_isRest keep their values, so the cycle resumes at the second where it
    // stopped.
    m_tabataTimer.stop();
}

void PhaseTimer::resumeTabata()
{
    if (m_flow.match.state.tabata.isEnabled) {
        startTabataTick();
    }
}

void PhaseTimer::startTabataTick()
{
    m_tabataTimer.stop();
    m_tabataTimer.start(m_timings.rhythmTick);
}

void PhaseTimer::stopTabataTick()
{
    m_tabataTimer.stop();
}

void PhaseTimer::setTabataCounters(int secondsLeft, bool isRest)
{
    m_secondsLeft = secondsLeft;
    m_isRest = isRest;
}

// With 5 s of firing, 10 s of rest and a 3 s alert, starting from 5: the ticks give 4 to 1 as
// firing, and the fifth reaches 0 and loads 10 for the rest. Then 9 to 4 are rest, 3 to 1 are
// alert, and the tenth tick loads 5 for the next firing.
void PhaseTimer::tabataTick()
{
    TabataState& tabata = m_flow.match.state.tabata;
    m_secondsLeft -= 1;
    debugPrint(QStringLiteral("Tabata timer: %1 seconds remaining. Current phase: %2. Is rest: %3")
                   .arg(m_secondsLeft)
                   .arg(training::toStoredName(tabata.currentPhase), boolText(m_isRest)));
    if (!m_isRest) {
        if (m_secondsLeft < 1) {
            m_isRest = true;
            m_secondsLeft = static_cast<int>(tabata.restDuration.count());
            debugPrint(QStringLiteral("Transitioning to REST phase"));
            tabata.currentPhase = TabataPhase::rest;
        } else {
            debugPrint(QStringLiteral("In FIRING phase"));
            tabata.currentPhase = TabataPhase::firing;
        }
    } else if (m_secondsLeft > 0) {
        if (tabata.alertDuration.count() < m_secondsLeft) {
            debugPrint(QStringLiteral("In REST phase"));
            tabata.currentPhase = TabataPhase::rest;
        } else {
            debugPrint(QStringLiteral("In ALERT phase"));
            tabata.currentPhase = TabataPhase::alert;
        }
    } else {
        m_isRest = false;
        m_secondsLeft = static_cast<int>(tabata.firingDuration.count());
        debugPrint(QStringLiteral("Transitioning to FIRING phase"));
        tabata.currentPhase = TabataPhase::firing;
    }
    // Copied after the branches, so on a change of phase the screen gets the new phase's full
    // length and not zero.
    tabata.remainingTime = std::chrono::seconds(m_secondsLeft);
    m_flow.match.requestUpdate();
}

} // namespace tarvex::solo

#include "moc_phase_timer.cpp"
