#pragma once

#include "target/shot_bio_snapshot.h"

#include <QWidget>

class QLabel;

namespace tarvex::target
{

// The review face of the TV biometric block: the focus trace around the
// shot (with more than three samples) over a row of the values at the shot.
class TvShotReviewCard : public QWidget
{
    Q_OBJECT

public:
    TvShotReviewCard(ShotBioSnapshot snapshot, double unit, QWidget* parent = nullptr);

    void setInputs(ShotBioSnapshot snapshot, double unit);

    bool showsFocusTrace() const;
    // The trace's points in the trace area, 0 to 100 upward; empty without a trace.
    QList<QPointF> focusTrace(QSizeF area) const;

private:
    void applyInputs();

    ShotBioSnapshot m_snapshot;
    double m_unit;
    QWidget* m_trace;
    QLabel* m_focus;
    QLabel* m_bpm;
    QLabel* m_blink;
};

} // namespace tarvex::target
