#pragma once

#include <QLabel>
#include <QPointer>

namespace tarvex::audio
{
class SpeechRecognizer;
}

namespace tarvex::audio::ui
{

// Shows that the microphone is live while speech recognition listens; hidden otherwise.
class MicrophoneLiveIndicator : public QLabel
{
    Q_OBJECT

public:
    explicit MicrophoneLiveIndicator(SpeechRecognizer& recogniser, QWidget* parent = nullptr);

private:
    void follow(bool listening);

    QPointer<SpeechRecognizer> m_recogniser;
};

} // namespace tarvex::audio::ui
