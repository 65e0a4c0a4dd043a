/*
 * Lays out three kinds of result sheet as landscape A4 PDFs and names and saves them. The two
 * qualification lists share one path: their rows become table cells, fieldListTable styles them,
 * and fieldListDocument spreads the table over as many pages as it needs with a header and footer.
 * The final has its own table with running totals per shot group and is set on a single page, with
 * the footer pushed to the bottom by a measured gap. In all three, a list of flags parallel to the
 * rows marks the shooter's own row. The build functions return the bytes, and the export functions
 * pass those to the saver with a file name.
 */
#include "modes/records/documents/field_result_pdfs.h"

#include "modes/records/documents/mode_result_pdf_parts.h"
#include "pdf/ascii_for_pdf.h"
#include "pdf/pdf_document.h"
#include "pdf/pdf_pages.h"
#include "pdf/pdf_table.h"

#include <vector>

namespace tarvex::mode_records
{

namespace
{

using mode_records::ChampSimPdfRecord;
using mode_records::RankMePdfRecord;
using mode_records::TxFinalsPdfRecord;

const QColor kFieldTitleRow { 0xE5, 0xE7, 0xEB };
const QColor kFieldUserRow { 0xFF, 0xF9, 0xC4 };
const QColor kFieldRule { 0xE0, 0xE0, 0xE0 };
const QColor kFinalRule { 0xBD, 0xBD, 0xBD };
constexpr int kFieldSeriesColumns = 6;
constexpr pdf::PdfAlignment kTopRight { 1.0, -1.0 };

pdf::PdfTextStyle fieldStyle(pdf::PdfFont font, double size)
{
    return pdf::PdfTextStyle { .font = font, .size = size };
}

// Only the lane flow folds text to ASCII; the desktop flow prints it as it stands. Text that comes
// from a record should go through here before it reaches a cell or a header, or the lane flow
// would print it unfolded.
QString foldedFor(FieldPdfFlow flow, const QString& text)
{
    return flow == FieldPdfFlow::lane ? pdf::asciiForPdf(text) : text;
}

// One column of a field list: its title, nominal width and alignment.
struct FieldColumn {
    QString title;
    // A share, not a length in points, because it is passed to flex(). With remarks the shares add
    // up to 545, so the name column gets 160/545, about 29 percent of the width.
    double width;
    pdf::PdfAlignment alignment;
};

// The order here must match the order in which the build functions push their cells: rank, name,
// nation, six series, total and, if asked for, remarks. That makes 11 cells with remarks and 10
// without, and a row of another length would no longer line up with its titles.
QList<FieldColumn> fieldColumns(bool remarks)
{
    QList<FieldColumn> columns { { QStringLiteral("Rank"), 35, pdf::PdfAlignment::topCenter() },
        { QStringLiteral("Name"), 160, pdf::PdfAlignment::topLeft() },
        { QStringLiteral("NOC"), 35, pdf::PdfAlignment::topCenter() } };
    for (int s = 1; s <= kFieldSeriesColumns; ++s) {
        columns.append({ QString::number(s), 35, pdf::PdfAlignment::topCenter() });
    }
    columns.append({ QStringLiteral("Total"), 60, kTopRight });
    if (remarks) {
        columns.append({ QStringLiteral("Remarks"), 45, pdf::PdfAlignment::topCenter() });
    }
    return columns;
}

// Table rows count from 1.
bool isUserRow(const QList<bool>& userRows, int row)
{
    // Row 0 is the title row and is never the shooter's. Table row 3 reads flag 2, and a row past
    // the end of the flags counts as not the shooter's.
    return row >= 1 && row <= userRows.size() && userRows[row - 1];
}

// The shooter's row on yellow.
std::function<std::optional<pdf::PdfCellDecoration>(int, const pdf::PdfCell&, int)> userRowFill(
    QList<bool> userRows)
{
    // The flags are moved into the lambda, so it does not depend on the caller's list still
    // existing when the table asks for a row's fill.
    return [userRows = std::move(userRows)](
               int, const pdf::PdfCell&, int row) -> std::optional<pdf::PdfCellDecoration> {
        if (!isUserRow(userRows, row)) {
            return std::nullopt;
        }
        return pdf::PdfCellDecoration { .background = kFieldUserRow };
    };
}

// The standings-table look both field lists share: 8 pt text, the shooter's row bold on yellow,
// the title row printed once.
pdf::PdfElementPtr fieldListTable(
    const QList<FieldColumn>& columns, std::vector<std::vector<pdf::PdfCell>> rows, QList<bool> userRows)
{
    pdf::PdfTableOptions options;
    options.cellPadding = pdf::PdfEdgeInsets { 3, 2, 3, 2 };
    options.gridColour = kFieldRule;
    options.gridWidth = 0.5;
    options.repeatHeader = false;
    QStringList titles;
    // Titles, widths and alignments all come from the same column entry and are keyed by its
    // index, so adding a column in fieldColumns keeps the three in step.
    for (int c = 0; c < columns.size(); ++c) {
        titles.append(columns[c].title);
        options.columnWidths.insert(c, pdf::PdfColumnWidth::flex(columns[c].width));
        options.columnAlignments.insert(c, columns[c].alignment);
    }
    options.cellDecoration = userRowFill(userRows);
    // Weight is decided per row here, from the same flags as the yellow fill, so the bold text and
    // the fill always fall on the same row.
    options.cellTextStyle
        = [userRows](int, const pdf::PdfCell&, int row) -> std::optional<pdf::PdfTextStyle> {
        return fieldStyle(
            isUserRow(userRows, row) ? pdf::PdfFont::helveticaBold : pdf::PdfFont::helvetica, 8);
    };
    return pdf::buildPdfTable(titles, std::move(rows), fieldStyle(pdf::PdfFont::helvetica, 8),
        fieldStyle(pdf::PdfFont::helveticaBold, 8), kFieldTitleRow, options);
}

// Two blocks at the edges of one row, each a bold line over a regular one.
pdf::PdfElementPtr headerBlocks(const QString& leftTop, double leftSize, const QString& leftBottom,
    const QString& rightTop, const QString& rightBottom)
{
    // The two blocks mirror each other: the left column is aligned with -1.0 and the right one
    // with 1.0, and spaceBetween pushes them to opposite edges of the row.
    const pdf::PdfElementPtr left
        = pdf::pdfColumn({ pdf::pdfText(leftTop, fieldStyle(pdf::PdfFont::helveticaBold, leftSize)),
                             pdf::pdfText(leftBottom, fieldStyle(pdf::PdfFont::helvetica, 10)) },
            0.0, false, -1.0);
    const pdf::PdfElementPtr right = pdf::pdfColumn(
        { pdf::pdfText(rightTop, fieldStyle(pdf::PdfFont::helveticaBold, 12), pdf::PdfTextAlign::right),
            pdf::pdfText(rightBottom, fieldStyle(pdf::PdfFont::helvetica, 10), pdf::PdfTextAlign::right) },
        0.0, false, 1.0);
    return pdf::pdfRow({ { left }, { right } }, 0.0, 0.0, pdf::PdfMainAxis::spaceBetween);
}

// Wraps a finished table in a document that can run over several pages. The header row and the
// table arrive ready-made, so this function knows nothing of the record behind them.
QByteArray fieldListDocument(const pdf::PdfElementPtr& headerRow, const QString& heading,
    pdf::PdfElementPtr table, const QString& date)
{
    pdf::PdfDocument document;
    pdf::PdfMultiPage run;
    run.format = pdf::PdfPageFormat::a4().landscape();
    run.margins = pdf::PdfEdgeInsets::all(30.0);
    // The page number is ignored, so the header block and heading look the same on whichever page
    // they are drawn. The table's own titles are not part of this and appear once.
    run.header = [headerRow, heading](int) {
        return pdf::pdfColumn({ headerRow, pdf::pdfSpace(0, 6),
            pdf::pdfText(heading, fieldStyle(pdf::PdfFont::helveticaBold, 16), pdf::PdfTextAlign::center),
            pdf::pdfSpace(0, 8), pdf::pdfRule(0.5, Qt::black) });
    };
    // The footer has to be a callback because the page count is known only after the table has
    // been broken into pages.
    run.footer = [date](int page, int pageCount) {
        const pdf::PdfTextStyle small = fieldStyle(pdf::PdfFont::helvetica, 8);
        return pdf::pdfRow({ { pdf::pdfText(QStringLiteral("Generated by Tarvex  ") + date, small) },
                               { pdf::pdfText(QStringLiteral("Page ") + QString::number(page)
                                       + QStringLiteral(" of ") + QString::number(pageCount),
                                   small, pdf::PdfTextAlign::right) } },
            0.0, 0.0, pdf::PdfMainAxis::spaceBetween);
    };
    run.body = { std::move(table) };
    pdf::addPdfMultiPage(document, run);
    return document.save();
}

// Integer scoring prints 98 as "98", decimal scoring prints 104.3 as "104.3" and a round 104 as
// "104.0".
QString seriesText(double value, bool integerScoring)
{
    return QString::number(value, 'f', integerScoring ? 0 : 1);
}

// The running totals after each shot group of the final, with the group's shots under them.
struct FinalGroup {
    // A zero-based index into the shot list, so the group { 10, 2 } holds the 11th and 12th shots.
    int first;
    int count;
};
// Two groups of five and seven of two cover 24 shots without a gap or overlap. Each group fills
// one table column, so a change in their number must be matched in the titles and widths of
// finalTable.
constexpr FinalGroup kFinalGroups[]
    = { { 0, 5 }, { 5, 5 }, { 10, 2 }, { 12, 2 }, { 14, 2 }, { 16, 2 }, { 18, 2 }, { 20, 2 }, { 22, 2 } };

// The running total is passed by reference and carried from cell to cell, so the groups of a row
// must be handled in order. Shots of 10.1, 9.8, 10.4, 10.0 and 9.9 print 50.2 over the five
// values, and the next group adds on from 50.2.
pdf::PdfElementPtr finalGroupCell(
    const QList<double>& shots, const FinalGroup& group, double& running, bool user)
{
    // A shooter with no shots in this group gets an empty element, not a skipped cell, so the
    // later columns stay in place. With 12 shots, the group starting at index 12 and those after
    // it are blank.
    if (group.first >= shots.size()) {
        return pdf::pdfSpace(0, 0);
    }
    QList<pdf::PdfElementPtr> lines;
    QList<double> taken;
    // The second bound allows a group that is only partly shot: with 13 shots the group { 12, 2 }
    // takes one shot and its total includes just that one.
    for (int i = group.first; i < group.first + group.count && i < shots.size(); ++i) {
        running += shots[i];
        taken.append(shots[i]);
    }
    lines.append(pdf::pdfText(oneDecimalText(running),
        fieldStyle(user ? pdf::PdfFont::helveticaBold : pdf::PdfFont::helvetica, 7),
        pdf::PdfTextAlign::center));
    // The single shots follow in a smaller, regular type even in the shooter's own row, so only
    // the running total stands out there.
    for (double shot : taken) {
        lines.append(pdf::pdfText(
            oneDecimalText(shot), fieldStyle(pdf::PdfFont::helvetica, 6.5), pdf::PdfTextAlign::center));
    }
    return pdf::pdfColumn(lines);
}

// A cell's text set to one side of its cell: the column places a cell's content in the middle, as it
// does the titles above it.
pdf::PdfElementPtr toSideOfCell(pdf::PdfElementPtr text, pdf::PdfAlignment side)
{
    // The box expands to fill the cell, which gives the alignment room to work; a box as small as
    // its text would have no side to move to.
    return pdf::pdfBox(std::move(text), pdf::PdfBoxStyle { .expand = true, .alignment = side });
}

QString finalRemark(const mode_records::TxFinalsPdfRow& row)
{
    // Tested before the rank, so a row marked as eliminated gets no medal word whatever its rank.
    if (row.isEliminated) {
        return {};
    }
    switch (row.rank) {
    case 1:
        return QStringLiteral("Gold");
    case 2:
        return QStringLiteral("Silver");
    case 3:
        return QStringLiteral("Bronze");
    default:
        return {};
    }
}

// Works on a sorted copy, so the record keeps its own order. Each line must have 14 cells: rank,
// name and nation, the nine shot groups, then total and remarks.
pdf::PdfElementPtr finalTable(const TxFinalsPdfRecord& record, FieldPdfFlow flow)
{
    QList<mode_records::TxFinalsPdfRow> rows = record.standings;
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.rank < b.rank; });
    // The empty titles stand over group columns without a heading of their own. The stage headings
    // are not spanned; each sits in one column among the groups.
    const QStringList titles { QStringLiteral("Rank"), QStringLiteral("Name"), QStringLiteral("NOC\nCode"),
        QString(), QStringLiteral("Stage 1"), QString(), QString(), QStringLiteral("Stage 2 - Elimination"),
        QString(), QString(), QString(), QString(), QStringLiteral("Total"), QStringLiteral("Remarks") };
    // Indexed together with the titles below, so both lists need the same length. As flex shares,
    // the nine group columns are equal and the name column is the widest.
    const double widths[] = { 22, 110, 30, 42, 42, 42, 42, 42, 42, 42, 42, 42, 40, 55 };
    std::vector<std::vector<pdf::PdfCell>> cells;
    for (const auto& row : rows) {
        const pdf::PdfTextStyle rowStyle
            = fieldStyle(row.isUser ? pdf::PdfFont::helveticaBold : pdf::PdfFont::helvetica, 7);
        std::vector<pdf::PdfCell> line;
        line.emplace_back(pdf::pdfText(QString::number(row.rank), rowStyle, pdf::PdfTextAlign::center));
        line.emplace_back(
            toSideOfCell(pdf::pdfText(foldedFor(flow, row.name), rowStyle), pdf::PdfAlignment::topLeft()));
        line.emplace_back(pdf::pdfText(foldedFor(flow, row.nation), rowStyle, pdf::PdfTextAlign::center));
        // Starts again for each shooter; declared outside this loop, it would carry one shooter's
        // total into the next row.
        double running = 0.0;
        for (const FinalGroup& group : kFinalGroups) {
            line.emplace_back(finalGroupCell(row.shots, group, running, row.isUser));
        }
        // The total comes from the record and is not taken from the running sum, and it is bold in
        // every row.
        line.emplace_back(
            toSideOfCell(pdf::pdfText(oneDecimalText(row.total), fieldStyle(pdf::PdfFont::helveticaBold, 7),
                             pdf::PdfTextAlign::right),
                kTopRight));
        // The remark is set to the left explicitly because the columns below are centred by
        // default, as the titles are.
        line.emplace_back(toSideOfCell(pdf::pdfText(finalRemark(row), fieldStyle(pdf::PdfFont::helvetica, 7)),
            pdf::PdfAlignment::topLeft()));
        cells.push_back(std::move(line));
    }
    pdf::PdfTableOptions options;
    options.cellPadding = pdf::PdfEdgeInsets::all(2.0);
    // The titles stand a point deeper in their row than the figures below them.
    options.headerPadding = pdf::PdfEdgeInsets::symmetric(2.0, 3.0);
    options.gridColour = kFinalRule;
    options.gridWidth = 0.5;
    options.cellAlignment = pdf::PdfAlignment::topLeft();
    for (int c = 0; c < titles.size(); ++c) {
        options.columnWidths.insert(c, pdf::PdfColumnWidth::flex(widths[c]));
        options.columnAlignments.insert(c, pdf::PdfAlignment::topCenter());
    }
    // The flags are read from the sorted rows, not from the record, so the yellow fill follows the
    // shooter to the row where the sort put them.
    QList<bool> userRows;
    for (const auto& row : rows) {
        userRows.append(row.isUser);
    }
    options.cellDecoration = userRowFill(userRows);
    return pdf::buildPdfTable(titles, std::move(cells), fieldStyle(pdf::PdfFont::helvetica, 7),
        fieldStyle(pdf::PdfFont::helveticaBold, 7), kFieldTitleRow, options);
}

} // namespace

