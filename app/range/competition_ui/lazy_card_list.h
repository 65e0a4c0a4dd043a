#pragma once

#include <QScrollArea>

#include <functional>
#include <map>

namespace tarvex::range::contest
{

// A scrolling column of equally tall cards that builds only the cards in view (and a few
// around them) and drops the others, so a list of ten thousand entries holds a screenful of
// widgets. The first card built sets the height of all.
class LazyCardList : public QScrollArea
{
    Q_OBJECT

public:
    using CardFactory = std::function<QWidget*(int index, QWidget* parent)>;

    explicit LazyCardList(QWidget* parent = nullptr);

    // Drops every card and shows count cards made by factory.
    void setCards(int count, CardFactory factory);
    int count() const { return m_count; }
    // The cards that exist now.
    int builtCount() const { return int(m_built.size()); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void fill();
    int step() const { return m_rowHeight + kSpacing; }
    QRect placeOf(int index) const;

    static constexpr int kSpacing = 6;
    static constexpr int kMargin = 9;
    // Cards built beyond each edge of the view, so a short scroll shows no gap.
    static constexpr int kSpare = 3;

    QWidget* m_canvas;
    CardFactory m_factory;
    int m_count = 0;
    int m_rowHeight = 0;
    std::map<int, QWidget*> m_built;
};

} // namespace tarvex::range::contest
