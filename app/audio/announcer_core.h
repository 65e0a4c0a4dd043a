#pragma once

#include "audio/announcement_queue.h"
#include "audio/named_logger.h"
#include "audio/speech_engine.h"
#include "audio/tts_state.h"
#include "platform/json.h"
#include "shell/training_app_announcement_preferences.h"
#include "shell/voice_preferences.h"
#include "training/session_enums.h"
#include "training/shot.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace tarvex::audio
{

// How an announcer reaches its text-to-speech engine. The solo screen's
// engine raises its failures; the lane display's gateway catches them and
// answers none.
class AnnouncerEngine
{
public:
    virtual ~AnnouncerEngine() = default;

    virtual QCoro::Task<> prepare() = 0;
    virtual QCoro::Task<> setLanguage(QString language) = 0;
    virtual QCoro::Task<> setPitch(double pitch) = 0;
    virtual QCoro::Task<> setSpeechRate(double rate) = 0;
    virtual QCoro::Task<> setVolume(double volume) = 0;
    virtual QCoro::Task<std::optional<Json>> voices() = 0;
    virtual QCoro::Task<> setVoice(Json voice) = 0;
    virtual QCoro::Task<std::optional<int>> speak(QString text) = 0;
    virtual QCoro::Task<> stop() = 0;
    virtual void setHandlers(SpeechHandlers handlers) = 0;
    // The announcer is going: the engine must no longer call it.
    virtual void releaseHandlers() = 0;
};

// Where the two announcers differ.
struct AnnouncerPolicy {
    QString loggerName;
    NamedLogger::Style logStyle = NamedLogger::Style::levelled;
    // Immediate speech and switching off stop only the line being spoken; the
    // waiting lines and a pending good-luck line stay.
    bool stopsOnlySpeech = false;
    // The voice asked for is kept and reported; otherwise it is only applied.
    bool remembersVoice = true;
    // Where the solo screen's announcer writes a log record and a debug line
    // for one event, write one line of its own instead.
    bool oneLinePerEvent = false;

    // The solo screen's process-wide announcement service.
    static AnnouncerPolicy soloScreen();
    // The lane display's announcer.
    static AnnouncerPolicy laneDisplay();
};

// The announcer both the solo screen and the lane display run: the queue of at
// most ten lines, immediate lines, shot, welcome, good-luck and stage lines,
// the preferences and the voice selection. Nothing here raises to a caller:
// failures are logged and kept in lastError.
class AnnouncerCore : public QObject
{
    Q_OBJECT

public:
    static constexpr int maxQueuedLines = AnnouncementQueue::maxLines;
    static constexpr std::chrono::milliseconds queueWatchdog = AnnouncementQueue::watchdog;
    static constexpr std::chrono::milliseconds afterCompletion = AnnouncementQueue::afterCompletion;
    static constexpr std::chrono::milliseconds goodLuckDelay = AnnouncementQueue::goodLuckDelay;
    static constexpr std::chrono::milliseconds afterLateInitialisation { 500 };

    ~AnnouncerCore() override;

    QCoro::Task<> initialise();
    void setEnabled(bool enabled);
    // Immediate speech.
    QCoro::Task<> announce(QString text);
    // Immediate speech while stage lines are switched on.
    QCoro::Task<> speakIfEnabled(QString text);
    // Queues the shot's result; the target type does not change the text.
    void announceShot(const training::Shot& shot, training::TargetType targetType);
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
    bool announceStages() const { return m_announceStages; }
    void setAnnounceStages(bool on) { m_announceStages = on; }
    double volume() const { return m_volume; }
    double pitch() const { return m_pitch; }
    double rate() const { return m_rate; }
    bool ready() const { return m_ready; }
    QString lastError() const { return m_lastError; }
    QStringList queuedLines() const { return m_queue.lines(); }
    bool goodLuckPending() const { return m_queue.goodLuckPending(); }

Q_SIGNALS:
    void readyChanged(bool ready);
    void lastErrorChanged(const QString& error);

protected:
    // Starts the initialisation without waiting for it.
    AnnouncerCore(std::unique_ptr<AnnouncerEngine> engine, AnnouncerPolicy policy, QObject* parent);

    // Stops the engine; the queue and the timers stay.
    QCoro::Task<> stopSpeech();
    // Empties the queue, cancels the queue and good-luck timers, then stops the engine.
    QCoro::Task<> stopAll();
    // After it, ready and lastError keep their values and a spoken line no
    // longer restarts the watchdog.
    void dispose();
    bool disposed() const { return m_disposed; }
    QCoro::Task<> welcome(std::chrono::milliseconds matchDuration, QString matchName, QString shooterName,
        std::optional<std::chrono::milliseconds> preparationTime,
        std::optional<std::chrono::milliseconds> sightingTime, int shotCount);
    bool queueTimerActive() const { return m_queue.watchdogActive(); }
    bool announceClockPosition() const { return m_announceClockPosition; }
    void setAnnounceClockPosition(bool on) { m_announceClockPosition = on; }
    shell::VoicePreferences voicePreferences() const { return m_voicePreferences; }
    // What the announcer runs with now, in the stored form.
    shell::TrainingAppAnnouncementPreferences preferencesSnapshot() const;

private:
    enum class Level { info, warning, severe };
    // One event: the record and debug line of the solo screen's announcer, or
    // the single line of one that writes one line per event.
    void logEvent(Level level, const QString& record, const QString& debugLine, Level singleLevel,
        const QString& singleLine) const;
    void write(Level level, const QString& text) const;
    QCoro::Task<> ownStop();
    // One engine setting; a failure is logged as the text plus the error and kept in lastError.
    QCoro::Task<> engineSetting(std::function<QCoro::Task<>()> call, QString failure);
    // Speaks only while enabled and initialised; drops the line otherwise.
    void speak(const QString& text);
    QCoro::Task<> speakNow(QString text);
    void onGoodLuckDue();
    void setReady(bool ready);
    void setLastError(const QString& error);

    std::unique_ptr<AnnouncerEngine> m_engine;
    AnnouncerPolicy m_policy;
    NamedLogger m_log;
    bool m_enabled = true;
    bool m_initialised = false;
    bool m_announceScores = true;
    bool m_announceClockPosition = true;
    bool m_announceStages = true;
    double m_volume = 1.0;
    double m_pitch = 1.0;
    double m_rate = 0.5;
    shell::VoicePreferences m_voicePreferences;
    bool m_ready = false;
    QString m_lastError;
    bool m_disposed = false;
    AnnouncementQueue m_queue { this, m_log,
        { [this](const QString& line) { speak(line); },
            [this](const QString& message) { setLastError(message); }, [this] { onGoodLuckDue(); },
            [this] { return !m_disposed; } } };
};

} // namespace tarvex::audio
