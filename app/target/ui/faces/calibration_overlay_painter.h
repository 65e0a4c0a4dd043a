#pragma once

#include "target/calibration_shot.h"
#include "target/ui/faces/target_painter.h"
#include "training/event_type.h"

#include <QColor>
#include <QList>
#include <QPointF>

#include <optional>

namespace tarvex::target
{

// The calibration wizard's layer over a face of the same size and zoom: the
// aim zone of the current step, each shot where the target reported it and
// where the user marked it, a dashed line between the two, and a ring around
// the selected shot. No background.
class CalibrationOverlayPainter final : public TargetPainter
{
public:
    struct Inputs {
        QList<CalibrationShot> calibrationShots {};
        // 1-based position in the list.
        std::optional<int> selectedShotNumber {};
        double zoom = 1.0;
        training::EventType eventType = training::EventType::airPistol10m;
        bool showAimZone = false;
        std::optional<int> aimZoneIndex {};
    };

    static constexpr int kAimZoneCount = 9;
    // Millimetres from the face centre, y downward.
    static QPointF aimZoneCentre(int index);
    static QColor aimZoneColour(int index);

    explicit CalibrationOverlayPainter(Inputs inputs);

    void paint(QPainter& painter, QSizeF size) const override;
    bool differsFrom(const TargetPainter& previous) const override;

    static void drawAimZone(QPainter& painter, QPointF faceCentre, int index, double scale);
    static void drawCalibrationMarker(QPainter& painter, QPointF faceCentre, const QColor& colour,
        const QString& label, double x, double y, double scale, double radius);
    static void drawCalibrationErrorLine(QPainter& painter, QPointF faceCentre, double x, double y,
        double markedX, double markedY, double scale);

private:
    Inputs m_inputs;
};

} // namespace tarvex::target
