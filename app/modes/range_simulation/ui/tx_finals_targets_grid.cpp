/*
 * Shows one card per lane in a scrolling grid and reuses the card widgets between updates.
 * setCards matches the incoming inputs to existing cards by lane, builds what is missing, retires
 * what is left over and runs the layout again only when the order changed. A resize runs the same
 * layout, which sizes the content widget by hand because the scroll area is told not to resize it.
 * m_cards finds a card by its lane, while m_order gives the display order.
 */
#include "modes/range_simulation/ui/tx_finals_targets_grid.h"

#include <QLabel>
#include <QResizeEvent>
#include <QScrollBar>

#include <cmath>

namespace tarvex::simulation
{

TxFinalsTargetsGrid::TxFinalsTargetsGrid(QWidget* parent)
    : QScrollArea(parent)
    , m_content(new QWidget)
    , m_empty(new QLabel(QStringLiteral("Window open — no live shooters."), m_content))
{
    setObjectName(QStringLiteral("txFinalsTargetsGrid"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(false);
    m_content->setObjectName(QStringLiteral("txFinalsTargetsGridContent"));
    m_empty->setObjectName(QStringLiteral("txFinalsNoLiveShooters"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->hide();
    setWidget(m_content);
    // setWidget turns the content's background fill on, so the fills are switched off after that
    // call; done earlier, the content's setting would be lost.
    viewport()->setAutoFillBackground(false);
    m_content->setAutoFillBackground(false);
}

int TxFinalsTargetsGrid::columnsFor(int width)
{
    // The divisor is 380 + 16 = 396: a width of 900 gives 2.27 and so 3 columns. A width of 0
    // still gives 1, which keeps layoutCards from dividing by zero.
    return std::max(1, static_cast<int>(std::ceil(double(width) / double(kMaxCardWidth + kSpacing))));
}

void TxFinalsTargetsGrid::setCards(const QList<TxFinalsSeatCardInputs>& cards)
{
    QHash<int, TxFinalsSeatCard*> kept;
    QList<TxFinalsSeatCard*> order;
    for (const TxFinalsSeatCardInputs& inputs : cards) {
        const int lane = inputs.standing.seat.lane;
        // take() removes the card it finds, so after the loop m_cards holds just the cards whose
        // lanes are no longer listed.
        TxFinalsSeatCard* card = m_cards.take(lane);
        if (card == nullptr) {
            card = new TxFinalsSeatCard(false, m_content);
            connect(card, &TxFinalsSeatCard::tapped, this, &TxFinalsTargetsGrid::seatTapped);
            card->setHeadbandHub(m_hub);
        }
        card->setInputs(inputs);
        card->show();
        kept.insert(lane, card);
        order.append(card);
    }
    // A card whose seat left answers to no lane's name while it waits to go.
    for (TxFinalsSeatCard* gone : std::as_const(m_cards)) {
        gone->hide();
        gone->setObjectName(QString());
        // Deletion waits for the event loop, so a card whose own tap led to this call is not
        // destroyed while its handler still runs.
        gone->deleteLater();
    }
    const bool reordered = order != m_order;
    m_cards = kept;
    m_order = order;
    m_empty->setVisible(m_order.isEmpty());
    if (reordered) {
        layoutCards();
    }
}

void TxFinalsTargetsGrid::setHeadbandHub(range::LaneBiometricsHub* hub)
{
    m_hub = hub;
    for (TxFinalsSeatCard* card : std::as_const(m_order)) {
        card->setHeadbandHub(hub);
    }
}

void TxFinalsTargetsGrid::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    layoutCards();
}

void TxFinalsTargetsGrid::layoutCards()
{
    const int width = std::max(0, viewport()->width());
    if (m_order.isEmpty()) {
        m_content->resize(width, std::max(40, viewport()->height()));
        m_empty->setGeometry(0, 0, width, 40);
        return;
    }
    m_columns = columnsFor(width);
    const int cardWidth = std::max(40, (width - (m_columns - 1) * kSpacing) / m_columns);
    const int cardHeight = static_cast<int>(cardWidth / TxFinalsSeatCard::kAspect);
    // Rounds up: 7 cards in 3 columns give (7 + 2) / 3 = 3 rows.
    const int rows = static_cast<int>((m_order.size() + m_columns - 1) / m_columns);
    m_content->resize(width, rows * cardHeight + (rows - 1) * kSpacing);
    for (qsizetype i = 0; i < m_order.size(); ++i) {
        const int row = static_cast<int>(i) / m_columns;
        const int column = static_cast<int>(i) % m_columns;
        m_order.at(i)->setGeometry(
            column * (cardWidth + kSpacing), row * (cardHeight + kSpacing), cardWidth, cardHeight);
    }
}

} // namespace tarvex::simulation

#include "moc_tx_finals_targets_grid.cpp"
