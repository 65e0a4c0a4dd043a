/*
 * Draws signs for media, tools and general symbols through one entry, which splits the icons in
 * two by their order in the KitIcon enum and gives each half its own switch. Shapes are fixed
 * coordinates on the 24-unit grid, stroked with the pen already on the painter. Helpers hold the
 * parts that several signs share or that need some geometry. Solid parts go through a fill helper
 * that puts the painter's brush back, so the next shape in the same sign is not filled by
 * accident. An icon that its half has no case for draws nothing.
 */
#include "shell/ui/icon_kit_signs.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace tarvex::shell
{

namespace
{

// Solid parts take the colour the pen draws in.
void fillPath(QPainter& p, const QPainterPath& path)
{
    // Without the restore, the solid brush would stay on for the next shape: the handshake's
    // clasp, drawn after its filled cuffs, would fill in as well.
    p.save();
    p.setBrush(p.pen().color());
    p.drawPath(path);
    p.restore();
}

void fillCircle(QPainter& p, QPointF centre, double radius)
{
    // The pen strokes the edge as well, so the dot comes out half a pen width larger than the
    // radius given.
    QPainterPath dot;
    dot.addEllipse(centre, radius, radius);
    fillPath(p, dot);
}

// The box to tick, ticked or not.
void tickBox(QPainter& p)
{
    p.drawRoundedRect(QRectF(4, 4, 16, 16), 3, 3);
}

// The lock's body, as the kit's lock draws it.
void lockBody(QPainter& p)
{
    p.drawRoundedRect(QRectF(5, 10, 14, 11), 2, 2);
}

// A capsule in its cradle on a stand.
void microphoneShape(QPainter& p)
{
    p.drawRoundedRect(QRectF(9, 2.5, 6, 11), 3, 3);
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock.
    // Starting at 180 and turning 180 gives the lower half, whose lowest point, 4.5 + 13 = 17.5,
    // is where the stand begins.
    p.drawArc(QRectF(5.5, 4.5, 13, 13), 180 * 16, 180 * 16);
    p.drawLine(QPointF(12, 17.5), QPointF(12, 21));
    p.drawLine(QPointF(8.5, 21), QPointF(15.5, 21));
}

// The loudspeaker's magnet and cone.
void loudspeaker(QPainter& p)
{
    p.drawPolygon(QPolygonF({ QPointF(3, 9), QPointF(7, 9), QPointF(12, 4.5), QPointF(12, 19.5),
        QPointF(7, 15), QPointF(3, 15) }));
}

// A sword from its tip along the blade to the guard, then the grip and the pommel, on a diagonal.
void sword(QPainter& p, QPointF tip, QPointF guard)
{
    // The unit vector from tip to guard; the two points must differ, or this divides by zero. For
    // (3.5, 3.5) to (16, 16) it is about (0.71, 0.71), and the cross-guard runs from about (17.8,
    // 14.2) to (14.2, 17.8).
    const QPointF along = (guard - tip) / std::hypot(guard.x() - tip.x(), guard.y() - tip.y());
    const QPointF across(-along.y(), along.x());
    p.drawLine(tip, guard);
    p.drawLine(guard - across * 2.6, guard + across * 2.6);
    p.drawLine(guard, guard + along * 2.6);
    // The pommel's near edge, 3.5 - 0.9 = 2.6 past the guard, meets the end of the grip.
    fillCircle(p, guard + along * 3.5, 0.9);
}

// Handles the icons up to and including microphoneOff in the enum; a case for a later icon would
// never be reached here.
void paintMediaOrTool(QPainter& p, KitIcon icon)
{
    switch (icon) {
    case KitIcon::pause:
        p.drawRoundedRect(QRectF(6.5, 5, 3.5, 14), 1, 1);
        p.drawRoundedRect(QRectF(14, 5, 3.5, 14), 1, 1);
        break;
    case KitIcon::stop:
        p.drawRoundedRect(QRectF(6, 6, 12, 12), 1.5, 1.5);
        break;
    case KitIcon::skipNext: {
        QPainterPath triangle;
        triangle.moveTo(5, 5);
        triangle.lineTo(15, 12);
        triangle.lineTo(5, 19);
        triangle.closeSubpath();
        p.drawPath(triangle);
        p.drawLine(QPointF(18.5, 5), QPointF(18.5, 19));
        break;
    }
    case KitIcon::pistol: {
        // Slide and barrel to the right, the grip raked back under its rear, the trigger in its guard.
        QPainterPath gun;
        gun.moveTo(3, 5.5);
        gun.lineTo(21, 5.5);
        gun.lineTo(21, 10.5);
        gun.lineTo(10, 10.5);
        gun.lineTo(7.5, 19.5);
        gun.lineTo(3, 19.5);
        gun.lineTo(5, 10.5);
        gun.lineTo(3, 10.5);
        gun.closeSubpath();
        p.drawPath(gun);
        // The lower half of an ellipse centred at (12.5, 10.5), so both ends of the guard sit on
        // the barrel's lower edge.
        p.drawArc(QRectF(10, 6.5, 5, 8), 180 * 16, 180 * 16);
        p.drawLine(QPointF(12, 10.5), QPointF(11.5, 12.5));
        break;
    }
    case KitIcon::flame: {
        QPainterPath outer;
        outer.moveTo(12, 2.5);
        outer.cubicTo(13, 7, 18.5, 9, 18.5, 15);
        outer.cubicTo(18.5, 19, 15.5, 21.5, 12, 21.5);
        outer.cubicTo(8.5, 21.5, 5.5, 19, 5.5, 15);
        outer.cubicTo(5.5, 11, 8.5, 9.5, 9, 6.5);
        outer.cubicTo(10.5, 8, 11, 9.5, 10.5, 11);
        outer.cubicTo(12.5, 9.5, 12.5, 5, 12, 2.5);
        p.drawPath(outer);
        // The inner tongue starts and ends at (12, 21.5), the lowest point of the outer flame, so
        // the two outlines touch there.
        QPainterPath inner;
        inner.moveTo(12, 21.5);
        inner.cubicTo(10, 21.5, 9, 20, 9, 18.5);
        inner.cubicTo(9, 16.5, 11, 15.5, 12, 13);
        inner.cubicTo(13, 15.5, 15, 16.5, 15, 18.5);
        inner.cubicTo(15, 20, 14, 21.5, 12, 21.5);
        p.drawPath(inner);
        break;
    }
    case KitIcon::handshake: {
        // Two cuffs, the arms coming in from each side, and the clasp between them: the right hand's
        // fingertips a row of knuckles along its lower edge, the left hand's thumb over its top.
        QPainterPath cuffs;
        cuffs.addRoundedRect(QRectF(2, 7, 2.5, 9), 1, 1);
        cuffs.addRoundedRect(QRectF(19.5, 7, 2.5, 9), 1, 1);
        fillPath(p, cuffs);
        const QPointF first(17, 14);
        const QPointF last(8.5, 18);
        const QPointF step = (last - first) / 3;
        // A unit vector square to the knuckle row. With step about (-2.83, 1.33) it is about
        // (-0.43, -0.90), which points up, since y grows downwards. Subtracting it therefore
        // bulges the fingertips below the row, and adding it leads up into the hand.
        const QPointF out = QPointF(-step.y(), step.x()) / std::hypot(step.x(), step.y());
        QPainterPath clasp;
        clasp.moveTo(4.5, 9);
        clasp.lineTo(8, 9);
        clasp.lineTo(11, 6.5);
        clasp.lineTo(14.5, 6.5);
        clasp.lineTo(19.5, 9);
        // A new subpath, so that no line is drawn down the right cuff's edge from (19.5, 9) to
        // (19.5, 14).
        clasp.moveTo(19.5, 14);
        clasp.lineTo(first);
        for (int tip = 0; tip < 3; ++tip) {
            const QPointF from = first + step * tip;
            // A quadratic curve reaches half as far as its control point, so each fingertip swells
            // 1.1 units from the row.
            clasp.quadTo(from + step / 2 - out * 2.2, from + step);
        }
        clasp.lineTo(6.5, 14);
        clasp.lineTo(4.5, 14);
        p.drawPath(clasp);
        // Starts at 1 because the creases belong between the three fingertips, not at the ends of
        // the row.
        for (int tip = 1; tip < 3; ++tip) {
            const QPointF at = first + step * tip;
            p.drawLine(at, at + out * 1.8);
        }
        p.drawLine(QPointF(11, 6.5), QPointF(8.5, 11));
        break;
    }
    case KitIcon::camera:
        p.drawRoundedRect(QRectF(3, 7, 18, 13), 2, 2);
        p.drawPolyline(QPolygonF({ QPointF(8, 7), QPointF(9.5, 4.5), QPointF(14.5, 4.5), QPointF(16, 7) }));
        p.drawEllipse(QPointF(12, 13.5), 3.5, 3.5);
        break;
    case KitIcon::unlock:
        // The lock's shackle swung open: its left leg still in the body, its right one out.
        lockBody(p);
        // The arc runs from 30 to 180 degrees. It ends at (8, 8), where the left leg carries on
        // down to the body at y = 10, while its right end stops at about (15.5, 5.5), clear of the
        // body.
        p.drawArc(QRectF(8, 3, 8, 10), 30 * 16, 150 * 16);
        p.drawLine(QPointF(8, 8), QPointF(8, 10));
        break;
    case KitIcon::checkBox:
        tickBox(p);
        p.drawPolyline(QPolygonF({ QPointF(8, 12.5), QPointF(11, 15.5), QPointF(16.5, 9) }));
        break;
    case KitIcon::checkBoxEmpty:
        tickBox(p);
        break;
    case KitIcon::microphone:
        microphoneShape(p);
        break;
    case KitIcon::microphoneOff:
        microphoneShape(p);
        p.drawLine(QPointF(3, 3), QPointF(21, 21));
        break;
    default:
        break;
    }
}

// Handles the icons that come after microphoneOff in the enum.
void paintSymbol(QPainter& p, KitIcon icon)
{
    switch (icon) {
    case KitIcon::sun:
        fillCircle(p, QPointF(12, 12), 4);
        for (int ray = 0; ray < 8; ++ray) {
            // Eight rays, 45 degrees apart, from 7 to 9.5 units out, which leaves a gap round the
            // disc of radius 4.
            const double a = ray * std::numbers::pi / 4;
            const QPointF d(std::cos(a), std::sin(a));
            p.drawLine(QPointF(12, 12) + d * 7, QPointF(12, 12) + d * 9.5);
        }
        break;
    case KitIcon::menu:
        for (const double y : { 6.0, 12.0, 18.0 }) {
            p.drawLine(QPointF(4, y), QPointF(20, y));
        }
        break;
    case KitIcon::calendar:
        p.drawRoundedRect(QRectF(3.5, 5, 17, 16), 2, 2);
        p.drawLine(QPointF(3.5, 10), QPointF(20.5, 10));
        p.drawLine(QPointF(8, 3), QPointF(8, 7));
        p.drawLine(QPointF(16, 3), QPointF(16, 7));
        for (const QPointF& day :
            { QPointF(8, 14), QPointF(12, 14), QPointF(16, 14), QPointF(8, 17.5), QPointF(12, 17.5) }) {
            // A point is as large as the pen is wide, so the days grow and shrink with the
            // strokes.
            p.drawPoint(day);
        }
        break;
    case KitIcon::speaker:
        loudspeaker(p);
        // Both sound waves are centred on (12, 12), in the cone's mouth, and span 45 degrees
        // either side of three o'clock.
        p.drawArc(QRectF(8.5, 8.5, 7, 7), -45 * 16, 90 * 16);
        p.drawArc(QRectF(5, 5, 14, 14), -45 * 16, 90 * 16);
        break;
    case KitIcon::speakerOff:
        loudspeaker(p);
        p.drawLine(QPointF(15.5, 9.5), QPointF(20.5, 14.5));
        p.drawLine(QPointF(20.5, 9.5), QPointF(15.5, 14.5));
        break;
    case KitIcon::pin: {
        QPainterPath drop;
        drop.moveTo(12, 21.5);
        drop.cubicTo(12, 21.5, 5.5, 15, 5.5, 9.5);
        // The negative sweep goes clockwise on screen, from the left side at (5.5, 9.5) over the
        // top to (18.5, 9.5). A positive one would pass underneath and cut through the drop.
        drop.arcTo(QRectF(5.5, 3, 13, 13), 180, -180);
        drop.cubicTo(18.5, 15, 12, 21.5, 12, 21.5);
        p.drawPath(drop);
        p.drawEllipse(QPointF(12, 9.5), 2.5, 2.5);
        break;
    }
    case KitIcon::hand: {
        // Four fingers side by side on the palm, the thumb out to the left.
        const double tops[] = { 6, 4, 4.5, 6.5 };
        for (int finger = 0; finger < 4; ++finger) {
            // Fingers are 3.5 wide and touch: their left edges are 7, 10.5, 14 and 17.5, and the
            // last one ends at 21, the palm's right edge.
            const double left = 7 + 3.5 * finger;
            const double top = tops[finger];
            QPainterPath outline;
            outline.moveTo(left, 12.5);
            outline.lineTo(left, top + 1.75);
            // The cap is a half circle of radius 1.75, hence the side stopping 1.75 below the top.
            outline.arcTo(QRectF(left, top, 3.5, 3.5), 180, -180);
            outline.lineTo(left + 3.5, 12.5);
            p.drawPath(outline);
        }
        QPainterPath palm;
        // The palm's outline is left open between (7, 12) and (21, 12), so that no line separates
        // it from the fingers.
        palm.moveTo(21, 12);
        palm.lineTo(21, 15);
        palm.cubicTo(21, 19, 18.5, 21.5, 14.5, 21.5);
        palm.lineTo(12.5, 21.5);
        palm.cubicTo(10.5, 21.5, 9.2, 20.8, 8, 19.5);
        palm.lineTo(3.6, 14.4);
        palm.cubicTo(2.6, 13.2, 3.8, 11.6, 5.2, 12.4);
        palm.lineTo(7, 14.5);
        palm.lineTo(7, 12);
        p.drawPath(palm);
        break;
    }
    case KitIcon::male:
        p.drawEllipse(QPointF(10, 14), 5.5, 5.5);
        p.drawLine(QPointF(14, 10), QPointF(20, 4));
        p.drawPolyline(QPolygonF({ QPointF(15, 4), QPointF(20, 4), QPointF(20, 9) }));
        break;
    case KitIcon::female:
        p.drawEllipse(QPointF(12, 8.5), 5.5, 5.5);
        p.drawLine(QPointF(12, 14), QPointF(12, 21.5));
        p.drawLine(QPointF(9, 18.5), QPointF(15, 18.5));
        break;
    case KitIcon::plug: {
        p.drawLine(QPointF(9.5, 2.5), QPointF(9.5, 7));
        p.drawLine(QPointF(14.5, 2.5), QPointF(14.5, 7));
        QPainterPath body;
        body.moveTo(6, 7);
        body.lineTo(18, 7);
        body.lineTo(18, 11);
        body.cubicTo(18, 14, 15.5, 16, 12, 16);
        body.cubicTo(8.5, 16, 6, 14, 6, 11);
        body.closeSubpath();
        p.drawPath(body);
        QPainterPath cable;
        cable.moveTo(12, 16);
        cable.cubicTo(12, 20, 9, 18.5, 9, 21.5);
        p.drawPath(cable);
        break;
    }
    case KitIcon::link:
        for (const QPointF& centre : { QPointF(9, 15), QPointF(15, 9) }) {
            // Saved and restored for each link; otherwise the second translation would be applied
            // on top of the first link's shift and turn.
            p.save();
            p.translate(centre);
            p.rotate(-45);
            // The corner radius is half the height, which makes the ends round. The centres lie
            // about 8.5 apart and each link is 11 long, so they overlap by about 2.5.
            p.drawRoundedRect(QRectF(-5.5, -2.75, 11, 5.5), 2.75, 2.75);
            p.restore();
        }
        break;
    case KitIcon::folder:
        p.drawPolygon(QPolygonF({ QPointF(3, 5), QPointF(9, 5), QPointF(11, 7.5), QPointF(21, 7.5),
            QPointF(21, 19.5), QPointF(3, 19.5) }));
        break;
    case KitIcon::swords:
        sword(p, QPointF(3.5, 3.5), QPointF(16, 16));
        // The first sword mirrored about x = 12 (20.5 = 24 - 3.5, 8 = 24 - 16), so the blades
        // cross at (12, 12).
        sword(p, QPointF(20.5, 3.5), QPointF(8, 16));
        break;
    case KitIcon::smile:
        p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
        fillCircle(p, QPointF(9, 10), 1.1);
        fillCircle(p, QPointF(15, 10), 1.1);
        // From 200 to 340 degrees, evenly about the lowest point at 270.
        p.drawArc(QRectF(7, 7.5, 10, 9), 200 * 16, 140 * 16);
        break;
    default:
        break;
    }
}

} // namespace

void paintSignIcon(QPainter& p, KitIcon icon)
{
    // This depends on the enum's order. A new sign needs its case in the switch that matches its
    // place before or after microphoneOff, and moving microphoneOff reroutes the icons it passes.
    if (icon <= KitIcon::microphoneOff) {
        paintMediaOrTool(p, icon);
    } else {
        paintSymbol(p, icon);
    }
}

} // namespace tarvex::shell
