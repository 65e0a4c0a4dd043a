/*
 * Shows up to eight ranked shooters on a board and moves their tiles as the ranking changes.
 * Construction and setInputs both end in rebuild(), which matches entries to existing tiles by
 * identity, makes or deletes the rest and hands over to placeTiles(true). A resize of the board
 * reaches placeTiles(false) through the event filter and places tiles without a glide. m_tiles,
 * m_order, m_slotOf and m_glides refer to the same tile widgets, so a tile that goes must leave
 * all of them.
 */
#include "tv/ui/tv_top8_view.h"

#include "shell/responsive_metrics.h"
#include "tv/tv_ws_client.h"
#include "tv/ui/tv_link_widgets.h"
#include "tv/ui/tv_top8_clock_badge.h"
#include "tv/ui/tv_top8_empty_slot_tile.h"
#include "tv/ui/tv_ui_kit.h"

#include <QEasingCurve>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

namespace tarvex::tv
{

namespace
{

// The four columns and two rows are written out in top8SlotRects, so this number cannot change
// alone.
constexpr int kTop8Slots = 8;

QEasingCurve top8GlideCurve()
{
    // A slow start and a slow end; the last point must be (1, 1) for the curve to finish at the
    // end value.
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.645, 0.045), QPointF(0.355, 1.0), QPointF(1.0, 1.0));
    return curve;
}

} // namespace

// Width decides first, height if two rows would not fit. An area of 1100 by 500 with a gap of 20
// gives tiles of 260 by 200, and slot 5 starts at (280, 260). At a height of 300 the tiles shrink
// to 182 by 140 and the row starts at x 156.
QList<QRectF> top8SlotRects(QSizeF area, double gap)
{
    const double width = area.width();
    const double height = area.height();
    double w = (width - 3 * gap) / 4;
    double h = w / 1.3;
    if (2 * h + gap > height) {
        h = (height - gap) / 2;
        w = 1.3 * h;
    }
    // An area smaller than its gaps would give negative sizes. Eight rectangles still come back,
    // which placeTiles relies on when it indexes them.
    w = std::max(0.0, w);
    h = std::max(0.0, h);
    const double x0 = (width - 4 * w - 3 * gap) / 2;
    const double y0 = (height - 2 * h - gap) / 2;
    QList<QRectF> slotRects;
    for (int j = 0; j < kTop8Slots; ++j) {
        slotRects.append(QRectF((j % 4) * (w + gap) + x0, (j / 4) * (h + gap) + y0, w, h));
    }
    return slotRects;
}

TvTop8View::TvTop8View(Inputs inputs, Top8Timing timing, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
    , m_timing(timing)
{
    // The inputs already live in m_inputs here. The frame's back button refers to m_inputs.back
    // itself, so a later setInputs changes what the button does without further wiring.
    const shell::ResponsiveMetrics m = shell::ResponsiveMetrics::of(this);
    const TvViewFrame frame
        = tvViewFrame(this, QStringLiteral("tv_top8_view"), QStringLiteral("tv_top8_header"), m_inputs.back);
    QVBoxLayout* column = frame.column;
    QWidget* header = frame.header;
    QHBoxLayout* headerRow = frame.headerRow;
    const int pad = qRound(m.cardPadding());
    tvPadViewHeader(headerRow, pad);
    headerRow->setSpacing(qRound(m.spacing()));
    headerRow->addWidget(tvSignLabel(shell::KitIcon::trophy, tv_colours::gold, qRound(m.iconSize()),
        QStringLiteral("tv_top8_sign"), header));
    m_title = tvLabel(
        QString(), Qt::white, tvTextFont(m.titleFontSize(), QFont::Bold), QStringLiteral("tv_title"), header);
    headerRow->addWidget(m_title, 1);
    m_clock = new TvClockBadge(header);
    headerRow->addWidget(m_clock);
    m_badge = new TvLinkBadge(m_inputs.client, header);
    headerRow->addWidget(m_badge);
    column->addWidget(header);

    auto* boardPage = new QWidget(this);
    auto* boardColumn = new QVBoxLayout(boardPage);
    boardColumn->setContentsMargins(pad, pad, pad, pad);
    m_board = new QWidget(boardPage);
    m_board->setObjectName(QStringLiteral("tv_top8_board"));
    // The layout can resize the board on its own, so the board's resize is watched, not the
    // view's.
    m_board->installEventFilter(this);
    boardColumn->addWidget(m_board);
    column->addWidget(boardPage, 1);
    for (int j = 0; j < kTop8Slots; ++j) {
        auto* slot = new TvEmptySlotTile(m_timing.breathMs, m_board);
        slot->setObjectName(QStringLiteral("empty_%1").arg(j));
        m_empty.append(slot);
    }

    // Made after the header and the board page, which places it above both among the view's
    // children.
    m_overlay = new TvReconnectOverlay(m_inputs.client, m_inputs.mainMenu, this);
    // Needs the title, clock, board and empty slots made above.
    rebuild();
}

TvTop8View::~TvTop8View() = default;

void TvTop8View::setInputs(Inputs inputs)
{
    m_inputs = std::move(inputs);
    m_badge->setClient(m_inputs.client);
    m_overlay->setClient(m_inputs.client);
    m_overlay->setMainMenu(m_inputs.mainMenu);
    rebuild();
}

QString TvTop8View::titleText() const
{
    return m_title->text();
}

const TvClockBadge* TvTop8View::clockBadge() const
{
    // Asks whether the badge would show within this view, which holds even while the view itself
    // is hidden.
    return m_clock->isVisibleTo(this) ? m_clock : nullptr;
}

QList<const TvTop8Tile*> TvTop8View::tiles() const
{
    return { m_order.begin(), m_order.end() };
}

const TvTop8Tile* TvTop8View::tileFor(const QString& identity) const
{
    // Null for an unknown identity. A repeated identity is found under its suffixed key, such as
    // "bib:12#2".
    return m_tiles.value(identity);
}

QList<const TvEmptySlotTile*> TvTop8View::emptySlots() const
{
    QList<const TvEmptySlotTile*> shown;
    for (const TvEmptySlotTile* slot : m_empty) {
        if (slot->isVisibleTo(this)) {
            shown.append(slot);
        }
    }
    return shown;
}

QRectF TvTop8View::slotRect(int slot) const
{
    const shell::ResponsiveMetrics m = shell::ResponsiveMetrics::of(this);
    // A slot outside 0 to 7 gives an empty rectangle.
    return top8SlotRects(m_board->size(), m.cardPadding()).value(slot);
}

bool TvTop8View::gliding(const TvTop8Tile* tile) const
{
    // The cast only serves the lookup, as the hash is keyed by non-const pointers.
    const QPropertyAnimation* glide = m_glides.value(const_cast<TvTop8Tile*>(tile));
    return glide != nullptr && glide->state() == QAbstractAnimation::Running;
}

bool TvTop8View::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_board && event->type() == QEvent::Resize) {
        placeTiles(false);
    }
    // The event is passed on, so the board still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

