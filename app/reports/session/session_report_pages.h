#pragma once

#include "analysis/coaching/halves_comparison.h"
#include "analysis/coaching/session_shot_pattern.h"
#include "pdf/pdf_document.h"
#include "pdf/pdf_elements.h"
#include "reports/session/session_report_figures.h"
#include "training/series.h"
#include "training/shot.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPointF>
#include <QString>

#include <functional>
#include <optional>

// The pages of the multi-page session report: summary, series and analysis, in both generations.
// The builders are pure: they place the figures and pictures of the context and load nothing.
namespace tarvex::reports::session
{

inline constexpr double kSessionReportMargin = 30.0;

struct SessionReportContext {
    int generation = 1;
    // "Shooter" for a guest of the second generation.
    QString playerName {};
    bool hasPlayer = true;
    QString club {};
    QString coachName {};
    // Empty without an event.
    QString eventTitle {};
    QString modeLabel {};
    QString dateText {};
    QString timeText {};
    QString durationText {};
    bool useDecimal = true;
    double integerTotal = 0.0;
    double decimalTotal = 0.0;
    int expectedShots = 60;
    QList<training::Series> series {};
    QList<training::Shot> allShots {};
    QList<training::Series> patternSeries {};
    int innerTens = 0;
    int tens = 0;
    double average = 0.0;
    QPointF mpi {};
    double groupSize = 0.0;
    double meanRadius = 0.0;
    ShotSpread spread {};
    double bestValue = 0.0;
    double lowestValue = 0.0;
    bool hasFocusData = false;
    // The focus of a shot, or none.
    std::function<std::optional<double>(const training::Shot&)> focusOf {};
    std::optional<QByteArray> logo {};
    std::optional<QByteArray> allShotsTarget {};
    QList<std::optional<QByteArray>> seriesTargets {};
    std::optional<QByteArray> scoreChart {};
    std::optional<QByteArray> clockChart {};

    // The analysis page's own figures.
    QMap<int, int> scoreCounts {};
    QMap<int, int> clockCounts {};
    std::optional<analysis::SessionShotPattern> pattern {};
    double timingConsistency = 100.0;
    std::optional<PaceBreakdown> pace {};
    std::optional<analysis::HalvesComparison> endurance {};
    std::optional<double> averageFocus {};
    int focusCount = 0;
    std::optional<QByteArray> heatmap {};
    std::optional<QByteArray> radar {};
    // Both parts of the coaching analysis are there, so the coach pages follow.
    bool coachingComplete = false;

    int shotCount() const { return static_cast<int>(allShots.size()); }
};

// "Series 1-3", "Series 4-4": the caption of the series page starting at the position.
QString seriesPageCaption(int first, int end);
int seriesPageCount(int patternSeriesCount);

void addSummaryPage(pdf::PdfDocument& document, const SessionReportContext& context);
// The pattern series from first up to (not including) end.
void addSeriesPage(pdf::PdfDocument& document, const SessionReportContext& context, int first, int end);
void addAnalysisPage(pdf::PdfDocument& document, const SessionReportContext& context);

// Blocks the single-page report reuses.
pdf::PdfElementPtr groupAnalysisBox(int shotCount, QPointF mpi, double groupSize, double meanRadius, ShotSpread spread);
pdf::PdfElementPtr buildSeriesSummaryTable(const QList<training::Series>& patternSeries, bool useDecimal,
    double bestValue, double lowestValue, int generation);
// The series value of the scoring mode.
double seriesValue(const training::Series& series, bool useDecimal);
// The first generation's best and lowest marks: which of the rows is best (1), lowest (-1) or neither.
int seriesMark(double value, double best, double lowest, int seriesCount);

// "MENTORIX" note of the second generation: why no coach pages follow; empty when they do.
QString coachingNoteReason(bool hasPlayer, int shotCount);

} // namespace tarvex::reports::session
