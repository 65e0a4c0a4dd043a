/*
 * Draws one frame of a row of targets from the phase alone, keeping nothing between frames. The
 * phase becomes a time within the cycle, and comparing it with a fixed table of shot times tells
 * for each shot whether it is still to come, resting on the target, sliding away or already on the
 * paper band. The same phase and size therefore give the same shots in the same places, and frames
 * may be painted in any order.
 */
#include "shell/ui/range_door_illustration.h"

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

constexpr double kRangeCycleSeconds = 14.0;
const QColor kBandHoleColour { 0xF2, 0xF1, 0xED };


// Gives each shot a slot of 1.2 seconds and places it between 0.15 and 0.85 of that slot. The sine
// serves as a repeatable source of scatter, and taking off its floor leaves a fraction from 0 to
// below 1, for negative values too. Shots in a lane thus stay in order and at least 0.36 seconds
// apart. The first shot of lane 0 has fraction 0 and falls at 0.18 seconds; the last of any lane
// falls before 13.02, so its 0.7 seconds of movement end within the 14-second cycle.
RangeDoorIllustration::ShotTimes computeShotTimes()
{
    RangeDoorIllustration::ShotTimes times {};
    for (int j = 0; j < RangeDoorIllustration::kLanes; ++j) {
        for (int l = 0; l < RangeDoorIllustration::kShotsPerLane; ++l) {
            const double noise = 43758.5453 * std::sin(78.233 * l + 12.9898 * j);
            const double rho = noise - std::floor(noise);
            times[size_t(j)][size_t(l)] = 1.2 * (l + 0.15 + 0.7 * rho);
        }
    }
    return times;
}

} // namespace

RangeDoorIllustration::RangeDoorIllustration(double phase, QColor accent)
    : m_phase(phase)
    , m_accent(accent)
{
}

const RangeDoorIllustration::ShotTimes& RangeDoorIllustration::shotTimes()
{
    static const ShotTimes times = computeShotTimes();
    return times;
}

// Positions are offsets from the disk's centre in units of its radius, with y pointing down. The
// lists are shorter than the number of shots, so callers wrap round with a modulo: in the lane
// with three entries, the fourth shot lands where the first did. A lane out of range gets the
// nearest valid one.
const QList<QPointF>& RangeDoorIllustration::lanePositions(int lane)
{
    static const std::array<QList<QPointF>, kLanes> positions {
        QList<QPointF> { { 0.2, -0.15 }, { -0.3, 0.2 }, { 0.1, 0.3 }, { -0.15, -0.25 } },
        QList<QPointF> { { -0.2, -0.2 }, { 0.3, 0.1 }, { -0.1, 0.35 }, { 0.2, 0.2 } },
        QList<QPointF> { { 0.05, 0.1 }, { -0.25, -0.2 }, { 0.3, -0.1 }, { -0.1, 0.25 } },
        QList<QPointF> { { 0.35, 0.25 }, { -0.3, -0.3 }, { 0.15, -0.2 } },
        QList<QPointF> { { -0.1, -0.1 }, { 0.2, 0.25 }, { -0.3, 0.05 }, { 0.1, -0.3 }, { 0.25, 0.1 } },
    };
    return positions[size_t(std::clamp(lane, 0, kLanes - 1))];
}

bool RangeDoorIllustration::shouldRepaint(const DoorIllustration& previous) const
{
    const auto* old = dynamic_cast<const RangeDoorIllustration*>(&previous);
    return old == nullptr || old->m_phase != m_phase || old->m_accent != m_accent;
}

