#include "audio/announcement_service.h"

#include "audio/error_text.h"
#include "audio/qt_speech_engine.h"
#include "audio/spoken_text.h"
#include "audio/voice_selection.h"
#include "platform/debug_log.h"

#include <QPointer>

#include <QCoroTimer>

namespace tarvex::audio
{

AnnouncementService::AnnouncementService(std::unique_ptr<SpeechEngine> engine, QObject* parent)
    : QObject(parent)
    , m_engine(engine ? std::move(engine) : std::make_unique<QtSpeechEngine>())
{
    initialise();
}

AnnouncementService::~AnnouncementService()
{
    m_queue.stopTimers();
    m_engine->setHandlers({});
}

QCoro::Task<> AnnouncementService::initialise()
{
    QPointer<AnnouncementService> self(this);
    try {
        if (!co_await configureSpeech(*m_engine, QPointer<QObject>(this), m_queue, m_rate, m_volume)) {
            co_return;
        }
    } catch (...) {
        if (!self) {
            co_return;
        }
        const QString error = currentErrorText();
        m_log.severe(QStringLiteral("TTS Initialization Error: ") + error);
        setLastError(error);
        m_initialised = false;
        setReady(false);
        co_return;
    }
    m_log.info(QStringLiteral("Setting default voice to Indian English Male"));
    try {
        co_await applyVoicePreferences(shell::VoicePreferences {});
    } catch (...) {
        if (self) {
            m_log.warning(QStringLiteral("Default voice selection failed: ") + currentErrorText());
        }
    }
    if (!self) {
        co_return;
    }
    m_initialised = true;
    setReady(true);
    m_log.info(QStringLiteral("TTS Initialized successfully"));
}

void AnnouncementService::setEnabled(bool enabled)
{
    m_enabled = enabled;
    if (enabled) {
        if (!m_initialised) {
            initialise();
        }
        return;
    }
    m_queue.clear();
    stop();
}

QCoro::Task<> AnnouncementService::stop()
{
    QPointer<AnnouncementService> self(this);
    m_queue.cancelGoodLuck();
    m_queue.clear();
    try {
        co_await m_engine->stop();
        if (self) {
            m_queue.setState(TtsState::stopped);
        }
    } catch (...) {
        if (self) {
            const QString error = currentErrorText();
            m_log.severe(QStringLiteral("Stop TTS Error: ") + error);
            setLastError(error);
        }
    }
}

QCoro::Task<> AnnouncementService::announce(QString text)
{
    if (!m_enabled || !m_initialised) {
        m_log.warning(QStringLiteral("TTS not enabled or initialized"));
        co_return;
    }
    QPointer<AnnouncementService> self(this);
    try {
        if (m_queue.state() == TtsState::playing) {
            co_await stop();
            if (!self) {
                co_return;
            }
        }
        co_await speakNow(text);
        if (self) {
            m_log.info(QStringLiteral("Announced message: ") + text);
        }
    } catch (...) {
        if (self) {
            const QString error = currentErrorText();
            m_log.severe(QStringLiteral("Announcement Error: ") + error);
            setLastError(error);
        }
    }
}

QCoro::Task<> AnnouncementService::speakIfEnabled(QString text)
{
    if (m_announceStages && m_enabled && m_initialised) {
        co_await announce(std::move(text));
    }
}

void AnnouncementService::announceShot(const training::Shot& shot, training::TargetType)
{
    if (!m_enabled || !m_initialised) {
        m_log.warning(QStringLiteral("TTS not enabled or initialized"));
        return;
    }
    if (!m_announceScores) {
        return;
    }
    try {
        const QString text = shotAnnouncementText(shot);
        enqueue(text);
        if (shot.decimalScore > 0.0) {
            m_log.info(QStringLiteral("Queued shot announcement: ") + text);
        }
    } catch (...) {
        const QString error = currentErrorText();
        m_log.severe(QStringLiteral("Shot Announcement Error: ") + error);
        setLastError(error);
    }
}

QCoro::Task<> AnnouncementService::announceMatchWelcome(std::chrono::milliseconds matchDuration,
    QString matchName, QString shooterName, std::optional<std::chrono::milliseconds> sightingTime,
    int shotCount)
{
    QPointer<AnnouncementService> self(this);
    m_log.info(QStringLiteral("Attempting to announce match welcome"));
    if (!m_enabled) {
        m_log.info(QStringLiteral("Announcements disabled, skipping welcome"));
        debugPrint(QStringLiteral("🔇 announceMatchWelcome: skipped (announcements disabled)"));
        co_return;
    }
    if (!m_initialised) {
        m_log.info(QStringLiteral("TTS not initialized, attempting to initialize"));
        co_await initialise();
        if (!self) {
            co_return;
        }
        co_await QCoro::sleepFor(afterLateInitialisation);
        if (!self) {
            co_return;
        }
    }
    const QString text = matchWelcomeText(matchDuration, matchName, shooterName, sightingTime, shotCount);
    m_log.info(QStringLiteral("Queuing welcome message: ") + text);
    bool spoken = true;
    try {
        co_await speakNow(text);
    } catch (...) {
        spoken = false;
        if (self) {
            m_log.severe(QStringLiteral("Error speaking welcome message: ") + currentErrorText());
        }
    }
    if (!self) {
        co_return;
    }
    if (spoken) {
        m_log.info(QStringLiteral("Welcome message spoken directly"));
    } else {
        enqueue(text);
    }
    m_queue.startGoodLuck();
}

QCoro::Task<> AnnouncementService::applyPreferences(shell::TrainingAppAnnouncementPreferences preferences)
{
    QPointer<AnnouncementService> self(this);
    m_log.info(
        QStringLiteral("Applying announcement preferences: ") + shell::announcementSummaryLabel(preferences));
    try {
        setEnabled(preferences.isEnabled);
        m_announceScores = preferences.announceScores;
        m_announceClockPosition = preferences.announceClockPosition;
        m_announceStages = preferences.announceStages;
        co_await setVolume(preferences.volume);
        if (!self) {
            co_return;
        }
        co_await setRate(preferences.rate);
        if (!self) {
            co_return;
        }
        co_await applyVoicePreferences(preferences.voicePreferences);
        if (!self) {
            co_return;
        }
        m_log.info(QStringLiteral("Announcement preferences applied successfully"));
    } catch (...) {
        if (self) {
            const QString error = currentErrorText();
            m_log.severe(QStringLiteral("Error applying announcement preferences: ") + error);
            debugPrint(QStringLiteral("❌ applyPreferences ERROR: ") + error);
            setLastError(error);
        }
    }
}

QCoro::Task<> AnnouncementService::setRate(double rate)
{
    QPointer<AnnouncementService> self(this);
    m_rate = rate;
    try {
        co_await m_engine->setSpeechRate(rate);
    } catch (...) {
        if (self) {
            const QString error = currentErrorText();
            m_log.severe(QStringLiteral("Error setting rate: ") + error);
            setLastError(error);
        }
    }
}

QCoro::Task<> AnnouncementService::setVolume(double volume)
{
    QPointer<AnnouncementService> self(this);
    m_volume = volume;
    try {
        co_await m_engine->setVolume(volume);
    } catch (...) {
        if (self) {
            const QString error = currentErrorText();
            m_log.severe(QStringLiteral("Error setting volume: ") + error);
            setLastError(error);
        }
    }
}

QCoro::Task<> AnnouncementService::applyVoicePreferences(shell::VoicePreferences voice)
{
    QPointer<AnnouncementService> self(this);
    m_voicePreferences = voice;
    m_log.info(QStringLiteral("🎙️ Applying voice preferences: ") + voicePreferenceLabel(voice));
    if (!supportsVoiceSelection()) {
        m_log.warning(
            QStringLiteral("macOS < 13 detected  -  skipping voice selection to avoid native crash"));
        debugPrint(QStringLiteral("⚠️ Skipping voice selection on macOS < 13 (using system default)"));
        co_return;
    }
    try {
        const Json voices = co_await m_engine->voices();
        if (!self) {
            co_return;
        }
        if (!voices.is_array() || voices.empty()) {
            m_log.warning(QStringLiteral("No voices available for selection"));
            debugPrint(QStringLiteral("❌ No voices available"));
            co_return;
        }
        const std::optional<Json> chosen = selectVoice(groupVoices(voices), voice, m_log);
        if (!chosen) {
            m_log.warning(QStringLiteral("Could not find suitable voice for preferences"));
            co_return;
        }
        co_await m_engine->setVoice(*chosen);
        if (!self) {
            co_return;
        }
        m_log.info(QStringLiteral("Voice successfully set to: ") + jsonString(*chosen, "name")
            + QStringLiteral(" (") + jsonString(*chosen, "locale") + QLatin1Char(')'));
    } catch (...) {
        if (self) {
            const QString error = currentErrorText();
            m_log.severe(QStringLiteral("Error applying voice preferences: ") + error);
            debugPrint(QStringLiteral("❌ Voice application error: ") + error);
            setLastError(error);
        }
    }
}

void AnnouncementService::enqueue(const QString& text)
{
    m_queue.enqueue(text);
}

shell::TrainingAppAnnouncementPreferences AnnouncementService::preferencesSnapshot() const
{
    return { m_enabled, m_announceScores, m_announceClockPosition, m_announceStages, m_volume, m_rate,
        m_voicePreferences };
}

void AnnouncementService::speak(const QString& text)
{
    if (m_enabled && m_initialised) {
        speakNow(text);
    }
}

QCoro::Task<> AnnouncementService::speakNow(QString text)
{
    if (text.isEmpty()) {
        co_return;
    }
    QPointer<AnnouncementService> self(this);
    try {
        const int result = co_await m_engine->speak(text);
        if (!self) {
            co_return;
        }
        if (result == 1) {
            m_log.info(QStringLiteral("Speech started successfully"));
        } else {
            m_log.warning(QStringLiteral("Speech failed with result: ") + QString::number(result));
        }
    } catch (...) {
        if (self) {
            const QString error = currentErrorText();
            m_log.severe(QStringLiteral("Error during speech: ") + error);
            setLastError(error);
        }
    }
}

void AnnouncementService::onGoodLuckDue()
{
    if (!m_enabled) {
        return;
    }
    m_log.info(QStringLiteral("Queuing good luck message: ") + QLatin1String(goodLuckText));
    enqueue(QLatin1String(goodLuckText));
}

void AnnouncementService::setReady(bool ready)
{
    if (m_ready != ready) {
        m_ready = ready;
        Q_EMIT readyChanged(ready);
    }
}

void AnnouncementService::setLastError(const QString& error)
{
    if (m_lastError != error) {
        m_lastError = error;
        Q_EMIT lastErrorChanged(error);
    }
}

} // namespace tarvex::audio
