/*
 * Builds the score sheets of one relay as a PDF, two A4 pages for each shooter, and writes it to
 * the relay reports folder. For each assignment, generateRelayScoresheets reads the player,
 * corrections, transfers and shots, and deriveSheet sorts them into a SheetData. The summary and
 * detail pages then only read that and the SheetContext shared by the whole run. The overall total
 * is the one stored on the assignment, while series totals, inner tens and shot counts are worked
 * out from the shots. A failure while building one shooter's pages becomes an error page and the
 * run goes on, but a failed read ends the run.
 */
#include "reports/competition/relay_score_sheet.h"

#include "competition/competition_documents.h"
#include "competition/competition_labels.h"
#include "competition/competition_repository.h"
#include "pdf/pdf_pages.h"
#include "pdf/pdf_table.h"
#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "reports/competition/competition_pdf_support.h"
#include "reports/competition/relay_results_pdf.h"
#include "reports/pdf_competition_blocks.h"

#include <QDir>
#include <QLocale>
#include <QPointer>
#include <QSet>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <stdexcept>

namespace tarvex::competition_reports
{

using namespace tarvex::reports;
using namespace tarvex::pdf;
using competition::Assignment;
using competition::Competition;
using competition::CompPlayer;
using competition::CompShot;
using competition::Relay;
using competition::RelayGroup;

namespace
{

const QColor kSheetBlue { 0x15, 0x65, 0xC0 };
const QColor kSheetBorder { 0xBD, 0xBD, 0xBD };
const QColor kSheetGrey { 0x75, 0x75, 0x75 };
const QColor kSheetLightGrey { 0x9E, 0x9E, 0x9E };
const QColor kSheetDark { 0x42, 0x42, 0x42 };
const QColor kSheetStripe { 0xF4, 0xF4, 0xF4 };
const QColor kShotStripe { 0xF8, 0xF8, 0xF8 };
const QColor kSheetAmber { 0xFF, 0xF8, 0xE1 };
const QColor kSheetOrange { 0xFF, 0x98, 0x00 };
const QColor kSheetOrangeRed { 0xFF, 0x57, 0x22 };
const QColor kTransferFill { 0xFF, 0xF3, 0xE0 };
const QColor kOutFill { 0xFF, 0xEB, 0xEE };
const QColor kOutText { 0xF4, 0x43, 0x36 };
// The fourth number is the alpha, 32 of 255 or about 13 %, so the text over the large mark stays
// readable.
const QColor kMarkRed { 0xF4, 0x43, 0x36, 32 };
// The page margins, sheetBodyWidth and fixedPage all use this one value. If they differed, the
// widths measured would not be the widths drawn, and the foot would land in the wrong place.
constexpr double kSheetMargin = 24.0;

// Paints a large turned mark behind the page's content.
class MarkedPage final : public PdfElement
{
public:
    MarkedPage(PdfElementPtr content, QString mark)
        : m_content(std::move(content))
        , m_mark(std::move(mark))
    {
    }

    // Gives the content's own size, so wrapping a page in the mark does not move anything on it.
    QSizeF measure(const PdfDocument& document, double maxWidth) const override
    {
        return m_content->measure(document, maxWidth);
    }

