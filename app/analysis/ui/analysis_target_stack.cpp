/*
 * Draws a list of paint functions over one another in a fixed square, the first one lowest. They
 * are called again at each repaint, so what they capture must stay usable as long as the widget
 * lives.
 */
#include "analysis/ui/analysis_target_stack.h"

#include "target/ui/faces/painter_factory.h"

#include <QPainter>

#include <memory>

namespace tarvex::analysis
{

AnalysisTargetStack::AnalysisTargetStack(QList<Paint> layers, int side, QWidget* parent)
    : QWidget(parent)
    , m_layers(std::move(layers))
    , m_side(side)
{
    setObjectName(QStringLiteral("analysisTargetStack"));
    setFixedHeight(side);
    setMinimumWidth(side);
}

AnalysisTargetStack::Paint AnalysisTargetStack::targetFace(training::EventType event)
{
    std::shared_ptr<const target::TargetPainter> face = target::targetFaceFor(event, {}, 1.0);
    // The closure shares ownership of the face, which therefore outlives this function.
    return [face](QPainter& painter, QSizeF size) { face->paint(painter, size); };
}

QRect AnalysisTargetStack::square() const
{
    // A widget 300 wide with a side of 220 puts the square at x = 40.
    return QRect((width() - m_side) / 2, 0, m_side, m_side);
}

void AnalysisTargetStack::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect box = square();
    painter.translate(box.topLeft());
    // Marks stay inside their own square.
    painter.setClipRect(QRect(QPoint(0, 0), box.size()));
    for (const Paint& layer : std::as_const(m_layers)) {
        // Pen, brush or transform changes of one layer do not reach the next, while the shift and
        // clip set above stay in force.
        painter.save();
        layer(painter, QSizeF(box.size()));
        painter.restore();
    }
}

} // namespace tarvex::analysis

#include "moc_analysis_target_stack.cpp"
