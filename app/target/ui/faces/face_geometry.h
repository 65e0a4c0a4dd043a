#pragma once

#include "training/event_type.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QSizeF>

namespace tarvex::target
{

enum class TargetFace { airPistol10m, airRifle10m, precision, rapidFire25m, rifle50m };

// One face in millimetres, and the rule that turns millimetres into pixels.
struct FaceGeometry {
    struct RingLine {
        double diameter;
        QColor colour;
    };
    struct RingNumber {
        int number;
        // Middle of the number's band.
        double radius;
        QColor colour;
    };

    // Reference diameter times margin: what spans the view width at zoom 1, over base.
    double referenceTimesMargin;
    double base;
    double blackDiameter;
    QList<RingLine> lines;
    double lineWidth;
    QList<RingNumber> numbers;
    double numberSize;
    bool boldNumbers;
    // Above, right, below and left; otherwise above and below only.
    bool numbersOnFourSides;
    // The air rifle's 10 ring, drawn as a dot.
    double tenDotDiameter;
    // The rapid-fire face's two white bars.
    bool hasBars;

    // Pixels per millimetre in a view of this width; the zoom as given.
    double scale(double viewWidth, double zoom) const;
};

const FaceGeometry& faceGeometry(TargetFace face);

// Into [0.1, 10]; not a number counts as above every number.
double clampFaceZoom(double zoom);

// The face scale of an event, for drawings laid over a face (the sports
// pistol takes the precision face's scale in every stage).
double faceScale(training::EventType event, double viewWidth, double zoom);

TargetFace faceForEvent(training::EventType event);

// Where drawings laid over a face at zoom 1 put its centre, and its pixels per millimetre: the air
// rifle's face for the 10 m air rifle, the air pistol's for every other event.
struct TargetCanvasScale {
    QPointF centre;
    double scale = 0;
};
TargetCanvasScale targetCanvasScale(training::EventType event, QSizeF size);

} // namespace tarvex::target
