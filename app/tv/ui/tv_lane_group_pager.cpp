/*
 * Shows a list of lanes ten at a time on a fixed set of tiles and turns the pages on a timer. New
 * lanes and timer ticks settle m_index first and then call showPage, which hands the page's lanes
 * to the tiles and calls place to size them. The timer is started only while the widget is visible
 * and has more than one page, and hiding stops it. The caption is painted in the strip that place
 * leaves free below the tiles, so both must use the same font size.
 */
#include "tv/ui/tv_lane_group_pager.h"

#include "tv/ui/tv_lane_group_tile.h"
#include "tv/ui/tv_tile_records.h"
#include "tv/ui/tv_ui_kit.h"

#include <QPainter>
#include <QShowEvent>

namespace tarvex::tv
{

int lanePageCount(qsizetype lanes)
{
    // Adding one less than a page before dividing rounds up: 21 lanes give 30 / 10 = 3 pages, 20
    // give 29 / 10 = 2. The lower clamp makes no lanes count as one page, so turn never takes a
    // remainder by zero.
    const qsizetype pages = (lanes + TvLaneGroupPager::kLanesPerPage - 1) / TvLaneGroupPager::kLanesPerPage;
    return static_cast<int>(std::clamp<qsizetype>(pages, 1, 9999));
}

TvLaneGroupPager::TvLaneGroupPager(int periodMs, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("tv_lane_group_pager"));
    m_timer.setInterval(periodMs);
    connect(&m_timer, &QTimer::timeout, this, &TvLaneGroupPager::turn);
    // The tiles are made once as children, which Qt deletes with the pager. Turning a page only
    // refills, shows or hides them.
    for (int i = 0; i < kLanesPerPage; ++i) {
        auto* tile = new TvLaneGroupTile(this);
        tile->hide();
        m_slots.append(tile);
    }
}

void TvLaneGroupPager::setLanes(const QList<display_protocol::TvGridLane>& lanes)
{
    if (sameGridLanes(m_lanes, lanes)) {
        return;
    }
    m_lanes = lanes;
    // A shorter list can leave the index past the end: index 2 of 25 lanes no longer exists when
    // 12 remain. An index still in range is kept, so the viewer stays on that page.
    if (m_index >= pageCount()) {
        m_index = 0;
    }
    restartPeriod();
    showPage();
}

void TvLaneGroupPager::setSpacing(double spacing)
{
    m_spacing = spacing;
    place();
}

QString TvLaneGroupPager::pageCaption() const
{
    return pageCount() > 1 ? QStringLiteral("Page %1 / %2").arg(m_index + 1).arg(pageCount()) : QString();
}

QList<const TvLaneGroupTile*> TvLaneGroupPager::shownTiles() const
{
    QList<const TvLaneGroupTile*> shown;
    for (const TvLaneGroupTile* tile : m_slots) {
        if (tile->isVisibleTo(this)) {
            shown.append(tile);
        }
    }
    return shown;
}

void TvLaneGroupPager::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (event->spontaneous()) {
        return;
    }
    // Coming on screen starts the pages over.
    m_index = 0;
    restartPeriod();
    showPage();
}

void TvLaneGroupPager::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_timer.stop();
}

void TvLaneGroupPager::resizeEvent(QResizeEvent*)
{
    place();
}

void TvLaneGroupPager::restartPeriod()
{
    m_timer.stop();
    if (pageCount() > 1 && isVisible()) {
        m_timer.start();
    }
}

void TvLaneGroupPager::turn()
{
    if (!isVisible()) {
        return;
    }
    m_index = (m_index + 1) % pageCount();
    showPage();
}

void TvLaneGroupPager::showPage()
{
    const qsizetype first = static_cast<qsizetype>(m_index) * kLanesPerPage;
    for (int i = 0; i < kLanesPerPage; ++i) {
        const qsizetype at = first + i;
        TvLaneGroupTile* tile = m_slots.at(i);
        if (at < m_lanes.size()) {
            tile->setLane(m_lanes.at(at));
            tile->setVisible(true);
        } else {
            tile->setVisible(false);
        }
    }
    place();
    update();
}

void TvLaneGroupPager::place()
{
    const qsizetype first = static_cast<qsizetype>(m_index) * kLanesPerPage;
    // With 23 lanes, index 2 starts at lane 20 and has 3 lanes, so one row takes the full height.
    // Slots 5 to 9 then land below the widget, but showPage has hidden them.
    const qsizetype onPage = std::clamp<qsizetype>(m_lanes.size() - first, 0, kLanesPerPage);
    const int rows = onPage > kLanesPerRow ? 2 : 1;
    const double caption = pageCount() > 1
        ? QFontMetricsF(tvTextFont(std::max(10.0, m_spacing * 1.2))).height() + m_spacing
        : 0.0;
    // Five columns have four gaps between them: a width of 1000 with spacing 8 gives (1000 - 32) /
    // 5 = 193.6 per tile.
    const double cellWidth = (width() - (kLanesPerRow - 1) * m_spacing) / kLanesPerRow;
    const double cellHeight = (height() - caption - (rows - 1) * m_spacing) / rows;
    for (int i = 0; i < kLanesPerPage; ++i) {
        const int row = i / kLanesPerRow;
        const int column = i % kLanesPerRow;
        m_slots.at(i)->setGeometry(QRectF(column * (cellWidth + m_spacing), row * (cellHeight + m_spacing),
            std::max(0.0, cellWidth), std::max(0.0, cellHeight))
                                       .toRect());
    }
}

void TvLaneGroupPager::paintEvent(QPaintEvent*)
{
    const QString caption = pageCaption();
    if (caption.isEmpty()) {
        return;
    }
    QPainter p(this);
    const QFont font = tvTextFont(std::max(10.0, m_spacing * 1.2));
    p.setFont(font);
    p.setPen(tvFaded(Qt::white, tv_shades::dim));
    p.drawText(QRectF(0, height() - QFontMetricsF(font).height(), width(), QFontMetricsF(font).height()),
        Qt::AlignCenter, caption);
}

} // namespace tarvex::tv
