/*
 * Simulates speech recognition for tests, with the test supplying the words. The listening flag
 * gates everything: listen sets it, stop clears it, and results reach the listener only in
 * between.
 */
#include "recording_speech_recognizer.h"

#include <stdexcept>

namespace tarvex::audio::test
{

QCoro::Task<bool> RecordingSpeechRecognizer::initialise()
{
    ++initialiseCalls;
    co_return available;
}

void RecordingSpeechRecognizer::listen(
    std::function<void(const RecognitionResult&)> onResult, ListenOptions options)
{
    ++listenCalls;
    // A failed attempt is counted but leaves the previous listener and options in place.
    if (failListen) {
        throw std::runtime_error("microphone busy");
    }
    m_onResult = std::move(onResult);
    lastOptions = options;
    listening = true;
    Q_EMIT listeningChanged(true);
}

void RecordingSpeechRecognizer::stop()
{
    ++stopCalls;
    // Each stop is counted, but the signal goes out only on a real change.
    if (listening) {
        listening = false;
        Q_EMIT listeningChanged(false);
    }
}

void RecordingSpeechRecognizer::say(const QString& words)
{
    if (listening && m_onResult) {
        m_onResult({ { words }, true });
    }
}

void RecordingSpeechRecognizer::sayPartly(const QString& words)
{
    if (listening && m_onResult) {
        m_onResult({ { words }, false });
    }
}

void RecordingSpeechRecognizer::endListening()
{
    // Also raises stopCalls, as a stop from the application would.
    stop();
}

} // namespace tarvex::audio::test

#include "moc_recording_speech_recognizer.cpp"
