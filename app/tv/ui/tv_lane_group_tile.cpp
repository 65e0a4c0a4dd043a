/*
 * Draws one lane as a compact tile. A changed lane or size empties m_picture and runs place, which
 * works out the type size and boxes; the next paint then draws the frame and texts through
 * paintTile and keeps the result. The face and the biometric chip are child widgets, which place
 * positions and paintTile leaves alone. Fonts are built from m_unit in both place and paintTile,
 * so a factor changed in one must change in the other or the texts leave their boxes.
 */
#include "tv/ui/tv_lane_group_tile.h"

#include "tv/tv_lane_focus.h"
#include "tv/ui/tv_bio_chip.h"
#include "tv/ui/tv_mini_target_face.h"
#include "tv/ui/tv_tile_records.h"
#include "tv/ui/tv_tile_text.h"
#include "tv/ui/tv_ui_kit.h"

#include <QPainter>

namespace tarvex::tv
{

std::optional<QString> laneGroupStatusText(const display_protocol::TvGridLane& lane)
{
    if (!tileLaneShooting(lane)) {
        return std::nullopt;
    }
    // Sighting shots are counted from the shots listed, while the shots after it are counted by
    // shotCount. With three shots listed and shotCount 0, the text is "sighting · 3" and not
    // "ready".
    if (lane.isSighting) {
        return lane.shots.isEmpty() ? QStringLiteral("sighting")
                                    : QStringLiteral("sighting · %1").arg(lane.shots.size());
    }
    return lane.shotCount < 1 ? QStringLiteral("ready") : QStringLiteral("shot %1").arg(lane.shotCount);
}

TvLaneGroupTile::TvLaneGroupTile(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("tv_lane_group_tile"));
    m_face = new TvMiniTargetFace(this);
    m_face->hide();
}

const TvMiniTargetFace* TvLaneGroupTile::face() const
{
    // isVisibleTo asks whether the face would show if the tile did, so the answer holds even while
    // the tile itself is off screen.
    return m_face->isVisibleTo(this) ? m_face : nullptr;
}

QString TvLaneGroupTile::laneText() const
{
    return QStringLiteral("L%1").arg(m_lane.lane);
}

QString TvLaneGroupTile::scoreText() const
{
    return display_protocol::tvScoreText(m_lane);
}

void TvLaneGroupTile::setLane(const display_protocol::TvGridLane& lane)
{
    // Without m_set, a first lane equal to the default m_lane would be taken as unchanged and
    // never laid out.
    if (m_set && sameGridLane(m_lane, lane)) {
        return;
    }
    m_set = true;
    // This needs the old lane, so it comes before m_lane is overwritten. The pointer is cleared
    // after the delete because place and bioChip would otherwise use a deleted widget; place gets
    // a new chip when the lane has bio data.
    const bool bioChanged = !sameLaneBio(m_lane.bio, lane.bio);
    m_lane = lane;
    m_face->showLane(lane);
    if (bioChanged) {
        delete m_bio;
        m_bio = nullptr;
    }
    m_picture = QImage();
    place();
    update();
}

void TvLaneGroupTile::resizeEvent(QResizeEvent*)
{
    m_picture = QImage();
    place();
}

