/*
 * Keeps widgets only for the rows near the view and places them by arithmetic on a canvas as tall
 * as the whole list. setCards() starts over, and each resize or scroll runs fill(), which measures
 * the row height if needed, drops cards outside the wanted range and builds the missing ones.
 */
#include "range/competition_ui/lazy_card_list.h"

#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>

namespace tarvex::range::contest
{

namespace
{

// Out of the way at once, deleted once the event that got here (a card's own click) has ended.
void dropCard(QWidget* card)
{
    card->hide();
    card->setParent(nullptr);
    card->deleteLater();
}

} // namespace

LazyCardList::LazyCardList(QWidget* parent)
    : QScrollArea(parent)
    , m_canvas(new QWidget)
{
    setWidgetResizable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_canvas->setObjectName(QStringLiteral("lazyCardCanvas"));
    setWidget(m_canvas);
}

void LazyCardList::setCards(int count, CardFactory factory)
{
    for (auto& [index, card] : m_built) {
        dropCard(card);
    }
    m_built.clear();
    m_count = std::max(0, count);
    m_factory = std::move(factory);
    // Zero makes fill() measure again, from card 0 of the new factory.
    m_rowHeight = 0;
    fill();
}

QRect LazyCardList::placeOf(int index) const
{
    return QRect(
        kMargin, kMargin + index * step(), std::max(0, m_canvas->width() - 2 * kMargin), m_rowHeight);
}

void LazyCardList::fill()
{
    const int width = viewport()->width();
    if (m_count == 0 || !m_factory) {
        m_canvas->resize(width, 0);
        return;
    }
    if (m_rowHeight == 0) {
        QWidget* first = m_factory(0, m_canvas);
        m_rowHeight = std::max(1, first->sizeHint().height());
        m_built.emplace(0, first);
    }
    // The last card has no gap below it: 100 cards of height 54 need 18 + 100 * 60 - 6 = 6012.
    m_canvas->resize(width, 2 * kMargin + m_count * step() - kSpacing);
    const int top = verticalScrollBar()->value();
    // With a step of 60, a view 600 high scrolled to 1209 gives 1200 / 60 - 3 = 17 here and 1809 /
    // 60 + 3 = 33 below, so cards 17 to 33 are kept.
    const int first = std::max(0, (top - kMargin) / step() - kSpare);
    const int last = std::min(m_count - 1, (top + viewport()->height()) / step() + kSpare);
    for (auto it = m_built.begin(); it != m_built.end();) {
        if (it->first < first || it->first > last) {
            dropCard(it->second);
            it = m_built.erase(it);
        } else {
            ++it;
        }
    }
    for (int index = first; index <= last; ++index) {
        auto found = m_built.find(index);
        if (found == m_built.end()) {
            found = m_built.emplace(index, m_factory(index, m_canvas)).first;
        }
        // Kept cards are placed again too, since a resize changes their width.
        found->second->setGeometry(placeOf(index));
        found->second->show();
    }
}

void LazyCardList::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    fill();
}

void LazyCardList::scrollContentsBy(int dx, int dy)
{
    QScrollArea::scrollContentsBy(dx, dy);
    fill();
}

} // namespace tarvex::range::contest

#include "moc_lazy_card_list.cpp"
