/*
 * Draws one ranked shooter as a card and keeps it current as new entries come in. setEntry stores
 * the entry and rank, passes the shots to the target face and the shot list, then calls place()
 * and asks for a repaint. place() does the measuring: it turns the tile's height into a unit and a
 * padding, and leaves the name lines and rectangles in members that paintEvent reads back. The two
 * must build the same fonts from the same multiples of m_unit, or text will not fit the boxes
 * measured for it.
 */
#include "tv/ui/tv_top8_tile.h"

#include "shell/ui/readable_text.h"

#include "shell/responsive_metrics.h"
#include "tv/tv_lane_focus.h"
#include "tv/ui/tv_bio_chip.h"
#include "tv/ui/tv_mini_target_face.h"
#include "tv/ui/tv_tile_records.h"
#include "tv/ui/tv_tile_text.h"
#include "tv/ui/tv_top8_shot_list.h"
#include "tv/ui/tv_ui_kit.h"

#include <QPainter>
#include <QPainterPath>

namespace tarvex::tv
{

QColor top8RankColour(int rank)
{
    switch (rank) {
    case 1:
        return tv_colours::gold;
    case 2:
        return tv_colours::silver;
    case 3:
        return tv_colours::bronze;
    default:
        return tv_colours::accent;
    }
}

// A bib number outlives a change of lane or name, so it comes first. Without one, a changed lane
// or name gives a different identity and so counts as another shooter. The name is filled in last,
// so a "%1" inside it is not taken for a place marker.
QString top8TileIdentity(const display_protocol::TvRankingEntry& entry)
{
    if (entry.bibNumber) {
        return QStringLiteral("bib:%1").arg(*entry.bibNumber);
    }
    return QStringLiteral("lane:%1|name:%2").arg(entry.lane).arg(entry.name);
}

// The suffix needs both an event that shows inner tens and a count above zero: 583 with 21 gives
// "583-21x", with 0 just "583".
QString top8ScoreText(const display_protocol::TvRankingEntry& entry)
{
    const QString score = display_protocol::tvScoreText(entry);
    if (display_protocol::showsInnerTens(entry.eventType) && entry.innerTens > 0) {
        return QStringLiteral("%1-%2x").arg(score).arg(entry.innerTens);
    }
    return score;
}

// Series are numbered by their position from 1. The decimal flag of the entry picks the field:
// "S2: 104.3" comes from score, "S2: 98" from scoreInt.
QStringList top8SeriesChips(const display_protocol::TvRankingEntry& entry)
{
    QStringList chips;
    for (int i = 0; i < entry.seriesScores.size(); ++i) {
        const display_protocol::TvSeriesScore& series = entry.seriesScores.at(i);
        chips.append(QStringLiteral("S%1: %2").arg(i + 1).arg(
            entry.useDecimal ? QString::number(series.score, 'f', 1) : QString::number(series.scoreInt)));
    }
    return chips;
}

TvTop8Tile::TvTop8Tile(Top8TileTiming timing, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("tv_top8_tile"));
    m_face = new TvMiniTargetFace(this);
    m_shots = new TvTop8ShotList(timing.flashMs, this);
}

// The list is never empty, and it holds chips exactly when seriesScores has elements. place() and
// paintEvent test seriesScores for that same choice.
QStringList TvTop8Tile::footerTexts() const
{
    const QStringList chips = top8SeriesChips(m_entry);
    return chips.isEmpty() ? QStringList { QStringLiteral("%1 shots").arg(m_entry.shotCount) } : chips;
}

// Places 1 to 3 return a translucent tint, not a finished colour; it has to be laid over the
// surface colour before it is what the viewer sees.
QColor TvTop8Tile::backgroundColour() const
{
    switch (m_rank) {
    case 1:
        return tvFaded(tv_colours::gold, 0.12);
    case 2:
        return tvFaded(tv_colours::silver, 0.08);
    case 3:
        return tvFaded(tv_colours::bronze, 0.08);
    default:
        return tv_colours::surface;
    }
}

QColor TvTop8Tile::frameColour() const
{
    return m_rank <= 3 ? tvFaded(rankColour(), 0.5) : tvFaded(Qt::white, 0.12);
}

