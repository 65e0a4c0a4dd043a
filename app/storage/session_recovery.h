#pragma once

#include "platform/json.h"

#include <QList>
#include <QString>

#include <optional>

namespace tarvex::storage
{

class Database;

// Repairs training sessions whose series or shots were lost, so that they can be listed and resumed.
// A session without series gets the series of its match mode (with placeholder shots and, when it has
// no metadata, a recovery metadata row); a session whose series hold no shot at all gets one
// placeholder shot in its first series. Placeholder shots carry kPlaceholderShotReason. A completed
// session that holds no shot and that nothing marks as fired (no series total, no count of shots
// fired in its metadata) is whole, stored with its totals only as imports store sessions, and is
// never touched, nor is a range simulation's row (one of a run group), which its run resumes from the
// shots it holds. Each session's repair is one transaction: a session that fails keeps its old rows
// and is left out.
//
// Answers the repaired sessions in repair order, each read back with sessionWithSeries(). Never
// throws; an error outside the per-session steps gives the empty list.
QList<Json> recoverOrphanSessions(Database& db);

// The number of series recovery gives a session of the stored match type ("MatchMode.match60"):
// 1 for practice and unknown texts, 4 for the 40-shot match, 9 for the finals modes, else 6.
int recoverySeriesCount(const QString& storedMatchType);

// The recovery steps; each logs its own error and passes it on.
void addPlaceholderShot(Database& db, const QString& seriesId);
void recoverSeriesFromMetadata(
    Database& db, const QString& sessionId, const Json& session, const Json& metadata);
void createRecoverySeries(Database& db, const QString& sessionId, const Json& session);

// The `sessions` row with "series": its `series` rows by seriesIndex, each with "shots" and
// "sightingShots" (its `shots` and `sighting_shots` rows by shotIndex); none when there is no row.
std::optional<Json> sessionWithSeries(Database& db, const QString& sessionId);

} // namespace tarvex::storage
