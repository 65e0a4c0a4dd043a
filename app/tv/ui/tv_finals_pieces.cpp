/*
 * Paints and lays out the finals tiles, from the grid down to the target face and the value boxes
 * inside each tile. The grid's setState picks the finalists to show, matches each to a tile it
 * already has or makes one, and hands the entry to setEntry. That call spreads the entry over the
 * child widgets, rebuilds the pips and lays the tile out again. The paint methods only read what
 * was stored by then, so each setter ends by asking for a repaint. The reveal form is put on top
 * of an entry already set, since it reuses the total shown.
 */
#include "tv/ui/tv_finals_pieces.h"

#include "shell/responsive_metrics.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/readable_text.h"
#include "target/ui/faces/painter_factory.h"
#include "target/ui/tv_bio_block.h"
#include "tv/ui/tv_bio_chip.h"
#include "tv/ui/tv_finals_rules.h"
#include "tv/ui/tv_ui_kit.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace tarvex::tv
{

namespace
{

QString oneDecimal(const std::optional<double>& value)
{
    // A missing value becomes a dash, so it can't be mistaken for a real 0.0. Present values are
    // rounded to one decimal: 9.96 shows as 10.0.
    return value ? QString::number(*value, 'f', 1) : QStringLiteral("—");
}

// The largest pixel size at which text fits width × height.
int fittedPixelSize(const QFont& base, const QString& text, double width, double height)
{
    QFont font = base;
    // The height alone sets the first guess, and the width can only shrink it. The floor of 1 is
    // there because a font's pixel size must be above zero, even in a box squeezed to nothing.
    int size = std::max(1, static_cast<int>(height));
    font.setPixelSize(size);
    const int textWidth = QFontMetrics(font).horizontalAdvance(text);
    if (textWidth > width && textWidth > 0) {
        // Text width grows nearly in step with font size, so one scaling is enough: at height 60,
        // a text 200 wide in a width of 150 gets 60 * 150 / 200 = 45. The test for textWidth above
        // 0 keeps an empty text in a negative width from dividing by zero.
        size = std::max(1, static_cast<int>(size * width / textWidth));
    }
    return size;
}

} // namespace

TvFinalsTarget::TvFinalsTarget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("tv_finals_target"));
}

void TvFinalsTarget::setShots(training::EventType event, QList<training::Shot> shots, double zoom)
{
    m_event = event;
    m_shots = std::move(shots);
    m_zoom = zoom;
    update();
}

void TvFinalsTarget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath back;
    back.addRoundedRect(QRectF(rect()), 8, 8);
    p.fillPath(back, tv_colours::surface);
    // The face is drawn in the largest centred square that leaves 4 pixels at either edge: a 200 ×
    // 120 widget gives a side of 112 at offset (44, 4). At 8 pixels or less in either direction
    // only the background is drawn.
    const double side = std::min(width(), height()) - 8.0;
    if (side <= 0) {
        return;
    }
    target::BasicFaceOptions options;
    options.paperTint = true;
    const auto face = target::targetFaceFor(m_event, m_shots, m_zoom, options);
    p.save();
    p.translate((width() - side) / 2.0, (height() - side) / 2.0);
    // The clip stops a zoomed face, or a shot far out on it, from painting beyond the square.
    p.setClipRect(QRectF(0, 0, side, side));
    face->paint(p, QSizeF(side, side));
    p.restore();
}

TvLabelBox::TvLabelBox(QString value, QString label, QColor colour, QWidget* parent)
    : QWidget(parent)
{
    set(std::move(value), std::move(label), std::move(colour));
}

// The texts and colour come in by value, so a caller may pass this box's own value() and label()
// back in, as the reveal does to recolour the total. They are copied before the members are
// overwritten.
void TvLabelBox::set(QString value, QString label, QColor colour)
{
    m_value = std::move(value);
    m_label = std::move(label);
    m_colour = std::move(colour);
    update();
}

void TvLabelBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), 8, 8);
    p.fillPath(box, m_colour);
    const double pad = std::max(4.0, height() * 0.08);
    const QRectF inner = QRectF(rect()).adjusted(pad, pad, -pad, -pad);
    // Label and padding scale with the box but have floors: a height of 100 gives a pad of 8, an
    // inner height of 84 and a label size of 13.44.
    QFont labelFont = tvTextFont(std::max(8.0, inner.height() * 0.16), QFont::DemiBold);
    labelFont.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    const double labelHeight = QFontMetricsF(labelFont).height();
    // The size 10 is only a starting point; the next line replaces it with the size that fits
    // above the label.
    QFont valueFont = tvFiguresFont(10);
    valueFont.setPixelSize(fittedPixelSize(valueFont, m_value, inner.width(), inner.height() - labelHeight));
    // White reads at 1.4 to 3.4 : 1 on the gold, blue and red boxes: each text takes the ink that reads.
    p.setPen(shell::readableInkOn(Qt::white, m_colour));
    p.setFont(valueFont);
    p.drawText(QRectF(inner.left(), inner.top(), inner.width(), inner.height() - labelHeight),
        Qt::AlignRight | Qt::AlignVCenter, m_value);
    p.setPen(shell::readableInkOn(tvFaded(Qt::white, 0.70), m_colour));
    p.setFont(labelFont);
    p.drawText(QRectF(inner.left(), inner.bottom() - labelHeight, inner.width(), labelHeight),
        Qt::AlignRight | Qt::AlignVCenter, m_label);
}

TvMedalBadge::TvMedalBadge(int place, double scale, QWidget* parent)
    : QWidget(parent)
    , m_place(place)
    , m_scale(scale)
{
    setObjectName(QStringLiteral("tv_medal_badge"));
}

QString TvMedalBadge::text() const
{
    return medalBadgeText(m_place);
}

QColor TvMedalBadge::colour() const
{
    return tvRankColour(m_place);
}