void TvTop8Tile::setEntry(const display_protocol::TvRankingEntry& entry, int rank)
{
    // An unchanged entry skips the layout and the repaint. The rank is compared separately because
    // it is not taken from the entry, yet it decides the colours. m_set lets the first call
    // through even if its entry equals the default one.
    if (m_set && rank == m_rank && sameRankingEntry(entry, m_entry)) {
        return;
    }
    // Compared before m_entry is overwritten below; afterwards the old biometric data would be
    // gone.
    const bool bioChanged = !m_set || !sameLaneBio(entry.bio, m_entry.bio);
    m_set = true;
    m_entry = entry;
    m_rank = rank;
    const QString status = entry.status.value_or(QString());
    const std::optional<training::EventType> event = eventTypeByName(entry.eventType.value_or(QString()));
    const QList<display_protocol::TvShot> drawn
        = tileFaceShots(entry.shots, entry.isSighting, status, entry.shotsInSeries);
    m_face->setFace(
        drawn, event, entry.isSighting, tileEarlierShots(entry.shotCount, drawn, entry.isSighting, status));
    // The list is told the opaque colour behind it, the tint already blended with the card. m_rank
    // must be set by now, since this and rankColour() read it.
    m_shots->setBehind(shell::shownFace(backgroundColour(), tv_colours::surface));
    m_shots->setShots(entry.shots, entry.useDecimal, rankColour());
    // Only dropped here; place() builds the new chip if the entry has biometric data. Unchanged
    // data keeps the existing chip widget.
    if (bioChanged) {
        delete m_bio;
        m_bio = nullptr;
    }
    place();
    update();
}

void TvTop8Tile::resizeEvent(QResizeEvent*)
{
    place();
}

// Works from top and bottom towards the middle: header and footer take the height they need and
// the face and shot list get what is left, down to zero. Runs on each resize and each changed
// entry, so it must cope with being repeated.
void TvTop8Tile::place()
{
    // Everything scales with the height. A tile 320 high gets a padding of 14.4 and a unit of 20;
    // the unit stops shrinking at 128 high and stops growing at 640.
    m_pad = std::clamp(height() * 0.045, 4.0, 20.0);
    m_unit = std::clamp(height() / 16.0, 8.0, 40.0);
    const QRectF content = QRectF(rect()).adjusted(m_pad, m_pad, -m_pad, -m_pad);

    // Header: the name takes what the chip and the lane badge leave.
    const QFont laneFont = tvFiguresFont(m_unit * 1.1);
    const QFontMetricsF laneMetrics(laneFont);
    const double badgeWidth = laneMetrics.horizontalAdvance(laneText()) + m_unit * 1.2;
    m_laneBadge = QRectF(
        content.right() - badgeWidth, content.top(), badgeWidth, laneMetrics.height() + m_unit * 0.3);
    double right = m_laneBadge.left() - m_unit * 0.5;
    if (m_entry.bio) {
        // Rounded so that small height changes keep the same base and the chip is not rebuilt at
        // every resize step.
        const double base = std::round(m_unit * 0.9);
        if (m_bio != nullptr && m_bioBase != base) {
            delete m_bio;
            m_bio = nullptr;
        }
        if (m_bio == nullptr) {
            m_bio = new TvBioChip(m_entry.bio, base, this);
            m_bioBase = base;
            // A child made after its parent is on screen stays hidden until it is shown.
            m_bio->show();
        }
        const QSize hint = m_bio->sizeHint();
        right -= hint.width();
        m_bio->setGeometry(
            QRectF(right, m_laneBadge.center().y() - hint.height() / 2.0, hint.width(), hint.height())
                .toRect());
        right -= m_unit * 0.5;
    }
    const QFont nameFont = tvTextFont(m_unit * 1.1, QFont::Bold);
    m_nameLines = tvElidedLines(nameText(), nameFont, std::max(0.0, right - content.left()), 2);
    // An empty name still reserves one line.
    const double nameHeight = std::max<double>(1, m_nameLines.size()) * QFontMetricsF(nameFont).height();
    m_nameBox = QRectF(content.left(), content.top(), std::max(0.0, right - content.left()), nameHeight);
    const double headerHeight = std::max(nameHeight, m_laneBadge.height());

    // Footer: the score at the right, the chips wrapping at its left.
    const QFont scoreFont = tvFiguresFont(m_unit * 2.2);
    const QFontMetricsF scoreMetrics(scoreFont);
    const double scoreWidth = scoreMetrics.horizontalAdvance(scoreText());
    const double chipsWidth = std::max(0.0, content.width() - scoreWidth - m_unit);
    const QFontMetricsF chipMetrics(tvFiguresFont(m_unit * 0.8, false));
    const double chipHeight = chipMetrics.height() + m_unit * 0.3;
    m_chipRects.clear();
    double x = 0;
    int rows = 1;
    const bool chips = !m_entry.seriesScores.isEmpty();
    // Chips are laid out from a zero origin first. With a unit of 20, chips 60 wide and 200
    // available, three start at 0, 66 and 132; the fourth would end at 258 and opens a new row.
    // The x > 0 test keeps a chip wider than the space in its row instead of leaving an empty row
    // before it.
    for (const QString& chip : footerTexts()) {
        const double w = chipMetrics.horizontalAdvance(chip) + (chips ? m_unit * 0.8 : 0.0);
        if (x > 0 && x + w > chipsWidth) {
            x = 0;
            ++rows;
        }
        m_chipRects.append(QRectF(x, (rows - 1) * (chipHeight + m_unit * 0.25), w, chipHeight));
        x += w + m_unit * 0.3;
    }
    const double chipsHeight = rows * chipHeight + (rows - 1) * m_unit * 0.25;
    const double footerHeight = std::max(scoreMetrics.height(), chipsHeight);
    const double footerTop = content.bottom() - footerHeight;
    // Only now are the row count and footer height known, so the chips move to their final place,
    // centred in height beside the score.
    for (QRectF& chip : m_chipRects) {
        chip.translate(content.left(), footerTop + (footerHeight - chipsHeight) / 2.0);
    }
    // The two spare pixels lie at the left, as the score is drawn right-aligned.
    m_scoreBox = QRectF(content.right() - scoreWidth - 2, footerTop, scoreWidth + 2, footerHeight);

    // Middle: face and shot list, three to two.
    const QRectF middle(content.left(), content.top() + headerHeight + m_pad, content.width(),
        std::max(0.0, footerTop - m_pad - (content.top() + headerHeight + m_pad)));
    // A middle 410 wide with a padding of 10 gives the face cell 240 and the list 160.
    const double faceWidth = (middle.width() - m_pad) * 0.6;
    m_faceCell = QRectF(middle.left(), middle.top(), faceWidth, middle.height());
    // The face stays square: the shorter of cell width and height sets its side, and it is centred
    // in the cell.
    const double side = std::min(faceWidth, middle.height());
    m_face->setGeometry(
        QRectF(m_faceCell.center().x() - side / 2, middle.top() + (middle.height() - side) / 2, side, side)
            .toRect());
    m_face->setCornerRadius(shell::ResponsiveMetrics::of(this).squareSize() / 2.0);
    m_shots->setGeometry(QRectF(m_faceCell.right() + m_pad, middle.top(),
        middle.right() - m_faceCell.right() - m_pad, middle.height())
                             .toRect());
}

