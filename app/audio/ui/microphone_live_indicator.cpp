#include "audio/ui/microphone_live_indicator.h"

#include "audio/speech_recognizer.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/readable_text.h"

#include <QResizeEvent>

namespace tarvex::audio::ui
{

namespace
{

const QColor kLiveRed(0xC6, 0x28, 0x28);
constexpr int kLiveSign = 14;
constexpr int kLivePadding = 8;

} // namespace

MicrophoneLiveIndicator::MicrophoneLiveIndicator(SpeechRecognizer& recogniser, QWidget* parent)
    : QLabel(parent)
    , m_recogniser(&recogniser)
    , m_sign(new QLabel(this))
{
    setObjectName(QStringLiteral("microphoneLiveIndicator"));
    setText(QStringLiteral("Microphone live"));
    setToolTip(QStringLiteral("Listening for \"go for record\""));
    // The kit's painted microphone before the words, in their ink: the range machine's fonts draw
    // the microphone character in colour or as an empty box. The words start after it.
    const QColor ink = shell::readableTextOn(kLiveRed);
    setStyleSheet(
        QStringLiteral("QLabel#microphoneLiveIndicator { background: %1; color: %2; border-radius: 6px;"
                       " padding: 2px %3px 2px %4px; font-weight: bold; }")
            .arg(kLiveRed.name(), ink.name())
            .arg(kLivePadding)
            .arg(2 * kLivePadding + kLiveSign - 2));
    m_sign->setObjectName(QStringLiteral("microphoneLiveSign"));
    m_sign->setPixmap(
        shell::kitIcon(shell::KitIcon::microphone, ink, kLiveSign).pixmap(kLiveSign, kLiveSign));
    m_sign->setFixedSize(kLiveSign, kLiveSign);
    m_sign->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(&recogniser, &SpeechRecognizer::listeningChanged, this, &MicrophoneLiveIndicator::follow);
    follow(recogniser.isListening());
}

void MicrophoneLiveIndicator::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    // In the padding before the words, which a layout (laid inside the padding) cannot reach.
    m_sign->move(kLivePadding, (height() - kLiveSign) / 2);
}

void MicrophoneLiveIndicator::follow(bool listening)
{
    setVisible(listening);
}

} // namespace tarvex::audio::ui

#include "moc_microphone_live_indicator.cpp"
