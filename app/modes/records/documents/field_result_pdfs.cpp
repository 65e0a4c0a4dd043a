#include "modes/records/documents/field_result_pdfs.h"

#include "pdf/ascii_for_pdf.h"
#include "modes/records/documents/mode_result_pdf_parts.h"
#include "pdf/pdf_document.h"
#include "pdf/pdf_pages.h"
#include "pdf/pdf_table.h"

#include <vector>

namespace tarvex::reports::mode_results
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
constexpr PdfAlignment kTopRight { 1.0, -1.0 };

PdfTextStyle fieldStyle(PdfFont font, double size)
{
    return PdfTextStyle { .font = font, .size = size };
}

QString foldedFor(FieldPdfFlow flow, const QString& text)
{
    return flow == FieldPdfFlow::lane ? asciiForPdf(text) : text;
}

// One column of a field list: its title, nominal width and alignment.
struct FieldColumn {
    QString title;
    double width;
    PdfAlignment alignment;
};

QList<FieldColumn> fieldColumns(bool remarks)
{
    QList<FieldColumn> columns { { QStringLiteral("Rank"), 35, PdfAlignment::topCenter() },
        { QStringLiteral("Name"), 160, PdfAlignment::topLeft() },
        { QStringLiteral("NOC"), 35, PdfAlignment::topCenter() } };
    for (int s = 1; s <= kFieldSeriesColumns; ++s) {
        columns.append({ QString::number(s), 35, PdfAlignment::topCenter() });
    }
    columns.append({ QStringLiteral("Total"), 60, kTopRight });
    if (remarks) {
        columns.append({ QStringLiteral("Remarks"), 45, PdfAlignment::topCenter() });
    }
    return columns;
}

// Table rows count from 1.
bool isUserRow(const QList<bool>& userRows, int row)
{
    return row >= 1 && row <= userRows.size() && userRows[row - 1];
}

// The shooter's row on yellow.
std::function<std::optional<PdfCellDecoration>(int, const PdfCell&, int)> userRowFill(QList<bool> userRows)
{
    return [userRows = std::move(userRows)](int, const PdfCell&, int row) -> std::optional<PdfCellDecoration> {
        if (!isUserRow(userRows, row)) {
            return std::nullopt;
        }
        return PdfCellDecoration { .background = kFieldUserRow };
    };
}

// The standings-table look both field lists share: 8 pt text, the shooter's row bold on yellow,
// the title row printed once.
PdfElementPtr fieldListTable(const QList<FieldColumn>& columns, std::vector<std::vector<PdfCell>> rows,
    QList<bool> userRows)
{
    PdfTableOptions options;
    options.cellPadding = PdfEdgeInsets { 3, 2, 3, 2 };
    options.gridColour = kFieldRule;
    options.gridWidth = 0.5;
    options.repeatHeader = false;
    QStringList titles;
    for (int c = 0; c < columns.size(); ++c) {
        titles.append(columns[c].title);
        options.columnWidths.insert(c, PdfColumnWidth::flex(columns[c].width));
        options.columnAlignments.insert(c, columns[c].alignment);
    }
    options.cellDecoration = userRowFill(userRows);
    options.cellTextStyle = [userRows](int, const PdfCell&, int row) -> std::optional<PdfTextStyle> {
        return fieldStyle(isUserRow(userRows, row) ? PdfFont::helveticaBold : PdfFont::helvetica, 8);
    };
    return buildPdfTable(titles, std::move(rows), fieldStyle(PdfFont::helvetica, 8),
        fieldStyle(PdfFont::helveticaBold, 8), kFieldTitleRow, options);
}

