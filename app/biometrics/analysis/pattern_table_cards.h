#pragma once

#include "biometrics/analysis/shot_bucket_analyses.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tarvex::biometrics
{

struct PatternTableRow {
    QString label;
    int count = 0;
    std::optional<QString> extraValue;
    QString averageText;
    // Empty when no shot is listed.
    QString shotsText;
    // Too few shots to read a pattern into.
    bool greyed = false;

    bool operator==(const PatternTableRow&) const = default;
};

// One per-shot pattern table as its card shows it; the widget only lays it out.
struct PatternTableCard {
    QString title;
    // A key of the biometric icon set.
    QString icon;
    QString description;
    QList<PatternTableRow> rows;
    QString averageHeader;
    QString labelHeader;
    std::optional<QString> extraHeader;
    QStringList notes;
};

QString formatShotEntry(const ScoringKind& display, int shotNumber, const ShotScores& scores);
QString formatShotEntries(const ScoringKind& display, const QList<int>& shotNumbers, const QList<ShotScores>& scores);
QString formatAverage(const ScoringKind& display, std::optional<double> primary, std::optional<double> decimal);
QString averageHeaderFor(const ScoringKind& display);

// Each gives no card when its analysis is missing or analysed no shot.
std::optional<PatternTableCard> buildBlinkTimingCard(const std::optional<BlinkTimingAnalysis>& analysis, const ScoringKind& display);
std::optional<PatternTableCard> buildRecoveryCard(const std::optional<RecoveryAnalysis>& analysis, const ScoringKind& display);
std::optional<PatternTableCard> buildFocusConsistencyCard(
    const std::optional<FocusDeviationAnalysis>& analysis, const ScoringKind& display);
std::optional<PatternTableCard> buildHeartRateElevationCard(
    const std::optional<HeartElevationAnalysis>& analysis, const ScoringKind& display);
std::optional<PatternTableCard> buildReleaseVsHeartbeatCard(
    const std::optional<HeartbeatTimingAnalysis>& analysis, const ScoringKind& display);

// Positions 1 to 6 of the measures some row holds a cell for that ran.
QList<int> visibleMeasureColumns(const ShotMeasureTable& rows);
QString measureColumnHeader(int position);
const MeasureCell& measureCellAt(const ShotMeasureRow& row, int position);
// The primary score and the secondary one in brackets.
QString everyShotScoreText(const ScoringKind& display, const ShotMeasureRow& row);

} // namespace tarvex::biometrics
