#pragma once

#include "training/event_type.h"
#include "training/shot.h"
#include "tv/tv_finals_shots.h"
#include "display_protocol/tv_view_data.h"

#include <QList>
#include <QPointF>
#include <QString>

#include <optional>

namespace tarvex::tv
{

// The stage chip's text; a stage the board does not know is shown as it came.
QString finalsStageLabel(const QString& stage);
// The event a final is shot in: the weapon's stored name, the 10 m air rifle for anything else.
training::EventType finalsEventType(const QString& weapon);
// "10m Air Rifle Final"; "Final" without a weapon.
QString finalsEventTitle(const QString& weapon);
// "m:ss": 5 gives 0:05, 720 gives 12:00.
QString formatCountdown(int seconds);
// The countdown chip turns red for the last ten seconds only.
bool countdownIsUrgent(int seconds);
// Pips per tile: 5 in the series, 1 in singles, medal match and shoot-off, else none.
int finalsPipCount(const QString& stage);
// "SHOOT-OFF — Lane 3 vs Lane 5".
QString shootOffBannerText(const QList<int>& lanes);

// The zoom that keeps every point on the face: 1 without points, 3 for a tight group at the centre.
double finalsTileZoom(const QList<QPointF>& points, training::EventType event);
QList<QPointF> finalsPointsOf(const QList<display_protocol::FinalsLaneShot>& shots);
QList<training::Shot> finalsDrawableShots(const QList<display_protocol::FinalsLaneShot>& shots);
// A shoot-off shot without a position draws nothing.
QList<training::Shot> finalsDrawableShots(const std::optional<FinalsShootOffShot>& shot);

// What the board shows for a state.
enum class FinalsScreen { waiting, reveal, tiles, duel, standings, results };
FinalsScreen finalsScreenFor(const std::optional<display_protocol::TvFinalsState>& state, bool holding);
// A state is running until it is complete or aborted; leaving a running final asks first.
bool finalsRunning(const std::optional<display_protocol::TvFinalsState>& state);
// The finalists still in, by lane; only the shoot-off lanes while a shoot-off is on.
QList<display_protocol::TvFinalsEntry> finalsTileEntries(const display_protocol::TvFinalsState& state);
// Every finalist still in, by lane (the champion reveal shows them all).
QList<display_protocol::TvFinalsEntry> finalsActiveByLane(const display_protocol::TvFinalsState& state);
// By final rank; finalists without one come last in their given order.
QList<display_protocol::TvFinalsEntry> finalsResultOrder(const display_protocol::TvFinalsState& state);
// The two duel finalists: the leader (higher total) first.
QList<display_protocol::TvFinalsEntry> finalsDuelPair(const display_protocol::TvFinalsState& state);

// The tile grid's shape for n tiles: at most 4 × 4.
struct FinalsGridShape {
    int columns = 1;
    int rows = 1;
};
FinalsGridShape finalsGridShape(int tiles);

// "GOLD", "SILVER", "BRONZE", "4 PLACE".
QString medalBadgeText(int place);

// The champion hold: the board from before the champion stays up under "CHAMPION".
struct FinalsHold {
    QString name;
    int lane = 0;
    std::optional<double> score;

    bool operator==(const FinalsHold&) const = default;
};

enum class FinalsHoldDecision { apply, hold, showNow };
// What a finals state that arrives does to the board.
FinalsHoldDecision decideFinalsHold(const display_protocol::TvFinalsState& incoming, bool holdRunning,
    bool championTakenBefore, bool stateShown);
// The champion's hold: their lane and last shot, looked up in the held board, else in the new one.
FinalsHold finalsHoldFor(
    const display_protocol::TvFinalsState& held, const display_protocol::TvFinalsState& incoming);

} // namespace tarvex::tv