// Two blocks at the edges of one row, each a bold line over a regular one.
PdfElementPtr headerBlocks(const QString& leftTop, double leftSize, const QString& leftBottom,
    const QString& rightTop, const QString& rightBottom)
{
    const PdfElementPtr left = pdfColumn({ pdfText(leftTop, fieldStyle(PdfFont::helveticaBold, leftSize)),
                                             pdfText(leftBottom, fieldStyle(PdfFont::helvetica, 10)) },
        0.0, false, -1.0);
    const PdfElementPtr right = pdfColumn({ pdfText(rightTop, fieldStyle(PdfFont::helveticaBold, 12),
                                              PdfTextAlign::right),
                                              pdfText(rightBottom, fieldStyle(PdfFont::helvetica, 10),
                                                  PdfTextAlign::right) },
        0.0, false, 1.0);
    return pdfRow({ { left }, { right } }, 0.0, 0.0, PdfMainAxis::spaceBetween);
}

QByteArray fieldListDocument(const PdfElementPtr& headerRow, const QString& heading, PdfElementPtr table,
    const QString& date)
{
    PdfDocument document;
    PdfMultiPage run;
    run.format = PdfPageFormat::a4().landscape();
    run.margins = PdfEdgeInsets::all(30.0);
    run.header = [headerRow, heading](int) {
        return pdfColumn({ headerRow, pdfSpace(0, 6),
            pdfText(heading, fieldStyle(PdfFont::helveticaBold, 16), PdfTextAlign::center), pdfSpace(0, 8),
            pdfRule(0.5, Qt::black) });
    };
    run.footer = [date](int page, int pageCount) {
        const PdfTextStyle small = fieldStyle(PdfFont::helvetica, 8);
        return pdfRow({ { pdfText(QStringLiteral("Generated by Tarvex  ") + date, small) },
                          { pdfText(QStringLiteral("Page ") + QString::number(page) + QStringLiteral(" of ")
                                  + QString::number(pageCount),
                              small, PdfTextAlign::right) } },
            0.0, 0.0, PdfMainAxis::spaceBetween);
    };
    run.body = { std::move(table) };
    addPdfMultiPage(document, run);
    return document.save();
}

QString seriesText(double value, bool integerScoring)
{
    return QString::number(value, 'f', integerScoring ? 0 : 1);
}

// The running totals after each shot group of the final, with the group's shots under them.
struct FinalGroup {
    int first;
    int count;
};
constexpr FinalGroup kFinalGroups[] = { { 0, 5 }, { 5, 5 }, { 10, 2 }, { 12, 2 }, { 14, 2 }, { 16, 2 },
    { 18, 2 }, { 20, 2 }, { 22, 2 } };

PdfElementPtr finalGroupCell(const QList<double>& shots, const FinalGroup& group, double& running, bool user)
{
    if (group.first >= shots.size()) {
        return pdfSpace(0, 0);
    }
    QList<PdfElementPtr> lines;
    QList<double> taken;
    for (int i = group.first; i < group.first + group.count && i < shots.size(); ++i) {
        running += shots[i];
        taken.append(shots[i]);
    }
    lines.append(pdfText(QString::number(running, 'f', 1),
        fieldStyle(user ? PdfFont::helveticaBold : PdfFont::helvetica, 7), PdfTextAlign::center));
    for (double shot : taken) {
        lines.append(pdfText(QString::number(shot, 'f', 1), fieldStyle(PdfFont::helvetica, 6.5), PdfTextAlign::center));
    }
    return pdfColumn(lines);
}

