/*
 * Swaps a face painter and an overlay painter in and out and draws them in that order, so the
 * overlay lies on top. Both setters go through one replace step that decides on the repaint.
 */
#include "target/ui/target_face_view.h"

#include <QPainter>

namespace tarvex::target
{

TargetFaceView::TargetFaceView(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TargetFaceView::setPainter(std::unique_ptr<TargetPainter> painter)
{
    replace(m_painter, std::move(painter));
}

void TargetFaceView::setOverlayPainter(std::unique_ptr<TargetPainter> painter)
{
    replace(m_overlay, std::move(painter));
}

void TargetFaceView::replace(std::unique_ptr<TargetPainter>& slot, std::unique_ptr<TargetPainter> painter)
{
    // Compared before the move, while the old painter still exists. With a null on either side,
    // only null against null counts as unchanged.
    const bool changed = !slot || !painter ? slot != painter : painter->differsFrom(*slot);
    slot = std::move(painter);
    if (changed) {
        ++m_repaintRequests;
        update();
    }
}

void TargetFaceView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_painter) {
        m_painter->paint(painter, QSizeF(size()));
    }
    if (m_overlay) {
        m_overlay->paint(painter, QSizeF(size()));
    }
}

} // namespace tarvex::target

#include "moc_target_face_view.cpp"
