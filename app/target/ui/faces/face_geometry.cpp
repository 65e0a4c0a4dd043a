/*
 * Turns a table of measurements for each of five target faces into ready FaceGeometry constants,
 * and picks the face and pixel scale for an event. The constants are built once, during static
 * initialisation, and lookups hand out references to them, so nothing is computed per paint but
 * the scale. Zoom is clamped by a separate function; the scale functions that take a zoom use it
 * as given.
 */
#include "target/ui/faces/face_geometry.h"

#include <algorithm>
#include <cmath>

namespace tarvex::target
{

namespace
{

// These two must stay above the face constants: build reads them during static initialisation,
// which runs in order of definition within a file.
const QColor kBlack { 0x00, 0x00, 0x00 };
const QColor kWhite { 0xFF, 0xFF, 0xFF };

// The faces fill this by position, so a field moved or inserted here must be moved or inserted in
// the calls to build too; neighbours of the same type would swap silently.
struct FaceRules {
    double reference;
    double margin;
    double base;
    // Ring diameters from the outermost ring inward; the inner ten last where the face has one.
    QList<double> rings;
    int firstRingNumber;
    bool hasInnerTen;
    double blackDiameter;
    // Ring numbers up to this one get black lines and black numbers.
    int lastBlackRing;
    // This ring's edge is the black's edge and gets no line.
    int blackEdgeRing;
    double lineWidth;
    // Both ends are included. lastNumber must stay below the last entry of rings, because a
    // number's band needs the next ring inward.
    int firstNumber;
    int lastNumber;
    // Height of the numbers as a share of the band's width.
    double numberFraction;
    bool boldNumbers;
    bool numbersOnFourSides;
    bool tenAsDot;
    bool hasBars;
};

FaceGeometry build(const FaceRules& rules)
{
    FaceGeometry geometry {};
    geometry.referenceTimesMargin = rules.reference * rules.margin;
    geometry.base = rules.base;
    geometry.blackDiameter = rules.blackDiameter;
    geometry.lineWidth = rules.lineWidth;
    geometry.boldNumbers = rules.boldNumbers;
    geometry.numbersOnFourSides = rules.numbersOnFourSides;
    geometry.hasBars = rules.hasBars;
    geometry.tenDotDiameter = 0.0;

    const auto ringNumberAt = [&rules](qsizetype i) { return rules.firstRingNumber + static_cast<int>(i); };
    for (qsizetype i = 0; i < rules.rings.size(); ++i) {
        const bool innerTen = rules.hasInnerTen && i == rules.rings.size() - 1;
        // The inner ten counts as 11, which keeps it apart from the 10 ring in the comparisons
        // below.
        const int ring = innerTen ? 11 : ringNumberAt(i);
        // On the air pistol ring 7 is skipped: its diameter of 59.5 is also that of the black.
        if (ring == rules.blackEdgeRing) {
            continue;
        }
        geometry.lines.append({ rules.rings[i], ring <= rules.lastBlackRing ? kBlack : kWhite });
        if (rules.tenAsDot && ring == 10) {
            geometry.tenDotDiameter = rules.rings[i];
        }
    }
    for (int n = rules.firstNumber; n <= rules.lastNumber; ++n) {
        const qsizetype i = n - rules.firstRingNumber;
        const double outer = rules.rings[i];
        const double inner = rules.rings[i + 1];
        // These are diameters, so a quarter of their sum is the mean radius: 155.5 and 139.5 put
        // the air pistol's 1 at 73.75 mm.
        geometry.numbers.append({ n, (outer + inner) / 4.0, n <= rules.lastBlackRing ? kBlack : kWhite });
        // Overwritten on every turn, so the last band decides. The numbered bands within a face
        // below are equally wide, so the size suits them all.
        geometry.numberSize = rules.numberFraction * (outer - inner) / 2.0;
    }
    return geometry;
}

const FaceGeometry kAirPistol
    = build({ 170.0, 1.2, 1.25, { 155.5, 139.5, 123.5, 107.5, 91.5, 75.5, 59.5, 43.5, 27.5, 11.5, 5.0 }, 1,
        true, 59.5, 6, 7, 0.2, 1, 8, 0.5, false, true, false, false });
const FaceGeometry kAirRifle
    = build({ 80.0, 1.2, 2.0, { 45.5, 40.5, 35.5, 30.5, 25.5, 20.5, 15.5, 10.5, 5.5, 0.5 }, 1, false, 30.5, 3,
        4, 0.2, 1, 8, 0.5, false, true, true, false });
const FaceGeometry kPrecision
    = build({ 550.0, 0.95, 1.0, { 500.0, 450.0, 400.0, 350.0, 300.0, 250.0, 200.0, 150.0, 100.0, 50.0, 25.0 },
        1, true, 200.0, 6, 7, 0.2, 1, 9, 0.3, false, true, false, false });
const FaceGeometry kRapidFire = build({ 500.0, 1.1, 0.9, { 500.0, 420.0, 340.0, 260.0, 180.0, 100.0, 50.0 },
    5, true, 500.0, 0, 5, 0.3, 5, 9, 0.35, true, false, false, true });
// The black, 112.4, ends between rings 3 and 4, so no ring is its edge; 0 matches none and every
// ring gets a line.
const FaceGeometry kRifle50m
    = build({ 250.0, 1.2, 1.8, { 154.4, 138.4, 122.4, 106.4, 90.4, 74.4, 58.4, 42.4, 26.4, 10.4, 5.0 }, 1,
        true, 112.4, 3, 0, 0.15, 1, 8, 0.4, false, true, false, false });

} // namespace

// The air pistol's 170 times 1.2 is 204 mm, so a view 408 pixels wide at zoom 1 has 408 / 204 *
// 1.25 = 2.5 pixels per millimetre.
double FaceGeometry::scale(double viewWidth, double zoom) const
{
    return viewWidth / referenceTimesMargin * base * zoom;
}

const FaceGeometry& faceGeometry(TargetFace face)
{
    switch (face) {
    case TargetFace::airPistol10m:
        return kAirPistol;
    case TargetFace::airRifle10m:
        return kAirRifle;
    case TargetFace::precision:
        return kPrecision;
    case TargetFace::rapidFire25m:
        return kRapidFire;
    case TargetFace::rifle50m:
        return kRifle50m;
    }
    // Reached only by a value outside the enumerators.
    return kAirPistol;
}

double clampFaceZoom(double zoom)
{
    // Must precede the clamp, which would hand NaN back, as its comparisons are all false.
    if (std::isnan(zoom)) {
        return 10.0;
    }
    return std::clamp(zoom, 0.1, 10.0);
}

TargetFace faceForEvent(training::EventType event)
{
    using training::EventType;
    switch (event) {
    case EventType::airPistol10m:
        return TargetFace::airPistol10m;
    case EventType::airRifle10m:
        return TargetFace::airRifle10m;
    case EventType::rapidFire25m:
        return TargetFace::rapidFire25m;
    case EventType::rifleProne50m:
    case EventType::rifle3P50m:
        return TargetFace::rifle50m;
    case EventType::sportsPistol25m:
    case EventType::standardPistol25m:
    case EventType::centreFire25m:
    case EventType::freePistol50m:
        return TargetFace::precision;
    }
    return TargetFace::airPistol10m;
}

double faceScale(training::EventType event, double viewWidth, double zoom)
{
    return faceGeometry(faceForEvent(event)).scale(viewWidth, zoom);
}

// Does not go through faceForEvent, so it can differ from faceScale: for a precision event at
// width 408 and zoom 1 this gives 2.5, faceScale about 0.78.
TargetCanvasScale targetCanvasScale(training::EventType event, QSizeF size)
{
    const FaceGeometry& geometry = faceGeometry(
        event == training::EventType::airRifle10m ? TargetFace::airRifle10m : TargetFace::airPistol10m);
    return { QPointF(size.width() / 2, size.height() / 2), geometry.scale(size.width(), clampFaceZoom(1.0)) };
}

} // namespace tarvex::target
