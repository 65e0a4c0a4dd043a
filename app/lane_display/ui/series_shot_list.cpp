/*
 * Paints the shooter's series as rows of score tiles, with a sighting section above and shoot-off
 * tiles beside or below them, and a separate panel of finals standings. setInputs() turns the raw
 * shots into a row model of ready texts and colours; painting and height calculation both read
 * that model and the same set of measures. layoutHeight() repeats the vertical arithmetic of
 * paintEvent(), so a change to a gap, a line count or a section in one has to be made in the
 * other, or content is cut off or leaves empty space.
 */
#include "lane_display/ui/series_shot_list.h"

#include "shell/ui/icon_kit.h"
#include "shell/ui/readable_text.h"

#include "shell/shared_formatters.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace tarvex::lane_display
{

using training::Shot;

namespace
{

const QColor kListRowFill { 0x16, 0x1B, 0x22 };
const QColor kListRowBorder { 0x30, 0x36, 0x3D };
const QColor kListTotalBox { 0x21, 0x26, 0x2D };
const QColor kListTotalBoxCurrent { 0x30, 0x36, 0x3D };
const QColor kListMuted { 0x8B, 0x94, 0x9E };
const QString kListDash = QStringLiteral("\u2014");

// Takes the colour by value, so the shared constants keep their own alpha. The opacity runs from 0
// to 1.
QColor listAlpha(QColor colour, double opacity)
{
    colour.setAlphaF(static_cast<float>(opacity));
    return colour;
}

QFont listFont(double pixelSize, QFont::Weight weight, bool italic = false)
{
    QFont font;
    // Qt refuses a pixel size of zero or less, so a very small scale ends at 1 instead.
    font.setPixelSize(std::max(1, qRound(pixelSize)));
    font.setWeight(weight);
    font.setItalic(italic);
    return font;
}

// Draws the text centred in the box, shrunk until it fits.
void drawFittedText(QPainter& painter, const QRectF& box, const QString& text, QFont font)
{
    // Works on pixel sizes, so the font has to be one made by listFont(); a font set in points
    // reports -1 here and would not shrink. Shrinking stops at 6 px, where a very long text may
    // still be wider than its box.
    int size = font.pixelSize();
    while (size > 6 && QFontMetricsF(font).horizontalAdvance(text) > box.width() - 2) {
        font.setPixelSize(--size);
    }
    painter.setFont(font);
    painter.drawText(box, Qt::AlignCenter, text);
}

} // namespace

// The distances of one layout in pixels. measures() fills them by position, so the order of the
// fields matters. fixed is the width a row without shoot-offs spends outside its five tiles:
// badge, badgeGap, totalWidth, totalGap, two paddings and four tileGaps.
struct SeriesShotList::Measures {
    double badge;
    double badgeGap;
    double totalWidth;
    double totalHeight;
    double totalGap;
    double padding;
    double tileGap;
    double rowGap;
    double shootOffWidth;
    double shootOffHeight;
    double sightingSpacing;
    double fixed;
    double s;
};

SeriesShotList::SeriesShotList(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("seriesShotList"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    rebuildModel();
}

SeriesShotList::Measures SeriesShotList::measures() const
{
    if (m_inputs.compact) {
        // Compact ignores the scale of the inputs. The 114 is 28 + 8 + 48 + 6 + 2 * 6 + 4 * 3 and
        // has to follow when one of those changes.
        return { 28, 8, 48, 28, 6, 6, 3, 6, 44, 26, 4, 114, 1.0 };
    }
    const double s = m_inputs.scale;
    // The 148 is made up the same way: 36 + 12 + 56 + 8 + 2 * 10 + 4 * 4.
    return { 36 * s, 12 * s, 56 * s, 32 * s, 8 * s, 10 * s, 4 * s, 8 * s, 52 * s, 30 * s, 6 * s, 148 * s, s };
}

double SeriesShotList::tileSize(double width) const
{
    // The width of one of five equal tiles. At scale 1 and width 648 it is (648 - 148) / 5 = 100,
    // the same width paintEvent() reaches for a full line of a row without shoot-offs. Below a
    // width of 248 the lower limit of 20 holds.
    return std::clamp((width - measures().fixed) / 5.0, 20.0, 120.0);
}

double SeriesShotList::tileHeight(double tile) const
{
    // 25 m events get tiles taller than wide, others flat ones: a tile size of 100 gives 110 or
    // 70.
    return (training::is25mEvent(m_inputs.eventType) ? 1.1 : 0.7) * tile;
}

double SeriesShotList::tileTextSize(double tile)
{
    // A tile of 40 gives 14 px; the limit of 20 is reached at a tile of about 57. drawFittedText()
    // may still shrink the result for a long text.
    return std::clamp(0.35 * tile, 8.0, 20.0);
}

QString SeriesShotList::shootOffLabel(const ShootOffTile& tile)
{
    return tile.round ? QStringLiteral("R") + QString::number(*tile.round) : QStringLiteral("SO");
}

QString SeriesShotList::shootOffScore(const ShootOffTile& tile)
{
    return tile.score ? QString::number(*tile.score, 'f', 1) : kListDash;
}

// The model has to be rebuilt before updateGeometry(), because the size hints are computed from
// the rows and sections in it.
void SeriesShotList::setInputs(Inputs inputs)
{
    m_inputs = std::move(inputs);
    rebuildModel();
    updateGeometry();
    update();
}

// Cuts the match shots into consecutive rows and fills the places not yet fired with dashes. Row
// sizes may differ, so start adds them up instead of multiplying. With rows of 10 and 13 shots,
// row 0 takes shots 0 to 9, and row 1 starts at 10, ends at 13 and shows three scores and seven
// dashes.
void SeriesShotList::rebuildModel()
{
    using training::MatchPhase;
    const Inputs& in = m_inputs;
    const int n = static_cast<int>(in.matchShots.size());
    const int count = seriesRowCount(in.matchMode, in.eventType, n);
    const std::optional<int> current = currentSeriesRow(in.matchMode, in.eventType, n);
    m_rows.clear();
    m_rows.reserve(count);
    int start = 0;
    for (int j = 0; j < count; ++j) {
        const int size = seriesRowSize(in.matchMode, in.eventType, j);
        Row row;
        row.badge = j + 1;
        // A row is marked as current only in the match phase; during sighting the rows stay
        // neutral.
        row.current = in.phase == MatchPhase::match && current && *current == j;
        // For a row that starts beyond the last shot, end is below start, so no index passes the
        // test below and the shot list is not read.
        const int end = std::min(start + size, n);
        QList<Shot> slice;
        for (int k = 0; k < size; ++k) {
            Slot slot;
            const int index = start + k;
            if (index < end) {
                const Shot& shot = in.matchShots.at(index);
                slice.append(shot);
                slot.text = shell::formatScoreLabel(shot.score, in.decimalDisplay, shot.decimalScore);
                slot.colour = seriesTileColour(shot);
                slot.filled = true;
            } else {
                slot.text = kListDash;
                slot.colour = kListMuted;
            }
            row.cells.append(slot);
        }
        // The total covers the fired shots only, and a row without any shows a dash rather than a
        // zero.
        row.total = slice.isEmpty() ? kListDash : summedScoreText(slice, in.decimalDisplay);
        if (!in.shootOffEntries.isEmpty()) {
            row.shootOffs = shootOffsForRow(in.shootOffEntries, j);
        }
        m_rows.append(row);
        start += size;
    }
    // The sighting phase shows the section even without shots, with a placeholder line.
    // Preparation shows it only once there are shots, and the other phases leave it out.
    m_sightingSection = (in.phase == MatchPhase::preparation || in.phase == MatchPhase::sighting)
        && (!in.sightingShots.isEmpty() || in.phase == MatchPhase::sighting);
    m_bottomShootOffs
        = in.shootOffEntries.isEmpty() ? QList<ShootOffTile> {} : shootOffsForRow(in.shootOffEntries, -1);
}

QString SeriesShotList::sightingTotalText() const
{
    return m_inputs.sightingShots.isEmpty()
        ? kListDash
        : summedScoreText(m_inputs.sightingShots, m_inputs.decimalDisplay);
}

// One text for each sighting shot, in the order of the shots, because paintEvent() looks them up
// by the same index. The star marks an inner ten, which the tile colour does not tell apart from a
// plain ten.
QStringList SeriesShotList::sightingTileTexts() const
{
    QStringList texts;
    for (const Shot& shot : m_inputs.sightingShots) {
        texts << shell::formatScoreLabel(shot.score, m_inputs.decimalDisplay, shot.decimalScore)
                + (shot.isInnerTen ? QStringLiteral("*") : QString());
    }
    return texts;
}

namespace
{

// How many sighting tiles fit on one line of the section.
int sightingPerLine(double width, double tileWidth, double spacing)
{
    // n tiles need n widths and n - 1 gaps, so adding one gap to the width makes the division
    // exact: width 100, tiles of 30 and gaps of 5 give 105 / 35 = 3. The minimum of 1 also
    // protects the callers, which divide by the result.
    return std::max(1, static_cast<int>((width + spacing) / (tileWidth + spacing)));
}

} // namespace

// The height of all sections at the given width, without painting. At scale 1 and width 648, a row
// of ten slots 70 high has a grid of 2 * 70 + 4 = 144 and takes 144 + 2 * 10 + 8 = 172.
double SeriesShotList::layoutHeight(double width) const
{
    const Measures m = measures();
    const double tile = tileSize(width);
    const double tileH = tileHeight(tile);
    double height = 0.0;
    if (m_sightingSection) {
        height += 26 * m.s;
        const int shots = static_cast<int>(m_inputs.sightingShots.size());
        if (shots == 0) {
            height += 28 * m.s;
        } else {
            const int perLine = sightingPerLine(width - 2 * m.padding, tile * 1.2, m.sightingSpacing);
            const int lines = (shots + perLine - 1) / perLine;
            height += 2 * m.padding + lines * tileH + (lines - 1) * m.sightingSpacing;
        }
        height += m.rowGap;
    }
    for (const Row& row : m_rows) {
        // Five slots to a line, rounded up: 5 slots give one line, 6 or 10 give two.
        const int lines = static_cast<int>((row.cells.size() + 4) / 5);
        double inner = std::max({ m.badge, lines * tileH + (lines - 1) * m.tileGap, m.totalHeight });
        // Counts a gap after the last shoot-off tile as well. paintEvent() uses the same sum for
        // the row's height.
        const double stacked = static_cast<double>(row.shootOffs.size()) * (m.shootOffHeight + m.tileGap);
        inner = std::max(inner, stacked);
        height += inner + 2 * m.padding + m.rowGap;
    }
    if (!m_bottomShootOffs.isEmpty()) {
        const double available = width - 2 * m.padding - m.badge - m.badgeGap;
        const int perLine = sightingPerLine(available, m.shootOffWidth, m.tileGap);
        const int count = static_cast<int>(m_bottomShootOffs.size());
        const int lines = (count + perLine - 1) / perLine;
        height += 2 * m.padding + lines * m.shootOffHeight + (lines - 1) * m.tileGap;
    }
    return height;
}

int SeriesShotList::heightForWidth(int width) const
{
    // Rounded up, so that a fraction of a pixel does not cut the lowest border.
    return static_cast<int>(std::ceil(layoutHeight(width)));
}

QSize SeriesShotList::sizeHint() const
{
    const int w = std::max(width(), 240);
    return { w, heightForWidth(w) };
}

QSize SeriesShotList::minimumSizeHint() const
{
    return { 150, heightForWidth(std::max(width(), 150)) };
}

// The size policy does not announce a height that depends on the width, so a layout does not ask
// for heightForWidth() by itself; the minimum height set here carries the wanted height to it. The
// value depends on the width alone, so the resize this may cause finds it already set and stops.
void SeriesShotList::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int wanted = heightForWidth(width());
    if (minimumHeight() != wanted) {
        setMinimumHeight(wanted);
    }
}

namespace
{

// The label takes the upper half of the box, slightly smaller, and the score the lower half. In
// compact form the text size is fixed and s is not used.
void drawShootOffTile(QPainter& painter, const QRectF& box, const ShootOffTile& tile, bool compact, double s)
{
    painter.setPen(QPen(listAlpha(laneColours::red, 0.5), 1));
    painter.setBrush(listAlpha(laneColours::red, 0.08));
    painter.drawRoundedRect(box, 4, 4);
    painter.setPen(laneColours::red);
    const double scoreSize = compact ? 9.0 : 10.0 * s;
    const QRectF top(box.left(), box.top(), box.width(), box.height() / 2);
    const QRectF bottom(box.left(), box.center().y(), box.width(), box.height() / 2);
    drawFittedText(
        painter, top, SeriesShotList::shootOffLabel(tile), listFont(scoreSize * 0.85, QFont::DemiBold));
    drawFittedText(painter, bottom, SeriesShotList::shootOffScore(tile), listFont(scoreSize, QFont::Bold));
}

// The sighting corner mark: a small triangle in the tile's top-right corner.
void drawSightingCorner(QPainter& painter, const QRectF& tile, double side, const QColor& colour)
{
    QPainterPath corner;
    corner.moveTo(tile.right() - side, tile.top());
    corner.lineTo(tile.right(), tile.top());
    corner.lineTo(tile.right(), tile.top() + side);
    corner.closeSubpath();
    painter.fillPath(corner, colour);
}

} // namespace

// Paints from top to bottom with y as the running upper edge. Each section advances y by exactly
// what layoutHeight() counts for it.
void SeriesShotList::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Measures m = measures();
    const double width = this->width();
    const double tile = tileSize(width);
    const double tileH = tileHeight(tile);
    const double textSize = tileTextSize(tile);
    double y = 0.0;

    if (m_sightingSection) {
        const double headerH = 26 * m.s;
        const QRectF header(0, y, width, headerH);
        painter.setPen(Qt::NoPen);
        painter.setBrush(laneColours::steelBlue);
        painter.drawRoundedRect(header, 6, 6);
        // The kit's eye before the word: the tablet's fonts draw the eye character in colour or as
        // an empty box.
        const double signSide = 14 * m.s;
        const QRectF signBox(
            header.left() + m.padding, header.center().y() - signSide / 2, signSide, signSide);
        // Keeps whatever the icon drawing does to pen, brush or transform away from the text that
        // follows.
        painter.save();
        shell::paintKitIcon(painter, shell::KitIcon::eye, signBox, Qt::white);
        painter.restore();
        painter.setPen(Qt::white);
        painter.setFont(listFont(12 * m.s, QFont::Bold));
        painter.drawText(header.adjusted(m.padding + signSide + 6 * m.s, 0, 0, 0),
            Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("SIGHTING"));
        const QString total = sightingTotalText();
        // Measured with the header font set above, which also draws the total, so no other font
        // may be set in between. The 16 leaves 8 px on each side of the text.
        const double pillW = QFontMetricsF(painter.font()).horizontalAdvance(total) + 16;
        const QRectF pill(header.right() - m.padding - pillW, header.top() + 4, pillW, headerH - 8);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
        painter.setPen(laneColours::steelBlue);
        painter.drawText(pill, Qt::AlignCenter, total);
        y += headerH;
        const QList<Shot>& shots = m_inputs.sightingShots;
        if (shots.isEmpty()) {
            painter.setPen(kListMuted);
            painter.setFont(listFont(12 * m.s, QFont::Normal, true));
            painter.drawText(QRectF(m.padding, y, width - 2 * m.padding, 28 * m.s), Qt::AlignVCenter,
                QStringLiteral("No sighting shots yet"));
            y += 28 * m.s;
        } else {
            const double tileW = tile * 1.2;
            const int perLine = sightingPerLine(width - 2 * m.padding, tileW, m.sightingSpacing);
            const QStringList texts = sightingTileTexts();
            const double corner = std::clamp(0.22 * tile, 6.0, 14.0);
            y += m.padding;
            for (int i = 0; i < shots.size(); ++i) {
                const int line = i / perLine;
                const int col = i % perLine;
                const QRectF box(m.padding + col * (tileW + m.sightingSpacing),
                    y + line * (tileH + m.sightingSpacing), tileW, tileH);
                // Gold goes by the ring score, so a plain ten is gold too; only the star in the
                // text depends on the inner ten.
                const QColor colour = shots.at(i).score >= 10 ? laneColours::gold : laneColours::steelBlue;
                painter.setPen(QPen(listAlpha(laneColours::steelBlue, 0.3), 1));
                painter.setBrush(listAlpha(laneColours::steelBlue, 0.2));
                painter.drawRoundedRect(box, 4, 4);
                drawSightingCorner(painter, box, corner, colour);
                painter.setPen(colour);
                drawFittedText(painter, box, texts.at(i), listFont(textSize, QFont::Bold));
            }
            const int lines = static_cast<int>((shots.size() + perLine - 1) / perLine);
            y += lines * tileH + (lines - 1) * m.sightingSpacing + m.padding;
        }
        y += m.rowGap;
    }

    for (const Row& row : m_rows) {
        const int lines = static_cast<int>((row.cells.size() + 4) / 5);
        const double gridH = lines * tileH + (lines - 1) * m.tileGap;
        double inner = std::max({ m.badge, gridH, m.totalHeight });
        // A tall stack of shoot-offs stretches the whole row; badge, tiles and total are then
        // centred in the larger height.
        inner = std::max(inner, static_cast<double>(row.shootOffs.size()) * (m.shootOffHeight + m.tileGap));
        const QRectF frame(0, y, width, inner + 2 * m.padding);
        painter.setPen(row.current ? QPen(listAlpha(laneColours::green, 0.5), 1.5) : QPen(kListRowBorder, 1));
        painter.setBrush(row.current ? listAlpha(laneColours::green, 0.1) : kListRowFill);
        // Drawn inwards by half of the 1.5 px pen, so the border of the current row is not cut at
        // the widget's edges.
        painter.drawRoundedRect(frame.adjusted(0.75, 0.75, -0.75, -0.75), 6, 6);

        double x = m.padding;
        const double top = y + m.padding;
        const QRectF badge(x, top + (inner - m.badge) / 2, m.badge, m.badge);
        painter.setPen(Qt::NoPen);
        painter.setBrush(row.current ? laneColours::green : kListTotalBox);
        painter.drawRoundedRect(badge, 4, 4);
        // White reads at 2.5 : 1 on the current row's green badge.
        painter.setPen(row.current ? shell::readableTextOn(laneColours::green) : kListMuted);
        drawFittedText(painter, badge, QString::number(row.badge), listFont(m.badge * 0.42, QFont::Bold));
        x += m.badge + m.badgeGap;

        // The shoot-off column takes its width from the tiles, not from the total. At scale 1 and
        // width 648 the grid shrinks from 516 to 456 and a tile from 100 to 88, while its height
        // stays as tileSize() gave it.
        const double shootOffColumn = row.shootOffs.isEmpty() ? 0.0 : m.shootOffWidth + m.totalGap;
        const double gridW
            = std::max(10.0, width - x - m.padding - m.totalGap - m.totalWidth - shootOffColumn);
        for (int line = 0; line < lines; ++line) {
            const int first = line * 5;
            const int inLine = std::min<int>(5, static_cast<int>(row.cells.size()) - first);
            // Every line shares out the full grid width, so a line with fewer than five slots gets
            // wider ones: three slots in 516 px are (516 - 8) / 3, about 169 each.
            const double slotW = (gridW - (inLine - 1) * m.tileGap) / inLine;
            for (int k = 0; k < inLine; ++k) {
                const Slot& slot = row.cells.at(first + k);
                const QRectF box(x + k * (slotW + m.tileGap),
                    top + (inner - gridH) / 2 + line * (tileH + m.tileGap), slotW, tileH);
                // What the slot's value stands on: its tint over the row's face.
                QColor face = row.current ? shell::shownFace(listAlpha(laneColours::green, 0.1), kListRowFill)
                                          : kListRowFill;
                if (slot.filled) {
                    const bool gold = slot.colour == laneColours::gold;
                    painter.setPen(QPen(listAlpha(slot.colour, 0.3), 1));
                    painter.setBrush(listAlpha(slot.colour, gold ? 0.25 : 0.2));
                    // Must use the same tint as the brush above, because the ink chosen below is
                    // matched to this mixed face.
                    face = shell::shownFace(listAlpha(slot.colour, gold ? 0.25 : 0.2), face);
                } else {
                    painter.setPen(QPen(kListRowBorder, 1));
                    painter.setBrush(Qt::NoBrush);
                }
                painter.drawRoundedRect(box, 3, 3);
                // The inner ten's gold reads at 4.4 : 1 on its own tint: lifted as little as it takes.
                painter.setPen(shell::readableInkOn(slot.colour, face));
                drawFittedText(painter, box, slot.text, listFont(textSize, QFont::Bold));
            }
        }
        x += gridW + m.totalGap;

        const QRectF totalBox(x, top + (inner - m.totalHeight) / 2, m.totalWidth, m.totalHeight);
        painter.setPen(Qt::NoPen);
        painter.setBrush(row.current ? kListTotalBoxCurrent : kListTotalBox);
        painter.drawRoundedRect(totalBox, 4, 4);
        painter.setPen(Qt::white);
        drawFittedText(painter, totalBox, row.total, listFont(m.totalHeight * 0.45, QFont::Bold));
        x += m.totalWidth + m.totalGap;

        if (!row.shootOffs.isEmpty()) {
            const QRectF column(x, top, m.shootOffWidth, inner);
            painter.setPen(QPen(listAlpha(laneColours::red, 0.5), 1));
            painter.setBrush(listAlpha(laneColours::red, 0.08));
            painter.drawRoundedRect(column, 4, 4);
            double tileY = top;
            for (const ShootOffTile& entry : row.shootOffs) {
                drawShootOffTile(painter, QRectF(x, tileY, m.shootOffWidth, m.shootOffHeight), entry,
                    m_inputs.compact, m.s);
                tileY += m.shootOffHeight + m.tileGap;
            }
        }
        y += frame.height() + m.rowGap;
    }

    if (!m_bottomShootOffs.isEmpty()) {
        // The entries wrap to the right of the badge. At scale 1 and width 648 there are 580 px,
        // so (580 + 4) / 56 gives 10 on a line, and 12 entries need two lines.
        const double available = width - 2 * m.padding - m.badge - m.badgeGap;
        const int perLine = sightingPerLine(available, m.shootOffWidth, m.tileGap);
        const int count = static_cast<int>(m_bottomShootOffs.size());
        const int lines = (count + perLine - 1) / perLine;
        const double inner = lines * m.shootOffHeight + (lines - 1) * m.tileGap;
        const QRectF frame(0, y, width, inner + 2 * m.padding);
        painter.setPen(QPen(listAlpha(laneColours::red, 0.4), 1));
        painter.setBrush(listAlpha(laneColours::red, 0.05));
        painter.drawRoundedRect(frame, 6, 6);
        // A single line of tiles is lower than the badge, 30 against 36 at scale 1, so the badge
        // is cut to the line's height and stays inside the frame.
        const QRectF badge(m.padding, y + m.padding, m.badge, std::min(m.badge, inner));
        painter.setPen(Qt::NoPen);
        painter.setBrush(listAlpha(laneColours::red, 0.2));
        painter.drawRoundedRect(badge, 4, 4);
        painter.setPen(laneColours::red);
        drawFittedText(painter, badge, QStringLiteral("SO"), listFont(m.badge * 0.38, QFont::Bold));
        const double left = m.padding + m.badge + m.badgeGap;
        for (int i = 0; i < count; ++i) {
            const QRectF box(left + (i % perLine) * (m.shootOffWidth + m.tileGap),
                y + m.padding + (i / perLine) * (m.shootOffHeight + m.tileGap), m.shootOffWidth,
                m.shootOffHeight);
            drawShootOffTile(painter, box, m_bottomShootOffs.at(i), m_inputs.compact, m.s);
        }
    }
}