// Rows are printed in the order the record holds them; nothing is sorted here. The flags are
// appended in the same loop as the rows, which keeps the two lists parallel.
QByteArray buildChampSimPdf(const ChampSimPdfRecord& record, FieldPdfFlow flow)
{
    std::vector<std::vector<pdf::PdfCell>> rows;
    QList<bool> userRows;
    for (const auto& row : record.rows) {
        std::vector<pdf::PdfCell> line { QString::number(row.rank), foldedFor(flow, row.name),
            foldedFor(flow, row.nation) };
        // There are always six series cells: a shooter with four series gets two empty ones, and
        // series beyond the sixth are not printed.
        for (int s = 0; s < kFieldSeriesColumns; ++s) {
            line.emplace_back(
                s < row.series.size() ? seriesText(row.series[s], record.isIntegerScoring) : QString());
        }
        line.emplace_back(foldedFor(flow, row.totalText));
        // Ranks 1 to 8 are marked as qualified. The lower bound keeps a rank of 0 or less from
        // getting the mark.
        line.emplace_back(row.rank >= 1 && row.rank <= 8 ? QStringLiteral("Q") : QString());
        rows.push_back(std::move(line));
        userRows.append(row.isUser);
    }
    const pdf::PdfElementPtr header
        = headerBlocks(foldedFor(flow, record.competitionName), 14, foldedFor(flow, record.competitionCity),
            foldedFor(flow, record.eventName), QStringLiteral("Qualification"));
    return fieldListDocument(header, QStringLiteral("Results"),
        fieldListTable(fieldColumns(true), std::move(rows), userRows), modePdfDate());
}

