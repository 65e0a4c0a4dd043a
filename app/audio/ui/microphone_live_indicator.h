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

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void follow(bool listening);

    QPointer<SpeechRecognizer> m_recogniser;
    QLabel* m_sign;
};

} // namespace tarvex::audio::ui
