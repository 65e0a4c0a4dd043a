/*
 * Draws the kit's icons as strokes and a few fills, in whatever colour the caller gives. kitIcon()
 * wraps paintKitIcon() as a QIcon, and paintKitIcon() splits the icons in two: those from
 * KitIcon::head on scale themselves by the box's side, and the others go through paintLineIcon()
 * to paintOnGrid(). There the place of the value in the enum picks the painter, so the order of
 * the KitIcon enumerators is part of the logic. The grid shapes here use coordinates between 0 and
 * 24 with their centre near 12, 12, and y grows downwards.
 */
#include "shell/ui/icon_kit.h"

#include "shell/ui/icon_kit_choosers.h"
#include "shell/ui/icon_kit_figures.h"
#include "shell/ui/icon_kit_gear.h"
#include "shell/ui/icon_kit_sharing.h"
#include "shell/ui/icon_kit_signs.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tarvex::shell
{

namespace
{

// Filled parts take the pen's colour, so the grid painters need no colour argument and a fill
// cannot differ from its strokes.
QColor inkOf(const QPainter& p)
{
    return p.pen().color();
}

// A five-pointed star, its first point straight up.
QPainterPath starPath(QPointF centre, double outer, double inner)
{
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        const double radius = i % 2 == 0 ? outer : inner;
        // Ten corners 36 degrees apart alternate between the two radii. The angle starts at minus
        // 90 degrees because y grows downwards. With centre (12, 12.5) and radii 10 and 4.2, the
        // first corner is (12, 2.5) and the second about (14.5, 9.1).
        const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        const QPointF point(centre.x() + radius * std::cos(angle), centre.y() + radius * std::sin(angle));
        if (i == 0) {
            path.moveTo(point);
        } else {
            path.lineTo(point);
        }
    }
    path.closeSubpath();
    return path;
}

// The path is closed so that trophySolid can fill it. Its lowest point, (12, 15), is where
// cupStand() starts the stem, so the two have to move together.
QPainterPath cupPath()
{
    QPainterPath cup;
    cup.moveTo(7, 3);
    cup.lineTo(17, 3);
    cup.lineTo(17, 9);
    cup.cubicTo(17, 13, 14.5, 15, 12, 15);
    cup.cubicTo(9.5, 15, 7, 13, 7, 9);
    cup.closeSubpath();
    return cup;
}

// The cup's handles, stem and foot.
void cupStand(QPainter& p)
{
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock, hence the
    // factor 16 throughout. This handle runs from the top (90) through the left to the bottom; the
    // next one runs from the bottom (270) through the right to the top.
    p.drawArc(QRectF(3, 4, 5, 6), 90 * 16, 180 * 16);
    p.drawArc(QRectF(16, 4, 5, 6), 270 * 16, 180 * 16);
    p.drawLine(QPointF(12, 15), QPointF(12, 19));
    p.drawLine(QPointF(8, 21), QPointF(16, 21));
}

// The half is the length of one arm: 7 around (12, 12) gives strokes from 5 to 19.
void plusSign(QPainter& p, const QPointF& centre, double half)
{
    p.drawLine(centre - QPointF(half, 0), centre + QPointF(half, 0));
    p.drawLine(centre - QPointF(0, half), centre + QPointF(0, half));
}

void wifiArcs(QPainter& p, int arcs)
{
    for (int i = 0; i < arcs; ++i) {
        // The arcs share the centre (12, 19) with the dot and have radii 4, 8 and 12, each a
        // quarter circle about the upward direction. Three of them reach up to y 7. Two stop at y
        // 11, which leaves the room above where wifiSearch puts its lens.
        const double r = 4.0 + 4.0 * i;
        p.drawArc(QRectF(12 - r, 19 - r, 2 * r, 2 * r), 45 * 16, 90 * 16);
    }
    p.drawEllipse(QPointF(12, 19), 1.2, 1.2);
}

// The vector (dx, dy) points the way the arrow flies. Each wing goes back along it and equally far
// sideways, so the wings stand at 45 degrees to the shaft. Tip (20, 12) with (5, 0) gives wing
// ends at (15, 17) and (15, 7); a negative dx turns the head to the left.
void arrowHead(QPainter& p, QPointF tip, double dx, double dy)
{
    p.drawLine(tip, tip + QPointF(-dx - dy, -dy + dx));
    p.drawLine(tip, tip + QPointF(-dx + dy, -dy - dx));
}

void filledPath(QPainter& p, const QPainterPath& path)
{
    // Saving and restoring keeps the brush from filling the closed shapes drawn after this one.
    // The pen stays on, so the outline is stroked as well as filled.
    p.save();
    p.setBrush(inkOf(p));
    p.drawPath(path);
    p.restore();
}

// Like the other grid painters, this sets no pen and relies on the one it is handed. Closed shapes
// stay outlines as long as no brush is set.
void paintEntryIcon(QPainter& p, KitIcon icon)
{
    switch (icon) {
    case KitIcon::targetCross:
        p.drawEllipse(QPointF(12, 12), 8, 8);
        p.drawEllipse(QPointF(12, 12), 3.5, 3.5);
        // The four hair lines cross the outer ring, whose edge is at 4, and stop at 6, leaving 2.5
        // units clear before the inner ring.
        p.drawLine(QPointF(12, 1), QPointF(12, 6));
        p.drawLine(QPointF(12, 18), QPointF(12, 23));
        p.drawLine(QPointF(1, 12), QPointF(6, 12));
        p.drawLine(QPointF(18, 12), QPointF(23, 12));
        break;
    case KitIcon::remoteControl:
        p.drawRoundedRect(QRectF(7, 2, 10, 20), 2.5, 2.5);
        p.drawEllipse(QPointF(12, 7), 2, 2);
        p.drawLine(QPointF(10, 12), QPointF(14, 12));
        p.drawLine(QPointF(10, 15), QPointF(14, 15));
        p.drawLine(QPointF(10, 18), QPointF(14, 18));
        break;
    case KitIcon::tv:
        p.drawRoundedRect(QRectF(2, 4, 20, 13), 2, 2);
        p.drawLine(QPointF(8, 21), QPointF(16, 21));
        break;
    case KitIcon::liveTv:
        p.drawRoundedRect(QRectF(2, 7, 20, 14), 2, 2);
        // Both aerials end at (12, 7), on the top edge of the set, so they must move with the
        // rectangle's y.
        p.drawLine(QPointF(8, 2), QPointF(12, 7));
        p.drawLine(QPointF(16, 2), QPointF(12, 7));
        {
            QPainterPath play;
            play.moveTo(10, 11);
            play.lineTo(15, 14);
            play.lineTo(10, 17);
            play.closeSubpath();
            p.drawPath(play);
        }
        break;
    case KitIcon::trophy:
        p.drawPath(cupPath());
        cupStand(p);
        break;
    case KitIcon::trophySolid:
        // The medal final's cup is solid, the qualification's only outlined.
        p.setBrush(inkOf(p));
        p.drawPath(cupPath());
        // The brush is taken away again so that the solid colour belongs to the cup alone.
        p.setBrush(Qt::NoBrush);
        cupStand(p);
        break;
    case KitIcon::groups:
        p.drawEllipse(QPointF(12, 8), 3, 3);
        // Only the upper half of this ellipse is drawn, from y 18 up to 13 and back, which makes
        // the shoulders.
        p.drawArc(QRectF(6, 13, 12, 10), 0, 180 * 16);
        p.drawEllipse(QPointF(5, 10), 2, 2);
        p.drawEllipse(QPointF(19, 10), 2, 2);
        // The outer figures sweep 150 degrees and not 180; the missing 30 are on the side facing
        // the middle figure, which keeps their shoulders from running into its own.
        p.drawArc(QRectF(1, 14, 7, 7), 30 * 16, 150 * 16);
        p.drawArc(QRectF(16, 14, 7, 7), 0, 150 * 16);
        break;
    case KitIcon::dumbbell:
        p.drawLine(QPointF(6, 12), QPointF(18, 12));
        p.drawRoundedRect(QRectF(3, 7, 3, 10), 1, 1);
        p.drawRoundedRect(QRectF(18, 7, 3, 10), 1, 1);
        p.drawLine(QPointF(1.5, 10), QPointF(1.5, 14));
        p.drawLine(QPointF(22.5, 10), QPointF(22.5, 14));
        break;
    // The braces confine the path to this case. Without them the later case labels would jump past
    // its initialisation, which C++ rejects.
    case KitIcon::schoolCap: {
        QPainterPath board;
        board.moveTo(12, 4);
        board.lineTo(23, 9);
        board.lineTo(12, 14);
        board.lineTo(1, 9);
        board.closeSubpath();
        p.drawPath(board);
        // Starting at 180 and sweeping another 180 gives the lower half, from (6, 13) through (12,
        // 18) to (18, 13): the cap under the board.
        p.drawArc(QRectF(6, 8, 12, 10), 180 * 16, 180 * 16);
        p.drawLine(QPointF(21, 10), QPointF(21, 16));
        break;
    }
    case KitIcon::house: {
        QPainterPath roof;
        roof.moveTo(3, 11);
        roof.lineTo(12, 3);
        roof.lineTo(21, 11);
        p.drawPath(roof);
        p.drawRect(QRectF(6, 10, 12, 11));
        p.drawRect(QRectF(10.5, 15, 3, 6));
        break;
    }
    case KitIcon::arrowBack:
        p.drawLine(QPointF(20, 12), QPointF(5, 12));
        p.drawLine(QPointF(11, 6), QPointF(5, 12));
        p.drawLine(QPointF(11, 18), QPointF(5, 12));
        break;
    case KitIcon::person:
        p.drawEllipse(QPointF(12, 8), 4, 4);
        // The rectangle reaches down to 28, beyond the grid, but the upper half drawn here ends at
        // y 21. The same trick gives the other persons their shoulders.
        p.drawArc(QRectF(4, 14, 16, 14), 0, 180 * 16);
        break;
    case KitIcon::personAdd:
        p.drawEllipse(QPointF(10, 8), 4, 4);
        p.drawArc(QRectF(2, 14, 16, 14), 0, 180 * 16);
        p.drawLine(QPointF(20, 6), QPointF(20, 12));
        p.drawLine(QPointF(17, 9), QPointF(23, 9));
        break;
    case KitIcon::personSearch:
        p.drawEllipse(QPointF(9, 8), 3.5, 3.5);
        p.drawArc(QRectF(2.5, 14, 13, 10), 0, 180 * 16);
        p.drawEllipse(QPointF(18, 15), 3, 3);
        p.drawLine(QPointF(20.2, 17.2), QPointF(22.5, 19.5));
        break;
    case KitIcon::medal:
        p.drawLine(QPointF(8, 2), QPointF(11, 10));
        p.drawLine(QPointF(16, 2), QPointF(13, 10));
        p.drawEllipse(QPointF(12, 15), 6, 6);
        // The star's outer radius of 3 is half the disc's 6, so it stays well inside the rim.
        p.drawPath(starPath(QPointF(12, 15), 3, 1.3));
        break;
    case KitIcon::stars:
        p.drawPath(starPath(QPointF(9, 13), 7, 3));
        p.drawPath(starPath(QPointF(19, 6), 3.5, 1.5));
        break;
    case KitIcon::chart:
        p.drawLine(QPointF(3, 21), QPointF(21, 21));
        p.drawRect(QRectF(5, 13, 3, 8));
        p.drawRect(QRectF(10.5, 8, 3, 13));
        p.drawRect(QRectF(16, 4, 3, 17));
        break;
    case KitIcon::book:
        p.drawRoundedRect(QRectF(5, 3, 14, 18), 1.5, 1.5);
        p.drawLine(QPointF(8, 3), QPointF(8, 21));
        p.drawLine(QPointF(11, 8), QPointF(16, 8));
        p.drawLine(QPointF(11, 11), QPointF(16, 11));
        break;
    case KitIcon::history:
        // A negative sweep runs clockwise: from 200 degrees through 300 to 260. That leaves a 60
        // degree gap at the lower left, beside the arrow strokes that follow.
        p.drawArc(QRectF(3, 3, 18, 18), 200 * 16, -300 * 16);
        p.drawLine(QPointF(3.5, 9), QPointF(3.5, 14));
        p.drawLine(QPointF(3.5, 14), QPointF(8, 13));
        p.drawLine(QPointF(12, 7), QPointF(12, 12));
        p.drawLine(QPointF(12, 12), QPointF(15.5, 14));
        break;
    case KitIcon::play: {
        QPainterPath triangle;
        triangle.moveTo(7, 4);
        triangle.lineTo(19, 12);
        triangle.lineTo(7, 20);
        triangle.closeSubpath();
        p.drawPath(triangle);
        break;
    }
    case KitIcon::info:
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.drawLine(QPointF(12, 11), QPointF(12, 17));
        // A point has no size of its own, so the dot grows and shrinks with the pen's width. The
        // warning and error signs make their dots the same way.
        p.drawPoint(QPointF(12, 7.5));
        break;
    case KitIcon::globe:
        p.drawEllipse(QPointF(12, 12), 9, 9);
        // The narrow ellipse has the same vertical radius as the circle, 9, so it meets it at the
        // top and bottom like a meridian.
        p.drawEllipse(QPointF(12, 12), 4, 9);
        p.drawLine(QPointF(3, 12), QPointF(21, 12));
        break;
    case KitIcon::telephone: {
        QPainterPath handset;
        handset.moveTo(6, 3);
        handset.lineTo(9, 3);
        handset.lineTo(10.5, 8);
        handset.lineTo(8.5, 10);
        handset.cubicTo(10, 13, 11, 14, 14, 15.5);
        handset.lineTo(16, 13.5);
        handset.lineTo(21, 15);
        handset.lineTo(21, 18);
        handset.cubicTo(21, 20, 19, 21, 17, 21);
        handset.cubicTo(10, 20, 4, 14, 3, 7);
        // The last curve returns to the starting point (6, 3), which closes the outline without a
        // closeSubpath(). If the start moves, this end must follow.
        handset.cubicTo(3, 5, 4, 3, 6, 3);
        p.drawPath(handset);
        break;
    }
    case KitIcon::openExternal:
        p.drawLine(QPointF(13, 4), QPointF(20, 4));
        p.drawLine(QPointF(20, 4), QPointF(20, 11));
        p.drawLine(QPointF(20, 4), QPointF(11, 13));
        p.drawPolyline(
            QPolygonF({ QPointF(10, 5), QPointF(4, 5), QPointF(4, 20), QPointF(19, 20), QPointF(19, 14) }));
        break;
    // An icon routed here without a case of its own leaves its box blank and raises no error. The
    // same holds for the default in the other painters below.
    default:
        break;
    }
}

void paintAccountOrCardIcon(QPainter& p, KitIcon icon)
{
    switch (icon) {
    case KitIcon::google:
        // A "G": an open ring with its bar.
        p.drawArc(QRectF(4, 4, 16, 16), 45 * 16, 300 * 16);
        // The ring stops at 345 degrees and starts at 45, leaving 60 degrees open on the right.
        // The bar lies in that opening and ends at x 20, the ring's right edge.
        p.drawLine(QPointF(12, 12), QPointF(20, 12));
        break;
    case KitIcon::phone:
        p.drawRoundedRect(QRectF(7, 2.5, 10, 19), 2, 2);
        p.drawLine(QPointF(10.5, 18.5), QPointF(13.5, 18.5));
        break;
    case KitIcon::mail:
        p.drawRoundedRect(QRectF(3, 6, 18, 13), 2, 2);
        p.drawPolyline(QPolygonF({ QPointF(3.5, 7), QPointF(12, 13), QPointF(20.5, 7) }));
        break;
    case KitIcon::mailRead:
        p.drawPolyline(QPolygonF({ QPointF(3, 10), QPointF(12, 4), QPointF(21, 10) }));
        p.drawRoundedRect(QRectF(3, 10, 18, 10), 1.5, 1.5);
        p.drawPolyline(QPolygonF({ QPointF(8.5, 12.5), QPointF(11, 15), QPointF(15.5, 10.5) }));
        break;
    case KitIcon::manageAccounts: {
        p.drawEllipse(QRectF(5.5, 3.5, 8, 8));
        QPainterPath body;
        body.moveTo(2.5, 20.5);
        body.cubicTo(2.5, 15, 6, 13.5, 9.5, 13.5);
        body.lineTo(11, 13.5);
        p.drawPath(body);
        p.drawEllipse(QRectF(15, 15, 4.5, 4.5));
        // Four angles 45 degrees apart, each drawn on both sides of the centre, make the eight
        // teeth of a small gear. They run from radius 2.8 to 4, outside the hub of radius 2.25,
        // whose centre is the same (17.25, 17.25).
        for (int i = 0; i < 4; ++i) {
            const double a = i * 3.14159265358979 / 4;
            const QPointF c(17.25, 17.25);
            const QPointF d(4.0 * std::cos(a), 4.0 * std::sin(a));
            p.drawLine(c + d * 0.7, c + d);
            p.drawLine(c - d * 0.7, c - d);
        }
        break;
    }
    case KitIcon::logOut:
        p.drawPolyline(QPolygonF({ QPointF(10, 4), QPointF(4, 4), QPointF(4, 20), QPointF(10, 20) }));
        p.drawLine(QPointF(9, 12), QPointF(20, 12));
        p.drawPolyline(QPolygonF({ QPointF(16, 8), QPointF(20, 12), QPointF(16, 16) }));
        break;
    case KitIcon::accessibility:
        p.drawEllipse(QPointF(12, 4), 1.8, 1.8);
        p.drawLine(QPointF(6, 8), QPointF(18, 8));
        p.drawLine(QPointF(12, 8), QPointF(12, 13));
        p.drawLine(QPointF(12, 13), QPointF(9, 20));
        p.drawLine(QPointF(12, 13), QPointF(15, 20));
        break;
    case KitIcon::plus:
        plusSign(p, QPointF(12, 12), 7);
        break;
    default:
        break;
    }
}

void paintConnectionShape(QPainter& p, KitIcon icon)
{
    switch (icon) {
    case KitIcon::lan:
        p.drawRect(QRectF(9, 2, 6, 5));
        p.drawRect(QRectF(2, 17, 6, 5));
        p.drawRect(QRectF(16, 17, 6, 5));
        p.drawLine(QPointF(12, 7), QPointF(12, 12));
        p.drawLine(QPointF(5, 12), QPointF(19, 12));
        p.drawLine(QPointF(5, 12), QPointF(5, 17));
        p.drawLine(QPointF(19, 12), QPointF(19, 17));
        break;
    case KitIcon::router:
        p.drawRoundedRect(QRectF(2, 13, 20, 7), 1.5, 1.5);
        p.drawLine(QPointF(17, 13), QPointF(17, 8));
        p.drawArc(QRectF(13, 3, 8, 8), 30 * 16, 120 * 16);
        p.drawEllipse(QPointF(6, 16.5), 0.8, 0.8);
        p.drawEllipse(QPointF(9, 16.5), 0.8, 0.8);
        break;
    case KitIcon::accessPoint:
        p.drawEllipse(QPointF(12, 12), 2, 2);
        // Each pair of arcs spans 90 degrees, one about the right (from -45) and one about the
        // left (from 135), at radius 6 and then 10, so the waves leave the dot sideways.
        p.drawArc(QRectF(6, 6, 12, 12), -45 * 16, 90 * 16);
        p.drawArc(QRectF(6, 6, 12, 12), 135 * 16, 90 * 16);
        p.drawArc(QRectF(2, 2, 20, 20), -45 * 16, 90 * 16);
        p.drawArc(QRectF(2, 2, 20, 20), 135 * 16, 90 * 16);
        break;
    case KitIcon::hub:
        p.drawEllipse(QPointF(12, 12), 3, 3);
        for (const QPointF& end : { QPointF(12, 3), QPointF(20, 17), QPointF(4, 17) }) {
            // The spoke starts 35 per cent of the way out so that it does not enter the hub's
            // circle of radius 3. Towards (12, 3) that is 3.15 units from the centre; the two
            // longer spokes start at about 3.3.
            p.drawLine(QPointF(12, 12) + (end - QPointF(12, 12)) * 0.35, end);
            p.drawEllipse(end, 1.5, 1.5);
        }
        break;
    case KitIcon::radar:
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.drawEllipse(QPointF(12, 12), 5, 5);
        p.drawLine(QPointF(12, 12), QPointF(18.5, 5.5));
        p.drawEllipse(QPointF(12, 12), 1, 1);
        break;
    case KitIcon::star:
        // The filled and the outlined star use the same centre and radii, so swapping one for the
        // other does not make the sign jump. Change the numbers in both.
        filledPath(p, starPath(QPointF(12, 12.5), 10.0, 4.2));
        break;
    case KitIcon::starOutline:
        p.drawPath(starPath(QPointF(12, 12.5), 10.0, 4.2));
        break;
    case KitIcon::wifi:
        wifiArcs(p, 3);
        break;
    case KitIcon::wifiOff:
        wifiArcs(p, 3);
        p.drawLine(QPointF(3, 3), QPointF(21, 21));
        break;
    case KitIcon::wifiSearch:
        wifiArcs(p, 2);
        p.drawEllipse(QPointF(17, 7), 3, 3);
        p.drawLine(QPointF(19.2, 9.2), QPointF(22, 12));
        break;
    case KitIcon::lock:
        p.drawRoundedRect(QRectF(5, 10, 14, 11), 2, 2);
        // The half arc ends at y 8 on both sides, and the two short lines carry the shackle down
        // to the body's top edge at y 10.
        p.drawArc(QRectF(8, 3, 8, 10), 0, 180 * 16);
        p.drawLine(QPointF(8, 8), QPointF(8, 10));
        p.drawLine(QPointF(16, 8), QPointF(16, 10));
        break;
    case KitIcon::shield: {
        QPainterPath shield;
        shield.moveTo(12, 3);
        shield.lineTo(19, 5.8);
        shield.lineTo(19, 11);
        shield.cubicTo(19, 15.5, 16, 19, 12, 21);
        shield.cubicTo(8, 19, 5, 15.5, 5, 11);
        shield.lineTo(5, 5.8);
        shield.closeSubpath();
        p.drawPath(shield);
        break;
    }
    case KitIcon::eye:
    case KitIcon::eyeOff: {
        QPainterPath eye;
        eye.moveTo(2, 12);
        // A quadratic curve goes only half way to its control point: with the corners at y 12 and
        // the control at y 2, the lid peaks at y 7. The eye is therefore 10 units high, not 20.
        eye.quadTo(12, 2, 22, 12);
        eye.quadTo(12, 22, 2, 12);
        p.drawPath(eye);
        p.drawEllipse(QPointF(12, 12), 3, 3);
        // One path serves both states, so the struck-out eye cannot drift from the open one.
        if (icon == KitIcon::eyeOff) {
            p.drawLine(QPointF(3, 3), QPointF(21, 21));
        }
        break;
    }
    case KitIcon::send: {
        QPainterPath plane;
        plane.moveTo(2, 3);
        plane.lineTo(22, 12);
        plane.lineTo(2, 21);
        plane.lineTo(5, 12);
        plane.closeSubpath();
        p.drawPath(plane);
        p.drawLine(QPointF(5, 12), QPointF(13, 12));
        break;
    }
    case KitIcon::check:
        p.drawLine(QPointF(4, 12.5), QPointF(9.5, 18));
        p.drawLine(QPointF(9.5, 18), QPointF(20, 6.5));
        break;
    case KitIcon::checkCircle:
        p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
        p.drawLine(QPointF(7.5, 12.5), QPointF(10.5, 15.5));
        p.drawLine(QPointF(10.5, 15.5), QPointF(16.5, 9));
        break;
    case KitIcon::close:
        p.drawLine(QPointF(6, 6), QPointF(18, 18));
        p.drawLine(QPointF(18, 6), QPointF(6, 18));
        break;
    case KitIcon::refresh:
        p.drawArc(QRectF(4, 4, 16, 16), 60 * 16, 300 * 16);
        // The arc begins at 60 degrees, which on this circle is about (16, 5.1). The tip is placed
        // by hand on that point and has to be worked out anew if the circle or the start angle
        // changes.
        arrowHead(p, QPointF(16, 5.1), -2.2, 1.2);
        break;
    case KitIcon::arrowRight:
        p.drawLine(QPointF(4, 12), QPointF(20, 12));
        arrowHead(p, QPointF(20, 12), 5, 0);
        break;
    case KitIcon::chevronRight:
        p.drawLine(QPointF(9, 6), QPointF(15, 12));
        p.drawLine(QPointF(15, 12), QPointF(9, 18));
        break;
    // This triangle is solid, unlike the open chevrons around it, so it goes through filledPath()
    // and not through drawPath().
    case KitIcon::dropDown: {
        QPainterPath triangle;
        triangle.moveTo(7, 10);
        triangle.lineTo(17, 10);
        triangle.lineTo(12, 15);
        triangle.closeSubpath();
        filledPath(p, triangle);
        break;
    }
    case KitIcon::expandMore:
        p.drawLine(QPointF(6, 9), QPointF(12, 15));
        p.drawLine(QPointF(12, 15), QPointF(18, 9));
        break;
    case KitIcon::expandLess:
        p.drawLine(QPointF(6, 15), QPointF(12, 9));
        p.drawLine(QPointF(12, 9), QPointF(18, 15));
        break;
    case KitIcon::devices:
        p.drawRoundedRect(QRectF(2, 5, 14, 10), 1, 1);
        p.drawLine(QPointF(5, 18), QPointF(13, 18));
        p.drawRoundedRect(QRectF(17, 8, 5, 11), 1, 1);
        break;
    case KitIcon::warning: {
        QPainterPath triangle;
        triangle.moveTo(12, 2.5);
        triangle.lineTo(22, 20.5);
        triangle.lineTo(2, 20.5);
        triangle.closeSubpath();
        p.drawPath(triangle);
        p.drawLine(QPointF(12, 9), QPointF(12, 14.5));
        p.drawPoint(QPointF(12, 17.5));
        break;
    }
    case KitIcon::error:
        p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
        p.drawLine(QPointF(12, 7), QPointF(12, 13));
        p.drawPoint(QPointF(12, 16.5));
        break;
    case KitIcon::power:
        p.drawArc(QRectF(4, 5, 16, 16), 120 * 16, -240 * 16);
        p.drawLine(QPointF(12, 2), QPointF(12, 11));
        break;
    case KitIcon::linkOff:
        p.drawRoundedRect(QRectF(2, 9, 8, 6), 3, 3);
        p.drawRoundedRect(QRectF(14, 9, 8, 6), 3, 3);
        p.drawLine(QPointF(4, 4), QPointF(20, 20));
        break;
    case KitIcon::tools:
        p.drawLine(QPointF(4, 20), QPointF(13, 11));
        p.drawEllipse(QPointF(16, 8), 4, 4);
        p.drawLine(QPointF(4, 4), QPointF(20, 20));
        break;
    // The stroke comes first and the plug follows by falling through, so usbOff has to stay
    // directly above usb.
    case KitIcon::usbOff:
        p.drawLine(QPointF(3, 3), QPointF(21, 21));
        [[fallthrough]];
    case KitIcon::usb:
        // A plug: its head with the two contacts, the body and the cable.
        p.drawRect(QRectF(8.5, 2.5, 7, 6));
        p.drawLine(QPointF(10.5, 5), QPointF(11, 5));
        p.drawLine(QPointF(13, 5), QPointF(13.5, 5));
        p.drawRoundedRect(QRectF(6.5, 8.5, 11, 10), 2, 2);
        p.drawLine(QPointF(12, 18.5), QPointF(12, 22));
        break;
    case KitIcon::broom: {
        // The handle ends at (12.5, 11), on the brush's top edge between x 8 and 16.
        p.drawLine(QPointF(19, 2), QPointF(12.5, 11));
        QPainterPath brush;
        brush.moveTo(8, 11);
        brush.lineTo(16, 11);
        brush.lineTo(19, 21);
        brush.lineTo(5, 21);
        brush.closeSubpath();
        p.drawPath(brush);
        p.drawLine(QPointF(9.5, 16), QPointF(9, 21));
        p.drawLine(QPointF(14.5, 16), QPointF(15, 21));
        break;
    }
    case KitIcon::fileImport:
        // A page with an arrow going into it.
        p.drawLine(QPointF(5, 3), QPointF(5, 21));
        p.drawLine(QPointF(5, 21), QPointF(19, 21));
        p.drawLine(QPointF(19, 21), QPointF(19, 3));
        p.drawLine(QPointF(12, 3), QPointF(12, 16));
        p.drawLine(QPointF(8, 12), QPointF(12, 16));
        p.drawLine(QPointF(16, 12), QPointF(12, 16));
        break;
    case KitIcon::search:
        p.drawEllipse(QPointF(10, 10), 6, 6);
        // The handle starts at (14.5, 14.5), just beyond the lens: that is about 6.4 units from
        // its centre, against a radius of 6.
        p.drawLine(QPointF(14.5, 14.5), QPointF(21, 21));
        break;
    case KitIcon::label: {
        QPainterPath tag;
        tag.moveTo(3, 6);
        tag.lineTo(15, 6);
        tag.lineTo(21, 12);
        tag.lineTo(15, 18);
        tag.lineTo(3, 18);
        tag.closeSubpath();
        p.drawPath(tag);
        break;
    }
    case KitIcon::addCircle:
        p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
        p.drawLine(QPointF(12, 7), QPointF(12, 17));
        p.drawLine(QPointF(7, 12), QPointF(17, 12));
        break;
    // Despite its name this is not a minus sign but a bin with a lid and two grooves. KitIcon::bin
    // in paintToolIcon() is a separate drawing, so a change to one does not reach the other.
    case KitIcon::remove:
        p.drawRect(QRectF(6, 7, 12, 14));
        p.drawLine(QPointF(4, 7), QPointF(20, 7));
        p.drawLine(QPointF(9, 4), QPointF(15, 4));
        p.drawLine(QPointF(10, 10), QPointF(10, 18));
        p.drawLine(QPointF(14, 10), QPointF(14, 18));
        break;
    default:
        break;
    }
}

// paintOnGrid() sends here whatever its range tests did not claim, so a new grid icon outside
// those ranges needs its case in this switch.
void paintToolIcon(QPainter& p, KitIcon icon)
{
    switch (icon) {
    case KitIcon::backspace: {
        QPainterPath outline;
        outline.moveTo(8, 5);
        outline.lineTo(21, 5);
        outline.lineTo(21, 19);
        outline.lineTo(8, 19);
        outline.lineTo(2, 12);
        outline.closeSubpath();
        p.drawPath(outline);
        p.drawLine(QPointF(11, 9), QPointF(17, 15));
        p.drawLine(QPointF(17, 9), QPointF(11, 15));
        break;
    }
    case KitIcon::page:
        p.drawRect(QRectF(5, 3, 14, 18));
        p.drawLine(QPointF(8, 9), QPointF(16, 9));
        p.drawLine(QPointF(8, 13), QPointF(16, 13));
        break;
    case KitIcon::rankedList:
        // One value per row places both the bullet and its line, so they stay level with each
        // other.
        for (double y : { 6.0, 12.0, 18.0 }) {
            p.drawEllipse(QPointF(5, y), 1.2, 1.2);
            p.drawLine(QPointF(9, y), QPointF(20, y));
        }
        break;
    case KitIcon::table:
        p.drawRect(QRectF(3, 4, 18, 16));
        p.drawLine(QPointF(3, 10), QPointF(21, 10));
        p.drawLine(QPointF(10, 4), QPointF(10, 20));
        break;
    case KitIcon::heartMonitor: {
        QPainterPath pulse;
        pulse.moveTo(2, 12);
        pulse.lineTo(7, 12);
        pulse.lineTo(9, 6);
        pulse.lineTo(13, 19);
        pulse.lineTo(15, 12);
        pulse.lineTo(22, 12);
        p.drawPath(pulse);
        break;
    }
    case KitIcon::circuitBoard:
        p.drawRect(QRectF(6, 6, 12, 12));
        p.drawRect(QRectF(10, 10, 4, 4));
        // Each pass puts one pin on each of the four sides, so the two offsets give eight pins.
        // They stop at 6 and 18, the edges of the chip.
        for (double at : { 9.0, 15.0 }) {
            p.drawLine(QPointF(at, 2), QPointF(at, 6));
            p.drawLine(QPointF(at, 18), QPointF(at, 22));
            p.drawLine(QPointF(2, at), QPointF(6, at));
            p.drawLine(QPointF(18, at), QPointF(22, at));
        }
        break;
    case KitIcon::tablet:
        p.drawRoundedRect(QRectF(5, 2, 14, 20), 2, 2);
        p.drawLine(QPointF(11, 18.5), QPointF(13, 18.5));
        break;
    case KitIcon::pencil: {
        QPainterPath pencil;
        pencil.moveTo(4, 20);
        pencil.lineTo(5, 15.5);
        pencil.lineTo(15.5, 5);
        pencil.lineTo(19, 8.5);
        pencil.lineTo(8.5, 19);
        pencil.closeSubpath();
        p.drawPath(pencil);
        p.drawLine(QPointF(13, 7.5), QPointF(16.5, 11));
        break;
    }
    case KitIcon::bin:
        p.drawLine(QPointF(4, 6.5), QPointF(20, 6.5));
        p.drawPolyline(
            QPolygonF({ QPointF(9, 6.5), QPointF(9.5, 3.5), QPointF(14.5, 3.5), QPointF(15, 6.5) }));
        p.drawPolyline(QPolygonF({ QPointF(6, 6.5), QPointF(7, 20.5), QPointF(17, 20.5), QPointF(18, 6.5) }));
        p.drawLine(QPointF(10, 10), QPointF(10, 17));
        p.drawLine(QPointF(14, 10), QPointF(14, 17));
        break;
    case KitIcon::hourglass:
        p.drawLine(QPointF(6, 3), QPointF(18, 3));
        p.drawLine(QPointF(6, 21), QPointF(18, 21));
        // Each polyline runs from one upper corner through the waist at (12, 12) to the opposite
        // lower corner. Together the two lines make both sides of the glass.
        p.drawPolyline(QPolygonF(
            { QPointF(7, 3), QPointF(7, 6.5), QPointF(12, 12), QPointF(17, 17.5), QPointF(17, 21) }));
        p.drawPolyline(QPolygonF(
            { QPointF(17, 3), QPointF(17, 6.5), QPointF(12, 12), QPointF(7, 17.5), QPointF(7, 21) }));
        break;
    case KitIcon::timer:
        p.drawEllipse(QPointF(12, 13.5), 8, 8);
        p.drawLine(QPointF(10, 2.5), QPointF(14, 2.5));
        p.drawLine(QPointF(12, 2.5), QPointF(12, 5.5));
        p.drawLine(QPointF(12, 13.5), QPointF(12, 9));
        p.drawLine(QPointF(18.5, 5.5), QPointF(20, 7));
        break;
    case KitIcon::trendingUp:
        p.drawPolyline(QPolygonF({ QPointF(3, 17), QPointF(9, 11), QPointF(13, 15), QPointF(21, 7) }));
        // The middle point of the head repeats the end of the line, (21, 7); moving one without
        // the other would detach the arrow.
        p.drawPolyline(QPolygonF({ QPointF(15.5, 7), QPointF(21, 7), QPointF(21, 12.5) }));
        break;
    case KitIcon::grain:
        for (const QPointF& grain :
            { QPointF(6, 6), QPointF(12, 6), QPointF(9, 10), QPointF(15, 10), QPointF(6, 14), QPointF(12, 14),
                QPointF(18, 14), QPointF(9, 18), QPointF(15, 18), QPointF(18, 6) }) {
            p.drawEllipse(grain, 1.3, 1.3);
        }
        break;
    case KitIcon::batteryLow:
        p.drawRoundedRect(QRectF(7, 4, 10, 18), 1.5, 1.5);
        p.drawLine(QPointF(10, 2.5), QPointF(14, 2.5));
        // The charge is a bare fill with no outline, 3 units high near the foot of an 18 unit
        // case, so the battery reads as nearly empty.
        p.fillRect(QRectF(9, 17, 6, 3), inkOf(p));
        break;
    case KitIcon::whistle:
        p.drawEllipse(QPointF(9, 14), 5.5, 5.5);
        p.drawPolyline(QPolygonF({ QPointF(9, 8.5), QPointF(21, 8.5), QPointF(21, 12), QPointF(14, 12) }));
        p.drawLine(QPointF(13, 5), QPointF(13, 8.5));
        p.drawEllipse(QPointF(9, 14), 1.2, 1.2);
        break;
    case KitIcon::compareArrows:
        p.drawLine(QPointF(3, 8), QPointF(20, 8));
        arrowHead(p, QPointF(20, 8), 3.5, 0);
        p.drawLine(QPointF(21, 16), QPointF(4, 16));
        // The negative length makes the head point left, with its wings reaching back to x 7.5.
        arrowHead(p, QPointF(4, 16), -3.5, 0);
        break;
    case KitIcon::compare:
        p.drawRoundedRect(QRectF(4, 5, 16, 14), 1.5, 1.5);
        // The fill covers x 4 to 12, exactly half of the 16 unit frame, and the line at x 12 marks
        // the divide.
        p.fillRect(QRectF(4, 5, 8, 14), inkOf(p));
        p.drawLine(QPointF(12, 2), QPointF(12, 22));
        break;
    // The path is left open between its ends, (8, 21) and (15, 21), so the neck has no line across
    // the bottom.
    case KitIcon::psychology: {
        QPainterPath head;
        head.moveTo(8, 21);
        head.lineTo(8, 16.5);
        head.cubicTo(5, 14.5, 4.5, 11, 5.5, 8.5);
        head.cubicTo(7, 4.5, 11, 3, 14, 3.5);
        head.cubicTo(17.5, 4, 20, 7, 19.5, 10.5);
        head.lineTo(21, 14);
        head.lineTo(19, 14.5);
        head.lineTo(19, 17.5);
        head.cubicTo(19, 18.5, 18, 19, 17, 19);
        head.lineTo(15, 19);
        head.lineTo(15, 21);
        p.drawPath(head);
        p.drawEllipse(QPointF(12.5, 10), 2.5, 2.5);
        break;
    }
    case KitIcon::meditation:
        p.drawEllipse(QPointF(12, 4.5), 2, 2);
        p.drawLine(QPointF(12, 7), QPointF(12, 13));
        p.drawPolyline(QPolygonF({ QPointF(5, 12), QPointF(9, 9.5), QPointF(15, 9.5), QPointF(19, 12) }));
        p.drawPolyline(QPolygonF({ QPointF(5, 18), QPointF(12, 14.5), QPointF(19, 18) }));
        p.drawLine(QPointF(6, 20.5), QPointF(18, 20.5));
        break;
    case KitIcon::equaliser:
        for (const double x : { 6.0, 12.0, 18.0 }) {
            p.drawLine(QPointF(x, 4), QPointF(x, 20));
        }
        // The three short strokes are the sliders' knobs, each 4 units wide and centred on its
        // track at x 6, 12 or 18.
        p.drawLine(QPointF(4, 15), QPointF(8, 15));
        p.drawLine(QPointF(10, 8), QPointF(14, 8));
        p.drawLine(QPointF(16, 13), QPointF(20, 13));
        break;
    case KitIcon::lightning:
        p.drawPolygon(QPolygonF({ QPointF(13, 2), QPointF(5, 13), QPointF(11, 13), QPointF(10, 22),
            QPointF(19, 10), QPointF(13, 10) }));
        break;
    case KitIcon::lightbulb:
        // Starting at -50 and sweeping 280 degrees ends at 230, which leaves 80 degrees open at
        // the bottom for the neck drawn by the next lines.
        p.drawArc(QRectF(6, 3, 12, 12), -50 * 16, 280 * 16);
        p.drawLine(QPointF(9.5, 13.5), QPointF(9.5, 16.5));
        p.drawLine(QPointF(14.5, 13.5), QPointF(14.5, 16.5));
        p.drawLine(QPointF(9.5, 16.5), QPointF(14.5, 16.5));
        p.drawLine(QPointF(10, 19), QPointF(14, 19));
        p.drawLine(QPointF(11, 21.5), QPointF(13, 21.5));
        break;
    case KitIcon::checklist:
        for (const double y : { 6.0, 12.0, 18.0 }) {
            // The tick is built around its row: for y 6 it goes from (3, 6) down to (5, 8) and up
            // to (8.5, 4).
            p.drawPolyline(QPolygonF({ QPointF(3, y), QPointF(5, y + 2), QPointF(8.5, y - 2) }));
            p.drawLine(QPointF(11.5, y), QPointF(21, y));
        }
        break;
    case KitIcon::scatterPlot:
        p.drawPolyline(QPolygonF({ QPointF(3, 3), QPointF(3, 21), QPointF(21, 21) }));
        for (const QPointF& dot : { QPointF(8, 15), QPointF(11, 10), QPointF(15, 13), QPointF(18, 6) }) {
            p.drawEllipse(dot, 1.6, 1.6);
        }
        break;
    case KitIcon::speedometer:
        // The half circle's centre is (12, 15), which is also the level of the base line and the
        // pivot of the needle.
        p.drawArc(QRectF(3, 6, 18, 18), 0, 180 * 16);
        p.drawLine(QPointF(3, 15), QPointF(21, 15));
        p.drawLine(QPointF(12, 15), QPointF(16.5, 9.5));
        p.drawEllipse(QPointF(12, 15), 1.3, 1.3);
        break;
    case KitIcon::timeline:
        p.drawPolyline(QPolygonF({ QPointF(3, 17), QPointF(8, 11), QPointF(14, 14), QPointF(21, 6) }));
        // The dots repeat the corner points of the line above; a corner that moves has to be
        // changed in both lists.
        for (const QPointF& dot : { QPointF(3, 17), QPointF(8, 11), QPointF(14, 14), QPointF(21, 6) }) {
            p.drawEllipse(dot, 1.8, 1.8);
        }
        break;
    case KitIcon::bluetooth:
        // The whole sign is one unbroken stroke, which crosses its own vertical line, so the order
        // of the points matters. bluetoothOff repeats the same six points under its diagonal and
        // must be kept in step.
        p.drawPolyline(QPolygonF({ QPointF(7, 7), QPointF(17, 17), QPointF(12, 21.5), QPointF(12, 2.5),
            QPointF(17, 7), QPointF(7, 17) }));
        break;
    case KitIcon::bluetoothOff:
        p.drawPolyline(QPolygonF({ QPointF(7, 7), QPointF(17, 17), QPointF(12, 21.5), QPointF(12, 2.5),
            QPointF(17, 7), QPointF(7, 17) }));
        p.drawLine(QPointF(3, 3), QPointF(21, 21));
        break;
    case KitIcon::headset:
        p.drawArc(QRectF(4, 3, 16, 16), 0, 180 * 16);
        p.drawLine(QPointF(4, 11), QPointF(4, 15));
        p.drawLine(QPointF(20, 11), QPointF(20, 15));
        p.drawRoundedRect(QRectF(3.5, 13, 4, 7), 1.5, 1.5);
        p.drawRoundedRect(QRectF(16.5, 13, 4, 7), 1.5, 1.5);
        break;
    case KitIcon::laptop:
        p.drawRoundedRect(QRectF(5, 5, 14, 10), 1, 1);
        p.drawLine(QPointF(2, 18.5), QPointF(22, 18.5));
        break;
    case KitIcon::desktop:
        p.drawRoundedRect(QRectF(3, 4, 18, 12), 1, 1);
        p.drawLine(QPointF(12, 16), QPointF(12, 19.5));
        p.drawLine(QPointF(8, 20), QPointF(16, 20));
        break;
    case KitIcon::download:
        p.drawLine(QPointF(12, 3), QPointF(12, 15));
        p.drawPolyline(QPolygonF({ QPointF(7, 10), QPointF(12, 15), QPointF(17, 10) }));
        p.drawLine(QPointF(5, 20), QPointF(19, 20));
        break;
    case KitIcon::film:
        p.drawRoundedRect(QRectF(3, 4, 18, 16), 1.5, 1.5);
        p.drawLine(QPointF(7, 4), QPointF(7, 20));
        p.drawLine(QPointF(17, 4), QPointF(17, 20));
        for (const double y : { 8.0, 12.0, 16.0 }) {
            p.drawLine(QPointF(3, y), QPointF(7, y));
            p.drawLine(QPointF(17, y), QPointF(21, y));
        }
        break;
    case KitIcon::save:
        p.drawPolygon(
            QPolygonF({ QPointF(4, 4), QPointF(17, 4), QPointF(20, 7), QPointF(20, 20), QPointF(4, 20) }));
        p.drawRect(QRectF(8, 4, 7, 5));
        p.drawRect(QRectF(7, 13, 10, 7));
        break;
    case KitIcon::share:
        // Three nodes, the first joined to the other two.
        p.drawEllipse(QPointF(18, 5), 2.5, 2.5);
        p.drawEllipse(QPointF(6, 12), 2.5, 2.5);
        p.drawEllipse(QPointF(18, 19), 2.5, 2.5);
        // The links begin and end at the circles' edges and not at their centres: (8.2, 10.8) is
        // 2.5 units from (6, 12), the radius. Otherwise the lines would show inside the unfilled
        // nodes.
        p.drawLine(QPointF(8.2, 10.8), QPointF(15.8, 6.2));
        p.drawLine(QPointF(8.2, 13.2), QPointF(15.8, 17.8));
        break;
    case KitIcon::key:
        p.drawEllipse(QPointF(7, 12), 4, 4);
        // The shaft starts at x 11, the right edge of the ring (7 plus 4), so it does not cut into
        // the hole.
        p.drawLine(QPointF(11, 12), QPointF(21, 12));
        p.drawLine(QPointF(17, 12), QPointF(17, 15.5));
        p.drawLine(QPointF(20, 12), QPointF(20, 15));
        break;
    case KitIcon::personCheck:
        p.drawEllipse(QPointF(9, 8), 4, 4);
        p.drawArc(QRectF(1, 14, 16, 14), 0, 180 * 16);
        p.drawLine(QPointF(15.5, 10), QPointF(18, 12.5));
        p.drawLine(QPointF(18, 12.5), QPointF(23, 7));
        break;
    default:
        break;
    }
}

// The headband panels' icons are laid out in fractions of their side s, in pixels, with a pen that
// follows the side; they came from their own painter and keep its exact strokes.
void paintPanelShape(QPainter& p, KitIcon icon, double s, const QColor& colour)
{
    // Several shapes share this inner square, inset by 15 per cent on each side: for a side of 24
    // it runs from 3.6 to 20.4.
    const QRectF box(s * 0.15, s * 0.15, s * 0.7, s * 0.7);
    switch (icon) {
    case KitIcon::head:
        p.drawEllipse(QRectF(s * 0.22, s * 0.12, s * 0.56, s * 0.56));
        p.drawArc(QRectF(s * 0.12, s * 0.62, s * 0.76, s * 0.6), 0, 180 * 16);
        break;
    case KitIcon::list:
        for (int i = 0; i < 3; ++i) {
            // The rows lie at 0.3, 0.5 and 0.7 of the side, evenly about the middle.
            p.drawLine(QPointF(s * 0.2, s * (0.3 + 0.2 * i)), QPointF(s * 0.8, s * (0.3 + 0.2 * i)));
        }
        break;
    case KitIcon::opacity: {
        p.drawEllipse(box);
        QPainterPath half;
        half.moveTo(box.center());
        // From the centre the path goes to the top and round anticlockwise to the bottom, so the
        // left half is filled and the right half stays empty.
        half.arcTo(box, 90, 180);
        p.fillPath(half, colour);
        break;
    }
    case KitIcon::minimise:
        p.drawLine(QPointF(s * 0.2, s * 0.7), QPointF(s * 0.8, s * 0.7));
        break;
    case KitIcon::closeWide:
        p.drawLine(box.topLeft(), box.bottomRight());
        p.drawLine(box.topRight(), box.bottomLeft());
        break;
    case KitIcon::chevronDown:
        p.drawPolyline(QPolygonF(
            { QPointF(s * 0.25, s * 0.4), QPointF(s * 0.5, s * 0.65), QPointF(s * 0.75, s * 0.4) }));
        break;
    case KitIcon::grip:
        for (int i = 1; i <= 3; ++i) {
            // The three strokes are parallel diagonals across the lower right corner, growing
            // longer with i: the first joins (0.75, 0.9) and (0.9, 0.75), the last (0.25, 0.9) and
            // (0.9, 0.25), in fractions of the side.
            p.drawLine(QPointF(s * (1 - 0.25 * i), s * 0.9), QPointF(s * 0.9, s * (1 - 0.25 * i)));
        }
        break;
    case KitIcon::frameSize:
        p.drawRoundedRect(box.adjusted(0, s * 0.1, 0, -s * 0.1), 2, 2);
        p.drawPolyline(QPolygonF(
            { QPointF(s * 0.3, s * 0.45), QPointF(s * 0.3, s * 0.35), QPointF(s * 0.4, s * 0.35) }));
        p.drawPolyline(QPolygonF(
            { QPointF(s * 0.7, s * 0.55), QPointF(s * 0.7, s * 0.65), QPointF(s * 0.6, s * 0.65) }));
        break;
    case KitIcon::layers:
    case KitIcon::layersFilled: {
        const QPolygonF top({ QPointF(s * 0.5, s * 0.15), QPointF(s * 0.85, s * 0.38),
            QPointF(s * 0.5, s * 0.6), QPointF(s * 0.15, s * 0.38) });
        // The brush is not put back here: the open polyline below takes no fill, and
        // paintPanelIcon() restores the painter afterwards.
        if (icon == KitIcon::layersFilled) {
            p.setBrush(colour);
        }
        p.drawPolygon(top);
        p.drawPolyline(QPolygonF(
            { QPointF(s * 0.15, s * 0.6), QPointF(s * 0.5, s * 0.82), QPointF(s * 0.85, s * 0.6) }));
        break;
    }
    case KitIcon::eyeWide:
    case KitIcon::eyeShut: {
        QPainterPath eye;
        eye.moveTo(s * 0.1, s * 0.5);
        // Only the upper lid's control point differs. At 0.1 the lid peaks at 0.3 of the side,
        // above the corners at 0.5. At 0.75 it sags to 0.625, close over the lower lid's 0.7, and
        // the eye looks shut.
        eye.quadTo(s * 0.5, s * (icon == KitIcon::eyeWide ? 0.1 : 0.75), s * 0.9, s * 0.5);
        eye.quadTo(s * 0.5, s * 0.9, s * 0.1, s * 0.5);
        p.drawPath(eye);
        if (icon == KitIcon::eyeWide) {
            p.setBrush(colour);
            p.drawEllipse(QPointF(s * 0.5, s * 0.5), s * 0.12, s * 0.12);
        }
        break;
    }
    case KitIcon::heart: {
        QPainterPath heart;
        heart.moveTo(s * 0.5, s * 0.85);
        // The two curves mirror each other about the middle: control points at 0.05 and 0.15 on
        // the left answer 0.95 and 0.85 on the right. Change them in pairs to keep the heart even.
        heart.cubicTo(s * 0.05, s * 0.55, s * 0.15, s * 0.1, s * 0.5, s * 0.32);
        heart.cubicTo(s * 0.85, s * 0.1, s * 0.95, s * 0.55, s * 0.5, s * 0.85);
        p.fillPath(heart, colour);
        break;
    }
    case KitIcon::touch:
        p.drawEllipse(QPointF(s * 0.5, s * 0.35), s * 0.12, s * 0.12);
        p.drawLine(QPointF(s * 0.5, s * 0.47), QPointF(s * 0.5, s * 0.88));
        // The arc has the same centre as the fingertip's circle, (0.5, 0.35), with radius 0.28,
        // and covers only the part above it, from 20 to 160 degrees.
        p.drawArc(QRectF(s * 0.22, s * 0.07, s * 0.56, s * 0.56), 20 * 16, 140 * 16);
        break;
    case KitIcon::refreshWide:
        p.drawArc(box, 60 * 16, 280 * 16);
        p.drawPolyline(QPolygonF(
            { QPointF(s * 0.62, s * 0.1), QPointF(s * 0.7, s * 0.22), QPointF(s * 0.56, s * 0.28) }));
        break;
    default:
        break;
    }
}

// The first three tests are upper bounds only, so their order matters: an icon up to openExternal
// would also pass the test for plus. The later ones name both ends of a range. An enumerator
// placed inside a range needs its case in that range's painter, and moving one across a boundary
// changes the painter it reaches.
void paintOnGrid(QPainter& p, KitIcon icon)
{
    if (icon <= KitIcon::openExternal) {
        paintEntryIcon(p, icon);
    } else if (icon <= KitIcon::plus) {
        paintAccountOrCardIcon(p, icon);
    } else if (icon <= KitIcon::remove) {
        paintConnectionShape(p, icon);
    } else if (icon >= KitIcon::printer && icon <= KitIcon::copy) {
        paintSharingIcon(p, icon);
    } else if (icon >= KitIcon::trendingDown && icon <= KitIcon::dash) {
        paintFigureIcon(p, icon);
    } else if (icon == KitIcon::gear) {
        paintGearIcon(p);
    } else if (icon >= KitIcon::flag && icon <= KitIcon::ball) {
        paintChooserIcon(p, icon);
    } else if (icon >= KitIcon::pause && icon <= KitIcon::smile) {
        paintSignIcon(p, icon);
    } else {
        paintToolIcon(p, icon);
    }
}

bool isPanelIcon(KitIcon icon)
{
    // Everything from head to the end of the enum counts as a panel icon, so a grid icon appended
    // after it would be sent to paintPanelShape().
    return icon >= KitIcon::head;
}

void paintPanelIcon(QPainter& painter, KitIcon icon, const QRectF& box, const QColor& colour)
{
    // An empty box, with a width or height of zero or less, draws nothing and leaves the painter
    // untouched.
    if (box.isEmpty()) {
        return;
    }
    // The shorter side sets the size and the origin moves to the box's top left corner. In a box
    // of 40 by 24 the icon takes the left 24 units and is not centred.
    const double side = std::min(box.width(), box.height());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.translate(box.topLeft());
    // The stroke is a twelfth of the side but never thinner than 1.2: a side of 24 gives 2, while
    // a side of 12 would give 1 and is raised to 1.2.
    QPen pen(colour, std::max(1.2, side / 12));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    paintPanelShape(painter, icon, side, colour);
    painter.restore();
}

} // namespace

void paintKitIcon(QPainter& painter, KitIcon icon, const QRectF& box, const QColor& colour, LineIconGrid grid)
{
    // Panel icons leave before the grid is looked at, so the grid argument has no effect on them.
    if (isPanelIcon(icon)) {
        paintPanelIcon(painter, icon, box, colour);
        return;
    }
    paintLineIcon(painter, box, colour, grid, [icon](QPainter& p) { paintOnGrid(p, icon); });
}

QIcon kitIcon(KitIcon icon, const QColor& colour, int size, LineIconGrid grid)
{
    // The lambda refers to this function's own arguments, so it is good only while the call lasts
    // and must not be stored for later painting.
    return lineIcon(size, [&](QPainter& p, const QRectF& box) { paintKitIcon(p, icon, box, colour, grid); });
}

} // namespace tarvex::shell
