#pragma once

#include "audio/speech_engine.h"

#include <QStringList>

#include <optional>
#include <stdexcept>

namespace tarvex::audio::test
{

// A speech engine that records every call. Speaking starts at once (the start
// handler runs inside speak); the test ends a line with finishSpeaking() or
// fails it with failSpeaking(). Any operation can be made to throw.
class RecordingSpeechEngine : public SpeechEngine
{
public:
    QCoro::Task<> setLanguage(QString language) override;
    QCoro::Task<> setPitch(double pitch) override;
    QCoro::Task<> setSpeechRate(double rate) override;
    QCoro::Task<> setVolume(double volume) override;
    QCoro::Task<Json> voices() override;
    QCoro::Task<> setVoice(Json voice) override;
    QCoro::Task<int> speak(QString text) override;
    QCoro::Task<> stop() override;
    void setHandlers(SpeechHandlers handlers) override;

    void finishSpeaking();
    void failSpeaking(const QString& message);

    // Calls in order, as "setLanguage en-US", "speak Miss", "stop", ...
    QStringList calls;
    // Every line handed to speak, in order.
    QStringList spoken;
    Json voiceList = Json::array();
    std::optional<Json> chosenVoice;
    double rate = -1.0;
    double volume = -1.0;
    int speakResult = 1;
    bool startOnSpeak = true;
    bool speaking = false;
    // Operation names ("setLanguage", "speak", ...) that throw.
    QStringList failing;
    int handlerSets = 0;
    SpeechHandlers handlers;

private:
    void record(const QString& call);
    void maybeFail(const char* operation) const;
};

} // namespace tarvex::audio::test
