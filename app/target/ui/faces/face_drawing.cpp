/*
 * Draws target faces and the shots on them with QPainter, working from millimetre geometry times a
 * scale s in pixels per millimetre. A whole face is painted in two layers, backdrop then marks,
 * and both derive the scale and centre from the view size and zoom, so they line up only when
 * given the same values. The black, the ring lines and the ring numbers are first tested against
 * the part of the raster that can be seen. The smaller drawing steps leave their pen and brush set
 * on the painter; the layer functions save and restore its state around them.
 */
#include "target/ui/faces/face_drawing.h"

#include "shell/readable_ink.h"
#include "target/ui/faces/zoom_clamp_log.h"

#include <QFont>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <optional>

namespace tarvex::target::face_drawing
{

namespace
{

// Fonts are laid out at this pixel size and scaled, since pixel sizes are whole numbers.
constexpr int kLayoutPixelSize = 100;

// Takes a diameter, where the fill helpers below take a radius. The pen straddles the circle, so
// half the line width falls outside the given diameter.
void strokeCircle(QPainter& painter, QPointF centre, double diameterPx, const QColor& colour, double widthPx)
{
    painter.setPen(QPen(colour, widthPx));
    painter.setBrush(Qt::NoBrush);
    const double r = diameterPx / 2.0;
    painter.drawEllipse(centre, r, r);
}

void fillCircle(QPainter& painter, QPointF centre, double radiusPx, const QColor& colour)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(centre, radiusPx, radiusPx);
}

void fillAndStrokeCircle(
    QPainter& painter, QPointF at, double radius, const QColor& fill, const QColor& outline, double width)
{
    fillCircle(painter, at, radius, fill);
    painter.setPen(QPen(outline, width));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(at, radius, radius);
}

// What of the painter's raster a drawing can still reach, in the painter's own coordinates. A
// zoomed face draws rings many times the view's size; those wholly outside it are left out, which
// changes no pixel. Only a raster is known: a picture or a document keeps everything for later.
struct RasterReach {
    QRectF rect;
    // Antialiased edges spread up to a pixel; two keep clear of rounding.
    double margin = 0.0;

    // Whether the band between the two radii around centre misses the reach.
    bool missesBand(QPointF centre, double inner, double outer) const
    {
        // Distance from centre to the nearest point of the rectangle along x, which is 0 when
        // centre lies between its left and right edges.
        const double nearX = std::max({ rect.left() - centre.x(), 0.0, centre.x() - rect.right() });
        const double nearY = std::max({ rect.top() - centre.y(), 0.0, centre.y() - rect.bottom() });
        // The farthest point of a rectangle is a corner, so the larger distance on each axis is
        // taken.
        const double farX = std::max(std::abs(centre.x() - rect.left()), std::abs(centre.x() - rect.right()));
        const double farY = std::max(std::abs(centre.y() - rect.top()), std::abs(centre.y() - rect.bottom()));
        // Missed either because the band ends before the rectangle begins or because the whole
        // rectangle fits in the hole. With a rectangle of 100 by 100, centre in its middle and
        // margin 2, the far corner is 70.7 away: a band from radius 80 is skipped, since 78 >
        // 70.7. A disc passes inner 0, so only the first test can skip it.
        return outer + margin < std::hypot(nearX, nearY) || inner - margin > std::hypot(farX, farY);
    }
    bool missesBox(QPointF centre, double halfSide) const
    {
        const double half = halfSide + margin;
        return !rect.intersects(QRectF(centre.x() - half, centre.y() - half, 2 * half, 2 * half));
    }
};

// Maps the device's rectangle back into the painter's coordinates and narrows it to the clip. No
// value means that nothing is known to be out of reach, so callers must then draw everything.
std::optional<RasterReach> rasterReach(const QPainter& painter)
{
    QPaintEngine* engine = painter.paintEngine();
    QPaintDevice* device = painter.device();
    if (engine == nullptr || device == nullptr || engine->type() != QPaintEngine::Raster) {
        return std::nullopt;
    }
    const QTransform transform = painter.combinedTransform();
    const double scaleX = std::abs(transform.m11());
    const double scaleY = std::abs(transform.m22());
    // With rotation or shear, m11 and m22 are no longer the scale, and a zero scale has no
    // inverse. Written as !(x > 0) so that NaN is turned away too.
    if (transform.type() > QTransform::TxScale || !(scaleX > 0.0) || !(scaleY > 0.0)) {
        return std::nullopt;
    }
    QRectF rect = transform.inverted().mapRect(QRectF(0, 0, device->width(), device->height()));
    // clipBoundingRect is in logical coordinates, so it can be intersected only after the device
    // rectangle has been mapped back.
    if (painter.hasClipping()) {
        rect &= painter.clipBoundingRect();
    }
    if (rect.isEmpty()) {
        return std::nullopt;
    }
    // Two device pixels in painter units: at a scale of 0.5 that is 4 units. The smaller of the
    // two scales gives the wider margin, which then serves both axes.
    return RasterReach { rect, 2.0 / std::min(scaleX, scaleY) };
}

const QColor kGroupBlue { 0x21, 0x96, 0xF3 };
const QColor kGroupRed { 0xF4, 0x43, 0x36 };
const QColor kGroupGreen { 0x4C, 0xAF, 0x50 };

} // namespace

