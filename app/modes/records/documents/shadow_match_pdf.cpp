/*
 * Turns a match result into a landscape A4 PDF that sets the user beside one opponent.
 * buildShadowMatchPdf makes one MatchPdfContext and hands it to the page helpers, which take
 * names, totals and the flow from it. The first page holds the result box and the series table; if
 * either side has shot lists, target images are rendered for six series and for all shots
 * together, and three more pages follow. The flows differ in text, which the lane flow folds to
 * ASCII, and in the image renderer. The export function adds the file name and saves the desktop
 * version.
 */
#include "modes/records/documents/shadow_match_pdf.h"

#include "modes/records/documents/mode_result_pdf_parts.h"
#include "pdf/ascii_for_pdf.h"
#include "pdf/pdf_document.h"
#include "pdf/pdf_pages.h"
#include "pdf/pdf_table.h"

#include <cmath>

namespace tarvex::mode_records
{

namespace
{

using mode_records::ShadowMatchResult;

const QColor kMatchTableGrid { 0xE0, 0xE0, 0xE0 };
// Fills both the heading row and the total row, so the two stay alike.
const QColor kMatchTableHeader { 0xE5, 0xE7, 0xEB };
// The head-to-head box of both race documents.
const QColor kMatchResultBorder { 0xBD, 0xBD, 0xBD };
// Used here only to work out the free height: A4 landscape is about 595 pt high, and 40 off the
// top and bottom leaves about 515. addShadowPdfPage is not given this value, so changing it alters
// the image sizes but not the page margin.
constexpr double kMatchPageMargin = 40.0;
// The size a series target is rendered at, not printed at; the printed side comes from the page
// height and is about 102 pt.
constexpr double kSeriesImage = 400.0;
constexpr double kAllMatchShotsImage = 500.0;
// Number of image pairs rendered. The two series pages ask for indexes 0 to 2 and 3 to 5, so this
// has to change together with the seriesPage calls.
constexpr int kMatchSeries = 6;

// Holds the result by reference, so a context must not outlive the result given to
// buildShadowMatchPdf. userName() does not fold its text; callers wrap it in text() for the lane
// flow.
struct MatchPdfContext {
    const ShadowMatchResult& result;
    ShadowPdfFlow flow;
    QString date;

