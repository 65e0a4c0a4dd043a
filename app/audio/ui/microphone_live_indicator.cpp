#include "audio/ui/microphone_live_indicator.h"

#include "audio/speech_recognizer.h"

namespace tarvex::audio::ui
{

MicrophoneLiveIndicator::MicrophoneLiveIndicator(SpeechRecognizer& recogniser, QWidget* parent)
    : QLabel(parent)
    , m_recogniser(&recogniser)
{
    setObjectName(QStringLiteral("microphoneLiveIndicator"));
    setText(QStringLiteral("🎙️ Microphone live"));
    setToolTip(QStringLiteral("Listening for \"go for record\""));
    setStyleSheet(QStringLiteral("QLabel { background: #C62828; color: #FFFFFF; border-radius: 6px;"
                                 " padding: 2px 8px; font-weight: bold; }"));
    connect(&recogniser, &SpeechRecognizer::listeningChanged, this, &MicrophoneLiveIndicator::follow);
    follow(recogniser.isListening());
}

void MicrophoneLiveIndicator::follow(bool listening)
{
    setVisible(listening);
}

} // namespace tarvex::audio::ui

#include "moc_microphone_live_indicator.cpp"
