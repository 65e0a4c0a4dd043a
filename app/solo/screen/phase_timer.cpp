#include "solo/screen/phase_timer.h"

#include "audio/announcement_service.h"
#include "platform/debug_log.h"
#include "solo/screen/home_screen_controller.h"
#include "solo/screen/match_completion.h"
#include "solo/screen/solo_mode_hooks.h"
#include "solo/screen/solo_rifle3p_controller.h"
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
    for (const QString& line : lines) {
        if (!announcer) {
            co_return;
        }
        co_await announcer->announce(line);
    }
}


} // namespace

PhaseTimer::PhaseTimer(HomeScreenController& screen)
    : m_screen(screen)
{
    m_clock.setInterval(m_timings.clockTick);
    connect(&m_clock, &QTimer::timeout, this, [this] {
        if (m_screen.isShown()) {
            onTimerTick();
            m_screen.requestUpdate();
        }
    });
    m_tabataTimer.setInterval(m_timings.rhythmTick);
    connect(&m_tabataTimer, &QTimer::timeout, this, [this] { tabataTick(); });
    m_announcerRestore.setSingleShot(true);
    // The match commands are spoken with the announcer on; a shooter who had it off gets it off again.
    connect(&m_announcerRestore, &QTimer::timeout, this, [this] {
        if (audio::AnnouncementService* announcer = m_screen.announcer()) {
            announcer->setEnabled(false);
        }
    });
    m_playbackStart.setSingleShot(true);
    connect(&m_playbackStart, &QTimer::timeout, this, [this] {
        if (m_screen.isShown()) {
            m_screen.modeHooks().startVirtualShotPlayback(m_screen);
        }
    });
}

PhaseTimer::~PhaseTimer() = default;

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
    if (m_screen.mode() == MatchMode::practice) {
        m_screen.state.isPaused = false;
        m_screen.requestUpdate();
    }
}

void PhaseTimer::stopClockTicker()
{
    m_clock.stop();
}

void PhaseTimer::onTimerTick()
{
    HomeScreenState& state = m_screen.state;
    if (state.isPaused) {
        return;
    }
    const MatchMode mode = m_screen.mode();
    if (mode == MatchMode::practice) {
        state.elapsed += 1s;
        return;
    }
    state.timeLeft -= 1s;
    if (state.timeLeft.count() < 0) {
        if (training::isFinalsMode(mode)) {
            return;
        }
        if (isIssfMatch(mode) && state.phase == MatchPhase::match) {
            if (audio::AnnouncementService* announcer = m_screen.announcer()) {
                announcer->announce(QStringLiteral("STOP"));
            }
        }
        advancePhase();
        return;
    }

    const bool issf = isIssfMatch(mode);
    const bool finals = training::isFinalsMode(mode);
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
    if (issf && state.timeLeft == 30s) {
        if (state.phase == MatchPhase::preparation) {
            m_screen.appendTargetLog(QStringLiteral("30 seconds remaining in preparation"));
        } else if (state.phase == MatchPhase::sighting) {
            if (audio::AnnouncementService* announcer = m_screen.announcer()) {
                announcer->announce(QStringLiteral("30 SECONDS"));
            }
            m_screen.appendTargetLog(QStringLiteral("30 seconds remaining in preparation and sighting time"));
        }
    }
}

void PhaseTimer::announceOnce(int second, const QString& key, const QString& text)
{
    HomeScreenState& state = m_screen.state;
    if (state.timeLeft.count() != second) {
        return;
    }
    const QString stored = key + QLatin1Char('_') + QString::number(QDate::currentDate().day());
    if (state.announcedCallouts.contains(stored)) {
        return;
    }
    state.announcedCallouts.insert(stored, true);
    m_screen.appendTargetLog(text);
    if (audio::AnnouncementService* announcer = m_screen.announcer()) {
        announcer->speakIfEnabled(text);
    }
}