    bool lane() const { return flow == ShadowPdfFlow::lane; }
    QString text(const QString& value) const { return lane() ? pdf::asciiForPdf(value) : value; }
    QString userName() const { return result.userName.isEmpty() ? QStringLiteral("YOU") : result.userName; }
    QString score(double value) const { return result.formatScore(value); }
    // Joins the total and the inner tens, such as 624.3-32x when formatScore gives 624.3 and there
    // are 32 inner tens.
    QString userTotalText() const
    {
        return score(result.userTotal) + QLatin1Char('-') + QString::number(result.userInnerTens)
            + QLatin1Char('x');
    }
};

pdf::PdfTextStyle matchStyle(pdf::PdfFont font, double size)
{
    return pdf::PdfTextStyle { .font = font, .size = size };
}

// A missing list and an index past the end both give an empty series, so callers can ask for six
// series even if fewer were recorded. Only the upper end is checked: the index must not be
// negative.
QList<training::Shot> seriesOf(const std::optional<mode_records::SeriesShots>& series, int index)
{
    return series && index < series->size() ? series->at(index) : QList<training::Shot> {};
}

// A series without shots counts 0, so its table cell still ends in -0x.
int innerTensOf(const std::optional<mode_records::SeriesShots>& series, int index)
{
    int count = 0;
    for (const training::Shot& shot : seriesOf(series, index)) {
        count += shot.isInnerTen ? 1 : 0;
    }
    return count;
}

// The lane renderer takes a whole-number size and no opponent flag, so in that flow both sides go
// through the same call. A missing image is passed on to shadowImageCell and is not an error here.
std::optional<QByteArray> matchTargetImage(
    const MatchPdfContext& context, const QList<training::Shot>& shots, bool opponent, double size)
{
    if (context.lane()) {
        return renderLaneTargetImage(shots, context.result.eventType, static_cast<int>(size));
    }
    return renderModeTargetImage(shots, context.result.eventType, size, opponent);
}

// The title carries the weight 1.0 and takes the spare width, which pushes the event name to the
// right.
pdf::PdfElementPtr matchHeader(const MatchPdfContext& context)
{
    return pdf::pdfColumn({ pdf::pdfRow({ { pdf::pdfText(QStringLiteral("Vidovu Rizod  -  Head-to-Head"),
                                                matchStyle(pdf::PdfFont::helveticaBold, 18)),
                                              1.0 },
                                { pdf::pdfText(context.text(context.result.eventName),
                                    matchStyle(pdf::PdfFont::helveticaBold, 12)) } }),
                              pdf::pdfRule(0.5, Qt::black, 4.0, 8.0) },
        0.0);
}

pdf::PdfElementPtr matchResultBox(const MatchPdfContext& context)
{
    const ShadowMatchResult& r = context.result;
    const QList<pdf::PdfElementPtr> middle {
        pdf::pdfText(
            QStringLiteral("VS"), matchStyle(pdf::PdfFont::helveticaBold, 14), pdf::PdfTextAlign::center),
        pdf::pdfText(r.outcomeWord(), matchStyle(pdf::PdfFont::helveticaBold, 10), pdf::PdfTextAlign::center),
        pdf::pdfText(QStringLiteral("Margin: ") + context.score(r.margin()) + QStringLiteral(" pts"),
            matchStyle(pdf::PdfFont::helvetica, 9), pdf::PdfTextAlign::center),
    };
    // Equal weights keep the VS column in the middle whatever the length of the names. A false
    // userWon can also mean a tie, so the opponent is marked as winner only when isTied is false
    // too.
    const pdf::PdfElementPtr row = pdf::pdfRow(
        {
            { playerResultColumn(pdf::PdfFont::helveticaBold, pdf::PdfFont::helvetica, r.userWon,
                  context.text(context.userName()), context.text(r.userNation), context.userTotalText()),
                1.0 },
            { pdf::pdfColumn(middle, 2.0, false, 0.0), 1.0 },
            { playerResultColumn(pdf::PdfFont::helveticaBold, pdf::PdfFont::helvetica,
                  !r.userWon && !r.isTied, context.text(r.opponent.name),
                  context.text(
                      r.opponent.nation + QStringLiteral("  Rank #") + QString::number(r.opponent.rank)),
                  context.text(r.opponent.total)),
                1.0 },
        },
        0.0, -1.0);
    pdf::PdfBoxStyle box;
    box.border = kMatchResultBorder;
    box.borderWidth = 0.5;
    box.padding = pdf::PdfEdgeInsets::all(10.0);
    box.expand = true;
    return pdf::pdfBox(row, box);
}

pdf::PdfElementPtr seriesTable(const MatchPdfContext& context)
{
    const ShadowMatchResult& r = context.result;
    // Shortened because the names serve as headings of 100 pt columns and again as entries in the
    // 90 pt Winner column.
    const QString user = context.text(compactAthleteName(context.userName()));
    const QString opponent = context.text(compactAthleteName(r.opponent.name));
    const pdf::PdfTextStyle regular = matchStyle(pdf::PdfFont::helvetica, 9);
    const pdf::PdfTextStyle bold = matchStyle(pdf::PdfFont::helveticaBold, 9);
    const QList<double> widths { 50, 100, 100, 90 };
    // Looks up width and alignment by column number, so a cell must be built with the number of
    // the column it is placed in.
    auto cell = [&](int column, const QString& text, const pdf::PdfTextStyle& s) -> pdf::PdfCell {
        return resultTextCell(text, s, widths[column],
            column == 0 ? pdf::PdfAlignment::centerLeft() : pdf::PdfAlignment::center());
    };
    std::vector<std::vector<pdf::PdfCell>> rows;
    const QList<double> opponentSeries = r.opponentSeriesTotals();
    // The longer list sets the number of rows and the shorter side is filled up with 0.0. With six
    // user series and five of the opponent, row 6 compares the user's score with 0.
    const int count = static_cast<int>(std::max(r.userSeries.size(), opponentSeries.size()));
    for (int j = 0; j < count; ++j) {
        const double t = j < r.userSeries.size() ? r.userSeries[j] : 0.0;
        const double v = j < opponentSeries.size() ? opponentSeries[j] : 0.0;
        // Series totals are sums of tenths and may differ by rounding noise, so a gap under 0.01
        // counts as equal; a real gap is at least 0.1. The Winner column tests this first and
        // prints a dash.
        const bool tied = std::abs(t - v) < 0.01;
        const bool userAhead = t > v;
        rows.push_back({ cell(0, QString::number(j + 1), regular),
            cell(1,
                context.score(t) + QLatin1Char('-') + QString::number(innerTensOf(r.userShotsBySeries, j))
                    + QLatin1Char('x'),
                userAhead ? bold : regular),
            cell(2,
                context.score(v) + QLatin1Char('-') + QString::number(innerTensOf(r.opponentShotsBySeries, j))
                    + QLatin1Char('x'),
                !userAhead && !tied ? bold : regular),
            cell(3,
                tied            ? QStringLiteral("-")
                    : userAhead ? user
                                : opponent,
                regular) });
    }
    // The opponent's total is ready-made text, while the user's is put together from numbers. The
    // winner comes from isTied and userWon, not from adding up the rows above.
    rows.push_back({ cell(0, QStringLiteral("Total"), bold), cell(1, context.userTotalText(), bold),
        cell(2, context.text(r.opponent.total), bold),
        cell(3,
            r.isTied        ? QStringLiteral("TIE")
                : r.userWon ? user
                            : opponent,
            bold) });
    // Has to be read before rows is moved into the table. The decoration callback counts the
    // heading as row 0, so six series and the total make 7 entries and the total is row 7.
    const int totalRow = static_cast<int>(rows.size());

    pdf::PdfTableOptions options;
    options.cellPadding = pdf::PdfEdgeInsets::all(0.0);
    options.gridColour = kMatchTableGrid;
    options.gridWidth = 0.5;
    options.repeatHeader = false;
    double tableWidth = 0;
    for (int i = 0; i < widths.size(); ++i) {
        options.columnWidths.insert(i, pdf::PdfColumnWidth::fixed(widths[i]));
        tableWidth += widths[i];
    }
    options.cellDecoration
        = [totalRow](int, const pdf::PdfCell&, int row) -> std::optional<pdf::PdfCellDecoration> {
        if (row == totalRow) {
            return pdf::PdfCellDecoration { .background = kMatchTableHeader };
        }
        return std::nullopt;
    };
    // A frame of 50 + 100 + 100 + 90 = 340 pt between two spaces of equal weight centres the table
    // on the page.
    pdf::PdfBoxStyle frame;
    frame.width = tableWidth;
    pdf::PdfElementPtr table
        = pdf::buildPdfTable({ QStringLiteral("Series"), user, opponent, QStringLiteral("Winner") },
            std::move(rows), regular, bold, kMatchTableHeader, options);
    return pdf::pdfRow(
        { { pdf::pdfSpace(0, 0), 1.0 }, { pdf::pdfBox(table, frame) }, { pdf::pdfSpace(0, 0), 1.0 } });
}

pdf::PdfElementPtr matchNamesLine(const MatchPdfContext& context)
{
    const ShadowMatchResult& r = context.result;
    return pdf::pdfRow({ { pdf::pdfText(context.text(context.userName()),
                               matchStyle(pdf::PdfFont::helveticaBold, 10), pdf::PdfTextAlign::center),
                             1.0 },
        { pdf::pdfText(
              context.text(r.opponent.name + QStringLiteral(" (") + r.opponent.nation + QLatin1Char(')')),
              matchStyle(pdf::PdfFont::helveticaBold, 10), pdf::PdfTextAlign::center),
            1.0 } });
}

struct SeriesImages {
    std::optional<QByteArray> user;
    std::optional<QByteArray> opponent;
};

pdf::PdfElementPtr matchBlock(const QString& label, const SeriesImages& images, const QString& userCaption,
    const QString& opponentCaption, double side)
{
    return pdf::pdfColumn({ pdf::pdfText(label, matchStyle(pdf::PdfFont::helveticaBold, 9)),
                              pdf::pdfRow({ { shadowImageCell(images.user, userCaption, side), 1.0 },
                                  { shadowImageCell(images.opponent, opponentCaption, side), 1.0 } }) },
        2.0);
}

QList<pdf::PdfElementPtr> seriesPage(
    const MatchPdfContext& context, int first, const QList<SeriesImages>& images, double contentHeight)
{
    const ShadowMatchResult& r = context.result;
    QList<pdf::PdfElementPtr> parts { matchHeader(context), matchNamesLine(context) };
    // With a content height of about 515 this gives (515 - 120) / 3 - 30, about 102 pt a side. The
    // floor of 40 keeps the side from becoming tiny or negative if the height shrinks.
    const double side = std::max(40.0, (contentHeight - 120.0) / 3.0 - 30.0);
    const QString dash = QStringLiteral("-");
    // The opponent's series as the result page shows them, in tenths.
    const QList<double> opponentSeries = r.opponentSeriesTotals();
    // value() gives a pair without images past the end of the list, and a series without a total
    // gets a dash, so a short match still fills its three blocks.
    for (int index = first; index < first + 3; ++index) {
        parts.append(matchBlock(QStringLiteral("Series ") + QString::number(index + 1), images.value(index),
            index < r.userSeries.size() ? context.score(r.userSeries[index]) : dash,
            index < opponentSeries.size() ? context.score(opponentSeries[index]) : dash, side));
    }
    return parts;
}

} // namespace

// Only the opponent's name is set; the other name fields keep their defaults.
QString shadowMatchPdfFileName(const ShadowMatchResult& result)
{
    ModePdfNameFields fields;
    fields.opponentName = result.opponent.name;
    return modePdfFileName(ModePdfKind::shadowMatch, fields);
}

QByteArray buildShadowMatchPdf(const ShadowMatchResult& result, ShadowPdfFlow flow)
{
    const MatchPdfContext context { result, flow, modePdfDate() };
    pdf::PdfDocument document;
    const double contentHeight
        = pdf::PdfPageFormat::a4().landscape().height - pdf::PdfEdgeInsets::all(kMatchPageMargin).vertical();
    addShadowPdfPage(document,
        { pdf::pdfColumn({ matchHeader(context), matchResultBox(context), pdf::pdfSpace(0, 10),
            pdf::pdfText(QStringLiteral("Series Comparison"), matchStyle(pdf::PdfFont::helveticaBold, 12),
                pdf::PdfTextAlign::center),
            pdf::pdfSpace(0, 4), seriesTable(context) }) },
        context.date);
    // The summary is the whole document only when both lists are absent. One list is enough to go
    // on, and the other side is then rendered from empty series.
    if (!result.userShotsBySeries && !result.opponentShotsBySeries) {
        return document.save();
    }

    QList<SeriesImages> images;
    QList<training::Shot> allUser;
    QList<training::Shot> allOpponent;
    for (int index = 0; index < kMatchSeries; ++index) {
        const QList<training::Shot> user = seriesOf(result.userShotsBySeries, index);
        const QList<training::Shot> opponent = seriesOf(result.opponentShotsBySeries, index);
        SeriesImages pair;
        pair.user = matchTargetImage(context, user, false, kSeriesImage);
        pair.opponent = matchTargetImage(context, opponent, true, kSeriesImage);
        images.append(pair);
    }
    // Runs over the whole list and not just six series, so the combined image holds each recorded
    // shot. value_or returns a temporary, which the range-for keeps alive until the loop ends.
    for (const QList<training::Shot>& series :
        result.userShotsBySeries.value_or(mode_records::SeriesShots {})) {
        allUser += series;
    }
    for (const QList<training::Shot>& series :
        result.opponentShotsBySeries.value_or(mode_records::SeriesShots {})) {
        allOpponent += series;
    }
    const SeriesImages all { matchTargetImage(context, allUser, false, kAllMatchShotsImage),
        matchTargetImage(context, allOpponent, true, kAllMatchShotsImage) };
    addShadowPdfPage(document, seriesPage(context, 0, images, contentHeight), context.date);
    addShadowPdfPage(document, seriesPage(context, 3, images, contentHeight), context.date);
    // One pair of images has this page to itself, so the side is about 515 - 150 = 365 pt and
    // never below 60.
    addShadowPdfPage(document,
        { matchHeader(context), matchNamesLine(context),
            matchBlock(QStringLiteral("All 60 Shots"), all, context.userTotalText(),
                context.text(result.opponent.total), std::max(60.0, contentHeight - 150.0)) },
        context.date);
    return document.save();
}

// The bytes are complete before saveModeResultPdf is called, so a failing writer throws before a
// file is saved.
pdf::SavedFile exportShadowMatchPdf(const ShadowMatchResult& result)
{
    return saveModeResultPdf(
        buildShadowMatchPdf(result, ShadowPdfFlow::desktop), shadowMatchPdfFileName(result));
}

} // namespace tarvex::mode_records
