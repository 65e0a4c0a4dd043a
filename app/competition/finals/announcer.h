#pragma once

#include "competition/finals/finals_enums.h"

#include <QObject>
#include <QString>

namespace tarvex::audio
{
class FinalsVoiceBackend;
}

namespace tarvex::finals
{

// The finals announcer: speaks only with the styles ttsVoice and both, plays tones whatever the
// style. Nothing waits for it; failures are the backend's to log.
class Announcer : public QObject
{
    Q_OBJECT

public:
    explicit Announcer(audio::FinalsVoiceBackend& backend, QObject* parent = nullptr);

    AnnouncementStyle style() const { return m_style; }
    void setStyle(AnnouncementStyle style) { m_style = style; }
    bool speaks() const;

    void announce(const QString& text);
    void playTone(FinalsTone tone);

Q_SIGNALS:
    // What was handed to the voice and the tone player, for whoever shows or checks it.
    void announced(const QString& text);
    void tonePlayed(FinalsTone tone);

private:
    audio::FinalsVoiceBackend& m_backend;
    AnnouncementStyle m_style = AnnouncementStyle::both;
};

} // namespace tarvex::finals
