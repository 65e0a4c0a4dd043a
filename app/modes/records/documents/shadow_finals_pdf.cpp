/*
 * Builds the head-to-head PDF of a shadow finals: a result page with a stage table, three pages of
 * target pairs by stage and a last page with all shots together. buildShadowFinalsPdf first
 * renders the pictures, then lays out pages that look them up by stage index, and returns the
 * bytes. A ShadowPdfContext passed to the helpers carries the result, the flow and the date, so
 * one document keeps to one flow. The flows differ in text folding, tie band, table columns,
 * picture rendering and the grouping of stages.
 */
#include "modes/records/documents/shadow_finals_pdf.h"

#include "modes/historical/chooser_loads.h"
#include "modes/records/documents/mode_result_pdf_parts.h"
#include "pdf/ascii_for_pdf.h"
#include "pdf/pdf_document.h"
#include "pdf/pdf_pages.h"
#include "pdf/pdf_table.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tarvex::mode_records
{

namespace
{

using mode_records::ShadowFinalsResult;
using mode_records::ShadowFinalsStageResult;

const QColor kTableGrid { 0xE0, 0xE0, 0xE0 };
const QColor kTableHeader { 0xE5, 0xE7, 0xEB };
const QColor kGroupRow { 0xF3, 0xF4, 0xF6 };
const QColor kResultBorder { 0xBD, 0xBD, 0xBD };
// Must equal the margin that addShadowPdfPage sets for itself, because the height left for
// pictures is worked out from this one.
constexpr double kPageMargin = 40.0;
// Side in pixels, not page points. A page of three stages prints the picture about 102 points
// wide, so 400 pixels give close to four pixels per point.
constexpr double kStageImage = 400.0;
constexpr double kAllShotsImage = 500.0;

// Lives for one build. It holds the result by reference, so the result must outlive it.
struct ShadowPdfContext {
    const ShadowFinalsResult& result;
    ShadowPdfFlow flow;
    QString date;

    bool lane() const { return flow == ShadowPdfFlow::lane; }
    QString text(const QString& value) const { return lane() ? pdf::asciiForPdf(value) : value; }
    QString userName() const { return result.userName.isEmpty() ? QStringLiteral("YOU") : result.userName; }
};

QString oneDecimal(double value)
{
    return oneDecimalText(value);
}

pdf::PdfTextStyle style(pdf::PdfFont font, double size)
{
    return pdf::PdfTextStyle { .font = font, .size = size };
}

// "user", "opp" or "tie" by the flow's band.
QString stageWinnerOf(const ShadowFinalsStageResult& stage, ShadowPdfFlow flow)
{
    const double d = stage.userScore - stage.opponentScore;
    // The desktop band is half of one printed decimal step, so 20.84 against 20.80, both printed
    // as 20.8, is a tie. The lane band only absorbs floating-point rounding, so there the same
    // scores give "user".
    const double band = flow == ShadowPdfFlow::lane ? 1e-9 : 0.05;
    if (std::abs(d) < band) {
        return QStringLiteral("tie");
    }
    if (flow == ShadowPdfFlow::desktop) {
        return d > band ? QStringLiteral("user") : QStringLiteral("opp");
    }
    return d > 0 ? QStringLiteral("user") : QStringLiteral("opp");
}

// Stages count from 0, so index 7 is the eighth stage and carries bronze, and a later one gold.
// The desktop adds the medal after two spaces; the lane adds it in brackets, and only for the
// table. stageColumnWidth has to ask for the same form that the table prints.
QString medalLabel(int stageIndex, ShadowPdfFlow flow, bool forTable)
{
    const QString label = mode_records::stageLabel(stageIndex);
    if (stageIndex < 7) {
        return label;
    }
    const QString medal = stageIndex == 7 ? QStringLiteral("Bronze") : QStringLiteral("Gold");
    if (flow == ShadowPdfFlow::desktop) {
        return label + QStringLiteral("  ") + medal;
    }
    return forTable ? label + QStringLiteral("  (") + medal + QLatin1Char(')') : label;
}

std::optional<QByteArray> targetImage(
    const ShadowPdfContext& context, const QList<training::Shot>& shots, bool opponent, double size)
{
    if (context.lane()) {
        return renderLaneTargetImage(shots, context.result.event, static_cast<int>(size));
    }
    return renderModeTargetImage(shots, context.result.event, size, opponent);
}

pdf::PdfElementPtr header(const ShadowPdfContext& context)
{
    return pdf::pdfColumn(
        { pdf::pdfRow({ { pdf::pdfText(
                         QStringLiteral("Rizuro Vorize  -  Head-to-Head"), style(pdf::PdfFont::helveticaBold, 18)),
                       1.0 },
              { pdf::pdfText(context.text(context.result.title), style(pdf::PdfFont::helveticaBold, 12)) } }),
            pdf::pdfRule(0.5, Qt::black, 4.0, 8.0) },
        0.0);
}

pdf::PdfElementPtr resultBox(const ShadowPdfContext& context)
{
    const ShadowFinalsResult& r = context.result;
    QString opponentSub = r.opponent.nation;
    if (context.lane()) {
        // The year is the first four characters of the date, which assumes a date that starts with
        // it; a shorter text leaves the year out.
        opponentSub += QStringLiteral("  GOLD  ")
            + (r.opponent.date.size() >= 4 ? r.opponent.date.left(4) : QString());
    }
    const QString outcome = r.isWin ? QStringLiteral("WIN")
        : r.isTied                  ? QStringLiteral("TIE")
                                    : QStringLiteral("LOSS");
    QList<pdf::PdfElementPtr> middle { pdf::pdfText(QStringLiteral("VS"), style(pdf::PdfFont::helveticaBold, 14),
                                      pdf::PdfTextAlign::center),
        pdf::pdfText(outcome, style(pdf::PdfFont::helveticaBold, 10), pdf::PdfTextAlign::center),
        pdf::pdfText(QStringLiteral("Margin: ") + signedDelta(r.margin) + QStringLiteral(" pts"),
            style(pdf::PdfFont::helvetica, 9), pdf::PdfTextAlign::center) };
    if (context.lane()) {
        middle.append(pdf::pdfText(QStringLiteral("Closest: ") + oneDecimal(r.closestMargin)
                + QStringLiteral(" (shot ") + QString::number(r.closestMarginShot) + QLatin1Char(')'),
            style(pdf::PdfFont::helvetica, 8), pdf::PdfTextAlign::center));
    }
    // The opponent's total is highlighted only on a loss. A tie leaves both totals plain, which is
    // why a mere !isWin is not enough.
    QList<pdf::PdfElementPtr> lines { pdf::pdfRow(
        {
            { playerResultColumn(pdf::PdfFont::helveticaBold, pdf::PdfFont::helvetica, r.isWin,
                  context.text(context.userName()), context.text(r.userNation),
                  context.text(oneDecimal(r.userTotal))),
                1.0 },
            { pdf::pdfColumn(middle, 2.0, false, 0.0), 1.0 },
            { playerResultColumn(pdf::PdfFont::helveticaBold, pdf::PdfFont::helvetica, !r.isWin && !r.isTied,
                  context.text(r.opponent.name), context.text(opponentSub),
                  context.text(oneDecimal(r.opponentTotal))),
                1.0 },
        },
        0.0, -1.0) };
    // These lines go without context.text because only the desktop, which folds nothing, gets
    // here.
    if (!context.lane()) {
        lines.append(pdf::pdfSpace(0, 8));
        lines.append(pdf::pdfText(historical::englishCompetitionTitle(r.opponent.competition),
            style(pdf::PdfFont::helveticaBold, 9), pdf::PdfTextAlign::center));
        lines.append(pdf::pdfText(r.opponent.city + QStringLiteral(", ") + r.opponent.country
                + QStringLiteral("  -  ") + r.opponent.date,
            style(pdf::PdfFont::helvetica, 8), pdf::PdfTextAlign::center));
    }
    pdf::PdfBoxStyle box;
    box.border = kResultBorder;
    box.borderWidth = 0.5;
    box.padding = pdf::PdfEdgeInsets::all(10.0);
    box.expand = true;
    return pdf::pdfBox(pdf::pdfColumn(lines, 0.0), box);
}

// The stage column as wide as its widest label, and never narrower than its nominal width: a label
// broken over two lines ("ELIMINATIO" over "N") reads as two rows.
double stageColumnWidth(const ShadowPdfContext& context, const pdf::PdfDocument& document, double nominal,
    const pdf::PdfTextStyle& regular, const pdf::PdfTextStyle& bold)
{
    // Words set in bold are measured in bold and stage labels in regular, as the table prints
    // them, because the two fonts differ in width. With a widest text of 62.3 points the result is
    // ceil(75.3) = 76: more than the lane's nominal 70, but less than the desktop's 80, which then
    // stays.
    double widest = 0.0;
    for (const QString& word : { QStringLiteral("Stage"), QStringLiteral("Total"),
             QStringLiteral("FIRST STAGE"), QStringLiteral("ELIMINATION") }) {
        widest = std::max(widest, document.textWidth(word, bold));
    }
    for (const ShadowFinalsStageResult& stage : context.result.stageResults) {
        widest
            = std::max(widest, document.textWidth(medalLabel(stage.stageIndex, context.flow, true), regular));
    }
    // The cell's padding of 6 on each side, and a point so a label of the exact width is not broken.
    return std::max(nominal, std::ceil(widest + 13.0));
}

pdf::PdfElementPtr stageTable(const ShadowPdfContext& context, const pdf::PdfDocument& document)
{
    const ShadowFinalsResult& r = context.result;
    const bool lane = context.lane();
    const QString user = context.text(userShortName(r));
    const QString opponent = context.text(opponentShortName(r));
    const pdf::PdfTextStyle regular = style(pdf::PdfFont::helvetica, 9);
    const pdf::PdfTextStyle bold = style(pdf::PdfFont::helveticaBold, 9);
    const double stageWidth = stageColumnWidth(context, document, lane ? 70 : 80, regular, bold);
    // Widths, headers and the cells of each row must agree in number: five on the lane, four on
    // the desktop, which has no Shots column. A column added to one has to be added to the others.
    const QList<double> widths
        = lane ? QList<double> { stageWidth, 40, 100, 100, 90 } : QList<double> { stageWidth, 100, 100, 90 };
    auto cell = [&](int column, const QString& text, const pdf::PdfTextStyle& s) -> pdf::PdfCell {
        return resultTextCell(
            text, s, widths[column], column == 0 ? pdf::PdfAlignment::centerLeft() : pdf::PdfAlignment::center());
    };
    QStringList headers { QStringLiteral("Stage") };
    if (lane) {
        headers << QStringLiteral("Shots");
    }
    headers << user << opponent << QStringLiteral("Winner");
    std::vector<std::vector<pdf::PdfCell>> rows;
    std::vector<bool> shaded;
    // The word sits in the first column and empty cells fill the rest, so the row has as many
    // cells as the others. rows and shaded must grow together, here and below, since the
    // decoration looks up a row by its position in shaded.
    auto groupRow = [&](const QString& word) {
        std::vector<pdf::PdfCell> row { cell(0, word, bold) };
        for (int c = 1; c < widths.size(); ++c) {
            row.push_back(cell(c, QString(), regular));
        }
        rows.push_back(std::move(row));
        shaded.push_back(true);
    };
    for (const ShadowFinalsStageResult& stage : r.stageResults) {
        // The headings hang on the stage indexes 0 and 2, so they land in the right place only
        // while stageResults is in stage order; without a stage 2 its heading is left out.
        if (lane && stage.stageIndex == 0) {
            groupRow(QStringLiteral("FIRST STAGE"));
        }
        if (lane && stage.stageIndex == 2) {
            groupRow(QStringLiteral("ELIMINATION"));
        }
        const QString winner = stageWinnerOf(stage, context.flow);
        std::vector<pdf::PdfCell> row { cell(0, medalLabel(stage.stageIndex, context.flow, true), regular) };
        int c = 1;
        if (lane) {
            row.push_back(cell(c++, QString::number(stage.shotCount), regular));
        }
        row.push_back(
            cell(c++, oneDecimal(stage.userScore), winner == QLatin1String("user") ? bold : regular));
        row.push_back(
            cell(c++, oneDecimal(stage.opponentScore), winner == QLatin1String("opp") ? bold : regular));
        row.push_back(cell(c++,
            winner == QLatin1String("tie")        ? QStringLiteral("-")
                : winner == QLatin1String("user") ? user
                                                  : opponent,
            regular));
        rows.push_back(std::move(row));
        shaded.push_back(false);
    }
    std::vector<pdf::PdfCell> total { cell(0, QStringLiteral("Total"), bold) };
    int c = 1;
    if (lane) {
        total.push_back(cell(c++, QStringLiteral("24"), bold));
    }
    total.push_back(cell(c++, oneDecimal(r.userTotal), bold));
    total.push_back(cell(c++, oneDecimal(r.opponentTotal), bold));
    // The overall outcome comes from the result's own flags, not from stageWinnerOf, so the stage
    // tie bands have no say in it.
    total.push_back(cell(c++, r.isTied ? QStringLiteral("TIE") : r.isWin ? user : opponent, bold));
    rows.push_back(std::move(total));
    // Taken after the total is added and before rows is moved away. The header counts as row 0, so
    // the number of body rows is also the row number of the last one. Nine stages on the lane make
    // 9 + 2 headings + 1 total = 12, and the total is row 12.
    const std::size_t totalRow = rows.size();
    shaded.push_back(true);

    pdf::PdfTableOptions options;
    // resultTextCell already pads its text inside the column width; padding set here would come on
    // top of that.
    options.cellPadding = pdf::PdfEdgeInsets::all(0.0);
    options.gridColour = kTableGrid;
    options.gridWidth = 0.5;
    options.repeatHeader = false;
    for (int i = 0; i < widths.size(); ++i) {
        options.columnWidths.insert(i, pdf::PdfColumnWidth::fixed(widths[i]));
    }
    // Row 1 is the first body row, hence the minus one. Row 0 would become a huge unsigned index
    // and fail the range test, so it gets no decoration here. shaded is captured by value, so the
    // callback does not depend on this function's locals.
    options.cellDecoration
        = [shaded, totalRow](int, const pdf::PdfCell&, int row) -> std::optional<pdf::PdfCellDecoration> {
        const std::size_t index = static_cast<std::size_t>(row - 1);
        if (index < shaded.size() && shaded[index]) {
            return pdf::PdfCellDecoration { .background
                = static_cast<std::size_t>(row) == totalRow ? kTableHeader : kGroupRow };
        }
        return std::nullopt;
    };
    double tableWidth = 0;
    for (double w : widths) {
        tableWidth += w;
    }
    pdf::PdfBoxStyle frame;
    frame.width = tableWidth;
    pdf::PdfElementPtr table = pdf::buildPdfTable(headers, std::move(rows), regular, bold, kTableHeader, options);
    // Two empty cells of equal weight share the spare width on either side, which centres the box.
    // This needs the box to have a fixed width, for example 80 + 100 + 100 + 90 = 370 on the
    // desktop.
    return pdf::pdfRow({ { pdf::pdfSpace(0, 0), 1.0 }, { pdf::pdfBox(table, frame) }, { pdf::pdfSpace(0, 0), 1.0 } });
}

struct StageImages {
    std::optional<QByteArray> user;
    std::optional<QByteArray> opponent;
};

pdf::PdfElementPtr namesLine(const ShadowPdfContext& context)
{
    const ShadowFinalsResult& r = context.result;
    return pdf::pdfRow({ { pdf::pdfText(context.text(context.userName()), style(pdf::PdfFont::helveticaBold, 10),
                          pdf::PdfTextAlign::center),
                        1.0 },
        { pdf::pdfText(context.text(r.opponent.name + QStringLiteral(" (") + r.opponent.nation + QLatin1Char(')')),
              style(pdf::PdfFont::helveticaBold, 10), pdf::PdfTextAlign::center),
            1.0 } });
}

pdf::PdfElementPtr block(const QString& label, const StageImages& images, const QString& userCaption,
    const QString& opponentCaption, double side)
{
    return pdf::pdfColumn({ pdf::pdfText(label, style(pdf::PdfFont::helveticaBold, 9)),
                         pdf::pdfRow({ { shadowImageCell(images.user, userCaption, side), 1.0 },
                             { shadowImageCell(images.opponent, opponentCaption, side), 1.0 } }) },
        2.0);
}

// Callers must name at least one stage, since the picture side is divided by their number. With
// about 515 points of content height, four stages give (515 - 120) / 4 - 30, about 69 points a
// side, and two give about 168. The 30 is held back from each block's share, and no side falls
// below 40.
QList<pdf::PdfElementPtr> stagePage(const ShadowPdfContext& context, const QString& heading,
    const QList<int>& stages, const QList<StageImages>& images, double contentHeight)
{
    QList<pdf::PdfElementPtr> parts { header(context) };
    if (!heading.isEmpty()) {
        parts.append(pdf::pdfText(heading, style(pdf::PdfFont::helveticaBold, 11)));
    }
    parts.append(namesLine(context));
    // Each block takes an equal share of what header, names and footer leave.
    const double side = std::max(40.0, (contentHeight - 120.0) / stages.size() - 30.0);
    for (int stage : stages) {
        // A stage without a result still gets its block, with dashes for the scores. The pointer
        // aims into context.result, which nothing here changes. If two results share an index, the
        // later one is used.
        const ShadowFinalsStageResult* result = nullptr;
        for (const ShadowFinalsStageResult& s : context.result.stageResults) {
            if (s.stageIndex == stage) {
                result = &s;
            }
        }
        const QString label = context.lane() ? (result ? mode_records::stageLabel(stage) : QString())
                                             : medalLabel(stage, context.flow, false);
        const QString dash = QStringLiteral("-");
        parts.append(block(label, images.value(stage), result ? oneDecimal(result->userScore) : dash,
            result ? oneDecimal(result->opponentScore) : dash, side));
    }
    return parts;
}

// A stage past the end of the list counts as one without shots, so a result with fewer stages
// still fills the document.
QList<training::Shot> stageShots(const QList<QList<training::Shot>>& stages, int stage)
{
    return stage < stages.size() ? stages[stage] : QList<training::Shot> {};
}

} // namespace

QByteArray buildShadowFinalsPdf(const ShadowFinalsResult& result, ShadowPdfFlow flow)
{
    // The date is read once, so pages built across midnight still carry the same one.
    const ShadowPdfContext context { result, flow, modePdfDate() };
    QList<StageImages> images;
    QList<training::Shot> allUser;
    QList<training::Shot> allOpponent;
    // One pair is appended per stage, even when its pictures are empty, so that a position in
    // images equals the stage index stagePage looks up.
    for (int stage = 0; stage < mode_records::kShadowStageCount; ++stage) {
        const QList<training::Shot> user = stageShots(result.userStageShots, stage);
        const QList<training::Shot> opponent = stageShots(result.opponentStageShots, stage);
        allUser += user;
        allOpponent += opponent;
        StageImages pair;
        pair.user = targetImage(context, user, false, kStageImage);
        pair.opponent = targetImage(context, opponent, true, kStageImage);
        images.append(pair);
    }
    const StageImages all { targetImage(context, allUser, false, kAllShotsImage),
        targetImage(context, allOpponent, true, kAllShotsImage) };

    pdf::PdfDocument document;
    const double contentHeight
        = pdf::PdfPageFormat::a4().landscape().height - pdf::PdfEdgeInsets::all(kPageMargin).vertical();
    addShadowPdfPage(document,
        { pdf::pdfColumn({ header(context), resultBox(context), pdf::pdfSpace(0, 10),
            pdf::pdfText(QStringLiteral("Stage Comparison"), style(pdf::PdfFont::helveticaBold, 12),
                pdf::PdfTextAlign::center),
            pdf::pdfSpace(0, 4), stageTable(context, document) }) },
        context.date);
    // The lane spreads nine stages evenly, three to a page, and passes no heading. The desktop
    // follows the phases with 2, 4 and 3 stages, so its pictures change size from page to page.
    if (context.lane()) {
        addShadowPdfPage(document, stagePage(context, {}, { 0, 1, 2 }, images, contentHeight), context.date);
        addShadowPdfPage(document, stagePage(context, {}, { 3, 4, 5 }, images, contentHeight), context.date);
        addShadowPdfPage(document, stagePage(context, {}, { 6, 7, 8 }, images, contentHeight), context.date);
    } else {
        addShadowPdfPage(document,
            stagePage(context, QStringLiteral("FIRST STAGE"), { 0, 1 }, images, contentHeight), context.date);
        addShadowPdfPage(document,
            stagePage(
                context, QStringLiteral("ELIMINATION  -  S3..S6"), { 2, 3, 4, 5 }, images, contentHeight),
            context.date);
        addShadowPdfPage(document,
            stagePage(context, QStringLiteral("ELIMINATION  -  S7..S9  (S8=BRONZE, S9=GOLD)"), { 6, 7, 8 },
                images, contentHeight),
            context.date);
    }
    QList<pdf::PdfElementPtr> last { header(context) };
    if (!context.lane()) {
        last.append(pdf::pdfText(QStringLiteral("All 24 Shots"), style(pdf::PdfFont::helveticaBold, 11)));
    }
    last.append(namesLine(context));
    // The single pair gets what is left after 150 points for everything else: about 515 - 150 =
    // 365 points a side.
    last.append(block(QStringLiteral("All 24 Shots"), all, oneDecimal(result.userTotal),
        oneDecimal(result.opponentTotal), std::max(60.0, contentHeight - 150.0)));
    addShadowPdfPage(document, last, context.date);
    return document.save();
}

// The document is complete before saving starts, so an exception while building it leaves no file
// behind.
pdf::SavedFile exportShadowFinalsPdf(const ShadowFinalsResult& result)
{
    return saveModeResultPdf(
        buildShadowFinalsPdf(result, ShadowPdfFlow::desktop), shadowFinalsPdfFileName(result));
}

} // namespace tarvex::mode_records
