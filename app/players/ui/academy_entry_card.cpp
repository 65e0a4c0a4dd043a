/*
 * Draws a tappable card with a badge, icon, texts, a pill and a grid of child tiles, and turns
 * mouse releases into two callbacks: one for the card and one that receives a tile's key. Lock
 * state, height and the tile callback decide what appears: updateShimmer starts or drops the
 * repeating clock, while layoutTiles places the tiles and shows or hides them. The clock only
 * triggers repaints; a tile works out its brightness from the clock's value and its own index.
 * Both paint methods compute their layout afresh from the current size, and the card's one shares
 * its padding with tilesArea.
 */
#include "players/ui/academy_entry_card.h"

#include "shell/readable_ink.h"
#include "shell/ui/animated_value.h"
#include "shell/ui/animation_clock.h"
#include "shell/ui/bundled_fonts.h"
#include "shell/ui/elided_lines.h"
#include "shell/ui/paint_helpers.h"
#include "shell/ui/real_time_ticker.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace tarvex::players::ui
{

namespace
{

constexpr double kAcademyGlowRoom = 6.0;
constexpr double kAcademyRadius = 16.0;
constexpr double kTileGap = 8.0;
const QColor kAcademyFace(0x16, 0x1B, 0x22);
const QColor kText(0xF0, 0xF6, 0xFC);
const QColor kMuted(0x8B, 0x94, 0x9E);
const QColor kLockedPill(0x6E, 0x76, 0x81);

// Blends red, green and blue only. The result is opaque because fromRgbF takes alpha as 1 by
// default, so any transparency in a or b is dropped.
QColor mixOpaque(const QColor& a, const QColor& b, double t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
        float(a.greenF() + (b.greenF() - a.greenF()) * t), float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

// Every channel, opacity included, from a towards b.
QColor mixColour(const QColor& a, const QColor& b, double t)
{
    const auto mix = [t](float from, float to) { return float(from + (to - from) * t); };
    return QColor::fromRgbF(mix(a.redF(), b.redF()), mix(a.greenF(), b.greenF()), mix(a.blueF(), b.blueF()),
        mix(a.alphaF(), b.alphaF()));
}

// Eases a value from 0 to 1 with no slope at either end, so a glow starts, turns and stops without
// a jolt: 0.25 gives about 0.16, 0.5 gives 0.5 and 0.75 about 0.84. The input is not clamped;
// callers keep it in range.
double smoothStep(double t)
{
    return t * t * (3.0 - 2.0 * t);
}

// One mode tile; it reads its glow from the card's shimmer clock.
class TileView : public QWidget
{
public:
    // onMode points at the card's own callback member rather than a copy, so a callback set later
    // is seen at the next release or paint without touching the tiles.
    TileView(
        AcademyEntryCard* card, int index, AcademyModeTile tile, std::function<void(const QString&)>* onMode)
        : QWidget(card)
        , m_card(card)
        , m_index(index)
        , m_tile(std::move(tile))
        , m_onMode(onMode)
    {
        setObjectName(QStringLiteral("academyTile_") + m_tile.key);
        setAccessibleName(m_tile.label);
        setCursor(Qt::PointingHandCursor);
        setAutoFillBackground(false);
        // The fills in paintEvent are translucent and count on the card's face showing through, so
        // no background may be drawn beneath them.
        setStyleSheet(QStringLiteral("background: transparent;"));
    }

protected:
    // A left release inside the tile runs the action and stays accepted, so it does not reach the
    // card. Otherwise the base handler ignores the event and Qt passes it on to the card, whose
    // own release handler may count it as a tap.
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && *m_onMode) {
            // A copy is called because the action may itself call setOnAcademyMode, which would
            // replace the function object while it is still running.
            const auto action = *m_onMode;
            action(m_tile.key);
            return;
        }
        QWidget::mouseReleaseEvent(event);
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing, true);
        // Without a clock both values are 0 and the tile is drawn at rest.
        const shell::AnimationClock* clock = m_card->shimmerClock();
        const double sweep = clock != nullptr ? AcademyEntryCard::tileGlow(m_index, clock->value()) : 0.0;
        const double pulse = clock != nullptr ? AcademyEntryCard::tilePulse(clock->value()) : 0.0;
        // The sweep alone drives shadow, border, fill and label. The pill takes the larger of the
        // two, so it keeps beating between the tile's own turns.
        const double glow = std::max(sweep, pulse);
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        // What the tile's words stand on: the card's face under the glow and the tile's own fill.
        QColor under = shell::shownFace(shell::withAlpha(kAcademyGold, 18), kAcademyFace);
        if (sweep > 0.0) {
            // A soft gold shadow: rings fading outwards over the blur radius.
            const double blur = 10.0 * sweep;
            const int alpha = int(std::lround(40.0 * sweep));
            painter.setPen(Qt::NoPen);
            // At full sweep the blur is 10, but the cap of one pixel per ring leaves growths of 3,
            // 2 and 1, with alphas of about 13, 20 and 40 out of 255. At a sweep of 0.2 the blur
            // of 2 takes over, and the outer ring grows by 2 instead of 3.
            for (int ring = 3; ring >= 1; --ring) {
                const double grow = std::min(blur * ring / 3.0, 1.0 * ring);
                const QColor shadow = QColor::fromRgbF(0.82f, 0.60f, 0.13f, float(alpha / 255.0 / ring));
                // A ring fills the whole tile and not just its rim, so the colour beneath the
                // words has to gather the rings in the order they are painted.
                under = shell::shownFace(shadow, under);
                painter.setBrush(shadow);
                painter.drawRoundedRect(
                    box.adjusted(-grow + 1, -grow + 1, grow - 1, grow - 1), 6 + grow, 6 + grow);
            }
        }
        painter.setPen(QPen(mixColour(QColor::fromRgbF(0.18f, 0.21f, 0.27f),
                                QColor::fromRgbF(0.82f, 0.60f, 0.13f, 190.0f / 255.0f), sweep),
            1.0));
        const QColor tileFill = mixColour(QColor::fromRgbF(1, 1, 1, 10.0f / 255.0f),
            QColor::fromRgbF(0.82f, 0.60f, 0.13f, 26.0f / 255.0f), sweep);
        painter.setBrush(tileFill);
        painter.drawRoundedRect(box, 6, 6);
        under = shell::shownFace(tileFill, under);

        QFont label(shell::kArialFamily);
        label.setBold(true);
        // Small enough that the longest word fits on one line.
        int size = int(std::clamp(box.height() * 0.2, 10.0, 15.0));
        // Tries sizes downwards until the widest single word fits between margins of 6 pixels a
        // side. A box 60 high starts at 12; 8 is the last size measured, and 7 is taken untested.
        // Words are measured one by one because the label may break over two lines.
        for (; size > 7; --size) {
            label.setPixelSize(size);
            const QFontMetricsF probe(label);
            double widest = 0;
            for (const QString& word : m_tile.label.split(QLatin1Char(' '))) {
                widest = std::max(widest, probe.horizontalAdvance(word));
            }
            if (widest <= box.width() - 12) {
                break;
            }
        }
        // When no size fitted, the font still holds 8 while size has reached 7, so it is set again
        // before the metrics are taken from it.
        label.setPixelSize(size);
        const QFontMetricsF metrics(label);
        // The pill needs both room and an action: a tile 57 high, or one without a callback, shows
        // its label alone.
        const bool enter = height() >= AcademyEntryCard::kTileEnterHeight && m_onMode != nullptr && *m_onMode;
        QFont pillFont(shell::kArialFamily);
        pillFont.setBold(true);
        pillFont.setPixelSize(9);
        const double pillHeight = QFontMetricsF(pillFont).height() + 4;
        const QStringList lines = shell::elidedLines(m_tile.label, label, box.width() - 12, 2);
        // Label and pill are centred as one block with a gap of 5 between them. Two lines of 14
        // and a pill of 15 make 28 + 20 = 48, so the text starts 24 above the centre.
        const double textHeight = lines.size() * metrics.lineSpacing() + (enter ? pillHeight + 5 : 0);
        double y = box.center().y() - textHeight / 2;
        painter.setFont(label);
        painter.setPen(
            mixColour(QColor::fromRgbF(0.82f, 0.835f, 0.86f), QColor::fromRgbF(0.93f, 0.725f, 0.29f), sweep));
        for (const QString& line : lines) {
            painter.drawText(
                QRectF(box.left() + 6, y, box.width() - 12, metrics.height()), Qt::AlignCenter, line);
            y += metrics.lineSpacing();
        }
        if (enter) {
            const QString text = QStringLiteral("ENTER");
            const double width
                = std::min(QFontMetricsF(pillFont).horizontalAdvance(text) + 14, box.width() - 4);
            const QRectF pill(box.center().x() - width / 2, y + 5, width, pillHeight);
            const QColor mark = mixColour(QColor::fromRgbF(0.82f, 0.60f, 0.13f, 110.0f / 255.0f),
                QColor::fromRgbF(0.82f, 0.60f, 0.13f), glow);
            // The fill's alpha follows the glow in whole steps out of 255: 0 at rest, 12 at 0.5
            // and 24 at full glow.
            const QColor pillFill
                = QColor::fromRgbF(0.82f, 0.60f, 0.13f, float(std::lround(24.0 * glow) / 255.0));
            painter.setPen(QPen(mark, 1.0));
            painter.setBrush(pillFill);
            painter.drawRoundedRect(pill, pillHeight / 2, pillHeight / 2);
            painter.setFont(pillFont);
            // The dim gold of a tile at rest reads at 2.5 : 1 there: its word takes the least lift that
            // reads.
            painter.setPen(shell::readableInkOn(mark, shell::shownFace(pillFill, under)));
            painter.drawText(pill, Qt::AlignCenter,
                QFontMetricsF(pillFont).elidedText(text, Qt::ElideRight, pill.width() - 4));
        }
    }

private:
    AcademyEntryCard* m_card;
    int m_index;
    AcademyModeTile m_tile;
    std::function<void(const QString&)>* m_onMode;
};

} // namespace