void TvLaneGroupTile::place()
{
    // A tile of 300 × 200 gets a pad of 10, which leaves 280 × 180. The unit is then the smaller
    // of 180 / 9 = 20 and 280 / 10 = 28, so 20.
    const double pad = std::clamp(std::min(width(), height()) * 0.05, 4.0, 18.0);
    m_content = QRectF(rect()).adjusted(pad, pad, -pad, -pad);
    m_unit = std::clamp(std::min(m_content.height() / 9.0, m_content.width() / 10.0), 8.0, 32.0);
    const QFont laneFont = tvTextFont(m_unit, QFont::Bold);
    const QFont shooterFont = tvTextFont(m_unit * 0.95, QFont::Bold);
    const QFontMetricsF laneMetrics(laneFont);
    // The right edge moves leftwards past each thing in the top row: first the status mark and a
    // gap, then the chip and a gap if there is one. The shooter's name gets the width left between
    // it and the lane number.
    double right = m_content.right() - tileStatusMarkSide(laneFont) - m_unit * 0.4;
    if (m_lane.bio) {
        tvKeepBioChip(m_bio, m_bioBase, m_lane.bio, std::round(m_unit * 0.55), this);
        const QSize hint = m_bio->sizeHint();
        right -= hint.width();
        m_bio->setGeometry(QRectF(
            right, m_content.top() + (laneMetrics.height() - hint.height()) / 2, hint.width(), hint.height())
                               .toRect());
        right -= m_unit * 0.4;
    }
    const double left = m_content.left() + laneMetrics.horizontalAdvance(laneText()) + m_unit * 0.5;
    m_shooterLines = tvElidedLines(m_lane.shooter, shooterFont, std::max(0.0, right - left), 2);
    const double shooterHeight = m_shooterLines.size() * QFontMetricsF(shooterFont).height();
    m_shooterBox = QRectF(left, m_content.top(), std::max(0.0, right - left), shooterHeight);
    m_topHeight = std::max(laneMetrics.height(), shooterHeight);

    const double bottom = QFontMetricsF(tvFiguresFont(m_unit * 1.3)).height();
    // The face gets the height between the top row and the score row, with half a pad above and
    // half below. On a low tile the height stops at 0 rather than going negative.
    const QRectF middle(m_content.left(), m_content.top() + m_topHeight + pad / 2, m_content.width(),
        std::max(0.0, m_content.height() - m_topHeight - bottom - pad));
    // The face is the largest centred square that fits: a middle of 280 × 110 gives a side of 110
    // with 85 free on either side.
    const double side = std::min(middle.width(), middle.height());
    m_face->setGeometry(
        QRectF(middle.center().x() - side / 2, middle.center().y() - side / 2, side, side).toRect());
}

void TvLaneGroupTile::paintEvent(QPaintEvent*)
{
    // The painter may belong to the kept picture or to the tile itself, so paintTile must draw
    // only through the one it is given.
    paintThroughKeptPicture(*this, m_picture, [this](QPainter& p) { paintTile(p); });
}

void TvLaneGroupTile::paintTile(QPainter& p) const
{
    paintLaneTileFrame(p, rect(), shootingFrame());
    p.setRenderHint(QPainter::Antialiasing);
    const QFont laneFont = tvTextFont(m_unit, QFont::Bold);
    const QFontMetricsF laneMetrics(laneFont);
    const QRectF topRow(m_content.left(), m_content.top(), m_content.width(), laneMetrics.height());
    p.setFont(laneFont);
    p.setPen(tv_colours::blue);
    p.drawText(topRow, Qt::AlignLeft | Qt::AlignVCenter, laneText());
    const double markSide = tileStatusMarkSide(laneFont);
    paintTileStatusMark(p, statusMark(),
        QRectF(topRow.right() - markSide, topRow.center().y() - markSide / 2, markSide, markSide));
    const QFont shooterFont = tvTextFont(m_unit * 0.95, QFont::Bold);
    p.setFont(shooterFont);
    p.setPen(Qt::white);
    double y = m_shooterBox.top();
    for (const QString& line : m_shooterLines) {
        const double h = QFontMetricsF(shooterFont).height();
        p.drawText(
            QRectF(m_shooterBox.left(), y, m_shooterBox.width(), h), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += h;
    }

    const QFont scoreFont = tvFiguresFont(m_unit * 1.3);
    const QFontMetricsF scoreMetrics(scoreFont);
    // The score from the left and the status from the right share this row. Its height comes from
    // the same figures font that place used when it reserved the bottom.
    const QRectF bottomRow(m_content.left(), m_content.bottom() - scoreMetrics.height(), m_content.width(),
        scoreMetrics.height());
    p.setFont(scoreFont);
    p.setPen(tv_colours::accent);
    p.drawText(bottomRow, Qt::AlignLeft | Qt::AlignVCenter, scoreText());
    if (const std::optional<QString> status = statusText()) {
        p.setFont(tvTextFont(m_unit * 0.85, QFont::DemiBold));
        p.setPen(tv_colours::green);
        p.drawText(bottomRow, Qt::AlignRight | Qt::AlignVCenter, *status);
    }
}

} // namespace tarvex::tv
