/*
 * Converts millimetres on a target face into pixels in a box: a caller takes a scale from the
 * event or the target type, then passes it with the same box to targetPlanePoint.
 */
#include "analysis/painters/target_plane_scale.h"

#include "target/ui/faces/face_geometry.h"
#include "target/ui/faces/painter_factory.h"

namespace tarvex::analysis
{

double pixelsPerMm(training::EventType event, double boxWidth, double zoom)
{
    return target::faceScale(event, boxWidth, zoom);
}

double pixelsPerMmForTarget(training::TargetType targetType, double boxWidth, double zoom)
{
    const auto face = [targetType] {
        switch (targetType) {
        case training::TargetType::airPistol:
            return target::TargetFace::airPistol10m;
        case training::TargetType::airRifle:
            return target::TargetFace::airRifle10m;
        case training::TargetType::smallbore:
            return target::TargetFace::rifle50m;
        // custom leaves the switch and shares the precision face with a value outside the
        // enumerators.
        case training::TargetType::custom:
            break;
        }
        return target::TargetFace::precision;
    }();
    return target::faceGeometry(face).scale(boxWidth, zoom);
}

double shotCalibreMm(training::EventType event)
{
    if (event == training::EventType::airPistol10m || event == training::EventType::airRifle10m) {
        return 4.5;
    }
    return target::calibreFor(event);
}

// The box centre is the target centre and y is not flipped: at 6.25 pixels per millimetre in a 300
// box, (-4, 0) lands at (125, 150).
QPointF targetPlanePoint(QPointF millimetres, QSizeF box, double pixelsPerMillimetre)
{
    return { box.width() / 2.0 + millimetres.x() * pixelsPerMillimetre,
        box.height() / 2.0 + millimetres.y() * pixelsPerMillimetre };
}

} // namespace tarvex::analysis
