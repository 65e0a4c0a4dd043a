/*
 * Lays out the headband's part of the analysis PDF: the banner strip, the focus page and the
 * biometrics section. The focus figures come from two sources, the shot points and an optional
 * JSON summary whose missing or wrongly typed fields fall back to defaults. Trend charts are
 * rendered to pictures by a function of their own, and the biometrics section takes such pictures
 * ready-made in its inputs. Both page builders collect a list of elements and hand it to
 * addAnalysisPages together with the page top and the footer.
 */
#include "reports/session/headband_report_pages.h"

#include "reports/session/focus_score_report_chart.h"

#include "analysis/biometric_trend_chart.h"
#include "analysis/chart_images.h"
#include "pdf/ascii_for_pdf.h"
#include "reports/session/analysis_pdf_service.h"
#include "reports/session/analysis_report_pages.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tarvex::reports::session
{

namespace
{

// Sessions past the twentieth are left out of the table; the list arrives newest first, so the
// oldest ones go.
constexpr int kBiometricTableRows = 20;

double summaryNumber(const std::optional<Json>& summary, const char* key, double fallback)
{
    // The checks run left to right, so the key is looked up only in an object that has it.
    if (!summary || !summary->is_object() || !summary->contains(key) || !(*summary)[key].is_number()) {
        return fallback;
    }
    return (*summary)[key].get<double>();
}

QString wholeOr(const std::optional<double>& value, const QString& missing)
{
    return value ? QString::number(*value, 'f', 0) : missing;
}

// The mean decimal score of the points the test keeps, and their number.
std::pair<double, int> bandAverage(const QList<FocusScorePoint>& points, const std::function<bool(double)>& inBand)
{
    double sum = 0.0;
    int count = 0;
    for (const FocusScorePoint& point : points) {
        if (inBand(point.focus)) {
            sum += point.decimalScore;
            ++count;
        }
    }
    // An empty band gives 0.0 with a count of 0. bandText goes by the count to print N/A, so a
    // real average of 0 still prints as 0.0.
    return { count > 0 ? sum / count : 0.0, count };
}

QString bandText(const std::pair<double, int>& band)
{
    return band.second < 1 ? QStringLiteral("N/A") : QString::number(band.first, 'f', 1);
}

pdf::PdfElementPtr biometricSessionsTable(const QList<analysis::BiometricTrendPoint>& sorted)
{
    std::vector<std::vector<pdf::PdfCell>> rows;
    for (qsizetype i = 0; i < std::min<qsizetype>(sorted.size(), kBiometricTableRows); ++i) {
        const analysis::BiometricTrendPoint& row = sorted[i];
        // The cells follow the order of the headers and widths below. A missing HRV reads
        // "Collecting", the other missing values a dash.
        rows.push_back({ pdfDate(QDateTime::fromSecsSinceEpoch(row.sessionStart), QStringLiteral("dd MMM yyyy")),
            wholeOr(row.avgFocus, QStringLiteral("-")), wholeOr(row.heartRateBpm, QStringLiteral("-")),
            wholeOr(row.hrvMs, QStringLiteral("Collecting")), wholeOr(row.triggerConsistency, QStringLiteral("-")) });
    }
    return analysisTable({ QStringLiteral("Session"), QStringLiteral("Avg Focus"), QStringLiteral("Avg BPM"),
                             QStringLiteral("HRV"), QStringLiteral("EMG Consistency") },
        std::move(rows), { 2.0, 1.5, 1.5, 1.5, 2.0 }, false);
}

} // namespace

int averageFocusPercent(const FocusPageInputs& inputs)
{
    double average = 0.0;
    // The summary's own average goes before the mean of the points; with neither, the result stays
    // 0.
    if (inputs.summary && inputs.summary->is_object() && inputs.summary->contains("avg_focus")) {
        average = summaryNumber(inputs.summary, "avg_focus", 0.0);
    } else if (!inputs.points.isEmpty()) {
        for (const FocusScorePoint& point : inputs.points) {
            average += point.focus;
        }
        average /= static_cast<double>(inputs.points.size());
    }
    return static_cast<int>(std::round(average));
}

// Equal focus values have no spread and give 100; the wider they scatter, the closer the result
// falls to 0. For 60 and 90 the mean is 75, the spread is sqrt((225 + 225) / 2) = 15, and 100 e^-1
// rounds to 37. No points give 0.
int focusStability(const QList<FocusScorePoint>& points)
{
    if (points.isEmpty()) {
        return 0;
    }
    double mean = 0.0;
    for (const FocusScorePoint& point : points) {
        mean += point.focus;
    }
    mean /= static_cast<double>(points.size());
    double squares = 0.0;
    for (const FocusScorePoint& point : points) {
        squares += (point.focus - mean) * (point.focus - mean);
    }
    const double spread = std::sqrt(squares / static_cast<double>(points.size()));
    return static_cast<int>(std::round(100.0 * std::exp(-spread / 15.0)));
}

pdf::PdfElementPtr velorinFocusBanner(const FocusPageInputs& inputs)
{
    // Each arg call fills the lowest markers still open, so the values must stay in the order %1
    // to %4.
    const QString line = QStringLiteral("Avg Focus: %1%  |  Correlation: r=%2 (%3)  |  %4 shots with focus data")
                             .arg(averageFocusPercent(inputs))
                             .arg(QString::number(inputs.analysis.correlation.r, 'f', 2),
                                 pdf::asciiForPdf(inputs.analysis.correlation.label))
                             .arg(inputs.points.size());
    pdf::PdfBoxStyle box;
    box.background = QColor(0xEE, 0xF2, 0xFF);
    box.border = QColor(0xC7, 0xD2, 0xFE);
    box.borderWidth = 0.5;
    box.radius = 6.0;
    box.padding = pdf::PdfEdgeInsets::symmetric(10.0, 8.0);
    box.expand = true;
    // The outer box is given padding only, which keeps the tinted strip apart from its neighbours.
    pdf::PdfBoxStyle around;
    around.padding = { 0.0, 8.0, 0.0, 4.0 };
    return pdf::pdfBox(pdf::pdfBox(pdf::pdfRow({ { pdf::pdfText(QStringLiteral("Velorin"), sectionHeadingStyle()), 0.0 },
                                     { pdf::pdfText(line, pageSubtitleStyle(), pdf::PdfTextAlign::right), 1.0 } },
                             10.0, 0.0, pdf::PdfMainAxis::spaceBetween),
                      box),
        around);
}

QList<QPair<QString, QByteArray>> biometricTrendCharts(const QList<analysis::BiometricTrendPoint>& rows)
{
    using analysis::BiometricTrendSeries;
    const QList<QPair<QString, BiometricTrendSeries>> kinds { { QStringLiteral("Focus Trend"), BiometricTrendSeries::focus },
        { QStringLiteral("Heart Rate Trend (BPM)"), BiometricTrendSeries::bpm },
        { QStringLiteral("HRV Trend (ms)"), BiometricTrendSeries::hrv },
        { QStringLiteral("Trigger Consistency Trend"), BiometricTrendSeries::emgConsistency } };
    // Sorts a copy oldest first, so callers may pass the rows in any order; rows with the same
    // start keep theirs.
    QList<analysis::BiometricTrendPoint> ordered = rows;
    std::stable_sort(ordered.begin(), ordered.end(),
        [](const auto& a, const auto& b) { return a.sessionStart < b.sessionStart; });
    QList<QPair<QString, QByteArray>> charts;
    for (const auto& [title, series] : kinds) {
        // One row with a value is enough for a chart; a series without any is dropped along with
        // its title. The capture is written out as series = series because a C++17 lambda can't
        // capture a structured binding by name.
        const bool any = std::any_of(ordered.cbegin(), ordered.cend(),
            [series = series](const auto& row) { return analysis::trendValue(row, series).has_value(); });
        if (!any) {
            continue;
        }
        const analysis::BiometricTrendChart chart(ordered, series);
        // A picture that can't be rendered drops its own chart, and the others still follow.
        if (const auto image = analysis::renderChartImage(
                [&chart](QPainter& painter, QSizeF size) { chart.paint(painter, size); }, 350, 900)) {
            charts.append({ title, *image });
        }
    }
    return charts;
}

void buildFocusAnalysisPage(pdf::PdfDocument& document, const FocusPageInputs& inputs, const QString& subtitle,
    const std::optional<QString>& coachLine, const QString& footerText)
{
    // Focus from 50 up to but not including 70 falls in neither band: a shot at 65 affects neither
    // of the two score rows below.
    const auto high = bandAverage(inputs.points, [](double focus) { return focus >= 70.0; });
    const auto low = bandAverage(inputs.points, [](double focus) { return focus < 50.0; });
    const int blinks = static_cast<int>(summaryNumber(inputs.summary, "total_blinks", 0.0));
    // Unless blinks_exact is present and true, the count is taken as approximate and gets the "~"
    // in front.
    const bool exact = inputs.summary && inputs.summary->is_object() && inputs.summary->contains("blinks_exact")
        && (*inputs.summary)["blinks_exact"].is_boolean() && (*inputs.summary)["blinks_exact"].get<bool>();
    // Ten samples make a second here: 1234 samples print as 123s.
    const int highSeconds = static_cast<int>(std::round(summaryNumber(inputs.summary, "high_focus_samples", 0.0) / 10.0));
    // A missing total falls back to one sample, which rounds to 0s.
    const int totalSeconds = static_cast<int>(std::round(summaryNumber(inputs.summary, "total_samples", 1.0) / 10.0));
    const FocusCorrelation& correlation = inputs.analysis.correlation;
    const QList<pdf::PdfElementPtr> body { sectionHeading(QStringLiteral("Focus-Score Correlation")),
        pdf::pdfColumn({ pdf::pdfImage(inputs.analysis.chart, 500.0, 350.0) }, 0.0, false, 0.0),
        sectionHeading(QStringLiteral("Focus Summary")),
        labelValueTable({ { QStringLiteral("Avg Focus"), QStringLiteral("%1%").arg(averageFocusPercent(inputs)) },
            { QStringLiteral("Stability"), QStringLiteral("%1%").arg(focusStability(inputs.points)) },
            { QStringLiteral("Total Blinks"), approximateCountText(blinks, exact) },
            { QStringLiteral("High Focus Time"), QStringLiteral("%1s (of %2s)").arg(highSeconds).arg(totalSeconds) },
            { pdf::asciiForPdf(QStringLiteral("Avg Score @ High Focus (\u226570%)")), bandText(high) },
            { QStringLiteral("Avg Score @ Low Focus (<50%)"), bandText(low) },
            { QStringLiteral("Correlation"),
                QStringLiteral("r = ") + QString::number(correlation.r, 'f', 2) + QStringLiteral(" (")
                    + pdf::asciiForPdf(correlation.label) + QStringLiteral(")") } }) };
    addAnalysisPages(document, analysisPageTop(QStringLiteral("Velorin Focus Analysis"), subtitle, coachLine), body,
        footerText);
}

namespace
{
// Serves both as the height of each trend picture and as the room its heading needs below it, so
// the two can't drift apart.
constexpr double kTrendChartHeight = 175.0;
// The table's header row and its first row.
constexpr double kTableStart = 40.0;
} // namespace

// The section runs table, charts, verdicts, and each part is left out, heading included, when its
// input is empty. addAnalysisPages is called even with an empty body.
void buildBiometricsSection(pdf::PdfDocument& document, const BiometricSectionInputs& inputs)
{
    QList<pdf::PdfElementPtr> body;
    if (!inputs.sessions.isEmpty()) {
        // The inputs are const, so a copy is sorted, newest first; biometricTrendCharts uses the
        // opposite order.
        QList<analysis::BiometricTrendPoint> sorted = inputs.sessions;
        std::stable_sort(sorted.begin(), sorted.end(),
            [](const auto& a, const auto& b) { return a.sessionStart > b.sessionStart; });
        // A heading starts the page of what it heads: one left at a page's foot reads as an empty section.
        body << pdf::pdfKeepWithNext(sectionHeading(QStringLiteral("Session Biometrics")), kTableStart)
             << biometricSessionsTable(sorted);
    }
    for (const auto& [title, picture] : inputs.trendCharts) {
        body << pdf::pdfKeepWithNext(sectionHeading(title), kTrendChartHeight)
             << pdf::pdfColumn({ pdf::pdfImage(picture, 450.0, kTrendChartHeight) }, 0.0, false, 0.0);
    }
    if (!inputs.verdicts.isEmpty()) {
        // The room asked for is one line, so the heading stays with the first verdict while the
        // rest may flow on to the next page.
        body << pdf::pdfKeepWithNext(
            sectionHeading(QStringLiteral("Biometric Verdicts")), pdf::PdfDocument::lineHeight(valueStyle()));
        for (const QString& verdict : inputs.verdicts) {
            body << pdf::pdfText(QStringLiteral("- ") + pdf::asciiForPdf(verdict), valueStyle());
        }
    }
    addAnalysisPages(document, analysisPageTop(QStringLiteral("Velorin Biometrics"), inputs.subtitle, inputs.coachLine),
        body, inputs.footerText);
}

} // namespace tarvex::reports::session
