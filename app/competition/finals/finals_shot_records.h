#pragma once

#include "competition/finals/finals_engine_state.h"
#include "competition/finals/finals_records.h"
#include "platform/json.h"

#include <QList>
#include <QString>

#include <optional>

namespace tarvex::training
{
struct Shot;
}

namespace tarvex::finals
{

// The shots of a running final as they are kept: the stored row of each shot, and the shoot-off
// shots the lane displays show beside the boards.
class FinalsShotRecords
{
public:
    // The stored row of a shot fired while the engine stood at `state`.
    static FinalsShot row(const QString& finalId, const QString& entryId, const FinalsEngineState& state,
        const training::Shot& shot, int shotNo, bool flagged);

    void addShootOff(int lane, int afterShot, std::optional<int> round, const training::Shot& shot);
    // The shoot-off rows of a resumed final, from its stored shots.
    void rebuild(const QList<FinalsShot>& stored, const QList<FinalsEntry>& entries);
    QList<Json> shootOffsForLane(int lane) const;
    const QList<Json>& shootOffRows() const { return m_shootOffRows; }
    void clear() { m_shootOffRows.clear(); }

private:
    QList<Json> m_shootOffRows;
};

} // namespace tarvex::finals
