/*
 * Keeps a target face built from the inputs and draws it as the content of the zoomable surface.
 * New inputs rebuild the face before the owner's zoom is passed on.
 */
#include "target/ui/zoomable_target_view.h"

#include "target/ui/faces/painter_factory.h"

namespace tarvex::target
{

// The base is constructed before m_inputs, so it reads the zoom, badge flag and callback before
// the move.
ZoomableTargetView::ZoomableTargetView(Inputs inputs, QWidget* parent)
    : OwnedZoomSurface({ inputs.zoom, inputs.showSightingBadge, inputs.onZoomChanged }, parent)
    , m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("zoomableTargetView"));
    rebuildFace();
}

// Defined here because the header only forward-declares TargetPainter, which unique_ptr needs
// complete to delete.
ZoomableTargetView::~ZoomableTargetView() = default;

void ZoomableTargetView::setInputs(Inputs inputs)
{
    m_inputs = std::move(inputs);
    rebuildFace();
    setOwner({ m_inputs.zoom, m_inputs.showSightingBadge, m_inputs.onZoomChanged });
    update();
}

void ZoomableTargetView::rebuildFace()
{
    m_face = targetFaceFor(m_inputs.event, m_inputs.shots, 1.0,
        { .paperTint = m_inputs.paperTint,
            .sightingMark = false,
            .shotNumberOffset = m_inputs.shotNumberOffset });
}

void ZoomableTargetView::paintContent(QPainter& painter, double side)
{
    m_face->paint(painter, QSizeF(side, side));
}

} // namespace tarvex::target

#include "moc_zoomable_target_view.cpp"
