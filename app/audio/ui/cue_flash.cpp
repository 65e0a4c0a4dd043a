/*
 * Covers the parent with a translucent colour at each cue and hides again when a single-shot timer
 * runs out.
 */
#include "audio/ui/cue_flash.h"

#include <QPainter>

namespace tarvex::audio::ui
{

CueFlash::CueFlash(AudioCue25m& cues, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("cueFlash"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { hide(); });
    connect(&cues, &AudioCue25m::cueGiven, this, &CueFlash::flash);
    hide();
}

void CueFlash::flash(AudioCue25m::Cue cue)
{
    m_color = cue == AudioCue25m::Cue::start ? QColor(0x2E, 0x7D, 0x32, 150) : QColor(0xC6, 0x28, 0x28, 150);
    // The size is taken at each flash, so a parent resized since the last one is still covered.
    if (parentWidget()) {
        setGeometry(parentWidget()->rect());
    }
    raise();
    show();
    update();
    // Starting a running timer begins anew: a cue 400 ms into a flash hides it at 1000 ms.
    m_timer.start(flashMs);
}

void CueFlash::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_color);
}

} // namespace tarvex::audio::ui

#include "moc_cue_flash.cpp"
