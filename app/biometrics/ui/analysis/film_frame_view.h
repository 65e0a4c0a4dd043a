#pragma once

#include "biometrics/painters/film_frame_painter.h"

#include <QImage>
#include <QWidget>

namespace tarvex::biometrics
{

// One per-shot review frame at 16:9, painted at its display size when first shown and kept until
// that size changes, so a long session never holds every frame at film resolution.
class FilmFrameView : public QWidget
{
public:
    FilmFrameView(FilmFramePainter painter, int shot, QWidget* parent);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

    // The frame as drawn at the view's size.
    QImage frameImage();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    FilmFramePainter m_painter;
    QImage m_cache;
};

} // namespace tarvex::biometrics