void drawCentredText(
    QPainter& painter, QPointF centre, const QString& text, double pixelSize, bool bold, const QColor& colour)
{
    // A size of zero, below zero or NaN draws nothing, which also keeps a useless scale off the
    // painter.
    if (!(pixelSize > 0.0) || text.isEmpty()) {
        return;
    }
    QFont font = painter.font();
    font.setPixelSize(kLayoutPixelSize);
    font.setBold(bold);
    // A size of 12.5 gives k = 0.125, so fractional sizes survive although the font itself is laid
    // out at 100.
    const double k = pixelSize / kLayoutPixelSize;
    painter.save();
    // Translate before scale: the other way round, k would shrink the centre's coordinates as
    // well.
    painter.translate(centre);
    painter.scale(k, k);
    painter.setFont(font);
    painter.setPen(colour);
    // Far larger than a short label and symmetric about the origin, so AlignCenter puts the text
    // on the point.
    constexpr double box = 20.0 * kLayoutPixelSize;
    painter.drawText(QRectF(-box / 2.0, -box / 2.0, box, box), Qt::AlignCenter, text);
    painter.restore();
}

void fillBackground(QPainter& painter, QSizeF size, bool paperTint)
{
    painter.fillRect(QRectF(QPointF(0, 0), size), paperTint ? kPaperCream : kPaperWhite);
}

void drawBlack(QPainter& painter, const FaceGeometry& face, QPointF centre, double s)
{
    const double radius = face.blackDiameter / 2.0 * s;
    const std::optional<RasterReach> reach = rasterReach(painter);
    if (reach && reach->missesBand(centre, 0.0, radius)) {
        return;
    }
    fillCircle(painter, centre, radius, Qt::black);
}

void drawRings(QPainter& painter, const FaceGeometry& face, QPointF centre, double s)
{
    const std::optional<RasterReach> reach = rasterReach(painter);
    const double lineWidth = face.lineWidth * s;
    for (const FaceGeometry::RingLine& line : face.lines) {
        const double radius = line.diameter * s / 2.0;
        // The line reaches half its width to either side of the radius, so the band tested is the
        // stroke itself and not just the circle.
        if (reach && reach->missesBand(centre, radius - lineWidth / 2.0, radius + lineWidth / 2.0)) {
            continue;
        }
        strokeCircle(painter, centre, line.diameter * s, line.colour, lineWidth);
    }
    // Painted after the lines, over the 10 ring's own stroke. On the air rifle the dot's radius is
    // 0.25 mm and that white stroke, 0.2 mm wide, carries the white out to 0.35 mm.
    if (face.tenDotDiameter > 0.0
        && !(reach && reach->missesBand(centre, 0.0, face.tenDotDiameter / 2.0 * s))) {
        fillCircle(painter, centre, face.tenDotDiameter / 2.0 * s, Qt::white);
    }
    const double size = face.numberSize * s;
    // A number's glyphs stay well inside a square of three times its size.
    const auto drawNumber = [&](QPointF at, const QString& text, const FaceGeometry::RingNumber& number) {
        if (reach && reach->missesBox(at, 1.5 * size)) {
            return;
        }
        drawCentredText(painter, at, text, size, face.boldNumbers, number.colour);
    };
    for (const FaceGeometry::RingNumber& number : face.numbers) {
        const QString text = QString::number(number.number);
        const double r = number.radius * s;
        // y grows downward, so -r is above the centre.
        drawNumber(centre + QPointF(0, -r), text, number);
        if (face.numbersOnFourSides) {
            drawNumber(centre + QPointF(r, 0), text, number);
        }
        drawNumber(centre + QPointF(0, r), text, number);
        if (face.numbersOnFourSides) {
            drawNumber(centre + QPointF(-r, 0), text, number);
        }
    }
}

