#pragma once

#include "audio/audio_cue_25m.h"

#include <QColor>
#include <QTimer>
#include <QWidget>

namespace tarvex::audio::ui
{

// A flash over a view that shows a 25 m course: green with the start cue,
// red with the stop cue, so that the signal is seen as well as heard. It
// lets mouse events through to the view below.
class CueFlash : public QWidget
{
    Q_OBJECT

public:
    static constexpr int flashMs = 600;

    explicit CueFlash(AudioCue25m& cues, QWidget* parent = nullptr);

    bool isFlashing() const { return m_timer.isActive(); }
    QColor flashColor() const { return m_color; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void flash(AudioCue25m::Cue cue);

    QTimer m_timer;
    QColor m_color;
};

} // namespace tarvex::audio::ui
