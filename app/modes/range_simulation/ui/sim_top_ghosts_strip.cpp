/*
 * Shows the field's best ghosts as fixed-size cards in a row that scrolls sideways. Each
 * showRows() call takes the ranking from topGhosts(), then removes surplus cards, adds missing
 * ones and rewrites only texts that differ. The card layout always ends in a stretch, and the
 * index arithmetic relies on it: the number of cards is the layout's count minus one.
 */
#include "modes/range_simulation/ui/sim_top_ghosts_strip.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace tarvex::simulation
{

SimTopGhostsStrip::SimTopGhostsStrip(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("simTopGhosts"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(QStringLiteral("TOP 8 GHOSTS"), this);
    label->setStyleSheet(QStringLiteral("color: #a78bfa; font-weight: bold;"));
    outer->addWidget(label);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* row = new QWidget(scroll);
    m_cards = new QHBoxLayout(row);
    m_cards->setContentsMargins(0, 0, 0, 0);
    // Keeps the cards to the left and must stay the last item.
    m_cards->addStretch(1);
    scroll->setWidget(row);
    // Tall enough for a card's four lines and the scroll bar, so no card is cut at the bottom.
    scroll->setFixedHeight(cardHeight() + scroll->horizontalScrollBar()->sizeHint().height());
    outer->addWidget(scroll);
}

// Used for the cards and for the scroll area, so the two heights stay in step. A line spacing of
// 15 gives 15 * 4 + 16 = 76.
int SimTopGhostsStrip::cardHeight() const
{
    return fontMetrics().lineSpacing() * 4 + 16;
}

void SimTopGhostsStrip::showRows(const QList<FieldStandingRow>& rows, bool decimal, int shotsTotal)
{
    const QList<FieldStandingRow> best = topGhosts(rows);
    // The cards stay and only their texts follow the field (see SimFieldList::showRows).
    while (m_cards->count() - 1 > best.size()) {
        // Removes from the end, just before the stretch. With five cards and three rows the count
        // is 6, so index 4 goes first, then index 3. takeAt() gives up the item without deleting
        // it or its widget, hence both deletes.
        QLayoutItem* item = m_cards->takeAt(m_cards->count() - 2);
        delete item->widget();
        delete item;
    }
    for (qsizetype i = 0; i < best.size(); ++i) {
        auto* card = i < m_cards->count() - 1 ? qobject_cast<QLabel*>(m_cards->itemAt(static_cast<int>(i))->widget()) : nullptr;
        if (card == nullptr) {
            card = new QLabel(m_cards->parentWidget());
            card->setObjectName(QStringLiteral("simTopGhost_%1").arg(i + 1));
            card->setFixedSize(130, cardHeight());
            card->setStyleSheet(
                QStringLiteral("QLabel { background: #161b22; color: white; border-radius: 6px; padding: 4px; }"));
            // Goes in before the stretch, which puts the new card at index i.
            m_cards->insertWidget(m_cards->count() - 1, card);
            card->show();
        }
        // Cut to 100 pixels inside the 130 wide card, so a long name does not wrap and push the
        // shot count out.
        const QString name = card->fontMetrics().elidedText(best[i].name, Qt::ElideRight, 100);
        // Four lines: place, name, score, and shots such as "12/60".
        const QString text = QStringLiteral("#%1\n%2\n%3\n%4/%5")
                                 .arg(i + 1)
                                 .arg(name, standingScoreText(best[i].score, decimal))
                                 .arg(best[i].shots)
                                 .arg(shotsTotal);
        if (card->text() != text) {
            card->setText(text);
        }
    }
}

} // namespace tarvex::simulation

#include "moc_sim_top_ghosts_strip.cpp"
