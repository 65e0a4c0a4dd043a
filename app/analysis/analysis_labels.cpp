/*
 * Turns analysis enums into display texts and decides from event and mode whether scores show a
 * decimal. The functions keep no state, and the two decimal rules must stay in step, or a session
 * could show other scores when opened than in the analysis.
 */
#include "analysis/analysis_labels.h"

#include "training/match_mode_titles.h"

namespace tarvex::analysis
{

QString sessionModeLabel(training::MatchMode mode)
{
    return training::matchModeTitle(mode);
}

bool matchAnalysisUsesDecimal(training::EventType event, AnalysisModeFilter filter)
{
    using training::EventType;
    if (event == EventType::freePistol50m) {
        return false;
    }
    // Only the exact finals filter counts: airPistol10m gives true under finals but false under
    // all, even though all is not limited to one mode.
    if (event == EventType::rifle3P50m || event == EventType::airPistol10m) {
        return filter == AnalysisModeFilter::finals;
    }
    return true;
}

bool sessionUsesDecimal(training::EventType event, training::MatchMode mode)
{
    using training::EventType;
    if (event == EventType::freePistol50m) {
        return false;
    }
    if (event == EventType::rifle3P50m || event == EventType::airPistol10m) {
        return mode == training::MatchMode::finals;
    }
    return true;
}

QString modeFilterLabel(AnalysisModeFilter filter)
{
    switch (filter) {
    case AnalysisModeFilter::all:
        return QStringLiteral("All");
    case AnalysisModeFilter::match40:
        return QStringLiteral("M40");
    case AnalysisModeFilter::match60:
        return QStringLiteral("M60");
    case AnalysisModeFilter::finals:
        return QStringLiteral("Finals");
    case AnalysisModeFilter::txAcademy:
        return QStringLiteral("TX Academy");
    case AnalysisModeFilter::catchMe:
        return QStringLiteral("Zirav Ov");
    case AnalysisModeFilter::practice:
        return QStringLiteral("Practice");
    }
    // Reached only by a value outside the enum. With no default case, compilers can warn when a
    // new enumerator has no label.
    return QStringLiteral("All");
}

QString periodLabel(AnalysisPeriod period)
{
    switch (period) {
    case AnalysisPeriod::days7:
        return QStringLiteral("Last 7d");
    case AnalysisPeriod::days30:
        return QStringLiteral("Last 30d");
    case AnalysisPeriod::allTime:
        return QStringLiteral("All Time");
    case AnalysisPeriod::custom:
        return QStringLiteral("Custom");
    }
    return QStringLiteral("All Time");
}

} // namespace tarvex::analysis
