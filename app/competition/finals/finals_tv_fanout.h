#pragma once

#include "competition/finals/finals_engine_state.h"
#include "platform/json.h"
#include "display_protocol/tv_view_data.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace tarvex::finals
{

class FinalsSessionService;

// Where the fan-out's outputs go; the registry wires them to the display link server, the range
// controller, the settings and the cloud sync. Unset hooks reach nobody.
struct FinalsFanoutHooks {
    // The board's map form to every finals TV (kept as the latest finals message).
    std::function<void(const Json& board)> broadcastFinalsData;
    std::function<void(
        int lane, int rank, int total, std::optional<double> gapNext, std::optional<double> gapLeader)>
        broadcastLanePosition;
    // The standings table to the lane's displays.
    std::function<void(int lane, const Json& table)> buildLaneFinalsStandings;
    std::function<void(int lane, const QString& type, const Json& data)> relayToLane;
    // The controller's current standings, which lane snapshots carry; none clears them.
    std::function<void(std::optional<Json> table)> setControllerStandings;
    std::function<QList<display_protocol::FinalsLaneShot>(int lane)> sightersOfLane;
    // The lane's headband values ("bio" and "bioShot" maps); none when the lane has none.
    std::function<std::optional<Json>(int lane)> bioOfLane;
    std::function<std::optional<Json>(int lane)> bioShotOfLane;
    // Started, not awaited.
    std::function<void(QString competitionId, QString finalId, Json live, QString status)> pushLive;
    std::function<bool()> standingsEnabled;
    std::function<void(bool enabled)> storeStandingsEnabled;
    std::function<int()> holdSeconds;
};

// Every published state of the running final to the TVs, the finalists' lane displays and the cloud.
class FinalsTvFanout : public QObject
{
    Q_OBJECT

public:
    FinalsTvFanout(FinalsSessionService& session, FinalsFanoutHooks hooks, QObject* parent = nullptr);

    // Never throws: a failure is logged and the rest of that publish is skipped.
    void onStateForTv(const FinalsEngineState& state);
    void pushLanePositions(const FinalsEngineState& state);
    void pushLaneStandings(const FinalsEngineState& state);
    void setLaneStandingsEnabled(bool enabled);
    // A display joined the lane: its place goes out with the next publish.
    void forgetLanePosition(int lane);

private:
    bool standingsOn() const;
    void sendStandings(const FinalsEngineState& state, const Json& table);
    QString loadedFinalId() const;

    FinalsSessionService& m_session;
    FinalsFanoutHooks m_hooks;
    bool m_standingsOn = true;
    QString m_standingsFinalId;
    QString m_lastStandingsText;
    QString m_positionsFinalId;
    QHash<int, QString> m_positionKeys;
};

} // namespace tarvex::finals
