/*
 * Draws the calibration layer over a target face: an optional aim zone, every shot where it was
 * reported, and for a marked shot also the marked spot with a dashed line between the two. paint()
 * fixes one scale and one centre, and the helpers turn face coordinates into pixels with them
 * through toPixels. The drawing order decides what covers what: aim zone first, then the shots in
 * list order, then the ring around the selected shot. The helpers leave their pen and brush set,
 * so paint() wraps everything in save and restore.
 */
#include "target/ui/faces/calibration_overlay_painter.h"

#include "shell/readable_ink.h"
#include "target/ui/faces/face_drawing.h"
#include "target/ui/faces/face_geometry.h"

#include <QPainter>
#include <QPainterPath>

#include <array>
#include <cmath>

namespace tarvex::target
{

namespace
{

const QColor kSensorReported { 0xF4, 0x43, 0x36 };
const QColor kDopplerReported { 0xFF, 0x98, 0x00 };
const QColor kSensorMarked { 0x21, 0x96, 0xF3 };
const QColor kDopplerMarked { 0x4C, 0xAF, 0x50 };
const QColor kErrorLine { 0x75, 0x75, 0x75 };
const QColor kInnerZone { 0xFF, 0x98, 0x00 };
const QColor kOuterZone { 0x9C, 0x27, 0xB0 };

// Offsets from the face centre. Indexes 0 to 4 are the four diagonal zones and the centre, 5 to 8
// lie farther out on the axes; aimZoneColour splits the list at 4, so the order matters.
constexpr std::array<QPointF, CalibrationOverlayPainter::kAimZoneCount> kAimZones { QPointF(-30, -30),
    QPointF(30, -30), QPointF(30, 30), QPointF(-30, 30), QPointF(0, 0), QPointF(0, -55), QPointF(55, 0),
    QPointF(0, 55), QPointF(-55, 0) };

constexpr double kMarkerRadiusMm = 2.25;
constexpr double kAimZoneRadiusMm = 20.0;
constexpr double kDashPx = 4.0;
constexpr double kDashPeriodPx = 7.0;

QColor withAlpha(QColor colour, int alpha)
{
    colour.setAlpha(alpha);
    return colour;
}

// The y axis is not flipped, so a positive y lies below the centre. At a scale of 2 the point (30,
// -30) lands 60 pixels to the right of the centre and 60 above it.
QPointF toPixels(QPointF faceCentre, double x, double y, double scale)
{
    return faceCentre + QPointF(x * scale, y * scale);
}

} // namespace

// An index out of range gives (0, 0), which is also the real centre of zone 4, so the result alone
// does not tell a bad index; drawAimZone checks the range itself first.
QPointF CalibrationOverlayPainter::aimZoneCentre(int index)
{
    return index >= 0 && index < kAimZoneCount ? kAimZones[static_cast<std::size_t>(index)] : QPointF();
}

QColor CalibrationOverlayPainter::aimZoneColour(int index)
{
    return index <= 4 ? kInnerZone : kOuterZone;
}

CalibrationOverlayPainter::CalibrationOverlayPainter(Inputs inputs)
    : m_inputs(std::move(inputs))
{
}

void CalibrationOverlayPainter::paint(QPainter& painter, QSizeF size) const
{
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    // The scale depends on the width alone, while the centre uses both sides.
    const double s = faceScale(m_inputs.eventType, size.width(), clampFaceZoom(m_inputs.zoom));
    const QPointF centre(size.width() / 2.0, size.height() / 2.0);
    if (m_inputs.showAimZone && m_inputs.aimZoneIndex) {
        drawAimZone(painter, centre, *m_inputs.aimZoneIndex, s);
    }
    const double radius = kMarkerRadiusMm * s;
    for (const CalibrationShot& shot : m_inputs.calibrationShots) {
        const bool sensor = shot.type == CalibrationShotType::sensorOffset;
        const QString label = QString::number(shot.number);
        drawCalibrationMarker(
            painter, centre, sensor ? kSensorReported : kDopplerReported, label, shot.x, shot.y, s, radius);
        // isMarked() has to mean that both marked coordinates are set, since they are read here
        // without a further check.
        if (shot.isMarked()) {
            drawCalibrationMarker(painter, centre, sensor ? kSensorMarked : kDopplerMarked, label,
                *shot.markedX, *shot.markedY, s, radius);
            drawCalibrationErrorLine(painter, centre, shot.x, shot.y, *shot.markedX, *shot.markedY, s);
        }
    }
    const std::optional<int> selected = m_inputs.selectedShotNumber;
    // The selected number counts from 1 through the list, so 3 picks element 2. A number beyond
    // the end, such as one kept from a longer list, draws no ring.
    if (selected && *selected >= 1 && *selected <= m_inputs.calibrationShots.size()) {
        const CalibrationShot& shot = m_inputs.calibrationShots[*selected - 1];
        const QColor ring
            = shot.type == CalibrationShotType::sensorOffset ? kSensorReported : kDopplerReported;
        painter.setPen(QPen(withAlpha(ring, 120), 1.5));
        painter.setBrush(Qt::NoBrush);
        const double ringRadius = 2.0 * radius;
        // The ring goes around the reported position, even when the shot has a marked one too.
        painter.drawEllipse(toPixels(centre, shot.x, shot.y, s), ringRadius, ringRadius);
    }
    painter.restore();
}

void CalibrationOverlayPainter::drawAimZone(QPainter& painter, QPointF faceCentre, int index, double scale)
{
    if (index < 0 || index >= kAimZoneCount) {
        return;
    }
    const QPointF zone = aimZoneCentre(index);
    const QPointF at = toPixels(faceCentre, zone.x(), zone.y(), scale);
    const double r = kAimZoneRadiusMm * scale;
    const QColor colour = aimZoneColour(index);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withAlpha(colour, 30));
    painter.drawEllipse(at, r, r);
    painter.setPen(QPen(withAlpha(colour, 80), 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(at, r, r);
}

void CalibrationOverlayPainter::drawCalibrationMarker(QPainter& painter, QPointF faceCentre,
    const QColor& colour, const QString& label, double x, double y, double scale, double radius)
{
    const QPointF at = toPixels(faceCentre, x, y, scale);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(at, radius, radius);
    painter.setPen(QPen(Qt::white, 0.8));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(at, radius, radius);
    // readableInkOn is asked only for an opaque fill; under a translucent one the face shows
    // through and the real background is not known here, so the label is white.
    face_drawing::drawCentredText(painter, at, label, 1.2 * radius, true,
        colour.alpha() == 255 ? shell::readableInkOn(Qt::white, colour) : QColor(Qt::white));
}

void CalibrationOverlayPainter::drawCalibrationErrorLine(
    QPainter& painter, QPointF faceCentre, double x, double y, double markedX, double markedY, double scale)
{
    const QPointF p = toPixels(faceCentre, x, y, scale);
    const QPointF q = toPixels(faceCentre, markedX, markedY, scale);
    const double length = std::hypot(q.x() - p.x(), q.y() - p.y());
    // Points less than a pixel apart get no line, which also protects the division below. The
    // negated test catches a NaN length as well, which a plain "less than" would let through.
    if (!(length >= 1.0)) {
        return;
    }
    const QPointF u = (q - p) / length;
    QPainterPath dashes;
    // A dash of 4 pixels starts every 7, and the last one is cut at the end point: a length of 10
    // gives dashes from 0 to 4 and from 7 to 10. The pattern is in pixels, so zooming does not
    // stretch it.
    for (double a = 0.0; a < length; a += kDashPeriodPx) {
        dashes.moveTo(p + u * a);
        dashes.lineTo(p + u * std::min(a + kDashPx, length));
    }
    painter.setPen(QPen(kErrorLine, 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(dashes);
}

bool CalibrationOverlayPainter::differsFrom(const TargetPainter& previous) const
{
    const auto* other = dynamic_cast<const CalibrationOverlayPainter*>(&previous);
    // Every input counts, the shots by content: marking a shot in place must show.
    const Inputs& a = m_inputs;
    // A painter of another kind fails the cast and counts as different. A new field in Inputs has
    // to be added to this chain too.
    return !other || other->m_inputs.calibrationShots != a.calibrationShots
        || other->m_inputs.selectedShotNumber != a.selectedShotNumber || other->m_inputs.zoom != a.zoom
        || other->m_inputs.eventType != a.eventType || other->m_inputs.showAimZone != a.showAimZone
        || other->m_inputs.aimZoneIndex != a.aimZoneIndex;
}

} // namespace tarvex::target