// The position in this list sets both place and timing: index 5 goes to the second row and second
// column in layoutTiles, and starts to glow at 0.5 of the cycle in tileGlow. The grid is sized for
// two rows of four, so a ninth entry would land below tilesArea. The key is what the tile callback
// receives.
const QList<AcademyModeTile>& AcademyEntryCard::modeTiles()
{
    static const QList<AcademyModeTile> tiles {
        { QStringLiteral("VE Divodavodo"), QStringLiteral("challenger") },
        { QStringLiteral("DI Vedevu"), QStringLiteral("spread") },
        { QStringLiteral("Zirav Ov"), QStringLiteral("catchMe") },
        { QStringLiteral("Vidovu Rizod"), QStringLiteral("shadowMatch") },
        { QStringLiteral("Rizuro Vorize"), QStringLiteral("shadowFinals") },
        { QStringLiteral("Championship Sim"), QStringLiteral("championshipSim") },
        { QStringLiteral("Zive Da"), QStringLiteral("rankMe") },
        { QStringLiteral("TX Finals"), QStringLiteral("txFinals") },
    };
    return tiles;
}

// Shifts the cycle so that the tile's turn starts at 0, then scales the lit span to 0 to 1 and
// folds it into a rise and a fall. Index 2 at cycle 0.28 gives 0.08, then 0.5, which is full
// brightness. Neighbouring turns overlap, as one lasts 0.16 and the next starts after 0.1. Index 7
// ends at 0.86, and the sweep rests until the cycle restarts.
double AcademyEntryCard::tileGlow(int index, double cycle)
{
    double a = cycle - 0.1 * index;
    // floor rounds downwards, so negative offsets wrap as well: index 7 at cycle 0 gives -0.7,
    // then 0.3, which lies outside the lit span.
    a -= std::floor(a);
    a /= 0.16;
    if (a >= 1.0) {
        return 0.0;
    }
    return smoothStep(a < 0.5 ? 2.0 * a : 2.0 * (1.0 - a));
}

