#pragma once

#include "modes/range_simulation/academy_sim_state.h"
#include "modes/range_simulation/records/elapsed_text.h"
#include "modes/range_simulation/records/simulation_lineup.h"
#include "platform/json.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

#include <optional>

namespace tarvex::storage
{
class DatabaseHelper;
}

namespace tarvex::simulation
{

// One saved run as the load screen lists it.
struct SavedSimulationEntry {
    QString groupId;
    QString sourceRef;
    int playerCount = 0;
    std::optional<QDateTime> startedAt;
    qint64 elapsedMs = 0;
    QString status = QStringLiteral("running");
    QList<QPair<QString, QString>> laneAssignments;
    QList<QPair<QString, QString>> playerSessions;
    // The targets the lineup's lanes were on, by lane: a new process links them again.
    QMap<int, target::DiscoveredDevice> laneTargets;

    // The card's second line: players, elapsed time and the start as ISO text up to the seconds' point.
    QString detailLine() const;
};

// One row of the saved groups; an unreadable snapshot reads as an empty object.
SavedSimulationEntry readSavedSimulationEntry(const Json& row);

// Whether a saved group can be taken up again: a group written without a snapshot (or whose
// snapshot is JSON but not an object) has nothing to rebuild the run from.
bool hasResumableSnapshot(const Json& row);

// The saved runs that can be listed for resume or review, newest update first.
QCoro::Task<QList<SavedSimulationEntry>> loadSavedSimulations(storage::DatabaseHelper& database);

// A lane of a run rebuilt from its snapshot, on a placeholder target ("0.0.0.0", port 10901) under
// the name given; that target is never connected.
RealLaneAssignment placeholderLaneAssignment(int lane, const QString& targetName, const QDateTime& seen);

// The lineup of a resumed run: one lane per readable lane key, on the target the controller has
// linked under that lane number, else on the target the snapshot names for it, else on a
// placeholder target that is never connected; the player
// of that id when there is one; sorted by lane.
SimulationLineup resumeLineupFor(const SavedSimulationEntry& entry, const AcademyCatalogEvent& event,
    const HistoricalField& field, const QMap<QString, players::Player>& playersById,
    const QMap<int, target::DiscoveredDevice>& linkedTargets = {});

// The run's rows go on when the snapshot names them; without that map a resume starts new rows.
std::optional<SimResumeContext> resumeContextFor(const SavedSimulationEntry& entry);

} // namespace tarvex::simulation
