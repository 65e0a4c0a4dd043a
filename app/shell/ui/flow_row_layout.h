#pragma once

#include <QLayout>
#include <QList>

namespace tarvex::shell
{

// A row of widgets that goes on in a further row, centred like the first, where the room ends, so
// that a row of buttons never asks for more width than its widest button nor squeezes one below
// its text.
class FlowRowLayout : public QLayout
{
public:
    explicit FlowRowLayout(QWidget* parent = nullptr, int spacing = 6);
    ~FlowRowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;
    // Rows start at the leading edge instead of being centred (a wrapping group of chips).
    void setRowsFromStart(bool fromStart) { m_fromStart = fromStart; }

private:
    // Lays the shown items out in rect (moving them only when place); the height used.
    int arrange(const QRect& rect, bool place) const;

    QList<QLayoutItem*> m_items;
    int m_gap;
    bool m_fromStart = false;
};

} // namespace tarvex::shell