// Peaks at 1/6, 1/2 and 5/6 of the cycle and is dark at 0, 1/3 and 2/3, so with kCycleMs at 4200 a
// beat lasts 1400 ms. The cycle ends as dark as it starts, so repeating it shows no jump.
double AcademyEntryCard::tilePulse(double cycle)
{
    double f = 3.0 * cycle;
    f -= std::floor(f);
    return smoothStep(f < 0.5 ? 2.0 * f : 2.0 * (1.0 - f));
}

// Without a ticker the card makes its own as a child. m_ticker must stay declared before
// m_highlight in the class: members are initialised in that order, and the highlight is built on
// the ticker.
AcademyEntryCard::AcademyEntryCard(MatchModeCardData data, shell::FrameTicker* ticker, QWidget* parent)
    : shell::TappableCard(parent)
    , m_data(std::move(data))
    , m_ticker(ticker != nullptr ? ticker : new shell::RealTimeTicker(this))
    , m_highlight(new shell::AnimatedValue(m_ticker, kHighlightMs, shell::curves::easeInOut, 0.0, this))
{
    setObjectName(QStringLiteral("academyEntryCard"));
    setAccessibleName(m_data.title);
    setMinimumSize(80, 60);
    connect(m_highlight, &shell::AnimatedValue::valueChanged, this, [this] { update(); });
    const QList<AcademyModeTile>& tiles = modeTiles();
    for (int i = 0; i < tiles.size(); ++i) {
        auto* tile = new TileView(this, i, tiles.at(i), &m_onAcademyMode);
        // Tiles stay hidden until layoutTiles has given them a place, which happens on a resize or
        // a lock change.
        tile->hide();
        m_tiles << tile;
    }
    updateShimmer();
}

