/*
 * Polls a wish callback, keeps the speech recogniser in step with it and runs the phrase callback
 * when the spoken phrase turns up. start() sets the timer going and each tick runs update(), which
 * initialises the recogniser once and then starts or stops listening; results come back through
 * onResult(). stop() is final, since no method clears m_switchStopped.
 */
#include "audio/voice_remote_switch.h"

namespace tarvex::audio
{

VoiceRemoteSwitch::VoiceRemoteSwitch(std::function<bool()> shouldListen, std::function<void()> onPhrase,
    SpeechRecognizer& recogniser, QObject* parent)
    : QObject(parent)
    , m_shouldListen(std::move(shouldListen))
    , m_onPhrase(std::move(onPhrase))
    , m_recogniser(&recogniser)
{
    connect(&m_updateTimer, &QTimer::timeout, this, [this] { update(); });
}

VoiceRemoteSwitch::~VoiceRemoteSwitch()
{
    if (!m_switchStopped) {
        stop();
    }
}

bool VoiceRemoteSwitch::holdsPhrase(const QString& transcription)
{
    // This is a substring match, so "Go for recording" counts as well.
    return transcription.toLower().contains(QLatin1String("go for record"));
}

ListenOptions VoiceRemoteSwitch::listenOptions()
{
    return { true, std::chrono::seconds(10), std::chrono::seconds(30) };
}

void VoiceRemoteSwitch::start()
{
    if (!m_updateTimer.isActive()) {
        m_updateTimer.start(updateInterval);
    }
    update();
}

QCoro::Task<> VoiceRemoteSwitch::update()
{
    if (m_switchStopped || m_gaveUp || !m_recogniser) {
        co_return;
    }
    QPointer<VoiceRemoteSwitch> self(this);
    const bool listen = m_shouldListen && m_shouldListen();
    if (listen && !m_initAttempted) {
        // Set before the await, so a timer tick during initialisation skips this block and returns
        // below while m_available is still false.
        m_initAttempted = true;
        bool available = false;
        try {
            available = co_await m_recogniser->initialise();
        } catch (...) {
            available = false;
        }
        // The object can be destroyed during the await, so no member may be touched until the
        // QPointer has been checked.
        if (!self) {
            co_return;
        }
        m_available = available;
        if (!m_available) {
            m_gaveUp = true;
            // A connected slot may delete this object, hence the second check of self.
            Q_EMIT unavailable();
            if (!self) {
                co_return;
            }
        }
    }
    if (!m_available || m_switchStopped || !m_recogniser) {
        co_return;
    }
    if (listen && !m_recogniser->isListening()) {
        try {
            // Cleared before listen(), so a result delivered from within that call already meets
            // the fresh flag.
            m_phraseHeard = false;
            m_recogniser->listen(
                [self](const RecognitionResult& result) {
                    if (self) {
                        self->onResult(result);
                    }
                },
                listenOptions());
        } catch (...) {
            // The next update tries again.
        }
    } else if (!listen && m_recogniser->isListening()) {
        m_recogniser->stop();
    }
}

void VoiceRemoteSwitch::onResult(const RecognitionResult& result)
{
    if (m_phraseHeard || !holdsPhrase(result.bestTranscription())) {
        return;
    }
    m_phraseHeard = true;
    if (m_onPhrase) {
        m_onPhrase();
    }
}

void VoiceRemoteSwitch::stop()
{
    m_switchStopped = true;
    m_updateTimer.stop();
    if (m_recogniser) {
        m_recogniser->stop();
    }
}

} // namespace tarvex::audio

#include "moc_voice_remote_switch.cpp"
