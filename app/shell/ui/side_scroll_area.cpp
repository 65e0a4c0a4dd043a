/*
 * Keeps one row at its full height and lets it scroll sideways when it is too wide. setRow, a
 * resize of the area and a layout request from the row all end in fit(), which picks the bar
 * policy and then fixes the area's height. scrolls() reads that policy back, so no second flag has
 * to follow it.
 */
#include "shell/ui/side_scroll_area.h"

#include <QEvent>
#include <QScrollBar>

#include <algorithm>

namespace tarvex::shell
{

SideScrollArea::SideScrollArea(QWidget* parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    viewport()->setAutoFillBackground(false);
}

void SideScrollArea::setRow(QWidget* row)
{
    setWidget(row);
    row->installEventFilter(this);
    fit();
}

bool SideScrollArea::scrolls() const
{
    return horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn;
}

void SideScrollArea::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    fit();
}

bool SideScrollArea::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == widget() && event->type() == QEvent::LayoutRequest) {
        fit();
    }
    return QScrollArea::eventFilter(watched, event);
}

void SideScrollArea::fit()
{
    QWidget* row = widget();
    // Changing the bar policy or the height can resize the area and bring resizeEvent back here;
    // the flag stops that recursion.
    if (row == nullptr || m_fitting) {
        return;
    }
    m_fitting = true;
    const int needed = row->minimumSizeHint().width();
    const bool over = needed > width();
    setHorizontalScrollBarPolicy(over ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // The row's height at the width it is laid out at: wrapping lines grow taller when narrow.
    const int laidWidth = std::max(width(), needed);
    int rowHeight = std::max(row->sizeHint().height(), row->minimumSizeHint().height());
    if (row->hasHeightForWidth()) {
        rowHeight = std::max(rowHeight, row->heightForWidth(laidWidth));
    }
    // Wrapped lines may lay a child out taller than the row's hints tell: its own extent counts.
    rowHeight = std::max(rowHeight, row->childrenRect().bottom() + 1);
    // A row 60 high over a bar 12 high gives 72 while the bar shows, and 60 once the row fits.
    setFixedHeight(rowHeight + (over ? horizontalScrollBar()->sizeHint().height() : 0));
    m_fitting = false;
}

} // namespace tarvex::shell

#include "moc_side_scroll_area.cpp"
