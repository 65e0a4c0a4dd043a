#pragma once

#include "audio/announcement_queue.h"
#include "audio/named_logger.h"
#include "audio/speech_engine.h"
#include "audio/tts_state.h"
#include "shell/training_app_announcement_preferences.h"
#include "shell/voice_preferences.h"
#include "training/session_enums.h"
#include "training/shot.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <QCoroTask>

#include <chrono>
#include <memory>
#include <optional>

namespace tarvex::audio
{

// The spoken voice of the solo shooting screen: shot results, the welcome and
// good-luck lines and the callers' call-outs. Queued lines (shots, good luck)
// are spoken one after another, at most ten waiting; an immediate line cuts
// the current speech and drops everything waiting. Nothing here raises to a
// caller: failures are logged and kept in lastError.
class AnnouncementService : public QObject
{
    Q_OBJECT

public:
    static constexpr int maxQueuedLines = AnnouncementQueue::maxLines;
    static constexpr std::chrono::milliseconds queueWatchdog = AnnouncementQueue::watchdog;
    static constexpr std::chrono::milliseconds afterCompletion = AnnouncementQueue::afterCompletion;
    static constexpr std::chrono::milliseconds goodLuckDelay = AnnouncementQueue::goodLuckDelay;
    static constexpr std::chrono::milliseconds afterLateInitialisation { 500 };

    // Without an engine the system's text-to-speech is used. Starts the
    // initialisation without waiting for it.
    explicit AnnouncementService(std::unique_ptr<SpeechEngine> engine = {}, QObject* parent = nullptr);
    ~AnnouncementService() override;

    QCoro::Task<> initialise();
    void setEnabled(bool enabled);
    // Cuts speech, empties the queue, cancels the queue and good-luck timers.
    QCoro::Task<> stop();
    // Immediate speech.
    QCoro::Task<> announce(QString text);
    // Immediate speech while stage lines are switched on.
    QCoro::Task<> speakIfEnabled(QString text);
    // Queues the shot's result; the target type does not change the text.
    void announceShot(const training::Shot& shot, training::TargetType targetType);
    QCoro::Task<> announceMatchWelcome(std::chrono::milliseconds matchDuration, QString matchName,
        QString shooterName, std::optional<std::chrono::milliseconds> sightingTime, int shotCount);
    QCoro::Task<> applyPreferences(shell::TrainingAppAnnouncementPreferences preferences);
    QCoro::Task<> setRate(double rate);
    QCoro::Task<> setVolume(double volume);
    QCoro::Task<> applyVoicePreferences(shell::VoicePreferences voice);
    void enqueue(const QString& text);

    bool enabled() const { return m_enabled; }
    bool initialised() const { return m_initialised; }
    TtsState state() const { return m_queue.state(); }
    bool announceScores() const { return m_announceScores; }
    void setAnnounceScores(bool on) { m_announceScores = on; }
    bool announceClockPosition() const { return m_announceClockPosition; }
    void setAnnounceClockPosition(bool on) { m_announceClockPosition = on; }
    bool announceStages() const { return m_announceStages; }
    void setAnnounceStages(bool on) { m_announceStages = on; }
    double volume() const { return m_volume; }
    double pitch() const { return m_pitch; }
    double rate() const { return m_rate; }
    shell::VoicePreferences voicePreferences() const { return m_voicePreferences; }
    bool ready() const { return m_ready; }
    QString lastError() const { return m_lastError; }
    QStringList queuedLines() const { return m_queue.lines(); }
    bool goodLuckPending() const { return m_queue.goodLuckPending(); }

    // What the service runs with now, in the stored form.
    shell::TrainingAppAnnouncementPreferences preferencesSnapshot() const;

Q_SIGNALS:
    void readyChanged(bool ready);
    void lastErrorChanged(const QString& error);

private:
    // Speaks only while enabled and initialised; drops the line otherwise.
    void speak(const QString& text);
    QCoro::Task<> speakNow(QString text);
    void onGoodLuckDue();
    void setReady(bool ready);
    void setLastError(const QString& error);

    std::unique_ptr<SpeechEngine> m_engine;
    bool m_enabled = true;
    bool m_initialised = false;
    NamedLogger m_log { QStringLiteral("AnnouncementService") };
    bool m_announceScores = true;
    bool m_announceClockPosition = true;
    bool m_announceStages = true;
    double m_volume = 1.0;
    double m_pitch = 1.0;
    double m_rate = 0.5;
    shell::VoicePreferences m_voicePreferences;
    bool m_ready = false;
    QString m_lastError;
    AnnouncementQueue m_queue { this, m_log,
        { [this](const QString& line) { speak(line); },
            [this](const QString& message) { setLastError(message); }, [this] { onGoodLuckDue(); }, {} } };
};

} // namespace tarvex::audio