    // The mark is drawn first so that the content lies over it. It is centred on the whole canvas,
    // not on the box, and so ignores the margins.
    void paint(PdfCanvas& canvas, const QRectF& box) const override
    {
        const QSizeF page = canvas.size();
        canvas.drawTurnedText(
            m_mark, boldText(120, kMarkRed), QPointF(page.width() / 2.0, page.height() / 2.0), 0.3);
        m_content->paint(canvas, box);
    }

private:
    PdfElementPtr m_content;
    QString m_mark;
};

// What one shooter's two pages print, filled by deriveSheet and not changed afterwards. The shot
// lists overlap: counted is allMatch without the voided shots, and series holds the counted shots
// once more, grouped.
struct SheetData {
    Assignment assignment;
    CompPlayer player;
    QList<Json> corrections;
    QList<Json> transfers;
    QList<CompShot> counted;
    QList<CompShot> allMatch;
    QList<CompShot> sighters;
    // Keyed by series number; the ordered map is what makes the rows of the series table come out
    // in ascending order.
    std::map<int, QList<CompShot>> series;
    // The sum of the penalty corrections, used for the small note under the total. Nothing is
    // subtracted with it here.
    double penalty = 0.0;
    // Both flags come from the one status of the assignment, so at most one of them is true.
    bool dns = false;
    bool dnf = false;
};

// Everything that is the same on all sheets of a run. The time is taken once, so the banner and
// the footers of all pages show the same moment.
struct SheetContext {
    Competition competition;
    Relay relay;
    QString groupLabel;
    bool decimal = false;
    bool inProgress = false;
    std::optional<QByteArray> logo;
    QDateTime now;
};

QString bibText(const CompPlayer& player)
{
    return player.bibNumber ? QString::number(*player.bibNumber) : QStringLiteral("-");
}

QString oneDecimal(double value)
{
    return QString::number(value, 'f', 1);
}

// Rounds to the nearest whole number rather than cutting: 9.6 would print as "10".
QString wholeText(double value)
{
    return QString::number(value, 'f', 0);
}

QString scoreOf(const CompShot& shot, bool decimal)
{
    return decimal ? oneDecimal(shot.decimalScore) : wholeText(shot.score);
}

// Builds for instance "<group> - Relay 2 · 09:30 · Day 1". A missing time or day and an empty one
// are treated alike, and the optional is read only once its text is known not to be empty.
QString relayLine(const SheetContext& context)
{
    QString line = context.groupLabel + QStringLiteral(" - Relay %1").arg(context.relay.relayNumber);
    if (!context.relay.scheduledTime.value_or(QString()).isEmpty()) {
        line += QStringLiteral(" \u00B7 ") + *context.relay.scheduledTime;
    }
    if (!context.relay.dayLabel.value_or(QString()).isEmpty()) {
        line += QStringLiteral(" \u00B7 ") + *context.relay.dayLabel;
    }
    return line;
}

// An end reason as the End Relay dialog's choice named it; any other text as it was stored.
QString endReasonText(const QString& reason)
{
    // The comparison is exact, so "DNF" in capitals is not found here and falls through to the
    // stored text.
    static const QList<std::pair<QString, QString>> labels { { QStringLiteral("dns"), QStringLiteral("DNS") },
        { QStringLiteral("dnf"), QStringLiteral("DNF") },
        { QStringLiteral("withdrawn"), QStringLiteral("Withdrawn") },
        { QStringLiteral("equipment"), QStringLiteral("Equipment") },
        { QStringLiteral("medical"), QStringLiteral("Medical") },
        { QStringLiteral("disqualified"), QStringLiteral("Disqualified") } };
    for (const auto& [value, label] : labels) {
        if (reason == value) {
            return label;
        }
    }
    return reason;
}

// The page body's width.
double sheetBodyWidth()
{
    return PdfPageFormat::a4().width - 2 * kSheetMargin;
}

// A text at its own width, or wrapped inside widest when it is longer: a very long name never
// pushes the texts beside it into a column one letter wide.
PdfElementPtr cappedText(
    const PdfDocument& document, const QString& text, const PdfTextStyle& style, double widest)
{
    if (document.textWidth(text, style) <= widest) {
        return pdfText(text, style);
    }
    PdfBoxStyle box;
    box.width = widest;
    return pdfBox(pdfText(text, style), box);
}

// The relay line takes the width that the identity box leaves. The 12 taken off the widest text is
// twice the box's padding of 6, so that the box as a whole, not just its text, stays within half
// the row.
PdfElementPtr identityRow(const PdfDocument& document, const SheetContext& context, const SheetData& data)
{
    QStringList whereFrom;
    for (const std::optional<QString>& part : { data.player.club, data.player.district }) {
        if (!part.value_or(QString()).isEmpty()) {
            whereFrom.append(*part);
        }
    }
    // The identity box keeps at most half the row; the relay line has the rest.
    const double widest = sheetBodyWidth() / 2 - 12.0;
    QList<PdfElementPtr> lines { pdfText(QStringLiteral("BIB: ") + bibText(data.player), boldText(14)),
        cappedText(document, data.player.name, boldText(11), widest) };
    if (!whereFrom.isEmpty()) {
        lines.append(
            cappedText(document, whereFrom.join(QStringLiteral(" | ")), plainText(8, kSheetGrey), widest));
    }
    lines.append(pdfText(
        QStringLiteral("Lane: %1  |  BIB: %2").arg(data.assignment.laneNumber).arg(bibText(data.player)),
        plainText(8)));
    PdfBoxStyle box;
    box.border = kSheetBorder;
    box.borderWidth = 1.0;
    box.radius = 4.0;
    box.padding = PdfEdgeInsets::all(6.0);
    return pdfRow({ { pdfText(relayLine(context), boldText(10, kSheetBlue)), 1.0 }, { pdfSpace(8.0, 0.0) },
        { pdfBox(pdfColumn(lines, 1.0, false, 1.0), box) } });
}

PdfElementPtr notice(const QString& text, const PdfTextStyle& style, const QColor& fill)
{
    PdfBoxStyle box;
    box.background = fill;
    box.radius = 3.0;
    box.padding = PdfEdgeInsets::symmetric(8.0, 4.0);
    box.expand = true;
    return pdfBox(pdfText(text, style), box);
}

PdfElementPtr faint(const QString& text)
{
    return pdfText(text, plainText(8, kSheetLightGrey));
}

// One row for each series that has counted shots and one column for each shot of the longest
// series. The sums are made here from the shots, apart from the total stored on the assignment.
PdfElementPtr seriesTable(const SheetContext& context, const SheetData& data)
{
    if (data.series.empty()) {
        return faint(QStringLiteral("No match shots recorded"));
    }
    // With series of 10, 10 and 4 shots this becomes 10, and the third row gets six blank cells.
    int widest = 0;
    for (const auto& [number, shots] : data.series) {
        widest = std::max(widest, static_cast<int>(shots.size()));
    }
    QStringList headers { QStringLiteral("Series") };
    for (int i = 1; i <= widest; ++i) {
        headers.append(QString::number(i));
    }
    headers << QStringLiteral("Total") << QStringLiteral("X");
    std::vector<std::vector<PdfCell>> rows;
    QList<std::pair<QString, PdfTextStyle>> totals;
    for (const auto& [number, shots] : data.series) {
        std::vector<PdfCell> row { QStringLiteral("S%1").arg(number) };
        // Both sums are kept whatever the mode, because totalText takes the whole and the decimal
        // figure and chooses the form by the flag.
        double integer = 0.0;
        double decimal = 0.0;
        int tens = 0;
        for (int i = 0; i < widest; ++i) {
            if (i < shots.size()) {
                const CompShot& shot = shots.at(i);
                row.emplace_back(scoreOf(shot, context.decimal));
                integer += shot.score;
                decimal += shot.decimalScore;
                tens += isInnerTenScore(shot.decimalScore) ? 1 : 0;
            } else {
                // The blank cell holds the place; without it Total and X would slide under the
                // shot numbers.
                row.emplace_back(QString());
            }
        }
        const QString total = totalText(integer, decimal, context.decimal);
        totals.append({ total, plainText(8) });
        row.emplace_back(total);
        row.emplace_back(QString::number(tens));
        rows.push_back(std::move(row));
    }
    PdfTableOptions options;
    options.headerHeight = 18.0;
    options.cellHeight = 18.0;
    options.cellAlignment = PdfAlignment::center();
    options.columnAlignments = { { 0, PdfAlignment::centerLeft() } };
    // A series of ten tens in whole numbers ("100 (104.5)") is wider than an even share of the row:
    // the total keeps its one line.
    const double totalWidth = figureColumnWidth(PdfDocument(), totals, 6.0, 0.0);
    // Column 0 is the series label and widest + 1 the total. The total gets at least an even share
    // of the rest, which is divided by widest + 2 for the shots, the total and X: with ten shots
    // that is 12 shares. It grows beyond the share when its longest text needs more.
    options.columnWidths = { { 0, PdfColumnWidth::fixed(34.0) },
        { widest + 1,
            PdfColumnWidth::fixed(std::max(totalWidth, (sheetBodyWidth() - 34.0) / (widest + 2))) } };
    options.cellPadding = PdfEdgeInsets::symmetric(3.0, 2.0);
    options.cellDecoration = [](int, const PdfCell&, int row) -> std::optional<PdfCellDecoration> {
        if (row % 2 == 1) {
            return PdfCellDecoration { kSheetStripe, std::nullopt, 0.0 };
        }
        return std::nullopt;
    };
    return buildPdfTable(headers, std::move(rows), plainText(8), boldText(7, Qt::white), kSheetDark, options);
}

// A missing key, a null and a value of another kind all give the dash; the number is read only
// after the check that it is one.
QString optionalDecimal(const Json& row, const char* key)
{
    const auto it = row.find(key);
    if (it == row.end() || !it->is_number()) {
        // A record without the score says so rather than inventing one.
        return QStringLiteral("\u2014");
    }
    return oneDecimal(it->get<double>());
}

// Chooses the wording by the type of the correction. An override of shot 12 reads "Shot #12: 9.4 →
// 10.1 (reason) - Authorized by: name (role)", with the role left out when empty. A penalty names
// no shot, since it belongs to the whole result.
QString correctionLine(const Json& row)
{
    const QString type = rowText(row, "correctionType");
    const QString reason = rowText(row, "reason");
    const qint64 shot = rowInt(row, "shotNumber");
    QString line;
    if (type == QStringLiteral("penalty")) {
        // The typed reason goes in with the last arg call in each of these branches. A "%2" inside
        // it is therefore printed as it is and not filled in by a later call.
        line = QStringLiteral("PENALTY: %1 points (%2)").arg(wholeText(rowReal(row, "newScore")), reason);
    } else if (type == QStringLiteral("note")) {
        line = QStringLiteral("Shot #%1 \u2014 JURY NOTE: %2").arg(shot).arg(reason);
    } else if (type == QStringLiteral("override")) {
        line = QStringLiteral("Shot #%1: %2 \u2192 %3 (%4)")
                   .arg(shot)
                   .arg(optionalDecimal(row, "originalDecimalScore"), optionalDecimal(row, "newDecimalScore"),
                       reason);
    } else {
        // This branch takes the void corrections and also any type not named above.
        line = QStringLiteral("Shot #%1: %2 \u2192 VOIDED (%3)")
                   .arg(shot)
                   .arg(optionalDecimal(row, "originalDecimalScore"), reason);
    }
    line += QStringLiteral(" - Authorized by: ") + rowText(row, "authorizedBy");
    const QString role = rowText(row, "authorizedRole");
    if (!role.isEmpty()) {
        line += QStringLiteral(" (") + role + QLatin1Char(')');
    }
    return line;
}

PdfElementPtr correctionsBox(const SheetData& data)
{
    QList<PdfElementPtr> lines { pdfText(QStringLiteral("CORRECTIONS"), boldText(8, kSheetOrangeRed)),
        pdfSpace(0.0, 4.0) };
    for (const Json& row : data.corrections) {
        lines.append(pdfText(correctionLine(row), plainText(7)));
        lines.append(pdfSpace(0.0, 2.0));
    }
    PdfBoxStyle box;
    box.background = kSheetAmber;
    box.border = kSheetOrange;
    box.borderWidth = 0.5;
    box.radius = 4.0;
    box.padding = PdfEdgeInsets::all(8.0);
    box.expand = true;
    return pdfBox(pdfColumn(lines), box);
}

PdfElementPtr totalsItem(const QString& label, QList<PdfElementPtr> values)
{
    values.prepend(pdfText(label, plainText(8)));
    return pdfColumn(values, 1.0, false, 0.0);
}

// The large figure is the total stored on the assignment. Inner tens and shots fired are counted
// from the shots that were not voided, so a voided shot is missing from both.
PdfElementPtr totalsBox(const SheetContext& context, const SheetData& data)
{
    int tens = 0;
    for (const CompShot& shot : data.counted) {
        tens += isInnerTenScore(shot.decimalScore) ? 1 : 0;
    }
    QList<PdfElementPtr> total { pdfText(
        totalText(data.assignment.totalScore, data.assignment.totalDecimalScore, context.decimal),
        boldText(18)) };
    // The note only names the penalty; the total beside it is printed as stored.
    if (data.penalty != 0.0) {
        total.append(pdfText(QStringLiteral("incl. %1 pt penalty").arg(wholeText(data.penalty)),
            plainText(6.5, kSheetOrangeRed)));
    }
    QList<PdfRowItem> items { { totalsItem(QStringLiteral("TOTAL"), total) } };
    // In decimal mode the whole-number total gets an item of its own.
    if (context.decimal) {
        items.append({ totalsItem(
            QStringLiteral("Integer"), { pdfText(wholeText(data.assignment.totalScore), boldText(14)) }) });
    }
    items.append(
        { totalsItem(QStringLiteral("Inner Tens"), { pdfText(QString::number(tens), boldText(18)) }) });
    items.append({ totalsItem(
        QStringLiteral("Shots Fired"), { pdfText(QString::number(data.counted.size()), boldText(18)) }) });
    PdfBoxStyle box;
    box.border = kSheetGrey;
    box.borderWidth = 1.0;
    box.radius = 4.0;
    box.padding = PdfEdgeInsets::all(10.0);
    box.expand = true;
    return pdfBox(pdfRow(items, 0.0, -1.0, PdfMainAxis::spaceEvenly), box);
}

// The gap of 18 above the rule is the room for signing; the name stands below the rule in small
// print.
PdfElementPtr signatureBox(const QString& label, const QString& name)
{
    PdfBoxStyle box;
    box.width = 140.0;
    return pdfBox(pdfColumn({ pdfText(label, plainText(7)), pdfSpace(0.0, 18.0), pdfRule(1.0, kSheetGrey),
                      pdfSpace(0.0, 1.0), pdfText(name, plainText(6, kSheetLightGrey)) }),
        box);
}

// Holds at least three boxes: the shooter, a range officer and a jury member. A role without names
// gets a placeholder in brackets, so that someone can still sign by hand. Unlike the block of the
// relay results, it includes the shooter and the sentence of confirmation.
PdfElementPtr signatureBlock(const SheetContext& context, const SheetData& data)
{
    QList<PdfElementPtr> boxes { signatureBox(QStringLiteral("Shooter Signature"), data.player.name) };
    for (const QString& name : context.competition.rangeOfficers) {
        boxes.append(signatureBox(QStringLiteral("Range Officer"), name));
    }
    if (context.competition.rangeOfficers.isEmpty()) {
        boxes.append(signatureBox(QStringLiteral("Range Officer"), QStringLiteral("(Range Officer)")));
    }
    for (const QString& name : context.competition.juryMembers) {
        boxes.append(signatureBox(QStringLiteral("Jury Member"), name));
    }
    if (context.competition.juryMembers.isEmpty()) {
        boxes.append(signatureBox(QStringLiteral("Jury Member"), QStringLiteral("(Jury Member)")));
    }
    return pdfColumn({ pdfRule(0.5, kSheetBorder), pdfSpace(0.0, 8.0),
        pdfText(QStringLiteral("Signatures (Safety Record)"), boldText(8)), pdfSpace(0.0, 6.0),
        pdfWrap(boxes, 10.0, 10.0), pdfSpace(0.0, 8.0),
        pdfText(QStringLiteral("I hereby confirm that the above scores are correct."),
            plainText(7, kSheetGrey)) });
}

QString namesOrDash(const QStringList& names)
{
    return names.isEmpty() ? QStringLiteral("-") : pdfFooterNames(names);
}

// Both pages of a sheet end with this footer; fixedPage measures it to find how much space goes
// above.
PdfElementPtr sheetFooter(const SheetContext& context)
{
    const QString people = QStringLiteral("ROs: ") + namesOrDash(context.competition.rangeOfficers)
        + QStringLiteral("   \u00B7   Jury: ") + namesOrDash(context.competition.juryMembers);
    return pdfColumn(
        { pdfRule(0.5, kSheetLightGrey, 0.0, 4.0), pdfText(people, plainText(8), PdfTextAlign::left, 1),
            pdfText(QStringLiteral("Generated ") + documentMomentText(context.now), plainText(7, kSheetDark)),
            pdfText(pdfFooterCredit(), plainText(6.5, kSheetLightGrey)) },
        1.0);
}

QString timeOf(const CompShot& shot)
{
    return shot.timestamp.toString(QStringLiteral("HH:mm:ss"));
}

// rows, tens and voided grow together, one entry for each shot, so that the two style functions
// can look a shot up by its row. headers and shares must be extended in the same order, and the
// cells below must follow them.
PdfElementPtr shotTable(const QList<CompShot>& shots, bool withSeries)
{
    QStringList headers { QStringLiteral("#") };
    // The widths are relative. With the series column the shares add up to 6.9, so Time with 1.5
    // takes about 22 % of the table.
    QList<double> shares { 0.6 };
    if (withSeries) {
        headers << QStringLiteral("Sr");
        shares << 0.5;
    }
    headers << QStringLiteral("Sc") << QStringLiteral("Dec") << QStringLiteral("X") << QStringLiteral("Y")
            << QStringLiteral("X10") << QStringLiteral("Time");
    shares << 0.6 << 0.9 << 1.1 << 1.1 << 0.6 << 1.5;
    std::vector<std::vector<PdfCell>> rows;
    QList<bool> tens;
    QList<bool> voided;
    for (const CompShot& shot : shots) {
        // The star and the amber row depend on the score alone. A voided inner ten keeps both,
        // although the totals on the summary page leave it out.
        const bool ten = isInnerTenScore(shot.decimalScore);
        std::vector<PdfCell> row { QString::number(shot.shotNumber) };
        if (withSeries) {
            row.emplace_back(QString::number(shot.seriesNumber));
        }
        row.emplace_back(wholeText(shot.score));
        row.emplace_back(oneDecimal(shot.decimalScore));
        row.emplace_back(QString::number(shot.x, 'f', 2));
        row.emplace_back(QString::number(shot.y, 'f', 2));
        row.emplace_back(ten ? QStringLiteral("*") : QString());
        row.emplace_back(timeOf(shot));
        rows.push_back(std::move(row));
        tens.append(ten);
        voided.append(shot.isVoided);
    }
    PdfTableOptions options;
    options.headerHeight = 15.0;
    options.cellHeight = 13.0;
    options.cellAlignment = PdfAlignment::center();
    options.cellPadding = PdfEdgeInsets::symmetric(2.0, 1.5);
    for (int c = 0; c < shares.size(); ++c) {
        options.columnWidths.insert(c, PdfColumnWidth::flex(shares.at(c)));
    }
    options.cellDecoration = [tens](int, const PdfCell&, int row) -> std::optional<PdfCellDecoration> {
        // Row 0 is the header, hence the step back by one. The inner ten test comes before the
        // stripe, so the amber also shows on odd rows.
        if (row >= 1 && row <= tens.size() && tens.at(row - 1)) {
            return PdfCellDecoration { kSheetAmber, std::nullopt, 0.0 };
        }
        if (row % 2 == 1) {
            return PdfCellDecoration { kShotStripe, std::nullopt, 0.0 };
        }
        return std::nullopt;
    };
    options.cellTextStyle = [voided](int, const PdfCell&, int row) -> std::optional<PdfTextStyle> {
        if (row >= 1 && row <= voided.size() && voided.at(row - 1)) {
            // The style is given for the whole row, so every figure of a voided shot is struck
            // through, its time included.
            PdfTextStyle style = plainText(6.5, kSheetLightGrey);
            style.struckThrough = true;
            return style;
        }
        return std::nullopt;
    };
    return buildPdfTable(
        headers, std::move(rows), plainText(6.5), boldText(6.5, Qt::white), kSheetDark, options);
}

// Splits the list into two tables side by side, with the odd shot on the left: 61 shots give 31
// and 30. The order runs down the left table and then down the right one.
PdfElementPtr shotTables(const QList<CompShot>& shots, bool withSeries, const QString& emptyText)
{
    if (shots.isEmpty()) {
        return faint(emptyText);
    }
    const qsizetype half = (shots.size() + 1) / 2;
    const PdfElementPtr left = shotTable(shots.mid(0, half), withSeries);
    // With a single shot the right side is an empty element that still has its share, so the left
    // table stays half a row wide.
    const PdfElementPtr right
        = shots.size() > half ? shotTable(shots.mid(half), withSeries) : pdfSpace(0.0, 0.0);
    return pdfRow({ { left, 1.0 }, { pdfSpace(12.0, 0.0) }, { right, 1.0 } }, 0.0, -1.0);
}

// The top part, space that pushes the bottom part to the foot of the page, the bottom part.
PdfElementPtr fixedPage(const PdfDocument& document, QList<PdfElementPtr> top, QList<PdfElementPtr> bottom)
{
    const PdfPageFormat format = PdfPageFormat::a4();
    const double width = format.width - 2 * kSheetMargin;
    const double height = format.height - 2 * kSheetMargin;
    const PdfElementPtr head = pdfColumn(top);
    const PdfElementPtr foot = pdfColumn(bottom);
    // What is left of the page once both parts are measured at the width they are drawn in. If
    // they need more than the page, this is negative and the space becomes 0, so the foot follows
    // directly after the top part.
    const double free
        = height - head->measure(document, width).height() - foot->measure(document, width).height();
    return pdfColumn({ head, pdfSpace(0.0, std::max(0.0, free)), foot });
}

// Each optional part, such as the banner, the transfer, the end reason or the corrections, brings
// its own space after it, so a missing part leaves no gap. The signatures and the footer form the
// bottom part and stand at the foot of the page whatever comes above.
PdfElementPtr summaryPage(const PdfDocument& document, const SheetContext& context, const SheetData& data)
{
    QList<PdfElementPtr> top { competitionPdfHeaderBlock(context.competition, context.logo),
        identityRow(document, context, data), pdfSpace(0.0, 8.0) };
    if (context.inProgress) {
        top.append(RelayResultsPdf::buildIntermediateBanner(
            QStringLiteral("Relay %1 in progress \u2014 scores as of %2")
                .arg(context.relay.relayNumber)
                .arg(documentMomentText(context.now))));
        top.append(pdfSpace(0.0, 4.0));
    }
    if (!data.transfers.isEmpty()) {
        // The notice is made from the first transfer in the list; further ones are not printed.
        const Json& first = data.transfers.first();
        top.append(notice(QStringLiteral("TRANSFERRED: Lane %1 \u2192 Lane %2 at shot #%3 (%4)")
                              .arg(rowInt(first, "fromLane"))
                              .arg(rowInt(first, "toLane"))
                              .arg(rowInt(first, "shotsFiredAtTransfer"))
                              .arg(rowText(first, "reason")),
            boldText(8, kSheetOrangeRed), kTransferFill));
        top.append(pdfSpace(0.0, 4.0));
    }
    const QString endReason = data.assignment.endReason.value_or(QString());
    // The notice needs both the status and a stored reason. A DNF with the reason "withdrawn"
    // reads "DID NOT FINISH - Withdrawn"; without a reason the turned mark alone shows the status.
    if ((data.dns || data.dnf) && !endReason.isEmpty()) {
        top.append(
            notice((data.dns ? QStringLiteral("DID NOT START - ") : QStringLiteral("DID NOT FINISH - "))
                    + endReasonText(endReason),
                boldText(9, kOutText), kOutFill));
        top.append(pdfSpace(0.0, 4.0));
    }
    top.append(pdfRule(1.5, kSheetGrey, 0.0, 6.0));
    top.append(pdfText(QStringLiteral("SERIES BREAKDOWN"), boldText(9, kSheetGrey)));
    top.append(pdfSpace(0.0, 4.0));
    top.append(seriesTable(context, data));
    top.append(pdfSpace(0.0, 10.0));
    if (!data.corrections.isEmpty()) {
        top.append(correctionsBox(data));
        top.append(pdfSpace(0.0, 8.0));
    }
    top.append(totalsBox(context, data));
    top.append(pdfSpace(0.0, 6.0));
    top.append(pdfText(
        QStringLiteral("Full shot-by-shot detail on the following page."), plainText(7, kSheetLightGrey)));
    return fixedPage(
        document, top, { signatureBlock(context, data), pdfSpace(0.0, 6.0), sheetFooter(context) });
}

PdfElementPtr detailPage(const PdfDocument& document, const SheetContext& context, const SheetData& data)
{
    const QString bib = bibText(data.player);
    const QString where = context.groupLabel
        + QStringLiteral(" - Relay %1 \u00B7 Lane %2")
              .arg(context.relay.relayNumber)
              .arg(data.assignment.laneNumber);
    const PdfTextStyle whereStyle = plainText(8, kSheetGrey);
    // The relay label keeps its own width (up to half the row); the name wraps in what is left.
    const double whereWidth = std::min(document.textWidth(where, whereStyle), sheetBodyWidth() / 2);
    // The name may use what the relay label leaves, less a gap of 12. In a body 500 wide with a
    // label of 200 that is 288, and a longer name wraps. As the label is held to half the row, the
    // name always has almost the other half.
    QList<PdfElementPtr> top {
        pdfRow({ { cappedText(document, QStringLiteral("BIB %1  \u00B7  %2").arg(bib, data.player.name),
                     boldText(12), sheetBodyWidth() - whereWidth - 12.0) },
                   { cappedText(document, where, whereStyle, sheetBodyWidth() / 2) } },
            0.0, 1.0, PdfMainAxis::spaceBetween),
        pdfSpace(0.0, 2.0),
        pdfText(context.competition.name + QStringLiteral(" - Shot Detail"), plainText(7, kSheetLightGrey)),
        pdfRule(1.0, kSheetGrey), pdfSpace(0.0, 6.0),
        pdfText(QStringLiteral("MATCH SHOTS"), boldText(9, kSheetDark)), pdfSpace(0.0, 4.0),
        shotTables(data.allMatch, true, QStringLiteral("No match shots recorded"))
    };
    // deriveSheet lets a voided shot into this list only when a void correction names it, so the
    // reference to the corrections on page 1 holds for each struck row.
    const bool anyVoided = std::any_of(
        data.allMatch.cbegin(), data.allMatch.cend(), [](const CompShot& shot) { return shot.isVoided; });
    if (anyVoided) {
        top.append(pdfSpace(0.0, 2.0));
        top.append(
            pdfText(QStringLiteral("Struck-through shots are VOIDED/ANNULLED \u2014 not counted in series or "
                                   "totals (see Corrections on page 1)."),
                plainText(6.5, kSheetOrangeRed)));
    }
    top.append(pdfSpace(0.0, 10.0));
    top.append(pdfText(QStringLiteral("SIGHTING SHOTS"), boldText(9, kSheetGrey)));
    top.append(pdfSpace(0.0, 4.0));
    top.append(shotTables(data.sighters, false, QStringLiteral("No sighting shots")));
    return fixedPage(document, top, { sheetFooter(context) });
}

// Fills the height between the format's own margins. The page must therefore be added with
// format.margins, as both callers do, and not with the narrower margins of the sheets.
PdfElementPtr centredText(const QString& text, double size, const PdfPageFormat& format)
{
    PdfBoxStyle box;
    box.height = format.height - format.margins.vertical();
    box.expand = true;
    box.alignment = PdfAlignment::center();
    return pdfBox(pdfText(text, plainText(size), PdfTextAlign::center), box);
}

// Sorts the raw records into the lists the pages print. The corrections are moved into the result
// first and read from there afterwards, because the parameter is left without its content. A shot
// passes the void test, then the sighter test, then the test for counting, and the order of these
// matters.
SheetData deriveSheet(const Assignment& assignment, const CompPlayer& player, QList<Json> corrections,
    QList<Json> transfers, QList<CompShot> shots)
{
    SheetData data;
    data.assignment = assignment;
    data.player = player;
    data.corrections = std::move(corrections);
    data.transfers = std::move(transfers);
    data.dns = assignment.status == competition::AssignmentStatus::dns;
    data.dnf = assignment.status == competition::AssignmentStatus::dnf;
    // In firing order: sighters are numbered -1, -2, -3 …, so by the size of their number.
    std::stable_sort(shots.begin(), shots.end(),
        [](const CompShot& a, const CompShot& b) { return std::abs(a.shotNumber) < std::abs(b.shotNumber); });
    // A shot the officer voided has its correction on page 1; one voided without a correction is a shot
    // the controller kept aside (fired past the match's shots, or after the lane's end): not part of
    // the shooter's record.
    QSet<qint64> officerVoids;
    // Shots are matched by their signed number, so a void of match shot 3 does not touch sighter
    // -3. Corrections of other kinds do not count as an officer's void.
    for (const Json& row : data.corrections) {
        if (rowText(row, "correctionType") == QStringLiteral("void")) {
            officerVoids.insert(rowInt(row, "shotNumber"));
        }
    }
    // Take shot 1 valid, shot 2 voided with a correction and shot 3 voided without one. allMatch
    // gets 1 and 2, counted and the series get 1, and shot 3 appears nowhere.
    for (const CompShot& shot : shots) {
        if (shot.isVoided && !officerVoids.contains(shot.shotNumber)) {
            continue;
        }
        // Sighters leave the loop here, so they never reach the series or the counts.
        if (shot.isSighter) {
            data.sighters.append(shot);
            continue;
        }
        data.allMatch.append(shot);
        if (!shot.isVoided) {
            data.counted.append(shot);
            // The series entry comes into being with its first counted shot. A series whose shots
            // are all voided therefore has no row in the table.
            data.series[shot.seriesNumber].append(shot);
        }
    }
    // Several penalties add up: corrections of 2 and 1 points give 3.
    for (const Json& row : data.corrections) {
        if (rowText(row, "correctionType") == QStringLiteral("penalty")) {
            data.penalty += rowReal(row, "newScore");
        }
    }
    return data;
}

} // namespace

RelayScoreSheet::RelayScoreSheet(competition::CompetitionRepository& repository)
    : m_repository(&repository)
{
}

// Waits for the reads one after another, adds the pages to a single document and saves it at the
// end, so an exception on the way writes no file. The records are taken by value because they are
// needed after each suspension. The answer is the path of the written file.
QCoro::Task<QString> RelayScoreSheet::generateRelayScoresheets(
    Competition competition, Relay relay, RelayGroup group)
{
    QPointer<competition::CompetitionRepository> repository(m_repository);
    // The repository can go away during any wait. This is called after each one, before the
    // pointer is used again, and turns a vanished repository into an exception instead of a null
    // access.
    const auto closed = [&] {
        if (!repository) {
            throw std::runtime_error("the competition data closed");
        }
    };
    const QList<Assignment> assignments = co_await repository->getAssignmentsForRelay(relay.id);
    closed();
    SheetContext context;
    context.competition = competition;
    context.relay = relay;
    context.groupLabel = competition::relayGroupDisplayName(group);
    // Decimal scores need all three: the air rifle event, a rule set other than "nr", and the
    // competition's own setting. A group without a rule set passes the second test.
    context.decimal = group.eventType == QStringLiteral("airRifle10m")
        && group.filterRuleSet.value_or(QString()) != QStringLiteral("nr")
        && competition.useDecimalScoringForAR;
    context.inProgress = relay.status != competition::RelayStatus::completed;
    context.logo = buildPdfHeader(competition);
    context.now = QDateTime::currentDateTime();

    PdfDocument document;
    const PdfPageFormat format = PdfPageFormat::a4();
    const PdfEdgeInsets sheetMargins = PdfEdgeInsets::all(kSheetMargin);
    for (const Assignment& assignment : assignments) {
        const std::optional<CompPlayer> player = co_await repository->getCompPlayer(assignment.playerId);
        closed();
        // An assignment whose player is not found gets no pages, not even an error page.
        if (!player) {
            continue;
        }
        QList<Json> corrections;
        QList<Json> transfers;
        QList<CompShot> shots;
        // An assignment without an id has nothing to look up. It still gets its two pages, with
        // the texts for no shots in place of the tables.
        if (assignment.id) {
            corrections = co_await repository->getShotCorrections(*assignment.id);
            closed();
            transfers = co_await repository->getLaneTransfers(*assignment.id);
            closed();
            shots = co_await repository->getShotsForAssignment(*assignment.id);
            closed();
        }
        // The reads stand outside this block on purpose of scope: their exceptions leave the
        // function, while those of building and adding pages are caught for this shooter alone.
        // Both pages are built before either is added, so a failure in building does not leave a
        // summary without its detail page.
        try {
            const SheetData data = deriveSheet(
                assignment, *player, std::move(corrections), std::move(transfers), std::move(shots));
            PdfElementPtr first = summaryPage(document, context, data);
            PdfElementPtr second = detailPage(document, context, data);
            // The mark goes around both finished pages, so each shows the status even if the
            // sheets are separated.
            if (data.dns || data.dnf) {
                const QString mark = data.dns ? QStringLiteral("DNS") : QStringLiteral("DNF");
                first = std::make_shared<MarkedPage>(first, mark);
                second = std::make_shared<MarkedPage>(second, mark);
            }
            addPdfPage(document, format, sheetMargins, first);
            addPdfPage(document, format, sheetMargins, second);
        } catch (const std::exception& error) {
            debugPrint(QStringLiteral("[RelayScoreSheet] ERROR building scoresheet for BIB %1 (%2): %3")
                           .arg(bibText(*player), player->name, errorText(error)));
            debugPrint(QStringLiteral("[RelayScoreSheet] at assignment %1, lane %2")
                           .arg(assignment.id ? QString::number(*assignment.id) : QStringLiteral("-"))
                           .arg(assignment.laneNumber));
            // The error page takes the place of the shooter's sheet and names the BIB and the
            // player, so that the gap is noticed on paper and not just in the log.
            addPdfPage(document, format, format.margins,
                centredText(QStringLiteral("Scoresheet error for BIB %1 - %2\n%3")
                                .arg(bibText(*player), player->name, errorText(error)),
                    10, format));
        }
    }
    // Reached when the relay has no assignments or none of their players was found. The file then
    // still has one page that says so.
    if (document.pageCount() == 0) {
        addPdfPage(document, format, format.margins,
            centredText(
                QStringLiteral("No shooters or shot data to render for Relay %1.").arg(relay.relayNumber), 12,
                format));
    }
    // The path depends on the competition's name and the relay number alone, so a second run for
    // the same relay writes to the same file.
    const QString folder = competition::relayReportsFolder(competition.name);
    const QString path
        = QDir(folder).filePath(QStringLiteral("Relay_%1_Scoresheets.pdf").arg(relay.relayNumber));
    writeReplacing(path, document.save());
    debugPrint(QStringLiteral("[RelayScoreSheet] Generated %1 scoresheets (2 pages each) for Relay %2")
                   .arg(assignments.size())
                   .arg(relay.relayNumber));
    co_return path;
}

} // namespace tarvex::competition_reports
