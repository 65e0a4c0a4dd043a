#include "modes/records/documents/field_result_pdfs.h"

#include "pdf/ascii_for_pdf.h"
#include "modes/records/documents/mode_result_pdf_parts.h"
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
constexpr reports::PdfAlignment kTopRight { 1.0, -1.0 };

reports::PdfTextStyle fieldStyle(reports::PdfFont font, double size)
{
    return reports::PdfTextStyle { .font = font, .size = size };
}

QString foldedFor(FieldPdfFlow flow, const QString& text)
{
    return flow == FieldPdfFlow::lane ? reports::asciiForPdf(text) : text;
}

// One column of a field list: its title, nominal width and alignment.
struct FieldColumn {
    QString title;
    double width;
    reports::PdfAlignment alignment;
};

QList<FieldColumn> fieldColumns(bool remarks)
{
    QList<FieldColumn> columns { { QStringLiteral("Rank"), 35, reports::PdfAlignment::topCenter() },
        { QStringLiteral("Name"), 160, reports::PdfAlignment::topLeft() },
        { QStringLiteral("NOC"), 35, reports::PdfAlignment::topCenter() } };
    for (int s = 1; s <= kFieldSeriesColumns; ++s) {
        columns.append({ QString::number(s), 35, reports::PdfAlignment::topCenter() });
    }
    columns.append({ QStringLiteral("Total"), 60, kTopRight });
    if (remarks) {
        columns.append({ QStringLiteral("Remarks"), 45, reports::PdfAlignment::topCenter() });
    }
    return columns;
}

// Table rows count from 1.
bool isUserRow(const QList<bool>& userRows, int row)
{
    return row >= 1 && row <= userRows.size() && userRows[row - 1];
}

// The shooter's row on yellow.
std::function<std::optional<reports::PdfCellDecoration>(int, const reports::PdfCell&, int)> userRowFill(QList<bool> userRows)
{
    return [userRows = std::move(userRows)](int, const reports::PdfCell&, int row) -> std::optional<reports::PdfCellDecoration> {
        if (!isUserRow(userRows, row)) {
            return std::nullopt;
        }
        return reports::PdfCellDecoration { .background = kFieldUserRow };
    };
}

// The standings-table look both field lists share: 8 pt text, the shooter's row bold on yellow,
// the title row printed once.
reports::PdfElementPtr fieldListTable(const QList<FieldColumn>& columns, std::vector<std::vector<reports::PdfCell>> rows,
    QList<bool> userRows)
{
    reports::PdfTableOptions options;
    options.cellPadding = reports::PdfEdgeInsets { 3, 2, 3, 2 };
    options.gridColour = kFieldRule;
    options.gridWidth = 0.5;
    options.repeatHeader = false;
    QStringList titles;
    for (int c = 0; c < columns.size(); ++c) {
        titles.append(columns[c].title);
        options.columnWidths.insert(c, reports::PdfColumnWidth::flex(columns[c].width));
        options.columnAlignments.insert(c, columns[c].alignment);
    }
    options.cellDecoration = userRowFill(userRows);
    options.cellTextStyle = [userRows](int, const reports::PdfCell&, int row) -> std::optional<reports::PdfTextStyle> {
        return fieldStyle(isUserRow(userRows, row) ? reports::PdfFont::helveticaBold : reports::PdfFont::helvetica, 8);
    };
    return reports::buildPdfTable(titles, std::move(rows), fieldStyle(reports::PdfFont::helvetica, 8),
        fieldStyle(reports::PdfFont::helveticaBold, 8), kFieldTitleRow, options);
}

// Two blocks at the edges of one row, each a bold line over a regular one.
reports::PdfElementPtr headerBlocks(const QString& leftTop, double leftSize, const QString& leftBottom,
    const QString& rightTop, const QString& rightBottom)
{
    const reports::PdfElementPtr left = reports::pdfColumn({ reports::pdfText(leftTop, fieldStyle(reports::PdfFont::helveticaBold, leftSize)),
                                             reports::pdfText(leftBottom, fieldStyle(reports::PdfFont::helvetica, 10)) },
        0.0, false, -1.0);
    const reports::PdfElementPtr right = reports::pdfColumn({ reports::pdfText(rightTop, fieldStyle(reports::PdfFont::helveticaBold, 12),
                                              reports::PdfTextAlign::right),
                                              reports::pdfText(rightBottom, fieldStyle(reports::PdfFont::helvetica, 10),
                                                  reports::PdfTextAlign::right) },
        0.0, false, 1.0);
    return reports::pdfRow({ { left }, { right } }, 0.0, 0.0, reports::PdfMainAxis::spaceBetween);
}