// Sends the highlight towards 1 or 0 over kHighlightMs; paintEvent turns it into the edge's colour
// and width. Setting the same state again returns early and leaves a running animation alone.
void AcademyEntryCard::setSelected(bool selected)
{
    if (m_selected == selected) {
        return;
    }
    m_selected = selected;
    m_highlight->setTarget(selected ? 1.0 : 0.0);
    update();
}

void AcademyEntryCard::setLocked(bool locked)
{
    if (m_locked == locked) {
        return;
    }
    // The flag has to change first, because updateShimmer and layoutTiles both read it, the latter
    // through showsTiles.
    m_locked = locked;
    setCursor(locked ? Qt::ArrowCursor : Qt::PointingHandCursor);
    updateShimmer();
    layoutTiles();
    update();
}

void AcademyEntryCard::setOnAcademyMode(std::function<void(const QString& key)> onAcademyMode)
{
    m_onAcademyMode = std::move(onAcademyMode);
    // Swapping one callback for another leaves the clock running at its place in the cycle; only a
    // change between none and some starts or stops it.
    updateShimmer();
}

double AcademyEntryCard::highlight() const
{
    return m_highlight->value();
}

// Keeps one rule: the clock exists exactly while the card is unlocked and has a tile callback.
// Code that changes either condition must call this afterwards.
void AcademyEntryCard::updateShimmer()
{
    const bool wanted = !m_locked && static_cast<bool>(m_onAcademyMode);
    if (wanted && m_shimmer == nullptr) {
        m_shimmer = new shell::AnimationClock(m_ticker, kCycleMs, this);
        connect(m_shimmer, &shell::AnimationClock::valueChanged, this, [this] {
            for (QWidget* tile : std::as_const(m_tiles)) {
                if (tile->isVisible()) {
                    tile->update();
                }
            }
        });
        m_shimmer->repeat();
    } else if (!wanted && m_shimmer != nullptr) {
        delete m_shimmer;
        m_shimmer = nullptr;
        // No clock is left to cause another paint, so without this the tiles would keep the glow
        // of their last frame.
        for (QWidget* tile : std::as_const(m_tiles)) {
            tile->update();
        }
    }
}

// Measures the whole widget, glow margin included: an unlocked card 260 high shows its tiles, one
// 259 high does not.
bool AcademyEntryCard::showsTiles() const
{
    return !m_locked && height() >= kTilesHeight;
}

QList<QWidget*> AcademyEntryCard::tileViews() const
{
    return showsTiles() ? m_tiles : QList<QWidget*> {};
}

QString AcademyEntryCard::tagline() const
{
    return m_locked ? QStringLiteral("10M AIR PISTOL & AIR RIFLE")
                    : QStringLiteral("COMPETE AGAINST REAL CHAMPIONS");
}

void AcademyEntryCard::setCompetitionCount(std::optional<int> count)
{
    m_competitions = count;
    update();
}

// The count is grouped in US English style whatever the system's locale, so 1234 reads 1,234. A
// count of 0 is shown as 0; only a missing one takes the fixed figure.
QString AcademyEntryCard::description() const
{
    if (m_locked) {
        return QStringLiteral("Switch to a 10m event to enter.");
    }
    // The figure is the data's own, as the tour counts it, so the two never disagree.
    const QString competitions = m_competitions
        ? QLocale(QLocale::English, QLocale::UnitedStates).toString(*m_competitions)
        : QStringLiteral("826");
    return competitions
        + QStringLiteral(
            " real ISSF competitions \u00B7 Olympic & World Cup fields \u00B7 race them shot-for-shot.");
}

QString AcademyEntryCard::pillText() const
{
    return m_locked ? QStringLiteral("COMING SOON") : QStringLiteral("ENTER ACADEMY");
}

// Lock and empty callback are tested here and not in the mouse handler, so other callers of
// activate obey them too.
void AcademyEntryCard::activate()
{
    if (!m_locked && m_onTap) {
        m_onTap();
    }
}

