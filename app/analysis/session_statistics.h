#pragma once

#include "analysis/session_analysis.h"
#include "training/match_mode.h"
#include "training/session.h"

#include <QList>
#include <QMap>
#include <QString>

namespace tarvex::analysis
{

// Match shots of every series, plus the sighting shots when the session counted its sighting time.
// Recovery placeholders never count.
int sessionShotCount(const training::Session& session);
// Shots a complete session of the mode has; 999 for practice.
int expectedShotCount(training::MatchMode mode);
AnalysisSessionStatus analysisStatusOf(const training::Session& session);
// The mode group a session of the mode belongs to under the mode filter.
AnalysisModeFilter modeFilterOf(training::MatchMode mode);

// One session's statistics; focus rows ordered by time, joined to the shots within 1500 ms.
SessionAnalysis analyzeSession(const training::Session& session, const QList<FocusPoint>& focusRows);

AnalysisSummary summarizeAnalyses(const QList<SessionAnalysis>& analyses, bool useDecimal);
SeriesExtremes findSeriesExtremes(const QList<SessionAnalysis>& analyses, bool useDecimal);
SeriesPositionStats seriesPositionStats(const QList<SessionAnalysis>& analyses, bool useDecimal);
ClockDistribution clockDistribution(const QList<SessionAnalysis>& analyses);
RingDistribution ringDistribution(const QList<SessionAnalysis>& analyses);
// The six keys "practiceAvgRadius", "competitionAvgRadius", "practiceAvgInterval",
// "competitionAvgInterval", "practiceAvgPerShot" and "competitionAvgPerShot", on decimal totals.
QMap<QString, double> practiceVsCompetition(const QList<SessionAnalysis>& analyses);

} // namespace tarvex::analysis
