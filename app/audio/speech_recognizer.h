#pragma once

#include <QObject>
#include <QStringList>

#include <QCoroTask>

#include <chrono>
#include <functional>

namespace tarvex::audio
{

// One recognition result: the transcriptions, best first.
struct RecognitionResult {
    QStringList alternatives;
    bool isFinal = false;

    // The first alternative's words; empty when there is none.
    QString bestTranscription() const { return alternatives.value(0); }
};

struct ListenOptions {
    bool partialResults = true;
    // Listening ends after this much silence, or after listenFor in all.
    std::chrono::milliseconds pauseFor { 10000 };
    std::chrono::milliseconds listenFor { 30000 };
};

// The platform's speech recognition, shared by the whole application.
class SpeechRecognizer : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Whether recognition is available; may throw.
    virtual QCoro::Task<bool> initialise() = 0;
    // Dictation of English speech; may throw when listening cannot start.
    virtual void listen(std::function<void(const RecognitionResult&)> onResult, ListenOptions options) = 0;
    virtual void stop() = 0;
    virtual bool isListening() const = 0;

Q_SIGNALS:
    // The microphone went live or quiet.
    void listeningChanged(bool listening);
};

} // namespace tarvex::audio
