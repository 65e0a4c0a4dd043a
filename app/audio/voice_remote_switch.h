#pragma once

#include "audio/speech_recognizer.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <QCoroTask>

#include <chrono>
#include <functional>

namespace tarvex::audio
{

// Listens for "go for record" while the solo screen wants it (a sighting
// period runs, the switch is not armed) and then calls the screen's arm
// action. Checks every 2 s whether to listen; gives up for good when
// recognition cannot be initialised.
class VoiceRemoteSwitch : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds updateInterval { 2000 };

    VoiceRemoteSwitch(std::function<bool()> shouldListen, std::function<void()> onPhrase,
        SpeechRecognizer& recogniser, QObject* parent = nullptr);
    ~VoiceRemoteSwitch() override;

    // Whether a transcription holds the phrase.
    static bool holdsPhrase(const QString& transcription);
    static ListenOptions listenOptions();

    void start();
    QCoro::Task<> update();
    void onResult(const RecognitionResult& result);
    void stop();

    bool available() const { return m_available; }
    bool initAttempted() const { return m_initAttempted; }
    bool gaveUp() const { return m_gaveUp; }
    bool switchStopped() const { return m_switchStopped; }
    bool updating() const { return m_updateTimer.isActive(); }

Q_SIGNALS:
    // Recognition could not be initialised (no microphone or speech model): the switch gave up.
    void unavailable();

private:
    std::function<bool()> m_shouldListen;
    std::function<void()> m_onPhrase;
    QPointer<SpeechRecognizer> m_recogniser;
    QTimer m_updateTimer;
    bool m_available = false;
    bool m_initAttempted = false;
    bool m_gaveUp = false;
    bool m_switchStopped = false;
    // Partial results repeat the words already heard; a phrase counts once per listening period.
    bool m_phraseHeard = false;
};

} // namespace tarvex::audio
