#pragma once

#include "modes/field/championship_sim.h"

#include <QList>
#include <QString>

#include <optional>

namespace tarvex::field
{

// One line of the Championship Sim field table.
struct ChampSimRow {
    QString name;
    QString nation;
    double total = 0.0;
    int innerTens = 0;
    QString totalText;
    QList<double> series;
    bool isUser = false;
    int rank = 0;

    bool operator==(const ChampSimRow&) const = default;
};

// The table's one answer: the page's banner, badge, gap tile, "Q" marks and cut line all read it, so
// a shooter the table ranks below the cut is never shown as qualified.
struct ChampSimTable {
    QList<ChampSimRow> rows;
    // The shooter's rank in the table (inner tens part equal totals).
    int userRank = 0;
    bool qualified = false;
    // Index of the first row ranked below the finals; none when every row is in or fewer than 8 rows.
    std::optional<qsizetype> cutPosition;
};

// The shooter's total with the score decimals, "-", the inner tens and "x".
QString champSimTotalText(const ChampSimResult& result);
// The field and the shooter by total then inner tens, with shared competition ranks.
QList<ChampSimRow> buildChampSimRows(const ChampSimResult& result);
// Every row tied for 8th is in.
ChampSimTable champSimTable(const ChampSimResult& result);
// The gap with the score decimals, "+" in front when the table has the shooter in the final (the
// tile is green then, red otherwise): a shooter level on total but out on inner tens reads "0.0".
QString champSimGapText(const ChampSimResult& result, const ChampSimTable& table);

} // namespace tarvex::field
