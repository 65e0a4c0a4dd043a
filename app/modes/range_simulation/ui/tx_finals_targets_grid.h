#pragma once

#include "modes/range_simulation/ui/tx_finals_seat_card.h"

#include <QHash>
#include <QPointer>
#include <QScrollArea>

class QLabel;

namespace tarvex::simulation
{

// The seats' cards in rows, each at most 380 wide with 16 between them; it scrolls when the rows
// outgrow the height. Cards are kept by lane and refilled, so a redraw with the same seats builds
// nothing.
class TxFinalsTargetsGrid : public QScrollArea
{
    Q_OBJECT

public:
    static constexpr int kMaxCardWidth = 380;
    static constexpr int kSpacing = 16;

    explicit TxFinalsTargetsGrid(QWidget* parent = nullptr);

    // The cards in this order; none shows "Window open — no live shooters.".
    void setCards(const QList<TxFinalsSeatCardInputs>& cards);
    void setHeadbandHub(range::LaneBiometricsHub* hub);
    const QList<TxFinalsSeatCard*>& cards() const { return m_order; }
    int columns() const { return m_columns; }
    // The column count for a width: as many as needed so that no card passes the widest.
    static int columnsFor(int width);

Q_SIGNALS:
    void seatTapped(int lane);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutCards();

    QWidget* m_content;
    QLabel* m_empty;
    QPointer<range::LaneBiometricsHub> m_hub;
    QHash<int, TxFinalsSeatCard*> m_cards;
    QList<TxFinalsSeatCard*> m_order;
    int m_columns = 1;
};

} // namespace tarvex::simulation