QString finalRemark(const mode_records::TxFinalsPdfRow& row)
{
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

PdfElementPtr finalTable(const TxFinalsPdfRecord& record, FieldPdfFlow flow)
{
    QList<mode_records::TxFinalsPdfRow> rows = record.standings;
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.rank < b.rank; });
    const QStringList titles { QStringLiteral("Rank"), QStringLiteral("Name"), QStringLiteral("NOC\nCode"),
        QString(), QStringLiteral("Stage 1"), QString(), QString(), QStringLiteral("Stage 2 - Elimination"),
        QString(), QString(), QString(), QString(), QStringLiteral("Total"), QStringLiteral("Remarks") };
    const double widths[] = { 22, 110, 30, 42, 42, 42, 42, 42, 42, 42, 42, 42, 40, 55 };
    std::vector<std::vector<PdfCell>> cells;
    for (const auto& row : rows) {
        const PdfTextStyle rowStyle = fieldStyle(row.isUser ? PdfFont::helveticaBold : PdfFont::helvetica, 7);
        std::vector<PdfCell> line;
        line.emplace_back(pdfText(QString::number(row.rank), rowStyle, PdfTextAlign::center));
        line.emplace_back(pdfText(foldedFor(flow, row.name), rowStyle));
        line.emplace_back(pdfText(foldedFor(flow, row.nation), rowStyle, PdfTextAlign::center));
        double running = 0.0;
        for (const FinalGroup& group : kFinalGroups) {
            line.emplace_back(finalGroupCell(row.shots, group, running, row.isUser));
        }
        line.emplace_back(pdfText(QString::number(row.total, 'f', 1), fieldStyle(PdfFont::helveticaBold, 7),
            PdfTextAlign::right));
        line.emplace_back(pdfText(finalRemark(row), fieldStyle(PdfFont::helvetica, 7)));
        cells.push_back(std::move(line));
    }
    PdfTableOptions options;
    options.cellPadding = PdfEdgeInsets::all(2.0);
    options.gridColour = kFinalRule;
    options.gridWidth = 0.5;
    options.cellAlignment = PdfAlignment::topLeft();
    for (int c = 0; c < titles.size(); ++c) {
        options.columnWidths.insert(c, PdfColumnWidth::flex(widths[c]));
        options.columnAlignments.insert(c, PdfAlignment::topCenter());
    }
    QList<bool> userRows;
    for (const auto& row : rows) {
        userRows.append(row.isUser);
    }
    options.cellDecoration = userRowFill(userRows);
    return buildPdfTable(titles, std::move(cells), fieldStyle(PdfFont::helvetica, 7),
        fieldStyle(PdfFont::helveticaBold, 7), kFieldTitleRow, options);
}

} // namespace

QByteArray buildChampSimPdf(const ChampSimPdfRecord& record, FieldPdfFlow flow)
{
    std::vector<std::vector<PdfCell>> rows;
    QList<bool> userRows;
    for (const auto& row : record.rows) {
        std::vector<PdfCell> line { QString::number(row.rank), foldedFor(flow, row.name),
            foldedFor(flow, row.nation) };
        for (int s = 0; s < kFieldSeriesColumns; ++s) {
            line.emplace_back(s < row.series.size() ? seriesText(row.series[s], record.isIntegerScoring) : QString());
        }
        line.emplace_back(foldedFor(flow, row.totalText));
        line.emplace_back(row.rank >= 1 && row.rank <= 8 ? QStringLiteral("Q") : QString());
        rows.push_back(std::move(line));
        userRows.append(row.isUser);
    }
    const PdfElementPtr header = headerBlocks(foldedFor(flow, record.competitionName), 14,
        foldedFor(flow, record.competitionCity), foldedFor(flow, record.eventName), QStringLiteral("Qualification"));
    return fieldListDocument(header, QStringLiteral("Results"),
        fieldListTable(fieldColumns(true), std::move(rows), userRows), modePdfDate());
}

QByteArray buildRankMePdf(const RankMePdfRecord& record, FieldPdfFlow flow)
{
    std::vector<std::vector<PdfCell>> rows;
    QList<bool> userRows;
    for (const auto& row : record.leaderboard) {
        std::vector<PdfCell> line { QString::number(row.displayRank), foldedFor(flow, row.name),
            foldedFor(flow, row.nation) };
        for (int s = 0; s < kFieldSeriesColumns; ++s) {
            line.emplace_back(s < row.series.size() ? QString::number(row.series[s]) : QString());
        }
        line.emplace_back(foldedFor(flow, row.totalDisplay));
        rows.push_back(std::move(line));
        userRows.append(row.isUser);
    }
    const QString date = modePdfDate();
    const PdfElementPtr header = headerBlocks(
        foldedFor(flow, QStringLiteral("Zive Da  -  ") + record.difficultyLevel + QStringLiteral(" Tier")), 14,
        foldedFor(flow, record.eventName),
        QStringLiteral("Rank #") + QString::number(record.userRank) + QStringLiteral(" of ")
            + QString::number(record.fieldSize),
        date);
    return fieldListDocument(header, QStringLiteral("Qualification Results"),
        fieldListTable(fieldColumns(false), std::move(rows), userRows), date);
}

