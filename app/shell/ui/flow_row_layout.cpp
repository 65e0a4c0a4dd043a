/*
 * Wraps items into rows and tells Qt how tall the result is for a given width. heightForWidth()
 * and setGeometry() both go through arrange(), the first only measuring and the second also
 * placing, so the height asked for and the rows laid out follow the same breaks. Items that report
 * themselves empty, such as hidden widgets, take no room.
 */
#include "shell/ui/flow_row_layout.h"

#include <QWidget>

#include <algorithm>

namespace tarvex::shell
{

FlowRowLayout::FlowRowLayout(QWidget* parent, int spacing)
    : QLayout(parent)
    , m_gap(spacing)
{
    setContentsMargins(0, 0, 0, 0);
}

FlowRowLayout::~FlowRowLayout()
{
    // The layout owns its items. They are deleted here because the base destructor can no longer
    // reach this class's takeAt(), whose null on an empty list ends the loop.
    while (QLayoutItem* item = takeAt(0)) {
        delete item;
    }
}

void FlowRowLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
}

int FlowRowLayout::count() const
{
    return int(m_items.size());
}

QLayoutItem* FlowRowLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem* FlowRowLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

Qt::Orientations FlowRowLayout::expandingDirections() const
{
    return {};
}

bool FlowRowLayout::hasHeightForWidth() const
{
    return true;
}

int FlowRowLayout::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

QSize FlowRowLayout::minimumSize() const
{
    QSize size;
    for (const QLayoutItem* item : m_items) {
        if (!item->isEmpty()) {
            // Only the largest item counts, since each may end up in a row of its own.
            size = size.expandedTo(item->minimumSize());
        }
    }
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize FlowRowLayout::sizeHint() const
{
    int width = 0;
    int height = 0;
    for (const QLayoutItem* item : m_items) {
        if (item->isEmpty()) {
            continue;
        }
        width += (width > 0 ? m_gap : 0) + item->sizeHint().width();
        height = std::max(height, item->sizeHint().height());
    }
    const QMargins margins = contentsMargins();
    return QSize(width + margins.left() + margins.right(), height + margins.top() + margins.bottom());
}

void FlowRowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowRowLayout::arrange(const QRect& rect, bool place) const
{
    const QRect room = rect.marginsRemoved(contentsMargins());
    QList<QList<QLayoutItem*>> rows(1);
    int rowWidth = 0;
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty()) {
            continue;
        }
        const int width = item->sizeHint().width();
        // With a gap of 6 and 200 to fill, widths 80 and 70 make 156; 6 + 60 more would reach 222,
        // so the third item starts a new row. The first item of a row is accepted whatever its
        // width.
        if (!rows.last().isEmpty() && rowWidth + m_gap + width > room.width()) {
            rows.append(QList<QLayoutItem*>());
            rowWidth = 0;
        }
        rowWidth += (rows.last().isEmpty() ? 0 : m_gap) + width;
        rows.last().append(item);
    }
    int y = room.y();
    for (const QList<QLayoutItem*>& row : rows) {
        if (row.isEmpty()) {
            continue;
        }
        // Starting one gap below zero cancels the gap added before the first item: -6 + 86 + 76 =
        // 156.
        int width = -m_gap;
        int height = 0;
        for (const QLayoutItem* item : row) {
            width += m_gap + item->sizeHint().width();
            height = std::max(height, item->sizeHint().height());
        }
        if (place) {
            // That row starts at (200 - 156) / 2 = 22; the max keeps an overwide row from starting
            // outside the room.
            int x = room.x() + (m_fromStart ? 0 : std::max(0, (room.width() - width) / 2));
            for (QLayoutItem* item : row) {
                const int itemWidth = std::min(item->sizeHint().width(), room.width());
                item->setGeometry(QRect(x, y, itemWidth, height));
                x += itemWidth + m_gap;
            }
        }
        y += height + m_gap;
    }
    // Takes off the gap after the last row: two rows 30 high move y by 72 and use 66. With nothing
    // shown y has not moved.
    const int used = y - room.y() - (y > room.y() ? m_gap : 0);
    return used + contentsMargins().top() + contentsMargins().bottom();
}

} // namespace tarvex::shell