void TvTop8View::rebuild()
{
    const shell::ResponsiveMetrics m = shell::ResponsiveMetrics::of(this);
    const auto& data = m_inputs.data;
    m_title->setText(data ? data->event : QStringLiteral("TOP 8 — LIVE"));
    const bool clock = m_inputs.timer && !m_inputs.timer->phase.isEmpty();
    m_clock->setVisible(clock);
    if (clock) {
        m_clock->setTimer(*m_inputs.timer, m.bodyFontSize());
    }

    const QList<display_protocol::TvRankingEntry> entries
        = data ? data->rankings.mid(0, kTop8Slots) : QList<display_protocol::TvRankingEntry>();
    QHash<QString, TvTop8Tile*> kept;
    QList<TvTop8Tile*> order;
    QSet<TvTop8Tile*> fresh;
    for (int j = 0; j < entries.size(); ++j) {
        QString identity = top8TileIdentity(entries.at(j));
        // Two entries of one identity in a message still get a tile each.
        for (int k = 2; kept.contains(identity); ++k) {
            identity = top8TileIdentity(entries.at(j)) + QStringLiteral("#%1").arg(k);
        }
        // Taking the tile out of m_tiles leaves there, after the loop, just the tiles whose
        // shooters are no longer listed.
        TvTop8Tile* tile = m_tiles.take(identity);
        if (tile == nullptr) {
            tile = new TvTop8Tile(Top8TileTiming { m_timing.flashMs }, m_board);
            fresh.insert(tile);
        }
        // The rank is the position in the list, counted from 1.
        tile->setEntry(entries.at(j), j + 1);
        kept.insert(identity, tile);
        order.append(tile);
    }
    for (TvTop8Tile* gone : std::as_const(m_tiles)) {
        m_slotOf.remove(gone);
        // The animation belongs to the view, so it would outlive the tile. The slot entry goes
        // too, since a new tile could get the same address and be taken for one that had moved.
        delete m_glides.take(gone);
        delete gone;
    }
    m_tiles = kept;
    m_order = order;
    for (int j = 0; j < kTop8Slots; ++j) {
        // With five entries, slots 5 to 7 show as empty.
        m_empty.at(j)->setVisible(j >= m_order.size());
    }
    for (TvTop8Tile* tile : fresh) {
        tile->show();
    }
    placeTiles(true);
}

void TvTop8View::placeTiles(bool glide)
{
    const shell::ResponsiveMetrics m = shell::ResponsiveMetrics::of(this);
    const QList<QRectF> slotRects = top8SlotRects(m_board->size(), m.cardPadding());
    for (int j = 0; j < kTop8Slots; ++j) {
        m_empty.at(j)->setGeometry(slotRects.at(j).toRect());
    }
    for (int j = 0; j < m_order.size(); ++j) {
        // Tiles are made after the empty slots, so they are drawn above them.
        TvTop8Tile* tile = m_order.at(j);
        const QRect target = slotRects.at(j).toRect();
        const auto known = m_slotOf.constFind(tile);
        // Must be worked out before the insert below replaces the old slot. A new tile has no old
        // slot, so it appears in place instead of gliding.
        const bool moved = known != m_slotOf.constEnd() && *known != j;
        m_slotOf.insert(tile, j);
        QPropertyAnimation* animation = m_glides.value(tile);
        if (glide && moved) {
            if (animation == nullptr) {
                animation = new QPropertyAnimation(tile, "geometry", this);
                animation->setEasingCurve(top8GlideCurve());
                m_glides.insert(tile, animation);
            }
            animation->stop();
            animation->setDuration(m_timing.glideMs);
            // Starting from the current geometry lets a tile caught in mid-glide turn towards its
            // new slot without a jump.
            animation->setStartValue(tile->geometry());
            animation->setEndValue(target);
            animation->start();
        } else if (animation != nullptr && animation->state() == QAbstractAnimation::Running) {
            if (glide) {
                // Still on its way to the same slot: let it arrive.
                animation->setEndValue(target);
            } else {
                // The board changed size, so the old path no longer fits; the tile goes straight
                // to its slot.
                animation->stop();
                tile->setGeometry(target);
            }
        } else {
            tile->setGeometry(target);
        }
    }
}

} // namespace tarvex::tv

#include "moc_tv_top8_view.cpp"