void TvTop8Tile::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double frame = frameWidth();
    // A pen is centred on its path, so half its width would fall outside the widget without this
    // inset.
    const QRectF box = QRectF(rect()).adjusted(frame / 2, frame / 2, -frame / 2, -frame / 2);
    QPainterPath card;
    card.addRoundedRect(box, 14, 14);
    // The tinted ranks sit on the plain card so the tint reads the same on any background.
    p.fillPath(card, tv_colours::surface);
    if (m_rank <= 3) {
        p.fillPath(card, backgroundColour());
    }
    p.setPen(QPen(frameColour(), frame));
    p.drawPath(card);

    const QFont nameFont = tvTextFont(m_unit * 1.1, QFont::Bold);
    p.setFont(nameFont);
    p.setPen(Qt::white);
    const double lineHeight = QFontMetricsF(nameFont).height();
    for (int i = 0; i < m_nameLines.size(); ++i) {
        p.drawText(QRectF(m_nameBox.left(), m_nameBox.top() + i * lineHeight, m_nameBox.width(), lineHeight),
            Qt::AlignLeft | Qt::AlignVCenter, m_nameLines.at(i));
    }

    const QColor colour = rankColour();
    QPainterPath badge;
    badge.addRoundedRect(m_laneBadge, 6, 6);
    p.fillPath(badge, tvFaded(colour, 0.18));
    p.setFont(tvFiguresFont(m_unit * 1.1));
    p.setPen(colour);
    p.drawText(m_laneBadge, Qt::AlignCenter, laneText());

    const QStringList footer = footerTexts();
    const bool chips = !m_entry.seriesScores.isEmpty();
    p.setFont(tvFiguresFont(m_unit * 0.8, false));
    // Texts and rectangles pair up by index, both in the order of footerTexts(). The second bound
    // covers a paint that finds fewer rectangles than texts.
    for (int i = 0; i < footer.size() && i < m_chipRects.size(); ++i) {
        const QRectF chip = m_chipRects.at(i);
        if (chips) {
            QPainterPath back;
            back.addRoundedRect(chip, 5, 5);
            p.fillPath(back, tvFaded(Qt::white, 0.08));
            p.setPen(tvFaded(Qt::white, 0.70));
            p.drawText(chip, Qt::AlignCenter, footer.at(i));
        } else {
            p.setPen(tvFaded(Qt::white, tv_shades::dim));
            p.drawText(chip, Qt::AlignLeft | Qt::AlignVCenter, footer.at(i));
        }
    }
    p.setFont(tvFiguresFont(m_unit * 2.2));
    p.setPen(colour);
    p.drawText(m_scoreBox, Qt::AlignRight | Qt::AlignVCenter, scoreText());
}

} // namespace tarvex::tv
