#pragma once

#include "analysis/records/player_performance_rag.h"
#include "training/shot.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace tarvex::analysis
{

// Records by match-mode name (COMMON included), in insertion order.
using RagRecordList = QList<std::pair<QString, PlayerPerformanceRag>>;

const PlayerPerformanceRag* findRag(const RagRecordList& records, const QString& mode);
void putRag(RagRecordList& records, const QString& mode, PlayerPerformanceRag record);

// Local time without a zone suffix, to the millisecond.
QString ragLocalIso(const QDateTime& time);

PlayerPerformanceRag emptyRag(const QString& playerId, const QString& eventType, const QString& matchMode,
    const QDateTime& now = QDateTime::currentDateTime());

// The summary of one session. Shots are its counted shots (placeholders are left out here too); an
// empty list leaves the shot-derived fields null.
RagSessionSummary buildRagSessionSummary(int innerTens, const QList<training::Shot>& shots,
    const QList<double>& seriesScores, const QString& sessionId, int totalShots, double decimalScore,
    double durationMin, double totalScore, std::optional<int> expectedWas = std::nullopt,
    const QDateTime& now = QDateTime::currentDateTime());

// The record after one more session; the identity, the mode statistics and the version stay.
PlayerPerformanceRag applySessionToRag(const PlayerPerformanceRag& record, const RagSessionSummary& summary,
    const QDateTime& now = QDateTime::currentDateTime());

// The record with the shot-level figures the summary has and its already counted entry lacks (group
// size, mean point, interval, flyers, expected score) filled in, and what follows from the recent list
// recomputed. Lifetime totals, the target history and the streaks stay.
PlayerPerformanceRag fillShotLevelFields(const PlayerPerformanceRag& record, const RagSessionSummary& summary,
    const QDateTime& now = QDateTime::currentDateTime());

// The statistics over a recent list, oldest first.
UniversalStats universalStatsOf(const QList<RagSessionSummary>& recent);

// The cross-mode insights of the COMMON record; a COMMON entry in the list belongs to no group.
Json computeRagInsights(const RagRecordList& recordsByMode);

} // namespace tarvex::analysis
