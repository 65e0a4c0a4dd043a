#pragma once

#include "modes/field/tx_finals.h"

#include <optional>

namespace tarvex::field
{

// The desktop final's result from the engine after completion: the name and nation as the session
// has them ("Athlete" and the empty text when none), its event (10 m air pistol when none), and the
// competition of the first opponent ("TX Finals" when there is none).
TXFinalsResult buildTxFinalsResult(const TXFinals& engine, double userTotal, const QString& userName,
    const QString& userNation, std::optional<training::EventType> event,
    const QList<historical::HistoricalFinalist>& opponents);

// The lane final's result: the same standings and placement, the first finalist's competition by its
// English title.
SoloTxFinalsResult buildSoloTxFinalsResult(const TXFinals& engine, double userTotal, const QString& userName,
    training::EventType event, const QList<historical::HistoricalFinalist>& finalists);

// The lane result in the desktop record (no nation, no win) and back: the record's detail form
// carries a lane result that its mode no longer holds.
TXFinalsResult txFinalsResultOfLane(const SoloTxFinalsResult& lane);
SoloTxFinalsResult laneTxFinalsResultOf(const TXFinalsResult& result);

} // namespace tarvex::field
