#include "audio/solo_announcer.h"

#include "audio/error_text.h"
#include "audio/spoken_text.h"
#include "audio/voice_selection.h"

#include <QPointer>

#include <QCoroTimer>

namespace tarvex::audio
{

SoloAnnouncer::SoloAnnouncer(std::unique_ptr<TtsGateway> gateway, QObject* parent)
    : QObject(parent)
    , m_gateway(gateway ? std::move(gateway) : std::make_unique<TtsGateway>())
{
    initialise();
}

SoloAnnouncer::~SoloAnnouncer()
{
    m_queue.stopTimers();
    if (m_gateway->hasEngine()) {
        m_gateway->setHandlers({});
    }
}

QCoro::Task<> SoloAnnouncer::initialise()
{
    QPointer<SoloAnnouncer> self(this);
    try {
        co_await m_gateway->prepare();
        if (!self) {
            co_return;
        }
        if (!co_await configureSpeech(*m_gateway, QPointer<QObject>(this), m_queue, m_rate, m_volume)) {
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

void SoloAnnouncer::setEnabled(bool enabled)
{
    m_enabled = enabled;
    if (enabled) {
        if (!m_initialised) {
            initialise();
        }
        return;
    }
    m_queue.clear();
    stopSpeech();
}

QCoro::Task<> SoloAnnouncer::stopSpeech()
{
    QPointer<SoloAnnouncer> self(this);
    try {
        co_await m_gateway->stop();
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

QCoro::Task<> SoloAnnouncer::stopAll()
{
    m_queue.clear();
    m_queue.cancelGoodLuck();
    co_await stopSpeech();
}

void SoloAnnouncer::dispose()
{
    m_disposed = true;
    try {
        m_gateway->stop();
        m_queue.stopTimers();
    } catch (...) {
        m_log.info(QStringLiteral("Error during disposal: ") + currentErrorText());
    }
}

QCoro::Task<> SoloAnnouncer::announce(QString text)
{
    if (!m_enabled || !m_initialised) {
        m_log.warning(QStringLiteral("TTS not enabled or initialized"));
        co_return;
    }
    QPointer<SoloAnnouncer> self(this);
    try {
        if (m_queue.state() == TtsState::playing) {
            co_await stopSpeech();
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

QCoro::Task<> SoloAnnouncer::speakIfEnabled(QString text)
{
    if (m_announceStages && m_enabled && m_initialised) {
        co_await announce(std::move(text));
    }
}

void SoloAnnouncer::announceShot(const training::Shot& shot, training::TargetType)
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

QCoro::Task<> SoloAnnouncer::announceMatchWelcome(std::chrono::milliseconds matchDuration, QString matchName,
    QString shooterName, std::optional<std::chrono::milliseconds> preparationTime,
    std::optional<std::chrono::milliseconds> sightingTime, int shotCount)
{
    QPointer<SoloAnnouncer> self(this);
    m_log.info(QStringLiteral("Attempting to announce match welcome"));
    if (!m_enabled) {
        m_log.info(QStringLiteral("🔇 announceMatchWelcome: skipped (announcements disabled)"));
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
    const QString text
        = matchWelcomeText(matchDuration, matchName, shooterName, preparationTime, sightingTime, shotCount);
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

QCoro::Task<> SoloAnnouncer::applyPreferences(shell::TrainingAppAnnouncementPreferences preferences)
{
    QPointer<SoloAnnouncer> self(this);
    m_log.info(
        QStringLiteral("Applying announcement preferences: ") + shell::announcementSummaryLabel(preferences));
    try {
        setEnabled(preferences.isEnabled);
        m_announceScores = preferences.announceScores;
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
            m_log.info(QStringLiteral("❌ applyPreferences ERROR: ") + error);
            setLastError(error);
        }
    }
}

QCoro::Task<> SoloAnnouncer::setRate(double rate)
{
    QPointer<SoloAnnouncer> self(this);
    m_rate = rate;
    try {
        co_await m_gateway->setSpeechRate(rate);
    } catch (...) {
        if (self) {
            const QString error = currentErrorText();
            m_log.severe(QStringLiteral("Error setting rate: ") + error);
            setLastError(error);
        }
    }
}

QCoro::Task<> SoloAnnouncer::setVolume(double volume)
{
    QPointer<SoloAnnouncer> self(this);
    m_volume = volume;
    try {
        co_await m_gateway->setVolume(volume);
    } catch (...) {
        if (self) {
            const QString error = currentErrorText();
            m_log.severe(QStringLiteral("Error setting volume: ") + error);
            setLastError(error);
        }
    }
}

QCoro::Task<> SoloAnnouncer::applyVoicePreferences(shell::VoicePreferences voice)
{
    QPointer<SoloAnnouncer> self(this);
    m_log.info(QStringLiteral("🎙️ Applying voice preferences: ") + voicePreferenceLabel(voice));
    if (!supportsVoiceSelection()) {
        m_log.warning(
            QStringLiteral("⚠️ macOS < 13 detected  -  skipping voice selection to avoid native crash"));
        co_return;
    }
    try {
        const std::optional<Json> voices = co_await m_gateway->getVoices();
        if (!self) {
            co_return;
        }
        if (!voices || !voices->is_array() || voices->empty()) {
            m_log.warning(QStringLiteral("❌ No voices available for selection"));
            co_return;
        }
        const std::optional<Json> chosen = selectVoice(groupVoices(*voices), voice, m_log);
        if (!chosen) {
            m_log.warning(QStringLiteral("Could not find suitable voice for preferences"));
            co_return;
        }
        co_await m_gateway->setVoice(*chosen);
        if (!self) {
            co_return;
        }
        m_log.info(QStringLiteral("Voice successfully set to: ") + jsonString(*chosen, "name")
            + QStringLiteral(" (") + jsonString(*chosen, "locale") + QLatin1Char(')'));
    } catch (...) {
        if (self) {
            const QString error = currentErrorText();
            m_log.severe(QStringLiteral("❌ Error applying voice preferences: ") + error);
            setLastError(error);
        }
    }
}

void SoloAnnouncer::enqueue(const QString& text)
{
    m_queue.enqueue(text);
}

void SoloAnnouncer::speak(const QString& text)
{
    if (m_enabled && m_initialised) {
        speakNow(text);
    }
}

QCoro::Task<> SoloAnnouncer::speakNow(QString text)
{
    if (text.isEmpty()) {
        co_return;
    }
    QPointer<SoloAnnouncer> self(this);
    try {
        const std::optional<int> result = co_await m_gateway->speak(text);
        if (!self) {
            co_return;
        }
        if (result == 1) {
            m_log.info(QStringLiteral("Speech started successfully"));
        } else {
            m_log.warning(QStringLiteral("Speech failed with result: ")
                + (result ? QString::number(*result) : QStringLiteral("null")));
        }
    } catch (...) {
        if (self) {
            const QString error = currentErrorText();
            m_log.severe(QStringLiteral("Error during speech: ") + error);
            setLastError(error);
        }
    }
}

void SoloAnnouncer::onGoodLuckDue()
{
    if (!m_enabled) {
        return;
    }
    m_log.info(QStringLiteral("Queuing good luck message: ") + QLatin1String(goodLuckText));
    enqueue(QLatin1String(goodLuckText));
}

void SoloAnnouncer::setReady(bool ready)
{
    if (m_disposed || m_ready == ready) {
        return;
    }
    m_ready = ready;
    Q_EMIT readyChanged(ready);
}

void SoloAnnouncer::setLastError(const QString& error)
{
    if (m_disposed || m_lastError == error) {
        return;
    }
    m_lastError = error;
    Q_EMIT lastErrorChanged(error);
}

} // namespace tarvex::audio