// A left release inside the card is consumed even while locked, when activate does nothing.
void AcademyEntryCard::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        activate();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void AcademyEntryCard::resizeEvent(QResizeEvent* event)
{
    shell::TappableCard::resizeEvent(event);
    // The new height may have crossed kTilesHeight, so visibility is decided again along with the
    // positions.
    layoutTiles();
}

// The lower part of the face, 40% of its height but at most 200, which is two rows of 96 and a
// gap. A card of 400 × 300 has a face of 388 × 288, so the padding is about 15.5 and the area
// about 357 × 115.
QRectF AcademyEntryCard::tilesArea() const
{
    const QRectF face = QRectF(rect()).adjusted(kAcademyGlowRoom, kAcademyGlowRoom, -kAcademyGlowRoom, -kAcademyGlowRoom);
    const double pad = std::clamp(face.width() * 0.04, 10.0, 24.0);
    const double height = std::min(face.height() * 0.4, 2 * 96.0 + kTileGap);
    return QRectF(face.left() + pad, face.bottom() - pad - height, face.width() - 2 * pad, height);
}

void AcademyEntryCard::layoutTiles()
{
    const bool shown = showsTiles();
    const QRectF area = tilesArea();
    // Four columns have three gaps between them, two rows have one. The 357 × 115 area above gives
    // tiles of about 83 × 54, which is under kTileEnterHeight, so they show no pill.
    const double tileWidth = (area.width() - 3 * kTileGap) / 4;
    const double tileHeight = (area.height() - kTileGap) / 2;
    for (int i = 0; i < m_tiles.size(); ++i) {
        QWidget* tile = m_tiles.at(i);
        const int row = i / 4;
        const int column = i % 4;
        tile->setGeometry(QRectF(area.left() + column * (tileWidth + kTileGap),
            area.top() + row * (tileHeight + kTileGap), tileWidth, tileHeight)
                              .toRect());
        tile->setVisible(shown);
    }
}

void AcademyEntryCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const double h = m_highlight->value();
    const QRectF face = QRectF(rect()).adjusted(kAcademyGlowRoom, kAcademyGlowRoom, -kAcademyGlowRoom, -kAcademyGlowRoom);
    const QColor edge = mixOpaque(kAcademyGold, Qt::white, h);

    // The rings are painted before the face, which then covers their middle and leaves only the
    // rim as a glow. Dividing by the ring number fades them outwards: 60, 30 and 20 when lit, 36,
    // 18 and 12 otherwise.
    for (int ring = 3; ring >= 1; --ring) {
        const double grow = ring * 1.8;
        painter.setPen(Qt::NoPen);
        painter.setBrush(shell::withAlpha(edge, int((lit() ? 60 : 36) / ring)));
        painter.drawRoundedRect(face.adjusted(-grow, -grow, grow, grow), kAcademyRadius + grow, kAcademyRadius + grow);
    }
    QPainterPath shape;
    shape.addRoundedRect(face, kAcademyRadius, kAcademyRadius);
    painter.fillPath(shape, kAcademyFace);
    // The tiles rebuild this same mix of face and gold to choose a readable ink, so a change here
    // has to be made in TileView's paintEvent as well.
    painter.fillPath(shape, shell::withAlpha(kAcademyGold, 18));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(edge, 1.5 + 0.5 * h));
    painter.drawPath(shape);

    // Must stay the same formula as in tilesArea, or the texts and the tiles lose their common
    // left edge.
    const double pad = std::clamp(face.width() * 0.04, 10.0, 24.0);
    const double textWidth = std::max(1.0, face.width() - 2 * pad);

    // The "PRO" badge in the top right corner.
    QFont badgeFont(shell::kArialFamily);
    badgeFont.setBold(true);
    badgeFont.setPixelSize(11);
    const QFontMetricsF badgeMetrics(badgeFont);
    const QString pro = QStringLiteral("PRO");
    const QRectF badge(face.right() - pad - badgeMetrics.horizontalAdvance(pro) - 14, face.top() + pad,
        badgeMetrics.horizontalAdvance(pro) + 14, badgeMetrics.height() + 6);
    painter.setFont(badgeFont);
    shell::paintWordBadge(painter, badge, 6, kAcademyGold, Qt::black, pro);

    // Lowest point the texts and pill may reach: half a padding above the tiles, or the face's
    // lower padding when there are none.
    const double bottom = showsTiles() ? tilesArea().top() - pad * 0.5 : face.bottom() - pad;
    const double icon = std::clamp(face.height() * 0.1, 24.0, 56.0);
    double y = face.top() + pad;
    if (!showsTiles()) {
        // Without tiles the invitation sits in the middle of the card.
        const double block = icon + pad * 1.4 + 22 + 40 + 2 * 18 + 34;
        // The block's height is an estimate made before any text is measured. A locked card of 300
        // × 400 gives about 187, so the icon starts near 106; on a low card the max keeps it at
        // the top padding.
        y = std::max(y, face.center().y() - block / 2);
    }
    shell::paintHomeIcon(painter, shell::HomeIcon::schoolCap, QRectF(face.left() + pad, y, icon, icon),
        m_locked ? kMuted : kAcademyGold);
    y += icon + pad * 0.5;

    QFont taglineFont(shell::kArialFamily);
    taglineFont.setBold(true);
    taglineFont.setPixelSize(int(std::clamp(face.width() * 0.025, 10.0, 14.0)));
    const QFontMetricsF taglineMetrics(taglineFont);
    painter.setFont(taglineFont);
    painter.setPen(m_locked ? kMuted : kAcademyGold);
    painter.drawText(QRectF(face.left() + pad, y, textWidth, taglineMetrics.height()), Qt::AlignLeft,
        taglineMetrics.elidedText(tagline(), Qt::ElideRight, textWidth));
    y += taglineMetrics.lineSpacing();

    QFont titleFont(shell::kArialFamily);
    titleFont.setBold(true);
    titleFont.setPixelSize(int(std::clamp(face.width() * 0.06, 16.0, 36.0)));
    const QFontMetricsF titleMetrics(titleFont);
    painter.setFont(titleFont);
    painter.setPen(kText);
    painter.drawText(QRectF(face.left() + pad, y, textWidth, titleMetrics.height()), Qt::AlignLeft,
        titleMetrics.elidedText(m_data.title, Qt::ElideRight, textWidth));
    y += titleMetrics.lineSpacing();

    QFont bodyFont(shell::kArialFamily);
    bodyFont.setPixelSize(int(std::clamp(face.width() * 0.028, 11.0, 16.0)));
    const QFontMetricsF bodyMetrics(bodyFont);
    painter.setFont(bodyFont);
    painter.setPen(kMuted);
    QFont pillFont(shell::kArialFamily);
    pillFont.setBold(true);
    pillFont.setPixelSize(12);
    const QFontMetricsF pillMetrics(pillFont);
    const double pillHeight = pillMetrics.height() + 10;
    for (const QString& line : shell::elidedLines(description(), bodyFont, textWidth, 2)) {
        // Description lines give way to the pill: a line that would come within 4 pixels of the
        // pill's lowest position is left out, with those after it.
        if (y + bodyMetrics.height() > bottom - pillHeight - 4) {
            break;
        }
        painter.drawText(QRectF(face.left() + pad, y, textWidth, bodyMetrics.height()), Qt::AlignLeft, line);
        y += bodyMetrics.lineSpacing();
    }

    const QString pillLabel = pillText();
    // The arrow's width counts in the pill only when unlocked; a locked pill shrinks to its words
    // and 12 pixels a side.
    const double arrow = m_locked ? 0.0 : pillHeight * 0.6;
    const double pillWidth = pillMetrics.horizontalAdvance(pillLabel) + 24 + arrow;
    // Follows the text closely when there is room, and otherwise is held up so that its lower edge
    // stays at bottom.
    const QRectF pill(face.left() + pad, std::min(y + pad * 0.4, bottom - pillHeight), pillWidth, pillHeight);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_locked ? kLockedPill : kAcademyGold);
    painter.drawRoundedRect(pill, pillHeight / 2, pillHeight / 2);
    painter.setFont(pillFont);
    // The light words read at 4.2 : 1 on the locked pill's grey.
    painter.setPen(m_locked ? shell::readableInkOn(kText, kLockedPill) : QColor(Qt::black));
    painter.drawText(pill.adjusted(12, 0, -12 - arrow, 0), Qt::AlignVCenter | Qt::AlignLeft, pillLabel);
    if (!m_locked) {
        shell::paintHomeIcon(painter, shell::HomeIcon::arrowDown,
            QRectF(pill.right() - 10 - arrow, pill.center().y() - arrow / 2, arrow, arrow), Qt::black);
    }
}

} // namespace tarvex::players::ui

#include "moc_academy_entry_card.cpp"
