/*
 * Arms, counts down and fires the switch from sighting to record shots. A remote key, through the
 * event filter, and the voice switch, through its callback, both end in armRemoteSwitch(), and a
 * one-second timer then drives onTick() until the count-down fires or a shot cancels it. The
 * screen is reached through optional callbacks, which are asked afresh for whether it is shown and
 * still sighting. After dispose() the controller counts as not shown.
 */
#include "audio/remote_switch_controller.h"

#include "shell/action_keys.h"

#include "platform/preference_store.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWindow>

namespace tarvex::audio
{

bool loadVoiceSwitchEnabled(PreferenceStore& preferences)
{
    return preferences.getBool(QLatin1String(voiceSwitchEnabledKey), false);
}

void saveVoiceSwitchEnabled(PreferenceStore& preferences, bool enabled)
{
    preferences.setBool(QLatin1String(voiceSwitchEnabledKey), enabled);
    preferences.sync();
}

RemoteSwitchController::RemoteSwitchController(
    RemoteSwitchScreen screen, PreferenceStore& preferences, SpeechRecognizer& recogniser, QObject* parent)
    : QObject(parent)
    , m_screen(std::move(screen))
    , m_preferences(preferences)
    , m_recogniser(&recogniser)
{
    connect(&m_remoteTimer, &QTimer::timeout, this, &RemoteSwitchController::onTick);
}

RemoteSwitchController::~RemoteSwitchController()
{
    // dispose() returns early on a second call, so the screen may already have called it.
    dispose();
}

void RemoteSwitchController::loadVoiceSwitch()
{
    m_voiceSwitchEnabled = loadVoiceSwitchEnabled(m_preferences);
    if (m_voiceSwitchEnabled) {
        startVoiceSwitch();
    }
    if (shown()) {
        rebuild();
    }
}

void RemoteSwitchController::toggleVoiceSwitch()
{
    m_voiceSwitchEnabled = !m_voiceSwitchEnabled;
    // Saved before the start is tried. If speech then proves unavailable, the switch goes off in
    // memory but stays on in the preferences.
    saveVoiceSwitchEnabled(m_preferences, m_voiceSwitchEnabled);
    if (!m_voiceSwitchEnabled) {
        if (m_voiceSwitch) {
            m_voiceSwitch->stop();
            m_voiceSwitch.reset();
        }
        log(QStringLiteral("Voice switch OFF"));
    } else {
        startVoiceSwitch();
        log(QStringLiteral("Voice switch ON - say \"go for record\" to start record shots"));
    }
    if (shown()) {
        rebuild();
    }
}

void RemoteSwitchController::startVoiceSwitch()
{
    // An existing switch is kept, so repeated calls do not create a second one. The recogniser is
    // held by a QPointer and may be gone by now.
    if (m_voiceSwitch || !m_recogniser) {
        return;
    }
    // The callbacks hold a guarded pointer, so one that runs after this controller is destroyed
    // does nothing.
    QPointer<RemoteSwitchController> self(this);
    m_voiceSwitch = std::make_unique<VoiceRemoteSwitch>([self] { return self && self->shouldListen(); },
        [self] {
            if (self) {
                self->armRemoteSwitch();
            }
        },
        *m_recogniser);
    // Connected before start(), so a failure reported during the start is not missed.
    connect(m_voiceSwitch.get(), &VoiceRemoteSwitch::unavailable, this,
        &RemoteSwitchController::voiceSwitchUnavailable);
    m_voiceSwitch->start();
}

void RemoteSwitchController::voiceSwitchUnavailable()
{
    log(QStringLiteral("Voice switch unavailable: speech recognition could not start (no microphone or "
                       "speech model)"));
    m_voiceSwitchEnabled = false;
    if (m_voiceSwitch) {
        // Its own check is still running.
        m_voiceSwitch->stop();
        // release() empties the member at once, which lets startVoiceSwitch() make a new switch
        // while the old one waits for the event loop to delete it.
        m_voiceSwitch.release()->deleteLater();
    }
    if (shown()) {
        rebuild();
    }
}

bool RemoteSwitchController::onRemoteKey(const QKeyEvent& event)
{
    // Outside sighting the key is not taken and goes on to the focus widget.
    if (!shell::isActionKeyDown(event) || !sightingPeriod()) {
        return false;
    }
    armRemoteSwitch();
    return true;
}

void RemoteSwitchController::armRemoteSwitch()
{
    if (!shown() || !sightingPeriod()) {
        return;
    }
    // A second request during the count-down skips the rest of it.
    if (m_remoteArmed) {
        fireRemoteSwitch();
        return;
    }
    // The count at arming is the baseline: with 12 shots now, a count of 13 at a later tick means
    // a sighting shot was fired.
    m_remoteShotCount = m_screen.shotCount ? m_screen.shotCount() : 0;
    m_remoteCountdown = countdownSeconds;
    m_remoteArmed = true;
    rebuild();
    speak(QStringLiteral("Record shots in 5 seconds. Fire a sighting shot to cancel."));
    log(QStringLiteral("Remote switch armed - record shots in 5 seconds"));
    m_remoteTimer.stop();
    // The count-down starts at 5. Ticks after 1, 2, 3 and 4 seconds bring it to 4, 3, 2 and 1, and
    // the fifth tick finds 1 and fires.
    m_remoteTimer.start(tickInterval);
}

void RemoteSwitchController::onTick()
{
    if (!shown()) {
        m_remoteTimer.stop();
        return;
    }
    // Shots are compared before the count-down moves, so one fired in the last second still
    // cancels. A cancellation takes effect at the next tick, up to a second after the shot.
    const int shots = m_screen.shotCount ? m_screen.shotCount() : 0;
    if (shots == m_remoteShotCount) {
        if (m_remoteCountdown > 1) {
            --m_remoteCountdown;
            rebuild();
        } else {
            m_remoteTimer.stop();
            fireRemoteSwitch();
        }
        return;
    }
    m_remoteTimer.stop();
    m_remoteArmed = false;
    rebuild();
    speak(QStringLiteral("Cancelled. Sighting continues."));
    log(QStringLiteral("Remote switch cancelled by sighting shot"));
}

void RemoteSwitchController::fireRemoteSwitch()
{
    m_remoteTimer.stop();
    if (!shown()) {
        return;
    }
    // Disarmed before the redraw, so the screen no longer sees an armed switch when it draws or
    // when the match starts.
    m_remoteArmed = false;
    rebuild();
    // Sighting may have ended during the count-down; then the switch is disarmed and no match is
    // started.
    if (sightingPeriod() && m_screen.startMatch) {
        m_screen.startMatch();
    }
}

void RemoteSwitchController::dispose()
{
    if (m_disposed) {
        return;
    }
    // Set first, so that shown() and shouldListen() already answer false while the voice switch is
    // being stopped.
    m_disposed = true;
    m_remoteTimer.stop();
    if (m_voiceSwitch) {
        m_voiceSwitch->stop();
        m_voiceSwitch.reset();
    }
}

QString RemoteSwitchController::voiceSwitchMenuLabel() const
{
    return m_voiceSwitchEnabled ? QStringLiteral("Voice switch ON") : QStringLiteral("Voice switch OFF");
}

// Reads "RECORD SHOTS IN 5" right after arming. The number keeps its last value once disarmed, so
// show it while remoteArmed() is true.
QString RemoteSwitchController::bannerText() const
{
    return QStringLiteral("RECORD SHOTS IN ") + QString::number(m_remoteCountdown);
}

bool RemoteSwitchController::eventFilter(QObject* watched, QEvent* event)
{
    // A key press reaches the window first and is then sent on to the focus
    // widget; taking it at the window sees each press once.
    if (event->type() == QEvent::KeyPress && qobject_cast<QWindow*>(watched)
        && onRemoteKey(*static_cast<QKeyEvent*>(event))) {
        // Returning true keeps the press from travelling any further.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// A screen without an isShown callback counts as shown, whereas one without isSightingPeriod
// counts as not sighting and so can never be armed.
bool RemoteSwitchController::shown() const
{
    return !m_disposed && (!m_screen.isShown || m_screen.isShown());
}

bool RemoteSwitchController::sightingPeriod() const
{
    return m_screen.isSightingPeriod && m_screen.isSightingPeriod();
}

bool RemoteSwitchController::shouldListen() const
{
    return shown() && sightingPeriod() && !m_remoteArmed;
}

void RemoteSwitchController::rebuild()
{
    if (m_screen.rebuild) {
        m_screen.rebuild();
    }
    // Sent even when the screen gave no rebuild callback, so listeners can follow the state by the
    // signal alone.
    Q_EMIT changed();
}

void RemoteSwitchController::speak(const QString& text)
{
    if (m_screen.speak) {
        m_screen.speak(text);
    }
}

void RemoteSwitchController::log(const QString& line)
{
    if (m_screen.appendTargetLog) {
        m_screen.appendTargetLog(line);
    }
}

} // namespace tarvex::audio

#include "moc_remote_switch_controller.cpp"
