#pragma once

#include <QImage>
#include <QList>
#include <QPen>
#include <QRectF>

#include <algorithm>
#include <limits>

class QPainter;
class QPainterPath;

namespace tarvex::biometrics
{

// The shot card's time axis: -10 s at left, +5 s at left + width.
struct CardAxis {
    double left = 0;
    double width = 0;

    double x(double t) const { return left + (std::clamp(t, -10.0, 5.0) + 10) / 15 * width; }
};

// One curve of the shot card: the values of one window on the axis, each raised from the row's
// bottom by its place between minimum and maximum.
struct CardCurve {
    // The window's own list, shared: a kept picture holds the values it was drawn from, so the same
    // data is the same curve.
    QList<double> values;
    int breakIndex = 0;
    double fs = 0;
    QPen pen;
    double minimum = 0;
    double maximum = 0;
    QRectF row;
    double usable = 0;
    // The band the curve is clipped to: its row across the whole card.
    QRectF band;

    bool operator==(const CardCurve& other) const;
};

// The path of the values up to the playhead; with fromX, only from the last value left of fromX on.
// Empty when no value lies on the axis before the playhead.
QPainterPath cardCurvePath(const CardCurve& curve, const CardAxis& axis, double playhead,
    double fromX = -std::numeric_limits<double>::infinity());

// Strokes the curve into its band as the card draws it.
void strokeCardCurve(QPainter& painter, const CardCurve& curve, const CardAxis& axis, double playhead);

// The card's curves as stroked up to the playhead, kept as a picture between the frames of a replay.
// The replay moves the playhead on by a few of the heart's 7,500 values a frame: only what lies past
// the last frame's end is stroked again, from a few pixels before it, so that the end of the last
// stroke (its round cap) is replaced by the curve that goes on from there. Another set of curves, a
// new size or a playhead that went back strokes everything again.
class KeptCardCurves
{
public:
    // Brings the picture to the curves at the playhead. ratio is the device's pixels per point.
    void update(const QList<CardCurve>& curves, const CardAxis& axis, QSizeF size, double ratio, double playhead);
    // Draws the picture under the painter's clip (a row's band).
    void draw(QPainter& painter) const;

    int wholeStrokes() const { return m_wholeStrokes; }
    int extendedFrames() const { return m_extendedFrames; }

private:
    void strokeWhole(double playhead);
    void extend(double playhead);

    QImage m_picture;
    QList<CardCurve> m_curves;
    CardAxis m_axis;
    QSizeF m_size;
    double m_ratio = 0;
    double m_playhead = 0;
    int m_wholeStrokes = 0;
    int m_extendedFrames = 0;
};

} // namespace tarvex::biometrics