QSize TvMedalBadge::sizeHint() const
{
    QFont font = tvTextFont(18 * 0.9 * m_scale, QFont::Bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    const QFontMetrics fm(font);
    // Only places 1 to 3 carry a trophy, so only they get room for it. This font and the one in
    // paintEvent must stay alike, or the text will no longer fit the box measured here.
    const int icon = m_place <= 3 ? fm.height() + 6 : 0;
    return QSize(fm.horizontalAdvance(text()) + icon + 20, fm.height() + 12);
}

void TvMedalBadge::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor c = colour();
    QPainterPath box;
    const QSize want = sizeHint();
    // The badge shrinks to fit but never grows past its size hint, and it sits at the right edge,
    // centred in height. A hint of 120 × 30 in a 90 × 30 widget gives 0.75, so the box is 90 ×
    // 22.5 and the font shrinks by the same factor.
    const double factor = std::min({ 1.0, width() / double(want.width()), height() / double(want.height()) });
    const QRectF area(width() - want.width() * factor, (height() - want.height() * factor) / 2.0,
        want.width() * factor, want.height() * factor);
    // Half a pixel of inset keeps the whole of the 1 pixel outline inside the area, because a pen
    // draws centred on its path.
    box.addRoundedRect(area.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    const QColor fill = tvFaded(c, c.alphaF() * 0.15);
    p.fillPath(box, fill);
    p.setPen(QPen(tvFaded(c, c.alphaF() * 0.6), 1));
    p.drawPath(box);
    QFont font = tvTextFont(18 * 0.9 * m_scale * factor, QFont::Bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    p.setFont(font);
    // On its own tint over the row's panel the bronze reads just under 4.5 : 1.
    const QColor ink = shell::readableInkOn(c, shell::shownFace(fill, tv_colours::panel), font);
    p.setPen(ink);
    if (m_place > 3) {
        p.drawText(area, Qt::AlignCenter, text());
        return;
    }
    // The medal places lead with the kit's trophy in the text's ink, the pair centred together.
    const QFontMetricsF fm(font);
    const double side = fm.height() * 0.9;
    const double gap = fm.horizontalAdvance(QLatin1Char(' '));
    const double textWidth = fm.horizontalAdvance(text());
    const double left = area.center().x() - (side + gap + textWidth) / 2.0;
    shell::paintKitIcon(
        p, shell::KitIcon::trophy, QRectF(left, area.center().y() - side / 2.0, side, side), ink);
    p.setPen(ink);
    p.drawText(QRectF(left + side + gap, area.top(), textWidth + 2, area.height()),
        Qt::AlignLeft | Qt::AlignVCenter, text());
}

TvFinalsLaneTile::TvFinalsLaneTile(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("tv_finals_tile"));
    m_target = new TvFinalsTarget(this);
    m_score = new TvLabelBox(QStringLiteral("—"), QStringLiteral("SCORE"), tv_colours::cyan, this);
    m_total = new TvLabelBox(QStringLiteral("0.0"), QStringLiteral("TOTAL"), tv_colours::purple, this);
    m_name = tvLabel(QString(), Qt::white, tvTextFont(16, QFont::Bold), QStringLiteral("tv_tile_name"), this);
    m_name->setWordWrap(true);
    m_lane = tvLabel(QString(), tvFaded(Qt::white, tv_shades::muted), tvTextFont(12),
        QStringLiteral("tv_tile_lane"), this);
    m_lane->setWordWrap(true);
    m_count = tvLabel(
        QString(), tvFaded(Qt::white, 0.70), tvFiguresFont(12, false), QStringLiteral("tv_tile_count"), this);
}

void TvFinalsLaneTile::setEntry(const display_protocol::TvFinalsState& state, training::EventType event,
    const display_protocol::TvFinalsEntry& entry)
{
    m_entry = entry;
    const auto lastSo = lastShootOff(entry);
    // Both conditions are needed: during a shoot-off, a finalist with no shoot-off shot yet keeps
    // the series view.
    m_shootOff = state.stage == QLatin1String("shootOff") && lastSo.has_value();
    if (m_shootOff) {
        QList<QPointF> points;
        // A shot may lack a coordinate; it then adds no point to the zoom, while its score is
        // still shown.
        if (lastSo->x && lastSo->y) {
            points.append(QPointF(*lastSo->x, *lastSo->y));
        }
        m_target->setShots(event, finalsDrawableShots(lastSo), finalsTileZoom(points, event));
        m_score->set(oneDecimal(lastSo->score), QStringLiteral("SO"), tv_colours::alarm);
    } else {
        m_target->setShots(event, finalsDrawableShots(entry.seriesShots),
            finalsTileZoom(finalsPointsOf(entry.seriesShots), event));
        // Only the latest shot decides between DNF and a score; an earlier one with d set shows
        // just as a red pip. The empty check must come first, as last() needs an element.
        if (!entry.seriesShots.isEmpty() && entry.seriesShots.last().d) {
            m_score->set(QStringLiteral("DNF"), QStringLiteral("SCORE"), tv_colours::alarm);
        } else {
            m_score->set(oneDecimal(entry.lastShot), QStringLiteral("SCORE"), tv_colours::cyan);
        }
    }
    m_total->set(QString::number(entry.cumulative, 'f', 1), QStringLiteral("TOTAL"), tv_colours::purple);
    m_name->setText(entry.name);
    QString lane = QStringLiteral("L%1").arg(entry.lane);
    if (entry.club && !entry.club->isEmpty()) {
        lane += QStringLiteral(" · ") + *entry.club;
    }
    m_lane->setText(lane);
    m_count->setText(QStringLiteral("%1/24").arg(entry.shotsFired));

    if (entry.bio || entry.bioShot) {
        target::TvBioBlock::Inputs bio;
        if (entry.bio) {
            bio.live = tvBioForBlock(*entry.bio);
        }
        if (entry.bioShot) {
            bio.review = tvShotBioForBlock(*entry.bioShot);
        }
        bio.unit = std::clamp(height() * 0.04, 9.0, 22.0);
        // The block is made once and then fed new inputs. A child added to a parent already on
        // screen stays hidden until show() is called.
        if (m_bio == nullptr) {
            m_bio = new target::TvBioBlock(bio, nullptr, this);
            m_bio->show();
        } else {
            m_bio->setInputs(bio);
        }
    } else if (m_bio != nullptr) {
        delete m_bio;
        // The pointer doubles as the flag for having a block: layoutParts reserves height by it
        // and showAsReveal tests it, so it must be null once the block is deleted.
        m_bio = nullptr;
    }

    m_pips.clear();
    const int pips = finalsPipCount(state.stage);
    for (int j = 0; j < pips; ++j) {
        QString colour;
        // In a shoot-off the pips share one state, taken from lastShot. In other stages pip j
        // stands for series shot j, and those beyond the last shot stay empty: 3 shots with 5 pips
        // give three coloured and two empty.
        if (state.stage == QLatin1String("shootOff")) {
            colour = entry.lastShot ? QStringLiteral("green") : QString();
        } else if (j < entry.seriesShots.size()) {
            colour = entry.seriesShots.at(j).d ? QStringLiteral("red") : QStringLiteral("green");
        }
        m_pips.append({ QStringLiteral("pip_%1_%2").arg(state.stage).arg(j), colour });
    }
    // The pip count and the bio block may have changed, and both take room from the other parts,
    // so a new layout is needed even at an unchanged size.
    layoutParts();
    update();
}

// Call this after setEntry, which supplies the total kept here. For a tile that did not win, the
// total's colour is dimmed from its present value, so a second call without a setEntry between
// them would start from the dimmed colour.
void TvFinalsLaneTile::showAsReveal(bool winning, const QString& score)
{
    m_reveal = true;
    m_revealWinner = winning;
    m_pips.clear();
    m_count->hide();
    if (m_bio != nullptr) {
        m_bio->hide();
    }
    if (winning) {
        m_score->set(score, QStringLiteral("SCORE"), tv_colours::gold);
        tvSetColour(m_name, tv_colours::gold);
    } else {
        // Dimmed, yet every text reads: the boxes and texts as they show at the dimming, each ink
        // lifted as little as it takes.
        m_score->set(score, QStringLiteral("SCORE"), tvDimmed(tv_colours::cyan, tv_colours::panel));
        m_total->set(m_total->value(), m_total->label(), tvDimmed(m_total->colour(), tv_colours::panel));
        tvSetColour(m_name, Qt::white);
        tvDimTile(this, tv_colours::panel);
    }
    layoutParts();
    update();
}

QString TvFinalsLaneTile::nameText() const
{
    return m_name->text();
}

QString TvFinalsLaneTile::laneText() const
{
    return m_lane->text();
}

QString TvFinalsLaneTile::shotCountText() const
{
    return m_count->text();
}

QList<std::pair<QString, QString>> TvFinalsLaneTile::pips() const
{
    return m_pips;
}

void TvFinalsLaneTile::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutParts();
}