// Follows the same path as buildChampSimPdf but without a remarks column, so its rows end with the
// total, and fieldColumns is called with false to match.
QByteArray buildRankMePdf(const RankMePdfRecord& record, FieldPdfFlow flow)
{
    std::vector<std::vector<pdf::PdfCell>> rows;
    QList<bool> userRows;
    for (const auto& row : record.leaderboard) {
        std::vector<pdf::PdfCell> line { QString::number(row.displayRank), foldedFor(flow, row.name),
            foldedFor(flow, row.nation) };
        for (int s = 0; s < kFieldSeriesColumns; ++s) {
            line.emplace_back(
                s < row.series.size() ? seriesText(row.series[s], record.isIntegerScoring) : QString());
        }
        line.emplace_back(foldedFor(flow, row.totalDisplay));
        rows.push_back(std::move(line));
        userRows.append(row.isUser);
    }
    // Fetched once and used in both header and footer, so the two cannot differ when the sheet is
    // built around midnight.
    const QString date = modePdfDate();
    const pdf::PdfElementPtr header = headerBlocks(
        foldedFor(flow, QStringLiteral("Zive Da  -  ") + record.difficultyLevel + QStringLiteral(" Tier")),
        14, foldedFor(flow, record.eventName),
        QStringLiteral("Rank #") + QString::number(record.userRank) + QStringLiteral(" of ")
            + QString::number(record.fieldSize),
        date);
    return fieldListDocument(header, QStringLiteral("Qualification Results"),
        fieldListTable(fieldColumns(false), std::move(rows), userRows), date);
}

