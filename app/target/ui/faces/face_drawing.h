#pragma once

#include "training/enclosing_circle.h"
#include "target/ui/faces/face_geometry.h"
#include "training/shot.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <optional>

class QPainter;

// The drawing steps the face painters share. Lengths in millimetres are
// multiplied by the scale s (pixels per millimetre).
namespace tarvex::target::face_drawing
{

inline const QColor kPaperWhite { 0xFF, 0xFF, 0xFF };
inline const QColor kPaperCream { 0xFF, 0xFF, 0xE3 };
inline const QColor kLastShot { 0x8B, 0xC3, 0x4A };
inline const QColor kShotLabel { 0xFF, 0xFF, 0xFF };

// Text of the given pixel size, its line box centred on the point.
void drawCentredText(QPainter& painter, QPointF centre, const QString& text, double pixelSize, bool bold,
    const QColor& colour);

void fillBackground(QPainter& painter, QSizeF size, bool paperTint);
void drawBlack(QPainter& painter, const FaceGeometry& face, QPointF centre, double s);
// Ring lines, inner ten, the 10 dot and the ring numbers.
void drawRings(QPainter& painter, const FaceGeometry& face, QPointF centre, double s);
void drawBars(QPainter& painter, const FaceGeometry& face, QPointF centre, double s);

struct ShotMarkers {
    double diameterMm;
    QColor otherShot;
    // Every marker in this colour, the last one too.
    std::optional<QColor> allShots;
    // Added to the running number of a match shot's label.
    int numberOffset = 0;
};
void drawShots(QPainter& painter, const QList<training::Shot>& shots, QPointF centre, double s,
    const ShotMarkers& markers);

// The triangle in the top-right corner.
void drawSightingMark(QPainter& painter, QSizeF size, const QColor& colour);

QColor withOpacity(QColor colour, double alpha);

// The opponent's last two shots as numbered blue discs, the newest swelling with the pulse (0 to 1).
void drawOpponentMarks(QPainter& painter, const QList<training::Shot>& shots, QPointF centre, double s, double pulse);

// The tinted circle of the group threshold (a diameter in millimetres) around a point.
void drawThresholdCircle(QPainter& painter, QPointF at, double thresholdDiameter, double s);
// The group target: the threshold circle on the group's centre, with groupCircle the group's
// own circle (red when wider than the threshold, else green), and a white cross at the centre.
void drawGroupTarget(QPainter& painter, QPointF centre, double s, const training::EnclosingCircle& group,
    double thresholdDiameter, bool groupCircle);

// A whole face without extras: background, black, rings, bars, the shots and,
// when asked, the sighting mark, with the zoom clamped for the face.
void drawPlainFace(QPainter& painter, TargetFace face, QSizeF size, double zoom, bool paperTint,
    const QList<training::Shot>& shots, const ShotMarkers& markers, bool sightingMark,
    const QColor& sightingColour);

// The two layers of drawPlainFace, for a view that keeps the backdrop, which does not change with
// the shots, as a picture: background, black, rings and bars; then the shots and the sighting mark.
void drawPlainBackdrop(QPainter& painter, TargetFace face, QSizeF size, double zoom, bool paperTint);
void drawPlainMarks(QPainter& painter, TargetFace face, QSizeF size, double zoom,
    const QList<training::Shot>& shots, const ShotMarkers& markers, bool sightingMark,
    const QColor& sightingColour);

// Shortest text that reads back as the same double, with a digit after the
// point: "12.0", "0.05", "NaN", "Infinity".
QString realText(double value);

} // namespace tarvex::target::face_drawing
