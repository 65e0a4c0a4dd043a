#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

class QPainter;

namespace tarvex::shell
{

// The animated background of a door: electronic scoring targets on a range,
// drawn with QPainter into any paint device.
class DoorIllustration
{
public:
    virtual ~DoorIllustration() = default;

    virtual void paint(QPainter& painter, const QSizeF& size) const = 0;
    // True when this painter draws something different from the previous one.
    virtual bool shouldRepaint(const DoorIllustration& previous) const = 0;

    // The logo drawn on the housings; loaded and decoded once per process,
    // left out of the drawing while it is missing.
    static void loadLogo();
    static const QImage* logo();
    static constexpr const char* kLogoResource = ":/assets/logotransparent.png";

protected:
    struct BandHole {
        int index;
        double offset;
        double x;
    };

    static void drawPelletHole(QPainter& painter, QPointF centre, int seed, double radius);
    // housing: the housing rectangle; a, d: its short and long side; length
    // grows with the band offset n; q: the pellet radius.
    static void drawBand(QPainter& painter, const QRectF& housing, const QList<BandHole>& holes,
        const QColor& holeColour, double a, double d, double canvasHeight, double n, double q);
    static void fillBlurredRoundedRect(
        QPainter& painter, const QRectF& rect, double radius, const QColor& colour, double sigma);
    static void fillRoundedRect(QPainter& painter, const QRectF& rect, double radius, const QBrush& brush);
    static void fillDisc(QPainter& painter, QPointF centre, double radius, const QColor& colour);
    // The logo tinted in the housing's print colour, or null while it is missing.
    static const QImage* tintedLogo();
    static void drawLogo(QPainter& painter, QPointF centre, QSizeF size);

    static const QColor mountColour;
    static const QColor housingTop;
    static const QColor housingBottom;
    static const QColor cardColour;
    static const QColor glowColour;
    static const QColor rimColour;
    static const QColor diskColour;
    static const QColor tornPaperColour;
    static const QColor holeColour;
    static const QColor bandColour;
    static const QColor bandEdgeColour;
    static const QColor bandHoleRimColour;
    static const QColor logoTint;
};

} // namespace tarvex::shell
