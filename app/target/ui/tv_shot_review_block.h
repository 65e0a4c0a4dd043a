#pragma once

#include "target/ui/bio_curve_painters.h"
#include "target/shot_bio_snapshot.h"

#include <QWidget>

#include <optional>

namespace tarvex::target
{

class TvShotBioRow;

// The review face of the TV biometric block: the focus curve around the shot (from two samples on)
// over the shot's biometric row.
class TvShotReviewBlock : public QWidget
{
    Q_OBJECT

public:
    TvShotReviewBlock(ShotBioSnapshot snapshot, double unit, QWidget* parent = nullptr);

    void setInputs(ShotBioSnapshot snapshot, double unit);

    bool showsFocusTrace() const;
    TvShotBioRow* bioRow() const { return m_row; }
    // The trace's points in the trace area, 0 to 100 upward; empty without a trace.
    QList<QPointF> focusTrace(QSizeF area) const;
    // The shot's focus curve in cyan with the focus at the shot marked.
    target::BioCurvePainter focusCurvePainter() const;
    // How often the trace was asked to draw again.
    int traceRepaints() const { return m_traceRepaints; }

private:
    void applyInputs();

    ShotBioSnapshot m_snapshot;
    double m_unit;
    QWidget* m_trace;
    std::optional<target::BioCurvePainter> m_drawn;
    int m_traceRepaints = 0;
    TvShotBioRow* m_row;
};

} // namespace tarvex::target