void RangeDoorIllustration::paint(QPainter& painter, const QSizeF& size) const
{
    const double wc = size.width();
    const double hc = size.height();
    // Written as a negated comparison so that a NaN size is turned away as well.
    if (!(wc > 0) || !(hc > 0)) {
        return;
    }
    const double t = kRangeCycleSeconds * m_phase;
    // On very low canvases the lower bound wins over 0.31 of the height.
    const double b = std::max(40.0, std::min(0.148 * wc, 0.31 * hc));
    // The housing's width is 0.68 of its height. A canvas of 400 by 300 gives a width of 59.2 and
    // a height of about 87.
    const double hb = b / 0.68;
    const ShotTimes& times = shotTimes();

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (int j = 0; j < kLanes; ++j) {
        const double x = (0.2 * j + 0.1) * wc;
        const QRectF housing(x - b / 2, 0.28 * hc - hb / 2, b, hb);
        const auto& laneTimes = times[size_t(j)];
        const QList<QPointF>& positions = lanePositions(j);

        const QRectF mount(x - 0.17 * b, housing.top() - 0.035 * hb - 0.05 * hb, 0.34 * b, 0.1 * hb);
        fillRoundedRect(painter, mount, 2.0, mountColour);
        fillRoundedRect(painter, housing.translated(0, 2), 6.0, QColor(0, 0, 0, 60));
        QLinearGradient housingFill(housing.topLeft(), housing.bottomLeft());
        housingFill.setColorAt(0.0, housingTop);
        housingFill.setColorAt(1.0, housingBottom);
        fillRoundedRect(painter, housing, 6.0, housingFill);

        const double s = 0.47 * b;
        const QPointF windowCentre = housing.center();
        const QRectF window(windowCentre.x() - s / 2, windowCentre.y() - s / 2, s, s);
        const double r = 0.14 * s;
        const double q = r * 4.5 / 59.5;

        // A shot rests for 0.4 seconds, then moves for 0.3. Shots past 0.7 seconds count whole and
        // one still moving counts by its eased share, so the band advances in step with the
        // falling hole.
        int finished = 0;
        double partial = 0.0;
        for (double shotTime : laneTimes) {
            const double e = t - shotTime;
            if (e < 0) {
                continue;
            }
            const double moving = e - 0.4;
            if (moving > 0.3) {
                ++finished;
            } else if (moving >= 0) {
                partial += curves::easeInOut.transform(unit(moving / 0.3));
            }
        }
        const double step = 0.06 * hb;
        const double n = (finished + partial) * step;
        QList<BandHole> bandHoles;
        for (int l = 0; l < kShotsPerLane; ++l) {
            // Each hole lies one step behind the hole before it. After two finished shots the
            // first has travelled two steps and the second one; a negative offset means the hole
            // is not on the band yet.
            const double offset = n - step * l;
            if (offset >= 0) {
                bandHoles.append(BandHole { l, offset, positions[l % positions.size()].x() });
            }
        }
        drawBand(painter, housing, bandHoles, kBandHoleColour, b, hb, hc, n, q);

        // The glow goes down before the card, which covers its middle and leaves only the soft
        // edge showing.
        fillBlurredRoundedRect(
            painter, window.adjusted(-4, -4, 4, 4), 4.0, QColor(0xFF, 0xFD, 0xF4, 60), 7.0);
        fillRoundedRect(painter, window, 2.0, cardColour);

        // The clips to the card and then to the disk only ever narrow, so this save and its
        // restore are needed to free the logo and the next lane from them.
        painter.save();
        QPainterPath card;
        card.addRoundedRect(window, 2.0, 2.0);
        painter.setClipPath(card, Qt::IntersectClip);
        fillDisc(painter, windowCentre, 1.04 * r, rimColour);
        fillDisc(painter, windowCentre, r, diskColour);
        QPainterPath disk;
        disk.addEllipse(windowCentre, r, r);
        painter.setClipPath(disk, Qt::IntersectClip);
        for (int l = 0; l < kShotsPerLane; ++l) {
            const double e = t - laneTimes[size_t(l)];
            // Past 0.7 seconds the shot is counted as finished above, and from then on only the
            // band shows it.
            if (e < 0 || e > 0.7) {
                continue;
            }
            QPointF at = windowCentre + positions[l % positions.size()] * r;
            // The slide covers 0.9 of the window's height, over three times the disk's diameter,
            // so the clip hides the hole well before it ends.
            if (e > 0.4) {
                at.ry() += 0.9 * s * curves::easeInOut.transform(unit((e - 0.4) / 0.3));
            }
            // A fresh hole is drawn enlarged and shrinks to its normal radius within 0.12 seconds.
            const double radius = e < 0.12 ? q * (1.6 - 0.6 * curves::easeOut.transform(unit(e / 0.12))) : q;
            drawPelletHole(painter, at, 7 * j + l, radius);
        }
        painter.restore();

        if (const QImage* image = tintedLogo()) {
            const double logoWidth = 0.24 * b;
            // The height follows the image's proportions; an image without width gives 0 instead
            // of a division by zero.
            const double logoHeight = image->width() > 0 ? logoWidth * image->height() / image->width() : 0.0;
            drawLogo(painter, QPointF(x, housing.bottom() - 0.1 * hb), QSizeF(logoWidth, logoHeight));
        }
    }
    painter.restore();
}

} // namespace tarvex::shell