// The bars are 5 mm high and run from 125 to 250 mm either side of the centre. They have to follow
// drawRings, because they cover the ring lines they cross.
void drawBars(QPainter& painter, const FaceGeometry& face, QPointF centre, double s)
{
    if (!face.hasBars) {
        return;
    }
    const double halfHeight = 2.5 * s;
    painter.fillRect(QRectF(QPointF(centre.x() - 250.0 * s, centre.y() - halfHeight),
                         QPointF(centre.x() - 125.0 * s, centre.y() + halfHeight)),
        Qt::white);
    painter.fillRect(QRectF(QPointF(centre.x() + 125.0 * s, centre.y() - halfHeight),
                         QPointF(centre.x() + 250.0 * s, centre.y() + halfHeight)),
        Qt::white);
}

void drawShots(QPainter& painter, const QList<training::Shot>& shots, QPointF centre, double s,
    const ShotMarkers& markers)
{
    const double radiusMm = markers.diameterMm / 2.0;
    const double radius = radiusMm * s;
    // The label follows the marker's size: a 4.5 mm marker has a radius of 2.25 mm and a label of
    // 2.7 mm.
    const double labelSize = 1.2 * radiusMm * s;
    for (qsizetype i = 0; i < shots.size(); ++i) {
        const training::Shot& shot = shots[i];
        // Recovery's stand-ins for lost shots are not drawn; the real shots keep their numbers.
        if (shot.isPlaceholder()) {
            continue;
        }
        // Goes by position in the list, so when the list ends in a placeholder no marker takes the
        // last shot's colour.
        const bool last = i == shots.size() - 1;
        const QColor colour = markers.allShots.value_or(last ? kLastShot : markers.otherShot);
        const QPointF at = centre + QPointF(shot.x * s, shot.y * s);
        fillCircle(painter, at, radius, colour);
        // Sighting shots and placeholders count towards i as well: a match shot at index 2 with an
        // offset of 10 is labelled 13.
        const QString label = shot.type == training::ShotType::sighting
            ? QStringLiteral("S")
            : QString::number(i + 1 + markers.numberOffset);
        // White reads at 2.1 to 2.8 : 1 on the lighter markers (the last shot's green, the TV's blue and
        // orange).
        drawCentredText(painter, at, label, labelSize, true,
            colour.alpha() == 255 ? shell::readableInkOn(kShotLabel, colour) : kShotLabel);
    }
}

// Replaces the colour's alpha, it does not multiply it. The colour is a copy, so shared constants
// passed in stay as they are.
QColor withOpacity(QColor colour, double alpha)
{
    colour.setAlphaF(static_cast<float>(std::clamp(alpha, 0.0, 1.0)));
    return colour;
}

void drawThresholdCircle(QPainter& painter, QPointF at, double thresholdDiameter, double s)
{
    fillAndStrokeCircle(painter, at, thresholdDiameter / 2.0 * s, withOpacity(kGroupBlue, 0.1),
        withOpacity(kGroupBlue, 0.5), 1.5 * s);
}

void drawGroupTarget(QPainter& painter, QPointF centre, double s, const training::EnclosingCircle& group,
    double thresholdDiameter, bool groupCircle)
{
    const QPointF at = centre + QPointF(group.centreX * s, group.centreY * s);
    drawThresholdCircle(painter, at, thresholdDiameter, s);
    if (groupCircle) {
        // The radius is doubled to compare diameters. With a threshold of 20, a group of radius 11
        // is red (20 < 22) and one of radius 10, exactly on the threshold, is green.
        const QColor colour = thresholdDiameter < 2.0 * group.radius ? kGroupRed : kGroupGreen;
        fillAndStrokeCircle(
            painter, at, group.radius * s, withOpacity(colour, 0.08), withOpacity(colour, 0.8), 2.0 * s);
    }
    // The cross comes last so that neither tinted circle dulls it.
    painter.setPen(QPen(withOpacity(Qt::white, 0.5), 0.5 * s));
    const double arm = 2.0 * s;
    painter.drawLine(at - QPointF(arm, 0), at + QPointF(arm, 0));
    painter.drawLine(at - QPointF(0, arm), at + QPointF(0, arm));
}

