#pragma once

#include "audio/speech_recognizer.h"

namespace tarvex::audio::test
{

// A recogniser the test drives: say() hands a result to the listener.
class RecordingSpeechRecognizer : public SpeechRecognizer
{
    Q_OBJECT

public:
    using SpeechRecognizer::SpeechRecognizer;

    QCoro::Task<bool> initialise() override;
    void listen(std::function<void(const RecognitionResult&)> onResult, ListenOptions options) override;
    void stop() override;
    bool isListening() const override { return listening; }

    // Delivers a final result with the words as the best transcription.
    void say(const QString& words);
    // Delivers a partial result.
    void sayPartly(const QString& words);
    // The recogniser ends a listening period by itself.
    void endListening();

    bool available = true;
    bool failListen = false;
    bool listening = false;
    int initialiseCalls = 0;
    int listenCalls = 0;
    int stopCalls = 0;
    ListenOptions lastOptions;

private:
    std::function<void(const RecognitionResult&)> m_onResult;
};

} // namespace tarvex::audio::test
