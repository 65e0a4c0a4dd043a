#include "competition/finals/finals_engine_state.h"

#include <cmath>

namespace tarvex::finals
{

const ShootOffShot* ShootOffState::shotOf(int lane) const
{
    for (const auto& [shotLane, shot] : shots) {
        if (shotLane == lane) {
            return &shot;
        }
    }
    return nullptr;
}

const FinalsLaneState* FinalsEngineState::entryOnLane(int lane) const
{
    for (const FinalsLaneState& entry : entries) {
        if (entry.lane == lane) {
            return &entry;
        }
    }
    return nullptr;
}

qint64 scoreTenths(double score)
{
    return std::llround(score * 10.0);
}

qint64 totalTenths(const QList<FinalsLaneShot>& shots)
{
    qint64 tenths = 0;
    for (const FinalsLaneShot& shot : shots) {
        tenths += scoreTenths(shot.s);
    }
    return tenths;
}

double cumulativeOf(const QList<FinalsLaneShot>& shots)
{
    return static_cast<double>(totalTenths(shots)) / 10.0;
}

} // namespace tarvex::finals
