#pragma once

#include "audio/announcement_queue.h"
#include "audio/named_logger.h"
#include "audio/tts_gateway.h"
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

// The announcer of a lane display and the solo modes there. It speaks like
// AnnouncementService, with these differences: it reaches the engine through a
// TtsGateway that catches every failure, an immediate line cuts only the line
// being spoken (the queue and a pending good-luck line stay), the voice asked
// for is applied but not remembered, its welcome names a preparation time, and
// it can be disposed. All its lines are "[SoloAnnouncer] ..." debug lines.
class SoloAnnouncer : public QObject
{
    Q_OBJECT

public:
    static constexpr int maxQueuedLines = AnnouncementQueue::maxLines;
    static constexpr std::chrono::milliseconds queueWatchdog = AnnouncementQueue::watchdog;
    static constexpr std::chrono::milliseconds afterCompletion = AnnouncementQueue::afterCompletion;
    static constexpr std::chrono::milliseconds goodLuckDelay = AnnouncementQueue::goodLuckDelay;
    static constexpr std::chrono::milliseconds afterLateInitialisation { 500 };

    // Starts the initialisation without waiting for it.
    explicit SoloAnnouncer(std::unique_ptr<TtsGateway> gateway, QObject* parent = nullptr);
    ~SoloAnnouncer() override;

    QCoro::Task<> initialise();
    void setEnabled(bool enabled);
    QCoro::Task<> announce(QString text);
    QCoro::Task<> speakIfEnabled(QString text);
    void announceShot(const training::Shot& shot, training::TargetType targetType);
    QCoro::Task<> announceMatchWelcome(std::chrono::milliseconds matchDuration, QString matchName,
        QString shooterName, std::optional<std::chrono::milliseconds> preparationTime,
        std::optional<std::chrono::milliseconds> sightingTime, int shotCount);
    // Takes over isEnabled, announceScores and announceStages, the volume, the rate and the voice.
    QCoro::Task<> applyPreferences(shell::TrainingAppAnnouncementPreferences preferences);
    QCoro::Task<> setRate(double rate);
    QCoro::Task<> setVolume(double volume);
    QCoro::Task<> applyVoicePreferences(shell::VoicePreferences voice);
    void enqueue(const QString& text);
    // Stops the engine; the queue and the timers stay.
    QCoro::Task<> stopSpeech();
    // Empties the queue, cancels both timers, then stops the engine.
    QCoro::Task<> stopAll();
    void dispose();

    bool enabled() const { return m_enabled; }
    bool initialised() const { return m_initialised; }
    TtsState state() const { return m_queue.state(); }
    bool announceScores() const { return m_announceScores; }
    void setAnnounceScores(bool on) { m_announceScores = on; }
    bool announceStages() const { return m_announceStages; }
    void setAnnounceStages(bool on) { m_announceStages = on; }
    double volume() const { return m_volume; }
    double pitch() const { return m_pitch; }
    double rate() const { return m_rate; }
    bool ready() const { return m_ready; }
    QString lastError() const { return m_lastError; }
    bool disposed() const { return m_disposed; }
    QStringList queuedLines() const { return m_queue.lines(); }
    bool goodLuckPending() const { return m_queue.goodLuckPending(); }
    bool queueTimerActive() const { return m_queue.watchdogActive(); }

Q_SIGNALS:
    void readyChanged(bool ready);
    void lastErrorChanged(const QString& error);

private:
    void speak(const QString& text);
    QCoro::Task<> speakNow(QString text);
    void onGoodLuckDue();
    void setReady(bool ready);
    void setLastError(const QString& error);

    std::unique_ptr<TtsGateway> m_gateway;
    NamedLogger m_log { QStringLiteral("SoloAnnouncer"), NamedLogger::Style::tagged };
    bool m_enabled = true;
    bool m_initialised = false;
    bool m_announceScores = true;
    bool m_announceStages = true;
    double m_volume = 1.0;
    double m_pitch = 1.0;
    double m_rate = 0.5;
    bool m_ready = false;
    QString m_lastError;
    bool m_disposed = false;
    // After disposal a spoken line no longer restarts the watchdog.
    AnnouncementQueue m_queue { this, m_log,
        { [this](const QString& line) { speak(line); },
            [this](const QString& message) { setLastError(message); }, [this] { onGoodLuckDue(); },
            [this] { return !m_disposed; } } };
};

} // namespace tarvex::audio