// Everything is placed by a single addPdfPage call, so the standings are not broken over pages as
// the field lists are.
QByteArray buildTxFinalsPdf(const TxFinalsPdfRecord& record, FieldPdfFlow flow)
{
    const QString date = modePdfDate();
    const pdf::PdfElementPtr left = pdf::pdfColumn(
        { pdf::pdfText(
              foldedFor(flow, record.competitionName + QStringLiteral("  -  ") + record.competitionCity),
              fieldStyle(pdf::PdfFont::helveticaBold, 10)),
            pdf::pdfSpace(0, 2), pdf::pdfText(date, fieldStyle(pdf::PdfFont::helvetica, 8)) },
        0.0, false, -1.0);
    const pdf::PdfElementPtr right
        = pdf::pdfColumn({ pdf::pdfText(foldedFor(flow, training::eventFullName(record.event)),
                               fieldStyle(pdf::PdfFont::helveticaBold, 12), pdf::PdfTextAlign::right),
                             pdf::pdfSpace(0, 2),
                             pdf::pdfText(QStringLiteral("Final"),
                                 fieldStyle(pdf::PdfFont::helveticaBold, 10), pdf::PdfTextAlign::right) },
            0.0, false, 1.0);
    const pdf::PdfElementPtr top
        = pdf::pdfColumn({ pdf::pdfRow({ { left }, { right } }, 0.0, -1.0, pdf::PdfMainAxis::spaceBetween),
            pdf::pdfSpace(0, 8),
            pdf::pdfText(QStringLiteral("Results"), fieldStyle(pdf::PdfFont::helveticaBold, 14),
                pdf::PdfTextAlign::center),
            pdf::pdfSpace(0, 8), finalTable(record, flow) });
    const pdf::PdfTextStyle small = fieldStyle(pdf::PdfFont::helvetica, 7);
    const pdf::PdfElementPtr foot = pdf::pdfColumn({ pdf::pdfRule(0.5, Qt::black), pdf::pdfSpace(0, 3),
        pdf::pdfRow(
            { { pdf::pdfText(QStringLiteral("Generated by Tarvex  ") + date, small) },
                { pdf::pdfText(QStringLiteral("ISSF Finals Format"), small, pdf::PdfTextAlign::right) } },
            0.0, 0.0, pdf::PdfMainAxis::spaceBetween) });

    // The document is created before the measuring because measure() takes it as an argument.
    pdf::PdfDocument document;
    const pdf::PdfPageFormat format = pdf::PdfPageFormat::a4().landscape();
    const pdf::PdfEdgeInsets margins = pdf::PdfEdgeInsets::all(24.0);
    const double width = format.width - margins.horizontal();
    // The height left between the table and the footer. If the page has 547 points inside its
    // margins, the top block takes 400 and the footer 20, then 126 remain after one point is kept
    // as slack.
    const double free = format.height - margins.vertical() - top->measure(document, width).height()
        - foot->measure(document, width).height() - 1.0;
    // The gap is held at zero or more, so a table that uses up the page puts the footer straight
    // after it and never asks for a negative space.
    pdf::addPdfPage(
        document, format, margins, pdf::pdfColumn({ top, pdf::pdfSpace(0, std::max(0.0, free)), foot }));
    return document.save();
}