QByteArray fieldListDocument(const reports::PdfElementPtr& headerRow, const QString& heading, reports::PdfElementPtr table,
    const QString& date)
{
    reports::PdfDocument document;
    reports::PdfMultiPage run;
    run.format = reports::PdfPageFormat::a4().landscape();
    run.margins = reports::PdfEdgeInsets::all(30.0);
    run.header = [headerRow, heading](int) {
        return reports::pdfColumn({ headerRow, reports::pdfSpace(0, 6),
            reports::pdfText(heading, fieldStyle(reports::PdfFont::helveticaBold, 16), reports::PdfTextAlign::center), reports::pdfSpace(0, 8),
            reports::pdfRule(0.5, Qt::black) });
    };
    run.footer = [date](int page, int pageCount) {
        const reports::PdfTextStyle small = fieldStyle(reports::PdfFont::helvetica, 8);
        return reports::pdfRow({ { reports::pdfText(QStringLiteral("Generated by Tarvex  ") + date, small) },
                          { reports::pdfText(QStringLiteral("Page ") + QString::number(page) + QStringLiteral(" of ")
                                  + QString::number(pageCount),
                              small, reports::PdfTextAlign::right) } },
            0.0, 0.0, reports::PdfMainAxis::spaceBetween);
    };
    run.body = { std::move(table) };
    reports::addPdfMultiPage(document, run);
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

reports::PdfElementPtr finalGroupCell(const QList<double>& shots, const FinalGroup& group, double& running, bool user)
{
    if (group.first >= shots.size()) {
        return reports::pdfSpace(0, 0);
    }
    QList<reports::PdfElementPtr> lines;
    QList<double> taken;
    for (int i = group.first; i < group.first + group.count && i < shots.size(); ++i) {
        running += shots[i];
        taken.append(shots[i]);
    }
    lines.append(reports::pdfText(QString::number(running, 'f', 1),
        fieldStyle(user ? reports::PdfFont::helveticaBold : reports::PdfFont::helvetica, 7), reports::PdfTextAlign::center));
    for (double shot : taken) {
        lines.append(reports::pdfText(QString::number(shot, 'f', 1), fieldStyle(reports::PdfFont::helvetica, 6.5), reports::PdfTextAlign::center));
    }
    return reports::pdfColumn(lines);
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

reports::PdfElementPtr finalTable(const TxFinalsPdfRecord& record, FieldPdfFlow flow)
{
    QList<mode_records::TxFinalsPdfRow> rows = record.standings;
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.rank < b.rank; });
    const QStringList titles { QStringLiteral("Rank"), QStringLiteral("Name"), QStringLiteral("NOC\nCode"),
        QString(), QStringLiteral("Stage 1"), QString(), QString(), QStringLiteral("Stage 2 - Elimination"),
        QString(), QString(), QString(), QString(), QStringLiteral("Total"), QStringLiteral("Remarks") };
    const double widths[] = { 22, 110, 30, 42, 42, 42, 42, 42, 42, 42, 42, 42, 40, 55 };
    std::vector<std::vector<reports::PdfCell>> cells;
    for (const auto& row : rows) {
        const reports::PdfTextStyle rowStyle = fieldStyle(row.isUser ? reports::PdfFont::helveticaBold : reports::PdfFont::helvetica, 7);
        std::vector<reports::PdfCell> line;
        line.emplace_back(reports::pdfText(QString::number(row.rank), rowStyle, reports::PdfTextAlign::center));
        line.emplace_back(reports::pdfText(foldedFor(flow, row.name), rowStyle));
        line.emplace_back(reports::pdfText(foldedFor(flow, row.nation), rowStyle, reports::PdfTextAlign::center));
        double running = 0.0;
        for (const FinalGroup& group : kFinalGroups) {
            line.emplace_back(finalGroupCell(row.shots, group, running, row.isUser));
        }
        line.emplace_back(reports::pdfText(QString::number(row.total, 'f', 1), fieldStyle(reports::PdfFont::helveticaBold, 7),
            reports::PdfTextAlign::right));
        line.emplace_back(reports::pdfText(finalRemark(row), fieldStyle(reports::PdfFont::helvetica, 7)));
        cells.push_back(std::move(line));
    }
    reports::PdfTableOptions options;
    options.cellPadding = reports::PdfEdgeInsets::all(2.0);
    options.gridColour = kFinalRule;
    options.gridWidth = 0.5;
    options.cellAlignment = reports::PdfAlignment::topLeft();
    for (int c = 0; c < titles.size(); ++c) {
        options.columnWidths.insert(c, reports::PdfColumnWidth::flex(widths[c]));
        options.columnAlignments.insert(c, reports::PdfAlignment::topCenter());
    }
    QList<bool> userRows;
    for (const auto& row : rows) {
        userRows.append(row.isUser);
    }
    options.cellDecoration = userRowFill(userRows);
    return reports::buildPdfTable(titles, std::move(cells), fieldStyle(reports::PdfFont::helvetica, 7),
        fieldStyle(reports::PdfFont::helveticaBold, 7), kFieldTitleRow, options);
}

} // namespace