void PhaseTimer::beginSightingTime()
{
    HomeScreenState& state = m_screen.state;
    state.needsSave = true;
    const bool wasSighting = state.phase == MatchPhase::sighting;
    state.phase = MatchPhase::sighting;
    state.announcedCallouts.clear();
    m_screen.requestUpdate();
    if (!wasSighting) {
        if (audio::AnnouncementService* announcer = m_screen.announcer()) {
            announcer->speakIfEnabled(QStringLiteral("Sighting time begins now."));
        }
        m_screen.appendTargetLog(QStringLiteral("Sighting time begins now."));
    }
}

void PhaseTimer::advancePhase()
{
    HomeScreenState& state = m_screen.state;
    const MatchMode mode = m_screen.mode();
    audio::AnnouncementService* announcer = m_screen.announcer();

    switch (state.phase) {
    case MatchPhase::preparation: {
        if (announcer) {
            speakInOrder(announcer,
                announcer->announceStages() && announcer->enabled() && announcer->initialised()
                    ? QStringList { QStringLiteral("Preparation time complete. Sighting time begins now."),
                        QStringLiteral("PREPARATION TIME COMPLETE. LOAD... FIRE!") }
                    : QStringList { QStringLiteral("PREPARATION TIME COMPLETE. LOAD... FIRE!") });
        }
        m_screen.appendTargetLog(
            QStringLiteral("Preparation time complete. Preparation and sighting time begins now."));
        if (isIssfMatch(mode)) {
            m_screen.appendTargetLog(QStringLiteral("Preparation time complete. Sighting time begins now."));
        }
        beginSightingTime();
        state.timeLeft = m_screen.preset().sightingDuration;
        state.showSightingShots = true;
        m_screen.requestUpdate();
        break;
    }
    case MatchPhase::sighting: {
        state.showSightingShots = false;
        state.phase = MatchPhase::match;
        state.timeLeft = m_screen.matchTimeFor(MatchPhase::match);
        state.announcedCallouts.clear();
        if (state.isCatchMe) {
            state.isPaused = true;
        }
        m_screen.requestUpdate();
        if (m_screen.rifle3PController()) {
            m_screen.modeHooks().endRifle3PInitialSighting(m_screen);
        }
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
            m_screen.appendTargetLog(
                QStringLiteral("End of preparation and sighting. Match firing starts now."));
        } else {
            if (announcer) {
                announcer->announce(QStringLiteral("Sighting time complete. Match time begins now."));
            }
            m_screen.appendTargetLog(QStringLiteral("Sighting time complete. Match time begins now."));
        }
        if (announcer && !wasEnabled) {
            m_announcerRestore.start(m_timings.announcerRestore);
        }
        if (state.isCatchMe) {
            m_playbackStart.start(m_timings.virtualPlaybackDelay);
        }
        if (state.isShadowMatch) {
            m_screen.modeHooks().startShadowMatch(m_screen);
        }
        break;
    }
    case MatchPhase::match:
        m_screen.matchCompletion().handleMatchComplete();
        if (announcer) {
            announcer->announce(QStringLiteral("Match complete. Thank you for shooting."));
        }
        m_screen.appendTargetLog(QStringLiteral("Match complete. Thank you for shooting."));
        break;
    case MatchPhase::complete:
        break;
    }
}

void PhaseTimer::skipPhase()
{
    if (m_screen.state.phase == MatchPhase::sighting) {
        advancePhase();
    }
}

void PhaseTimer::togglePause()
{
    HomeScreenState& state = m_screen.state;
    state.needsSave = true;
    const bool wasPaused = state.isPaused;
    state.isPaused = !wasPaused;
    m_screen.requestUpdate();
    m_screen.appendTargetLog(wasPaused ? QStringLiteral("Timer resumed") : QStringLiteral("Timer paused"));
    if (state.tabata.isEnabled) {
        if (wasPaused) {
            resumeTabata();
        } else {
            pauseTabata();
        }
    }
    m_screen.saveSessionInBackground();
}

void PhaseTimer::pauseTabata()
{
    m_tabataTimer.stop();
}

void PhaseTimer::resumeTabata()
{
    if (m_screen.state.tabata.isEnabled) {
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

void PhaseTimer::tabataTick()
{
    TabataState& tabata = m_screen.state.tabata;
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
    tabata.remainingTime = std::chrono::seconds(m_secondsLeft);
    m_screen.requestUpdate();
}

} // namespace tarvex::solo
