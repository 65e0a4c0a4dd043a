#pragma once

#include "analysis/coaching/coaching_input.h"
#include "analysis/session_analysis.h"
#include "shell/system_actions.h"
#include "shell/ui/icon_kit.h"

#include <QColor>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QHBoxLayout;
class QLabel;
class QLayout;
class QToolButton;
class QVBoxLayout;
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
// The sign of a section card's header, in the header's quieter grey.
QIcon analysisSectionIcon(shell::KitIcon icon);
QWidget* notEnoughDataView(QWidget* parent = nullptr);
// A chart's bold grey title, left-aligned.
void addChartTitle(QVBoxLayout* column, const QString& text);
// A section's body: the named box and its padded column.
QVBoxLayout* sectionBody(QWidget* box, const QString& name);
// What differs between the two screens' statistics sections: their empty texts and, on Match
// Analysis, plain session totals in the decimal display, the interval-versus-total scatter, the notable
// series as score and label, and the practice-versus-competition gap.
struct SectionStyle {
    bool matchAnalysis = false;
    bool decimal = true;
};
// Score Timeline (with a moving average over window sessions) and Ring Distribution.
QWidget* scoreTrendsView(
    const QList<SessionAnalysis>& sessions, const RingDistribution& rings, int window, SectionStyle style = {});
// Shot Interval per Session, over the sessions with a mean interval, and the interval-score scatter.
QWidget* timingRhythmView(const QList<SessionAnalysis>& sessions, SectionStyle style = {});
// The total a session would reach at its expected shot count; the decimal total for practice.
double projectedTotal(const SessionAnalysis& session);
// The notable series' label: "Series 3 (60 Shot Match, Mar 4, 2026)", or "(Practice, …)".
QString seriesExtremeLabel(const SeriesExtreme& extreme);
QWidget* seriesFatigueView(
    const SeriesPositionStats& positions, const SeriesExtremes& extremes = {}, SectionStyle style = {});
QWidget* practiceVsCompetitionView(const QList<SessionAnalysis>& sessions, SectionStyle style = {});
QWidget* coachSectionView(const std::optional<InstantAnalysis>& coach);
// The dark page both analysis screens start from: a title bar that opens with a back button (it pops
// the navigator) over the body. The caller fills the rest of the bar.
struct AnalysisPage {
    QWidget* bar = nullptr;
    QHBoxLayout* barRow = nullptr;
    QWidget* body = nullptr;
    QVBoxLayout* bodyLayout = nullptr;
};
AnalysisPage buildAnalysisPage(QWidget* screen, const QString& backName);
// A plain white tool button of the screens' title bars.
QToolButton* analysisBarButton(const QString& name, const QString& text, const QString& tip, QWidget* parent);
// The right end of a title bar: its PDF export and refresh buttons (named prefix + "Export" and
// prefix + "Refresh"). Pull-to-refresh has no gesture on the desktop: refresh and F5 run the same load.
// Hands back the export button, which the screen shows or enables once there is something to export.
QToolButton* addAnalysisBarActions(const AnalysisPage& page, const QString& prefix, const QString& exportTip,
    std::function<void()> refresh, std::function<void()> exportReport);
// The custom chip's text: "Custom" beside the kit's calendar, or the chosen range as "3/4 - 3/21"
// while it is the period.
QString customPeriodChipLabel(AnalysisPeriod period, const std::optional<shell::DateRange>& range);
inline constexpr int kPeriodChipSignSize = 16;
// The period bar and the mode bar; a chip's tap reports its value, also when it is already chosen. The
// custom chip opens the range picker (1 January 2020 to today): a confirmed range is reported first,
// then the custom period; cancelling reports nothing. The picker is the actions' (none: the desktop's own).
void addAnalysisFilterBars(QVBoxLayout* column, AnalysisPeriod period, const std::optional<shell::DateRange>& range,
    AnalysisModeFilter modeFilter, std::function<void(AnalysisPeriod)> periodChosen,
    std::function<void(shell::DateRange)> rangeChosen, std::function<void(AnalysisModeFilter)> modeChosen,
    std::shared_ptr<shell::SystemActions> actions);
// The load's bounds for a custom period: its first day from midnight, its last day whole.
struct CustomBounds {
    std::optional<QDateTime> start;
    std::optional<QDate> end;
};
CustomBounds customBounds(AnalysisPeriod period, const std::optional<shell::DateRange>& range);
// The failed load: the red icon, "Failed to load analysis", the error text and "Retry".
void addAnalysisErrorView(
    QVBoxLayout* column, const QString& error, const QString& retryName, std::function<void()> retry);
// Newest first; equal starts keep their order.
QList<SessionAnalysis> newestFirst(QList<SessionAnalysis> sessions);

} // namespace tarvex::analysis
