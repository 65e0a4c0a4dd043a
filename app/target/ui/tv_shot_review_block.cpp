/*
 * Stacks a focus curve over the shot's row of figures and redraws the curve only when its painter
 * asks for it. setInputs stores the snapshot and unit, then applyInputs passes them to the row and
 * compares a newly built curve painter with the last one. The trace widget holds no data: at paint
 * time it asks the block for the curve, so the snapshot must be stored before an update is
 * requested.
 */
#include "target/ui/tv_shot_review_block.h"

#include "target/ui/bio_curve_painters.h"
#include "target/ui/tv_bio_colours.h"
#include "target/ui/tv_shot_bio_row.h"

#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tarvex::target
{

namespace
{

class ShotReviewTrace final : public QWidget
{
public:
    ShotReviewTrace(const TvShotReviewBlock* card, QWidget* parent)
        : QWidget(parent)
        , m_card(card)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!m_card->showsFocusTrace()) {
            return;
        }
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        m_card->focusCurvePainter().paint(painter, QSizeF(size()));
    }

private:
    // Not owned. The trace is a child of the block it points to, so Qt deletes it along with the
    // block.
    const TvShotReviewBlock* m_card;
};

} // namespace

TvShotReviewBlock::TvShotReviewBlock(ShotBioSnapshot snapshot, double unit, QWidget* parent)
    : QWidget(parent)
    , m_snapshot(std::move(snapshot))
    , m_unit(unit)
    , m_trace(new ShotReviewTrace(this, this))
    , m_row(new TvShotBioRow(m_snapshot, unit, this))
{
    setObjectName(QStringLiteral("tvBioShotReview"));
    m_trace->setObjectName(QStringLiteral("tvBioFocusTrace"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The stretch gives the trace the height left over by the row.
    column->addWidget(m_trace, 1);
    column->addWidget(m_row);
    applyInputs();
}

void TvShotReviewBlock::setInputs(ShotBioSnapshot snapshot, double unit)
{
    m_snapshot = std::move(snapshot);
    m_unit = unit;
    applyInputs();
}

void TvShotReviewBlock::applyInputs()
{
    if (auto* column = qobject_cast<QVBoxLayout*>(layout())) {
        column->setSpacing(static_cast<int>(std::lround(0.3 * m_unit)));
    }
    m_row->setInputs(m_snapshot, m_unit);
    // The curve is drawn again only when it, its marker or its colour changed.
    const target::BioCurvePainter drawn = focusCurvePainter();
    // The first call has nothing to compare with and so counts as a repaint. A change of unit
    // alone does not request one here.
    if (!m_drawn || drawn.shouldRepaint(*m_drawn)) {
        ++m_traceRepaints;
        m_trace->update();
    }
    m_drawn = drawn;
}

bool TvShotReviewBlock::showsFocusTrace() const
{
    // Two samples are the least that make a line, and they keep the divisor in focusTrace, size
    // minus one, above zero.
    return m_snapshot.focusCurve.size() >= 2;
}

target::BioCurvePainter TvShotReviewBlock::focusCurvePainter() const
{
    QList<double> values;
    values.reserve(m_snapshot.focusCurve.size());
    for (int value : m_snapshot.focusCurve) {
        values.append(value);
    }
    std::optional<double> marker;
    // Without a focus value at the shot the marker stays empty, which is distinct from a marker at
    // 0.
    if (m_snapshot.focusAtShot) {
        marker = *m_snapshot.focusAtShot;
    }
    return target::BioCurvePainter(values, tv_bio::kFocusCyan, 100.0, marker);
}

QList<QPointF> TvShotReviewBlock::focusTrace(QSizeF area) const
{
    QList<QPointF> points;
    if (!showsFocusTrace()) {
        return points;
    }
    const QList<int>& curve = m_snapshot.focusCurve;
    // Samples spread evenly from the left edge to the right. For 40, 80 and 120 in a 200 by 100
    // area the step is 100 and the points are (0, 60), (100, 20) and (200, 0): 120 is clamped to
    // 100, and y is flipped because it grows downward.
    const double step = area.width() / static_cast<double>(curve.size() - 1);
    points.reserve(curve.size());
    for (qsizetype i = 0; i < curve.size(); ++i) {
        const double value = std::clamp(curve[i], 0, 100) / 100.0;
        points.append({ static_cast<double>(i) * step, (1.0 - value) * area.height() });
    }
    return points;
}

} // namespace tarvex::target

#include "moc_tv_shot_review_block.cpp"
