/*
 * Makes ready-made results for the three field modes, so that tests can predict each figure on a
 * page from a few arguments. Every builder fills a whole result with totals that fall by a fixed
 * rule, marks or describes the user "Tom Quill", and returns it by value, so a test may change its
 * copy freely. The names and numbers are repeated as literals in the tests' expectations, so a
 * change here has to be made there too.
 */
#pragma once

#include "modes/field/championship_sim.h"
#include "modes/field/rank_me.h"
#include "modes/field/tx_finals.h"

#include <QList>
#include <QString>

namespace tarvex::field::fixtures
{

// Eight finalists by total, the user at the place, eliminated finalists from the bottom up.
inline TXFinalsResult txFinalsAt(int place)
{
    TXFinalsResult result;
    result.userPlacement = place;
    result.userName = QStringLiteral("Tom Quill");
    result.eventType = training::EventType::airRifle10m;
    result.competitionName = QStringLiteral("Olympic Games");
    result.competitionCity = QStringLiteral("Paris");
    for (int rank = 1; rank <= 8; ++rank) {
        TXFinalsStandingRow row;
        row.rank = rank;
        row.isUser = rank == place;
        row.name = row.isUser ? result.userName : QStringLiteral("Finalist %1").arg(rank);
        row.nation = row.isUser ? QStringLiteral("NOR") : QStringLiteral("GER");
        // Totals drop by 2 a rank: 248.0 for first, 242.0 for fourth, 234.0 for eighth.
        row.total = 250.0 - rank * 2.0;
        row.isEliminated = rank > 2;
        if (row.isEliminated) {
            // Rank 8 goes out in round 1 and rank 3 in round 6; ranks 1 and 2 keep the field's
            // default.
            row.eliminatedInRound = 9 - rank;
        }
        // Two more shots for each round survived: 12 for rank 8, 22 for rank 3, and the full 24
        // for the last two.
        row.shots = QList<double>(rank > 2 ? 10 + 2 * (9 - rank) : 24, 10.2);
        if (row.isUser) {
            result.userTotal = row.total;
        }
        result.standings.append(row);
    }
    result.userWon = place == 1;
    return result;
}

inline RankMeResult rankMeAt(int rank, int fieldSize)
{
    RankMeResult result;
    result.userRank = rank;
    result.fieldSize = fieldSize;
    result.userName = QStringLiteral("Tom Quill");
    result.eventName = QStringLiteral("10m Air Pistol");
    result.eventType = training::EventType::airPistol10m;
    result.difficultyLevel = QStringLiteral("World Class");
    result.isIntegerScoring = true;
    // The rank has to lie in 1 to fieldSize; otherwise no entry is the user's and the user's total
    // and inner tens are never set.
    for (int i = 1; i <= fieldSize; ++i) {
        RankMeEntry entry;
        entry.isUser = i == rank;
        entry.name = entry.isUser ? result.userName : QStringLiteral("Athlete %1").arg(i);
        entry.nation = QStringLiteral("KOR");
        entry.totalNumeric = 590.0 - i;
        entry.innerTens = 20;
        // Text and number follow the same rule: rank 3 has 587.0 and "587-20x".
        entry.totalDisplay = QStringLiteral("%1-20x").arg(590 - i);
        // The 0 in third place lets a test see that a zero series is shown as a figure and not as
        // a gap.
        entry.series = { 97, 98, 0, 99, 96, 97 };
        entry.displayRank = i;
        if (entry.isUser) {
            result.userTotal = entry.totalNumeric;
            result.userInnerTens = entry.innerTens;
        }
        result.leaderboard.append(entry);
    }
    return result;
}

// Seven clear finalists, two level on 590 with 10 inner tens, one on 589; the user on the total
// with the inner tens given.
inline ChampSimResult champSimWith(double userTotal, int userInnerTens, bool madeFinalsCut, double gap)
{
    ChampSimResult result;
    result.competitionName = QStringLiteral("World Cup");
    result.competitionCity = QStringLiteral("Lima");
    result.eventName = QStringLiteral("ARM");
    result.userName = QStringLiteral("Tom Quill");
    result.userNation = QStringLiteral("NOR");
    result.userTotal = userTotal;
    result.userInnerTens = userInnerTens;
    result.userSeries = { 98.2, 99.0, 97.5, 98.8, 99.1, 97.4 };
    result.madeFinalsCut = madeFinalsCut;
    result.gapToFinals = gap;
    result.percentileBeaten = 20.0;
    // Appends in call order, and the calls below run from best to worst, so an index into the
    // field is also a standing: 7 and 8 are the two level on 590.
    const auto add = [&result](const QString& name, double total, int innerTens) {
        historical::HistoricalAthleteEntry entry;
        entry.name = name;
        entry.nation = QStringLiteral("GER");
        entry.totalNumeric = total;
        entry.total = QString::number(total, 'f', 1) + QStringLiteral("-%1x").arg(innerTens);
        entry.innerTens = innerTens;
        // Four series on purpose: a table with six series columns has to fill the last two itself.
        entry.series = { 98, 99, 100, 97 };
        result.field.append(entry);
    };
    // F0 has 600.0 and F6 has 594.0, all clear of the pair on 590.
    for (int i = 0; i < 7; ++i) {
        add(QStringLiteral("F%1").arg(i), 600.0 - i, 20);
    }
    add(QStringLiteral("E7"), 590.0, 10);
    add(QStringLiteral("E8"), 590.0, 10);
    add(QStringLiteral("Last"), 589.0, 5);
    // The field leaves the user out, so the count adds one: ten entries make 11 competitors.
    result.totalCompetitors = static_cast<int>(result.field.size()) + 1;
    // Fixed at 1 whatever the user's total is; the tests expect the page to show the place that
    // the totals give, such as #9.
    result.rank = 1;
    return result;
}

} // namespace tarvex::field::fixtures
