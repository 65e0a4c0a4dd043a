/*
 * Builds the pages of a session analysis PDF from one AnalysisReportInputs. Helpers in the unnamed
 * namespace turn figures into tables and picture blocks; the build functions collect these in a
 * body list and hand it to addAnalysisPages together with a page top and the footer text. Optional
 * inputs steer the content, so a section whose value is absent is mostly left out instead of being
 * printed empty. Pictures arrive already encoded in the inputs. The build functions keep nothing
 * between calls, so the caller decides which pages are built and in what order.
 */
#include "reports/session/analysis_report_pages.h"

#include "pdf/ascii_for_pdf.h"

#include <QMap>

#include <cmath>

namespace tarvex::reports::session
{

namespace
{

// Row limit of the history table; longer lists lose their earliest entries and the heading says
// so.
constexpr int kHistoryRows = 30;
// Session limit of the comparison table; the legends of the picture pages are not cut by it.
constexpr int kLatestCompared = 10;
constexpr double kTargetBox = 320.0;
// Two views of 320 points with their headings do not fit on one A4 page inside the margins.
constexpr double kTwoViewBox = 290.0;

// Formats with a fixed number of decimals and removes the sign of a result that rounds to zero.
// With two decimals, -0.004 first becomes "-0.00", whose remainder equals the text of zero, so
// "0.00" is returned; -0.006 becomes "-0.01" and keeps its sign.
QString fixed(double value, int decimals)
{
    const QString text = QString::number(value, 'f', decimals);
    // A difference of two equal averages drifts a hair below zero: it reads 0.00, not -0.00.
    return text.startsWith(QLatin1Char('-')) && text.mid(1) == QString::number(0.0, 'f', decimals)
        ? text.mid(1)
        : text;
}

QString percentOf(int count, int total)
{
    // Multiplying by 100.0 first makes the division a floating-point one: 1 of 3 gives 33.3%,
    // where integer division would give 0. A total below 1 never reaches the division.
    return total < 1 ? QStringLiteral("0.0%") : fixed(100.0 * count / total, 1) + QStringLiteral("%");
}

pdf::PdfElementPtr pageTop(const AnalysisReportInputs& inputs, const QString& title, const QString& subtitle)
{
    return analysisPageTop(title, subtitle, inputs.coachLine);
}

pdf::PdfElementPtr centred(const pdf::PdfElementPtr& element)
{
    return pdf::pdfColumn({ element }, 0.0, false, 0.0);
}

pdf::PdfElementPtr space(double height)
{
    return pdf::pdfSpace(0.0, height);
}

pdf::PdfElementPtr centredSubtitle(const QString& text)
{
    return pdf::pdfText(text, pageSubtitleStyle(), pdf::PdfTextAlign::center);
}

// Picks between two separately kept totals; the integer score is not derived by rounding the
// decimal one.
QString scoreText(double decimalScore, double integerScore, bool useDecimal)
{
    return useDecimal ? fixed(decimalScore, 1) : fixed(integerScore, 0);
}

pdf::PdfElementPtr summaryStatisticsTable(const AnalysisReportInputs& inputs)
{
    const analysis::AnalysisSummary& s = inputs.summary;
    // Average, deviation and best score share this precision, so they read alike within the table;
    // the rates below have their own.
    const int d = inputs.useDecimal ? 1 : 0;
    // Stable is the fallback for every trend value other than the two tested below. The arrows are
    // not ASCII characters, which is why the finished text goes through asciiForPdf before it
    // enters the table.
    QString trend = QStringLiteral("Stable \u2192");
    if (s.trend == analysis::ScoreTrend::improving) {
        trend = QStringLiteral("Improving \u2197");
    } else if (s.trend == analysis::ScoreTrend::declining) {
        trend = QStringLiteral("Declining \u2198");
    }
    return pdf::pdfColumn({ sectionHeading(QStringLiteral("Summary Statistics")),
        labelValueTable({ { QStringLiteral("Total Sessions"), QString::number(s.sessionCount) },
            { QStringLiteral("Completed"), QString::number(s.completedCount) },
            { QStringLiteral("Unfinished"), QString::number(s.unfinishedCount) },
            { QStringLiteral("Practice"), QString::number(s.practiceCount) },
            { QStringLiteral("Avg Score"), fixed(s.averageScore, d) + QStringLiteral(" +/- ") + fixed(s.scoreStdDev, d) },
            { QStringLiteral("Personal Best"), fixed(s.bestScore, d) },
            { QStringLiteral("Inner 10 Rate"), fixed(s.innerTenRate, 1) + QStringLiteral("%") },
            { QStringLiteral("Completion Rate"), fixed(s.completionRate, 0) + QStringLiteral("%") },
            { QStringLiteral("Trend"), pdf::asciiForPdf(trend) } }) });
}

pdf::PdfElementPtr sessionHistoryTable(const AnalysisReportInputs& inputs)
{
    const QList<analysis::SessionAnalysis>& sessions = inputs.sessions;
    const qsizetype n = sessions.size();
    const QString heading = n <= kHistoryRows
        ? QStringLiteral("Session History (%1)").arg(n)
        : QStringLiteral("Session History (latest %1 of %2)").arg(kHistoryRows).arg(n);
    std::vector<std::vector<pdf::PdfCell>> rows;
    // The end of the list is taken as the latest, so the sessions have to be ordered from oldest
    // to newest. With 45 sessions the loop runs from index 15 to 44; with 12, n - 30 is negative
    // and the clamp starts it at 0.
    for (qsizetype i = std::max<qsizetype>(0, n - kHistoryRows); i < n; ++i) {
        const analysis::SessionAnalysis& session = sessions[i];
        rows.push_back({ sessionDateForPdf(session), pdfMatchTypeName(session.matchType),
            scoreText(session.totalDecimalScore, session.totalScore, inputs.useDecimal), sessionHistoryStatus(session) });
    }
    return pdf::pdfColumn({ sectionHeading(heading),
        analysisTable({ QStringLiteral("Date"), QStringLiteral("Match Type"), QStringLiteral("Score"), QStringLiteral("Status") },
            std::move(rows), { 2.0, 2.0, 1.5, 2.0 }, false) });
}

pdf::PdfElementPtr ringDistributionTable(const analysis::RingDistribution& rings)
{
    std::vector<std::vector<pdf::PdfCell>> rows;
    // This row is written even when its count is zero, unlike the ring rows below. Its share is
    // taken of the same total as theirs.
    rows.push_back({ QStringLiteral("X (Inner 10)"), QString::number(rings.innerTens), percentOf(rings.innerTens, rings.total) });
    for (int ring = 10; ring >= 0; --ring) {
        // The lookup falls back to 0, so a ring missing from the map is skipped just like one
        // stored with a zero count.
        const int count = rings.counts.value(ring, 0);
        if (count > 0) {
            rows.push_back({ QString::number(ring), QString::number(count), percentOf(count, rings.total) });
        }
    }
    rows.push_back({ QStringLiteral("Total"), QString::number(rings.total), QStringLiteral("100%") });
    // Has to be read after the total row is appended and before rows is moved away below. The
    // value is one past the last zero-based body index: with the X row, two rings and the total it
    // is 4, which is the total's place when the header counts as row 0.
    const int totalRow = static_cast<int>(rows.size());
    return pdf::pdfColumn({ sectionHeading(QStringLiteral("Ring Distribution")),
        analysisTable({ QStringLiteral("Ring"), QStringLiteral("Count"), QStringLiteral("%") }, std::move(rows),
            { 1.0, 1.5, 1.5 }, false, { totalRow }) });
}

pdf::PdfElementPtr fatigueTable(const analysis::SeriesPositionStats& fatigue, bool useDecimal)
{
    // Averages get two decimals here, one more than single scores elsewhere, while integer scoring
    // prints whole numbers.
    const int d = useDecimal ? 2 : 0;
    return pdf::pdfColumn({ sectionHeading(QStringLiteral("Fatigue Analysis")),
        labelValueTable({ { QStringLiteral("First Half Avg"), fixed(fatigue.firstHalfAvg, d) },
            { QStringLiteral("Second Half Avg"), fixed(fatigue.secondHalfAvg, d) },
            { QStringLiteral("Drop"), fixed(fatigue.changePercent, 1) + QStringLiteral("%") },
            // Positions count from 0; the page names series from 1, as its "Series <n>" rows do.
            { QStringLiteral("Best Series #"), QString::number(fatigue.bestPosition + 1) },
            { QStringLiteral("Lowest Series #"), QString::number(fatigue.worstPosition + 1) } }) });
}

// Either extreme may be missing on its own and then just loses its row. With both missing there is
// no table at all, and the caller must test the result before using it.
std::optional<pdf::PdfElementPtr> notableSeriesTable(const analysis::SeriesExtremes& notable, bool useDecimal)
{
    if (!notable.best && !notable.worst) {
        return std::nullopt;
    }
    std::vector<std::vector<pdf::PdfCell>> rows;
    const auto add = [&](const QString& name, const analysis::SeriesExtreme& entry) {
        rows.push_back({ name, fixed(entry.value, useDecimal ? 1 : 0), sessionLabelForPdf(entry) });
    };
    if (notable.best) {
        add(QStringLiteral("Best"), *notable.best);
    }
    if (notable.worst) {
        add(QStringLiteral("Lowest"), *notable.worst);
    }
    return pdf::pdfColumn({ sectionHeading(QStringLiteral("Notable Series")),
        analysisTable({ QString(), QStringLiteral("Score"), QStringLiteral("Description") }, std::move(rows),
            { 1.0, 1.5, 3.0 }, true) });
}

std::optional<pdf::PdfElementPtr> practiceVsCompetitionTable(const QList<analysis::SessionAnalysis>& sessions)
{
    QList<analysis::SessionAnalysis> practice;
    QList<analysis::SessionAnalysis> competition;
    for (const analysis::SessionAnalysis& session : sessions) {
        (session.status == analysis::AnalysisSessionStatus::practice ? practice : competition).append(session);
    }
    // Without this test an empty group would enter the comparison with the 0.0 that perShotAverage
    // returns for no shots, and the difference would look like a real result.
    if (practice.isEmpty() || competition.isEmpty()) {
        return std::nullopt;
    }
    const double p = perShotAverage(practice);
    const double c = perShotAverage(competition);
    return pdf::pdfColumn({ sectionHeading(QStringLiteral("Practice vs Competition")),
        labelValueTable({ { QStringLiteral("Practice Per-Shot Avg"), fixed(p, 2) },
            { QStringLiteral("Competition Per-Shot Avg"), fixed(c, 2) },
            { QStringLiteral("Difference"), fixed(c - p, 2) } }) });
}

pdf::PdfElementPtr seriesScoreTable(const QList<analysis::SeriesAnalysis>& series, bool useDecimal)
{
    QMap<int, int> counts;
    for (const analysis::SeriesAnalysis& one : series) {
        // Decimal totals are grouped by the nearest whole number, halves going away from zero:
        // 98.4 counts under 98 and 98.5 under 99. The map creates a missing key with 0 before the
        // increment.
        counts[useDecimal ? static_cast<int>(std::round(one.decimalTotal)) : one.total] += 1;
    }
    const int n = static_cast<int>(series.size());
    std::vector<std::vector<pdf::PdfCell>> rows;
    // QMap returns its keys in ascending order, and the loop walks them backwards to put the
    // highest score first. The named copy matters because both iterators must come from the same
    // list.
    const QList<int> keys = counts.keys();
    for (auto key = keys.crbegin(); key != keys.crend(); ++key) {
        const int count = counts.value(*key);
        rows.push_back({ QString::number(*key), QString::number(count), percentOf(count, n) });
    }
    rows.push_back({ QStringLiteral("Total"), QString::number(n), QStringLiteral("100%") });
    const int totalRow = static_cast<int>(rows.size());
    return pdf::pdfColumn({ sectionHeading(QStringLiteral("Series Score Distribution (%1 series)").arg(n)),
        analysisTable({ QStringLiteral("Series Score"), QStringLiteral("Count"), QStringLiteral("%") }, std::move(rows),
            { 1.5, 1.0, 1.0 }, false, { totalRow }) });
}

// Names the direction for the four quarter hours; any other hour gets the plain label.
QString clockLabel(int hour)
{
    const QString base = QStringLiteral("%1 o'clock").arg(hour);
    switch (hour) {
    case 12:
        return base + QStringLiteral(" (Top)");
    case 3:
        return base + QStringLiteral(" (Right)");
    case 6:
        return base + QStringLiteral(" (Bottom)");
    case 9:
        return base + QStringLiteral(" (Left)");
    default:
        return base;
    }
}

pdf::PdfElementPtr clockPositionTable(const analysis::ClockDistribution& clock)
{
    std::vector<std::vector<pdf::PdfCell>> rows;
    for (int step = 0; step < 12; ++step) {
        // Step 0 stands for 12, so the rows run 12, 1, 2 up to 11, clockwise from the top, and the
        // lookup uses the keys 1 to 12.
        const int hour = step == 0 ? 12 : step;
        const int count = clock.counts.value(hour, 0);
        if (count > 0) {
            rows.push_back({ clockLabel(hour), QString::number(count), percentOf(count, clock.total) });
        }
    }
    rows.push_back({ QStringLiteral("Total"), QString::number(clock.total), QStringLiteral("100%") });
    const int totalRow = static_cast<int>(rows.size());
    return pdf::pdfColumn({ sectionHeading(QStringLiteral("Clock Position Distribution (%1 shots)").arg(clock.total)),
        analysisTable({ QStringLiteral("Position"), QStringLiteral("Count"), QStringLiteral("%") }, std::move(rows),
            { 2.5, 1.0, 1.0 }, false, { totalRow }) });
}

// The full and the magnified view of one picture kind, with what goes under each.
QList<pdf::PdfElementPtr> targetViews(
    const std::optional<QByteArray>& full, const std::optional<QByteArray>& magnified, const QString& under)
{
    // The presence of a magnified picture shrinks the full view as well: both are then 290 points
    // wide, while a single view gets 320.
    const double side = magnified ? kTwoViewBox : kTargetBox;
    QList<pdf::PdfElementPtr> body { sectionHeading(QStringLiteral("Full View")) };
    // A missing full picture drops the image alone; the heading and the text under it stay.
    if (full) {
        body << centred(pdf::pdfImage(*full, side, side));
    }
    if (!under.isEmpty()) {
        body << centredSubtitle(under);
    }
    if (magnified) {
        body << sectionHeading(QStringLiteral("Magnified - Inner Rings (3x)"));
        body << centred(pdf::pdfImage(*magnified, side, side));
        // The text is repeated so that each view carries its own caption.
        if (!under.isEmpty()) {
            body << centredSubtitle(under);
        }
    }
    return body;
}

} // namespace

// A distribution that exists but holds no shots counts as no data. A true result also guarantees
// that inputs.clock may be dereferenced, which buildDistributionAnalysisPage relies on.
bool hasClockData(const AnalysisReportInputs& inputs)
{
    return inputs.clock && inputs.clock->total > 0;
}

QString sessionHistoryStatus(const analysis::SessionAnalysis& session)
{
    switch (session.status) {
    case analysis::AnalysisSessionStatus::completed:
        return QStringLiteral("Complete");
    case analysis::AnalysisSessionStatus::unfinished:
        // Shows progress instead of a word, for example "24/60 shots".
        return QStringLiteral("%1/%2 shots").arg(session.shotsFired).arg(session.expectedShots);
    case analysis::AnalysisSessionStatus::practice:
        // Practice leaves the switch and gets its text below, from a count of series.
        break;
    }
    int counted = 0;
    for (const analysis::SeriesAnalysis& series : session.series) {
        // Sighting series are left out: five series with two of them sighting read "Practice (3
        // series)".
        counted += series.sightingOnly ? 0 : 1;
    }
    return QStringLiteral("Practice (%1 series)").arg(counted);
}

// Divides the summed decimal scores by the summed shots, so longer sessions weigh more: 400.0 from
// 40 shots and 180.0 from 20 give 580 / 60 = 9.67, not the 9.5 that averaging the two session
// averages would give. The decimal total is used whatever the scoring mode of the report. No shots
// at all give 0.0.
double perShotAverage(const QList<analysis::SessionAnalysis>& sessions)
{
    double total = 0.0;
    int shots = 0;
    for (const analysis::SessionAnalysis& session : sessions) {
        total += session.totalDecimalScore;
        shots += session.shotsFired;
    }
    return shots < 1 ? 0.0 : total / shots;
}

// An inexact count is marked with a tilde, so 12 reads "~12".
QString approximateCountText(int count, bool exact)
{
    return (exact ? QString() : QStringLiteral("~")) + QString::number(count);
}

void buildPerformanceSummaryPage(pdf::PdfDocument& document, const AnalysisReportInputs& inputs)
{
    QList<pdf::PdfElementPtr> body { summaryStatisticsTable(inputs) };
    if (inputs.focus) {
        body << velorinFocusBanner(*inputs.focus);
    }
    body << space(8.0) << sessionHistoryTable(inputs);
    // This page starts with the block made from inputs.header, where the others use pageTop with a
    // title and subtitle.
    addAnalysisPages(document, analysisPdfHeaderBlock(inputs.header), body, inputs.footerText);
}

// Stacks up to four independent sections, each bringing its own gap after it, so leaving one out
// does not leave a double gap behind.
void buildDetailedAnalysisPage(pdf::PdfDocument& document, const AnalysisReportInputs& inputs)
{
    QList<pdf::PdfElementPtr> body;
    if (inputs.rings) {
        body << ringDistributionTable(*inputs.rings) << space(16.0);
    }
    if (inputs.fatigue) {
        body << fatigueTable(*inputs.fatigue, inputs.useDecimal) << space(16.0);
    }
    if (inputs.notable) {
        // Two tests are needed: the optional can be set while holding neither a best nor a lowest
        // series, and then no table comes back.
        if (const auto table = notableSeriesTable(*inputs.notable, inputs.useDecimal)) {
            body << *table << space(16.0);
        }
    }
    // Works on all sessions, since the split into practice and competition happens inside the
    // helper.
    if (const auto table = practiceVsCompetitionTable(inputs.sessions)) {
        body << *table << space(16.0);
    }
    addAnalysisPages(document, pageTop(inputs, QStringLiteral("Detailed Analysis"), inputs.subtitle), body, inputs.footerText);
}

void buildShotHeatmapPage(pdf::PdfDocument& document, const AnalysisReportInputs& inputs)
{
    addAnalysisPages(document, pageTop(inputs, QStringLiteral("Shot Heatmap"), inputs.subtitle),
        targetViews(inputs.heatmap, inputs.heatmapMagnified, inputs.spreadText), inputs.footerText);
}

void buildVisualAnalysisPage(pdf::PdfDocument& document, const AnalysisReportInputs& inputs)
{
    QList<pdf::PdfElementPtr> body;
    // Both charts are optional and independent. The sizes are fixed here, a square for the clock
    // and a wide strip for the trend, so the pictures should be rendered in the same proportions
    // to avoid distortion.
    if (inputs.clockChart) {
        body << sectionHeading(QStringLiteral("Clock Position Distribution")) << centred(pdf::pdfImage(*inputs.clockChart, 240.0, 240.0));
    }
    if (inputs.groupSizeTrend) {
        body << sectionHeading(QStringLiteral("Mean Radius Trend")) << centred(pdf::pdfImage(*inputs.groupSizeTrend, 500.0, 180.0));
    }
    addAnalysisPages(document, pageTop(inputs, QStringLiteral("Visual Analysis"), inputs.subtitle), body, inputs.footerText);
}

void buildAllSessionsComparisonPage(pdf::PdfDocument& document, const AnalysisReportInputs& inputs)
{
    const qsizetype m = inputs.competitionSessions.size();
    // Takes the tail of the list, which again presumes oldest first. With 14 sessions, mid(4)
    // yields the last ten and the subtitle says "Latest 10 of 14"; with 7, the start is clamped to
    // 0 and it says "All 7".
    const QList<analysis::SessionAnalysis> latest = inputs.competitionSessions.mid(std::max<qsizetype>(0, m - kLatestCompared));
    const QString count = latest.size() == m ? QStringLiteral("All %1").arg(m)
                                             : QStringLiteral("Latest %1 of %2").arg(kLatestCompared).arg(m);
    const QString subtitle = inputs.subtitle + QStringLiteral("  |  ") + count + QStringLiteral(" sessions");
    addAnalysisPages(document, pageTop(inputs, QStringLiteral("All-Sessions Comparison"), subtitle),
        { sessionComparisonTable(latest, inputs.useDecimal) }, inputs.footerText);
}

void buildDistributionAnalysisPage(pdf::PdfDocument& document, const AnalysisReportInputs& inputs)
{
    QList<pdf::PdfElementPtr> body;
    if (!inputs.scoredSeries.isEmpty()) {
        body << seriesScoreTable(inputs.scoredSeries, inputs.useDecimal) << space(20.0);
    }
    // Tests the total and not just the optional, because clockPositionTable would otherwise print
    // a lone total row claiming 100% of zero shots.
    if (hasClockData(inputs)) {
        body << clockPositionTable(*inputs.clock);
    }
    addAnalysisPages(document, pageTop(inputs, QStringLiteral("Distribution Analysis"), inputs.subtitle), body, inputs.footerText);
}

void buildShotOverlayPage(pdf::PdfDocument& document, const AnalysisReportInputs& inputs)
{
    QList<pdf::PdfElementPtr> body = targetViews(inputs.overlay, inputs.overlayMagnified, QString());
    // The legend gets the complete competitionSessions list, so sessions beyond the ten of the
    // comparison page appear here too.
    body << sessionLegend(inputs.competitionSessions, false);
    addAnalysisPages(document, pageTop(inputs, QStringLiteral("Shot Overlay"), inputs.subtitle), body, inputs.footerText);
}

void buildSessionSpreadPage(pdf::PdfDocument& document, const AnalysisReportInputs& inputs)
{
    QList<pdf::PdfElementPtr> body = targetViews(inputs.spread, inputs.spreadMagnified, QString());
    // Same list as on the overlay page, but with the legend's flag set to true.
    body << sessionLegend(inputs.competitionSessions, true);
    addAnalysisPages(document, pageTop(inputs, QStringLiteral("Session Spread"), inputs.subtitle), body, inputs.footerText);
}

void buildCoachInsightPage(pdf::PdfDocument& document, const AnalysisReportInputs& inputs)
{
    // Without coach data the document is left untouched, so the caller may call this
    // unconditionally. The other build functions have no such early return.
    if (!inputs.coach) {
        return;
    }
    // Headline, summary and action items are free text that may hold characters beyond ASCII, so
    // each goes through asciiForPdf before it is laid out.
    QList<pdf::PdfElementPtr> body { pdf::pdfText(pdf::asciiForPdf(inputs.coach->headline), sectionHeadingStyle()), space(6.0),
        pdf::pdfText(pdf::asciiForPdf(inputs.coach->summary), valueStyle()) };
    // The heading depends on the list having entries, so it never stands above nothing.
    if (!inputs.coach->actionItems.isEmpty()) {
        body << sectionHeading(QStringLiteral("Action Items"));
        for (const QString& item : inputs.coach->actionItems) {
            body << pdf::pdfText(QStringLiteral("- ") + pdf::asciiForPdf(item), valueStyle());
        }
    }
    addAnalysisPages(document, pageTop(inputs, QStringLiteral("Coach Insight"), inputs.subtitle), body, inputs.footerText);
}

} // namespace tarvex::reports::session
