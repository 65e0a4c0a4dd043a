/*
 * Draws a spread challenge's target in two layers, the shots' backdrop below and the group's rings
 * above, on a surface that takes its zoom and badge from the owner. New inputs yield new painters
 * for both layers, and a layer is swapped only when its painter would draw something else.
 */
#include "target/ui/spread_target_view.h"

#include "target/ui/faces/spread_backdrop_painter.h"
#include "target/ui/faces/spread_rings_painter.h"

namespace tarvex::target
{

namespace
{

std::unique_ptr<SpreadBackdropPainter> backdropFor(const SpreadTargetView::Inputs& inputs)
{
    return std::make_unique<SpreadBackdropPainter>(
        inputs.event, inputs.shots, 1.0, inputs.shotNumberOffset, true);
}

std::unique_ptr<SpreadRingsPainter> ringsFor(const SpreadTargetView::Inputs& inputs)
{
    return std::make_unique<SpreadRingsPainter>(inputs.event, inputs.groupShots, inputs.threshold, 1.0);
}

} // namespace

SpreadTargetView::SpreadTargetView(Inputs inputs, QWidget* parent)
    : OwnedZoomSurface({ inputs.zoom, inputs.showSightingBadge, inputs.onZoomChanged }, parent)
    , m_inputs(std::move(inputs))
    , m_backdrop(backdropFor(m_inputs))
    , m_rings(ringsFor(m_inputs))
{
    setObjectName(QStringLiteral("spreadTargetView"));
}

SpreadTargetView::~SpreadTargetView() = default;

// The inputs are stored first because both painters are built from the stored copy. The owner's
// zoom, badge and callback are handed on even when both layers stay, so a new callback takes
// effect without a change in the picture.
void SpreadTargetView::setInputs(Inputs inputs)
{
    m_inputs = std::move(inputs);
    auto backdrop = backdropFor(m_inputs);
    auto rings = ringsFor(m_inputs);
    const bool backdropChanged = backdrop->differsFrom(*m_backdrop);
    const bool ringsChanged = rings->differsFrom(*m_rings);
    if (backdropChanged) {
        m_backdrop = std::move(backdrop);
    }
    if (ringsChanged) {
        m_rings = std::move(rings);
    }
    setOwner({ m_inputs.zoom, m_inputs.showSightingBadge, m_inputs.onZoomChanged });
    if (backdropChanged || ringsChanged) {
        update();
    }
}

void SpreadTargetView::paintContent(QPainter& painter, double side)
{
    m_backdrop->paint(painter, QSizeF(side, side));
    m_rings->paint(painter, QSizeF(side, side));
}

} // namespace tarvex::target

#include "moc_spread_target_view.cpp"
