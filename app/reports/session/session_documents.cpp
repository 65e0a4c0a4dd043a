/*
 * Turns one SessionReportInput into PDF bytes, either as the session report of several pages or as
 * one of three single-page documents. Each builder computes its figures, renders the pictures into
 * a page struct, and hands that struct with a new document to the page functions. The session
 * report follows input.generation, which changes what is required, where focus values come from
 * and how targets are zoomed; the single-page builders do not read it. Nothing is kept between
 * calls.
 */
#include "reports/session/session_documents.h"

#include "analysis/coaching/halves_comparison.h"
#include "analysis/coaching/session_shot_pattern.h"
#include "pdf/ascii_for_pdf.h"
#include "pdf/pdf_document.h"
#include "reports/coach_report_pages.h"
#include "reports/match_report/report_figures.h"
#include "reports/session/performance_report_pages.h"
#include "reports/session/session_report_figures.h"
#include "reports/session/session_report_images.h"
#include "reports/session/session_report_pages.h"
#include "reports/session/shot_analysis_page.h"
#include "target/ui/faces/auto_zoom.h"
#include "training/shot_group_stats.h"

#include <QLocale>

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace tarvex::reports::session
{

namespace
{

QList<training::Shot> flattenShots(const QList<training::Series>& series)
{
    QList<training::Shot> shots;
    for (const training::Series& one : series) {
        shots.append(one.shots);
    }
    return shots;
}

QList<training::Series> seriesWithShots(const QList<training::Series>& series)
{
    QList<training::Series> kept;
    for (const training::Series& one : series) {
        if (!one.shots.isEmpty()) {
            kept.append(one);
        }
    }
    return kept;
}

// The four builders share this, so the same input gives the same average in each document.
double sessionAverage(const SessionReportInput& input)
{
    return match_report::averageScore(
        input.series, input.decimalScoring, input.integerTotal, input.decimalTotal);
}

// The lowest starts at infinity so that the first series replaces it: values 95, 88 and 91 give 95
// and 88. With no series both come back as 0, which keeps infinity off the page.
std::pair<double, double> bestAndLowest(const QList<training::Series>& series, bool useDecimal)
{
    double best = 0.0;
    double lowest = std::numeric_limits<double>::infinity();
    for (const training::Series& one : series) {
        const double value = seriesValue(one, useDecimal);
        best = std::max(best, value);
        lowest = std::min(lowest, value);
    }
    return { best, series.isEmpty() ? 0.0 : lowest };
}

QString pdfSafe(const QString& text)
{
    return pdf::asciiForPdf(text);
}

// The header and score fields every single-page document takes from the report input.
template <typename PageData>
void fillSessionFields(PageData& d, const SessionReportInput& input, const QString& noPlayer)
{
    // Works for any page struct with these six field names. The fallback name is a parameter
    // because the documents print different words for a missing player.
    d.playerName = pdfSafe(reportPlayerName(input, noPlayer));
    d.modeLabel = pdfSafe(input.modeLabel);
    d.sessionDate = input.date;
    d.useDecimal = input.decimalScoring;
    d.integerTotal = input.integerTotal;
    d.decimalTotal = input.decimalTotal;
}

} // namespace

QString reportPlayerName(const SessionReportInput& input, const QString& fallback)
{
    if (input.player && !input.player->name.isEmpty()) {
        return input.player->name;
    }
    return fallback;
}

std::optional<analysis::ShotIntervalReference> paceReferenceFor(const analysis::BaselineRepository* baselines,
    std::optional<training::EventType> event, const std::optional<players::Player>& player, int generation)
{
    // Generation 2 gets no reference without a player, while generation 1 goes on and uses the
    // male one. A null repository or a missing event gives none in either.
    if (baselines == nullptr || !event || (generation >= 2 && !player)) {
        return std::nullopt;
    }
    return baselines->baselineShotInterval(*event, player ? player->isMale : true);
}

QByteArray buildSessionReportPdf(const SessionReportInput& input)
{
    const int generation = input.generation;
    // Generation 2 passes this check without a player or an event, which is why the code below
    // still tests both.
    if (generation < 2 && (!input.player || !input.eventType)) {
        throw std::runtime_error("Bad state: the session report needs the player and the event");
    }
    pdf::PdfDocument document;
    document.setInformation(QStringLiteral("Session Report"), QStringLiteral("Tarvex"));

    SessionReportContext c;
    c.generation = generation;
    c.playerName = pdfSafe(reportPlayerName(input));
    c.hasPlayer = input.player.has_value();
    if (input.player) {
        c.club = pdfSafe(input.player->club.value_or(QString()));
        c.coachName = pdfSafe(input.player->coachName.value_or(QString()));
    }
    c.eventTitle = input.eventType ? training::eventFullName(*input.eventType) : QString();
    c.modeLabel = pdfSafe(input.modeLabel);
    // The fixed locale keeps the month name English whatever the machine's language.
    const QLocale english(QLocale::English);
    c.dateText = english.toString(input.date.toLocalTime().date(), QStringLiteral("dd MMM yyyy"));
    c.timeText = match_report::formatReportTime(input.date);
    c.logo = input.logo;

    // Shots, pattern, counts and the average.
    c.series = input.series;
    c.allShots = flattenShots(input.series);
    const analysis::SessionShotPattern pattern = analysis::buildShotPattern(input.series);
    c.patternSeries = pattern.series();
    const int n = c.shotCount();
    // A ten is counted from the decimal score, so 10.0 counts and 9.9 does not. An inner ten
    // follows the shot's own flag, and one shot can raise both counts.
    for (const training::Shot& shot : c.allShots) {
        c.innerTens += shot.isInnerTen ? 1 : 0;
        c.tens += shot.decimalScore >= 10.0 ? 1 : 0;
    }
    c.useDecimal = input.decimalScoring;
    c.integerTotal = input.integerTotal;
    c.decimalTotal = input.decimalTotal;
    c.expectedShots = input.plannedShots;
    c.average = sessionAverage(input);

    // Focus.
    c.hasFocusData = input.focusFlag;
    // Gives the rest of the code one way to ask for a shot's focus. focusAtShot may be an empty
    // function, hence the test of c.focusOf below.
    if (generation >= 2) {
        c.focusOf = [](const training::Shot& shot) { return shot.focusLevel; };
    } else {
        c.focusOf = input.focusAtShot;
    }
    if (c.hasFocusData && c.focusOf) {
        double sum = 0.0;
        for (const training::Shot& shot : c.allShots) {
            // Shots without a reading are left out instead of counting as zero: readings of 70, 80
            // and 90 among 60 shots give 240 / 3 = 80, with focusCount at 3.
            if (const auto focus = c.focusOf(shot)) {
                sum += *focus;
                ++c.focusCount;
            }
        }
        if (c.focusCount > 0) {
            c.averageFocus = sum / c.focusCount;
        }
    }

    // Group figures and distributions.
    c.mpi = n > 0 ? training::meanPointOfImpact(c.allShots) : QPointF();
    // A group size needs two shots, while one is enough for the centre and the mean radius.
    c.groupSize = n >= 2 ? training::groupSizeMm(c.allShots) : 0.0;
    c.meanRadius = n > 0 ? meanRadiusMm(c.allShots) : 0.0;
    c.spread = n > 0 ? shotSpreadMm(c.allShots) : ShotSpread {};
    c.durationText = match_report::formatReportDuration(input.duration);
    // Scores 0 to 10 are entered first, so a score that was not shot is still present with a count
    // of zero.
    for (int score = 0; score <= 10; ++score) {
        c.scoreCounts.insert(score, 0);
    }
    for (const training::Shot& shot : c.allShots) {
        ++c.scoreCounts[shot.score];
    }
    c.clockCounts = clockPositionCounts(c.allShots);

    const auto [best, lowest] = bestAndLowest(c.patternSeries, c.useDecimal);
    c.bestValue = best;
    c.lowestValue = lowest;
    // With fewer than two series there are no halves to compare, and endurance keeps its default.
    if (c.patternSeries.size() >= 2) {
        c.endurance = analysis::halvesComparison(pattern.shots(), c.useDecimal);
    }
    const QList<int> breakFree = breakFreeSeconds(pattern);
    c.timingConsistency = timingConsistencyPercent(breakFree);
    if (input.paceReference) {
        c.pace = paceBreakdown(breakFree, *input.paceReference);
    }
    c.pattern = pattern;

    // Pictures of the summary and series pages.
    c.scoreChart = renderScoreProgressionChart(c.allShots, input.series, generation);
    c.clockChart = renderClockProgressionChart(c.allShots, input.series, generation);
    c.allShotsTarget
        = renderSessionTargetImage(c.allShots, input.eventType, input.targetType, 500, generation);
    // In generation 2 one zoom from the whole session serves the series targets, so their groups
    // can be compared by eye; without an event or shots it is 1.0. In generation 1 it stays empty.
    std::optional<double> commonZoom;
    if (generation >= 2) {
        commonZoom = input.eventType && n > 0 ? target::autoZoomFor(c.allShots, *input.eventType, 4.0) : 1.0;
    }
    for (const training::Series& series : c.patternSeries) {
        c.seriesTargets.append(renderSessionTargetImage(
            series.shots, input.eventType, input.targetType, 300, generation, commonZoom));
    }

    const bool coachPages = input.coaching && input.coaching->sections.has_value();
    // Set before the first page is added, since the pages are written from this context.
    c.coachingComplete = coachPages;

    addSummaryPage(document, c);
    const int seriesCount = static_cast<int>(c.patternSeries.size());
    // Three series to a page, the end not included: seven series give 0 to 3, 3 to 6 and 6 to 7,
    // and no series gives no page.
    for (int first = 0; first < seriesCount; first += 3) {
        addSeriesPage(document, c, first, std::min(first + 3, seriesCount));
    }
    // These two pictures join the context after the summary and series pages are written, in time
    // for the analysis page.
    c.heatmap = renderShotHeatmap(c.allShots, input.eventType, input.targetType, generation);
    c.radar = renderClockRadar(c.clockCounts, n, generation);
    addAnalysisPage(document, c);
    if (coachPages) {
        buildCoachReportSections(document, input.records, input.commonRecord, input.coaching->input,
            input.modeRecord, *input.coaching->sections);
    }
    return document.save();
}

QByteArray buildSessionSummaryDocument(const SessionReportInput& input)
{
    SessionSummaryData d;
    fillSessionFields(d, input, QStringLiteral("Shooter"));
    if (input.player) {
        d.coachName = pdfSafe(input.player->coachName.value_or(QString()));
        d.club = pdfSafe(input.player->club.value_or(QString()));
    }
    d.eventTitle = input.eventType ? training::eventFullName(*input.eventType) : QString();
    d.expectedShots = input.plannedShots;
    // Empty series are dropped before anything is derived, which keeps seriesPictures in step with
    // series and an empty series out of the lowest total.
    d.series = seriesWithShots(input.series);
    d.shots = flattenShots(d.series);
    const int n = static_cast<int>(d.shots.size());
    for (const training::Shot& shot : d.shots) {
        d.innerTens += shot.isInnerTen ? 1 : 0;
        d.tens += shot.decimalScore >= 10.0 ? 1 : 0;
    }
    d.average = sessionAverage(input);
    d.durationText = match_report::formatReportDuration(input.duration);
    d.mpi = n > 0 ? training::meanPointOfImpact(d.shots) : QPointF();
    d.groupSize = n >= 2 ? training::groupSizeMm(d.shots) : 0.0;
    d.meanRadius = n > 0 ? meanRadiusMm(d.shots) : 0.0;
    d.hasHeadbandData = input.focusFlag;
    d.logo = input.logo;
    // This page belongs to the second generation, so 2 is passed whatever input.generation holds.
    d.allShotsPicture = renderSessionTargetImage(d.shots, input.eventType, input.targetType, 600, 2);
    const double zoom = input.eventType && n > 0 ? target::autoZoomFor(d.shots, *input.eventType, 4.0) : 1.0;
    for (const training::Series& series : d.series) {
        d.seriesPictures.append(
            renderSessionTargetImage(series.shots, input.eventType, input.targetType, 300, 2, zoom));
    }
    const auto [best, lowest] = bestAndLowest(d.series, d.useDecimal);
    d.bestTotal = best;
    d.lowestTotal = lowest;
    pdf::PdfDocument document;
    document.setInformation(QStringLiteral("Session Summary"), QStringLiteral("Tarvex"));
    addSessionSummaryPage(document, d);
    return document.save();
}

QByteArray buildPerformanceReportDocument(const SessionReportInput& input)
{
    PerformancePageData d;
    fillSessionFields(d, input, QStringLiteral("Player"));
    d.expectedShots = input.plannedShots;
    // Unlike the session summary, series without shots stay in here and get their own entry in
    // seriesPictures.
    d.series = input.series;
    d.shots = flattenShots(input.series);
    for (const training::Shot& shot : d.shots) {
        d.innerTens += shot.isInnerTen ? 1 : 0;
    }
    d.average = sessionAverage(input);
    d.logo = input.logo;
    d.allShotsPicture = renderReportTargetImage(d.shots, input.targetType, 180);
    for (const training::Series& series : input.series) {
        // A failed picture is appended as an empty value, so index i still belongs to series i.
        d.seriesPictures.append(renderReportTargetImage(series.shots, input.targetType, 60));
    }
    pdf::PdfDocument document;
    document.setInformation(QStringLiteral("Shooting Performance Report"), QStringLiteral("Tarvex"));
    addPerformancePage(document, d);
    return document.save();
}

QByteArray buildShotAnalysisDocument(const SessionReportInput& input)
{
    ShotAnalysisPageData d;
    fillSessionFields(d, input, QStringLiteral("Player"));
    d.shots = flattenShots(input.series);
    d.average = sessionAverage(input);
    // Both distributions come from one call over the same shots, so they describe the same set.
    const ShotAnalysisCounts counts = shotAnalysisCounts(d.shots);
    d.scoreCounts = counts.scores;
    d.clockCounts = counts.clock;
    d.logo = input.logo;
    pdf::PdfDocument document;
    document.setInformation(QStringLiteral("Shot Analysis Report"), QStringLiteral("Tarvex"));
    addShotAnalysisPage(document, d);
    return document.save();
}

} // namespace tarvex::reports::session
