/*
 * Draws one page's face and overlay inside the zoomable surface and turns an unzoomed horizontal
 * drag into a page turn. Without a face it paints a grey notice instead, and the overlay is not
 * looked at.
 */
#include "target/ui/target_page_view.h"

#include "target/ui/faces/target_painter.h"

#include <QMouseEvent>
#include <QPainter>

namespace tarvex::target
{

TargetPageView::TargetPageView(QWidget* parent)
    : ZoomPanSurface(1.0, 5.0, 1.0, parent)
{
}

TargetPageView::~TargetPageView() = default;

void TargetPageView::setKey(const QString& key)
{
    // The key is kept as the object name; setting the same key again leaves the user's zoom and
    // pan alone.
    if (key == objectName()) {
        return;
    }
    setObjectName(key);
    state().reset();
    update();
}

void TargetPageView::setPainters(std::unique_ptr<TargetPainter> face, std::unique_ptr<TargetPainter> overlay)
{
    // Null against null is no change, null against a painter is one, and two painters decide for
    // themselves. This has to run before the moves below replace the old painters.
    const auto differs
        = [](const std::unique_ptr<TargetPainter>& now, const std::unique_ptr<TargetPainter>& before) {
              return !now || !before ? now != before : now->differsFrom(*before);
          };
    const bool changed = differs(face, m_face) || differs(overlay, m_overlay);
    m_face = std::move(face);
    m_overlay = std::move(overlay);
    if (changed) {
        update();
    }
}

void TargetPageView::showUnavailable()
{
    m_face.reset();
    m_overlay.reset();
    update();
}

void TargetPageView::paintContent(QPainter& painter, double side)
{
    const QSizeF size(side, side);
    if (!m_face) {
        painter.fillRect(QRectF(QPointF(0, 0), size), QColor(0xE0, 0xE0, 0xE0));
        painter.setPen(QColor(0x42, 0x42, 0x42));
        painter.drawText(
            QRectF(QPointF(0, 0), size), Qt::AlignCenter, QStringLiteral("Series not available"));
        return;
    }
    m_face->paint(painter, size);
    if (m_overlay) {
        m_overlay->paint(painter, size);
    }
}

void TargetPageView::mousePressEvent(QMouseEvent* event)
{
    m_pressAt = event->position();
    ZoomPanSurface::mousePressEvent(event);
}

void TargetPageView::mouseReleaseEvent(QMouseEvent* event)
{
    // On a page 400 wide the drag must exceed 80: from x = 300 to x = 200 gives dx = -100 and
    // emits +1, the next page.
    const double dx = event->position().x() - m_pressAt.x();
    ZoomPanSurface::mouseReleaseEvent(event);
    // Unzoomed, a horizontal drag turns the page.
    if (event->button() == Qt::LeftButton && zoomState().scale() <= 1.0 && std::abs(dx) > width() / 5.0) {
        Q_EMIT swiped(dx < 0 ? 1 : -1);
    }
}

} // namespace tarvex::target

#include "moc_target_page_view.cpp"
