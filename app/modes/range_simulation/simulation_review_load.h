#pragma once

#include "modes/range_simulation/academy_sim_state.h"
#include "modes/range_simulation/records/simulation_lineup.h"
#include "platform/json.h"

#include <QCoroTask>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace tarvex::storage
{
class DatabaseHelper;
}

namespace tarvex::simulation
{

// One saved run as its review shows it: the rows by total and the snapshot of the first.
struct SimulationReview {
    QList<SavedMatchPlayerRow> rows;
    Json state = Json::object();
    // The replayed event's decimal scoring, when the catalogue still holds the event.
    std::optional<bool> decimalScoring;

    // A snapshot text as the review shows it, "—" when absent.
    QString stateText(const char* key) const;
    qint64 elapsedMs() const;
    bool completed() const;
};

QCoro::Task<SimulationReview> loadSimulationReview(
    storage::DatabaseHelper& database, QMap<QString, players::Player> playersById, QString groupId);

// "75.3" with the decimal flag, else the rounded whole number.
QString reviewScoreText(const SavedMatchPlayerRow& row);
// By the event's own scoring when it is known: a decimal event's decimal total, an integer event's
// whole-number total; else as above.
QString reviewScoreText(const SavedMatchPlayerRow& row, std::optional<bool> decimalEvent);
QString reviewRowName(const SavedMatchPlayerRow& row);

// The lineup the documents of a reviewed run are drawn from: the snapshot's lanes on placeholder
// targets with the row's player, or a stand-in that is never stored; without lanes in the snapshot
// the rows' players on lanes 1, 2, 3 and on.
SimulationLineup reviewLineupFor(const SimulationReview& review, const AcademyCatalogEvent& event,
    const HistoricalField& field, const QString& standInPin);

// The span the row's headband recording is looked for in, in ms since the epoch: from its start to
// its update (start plus two hours when that does not read); none without a readable start.
struct ReviewRecordingWindow {
    qint64 startMs = 0;
    qint64 endMs = 0;
};
std::optional<ReviewRecordingWindow> reviewRecordingWindow(const SavedMatchPlayerRow& row);

} // namespace tarvex::simulation