// ---- standings ----

FinalsStandingsPanel::FinalsStandingsPanel(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("finalsStandingsPanel"));
}

void FinalsStandingsPanel::setEntries(const QList<FinalsStandingEntry>& entries, bool compact)
{
    // Unchanged entries cause no new layout or repaint, so the owner can pass the list on every
    // update.
    if (m_entries == entries && m_compact == compact) {
        return;
    }
    m_entries = entries;
    m_compact = compact;
    setVisible(!m_entries.isEmpty());
    updateGeometry();
    update();
}

QSize FinalsStandingsPanel::sizeHint() const
{
    // 36 px for the heading and 34 for each entry, a row of 30 and a gap of 4, as paintEvent()
    // places them. Eight entries give 308.
    return { 240, m_entries.isEmpty() ? 0 : 36 + static_cast<int>(m_entries.size()) * 34 };
}

void FinalsStandingsPanel::paintEvent(QPaintEvent*)
{
    if (m_entries.isEmpty()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kListRowBorder, 1));
    painter.setBrush(kListRowFill);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    QFont header = listFont(12, QFont::Bold);
    header.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    painter.setFont(header);
    painter.setPen(kListMuted);
    painter.drawText(QRectF(0, 6, width(), 24), Qt::AlignCenter, QStringLiteral("STANDINGS"));
    double y = 36;
    for (const FinalsStandingEntry& entry : m_entries) {
        const QRectF row(8, y, width() - 16, 30);
        const bool leader = entry.rank == 1 && !entry.eliminated;
        // The shooter's own row is tested first, so it stays orange even when leading. An
        // eliminated entry does not get the leader's gold, even at rank 1.
        if (entry.isMe) {
            painter.setPen(QPen(listAlpha(laneColours::orange, 0.7), 1.5));
            painter.setBrush(listAlpha(laneColours::orange, 0.08));
        } else if (leader) {
            painter.setPen(QPen(listAlpha(laneColours::gold, 0.5), 1));
            painter.setBrush(listAlpha(laneColours::gold, 0.08));
        } else {
            painter.setPen(QPen(kListRowBorder, 1));
            painter.setBrush(Qt::NoBrush);
        }
        painter.drawRoundedRect(row, 5, 5);
        painter.setPen(entry.eliminated ? laneColours::red : QColor(0x79, 0x8F, 0xA8));
        painter.setFont(listFont(13, QFont::Bold));
        painter.drawText(QRectF(row.left() + 4, row.top(), 22, row.height()), Qt::AlignCenter,
            QString::number(entry.rank));
        QFont name = listFont(13, entry.isMe ? QFont::Bold : QFont::Medium);
        name.setStrikeOut(entry.eliminated);
        painter.setFont(name);
        painter.setPen(entry.eliminated ? kListMuted : QColor(Qt::white));
        // Leaves 30 px on the left for the rank and 52 on the right for the score. At a panel
        // width of 240 the name has 142 px and is shortened with an ellipsis, measured in the same
        // bold or medium font that draws it.
        const QRectF nameBox(row.left() + 30, row.top(), row.width() - 30 - 52, row.height());
        painter.drawText(nameBox, Qt::AlignVCenter | Qt::AlignLeft,
            QFontMetricsF(name).elidedText(entry.name, Qt::ElideRight, nameBox.width()));
        painter.setFont(listFont(13, QFont::Bold));
        painter.setPen(Qt::white);
        painter.drawText(QRectF(row.right() - 48, row.top(), 44, row.height()),
            Qt::AlignVCenter | Qt::AlignRight, QString::number(entry.score, 'f', 1));
        y += 34;
    }
}

} // namespace tarvex::lane_display

#include "moc_series_shot_list.cpp"
