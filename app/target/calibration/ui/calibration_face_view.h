#pragma once

#include "target/calibration_shot.h"
#include "target/ui/faces/calibration_overlay_painter.h"
#include "training/event_type.h"

#include <QList>
#include <QPointF>
#include <QWidget>

#include <memory>
#include <optional>

namespace tarvex::target::calibration
{

// The wizard's square face with its calibration layer. While tapping marks, a press reports the
// millimetre position under it (wizard frame, y downward) at the scale the layer draws with.
class CalibrationFaceView : public QWidget
{
    Q_OBJECT

public:
    CalibrationFaceView(training::EventType eventType, bool paperTint, QWidget* parent = nullptr);

    void setOverlay(CalibrationOverlayPainter::Inputs inputs);
    void setTapMarks(bool on) { m_tapMarks = on; }
    // Millimetres from the centre for a point of the widget.
    QPointF millimetresAt(QPointF pixel) const;
    // Pixels for a millimetre position, the inverse of millimetresAt.
    QPointF pixelsAt(double x, double y) const;
    double pixelsPerMm() const;

    QSize sizeHint() const override { return { 400, 400 }; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width; }

Q_SIGNALS:
    void tapped(QPointF millimetres);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    double side() const;
    QPointF squareOrigin() const;

    training::EventType m_eventType;
    bool m_paperTint;
    bool m_tapMarks = false;
    std::unique_ptr<CalibrationOverlayPainter> m_overlay;
    CalibrationOverlayPainter::Inputs m_inputs;
};

} // namespace tarvex::target::calibration
