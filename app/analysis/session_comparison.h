#pragma once

#include "analysis/session_analysis.h"

#include <QColor>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace tarvex::analysis
{

inline constexpr int kMaxComparedSessions = 999;

enum class QuickSelect { latestVsBest, last3, last5, all };
enum class CellMark { neutral, better, worse };

// Competition sessions (completed or unfinished), newest first.
QList<SessionAnalysis> comparableSessions(const QList<SessionAnalysis>& sessions);
double comparisonScore(const SessionAnalysis& session, bool decimalScoring);
// The selection a quick-select chip makes from the comparable sessions; none when it leaves the
// selection as it was (fewer than two completed sessions, or the latest being the best).
std::optional<QSet<QString>> quickSelection(
    QuickSelect kind, const QList<SessionAnalysis>& comparable, bool decimalScoring);
// How a cell compares with the reference: differences below 0.01 are neutral.
CellMark compareCell(double value, double reference, bool higherIsBetter);
// Blue, green, orange, purple, amber, red, then again from blue.
QColor overlayColour(int position);

} // namespace tarvex::analysis
