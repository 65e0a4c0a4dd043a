/*
 * Hands texts and tones to the voice backend, emitting the matching signal just before each call.
 * A style without speech stops a text ahead of its signal too, so announced stays silent with it.
 */
#include "competition/finals/announcer.h"

#include "audio/finals_voice_backend.h"

namespace tarvex::finals
{

Announcer::Announcer(audio::FinalsVoiceBackend& backend, QObject* parent)
    : QObject(parent)
    , m_backend(backend)
{
}

bool Announcer::speaks() const
{
    return m_style == AnnouncementStyle::ttsVoice || m_style == AnnouncementStyle::both;
}

void Announcer::announce(const QString& text)
{
    if (!speaks()) {
        return;
    }
    Q_EMIT announced(text);
    m_backend.speak(text);
}

void Announcer::playTone(FinalsTone tone)
{
    Q_EMIT tonePlayed(tone);
    m_backend.playTone(tone);
}

} // namespace tarvex::finals

#include "moc_announcer.cpp"
