#pragma once

#include "analysis/coaching/coaching_input.h"
#include "analysis/session_analysis.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

class QLabel;
class QLayout;
class QWidget;

namespace tarvex::analysis
{

// The section bodies and small pieces both analysis screens build from their last load. Each view is
// new and holds no state.
QLabel* analysisText(const QString& text, const QString& name, const QColor& colour, int pointSize, bool bold,
    QWidget* parent = nullptr);
// Takes every widget out of the layout at once and deletes it later: the control that asked for the
// rebuild may be among them.
void clearAnalysisLayout(QLayout* layout);
QWidget* notEnoughDataView(QWidget* parent = nullptr);
QWidget* seriesFatigueView(const SeriesPositionStats& positions);
QWidget* practiceVsCompetitionView(const QList<SessionAnalysis>& sessions);
QWidget* coachSectionView(const std::optional<InstantAnalysis>& coach);
// Newest first; equal starts keep their order.
QList<SessionAnalysis> newestFirst(QList<SessionAnalysis> sessions);

} // namespace tarvex::analysis
