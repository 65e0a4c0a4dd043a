/*
 * Draws one review frame through its painter into a cached image and shows that with rounded
 * corners. Painting goes through frameImage(), so a repaint at an unchanged size just copies the
 * image.
 */
#include "biometrics/ui/analysis/film_frame_view.h"

#include <QPainter>
#include <QPainterPath>

namespace tarvex::biometrics
{

FilmFrameView::FilmFrameView(FilmFramePainter painter, int shot, QWidget* parent)
    : QWidget(parent)
    , m_painter(std::move(painter))
{
    setObjectName(QStringLiteral("reviewFrame"));
    setProperty("shot", shot);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setMinimumHeight(90);
}

int FilmFrameView::heightForWidth(int width) const
{
    // Multiplies before dividing, as 9 / 16 alone is 0 in whole numbers; a width of 100 gives 56.
    return width * 9 / 16;
}

QSize FilmFrameView::sizeHint() const
{
    return QSize(320, 180);
}

QImage FilmFrameView::frameImage()
{
    // The cache is held in device pixels: a 320 by 180 view at ratio 2 needs 640 by 360. Setting
    // the ratio on the image before its painter opens lets the frame still be drawn in 320 by 180
    // units.
    const QSize pixels = size() * devicePixelRatioF();
    if (m_cache.size() != pixels && !pixels.isEmpty()) {
        m_cache = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        m_cache.setDevicePixelRatio(devicePixelRatioF());
        QPainter painter(&m_cache);
        m_painter.paint(painter, QSizeF(size()));
    }
    return m_cache;
}

void FilmFrameView::paintEvent(QPaintEvent*)
{
    const QImage frame = frameImage();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(rect()), 8, 8);
    painter.setClipPath(rounded);
    painter.drawImage(QPointF(0, 0), frame);
}

} // namespace tarvex::biometrics