QByteArray buildChampSimPdf(const ChampSimPdfRecord& record, FieldPdfFlow flow)
{
    std::vector<std::vector<reports::PdfCell>> rows;
    QList<bool> userRows;
    for (const auto& row : record.rows) {
        std::vector<reports::PdfCell> line { QString::number(row.rank), foldedFor(flow, row.name),
            foldedFor(flow, row.nation) };
        for (int s = 0; s < kFieldSeriesColumns; ++s) {
            line.emplace_back(s < row.series.size() ? seriesText(row.series[s], record.isIntegerScoring) : QString());
        }
        line.emplace_back(foldedFor(flow, row.totalText));
        line.emplace_back(row.rank >= 1 && row.rank <= 8 ? QStringLiteral("Q") : QString());
        rows.push_back(std::move(line));
        userRows.append(row.isUser);
    }
    const reports::PdfElementPtr header = headerBlocks(foldedFor(flow, record.competitionName), 14,
        foldedFor(flow, record.competitionCity), foldedFor(flow, record.eventName), QStringLiteral("Qualification"));
    return fieldListDocument(header, QStringLiteral("Results"),
        fieldListTable(fieldColumns(true), std::move(rows), userRows), modePdfDate());
}

QByteArray buildRankMePdf(const RankMePdfRecord& record, FieldPdfFlow flow)
{
    std::vector<std::vector<reports::PdfCell>> rows;
    QList<bool> userRows;
    for (const auto& row : record.leaderboard) {
        std::vector<reports::PdfCell> line { QString::number(row.displayRank), foldedFor(flow, row.name),
            foldedFor(flow, row.nation) };
        for (int s = 0; s < kFieldSeriesColumns; ++s) {
            line.emplace_back(s < row.series.size() ? QString::number(row.series[s]) : QString());
        }
        line.emplace_back(foldedFor(flow, row.totalDisplay));
        rows.push_back(std::move(line));
        userRows.append(row.isUser);
    }
    const QString date = modePdfDate();
    const reports::PdfElementPtr header = headerBlocks(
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
    const reports::PdfElementPtr left = reports::pdfColumn(
        { reports::pdfText(foldedFor(flow, record.competitionName + QStringLiteral("  -  ") + record.competitionCity),
              fieldStyle(reports::PdfFont::helveticaBold, 10)),
            reports::pdfSpace(0, 2), reports::pdfText(date, fieldStyle(reports::PdfFont::helvetica, 8)) },
        0.0, false, -1.0);
    const reports::PdfElementPtr right = reports::pdfColumn(
        { reports::pdfText(foldedFor(flow, training::eventFullName(record.event)), fieldStyle(reports::PdfFont::helveticaBold, 12),
              reports::PdfTextAlign::right),
            reports::pdfSpace(0, 2),
            reports::pdfText(QStringLiteral("Final"), fieldStyle(reports::PdfFont::helveticaBold, 10), reports::PdfTextAlign::right) },
        0.0, false, 1.0);
    const reports::PdfElementPtr top = reports::pdfColumn({ reports::pdfRow({ { left }, { right } }, 0.0, -1.0, reports::PdfMainAxis::spaceBetween),
        reports::pdfSpace(0, 8), reports::pdfText(QStringLiteral("Results"), fieldStyle(reports::PdfFont::helveticaBold, 14), reports::PdfTextAlign::center),
        reports::pdfSpace(0, 8), finalTable(record, flow) });
    const reports::PdfTextStyle small = fieldStyle(reports::PdfFont::helvetica, 7);
    const reports::PdfElementPtr foot = reports::pdfColumn({ reports::pdfRule(0.5, Qt::black), reports::pdfSpace(0, 3),
        reports::pdfRow({ { reports::pdfText(QStringLiteral("Generated by Tarvex  ") + date, small) },
                   { reports::pdfText(QStringLiteral("ISSF Finals Format"), small, reports::PdfTextAlign::right) } },
            0.0, 0.0, reports::PdfMainAxis::spaceBetween) });

    reports::PdfDocument document;
    const reports::PdfPageFormat format = reports::PdfPageFormat::a4().landscape();
    const reports::PdfEdgeInsets margins = reports::PdfEdgeInsets::all(24.0);
    const double width = format.width - margins.horizontal();
    const double free = format.height - margins.vertical() - top->measure(document, width).height()
        - foot->measure(document, width).height() - 1.0;
    reports::addPdfPage(document, format, margins, reports::pdfColumn({ top, reports::pdfSpace(0, std::max(0.0, free)), foot }));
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

reports::SavedFile exportChampSimPdf(const ChampSimPdfRecord& record)
{
    return saveModeResultPdf(buildChampSimPdf(record, FieldPdfFlow::desktop), champSimPdfFileName(record));
}

reports::SavedFile exportTxFinalsPdf(const TxFinalsPdfRecord& record)
{
    return saveModeResultPdf(buildTxFinalsPdf(record, FieldPdfFlow::desktop), txFinalsPdfFileName(record));
}

reports::SavedFile exportRankMePdf(const RankMePdfRecord& record)
{
    return saveModeResultPdf(buildRankMePdf(record, FieldPdfFlow::desktop), rankMePdfFileName(record));
}

} // namespace tarvex::mode_records
