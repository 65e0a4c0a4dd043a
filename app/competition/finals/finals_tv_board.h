#pragma once

#include "competition/finals/finals_engine_state.h"
#include "platform/json.h"
#include "display_protocol/tv_view_data.h"

#include <QHash>
#include <QList>
#include <QString>

#include <vector>

namespace tarvex::finals
{

// The per-lane extras of a board: the fan-out passes them, the cloud's rebuilt board none.
struct TvBoardExtras {
    int countdown = -1;
    QString countdownLabel;
    QHash<int, QList<display_protocol::FinalsLaneShot>> sightersByLane;
    QHash<int, display_protocol::LaneBioStatus> bioByLane;
    QHash<int, display_protocol::ShotBioSnapshot> bioShotByLane;
    QHash<int, QString> clubsByLane;
};

// The finals board the TVs show, from one engine state.
display_protocol::TvFinalsState tvFinalsStateFromEngine(const FinalsEngineState& state,
    const QString& commandLine, const QString& competitionName, int holdSeconds,
    const QHash<int, QList<Json>>& shootOffsByLane, const QString& weapon, const TvBoardExtras& extras = {});

// The finalists still in, by total (in whole tenths) descending, equal totals by start rank.
std::vector<const FinalsLaneState*> finalsStandingsOrder(const FinalsEngineState& state);
// Some lane armed and the final not paused.
bool finalsWindowOpen(const FinalsEngineState& state);

// The lane displays' standings table: "betweenSeries" and "entries".
Json laneFinalsStandings(const FinalsEngineState& state);

// A recorded shoot-off row reduced to the board's map: "afterShot", "round", "score", and "x", "y"
// when known.
Json boardShootOffMap(const Json& row);

} // namespace tarvex::finals
