#pragma once

#include "audio/speech_engine.h"

#include <QString>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace tarvex::audio
{

// The lane display's way to the speech engine: every call is caught and
// written as "[SoloAnnouncer] <operation> failed: <error>", so nothing raises
// to the announcer. The engine is made on first use by every operation except
// stop, which does nothing before there is one.
class TtsGateway
{
public:
    using EngineFactory = std::function<std::unique_ptr<SpeechEngine>()>;

    // Without a factory the system's text-to-speech is used.
    explicit TtsGateway(EngineFactory factory = {});
    ~TtsGateway();
    TtsGateway(const TtsGateway&) = delete;
    TtsGateway& operator=(const TtsGateway&) = delete;

    // Makes no engine call.
    QCoro::Task<> prepare();
    QCoro::Task<> setLanguage(QString language);
    QCoro::Task<> setPitch(double pitch);
    // None when the engine failed.
    QCoro::Task<std::optional<Json>> getVoices();
    QCoro::Task<> setVoice(Json voice);
    // The engine's result; none when it failed.
    QCoro::Task<std::optional<int>> speak(QString text);
    void setHandlers(SpeechHandlers handlers);
    QCoro::Task<> setSpeechRate(double rate);
    QCoro::Task<> stop();
    QCoro::Task<> setVolume(double volume);

    bool hasEngine() const { return m_engine != nullptr; }

private:
    SpeechEngine& engine();

    EngineFactory m_factory;
    std::unique_ptr<SpeechEngine> m_engine;
};

} // namespace tarvex::audio
