#pragma once

#include "biometrics/data/velorin_analysis_load.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

namespace tarvex::biometrics
{

// One figure of a section's tile row.
struct StatTileValue {
    QString label;
    QString value;
    QColor colour;

    bool operator==(const StatTileValue&) const = default;
};

// The analysis screens' focus band: green from 70, amber from 50, red below, on the unrounded value.
QColor focusBandColour(double focus);
// Exact from a blink log; "~" in front when counted from the 10 Hz flags.
QString formatBlinkCount(int count, bool exact);
// The nine figures of "Session Summary", defaults before any focus is known.
QList<StatTileValue> sessionSummaryTiles(const VelorinAnalysisState& state);
// "Trigger (EMG)": shots, consistency, smoothness and time to peak.
QList<StatTileValue> triggerTiles(const TriggerSummary& summary);
// "Heart Rate & HRV": rate, range, the two variabilities and the beats.
QList<StatTileValue> heartRateTiles(const HeartRateSummary& summary);
// The line under the focus-score chart, none below 15 points; banded on the unrounded r.
std::optional<QString> correlationSentence(qsizetype pointCount, double r);
QColor insightKindColour(BiometricInsightKind kind);

} // namespace tarvex::biometrics
