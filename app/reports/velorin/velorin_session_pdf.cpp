/*
 * Turns the analysed measures of one session into the bytes of an A4 PDF. buildVelorinSessionPdf
 * lays out up to three runs of pages: the written report, then the charts, then the stills. The
 * report body is a flat list of blocks, and a measure adds its section to it when it has analysed
 * shots to show. The bin and heartbeat tables turn their data into TableRow values and share
 * tableOf for the drawing, while the table of single shots draws its own rows. The functions keep
 * no state between calls; the scoring kind is handed down to them so that scores read the same
 * throughout.
 */
#include "reports/velorin/velorin_session_pdf.h"

#include "pdf/pdf_heading.h"
#include "pdf/pdf_pages.h"
#include "pdf/to_pdf_ascii.h"

#include <algorithm>
#include <cmath>

namespace tarvex::reports
{

namespace
{

using biometrics::MeasureBucket;
using biometrics::ScoringKind;
using biometrics::ShotScores;

// Serves for table heads, notes and captions as well as for the text of greyed rows, so a change
// here shows in all of them. The bars of greyed rows have their own lighter kGreyBar.
const QColor kGrey(0x75, 0x75, 0x75);
const QColor kBar(0x8B, 0x87, 0xF7);
const QColor kGreyBar(0xBD, 0xBD, 0xBD);
// A4 is 595.28 pt wide, and two margins of 24 leave 547.28. The figure holds for the chart and
// still pages; the report body has margins of 32 and so 531.28, and must not use it.
constexpr double kContentWidth = 547.28;
// The limit of 5 in this wording is the one buildHeartbeatTable greys by with its range of 1 to 4.
// For bins the choice arrives as fewShots, so the sentence has to stay in step with whatever sets
// that flag.
const QString kGreyedNote
    = QStringLiteral("Greyed rows come from fewer than 5 shots - too few to read a pattern into.");

pdf::PdfTextStyle style(double size, pdf::PdfFont font = pdf::PdfFont::helvetica, QColor colour = Qt::black)
{
    pdf::PdfTextStyle text;
    text.font = font;
    text.size = size;
    text.color = colour;
    return text;
}

// Converts the string to the PDF's ASCII on the way in, so callers pass plain text. Strings that
// reach the page by another route, such as the headings and the justified explanation in
// addSection, need the same conversion there.
pdf::PdfElementPtr text(const QString& value, const pdf::PdfTextStyle& textStyle, pdf::PdfTextAlign align = pdf::PdfTextAlign::left)
{
    return pdf::pdfText(pdf::toPdfAscii(value), textStyle, align);
}

// A cell of fixed width holding one line of text.
pdf::PdfElementPtr cell(const QString& value, double width, const pdf::PdfTextStyle& textStyle, bool right = false)
{
    pdf::PdfBoxStyle box;
    // A width of 0 or less asks the box to expand instead. The measure columns of the table of
    // single shots rely on this: they pass 0 together with a row share of 1.
    if (width > 0) {
        box.width = width;
    } else {
        box.expand = true;
    }
    box.alignment = right ? pdf::PdfAlignment::centerRight() : pdf::PdfAlignment::centerLeft();
    return pdf::pdfBox(text(value, textStyle, right ? pdf::PdfTextAlign::right : pdf::PdfTextAlign::left), box);
}

pdf::PdfElementPtr heading(const QString& title, int level)
{
    return pdf::pdfHeading(pdf::toPdfAscii(title), level);
}

QString oneDecimal(double value)
{
    return QString::number(value, 'f', 1);
}

// Rounds halves away from zero: 61.5 becomes "62".
QString noDecimals(double value)
{
    return QString::number(std::lround(value));
}

// The score the scoring kind counts by. secondaryOf returns the other one, so the two conditions
// have to stay mirror images or a shot would show the same score twice.
double primaryOf(const ShotScores& scores, const ScoringKind& kind)
{
    return kind.usesDecimalScores ? scores.decimalScore : scores.integerScore;
}

double secondaryOf(const ShotScores& scores, const ScoringKind& kind)
{
    return kind.usesDecimalScores ? scores.integerScore : scores.decimalScore;
}

// A pistol average shows both scores, as in "9.0 / 9.4", with the first repeated when the second
// is missing. Other kinds show the first alone. Without a first value the result is a dash, even
// if a second one exists. The form must match averageHeader, which names the two parts for pistol.
QString averageText(std::optional<double> first, std::optional<double> second, const ScoringKind& kind)
{
    if (!first) {
        return QStringLiteral("-");
    }
    if (!kind.isPistol) {
        return oneDecimal(*first);
    }
    return oneDecimal(*first) + QStringLiteral(" / ") + oneDecimal(second.value_or(*first));
}

QString averageHeader(const ScoringKind& kind)
{
    return kind.isPistol ? QStringLiteral("Avg (int / dec)") : QStringLiteral("Avg");
}

// The start of a section's table that its heading keeps to its page: the header row, its rule and
// two rows.
double tableStartHeight()
{
    // Mirrors the layout in tableOf: a header line at size 8 bold, a rule 0.6 thick with 2 above
    // and below, two rows at size 9, and the three gaps of 2 between these four blocks. When sizes
    // or spacing change there, this sum has to follow, or a heading could be left on a page
    // without the start of its table.
    return pdf::PdfDocument::lineHeight(style(8, pdf::PdfFont::helveticaBold)) + 0.6 + 2 + 2
        + 2 * pdf::PdfDocument::lineHeight(style(9)) + 3 * 2;
}

// 8 pt of space, the section's heading and its explanation with 5 mm after it, on the page where
// its table starts.
void addSection(QList<pdf::PdfElementPtr>& body, const QString& title, const QString& explanation)
{
    body << pdf::pdfSpace(0, 8)
         << pdf::pdfKeepWithNext(pdf::pdfColumn({ heading(title, 1), pdf::pdfSpace(0, 4),
                                pdf::pdfJustifiedText(pdf::toPdfAscii(explanation), style(9)), pdf::pdfSpace(0, 14.17) }),
                tableStartHeight());
}

// 8 pt of space and a heading on the page of the first two lines under it.
void addListHeading(QList<pdf::PdfElementPtr>& body, const QString& title)
{
    body << pdf::pdfSpace(0, 8)
         << pdf::pdfKeepWithNext(pdf::pdfColumn({ heading(title, 1), pdf::pdfSpace(0, 4) }), 2 * pdf::PdfDocument::lineHeight(style(9)));
}

// Adds the note on greyed rows after the notes passed in. Bins without shots are passed over
// because buildBinTable leaves them out, and the note would otherwise speak of rows the reader
// can't find.
QStringList greyedNotes(const QList<MeasureBucket>& bins, QStringList notes = {})
{
    if (std::any_of(bins.begin(), bins.end(), [](const MeasureBucket& bin) { return bin.shotCount > 0 && bin.fewShots; })) {
        notes << kGreyedNote;
    }
    return notes;
}

// One line of a table drawn by tableOf. The builders fill it by position, so the order of the
// fields matters. extra is drawn when the table has an extra header, and listed holds the entries
// for a smaller line beneath the row.
struct TableRow {
    QString label;
    int count = 0;
    QString extra;
    QString average;
    bool greyed = false;
    QStringList listed;
};

// Draws the header and rows on one column grid: 84 for the label, 26 for the count, 138 for the
// bar, a stretching gap, an optional 40 for the extra value and 74 for the average. Header and
// rows are separate row blocks, so a width changed in one must be changed in the other or the
// columns drift apart.
pdf::PdfElementPtr tableOf(const QList<TableRow>& rows, const QString& firstHeader, const std::optional<QString>& extraHeader,
    const QString& average, const QStringList& notes)
{
    const pdf::PdfTextStyle head = style(8, pdf::PdfFont::helveticaBold, kGrey);
    QList<pdf::PdfRowItem> headItems { { cell(firstHeader, 84, head) }, { cell(QStringLiteral("Shots"), 26, head, true) },
        { pdf::pdfSpace(138, 1) }, { pdf::pdfSpace(0, 1), 1 } };
    if (extraHeader) {
        headItems.append({ cell(*extraHeader, 40, head, true) });
    }
    headItems.append({ cell(average, 74, head, true) });
    QList<pdf::PdfElementPtr> children { pdf::pdfRow(headItems), pdf::pdfRule(0.6, kGrey, 2, 2) };
    // Starts at 1, so that a table whose counts are all 0 doesn't divide by zero below.
    int largest = 1;
    for (const TableRow& row : rows) {
        largest = std::max(largest, row.count);
    }
    for (const TableRow& row : rows) {
        const pdf::PdfTextStyle body = style(9, pdf::PdfFont::helvetica, row.greyed ? kGrey : QColor(Qt::black));
        pdf::PdfBoxStyle bar;
        bar.background = row.greyed ? kGreyBar : kBar;
        // Bars are scaled to the fullest row, not to the session: with counts of 10 and 4 they are
        // 130 and 52 wide. The 130.0 also keeps the division out of integer arithmetic.
        bar.width = std::clamp(130.0 * row.count / largest, 0.0, 130.0);
        bar.height = 5;
        pdf::PdfBoxStyle barArea;
        barArea.width = 130;
        barArea.alignment = pdf::PdfAlignment::centerLeft();
        // The 8 of space and the bar area of 130 make up the 138 left blank in the header. A row
        // with count 0, which the heartbeat table can hold, gets a blank of the bar's height in
        // place of a bar.
        QList<pdf::PdfRowItem> items { { cell(row.label, 84, body) }, { cell(QString::number(row.count), 26, body, true) },
            { pdf::pdfSpace(8, 1) }, { pdf::pdfBox(bar.width > 0 ? pdf::pdfBox(nullptr, bar) : pdf::pdfSpace(0, 5), barArea) },
            { pdf::pdfSpace(0, 1), 1 } };
        if (extraHeader) {
            items.append({ cell(row.extra, 40, body, true) });
        }
        items.append({ cell(row.average, 74, body, true) });
        children << pdf::pdfRow(items);
        if (!row.listed.isEmpty()) {
            pdf::PdfBoxStyle indent;
            // Indents by the width of the label column, so the listed shots start under the
            // counts.
            indent.padding.left = 84;
            children << pdf::pdfBox(
                text(row.listed.join(QStringLiteral("   -   ")), style(7.5, pdf::PdfFont::helvetica, row.greyed ? kGrey : QColor(Qt::black))),
                indent);
        }
    }
    for (const QString& note : notes) {
        children << text(note, style(7.5, pdf::PdfFont::helveticaOblique, kGrey));
    }
    return pdf::pdfColumn(children, 2);
}

// Gives the number and score, as in "12 10.4 (10.0)", or the bare number when the shot has no
// score.
QString listedShot(int shotNumber, const std::optional<ShotScores>& scores, const ScoringKind& kind)
{
    return scores ? QString::number(shotNumber) + u' ' + singleShotScoreText(*scores, kind) : QString::number(shotNumber);
}

// Keeps two kinds of gap apart: a dash for a measure that did not run, "n/a" for one that ran but
// could not read this shot. The explanation above the table of single shots tells the reader what
// "n/a" means, so the two texts belong together.
QString measureText(const biometrics::MeasureCell& cell)
{
    switch (cell.state) {
    case biometrics::MeasureCell::State::notRun:
        return QStringLiteral("-");
    case biometrics::MeasureCell::State::unreadable:
        return QStringLiteral("n/a");
    case biometrics::MeasureCell::State::text:
        break;
    }
    return cell.text;
}

// A run of pages flowing the blocks within the margin.
void addRun(pdf::PdfDocument& document, const QList<pdf::PdfElementPtr>& body, double margin)
{
    pdf::PdfMultiPage run;
    run.format = pdf::PdfPageFormat::a4();
    run.margins = pdf::PdfEdgeInsets::all(margin);
    run.body = body;
    pdf::addPdfMultiPage(document, run);
}

} // namespace

// Puts the score that counts first and the other in brackets, each with one decimal. A shot of
// 10.4 and 10 reads "10.4 (10.0)" where decimals count and "10.0 (10.4)" where they don't.
QString singleShotScoreText(const ShotScores& scores, const ScoringKind& kind)
{
    return oneDecimal(primaryOf(scores, kind)) + QStringLiteral(" (") + oneDecimal(secondaryOf(scores, kind))
        + u')';
}

pdf::PdfElementPtr buildBinTable(const QString& average, const QStringList& notes, const QList<MeasureBucket>& bins,
    const ScoringKind& kind, const QString& firstHeader, const std::optional<QString>& extraHeader)
{
    QList<TableRow> rows;
    for (const MeasureBucket& bin : bins) {
        // Bins without shots get no row, so the table can be shorter than the list of bins.
        if (bin.shotCount < 1) {
            continue;
        }
        TableRow row { bin.label, bin.shotCount, {}, averageText(bin.meanScore, bin.meanDecimalScore, kind), bin.fewShots, {} };
        if (extraHeader) {
            // The alpha mean is printed as it stands with a percent sign, without the factor of
            // 100 that the trigger figures in the report body get.
            row.extra = bin.meanAlpha ? oneDecimal(*bin.meanAlpha) + u'%' : QStringLiteral("-");
        }
        for (const biometrics::LowShot& shot : bin.lowShots) {
            row.listed << listedShot(shot.shotNumber, shot.scores, kind);
        }
        rows << row;
    }
    return tableOf(rows, firstHeader, extraHeader, average, notes);
}

// Shows both groups even when one is empty, and a third row for shots without ECG data if there
// are any. The shots of the smaller group are listed in a note under the table: with 12 between
// beats and 3 during, the note names the 3.
pdf::PdfElementPtr buildHeartbeatTable(const biometrics::HeartbeatTimingAnalysis& analysis, const ScoringKind& kind)
{
    const int between = int(analysis.betweenBeatsShots.size());
    const int during = int(analysis.duringBeatShots.size());
    QList<TableRow> rows {
        { QStringLiteral("Between beats"), between, {},
            averageText(analysis.meanScoreBetween, analysis.meanDecimalBetween, kind), between >= 1 && between <= 4, {} },
        { QStringLiteral("During beat"), during, {},
            averageText(analysis.meanScoreDuring, analysis.meanDecimalDuring, kind), during >= 1 && during <= 4, {} },
    };
    if (!analysis.unclassifiedShots.isEmpty()) {
        // These shots have no beat to be sorted by, so the row carries a dash for its average and
        // is greyed whatever its count.
        rows.append({ QStringLiteral("No ECG data"), int(analysis.unclassifiedShots.size()), {}, QStringLiteral("-"), true, {} });
    }
    // A tie goes to the shots during a beat. The two references below must choose by the same
    // flag, since shots and scores are matched by index. If the smaller group is empty, there is
    // no note at all.
    const bool smallerIsBetween = between < during;
    const QList<int>& shots = smallerIsBetween ? analysis.betweenBeatsShots : analysis.duringBeatShots;
    const QList<ShotScores>& scores = smallerIsBetween ? analysis.scoresBetween : analysis.scoresDuring;
    QStringList notes;
    if (!shots.isEmpty()) {
        QStringList listed;
        for (qsizetype i = 0; i < shots.size(); ++i) {
            // The score list may be shorter than the list of shots; a shot past its end is listed
            // by number alone.
            listed << listedShot(shots.at(i), i < scores.size() ? std::optional(scores.at(i)) : std::nullopt, kind);
        }
        notes << (smallerIsBetween ? QStringLiteral("Between beats") : QStringLiteral("During beat"))
                + QStringLiteral(" (") + QString::number(shots.size()) + QStringLiteral("): ") + listed.join(QStringLiteral(", "));
    }
    return tableOf(rows, QString(), std::nullopt, averageHeader(kind), notes);
}

// One row per shot, one column per measure that ran. Columns are held as pointers to members of
// the row type, so the header loop and the row loop walk the same list and can't fall out of
// order.
pdf::PdfElementPtr buildEveryShotTable(const biometrics::ShotMeasureTable& rows, const ScoringKind& kind)
{
    using Cell = biometrics::MeasureCell biometrics::ShotMeasureRow::*;
    const QList<std::pair<QString, Cell>> measures {
        { QStringLiteral("Blink (s)"), &biometrics::ShotMeasureRow::blink },
        { QStringLiteral("Rest (s)"), &biometrics::ShotMeasureRow::rest },
        { QStringLiteral("Alpha (%)"), &biometrics::ShotMeasureRow::restAlpha },
        { QStringLiteral("Focus dev"), &biometrics::ShotMeasureRow::focusDeviation },
        { QStringLiteral("HR (+bpm)"), &biometrics::ShotMeasureRow::heartElevation },
        { QStringLiteral("Beat (ms)"), &biometrics::ShotMeasureRow::msSinceBeat },
    };
    QList<std::pair<QString, Cell>> shown;
    for (const auto& measure : measures) {
        // One row with any state other than notRun keeps the column. A measure that ran but read
        // no shot therefore still appears, with "n/a" all the way down, while one that never ran
        // takes no room.
        if (std::any_of(rows.begin(), rows.end(), [&measure](const biometrics::ShotMeasureRow& row) {
                return (row.*measure.second).state != biometrics::MeasureCell::State::notRun;
            })) {
            shown.append(measure);
        }
    }
    const pdf::PdfTextStyle head = style(8, pdf::PdfFont::helveticaBold, kGrey);
    const pdf::PdfTextStyle body = style(8);
    QList<pdf::PdfRowItem> headItems { { cell(QStringLiteral("Shot"), 28, head) },
        { cell(kind.isPistol ? QStringLiteral("Score (dec)") : QStringLiteral("Score"), 62, head) } };
    for (const auto& measure : shown) {
        // Shot and score take 90, and the measures share the rest equally. In the report body's
        // width of 531.28 that is about 73.5 each with six columns, and more when some are left
        // out.
        headItems.append({ cell(measure.first, 0, head), 1 });
    }
    QList<pdf::PdfElementPtr> children { pdf::pdfRow(headItems), pdf::pdfRule(0.6, kGrey, 2, 2) };
    for (const biometrics::ShotMeasureRow& row : rows) {
        QList<pdf::PdfRowItem> items { { cell(QString::number(row.shotNumber), 28, body) },
            { cell(singleShotScoreText(row.scores, kind), 62, body) } };
        for (const auto& measure : shown) {
            items.append({ cell(measureText(row.*measure.second), 0, body), 1 });
        }
        children << pdf::pdfRow(items);
    }
    return pdf::pdfColumn(children, 1.5);
}

// Builds the blocks of the written part in reading order. Each measure is optional and is tested
// for data before its heading is added, so no section appears with an empty table. The blocks
// carry no page breaks; addSection and addListHeading just tie headings to what follows.
QList<pdf::PdfElementPtr> buildBiometricReportBody(const VelorinSummaryInputs& inputs)
{
    const ScoringKind& kind = inputs.scoreDisplay;
    QList<pdf::PdfElementPtr> body { heading(QStringLiteral("Velorin Session Report"), 0), pdf::pdfSpace(0, 4) };
    QStringList line { inputs.shooter };
    if (!inputs.club.isEmpty()) {
        line << inputs.club;
    }
    line << inputs.eventName;
    body << text(line.join(QStringLiteral("  |  ")), style(11)) << pdf::pdfSpace(0, 6);
    // Needs at least one beat, since the averages mean nothing without. The variability can lag
    // behind the heart rate: until hrvReady is set, its place is taken by "Collecting".
    if (const auto& heart = inputs.patterns.heartStatistics; heart && heart->beatCount >= 1) {
        body << text(QStringLiteral("Heart: avg ") + noDecimals(heart->meanBpm) + QStringLiteral(" bpm, HRV ")
                + (heart->hrvReady ? noDecimals(heart->rmssdMs) + QStringLiteral(" ms") : QStringLiteral("Collecting")),
            style(10));
    }
    if (const auto& trigger = inputs.patterns.triggerSummary; trigger && trigger->count >= 1) {
        // Consistency and smoothness are held as fractions and shown as percentages, so 0.82 reads
        // "82%".
        body << text(QStringLiteral("Trigger (EMG): consistency ") + noDecimals(trigger->consistency * 100)
                + QStringLiteral("%, avg smoothness ") + noDecimals(trigger->meanSmoothness * 100) + u'%',
            style(10));
    }
    if (const auto& blink = inputs.blink; blink && blink->analysedCount > 0) {
        QString explanation = QStringLiteral("Time from your last blink to the shot breaking. ")
            + QString::number(blink->analysedCount) + QStringLiteral(" of ") + QString::number(blink->shotCount)
            + QStringLiteral(" shots analysed.");
        // The sentence on listed shots depends on the quartile score, which it quotes as the
        // limit.
        if (blink->lowQuartileScore) {
            explanation += QStringLiteral(" Listed shots are your lowest 25% this session (at or below ")
                + oneDecimal(*blink->lowQuartileScore) + QStringLiteral(").");
        }
        addSection(body, QStringLiteral("Blink timing"), explanation);
        QStringList notes;
        // This note goes in first, and greyedNotes puts its own after it.
        if (!blink->fromBlinkLog) {
            notes << QStringLiteral(
                "This session predates the blink event log, so intervals come from the 10 Hz flag and are approximate.");
        }
        body << buildBinTable(averageHeader(kind), greyedNotes(blink->buckets, notes), blink->buckets, kind,
            QStringLiteral("Blink -> shot"));
    }
    if (const auto& recovery = inputs.recovery; recovery && recovery->analysedCount > 0) {
        QString explanation
            = QStringLiteral("How long you rested before the next shot, and how much alpha you had while resting. ")
            + QString::number(recovery->analysedCount) + QStringLiteral(" of ") + QString::number(recovery->shotCount)
            + QStringLiteral(" shots analysed");
        // The count of breaks is joined to the same sentence, which is why the full stop is added
        // in the addSection call: "18 of 20 shots analysed, 1 skipped as a break between series."
        if (recovery->breaksSkipped > 0) {
            explanation += QStringLiteral(", ") + QString::number(recovery->breaksSkipped)
                + QStringLiteral(" skipped as a break between series");
        }
        addSection(body, QStringLiteral("Recovery between shots"), explanation + u'.');
        body << buildBinTable(averageHeader(kind), greyedNotes(recovery->buckets), recovery->buckets, kind,
            QStringLiteral("Recovery"), QStringLiteral("Alpha"));
    }
    if (const auto& focus = inputs.focus; focus && focus->analysedCount > 0) {
        addSection(body, QStringLiteral("Focus consistency"),
            QStringLiteral("Session median focus: ") + noDecimals(focus->medianFocus.value_or(0)) + QStringLiteral("%. ")
                + QString::number(focus->analysedCount) + QStringLiteral(" of ") + QString::number(focus->shotCount)
                + QStringLiteral(" shots analysed. Each row is how far that shot sat from your own median, in "
                                 "percentage points."));
        body << buildBinTable(averageHeader(kind), greyedNotes(focus->buckets), focus->buckets, kind,
            QStringLiteral("Variation"));
    }
    if (const auto& elevation = inputs.elevation; elevation && elevation->analysedCount != 0) {
        addSection(body, QStringLiteral("Heart rate elevation"),
            QStringLiteral("Your lowest heart rate this session: ") + noDecimals(elevation->baselineBpm.value_or(0))
                + QStringLiteral(" bpm. ") + QString::number(elevation->analysedCount) + QStringLiteral(" of ")
                + QString::number(elevation->shotCount)
                + QStringLiteral(" shots analysed. Each row is how far above that the shot sat."));
        body << buildBinTable(averageHeader(kind), greyedNotes(elevation->buckets), elevation->buckets, kind,
            QStringLiteral("Above your session low"));
    }
    // Tests the two groups rather than a count. A session in which no shot could be matched to a
    // beat has no section, even if it has unclassified shots.
    if (const auto& beat = inputs.heartbeat;
        beat && (!beat->betweenBeatsShots.isEmpty() || !beat->duringBeatShots.isEmpty())) {
        addSection(body, QStringLiteral("Shot release vs heartbeat"),
            QStringLiteral("Measured from your last detected heartbeat. ")
                + QString::number(beat->betweenBeatsShots.size() + beat->duringBeatShots.size()) + QStringLiteral(" of ")
                + QString::number(beat->shotCount) + QStringLiteral(" shots analysed."));
        body << buildHeartbeatTable(*beat, kind);
    }
    if (inputs.everyShot && !inputs.everyShot->isEmpty()) {
        addSection(body, QStringLiteral("Every shot, every measure"),
            QStringLiteral(
                "The same data as the tables above, one row per shot instead of one row per bin, and the exact "
                "measurements rather than the bins they fell in. Blink: seconds from your last blink to the break. "
                "Rest: seconds before the next shot, with the alpha held across it. Focus dev: points from your "
                "own session median, signed. HR: bpm above your quietest point. Beat: milliseconds from your last "
                "detected heartbeat. \"n/a\" means the measure ran and could not read that shot."));
        body << buildEveryShotTable(*inputs.everyShot, kind);
    }
    if (!inputs.observations.isEmpty()) {
        addListHeading(body, QStringLiteral("Observations"));
        for (const ReportObservation& observation : inputs.observations) {
            body << text(QStringLiteral("* ") + observation.title + QStringLiteral(" - ") + observation.text, style(9));
        }
    }
    // The significant findings are gathered before anything is drawn, so that the heading is left
    // out when none qualifies.
    QStringList notes;
    for (const biometrics::ShotReleaseInsight& finding : inputs.patterns.insights) {
        if (finding.significant) {
            notes << finding.text;
        }
    }
    if (!notes.isEmpty()) {
        addListHeading(body, QStringLiteral("Coaching notes"));
        for (const QString& note : notes) {
            body << text(QStringLiteral("* ") + note, style(9));
        }
    }
    return body;
}

QList<pdf::PdfElementPtr> buildBiometricChartPages(const QList<ChartImage>& charts)
{
    QList<pdf::PdfElementPtr> body { heading(QStringLiteral("Charts"), 1) };
    for (const ChartImage& chart : charts) {
        // Height follows from the full content width: a chart of 760 x 210 becomes 547.28 x
        // 151.22. An aspect of 0 or less is treated as square, which avoids dividing by zero. An
        // aspect below about 0.69 would be taller than the 793.89 between the margins of 24.
        const double height = kContentWidth / (chart.aspect > 0 ? chart.aspect : 1.0);
        // A chart's title and caption stay on the page of its picture.
        body << pdf::pdfSpace(0, 6)
             << pdf::pdfKeepWithNext(pdf::pdfColumn({ text(chart.title, style(10, pdf::PdfFont::helveticaBold)),
                                    text(chart.caption, style(8, pdf::PdfFont::helvetica, kGrey)), pdf::pdfSpace(0, 4) }),
                    height)
             << pdf::pdfImage(chart.png, kContentWidth, height) << pdf::pdfSpace(0, 10);
    }
    return body;
}

// Places the stills in the order given. The line on how many are shown appears when there are
// fewer stills than shots, as with 60 of 75; its wording relies on the stills having been picked
// evenly across the session.
QList<pdf::PdfElementPtr> buildShotFramePages(const QList<QByteArray>& frames, int sessionShotCount)
{
    QList<pdf::PdfElementPtr> body { heading(QStringLiteral("Shot by shot"), 1) };
    const int shown = int(frames.size());
    if (shown < sessionShotCount) {
        body << pdf::pdfSpace(0, 4)
             << text(QStringLiteral("Showing ") + QString::number(shown) + QStringLiteral(" of ")
                    + QString::number(std::max(sessionShotCount, shown))
                    + QStringLiteral(" shots, evenly spaced across the session. Each frame is labelled with its shot number."),
                 style(9, pdf::PdfFont::helvetica, kGrey));
    }
    body << pdf::pdfSpace(0, 6);
    for (const QByteArray& frame : frames) {
        // The height is 547.28 x 540 / 960, the shape of the 960 x 540 stills; frames of another
        // shape would be distorted. With the space after each, two fit on a page and a third does
        // not.
        body << pdf::pdfImage(frame, kContentWidth, 307.84) << pdf::pdfSpace(0, 10);
    }
    return body;
}

QByteArray buildVelorinSessionPdf(const VelorinSummaryInputs& inputs, const QList<ChartImage>& charts,
    const QList<QByteArray>& stills, int sessionShotCount)
{
    pdf::PdfDocument document;
    document.setInformation(QStringLiteral("Velorin Session Report"), pdf::toPdfAscii(inputs.shooter));
    // The report run is added whatever the inputs hold, so the document has at least its title.
    // The chart and still runs are skipped when empty, as their bodies begin with a heading that
    // would otherwise stand on a page alone. Those two need the margin of 24 that kContentWidth is
    // worked out from.
    addRun(document, buildBiometricReportBody(inputs), 32);
    if (!charts.isEmpty()) {
        addRun(document, buildBiometricChartPages(charts), 24);
    }
    if (!stills.isEmpty()) {
        addRun(document, buildShotFramePages(stills, sessionShotCount), 24);
    }
    return document.save();
}

} // namespace tarvex::reports
