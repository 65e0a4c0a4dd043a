#pragma once

#include "modes/field/rank_me.h"
#include "modes/field/tx_finals.h"

#include <QString>

// The words and figures the field result pages show, kept beside the results so that pages and
// documents agree.
namespace tarvex::field
{

// "GOLD", "SILVER", "BRONZE", else "4th" ... "8th".
QString txFinalsMedalText(int place);
// "GOLD", "SILVER", "BRONZE", else "4th Place" ... "8th Place".
QString txFinalsPlacementLabel(int place);
// A standings row's status: the medal word of its table rank while it is in, "Elim Rd<round>" once
// out, else empty.
QString txFinalsStatusText(const TXFinalsStandingRow& row);

// The shooter's total as the Zive Da page shows it ("575-18x", "628.4-41x").
QString rankMeTotalText(const RankMeResult& result);
// The share of the other lines strictly below the shooter's total (in whole tenths); 100 for a
// field of the shooter alone.
double rankMeBeatenPercent(const RankMeResult& result);
// The accent by the shooter's percentile, rank / field × 100: at most 10, at most 50, above.
enum class RankMeAccent { amber, green, blue };
RankMeAccent rankMeAccent(const RankMeResult& result);

} // namespace tarvex::field