QByteArray buildTxFinalsPdf(const TxFinalsPdfRecord& record, FieldPdfFlow flow)
{
    const QString date = modePdfDate();
    const PdfElementPtr left = pdfColumn(
        { pdfText(foldedFor(flow, record.competitionName + QStringLiteral("  -  ") + record.competitionCity),
              fieldStyle(PdfFont::helveticaBold, 10)),
            pdfSpace(0, 2), pdfText(date, fieldStyle(PdfFont::helvetica, 8)) },
        0.0, false, -1.0);
    const PdfElementPtr right = pdfColumn(
        { pdfText(foldedFor(flow, training::eventFullName(record.event)), fieldStyle(PdfFont::helveticaBold, 12),
              PdfTextAlign::right),
            pdfSpace(0, 2),
            pdfText(QStringLiteral("Final"), fieldStyle(PdfFont::helveticaBold, 10), PdfTextAlign::right) },
        0.0, false, 1.0);
    const PdfElementPtr top = pdfColumn({ pdfRow({ { left }, { right } }, 0.0, -1.0, PdfMainAxis::spaceBetween),
        pdfSpace(0, 8), pdfText(QStringLiteral("Results"), fieldStyle(PdfFont::helveticaBold, 14), PdfTextAlign::center),
        pdfSpace(0, 8), finalTable(record, flow) });
    const PdfTextStyle small = fieldStyle(PdfFont::helvetica, 7);
    const PdfElementPtr foot = pdfColumn({ pdfRule(0.5, Qt::black), pdfSpace(0, 3),
        pdfRow({ { pdfText(QStringLiteral("Generated by Tarvex  ") + date, small) },
                   { pdfText(QStringLiteral("ISSF Finals Format"), small, PdfTextAlign::right) } },
            0.0, 0.0, PdfMainAxis::spaceBetween) });

    PdfDocument document;
    const PdfPageFormat format = PdfPageFormat::a4().landscape();
    const PdfEdgeInsets margins = PdfEdgeInsets::all(24.0);
    const double width = format.width - margins.horizontal();
    const double free = format.height - margins.vertical() - top->measure(document, width).height()
        - foot->measure(document, width).height() - 1.0;
    addPdfPage(document, format, margins, pdfColumn({ top, pdfSpace(0, std::max(0.0, free)), foot }));
    return document.save();
}

QString champSimPdfFileName(const ChampSimPdfRecord& record)
{
    return modePdfFileName(ModePdfKind::championshipSimulation,
        ModePdfNameFields { .competitionCity = record.competitionCity, .eventName = record.eventName });
}

QString txFinalsPdfFileName(const TxFinalsPdfRecord& record)
{
    return modePdfFileName(ModePdfKind::txFinals, ModePdfNameFields { .event = record.event });
}

QString rankMePdfFileName(const RankMePdfRecord& record)
{
    return modePdfFileName(ModePdfKind::rankMe,
        ModePdfNameFields { .eventName = record.eventName, .difficultyLevel = record.difficultyLevel });
}

SavedFile exportChampSimPdf(const ChampSimPdfRecord& record)
{
    return saveModeResultPdf(buildChampSimPdf(record, FieldPdfFlow::desktop), champSimPdfFileName(record));
}

SavedFile exportTxFinalsPdf(const TxFinalsPdfRecord& record)
{
    return saveModeResultPdf(buildTxFinalsPdf(record, FieldPdfFlow::desktop), txFinalsPdfFileName(record));
}

SavedFile exportRankMePdf(const RankMePdfRecord& record)
{
    return saveModeResultPdf(buildRankMePdf(record, FieldPdfFlow::desktop), rankMePdfFileName(record));
}

} // namespace tarvex::reports::mode_results
