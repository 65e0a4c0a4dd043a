/*
 * Shows up to two seat cards side by side and passes their taps on as its own signal. Both cards
 * are built once in the constructor and reused: setCards feeds or hides them, records how many are
 * in use and lays them out, and resizeEvent repeats that layout. A headband hub goes to both
 * halves, a hidden one too.
 */
#include "modes/range_simulation/ui/tx_finals_medal_duel.h"

#include <QResizeEvent>

namespace tarvex::simulation
{

TxFinalsMedalDuel::TxFinalsMedalDuel(QWidget* parent)
    : QWidget(parent)
    , m_left(new TxFinalsSeatCard(true, this))
    , m_right(new TxFinalsSeatCard(true, this))
{
    setObjectName(QStringLiteral("txFinalsMedalDuel"));
    for (TxFinalsSeatCard* card : { m_left, m_right }) {
        card->hide();
        connect(card, &TxFinalsSeatCard::tapped, this, &TxFinalsMedalDuel::seatTapped);
    }
}

void TxFinalsMedalDuel::setCards(const QList<TxFinalsSeatCardInputs>& cards)
{
    m_shown = static_cast<int>(std::min<qsizetype>(2, cards.size()));
    TxFinalsSeatCard* halves[] = { m_left, m_right };
    for (int i = 0; i < 2; ++i) {
        if (i < m_shown) {
            halves[i]->setInputs(cards.at(i));
            halves[i]->show();
        } else {
            // An empty half answers to no lane's name.
            halves[i]->hide();
            halves[i]->setObjectName(QString());
        }
    }
    layoutCards();
}

void TxFinalsMedalDuel::setHeadbandHub(range::LaneBiometricsHub* hub)
{
    m_left->setHeadbandHub(hub);
    m_right->setHeadbandHub(hub);
}

// Goes by m_shown and not by isVisible(), which is also false for a shown card while its window is
// hidden.
QList<TxFinalsSeatCard*> TxFinalsMedalDuel::cards() const
{
    QList<TxFinalsSeatCard*> shown;
    for (TxFinalsSeatCard* card : { m_left, m_right }) {
        if (shown.size() < m_shown) {
            shown.append(card);
        }
    }
    return shown;
}

void TxFinalsMedalDuel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutCards();
}

// At 1000 by 400, half is 492 but the height allows 400 * 0.8 = 320, so each card is 320 by 400:
// the left one spans 172 to 492, the right one starts at 508. When half is the smaller limit,
// inset is 0 and top centres the cards.
void TxFinalsMedalDuel::layoutCards()
{
    const int half = std::max(0, (width() - kSpacing) / 2);
    const int cardWidth = std::min(half, static_cast<int>(height() * TxFinalsSeatCard::kAspect));
    const int cardHeight = static_cast<int>(cardWidth / TxFinalsSeatCard::kAspect);
    const int top = std::max(0, (height() - cardHeight) / 2);
    const int inset = std::max(0, half - cardWidth);
    // The two cards meet in the middle.
    m_left->setGeometry(inset, top, cardWidth, cardHeight);
    m_right->setGeometry(half + kSpacing, top, cardWidth, cardHeight);
}

} // namespace tarvex::simulation

#include "moc_tx_finals_medal_duel.cpp"
