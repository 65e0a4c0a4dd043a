#pragma once

#include "modes/range_simulation/ui/tx_finals_seat_card.h"

#include <QWidget>

namespace tarvex::simulation
{

// The gold medal match: the first two seats as large cards side by side, as big as the room allows;
// a single seat leaves the second half empty.
class TxFinalsMedalDuel : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kSpacing = 16;

    explicit TxFinalsMedalDuel(QWidget* parent = nullptr);

    // Only the first two count.
    void setCards(const QList<TxFinalsSeatCardInputs>& cards);
    void setHeadbandHub(range::LaneBiometricsHub* hub);
    // The shown cards, left first.
    QList<TxFinalsSeatCard*> cards() const;

Q_SIGNALS:
    void seatTapped(int lane);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutCards();

    TxFinalsSeatCard* m_left;
    TxFinalsSeatCard* m_right;
    int m_shown = 0;
};

} // namespace tarvex::simulation