// Both legs are a tenth of the width, whatever the height: at 300 pixels wide the corners are
// (300, 0), (300, 30) and (270, 0).
void drawSightingMark(QPainter& painter, QSizeF size, const QColor& colour)
{
    const double w = size.width();
    QPainterPath triangle;
    triangle.moveTo(w, 0);
    triangle.lineTo(w, 0.1 * w);
    triangle.lineTo(0.9 * w, 0);
    triangle.closeSubpath();
    painter.fillPath(triangle, colour);
}

void drawPlainFace(QPainter& painter, TargetFace face, QSizeF size, double zoom, bool paperTint,
    const QList<training::Shot>& shots, const ShotMarkers& markers, bool sightingMark,
    const QColor& sightingColour)
{
    // Clamped (and an invalid zoom logged) once for both layers.
    const double clamped = clampZoomFor(face, zoom);
    // The backdrop must come first, since its opaque background would cover the marks.
    drawPlainBackdrop(painter, face, size, clamped, paperTint);
    drawPlainMarks(painter, face, size, clamped, shots, markers, sightingMark, sightingColour);
}

void drawPlainBackdrop(QPainter& painter, TargetFace face, QSizeF size, double zoom, bool paperTint)
{
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const FaceGeometry& geometry = faceGeometry(face);
    // Only the width sets the scale; the height merely moves the centre, so a view that is not
    // square does not distort the face.
    const double s = geometry.scale(size.width(), clampZoomFor(face, zoom));
    const QPointF centre(size.width() / 2.0, size.height() / 2.0);
    fillBackground(painter, size, paperTint);
    drawBlack(painter, geometry, centre, s);
    drawRings(painter, geometry, centre, s);
    drawBars(painter, geometry, centre, s);
    painter.restore();
}

// Paints no background, so it can go over a stored backdrop. Shots land on the right rings only if
// face, size and zoom are those the backdrop was drawn with.
void drawPlainMarks(QPainter& painter, TargetFace face, QSizeF size, double zoom,
    const QList<training::Shot>& shots, const ShotMarkers& markers, bool sightingMark,
    const QColor& sightingColour)
{
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const FaceGeometry& geometry = faceGeometry(face);
    const double s = geometry.scale(size.width(), clampZoomFor(face, zoom));
    const QPointF centre(size.width() / 2.0, size.height() / 2.0);
    drawShots(painter, shots, centre, s, markers);
    if (sightingMark) {
        drawSightingMark(painter, size, sightingColour);
    }
    painter.restore();
}

QString realText(double value)
{
    if (std::isnan(value)) {
        return QStringLiteral("NaN");
    }
    if (std::isinf(value)) {
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    }
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    // Whole numbers come out bare, so 12 becomes "12.0". Text with an exponent is left alone, as
    // ".0" after the exponent would no longer read as a number.
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e'))) {
        text += QStringLiteral(".0");
    }
    return text;
}

void drawOpponentMarks(QPainter& painter, const QList<training::Shot>& shots, QPointF centre, double s, double pulse)
{
    static const QColor opponentBlue { 0x21, 0x96, 0xF3 };
    const qsizetype n = shots.size();
    const double r = 2.25 * s;
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    // Signed arithmetic lets n - 2 go below zero before it is raised to 0. Five shots draw indexes
    // 3 and 4, labelled 4 and 5; an empty list draws nothing.
    for (qsizetype i = std::max<qsizetype>(n - 2, 0); i < n; ++i) {
        const bool newest = i == n - 1;
        const QPointF at = centre + QPointF(shots[i].x * s, shots[i].y * s);
        // From pulse 0 to 1 the newest disc grows from r to 1.15 r and its opacity goes from 0.4
        // to 0.8. Its label keeps its size.
        const double radius = newest ? (1.0 + 0.15 * pulse) * r : r;
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(opponentBlue, newest ? 0.4 + 0.4 * pulse : 0.35));
        painter.drawEllipse(at, radius, radius);
        drawCentredText(painter, at, QString::number(i + 1), 1.1 * r, true, withOpacity(Qt::white, newest ? 0.9 : 0.6));
    }
    painter.restore();
}

} // namespace tarvex::target::face_drawing