void TvFinalsLaneTile::layoutParts()
{
    const double pad = std::max(6.0, height() * 0.03);
    const double w = width() - 2 * pad;
    const double nameSize = std::clamp(height() * 0.055, 11.0, 30.0);
    const double captionSize = std::clamp(height() * 0.04, 9.0, 22.0);
    tvSetFont(m_name, tvTextFont(nameSize, QFont::Bold));
    tvSetFont(m_lane, tvTextFont(captionSize));
    tvSetFont(m_count, tvFiguresFont(captionSize, false));
    // The name and the lane text may both wrap, so two lines are reserved for each whether or not
    // they are used. The fonts must be set before this point, since the heights are read from
    // them.
    const double nameHeight = QFontMetricsF(m_name->font()).height() * 2;
    const double laneHeight = QFontMetricsF(m_lane->font()).height() * 2;
    const double bioHeight = m_bio != nullptr ? captionSize * 3.2 + pad / 2 : 0.0;
    // The target and boxes get the height left by the texts, held at zero or above so that a very
    // low tile yields no negative sizes.
    const double upper = std::max(0.0, height() - 2 * pad - nameHeight - laneHeight - pad - bioHeight);
    // The inner width is split 5 to 4 between target and boxes. With w = 360 and pad = 12 the
    // target is at most 200 wide, and the boxes start at 218 with a width of 154.
    const double targetSide = std::min(upper, w * 5.0 / 9.0);
    m_target->setGeometry(QRectF(pad, pad, targetSide, targetSide).toRect());
    const double columnLeft = pad + w * 5.0 / 9.0 + pad / 2;
    const double columnWidth = w * 4.0 / 9.0 - pad / 2;
    // Two boxes and the gap of pad / 2 fill the upper part exactly, unless the width limit is
    // lower. With upper = 160 and pad = 12, min(77, 92.4) gives 77, and 2 * 77 + 6 = 160.
    const double boxHeight = std::min(upper / 2 - pad / 4, columnWidth * 0.6);
    const double boxesTop = pad + (upper - 2 * boxHeight - pad / 2) / 2;
    m_score->setGeometry(QRectF(columnLeft, boxesTop, columnWidth, boxHeight).toRect());
    m_total->setGeometry(QRectF(columnLeft, boxesTop + boxHeight + pad / 2, columnWidth, boxHeight).toRect());
    const double nameTop = pad + upper + pad / 2;
    m_name->setGeometry(QRectF(pad, nameTop, w, nameHeight).toRect());
    // Measured on the widest count instead of the current one, so the lane text and pips don't
    // shift as the count gains a digit.
    const double countWidth = QFontMetricsF(m_count->font()).horizontalAdvance(QStringLiteral("24/24")) + 4;
    // This must cover the step paintEvent uses, 0.9 * 1.3 = 1.17 caption sizes per pip. At caption
    // size 20 a pip takes 23.4 and 24 is reserved; a larger step there would run into the lane
    // text.
    const double pipWidth = m_pips.size() * captionSize * 1.2;
    m_lane->setGeometry(QRectF(pad, nameTop + nameHeight, w - countWidth - pipWidth, laneHeight).toRect());
    // As tall as its own face needs (the figures face stands taller than the
    // lane text's), centred on the lane text's first line.
    const double lineHeight = laneHeight / 2;
    const double countHeight = std::max(lineHeight, static_cast<double>(m_count->sizeHint().height()));
    m_count->setGeometry(QRectF(
        pad + w - countWidth, nameTop + nameHeight - (countHeight - lineHeight) / 2, countWidth, countHeight)
                             .toRect());
}

