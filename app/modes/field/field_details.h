#pragma once

#include "modes/field/championship_sim.h"
#include "modes/field/rank_me.h"
#include "modes/field/tx_finals.h"
#include "platform/json.h"

#include <QString>

#include <optional>

// The stored details of the three field modes' history rows and their strict readers. A detail that
// does not read gives none and one log line; nothing here throws.
namespace tarvex::field
{

// The detail maps, keys in their fixed order.
Json rankMeResultToDetail(const RankMeResult& result);
Json champSimResultToDetail(const ChampSimResult& result);
Json txFinalsResultToDetail(const TXFinalsResult& result);

// A stored detail text as its map; none (logged) when it is not a JSON object.
std::optional<Json> decodeFieldDetail(const QString& text);

// The results of decoded detail maps; none (logged) when a required key is missing or a value has
// the wrong type. An unknown "eventType" reads as 10 m air pistol.
std::optional<RankMeResult> rankMeResultFromDetail(const Json& detail);
std::optional<ChampSimResult> champSimResultFromDetail(const Json& detail);
std::optional<TXFinalsResult> txFinalsResultFromDetail(const Json& detail);

// What a field mode writes into its history row besides the columns every mode fills the same way;
// the outcome follows from position and field size.
struct FieldRowColumns {
    QString opponentLabel;
    int position = 0;
    int fieldSize = 0;
    double playerTotal = 0.0;
    QString detailJson;

    bool operator==(const FieldRowColumns&) const = default;
};

// "<competition>, <city>", or the competition alone when the city is empty.
QString fieldCompetitionLabel(const QString& competition, const QString& city);

FieldRowColumns rankMeRowColumns(const RankMeResult& result);
FieldRowColumns champSimRowColumns(const ChampSimResult& result);
FieldRowColumns txFinalsRowColumns(const TXFinalsResult& result);

} // namespace tarvex::field
