/*
 * Carries the focus figures of a whole session, with optional members for those that may have no
 * shots to rest on.
 */
#pragma once

#include "biometrics/analysis/biometric_insights.h"
#include "biometrics/analysis/focus_score_correlation.h"

#include <QList>
#include <QString>

#include <optional>

namespace tarvex::biometrics
{

struct SessionFocusSummary {
    double meanFocusAtShots = 0.0;
    double sessionFocus = 0.0;
    double focusStability = 0.0;
    // Stays 0 when there are no samples, even if shots have a high focus.
    int highFocusSeconds = 0;
    QString bestFocusShot;
    QString worstFocusShot;
    std::optional<double> highFocusAvgScore;
    std::optional<double> lowFocusAvgScore;
    QList<FocusScorePoint> focusScorePoints;
    // Set only with at least two shots of known focus.
    std::optional<CorrelationResult> correlation;
    QList<BiometricInsight> focusInsights;
};

// Nothing when no match shot has a known focus.
std::optional<SessionFocusSummary> summarizeSessionFocus(
    const QList<training::Series>& series, const FocusAtShot& focusAtShot, const SamplesBySeries& samples);

} // namespace tarvex::biometrics