void TvFinalsLaneTile::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath panel;
    panel.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 10, 10);
    p.fillPath(panel, tv_colours::panel);
    // The reveal border takes precedence, so a tile last seen in a shoot-off loses its alarm
    // outline.
    if (m_reveal) {
        p.setPen(m_revealWinner ? QPen(tv_colours::gold, 2.5) : QPen(tv_colours::surface, 1.0));
    } else {
        p.setPen(m_shootOff ? QPen(tv_colours::alarm, 1.5) : QPen(tv_colours::surface, 1.0));
    }
    p.drawPath(panel);
    // The pips sit to the left of the shot count.
    const QRectF count = m_count->geometry();
    const double pip = std::clamp(height() * 0.04, 9.0, 22.0) * 0.9;
    double x = count.left() - m_pips.size() * pip * 1.3;
    for (const auto& [key, colour] : m_pips) {
        const QRectF dot(x, count.center().y() - pip / 2, pip, pip);
        if (colour.isEmpty()) {
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(tvFaded(Qt::white, 0.38), 1.2));
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(colour == QLatin1String("red") ? tv_colours::alarm : tv_colours::green);
        }
        p.drawEllipse(dot);
        x += pip * 1.3;
    }
}

TvFinalsTileGrid::TvFinalsTileGrid(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("tv_finals_tiles"));
}

void TvFinalsTileGrid::setState(const display_protocol::TvFinalsState& state)
{
    const QList<display_protocol::TvFinalsEntry> entries = finalsTileEntries(state);
    const training::EventType event = finalsEventType(state.weapon);
    QHash<QString, TvFinalsLaneTile*> kept;
    m_order.clear();
    for (const display_protocol::TvFinalsEntry& entry : entries) {
        // The line break keeps name and lane apart, so name "A1" in lane 2 and name "A" in lane 12
        // get different keys. A finalist whose name or lane changes gets a new tile.
        const QString key = entry.name + QLatin1Char('\n') + QString::number(entry.lane);
        // take() also removes the tile from the old map, so what remains after the loop belongs to
        // finalists no longer shown. It gives null for an unknown key.
        TvFinalsLaneTile* tile = m_tiles.take(key);
        if (tile == nullptr) {
            tile = new TvFinalsLaneTile(this);
        }
        tile->setEntry(state, event, entry);
        tile->show();
        kept.insert(key, tile);
        m_order.append(tile);
    }
    // These tiles are deleted at once, so pointers to them from an earlier tiles() call must not
    // be used after setState. m_order was refilled above and holds none of them.
    qDeleteAll(m_tiles);
    m_tiles = kept;
    // New or fewer tiles raise no resize event on the grid, so they are placed here.
    place();
}

void TvFinalsTileGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void TvFinalsTileGrid::place()
{
    if (m_order.isEmpty()) {
        return;
    }
    const double gap = shell::ResponsiveMetrics::of(this).cardPadding() / 2;
    const FinalsGridShape shape = finalsGridShape(static_cast<int>(m_order.size()));
    const double tileWidth = (width() - (shape.columns - 1) * gap) / shape.columns;
    const double tileHeight = (height() - (shape.rows - 1) * gap) / shape.rows;
    for (int i = 0; i < m_order.size(); ++i) {
        const int row = i / shape.columns;
        // The last row may be short and is centred by its own width. Seven tiles in 4 columns,
        // 1000 wide with a gap of 8, are 244 each; the second row has 7 - 4 = 3, spans 748 and
        // starts at 126.
        const int inRow
            = std::min<int>(shape.columns, static_cast<int>(m_order.size()) - row * shape.columns);
        const double rowWidth = inRow * tileWidth + (inRow - 1) * gap;
        const double left = (width() - rowWidth) / 2 + (i % shape.columns) * (tileWidth + gap);
        m_order.at(i)->setGeometry(QRectF(left, row * (tileHeight + gap), tileWidth, tileHeight).toRect());
    }
}

} // namespace tarvex::tv
