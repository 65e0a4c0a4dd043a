/*
 * Draws a lane as a tile with the face at the left and a column of texts at the right, and holds
 * the status, frame and picture helpers that the lane group tile uses too. A changed lane or size
 * empties the kept picture and runs place, which searches for a type size that fits and stores the
 * broken lines and their tops. paintTile draws from those stored values when the picture has to be
 * made again. Both build their fonts from m_unit with the same factors, and these have to be
 * changed together.
 */
#include "tv/ui/tv_lane_tile.h"

#include "shell/ui/icon_kit.h"

#include "tv/tv_lane_focus.h"
#include "tv/ui/tv_bio_chip.h"
#include "tv/ui/tv_mini_target_face.h"
#include "tv/ui/tv_tile_records.h"
#include "tv/ui/tv_tile_text.h"
#include "tv/ui/tv_ui_kit.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>

namespace tarvex::tv
{

namespace
{

QString laneTileSeriesScore(const display_protocol::TvSeriesScore& score, bool useDecimal)
{
    // Decimal scores keep one place even when whole, so 98 reads "98.0". Otherwise the lane's own
    // integer score is shown, not a rounding of the decimal one.
    return useDecimal ? QString::number(score.score, 'f', 1) : QString::number(score.scoreInt);
}

void laneTileDrawLines(QPainter& p, const QStringList& lines, const QFont& font, const QColor& colour,
    double left, double top, double width)
{
    p.setFont(font);
    p.setPen(colour);
    const QFontMetricsF fm(font);
    double y = top;
    for (const QString& line : lines) {
        p.drawText(QRectF(left, y, width, fm.height()), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += fm.height();
    }
}

} // namespace

bool tileLaneShooting(const display_protocol::TvGridLane& lane)
{
    return lane.status == QLatin1String("shooting");
}

bool tileLaneComplete(const display_protocol::TvGridLane& lane)
{
    return lane.status == QLatin1String("complete");
}

TileStatusMark tileStatusMark(const display_protocol::TvGridLane& lane)
{
    if (tileLaneComplete(lane)) {
        return TileStatusMark::complete;
    }
    // A status that is neither of the two known words, an empty one included, counts as waiting.
    return tileLaneShooting(lane) ? TileStatusMark::shooting : TileStatusMark::waiting;
}

void paintTileStatusMark(QPainter& painter, TileStatusMark mark, const QRectF& box)
{
    const QColor colour = tileStatusMarkColour(mark);
    switch (mark) {
    case TileStatusMark::complete:
        shell::paintKitIcon(painter, shell::KitIcon::check, box, colour);
        return;
    case TileStatusMark::shooting:
        // The pen and brush are put back afterwards, so a caller can go on drawing with its own.
        // The radii are 0.3 of the box, so a box of 20 holds a dot 12 across.
        painter.save();
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawEllipse(box.center(), box.width() * 0.3, box.height() * 0.3);
        painter.restore();
        return;
    case TileStatusMark::waiting:
        break;
    }
    shell::paintKitIcon(painter, shell::KitIcon::hourglass, box, colour);
}

double tileStatusMarkSide(const QFont& laneFont)
{
    return QFontMetricsF(laneFont).height() * 0.8;
}

QColor tileStatusMarkColour(TileStatusMark mark)
{
    switch (mark) {
    case TileStatusMark::complete:
        return tv_colours::green;
    case TileStatusMark::shooting:
        return tv_colours::accent;
    case TileStatusMark::waiting:
        break;
    }
    return tvFaded(Qt::white, tv_shades::dim);
}

std::optional<QString> laneTileStatusLine(const display_protocol::TvGridLane& lane)
{
    if (!tileLaneShooting(lane)) {
        return std::nullopt;
    }
    if (lane.isSighting) {
        return lane.shots.isEmpty() ? QStringLiteral("sighting")
                                    : QStringLiteral("sighting · shot %1").arg(lane.shots.size());
    }
    return lane.shotCount < 1 ? QStringLiteral("ready") : QStringLiteral("shot %1").arg(lane.shotCount);
}

std::optional<QString> laneTileSeriesLine(const display_protocol::TvGridLane& lane)
{
    if (lane.seriesScores.isEmpty()) {
        return std::nullopt;
    }
    QStringList parts;
    for (int i = 0; i < lane.seriesScores.size(); ++i) {
        // The first arg fills the number and the second the score, so decimal scores of 98 and
        // 97.4 become "S1:98.0 S2:97.4".
        parts.append(QStringLiteral("S%1:%2").arg(i + 1).arg(
            laneTileSeriesScore(lane.seriesScores.at(i), lane.useDecimal)));
    }
    return parts.join(QLatin1Char(' '));
}

std::optional<QString> laneTileLastShot(const display_protocol::TvGridLane& lane)
{
    if (lane.lastShot <= 0) {
        return std::nullopt;
    }
    return lane.useDecimal ? QString::number(lane.lastShot, 'f', 1) : QString::number(lane.lastShotInt);
}

QColor laneTileLastShotColour(const display_protocol::TvGridLane& lane)
{
    // The colour goes by the decimal value even where the tile shows the integer one: 9.9 stays
    // muted and 10.0 turns green.
    return lane.lastShot >= 10.0 ? tv_colours::green : tvFaded(Qt::white, tv_shades::muted);
}

void paintLaneTileFrame(QPainter& p, const QRect& rect, bool shooting)
{
    p.setRenderHint(QPainter::Antialiasing);
    // The outline is one unit wide and centred on its path. Moving the path in by half a unit
    // keeps the whole line inside the widget, where it would otherwise be cut off at the edges.
    const QRectF box = QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath frame;
    frame.addRoundedRect(box, 10, 10);
    if (shooting) {
        p.fillPath(frame, tvFaded(tv_colours::green, 0.08));
        p.setPen(QPen(tvFaded(tv_colours::green, 0.30), 1));
        p.drawPath(frame);
    } else {
        p.fillPath(frame, tv_colours::surface);
    }
}

TvLaneTile::TvLaneTile(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("tv_lane_tile"));
    m_face = new TvMiniTargetFace(this);
    m_face->hide();
}

const TvMiniTargetFace* TvLaneTile::face() const
{
    return m_face->isVisibleTo(this) ? m_face : nullptr;
}

bool TvLaneTile::shootingFrame() const
{
    return tileLaneShooting(m_lane);
}

QString TvLaneTile::laneText() const
{
    return QStringLiteral("L%1").arg(m_lane.lane);
}

QString TvLaneTile::scoreText() const
{
    return display_protocol::tvScoreText(m_lane);
}

void TvLaneTile::setLane(const display_protocol::TvGridLane& lane)
{
    // An unchanged lane leaves the layout, the kept picture and the update count as they are.
    // m_set lets the first lane through even if it equals the default one.
    if (m_set && sameGridLane(m_lane, lane)) {
        return;
    }
    m_set = true;
    ++m_updates;
    const bool bioChanged = !sameLaneBio(m_lane.bio, lane.bio) || (lane.bio && !m_bio);
    m_lane = lane;
    // The face takes the lane before place runs, because place reads whether the face is shown to
    // decide how much width the texts get.
    m_face->showLane(lane);
    if (bioChanged) {
        delete m_bio;
        m_bio = nullptr;
    }
    m_picture = QImage();
    place();
    update();
}

void TvLaneTile::resizeEvent(QResizeEvent*)
{
    // The lines and positions depend on the size, so the old picture is dropped together with the
    // old layout.
    m_picture = QImage();
    place();
}

void TvLaneTile::place()
{
    // A tile of 400 × 200 gets a pad of 14 and a content of 372 × 172. The face side is the
    // smaller of 172 and half the width, 186, so 172, and the column starts at 14 + 172 + 14 = 200
    // and is 186 wide. Without a face the column takes the whole content.
    const double pad = std::clamp(height() * 0.07, 4.0, 16.0);
    const QRectF content = QRectF(rect()).adjusted(pad, pad, -pad, -pad);
    double left = content.left();
    if (m_face->isVisibleTo(this)) {
        const double side = std::max(0.0, std::min(content.height(), content.width() * 0.5));
        m_face->setGeometry(QRectF(content.left(), content.top(), side, side).toRect());
        left += side + pad;
    }
    m_column = QRectF(left, content.top(), std::max(0.0, content.right() - left), content.height());
    // The largest type at which the whole column fits the tile.
    const std::optional<QString> series = seriesLine();
    // Adds up the rows the column would have at a trial unit, leaving out those the lane has no
    // text for. The names and series are broken again for each trial, since smaller type may need
    // fewer lines. The chip's row is estimated from a font, because the chip is only fetched once
    // the unit is settled. The last shot shares the score's row and adds no height.
    const auto columnHeight = [&](double unit) {
        double total = QFontMetricsF(tvTextFont(unit, QFont::Bold)).height();
        const QFont shooterFont = tvTextFont(unit * 0.95, QFont::Bold);
        total += tvElidedLines(m_lane.shooter, shooterFont, m_column.width(), 2).size()
            * QFontMetricsF(shooterFont).height();
        if (m_lane.bio) {
            total += QFontMetricsF(tvFiguresFont(unit * 0.8)).height();
        }
        if (statusLine()) {
            total += QFontMetricsF(tvTextFont(unit * 0.8, QFont::DemiBold)).height();
        }
        if (series) {
            const QFont seriesFont = tvTextFont(unit * 0.75);
            total += tvElidedLines(*series, seriesFont, m_column.width(), 2).size()
                * QFontMetricsF(seriesFont).height();
        }
        return total + QFontMetricsF(tvFiguresFont(unit * 1.3)).height();
    };
    // The search starts from a sixth of the height and shrinks by 8% a step: a content height of
    // 172 tries 28.7, then 26.4, then 24.3. Raising each step to at least 6 ends the loop there,
    // even if the column is still too tall.
    m_unit = std::clamp(content.height() / 6.0, 6.0, 30.0);
    while (m_unit > 6.0 && columnHeight(m_unit) > content.height()) {
        m_unit = std::max(6.0, m_unit * 0.92);
    }

    // The rows are now placed from the top with the unit found. This start equals the bottom of
    // the lane row in paintTile, where the shooter lines begin.
    double y = m_column.top() + QFontMetricsF(tvTextFont(m_unit, QFont::Bold)).height();
    const QFont shooterFont = tvTextFont(m_unit * 0.95, QFont::Bold);
    m_shooterLines = tvElidedLines(m_lane.shooter, shooterFont, m_column.width(), 2);
    y += m_shooterLines.size() * QFontMetricsF(shooterFont).height();
    if (m_lane.bio) {
        tvKeepBioChip(m_bio, m_bioBase, m_lane.bio, std::round(m_unit * 0.8), this);
        const QSize hint = m_bio->sizeHint();
        // The chip is cut to the column's width, but the rows below move down by its own full hint
        // height and not by the estimate used in the search.
        m_bio->setGeometry(
            QRectF(m_column.left(), y, std::min<double>(hint.width(), m_column.width()), hint.height())
                .toRect());
        y += hint.height();
    }
    // The top is stored with or without a status. Without one, y does not move and the series
    // lines take its place.
    m_statusTop = y;
    if (statusLine()) {
        y += QFontMetricsF(tvTextFont(m_unit * 0.8, QFont::DemiBold)).height();
    }
    m_seriesTop = y;
    m_seriesLines
        = series ? tvElidedLines(*series, tvTextFont(m_unit * 0.75), m_column.width(), 2) : QStringList();
}

void paintThroughKeptPicture(QWidget& tile, QImage& kept, const std::function<void(QPainter&)>& draw)
{
    QPainter out(&tile);
    if (out.paintEngine() != nullptr && out.paintEngine()->type() != QPaintEngine::Raster) {
        // The kept picture serves the screen; a device of another kind (a print, a recording of what
        // is drawn) is handed the drawing itself.
        draw(out);
        return;
    }
    // The picture is made in device pixels so that texts stay sharp on a scaled screen: a tile of
    // 300 × 200 at a ratio of 1.5 needs 450 × 300.
    const qreal ratio = tile.devicePixelRatioF();
    const QSize pixels = (QSizeF(tile.size()) * ratio).toSize();
    // An empty image has size 0 × 0 and so fails this check, which is how a tile asks for a new
    // drawing by assigning QImage().
    if (kept.size() != pixels || kept.devicePixelRatio() != ratio) {
        kept = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        // With the ratio set on the image, draw can use the same widget coordinates as when it
        // paints straight to the tile.
        kept.setDevicePixelRatio(ratio);
        // A new QImage holds undefined pixels, and the rounded frame does not cover the corners,
        // so they have to be cleared first.
        kept.fill(Qt::transparent);
        // This painter ends with the block, before the picture is drawn onto the tile.
        QPainter p(&kept);
        draw(p);
    }
    out.drawImage(QPoint(0, 0), kept);
}

void TvLaneTile::paintEvent(QPaintEvent*)
{
    paintThroughKeptPicture(*this, m_picture, [this](QPainter& p) { paintTile(p); });
}

void TvLaneTile::paintTile(QPainter& p) const
{
    paintLaneTileFrame(p, rect(), shootingFrame());
    p.setRenderHint(QPainter::Antialiasing);
    const double w = m_column.width();
    // A tile too narrow for any text still shows its frame.
    if (w <= 0) {
        return;
    }
    // The lane row shrinks rather than wraps.
    const TileStatusMark mark = statusMark();
    const QFont laneFont = tvTextFont(m_unit, QFont::Bold);
    const QFontMetricsF laneMetrics(laneFont);
    const double markSide = tileStatusMarkSide(laneFont);
    // The lane number, a space and the mark must fit together. If they don't, the font is shrunk
    // to the width left beside a full-size mark, and the mark is then measured again from the
    // smaller font.
    const double rowWidth = laneMetrics.horizontalAdvance(laneText() + QStringLiteral(" ")) + markSide;
    const QFont rowFont = rowWidth > w
        ? tvShrunkToWidth(laneFont, laneText() + QStringLiteral(" "), std::max(1.0, w - markSide))
        : laneFont;
    const QFontMetricsF rowMetrics(rowFont);
    const double rowMarkSide = tileStatusMarkSide(rowFont);
    p.setFont(rowFont);
    p.setPen(tv_colours::blue);
    // The row keeps the height of the unshrunk font, as place assumed, so the lines below stay
    // where they were laid out when the number shrinks.
    const QRectF laneRow(m_column.left(), m_column.top(), w, laneMetrics.height());
    p.drawText(laneRow, Qt::AlignLeft | Qt::AlignVCenter, laneText());
    paintTileStatusMark(p, mark,
        QRectF(m_column.left() + rowMetrics.horizontalAdvance(laneText() + QStringLiteral(" ")),
            laneRow.center().y() - rowMarkSide / 2, rowMarkSide, rowMarkSide));

    laneTileDrawLines(p, m_shooterLines, tvTextFont(m_unit * 0.95, QFont::Bold), Qt::white, m_column.left(),
        laneRow.bottom(), w);
    if (const std::optional<QString> status = statusLine()) {
        const QFont font = tvTextFont(m_unit * 0.8, QFont::DemiBold);
        p.setFont(font);
        p.setPen(tv_colours::green);
        p.drawText(QRectF(m_column.left(), m_statusTop, w, QFontMetricsF(font).height()),
            Qt::AlignLeft | Qt::AlignVCenter, QFontMetricsF(font).elidedText(*status, Qt::ElideRight, w));
    }
    laneTileDrawLines(p, m_seriesLines, tvTextFont(m_unit * 0.75), tvFaded(Qt::white, tv_shades::muted),
        m_column.left(), m_seriesTop, w);

    // The score row sits at the bottom and shrinks rather than wraps.
    const QString score = scoreText();
    const std::optional<QString> last = lastShotText();
    QFont scoreFont = tvFiguresFont(m_unit * 1.3);
    QFont lastFont = tvFiguresFont(m_unit * 0.9);
    // The last shot keeps its size and has its width set aside first, with two spaces before it.
    // In a column of 186 a last shot 40 wide leaves 146 for the score. The floor of 1 keeps the
    // width positive when the last shot alone fills the column.
    const double lastWidth
        = last ? QFontMetricsF(lastFont).horizontalAdvance(QStringLiteral("  ") + *last) : 0.0;
    scoreFont = tvShrunkToWidth(scoreFont, score, std::max(1.0, w - lastWidth));
    // The metrics are taken after the shrinking, so that the row's height and the start of the
    // last shot match the score as drawn.
    const QFontMetricsF scoreMetrics(scoreFont);
    const QRectF scoreRow(
        m_column.left(), m_column.bottom() - scoreMetrics.height(), w, scoreMetrics.height());
    p.setFont(scoreFont);
    p.setPen(tv_colours::accent);
    p.drawText(scoreRow, Qt::AlignLeft | Qt::AlignVCenter, score);
    if (last) {
        p.setFont(lastFont);
        p.setPen(lastShotColour());
        // Moving the left edge by the score's width puts the last shot right behind it, centred on
        // the same row.
        p.drawText(scoreRow.adjusted(scoreMetrics.horizontalAdvance(score), 0, 0, 0),
            Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("  ") + *last);
    }
}

} // namespace tarvex::tv
