/*
 * Wraps a speech engine so that its failures end in the debug log instead of reaching the caller.
 * The engine is built by the factory on first need, inside each method's try block, so a factory
 * that throws is logged like a failed call. Calls with a result return an empty optional on
 * failure; the others simply finish.
 */
#include "audio/tts_gateway.h"

#include "audio/error_text.h"
#include "audio/qt_speech_engine.h"
#include "platform/debug_log.h"

namespace tarvex::audio
{

namespace
{

// Must be called from a catch block: the error text is taken from the exception being handled, as
// none is passed in.
void logFailure(const char* operation)
{
    debugLog("SoloAnnouncer", QLatin1String(operation) + QStringLiteral(" failed: ") + currentErrorText());
}

} // namespace

TtsGateway::TtsGateway(EngineFactory factory)
    : m_factory(std::move(factory))
{
    if (!m_factory) {
        m_factory = [] { return std::make_unique<QtSpeechEngine>(); };
    }
}

TtsGateway::~TtsGateway()
{
    // Handlers may refer to objects that are already being torn down, so they are detached before
    // the engine is destroyed.
    if (m_engine) {
        m_engine->setHandlers({});
    }
}

// If the factory throws, m_engine stays null and the next call tries again.
SpeechEngine& TtsGateway::engine()
{
    if (!m_engine) {
        m_engine = m_factory();
    }
    return *m_engine;
}

QCoro::Task<> TtsGateway::prepare()
{
    co_return;
}

QCoro::Task<> TtsGateway::setLanguage(QString language)
{
    try {
        co_await engine().setLanguage(language);
    } catch (...) {
        logFailure("setLanguage");
    }
}

QCoro::Task<> TtsGateway::setPitch(double pitch)
{
    try {
        co_await engine().setPitch(pitch);
    } catch (...) {
        logFailure("setPitch");
    }
}

// An empty optional means the call failed, which differs from an engine that answered with an
// empty list.
QCoro::Task<std::optional<Json>> TtsGateway::getVoices()
{
    try {
        Json voices = co_await engine().voices();
        co_return voices;
    } catch (...) {
        logFailure("getVoices");
    }
    co_return std::nullopt;
}

QCoro::Task<> TtsGateway::setVoice(Json voice)
{
    try {
        co_await engine().setVoice(voice);
    } catch (...) {
        logFailure("setVoice");
    }
}

QCoro::Task<std::optional<int>> TtsGateway::speak(QString text)
{
    try {
        const int result = co_await engine().speak(text);
        co_return result;
    } catch (...) {
        logFailure("speak");
    }
    co_return std::nullopt;
}

void TtsGateway::setHandlers(SpeechHandlers handlers)
{
    try {
        engine().setHandlers(std::move(handlers));
    } catch (...) {
        logFailure("setHandlers");
    }
}

QCoro::Task<> TtsGateway::setSpeechRate(double rate)
{
    try {
        co_await engine().setSpeechRate(rate);
    } catch (...) {
        logFailure("setSpeechRate");
    }
}

QCoro::Task<> TtsGateway::stop()
{
    // Without an engine nothing can be speaking, so this avoids creating one.
    if (!m_engine) {
        co_return;
    }
    try {
        co_await m_engine->stop();
    } catch (...) {
        logFailure("stop");
    }
}

QCoro::Task<> TtsGateway::setVolume(double volume)
{
    try {
        co_await engine().setVolume(volume);
    } catch (...) {
        logFailure("setVolume");
    }
}

} // namespace tarvex::audio
