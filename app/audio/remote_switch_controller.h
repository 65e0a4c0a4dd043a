#pragma once

#include "audio/speech_recognizer.h"
#include "audio/voice_remote_switch.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <QCoroTask>

#include <functional>
#include <memory>

class QKeyEvent;

namespace tarvex
{
class PreferenceStore;
}

namespace tarvex::audio
{

inline constexpr const char* voiceSwitchEnabledKey = "training_voice_switch_enabled";

// The voice switch preference of this machine; off when absent.
bool loadVoiceSwitchEnabled(PreferenceStore& preferences);
void saveVoiceSwitchEnabled(PreferenceStore& preferences, bool enabled);

// What the solo screen gives the remote switch.
struct RemoteSwitchScreen {
    // The screen is still shown.
    std::function<bool()> isShown;
    std::function<bool()> isSightingPeriod;
    // Shots held in all series records of the session.
    std::function<int()> shotCount;
    // Ends sighting and starts the match, as the screen's own skip-sighting action.
    std::function<void()> startMatch;
    // Immediate speech (AnnouncementService.announce).
    std::function<void(const QString& text)> speak;
    std::function<void(const QString& line)> appendTargetLog;
    // The screen draws itself again.
    std::function<void()> rebuild;
};

// The solo screen's remote record switch: the voice switch and its
// preference, the remote keys, and the 5 s count-down that a spoken phrase or
// a key arms. A sighting shot during the count-down cancels it; a second
// phrase or key starts the match at once. Install it as an application event
// filter while the screen is shown to catch the remote keys.
class RemoteSwitchController : public QObject
{
    Q_OBJECT

public:
    static constexpr int countdownSeconds = 5;
    static constexpr std::chrono::milliseconds tickInterval { 1000 };

    RemoteSwitchController(RemoteSwitchScreen screen, PreferenceStore& preferences,
        SpeechRecognizer& recogniser, QObject* parent = nullptr);
    ~RemoteSwitchController() override;

    void loadVoiceSwitch();
    void toggleVoiceSwitch();
    void startVoiceSwitch();
    // True when the key was taken.
    bool onRemoteKey(const QKeyEvent& event);
    void armRemoteSwitch();
    void fireRemoteSwitch();
    // The screen goes away.
    void dispose();

    bool voiceSwitchEnabled() const { return m_voiceSwitchEnabled; }
    VoiceRemoteSwitch* voiceSwitch() const { return m_voiceSwitch.get(); }
    bool remoteArmed() const { return m_remoteArmed; }
    int remoteCountdown() const { return m_remoteCountdown; }
    int remoteShotCount() const { return m_remoteShotCount; }
    bool remoteTimerActive() const { return m_remoteTimer.isActive(); }

    // "Voice switch ON" or "Voice switch OFF"; the armed banner's first line.
    QString voiceSwitchMenuLabel() const;
    QString bannerText() const;

    bool eventFilter(QObject* watched, QEvent* event) override;

Q_SIGNALS:
    void changed();

private:
    void onTick();
    bool shown() const;
    bool sightingPeriod() const;
    void rebuild();
    void speak(const QString& text);
    void log(const QString& line);
    bool shouldListen() const;
    // Without a microphone or model the switch goes off again; its stored choice stays.
    void voiceSwitchUnavailable();

    RemoteSwitchScreen m_screen;
    PreferenceStore& m_preferences;
    QPointer<SpeechRecognizer> m_recogniser;
    bool m_voiceSwitchEnabled = false;
    std::unique_ptr<VoiceRemoteSwitch> m_voiceSwitch;
    bool m_remoteArmed = false;
    int m_remoteCountdown = 0;
    int m_remoteShotCount = 0;
    QTimer m_remoteTimer;
    bool m_disposed = false;
};

} // namespace tarvex::audio
