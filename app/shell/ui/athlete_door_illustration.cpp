/*
 * Paints one frame of a target taking shots, wholly from the inputs: nothing is advanced or
 * remembered between calls. The phase picks the current shot and the time within its step, and
 * from these follow the band's travel and the hole in the window. Geometry scales from the canvas,
 * and nested save and restore pairs confine first the zoom and then the clip. An impact of zero or
 * more replaces the cycle's hole with one at the centre.
 */
#include "shell/ui/athlete_door_illustration.h"

#include "shell/ui/cubic.h"
#include "shell/ui/paint_helpers.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace tarvex::shell
{

namespace
{

// The three belong together: 10 shots of 1.4 s fill the 14 s cycle.
constexpr double kAthleteCycleSeconds = 14.0;
constexpr double kStepSeconds = 1.4;
constexpr int kShots = 10;


} // namespace

AthleteDoorIllustration::AthleteDoorIllustration(Inputs inputs)
    : m_in(std::move(inputs))
{
}

// An impact of -1 means none, so this form shows the plain cycle.
AthleteDoorIllustration::AthleteDoorIllustration(double phase, QColor accent)
    : m_in { phase, accent, std::nullopt, 0.0, -1.0, 0.0 }
{
}

// Needs kShots entries, as paint() indexes it by shot number.
const QList<QPointF>& AthleteDoorIllustration::shotPositions()
{
    static const QList<QPointF> positions { { 0.28, -0.18 }, { -0.35, 0.22 }, { 0.15, 0.38 },
        { -0.12, -0.34 }, { 0.33, 0.1 }, { -0.22, -0.08 }, { 0.05, -0.3 }, { -0.3, 0.35 }, { 0.2, 0.24 },
        { -0.05, 0.06 } };
    return positions;
}

bool AthleteDoorIllustration::shouldRepaint(const DoorIllustration& previous) const
{
    const auto* old = dynamic_cast<const AthleteDoorIllustration*>(&previous);
    if (old == nullptr) {
        return true;
    }
    const Inputs& o = old->m_in;
    return o.phase != m_in.phase || o.accent != m_in.accent || o.grow != m_in.grow || o.impact != m_in.impact
        || o.reveal != m_in.reveal;
}

void AthleteDoorIllustration::paint(QPainter& painter, const QSizeF& size) const
{
    const double wc = size.width();
    const double hc = size.height();
    // Written as negations so that a NaN size is turned away too.
    if (!(wc > 0) || !(hc > 0)) {
        return;
    }
    const double grow = unit(m_in.grow);
    const double reveal = unit(m_in.reveal);

    // A phase of 0.55 gives t = 7.7 s, so shot k = 5 with tau = 0.7 s. The clamp matters at phase
    // 1.0, where the division gives 10, one past the last shot.
    const double t = kAthleteCycleSeconds * m_in.phase;
    const int k = std::clamp(int(std::floor(t / kStepSeconds)), 0, kShots - 1);
    const double tau = t - kStepSeconds * k;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (m_in.background) {
        painter.fillRect(QRectF(QPointF(0, 0), size), *m_in.background);
    }

    // The housing stands upright: w is its long (vertical) side, h = 0.68 w
    // its short side.
    const double w0 = std::clamp(0.72 * std::min(wc, hc), 150.0, 460.0);
    // Growing blends place and size in a straight line: at grow 0.5 the centre is at 0.62 of the
    // width and 0.44 of the height.
    const QPointF centre = QPointF(0.74 * wc, 0.38 * hc) * (1.0 - grow) + QPointF(0.5 * wc, 0.5 * hc) * grow;
    const double w = w0 + (0.92 * hc - w0) * grow;
    const double h = 0.68 * w;
    const QRectF housing(centre.x() - h / 2, centre.y() - w / 2, h, w);

    const double s = 0.47 * h;
    const QPointF windowCentre(centre.x(), housing.top() + 0.5 * w);
    const QRectF window(windowCentre.x() - s / 2, windowCentre.y() - s / 2, s, s);
    const double r = 0.14 * s;
    // The hole radius keeps the ratio 4.5 to 59.5 to the disk radius. With w = 400, h is 272, s
    // about 127.8, r about 17.9 and q about 1.35.
    const double q = r * 4.5 / 59.5;

    painter.save();
    if (reveal > 0) {
        const double diagonal = std::hypot(wc, hc);
        // Raising the full zoom to an eased power starts at 1 and grows by factors, which looks
        // steadier than a linear blend over such a range. At full zoom 0.82 q becomes 0.8 of the
        // diagonal, more than the half needed to cover the canvas from its centre.
        const double zoom = std::pow(0.8 * diagonal / (0.82 * q), curves::easeIn.transform(reveal));
        painter.translate(windowCentre);
        painter.scale(zoom, zoom);
        painter.translate(-windowCentre);
    }

    const QRectF mount(centre.x() - 0.17 * h, housing.top() - 0.035 * w - 0.05 * w, 0.34 * h, 0.1 * w);
    fillRoundedRect(painter, mount, 3.0, mountColour);
    fillRoundedRect(painter, housing.translated(0, 3), 8.0, QColor(0, 0, 0, 80));
    QLinearGradient housingFill(housing.topLeft(), housing.bottomLeft());
    housingFill.setColorAt(0.0, housingTop);
    housingFill.setColorAt(1.0, housingBottom);
    fillRoundedRect(painter, housing, 8.0, housingFill);

    double advance = 0.0;
    // The band rests until 0.65 s into the step, moves one step in the next 0.35 s and rests again
    // until the shot changes.
    if (tau >= 1.0) {
        advance = 1.0;
    } else if (tau >= 0.65) {
        advance = curves::easeInOut.transform(unit((tau - 0.65) / 0.35));
    }
    const double step = 0.1 * w;
    const double n = (k + advance) * step;
    QList<BandHole> bandHoles;
    // A hole joins the band at offset 0 and travels with it. With k = 2 and half an advance, holes
    // 0, 1 and 2 lie at 0.25 w, 0.15 w and 0.05 w, and hole 3 is still negative and left out.
    for (int j = 0; j < kShots; ++j) {
        const double offset = n - step * j;
        if (offset >= 0) {
            bandHoles.append(BandHole { j, offset, shotPositions()[j].x() });
        }
    }
    drawBand(painter, housing, bandHoles, m_in.background.value_or(QColor(0x0D, 0x11, 0x17)), h, w, hc, n, q);

    fillBlurredRoundedRect(painter, window.adjusted(-6, -6, 6, 6), 5.0, QColor(0xFF, 0xFD, 0xF4, 70), 10.0);
    fillRoundedRect(painter, window, 3.0, cardColour);

    painter.save();
    QPainterPath card;
    card.addRoundedRect(window, 3.0, 3.0);
    painter.setClipPath(card, Qt::IntersectClip);
    fillDisc(painter, windowCentre, 1.04 * r, rimColour);
    fillDisc(painter, windowCentre, r, diskColour);
    QPainterPath disk;
    disk.addEllipse(windowCentre, r, r);
    // Narrowed to the disk inside the card, so a hole sliding down vanishes at the disk's edge.
    painter.setClipPath(disk, Qt::IntersectClip);

    if (m_in.impact >= 0) {
        const double impact = m_in.impact;
        // The hole lands at 1.6 times its size and settles to q by 0.15. The ring runs until 0.6:
        // at impact 0.3 it has alpha 110 and a radius of 0.575 r.
        const double popRadius
            = impact >= 0.15 ? q : q * (1.6 - 0.6 * curves::easeOut.transform(unit(impact / 0.15)));
        drawPelletHole(painter, windowCentre, 0, popRadius);
        if (impact < 0.6) {
            const double ringProgress = unit(impact / 0.6);
            QColor ring = m_in.accent;
            ring.setAlpha(int(std::lround((1.0 - ringProgress) * 220)));
            painter.setPen(QPen(ring, 2.6));
            painter.setBrush(Qt::NoBrush);
            const double ringRadius = r * (0.75 * ringProgress + 0.2);
            painter.drawEllipse(windowCentre, ringRadius, ringRadius);
        }
    } else if (grow == 0 && tau >= 0.35) {
        QPointF at = windowCentre + shotPositions()[k] * r;
        // Slides with the same timing as the band. The distance is nearly four disk radii, so the
        // hole is clear of the disk by the end.
        if (tau >= 0.65) {
            at.ry() += 0.55 * s * curves::easeInOut.transform(unit((tau - 0.65) / 0.35));
        }
        const double sinceShot = tau - 0.35;
        const double radius
            = sinceShot < 0.12 ? q * (1.6 - 0.6 * curves::easeOut.transform(unit(sinceShot / 0.12))) : q;
        drawPelletHole(painter, at, k, radius);
    }
    painter.restore();

    if (const QImage* image = tintedLogo()) {
        const double logoHeight = 0.22 * h;
        const double logoWidth = image->height() > 0 ? logoHeight * image->width() / image->height() : 0.0;
        drawLogo(painter, QPointF(centre.x(), housing.bottom() - 0.11 * w), QSizeF(logoWidth, logoHeight));
    }
    painter.restore();

    // Drawn after the zoom is undone, so it covers the whole canvas whatever the zoom left
    // visible.
    if (reveal >= 0.98) {
        painter.fillRect(QRectF(QPointF(0, 0), size), QColor(0x0B, 0x0B, 0x0C));
    }
    painter.restore();
}

} // namespace tarvex::shell
