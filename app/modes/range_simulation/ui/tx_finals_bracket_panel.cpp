/*
 * Lays out one labelled row per finalist, best rank first, under a summary line, and marks the
 * seats that real shooters take. The constructor sorts a copy of the field, clamps the lane count
 * to its size, and hands both numbers to bracketLine, so the summary and the rows agree. The panel
 * is filled once and has no update path.
 */
#include "modes/range_simulation/ui/tx_finals_bracket_panel.h"

#include <QBoxLayout>
#include <QLabel>

#include <algorithm>

namespace tarvex::simulation
{

QString TxFinalsBracketPanel::bracketLine(int competitors, int realLanes)
{
    // Needs competitors to be zero or more, as std::clamp requires ordered bounds. For 8
    // competitors and 1 lane this gives 7 ghosts, read as "7 ghosts kept · 1 seat for your
    // shooter".
    const int m = std::clamp(realLanes, 0, competitors);
    const int ghosts = competitors - m;
    return QStringLiteral("%1 ghost%2 kept · %3 seat%4 for your shooter%5")
        .arg(ghosts)
        .arg(ghosts == 1 ? QString() : QStringLiteral("s"))
        .arg(m)
        .arg(m == 1 ? QString() : QStringLiteral("s"))
        .arg(m == 1 ? QString() : QStringLiteral("s"));
}

TxFinalsBracketPanel::TxFinalsBracketPanel(const HistoricalField& field, int realLanes, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("txFinalsBracket"));
    // The caller's field is const, so a copy is sorted; finalists with equal rank keep their order
    // from the field.
    HistoricalField sorted = field;
    std::stable_sort(sorted.begin(), sorted.end(),
        [](const HistoricalCompetitor& a, const HistoricalCompetitor& b) { return a.rank < b.rank; });
    const int count = static_cast<int>(sorted.size());
    const int m = std::clamp(realLanes, 0, count);
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("FINAL BRACKET — 8 SEATS"), this);
    title->setStyleSheet(QStringLiteral("font-weight: bold; letter-spacing: 2px; color: #ffc107;"));
    auto* line = new QLabel(bracketLine(count, m), this);
    line->setObjectName(QStringLiteral("tx_finals_bracket_line"));
    layout->addWidget(title);
    layout->addWidget(line);
    for (int seat = 0; seat < count; ++seat) {
        const HistoricalCompetitor& competitor = sorted.at(seat);
        // The last m rows are handed over: with 8 finalists and 2 lanes, seats 6 and 7 (counted
        // from 0), named tx_finals_seat_dropped_7 and _8.
        const bool given = seat >= count - m;
        auto* row = new QLabel(given ? QStringLiteral("YOUR SHOOTER  (was %1)").arg(competitor.name)
                                     : QStringLiteral("#%1  %2").arg(competitor.rank).arg(competitor.name),
            this);
        row->setObjectName(
            (given ? QStringLiteral("tx_finals_seat_dropped_") : QStringLiteral("tx_finals_seat_filled_"))
            + QString::number(seat + 1));
        layout->addWidget(row);
    }
    layout->addStretch(1);
}

} // namespace tarvex::simulation

#include "moc_tx_finals_bracket_panel.cpp"