// The name is made from the same city and event texts as the header, but unfolded, since no flow
// is passed in here.
QString champSimPdfFileName(const ChampSimPdfRecord& record)
{
    return modePdfFileName(ModePdfKind::championshipSimulation,
        ModePdfNameFields { .competitionCity = record.competitionCity, .eventName = record.eventName });
}

// Passes the event value itself, where the other two sheets pass the event's name as text.
QString txFinalsPdfFileName(const TxFinalsPdfRecord& record)
{
    return modePdfFileName(ModePdfKind::txFinals, ModePdfNameFields { .event = record.event });
}

// Passes the difficulty level along with the event name, the two details that also appear in this
// sheet's header.
QString rankMePdfFileName(const RankMePdfRecord& record)
{
    return modePdfFileName(ModePdfKind::rankMe,
        ModePdfNameFields { .eventName = record.eventName, .difficultyLevel = record.difficultyLevel });
}

// This and the two exports below always use the desktop flow, so names keep their accents. A
// caller that needs folded text has to call the build function with the lane flow itself.
pdf::SavedFile exportChampSimPdf(const ChampSimPdfRecord& record)
{
    return saveModeResultPdf(buildChampSimPdf(record, FieldPdfFlow::desktop), champSimPdfFileName(record));
}

pdf::SavedFile exportTxFinalsPdf(const TxFinalsPdfRecord& record)
{
    return saveModeResultPdf(buildTxFinalsPdf(record, FieldPdfFlow::desktop), txFinalsPdfFileName(record));
}

pdf::SavedFile exportRankMePdf(const RankMePdfRecord& record)
{
    return saveModeResultPdf(buildRankMePdf(record, FieldPdfFlow::desktop), rankMePdfFileName(record));
}

} // namespace tarvex::mode_records
