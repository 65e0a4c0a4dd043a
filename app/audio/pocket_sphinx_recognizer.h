#pragma once

#include "audio/pocket_sphinx_decoder.h"
#include "audio/speech_recognizer.h"

#include <QAudioSource>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace tarvex::audio
{

// Speech recognition from the default microphone with PocketSphinx. A
// listening period ends with the first finished utterance, after the pause
// limit of silence or after the total limit.
class PocketSphinxRecognizer : public SpeechRecognizer
{
    Q_OBJECT

public:
    explicit PocketSphinxRecognizer(QObject* parent = nullptr);
    ~PocketSphinxRecognizer() override;

    // True when the English model loads and a microphone exists.
    QCoro::Task<bool> initialise() override;
    void listen(std::function<void(const RecognitionResult&)> onResult, ListenOptions options) override;
    void stop() override;
    bool isListening() const override { return m_listening; }

private:
    void onAudio();
    void finish(bool deliverFinal);
    void setListening(bool listening);

    PocketSphinxDecoder m_decoder;
    std::unique_ptr<QAudioSource> m_source;
    QPointer<QIODevice> m_input;
    std::function<void(const RecognitionResult&)> m_onResult;
    ListenOptions m_options;
    QTimer m_pauseTimer;
    QTimer m_totalTimer;
    QString m_lastPartial;
    bool m_heardSpeech = false;
    bool m_listening = false;
};

} // namespace tarvex::audio
