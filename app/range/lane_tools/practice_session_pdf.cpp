/*
 * Lays out the two practice PDFs and shares them: scoresheets with a page per lane, and a squad
 * leaderboard that can run over several pages. The build functions return page elements,
 * practiceScoresheetsPdf and squadLeaderboardPdf place these in a document and return its bytes,
 * and the export functions hand the bytes to share, which writes a temporary file and passes it
 * on. Both documents use the same header builder, styles and margin. Lanes are printed in the
 * order given, so the caller must rank them first.
 */
#include "range/lane_tools/practice_session_pdf.h"
#include "platform/exported_file.h"

#include "competition/competition_labels.h"
#include "platform/paths.h"
#include "players/player_labels.h"
#include "pdf/pdf_pages.h"
#include "pdf/pdf_table.h"
#include "range/lane_tools/practice_lane_texts.h"
#include "shell/system_actions.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

namespace tarvex::range::PracticeSessionPdf
{

namespace
{

// The accent marks the document kind, the lane total and the leaderboard's heading row; the series
// table has the dark row colour for its heading instead.
const QColor kPracticeAccent { 0xFF, 0x8C, 0x00 };
const QColor kPracticeGrey { 0x75, 0x75, 0x75 };
const QColor kPracticeRule { 0xBD, 0xBD, 0xBD };
const QColor kPracticeDarkRow { 0x42, 0x42, 0x42 };
const QColor kPracticeChip { 0xEE, 0xEE, 0xEE };
constexpr double kPracticeMargin = 28.0;

pdf::PdfTextStyle plain(double size, QColor colour = Qt::black)
{
    return { pdf::PdfFont::helvetica, size, std::move(colour) };
}

pdf::PdfTextStyle bold(double size, QColor colour = Qt::black)
{
    return { pdf::PdfFont::helveticaBold, size, std::move(colour) };
}

// Stands in for a value the lane does not have, so that a field is not left blank.
QString dash()
{
    return QStringLiteral("\u2014");
}

// The file must be written before its path is shared. Names made by the exports carry no time, so
// exporting the same title again goes to the same path. A failed write or a refused share ends in
// an exception for the caller.
void share(const QByteArray& pdf, const QString& fileName, shell::SystemActions& actions)
{
    const QString path = QDir(Paths::temporary()).filePath(fileName);
    writeExportedFile(path, pdf);
    if (!actions.share(path, fileName)) {
        throw std::runtime_error(("could not share " + fileName).toStdString());
    }
}

// The block at the top of a scoresheet, with the shooter and session on the left and the boxed
// total on the right. Event, session type and start time are optional in the lane and fall back to
// a dash one by one.
pdf::PdfElementPtr shooterBox(const range::LaneState& lane, const QDateTime& moment)
{
    const QString event = lane.eventType ? competition::eventTypeDisplayName(*lane.eventType) : dash();
    const QString session = lane.sessionType ? range::sessionTypeLabel(*lane.sessionType) : dash();
    // The start is held in microseconds and Qt expects milliseconds, hence the division: 1500000
    // becomes 1500. The result is shown in local time.
    const QString started = lane.sessionStartedAt
        ? QDateTime::fromMSecsSinceEpoch(*lane.sessionStartedAt / 1000).toString(QStringLiteral("HH:mm:ss"))
        : dash();
    const pdf::PdfElementPtr who = pdf::pdfColumn(
        { pdf::pdfText(practiceShooterName(lane), bold(14)),
            pdf::pdfText(QStringLiteral("Lane L%1  \u00B7  %2  \u00B7  %3").arg(lane.lane).arg(event, session),
                plain(10)),
            pdf::pdfText(QStringLiteral("Started: ") + started + QStringLiteral("  \u00B7  ")
                    + practiceMomentText(moment),
                plain(9, kPracticeGrey)) },
        3.0);
    pdf::PdfBoxStyle totalBox;
    totalBox.border = kPracticeRule;
    totalBox.radius = 6.0;
    totalBox.padding = pdf::PdfEdgeInsets::symmetric(12.0, 8.0);
    const pdf::PdfElementPtr total
        = pdf::pdfBox(pdf::pdfColumn({ pdf::pdfText(QStringLiteral("TOTAL"), bold(9)),
                               pdf::pdfText(practiceTotalText(lane), bold(22, kPracticeAccent)),
                               pdf::pdfText(QStringLiteral("%1 shots \u00B7 X: %2")
                                           .arg(lane.matchShots.size())
                                           .arg(practiceInnerTenCount(lane)),
                                   plain(8)) },
                     2.0, false, 0.0),
            totalBox);
    // Only the text column gets a weight, so it takes up the free width and pushes the total box
    // to the right edge.
    return pdf::pdfRow({ { who, 1.0 }, { pdf::pdfSpace(12.0, 0.0) }, { total } });
}

// One chip for each sighting shot, in the order fired, wrapping onto further lines as needed. The
// page builder calls this only when there are sighting shots.
pdf::PdfElementPtr sighterChips(const range::LaneState& lane)
{
    QList<pdf::PdfElementPtr> chips;
    pdf::PdfBoxStyle chip;
    chip.background = kPracticeChip;
    chip.radius = 4.0;
    chip.padding = pdf::PdfEdgeInsets::symmetric(6.0, 3.0);
    for (const training::Shot& shot : lane.sightingShots) {
        chips.append(pdf::pdfBox(pdf::pdfText(practiceShotText(lane, shot), plain(9)), chip));
    }
    return pdf::pdfWrap(chips, 4.0, 4.0);
}

// One row per series: its label, a cell for each possible shot, then the sum. Header and rows both
// have the series size plus two cells and must change together.
pdf::PdfElementPtr seriesTable(const range::LaneState& lane)
{
    const int size = lane.seriesSize();
    QStringList headers { QStringLiteral("Series") };
    for (int i = 1; i <= size; ++i) {
        headers.append(QString::number(i));
    }
    headers.append(QStringLiteral("\u03A3"));
    std::vector<std::vector<pdf::PdfCell>> rows;
    const int series = practiceSeriesCount(lane);
    for (int s = 0; s < series; ++s) {
        std::vector<pdf::PdfCell> row { QStringLiteral("S%1").arg(s + 1) };
        for (int i = 0; i < size; ++i) {
            // Maps series and position to the flat shot list. With a series size of 10 and 23
            // shots, the row s = 2 covers indexes 20 to 29; 20 to 22 are filled and the rest stay
            // blank.
            const auto index = static_cast<std::size_t>(s * size + i);
            row.push_back(
                index < lane.matchShots.size() ? practiceShotText(lane, lane.matchShots[index]) : QString());
        }
        row.push_back(practiceSeriesSum(lane, s));
        rows.push_back(std::move(row));
    }
    pdf::PdfTableOptions options;
    options.cellAlignment = pdf::PdfAlignment::center();
    // Column 0 holds the series label and is set left, while the other columns are centred.
    options.columnAlignments = { { 0, pdf::PdfAlignment::centerLeft() } };
    options.cellPadding = pdf::PdfEdgeInsets::all(4.0);
    return pdf::buildPdfTable(headers, std::move(rows), plain(9), bold(9, Qt::white), kPracticeDarkRow, options);
}

} // namespace

// The kind affects nothing but the text at the upper right, so both documents keep the same header
// height and layout.
pdf::PdfElementPtr buildPracticeHeader(const QDateTime& moment, const QString& title, PracticeDocumentKind kind)
{
    const QString kindText = kind == PracticeDocumentKind::scoresheet ? QStringLiteral("Shooter Scoresheet")
                                                                      : QStringLiteral("Squad Leaderboard");
    return pdf::pdfColumn({ pdf::pdfRow({ { pdf::pdfText(QStringLiteral("Tarvex Pro \u2014 Practice Session"), bold(11)) },
                                  { pdf::pdfText(kindText, bold(12, kPracticeAccent)) } },
                           0.0, 0.0, pdf::PdfMainAxis::spaceBetween),
        pdf::pdfSpace(0.0, 4.0), pdf::pdfText(title, bold(14)), pdf::pdfSpace(0.0, 2.0),
        pdf::pdfText(practiceMomentText(moment), plain(9)), pdf::pdfRule(0.5, kPracticeRule, 6.0, 10.0) });
}

// The time printed is that of building the footer, not of the practice. It is read again for each
// page, so pages of one document can differ when the minute changes in between.
pdf::PdfElementPtr buildPracticeFooter(int page, int pageCount, const std::function<QDateTime()>& clock)
{
    const QDateTime now = clock ? clock() : QDateTime::currentDateTime();
    const QString right = QStringLiteral("Page %1 of %2 \u00B7 ").arg(page).arg(pageCount)
        + now.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    return pdf::pdfColumn({ pdf::pdfRule(0.5, kPracticeRule, 8.0, 4.0),
        pdf::pdfRow({ { pdf::pdfText(QStringLiteral("Tarvex Pro \u2014 Practice Mode"), plain(8, kPracticeGrey)) },
                   { pdf::pdfText(right, plain(8, kPracticeGrey)) } },
            0.0, 0.0, pdf::PdfMainAxis::spaceBetween) });
}

// The empty space above the rule is the room to sign in, and the label sits centred below it. The
// fixed width keeps the boxes equal whatever their labels.
pdf::PdfElementPtr buildSignatureBox(const QString& label)
{
    pdf::PdfBoxStyle box;
    box.width = 150.0;
    return pdf::pdfBox(pdf::pdfColumn({ pdf::pdfSpace(0.0, 22.0), pdf::pdfRule(1.0, Qt::black), pdf::pdfSpace(0.0, 3.0),
                      pdf::pdfText(label, plain(9, kPracticeGrey), pdf::PdfTextAlign::center) }),
        box);
}

// A lane without shots still gets a full page with header, shooter box and signatures. The
// sighting and series sections appear only when they have shots.
pdf::PdfElementPtr buildShooterScoresheetPage(
    const range::LaneState& lane, const QDateTime& moment, const QString& title)
{
    QList<pdf::PdfElementPtr> parts { buildPracticeHeader(moment, title, PracticeDocumentKind::scoresheet),
        shooterBox(lane, moment) };
    if (!lane.sightingShots.empty()) {
        // The spacing is added inside the condition, so a section that is left out leaves no gap
        // behind.
        parts.append(pdf::pdfSpace(0.0, 14.0));
        parts.append(pdf::pdfText(QStringLiteral("Sighting shots (%1)").arg(lane.sightingShots.size()), bold(10)));
        parts.append(pdf::pdfSpace(0.0, 6.0));
        parts.append(sighterChips(lane));
    }
    if (!lane.matchShots.empty()) {
        parts.append(pdf::pdfSpace(0.0, 14.0));
        parts.append(pdf::pdfText(QStringLiteral("Series breakdown"), bold(10)));
        parts.append(pdf::pdfSpace(0.0, 6.0));
        parts.append(seriesTable(lane));
    }
    parts.append(pdf::pdfSpace(0.0, 24.0));
    // Spreading the boxes over the row puts the first at the left edge and the last at the right.
    parts.append(pdf::pdfRow(
        { { buildSignatureBox(QStringLiteral("Shooter")) }, { buildSignatureBox(QStringLiteral("Coach")) },
            { buildSignatureBox(QStringLiteral("Date")) } },
        0.0, -1.0, pdf::PdfMainAxis::spaceBetween));
    return pdf::pdfColumn(parts);
}

// The rank counts list positions, so lanes with equal totals get consecutive ranks. An empty list
// leaves just the heading row.
pdf::PdfElementPtr buildSquadLeaderboardTable(const QList<range::LaneState>& lanes)
{
    std::vector<std::vector<pdf::PdfCell>> rows;
    int rank = 0;
    for (const range::LaneState& lane : lanes) {
        // The cell order must match the heading list further down, and the alignments and widths
        // refer to the same columns by index.
        rows.push_back({ QStringLiteral("#%1").arg(++rank), QStringLiteral("L%1").arg(lane.lane),
            practiceShooterName(lane), lane.eventType ? players::eventShortCode(*lane.eventType) : dash(),
            lane.sessionType ? range::sessionTypeShortLabel(*lane.sessionType) : dash(),
            QString::number(lane.matchShots.size()), QString::number(practiceInnerTenCount(lane)),
            practiceTotalText(lane) });
    }
    pdf::PdfTableOptions options;
    options.cellAlignment = pdf::PdfAlignment::center();
    options.columnAlignments = { { 2, pdf::PdfAlignment::centerLeft() } };
    // Short numeric columns have fixed widths, and the flexible ones share what is left in
    // proportion 3 : 1.2 : 1, so long shooter names get the most room.
    options.columnWidths = { { 0, pdf::PdfColumnWidth::fixed(36.0) }, { 1, pdf::PdfColumnWidth::fixed(40.0) },
        { 2, pdf::PdfColumnWidth::flex(3.0) }, { 3, pdf::PdfColumnWidth::flex(1.2) }, { 4, pdf::PdfColumnWidth::flex(1.0) },
        { 5, pdf::PdfColumnWidth::fixed(40.0) }, { 6, pdf::PdfColumnWidth::fixed(34.0) },
        { 7, pdf::PdfColumnWidth::fixed(60.0) } };
    return pdf::buildPdfTable(
        { QStringLiteral("Rank"), QStringLiteral("Lane"), QStringLiteral("Shooter"), QStringLiteral("Event"),
            QStringLiteral("Type"), QStringLiteral("Shots"), QStringLiteral("X"), QStringLiteral("Total") },
        std::move(rows), plain(10), bold(10, Qt::white), kPracticeAccent, options);
}

// Each lane gets one page of its own through addPdfPage. The pages carry the practice header but
// no footer, so they have no page numbers.
QByteArray practiceScoresheetsPdf(
    const QList<range::LaneState>& lanes, const QDateTime& moment, const QString& title)
{
    pdf::PdfDocument document;
    const pdf::PdfPageFormat format = pdf::PdfPageFormat::a4();
    for (const range::LaneState& lane : lanes) {
        pdf::addPdfPage(document, format, pdf::PdfEdgeInsets::all(kPracticeMargin),
            buildShooterScoresheetPage(lane, moment, title));
    }
    return document.save();
}

// The table may need more than one page, so header and footer are given as functions to be called
// for the pages. The clock serves the footer; the practice moment goes into the header.
QByteArray squadLeaderboardPdf(const QList<range::LaneState>& lanes, const QDateTime& moment,
    const QString& title, const std::function<QDateTime()>& clock)
{
    pdf::PdfDocument document;
    pdf::PdfMultiPage run;
    run.format = pdf::PdfPageFormat::a4();
    run.margins = pdf::PdfEdgeInsets::all(kPracticeMargin);
    // Captures copies, so the function does not depend on the lifetime of the arguments. The page
    // number is ignored because the header is the same on every page.
    run.header = [moment, title](
                     int) { return buildPracticeHeader(moment, title, PracticeDocumentKind::leaderboard); };
    run.footer = [clock](int page, int count) { return buildPracticeFooter(page, count, clock); };
    // The legend follows the table in the body, so it is printed once after the last row and not
    // on every page. It explains the short type labels used in the table and must be kept in step
    // with them.
    run.body = { buildSquadLeaderboardTable(lanes), pdf::pdfSpace(0.0, 16.0),
        pdf::pdfText(QStringLiteral(
                    "Legend: X = inner-ten count. Type: UNL=Unlimited \u00B7 40=40-Shot \u00B7 60=60-Shot "
                    "\u00B7 FIN=Finals."),
            plain(8, kPracticeGrey)) };
    pdf::addPdfMultiPage(document, run);
    return document.save();
}

// The whole PDF is built in memory before share touches the disk, so an error while building
// leaves no file. Errors go to the caller.
void exportPracticeScoresheets(const QList<range::LaneState>& lanes, const QDateTime& moment,
    const QString& title, shell::SystemActions& actions)
{
    share(practiceScoresheetsPdf(lanes, moment, title),
        practiceFileStem(title) + QStringLiteral("_Scoresheets.pdf"), actions);
}

// The suffix differs from that of the scoresheets, so both documents of one title can lie in the
// temporary folder side by side.
void exportSquadLeaderboard(const QList<range::LaneState>& lanes, const QDateTime& moment,
    const QString& title, shell::SystemActions& actions)
{
    share(squadLeaderboardPdf(lanes, moment, title),
        practiceFileStem(title) + QStringLiteral("_SquadLeaderboard.pdf"), actions);
}

} // namespace tarvex::range::PracticeSessionPdf
