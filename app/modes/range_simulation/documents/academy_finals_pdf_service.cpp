/*
 * Builds two PDF documents for a simulated final, a portrait scoresheet for one real shooter and a
 * landscape standings table, and saves them under generated names. For a scoresheet, the final
 * place sets the number of shots due, and finalsShotSlots turns that quota and the shots into 24
 * classified rows. The slot table, the chunk boxes and the total all read those same rows, so
 * their figures agree. The standings are printed in the order they are passed in, with an
 * elimination line below once a seat is placed. The build methods return bytes, and the generate
 * methods wrap them with naming and saving.
 */
#include "modes/range_simulation/documents/academy_finals_pdf_service.h"

#include "platform/debug_log.h"
#include "modes/range_simulation/documents/academy_pdf_parts.h"
#include "modes/records/documents/mode_result_pdf_parts.h"
#include "pdf/pdf_document.h"
#include "pdf/pdf_pages.h"
#include "pdf/pdf_table.h"

#include <algorithm>
#include <stdexcept>

namespace tarvex::simulation
{

namespace
{

const QColor kFinalsBadgeText { 0x1B, 0x4F, 0x8E };
const QColor kFinalsBadgeFill { 0xE5, 0xF0, 0xFB };
const QColor kFinalsGrey { 0x75, 0x75, 0x75 };
const QColor kFinalsTotal { 0xE6, 0x51, 0x00 };
const QColor kFinalsBorder { 0xBD, 0xBD, 0xBD };
const QColor kSlotHeader { 0x42, 0x42, 0x42 };
const QColor kSlotOdd { 0xF8, 0xF8, 0xF8 };
const QColor kSlotDnf { 0xFD, 0xEA, 0xEA };
const QColor kSlotDnfText { 0xD3, 0x2F, 0x2F };
const QColor kSlotBeyond { 0xF0, 0xF0, 0xF0 };
const QColor kSlotBeyondText { 0x9E, 0x9E, 0x9E };
const QColor kChunkBox { 0xEE, 0xEE, 0xEE };
const QColor kStandingsBand { 0xE3, 0xE7, 0xEF };
const QColor kStandingsOdd { 0xFA, 0xFA, 0xFA };
const QColor kRealKind { 0x7C, 0x4D, 0xFF };
const QColor kGhostKind { 0xFF, 0x98, 0x00 };
const QColor kPlainFill { 0xF5, 0xF5, 0xF5 };
const QColor kPlainBadge { 0x37, 0x41, 0x51 };

const QString kFinalsServiceTag = QStringLiteral("AcademyFinalsPdfService");
// Rows on a scoresheet, whatever the shooter's place, and the full shot count from which
// shotsDueFor subtracts.
constexpr int kFinalsSlots = 24;
// The size asked of the renderer; on the page the image is scaled to fit inside kTargetBox
// instead.
constexpr double kTargetPixels = 190.0;
constexpr double kTargetBox = 170.0;

QString finalsTitle(const simulation::AcademyCatalogEvent& event)
{
    return QStringLiteral("SIMULATION - FINAL - ") + event.competitionName;
}

// Optional parts bring their own separator, so an empty one leaves no stray dash or comma: "Air
// Rifle - Men - Munich, GER", or "Air Rifle - Munich" without sub-event, country and date.
QString finalsInfoLine(const simulation::AcademyCatalogEvent& event)
{
    QString info = event.eventName;
    if (!event.subEventName.isEmpty()) {
        info += QStringLiteral(" - ") + event.subEventName;
    }
    info += QStringLiteral(" - ") + event.city;
    if (!event.country.isEmpty()) {
        info += QStringLiteral(", ") + event.country;
    }
    if (!event.date.isEmpty()) {
        info += QStringLiteral(" - ") + event.date;
    }
    return info;
}

pdf::PdfElementPtr finalsHeader(const simulation::AcademyCatalogEvent& event, const QString& badge)
{
    return academyPageHeader(QStringLiteral("SIMULATION - FINAL - ") + event.competitionName.toUpper(), 14,
        finalsInfoLine(event), 10, badge, kFinalsBadgeText, kFinalsBadgeFill);
}

// Page frame shared by both documents; the caller fills in the body.
pdf::PdfMultiPage finalsRun(const simulation::AcademyCatalogEvent& event, const QString& badge, bool landscape)
{
    pdf::PdfMultiPage run;
    run.format = landscape ? pdf::PdfPageFormat::a4().landscape() : pdf::PdfPageFormat::a4();
    run.margins = pdf::PdfEdgeInsets { 36.0, 24.0, 36.0, 28.0 };
    // Captured by value, because the header is drawn when the pages are laid out, after this
    // function has returned.
    run.header = [event, badge](int) { return finalsHeader(event, badge); };
    // Taken once, so that the pages of one document carry the same time however long the layout
    // takes.
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm"));
    run.footer = [stamp](int page, int pageCount) {
        return pdf::pdfColumn({ pdf::pdfSpace(0, 4.0),
            pdf::pdfText(QStringLiteral("Tarvex Pro - TX Finals - %1 - Page %2/%3").arg(stamp).arg(page).arg(pageCount),
                academyText(8, kFinalsGrey), pdf::PdfTextAlign::right) });
    };
    return run;
}

QString oneDecimalText(double value)
{
    return QString::number(value, 'f', 1);
}

// Sums the decimal scores of slots from..to, both ends included. Slots without a shot add nothing,
// so a DNF counts as 0.0 and a shot past the quota, whose slot holds no shot, is not counted.
double firedSum(const QList<simulation::TxFinalsShotRow>& shotRows, int from, int to)
{
    double sum = 0.0;
    for (const simulation::TxFinalsShotRow& slot : shotRows) {
        if (slot.shotNo >= from && slot.shotNo <= to && slot.shot) {
            sum += slot.shot->decimalScore;
        }
    }
    return sum;
}

// The total is passed in rather than worked out here, so that it comes from the same slots as the
// table below it.
pdf::PdfElementPtr seatBlock(const simulation::TxFinalsSeat& seat, int finalPlace, double total)
{
    const AcademyFinalsMedalStyle medal = AcademyFinalsPdfService::medalColors(finalPlace);
    pdf::PdfBoxStyle badgeBox;
    badgeBox.background = medal.badge;
    badgeBox.width = 64.0;
    badgeBox.padding = pdf::PdfEdgeInsets::symmetric(4.0, 4.0);
    badgeBox.radius = 3.0;
    badgeBox.alignment = pdf::PdfAlignment::center();
    QString where = QStringLiteral("Lane %1").arg(seat.lane);
    // The nation goes in front of the lane only when it is known, so that no lone separator is
    // printed.
    if (!seat.nation.isEmpty()) {
        where = seat.nation + QStringLiteral("  ·  ") + where;
    }
    pdf::PdfBoxStyle block;
    block.background = medal.fill;
    block.padding = pdf::PdfEdgeInsets::all(10.0);
    block.radius = 4.0;
    block.expand = true;
    return pdf::pdfBox(
        pdf::pdfRow(
            { { pdf::pdfBox(pdf::pdfText(medal.label, academyBoldOn(9, Qt::white, medal.badge),
                                pdf::PdfTextAlign::center),
                  badgeBox) },
                { pdf::pdfColumn(
                      { pdf::pdfText(seat.name, academyBold(13)), pdf::pdfText(where, academyText(9)) }, 2.0),
                    1.0 },
                { pdf::pdfColumn(
                    { pdf::pdfText(QStringLiteral("Place ") + simulation::ordinalSuffix(finalPlace),
                          academyText(9), pdf::PdfTextAlign::right),
                        pdf::pdfText(
                            oneDecimalText(total), academyBold(18, kFinalsTotal), pdf::PdfTextAlign::right) },
                    2.0, false, 1.0) } },
            10.0),
        block);
}

// shotCount is the length of the shot list given to the renderer, which can differ from the number
// of fired rows in the table.
pdf::PdfElementPtr targetColumn(const std::optional<QByteArray>& image, qsizetype shotCount)
{
    pdf::PdfBoxStyle frame;
    frame.border = kFinalsBorder;
    frame.borderWidth = 0.8;
    frame.width = kTargetBox;
    frame.height = kTargetBox;
    frame.padding = pdf::PdfEdgeInsets::all(2.0);
    frame.alignment = pdf::PdfAlignment::center();
    // The 4.0 taken off is the 2.0 of padding on both sides, which makes the image 166 wide and
    // high within the 170 box.
    pdf::PdfElementPtr inside = image
        ? pdf::pdfImage(*image, kTargetBox - 4.0, kTargetBox - 4.0)
        : pdf::pdfText(QStringLiteral("Target diagram\nunavailable"), academyText(8, kFinalsGrey), pdf::PdfTextAlign::center);
    return pdf::pdfColumn({ pdf::pdfBox(inside, frame),
                         pdf::pdfText(QStringLiteral("%1 shots plotted").arg(shotCount), academyText(7, kFinalsGrey)) },
        4.0, false);
}

// Expects the rows in shot order from 1, as finalsShotSlots makes them: the row callbacks find a
// slot by its position, and the striping relies on position and shot number being equal.
pdf::PdfElementPtr slotTable(const QList<simulation::TxFinalsShotRow>& shotRows)
{
    std::vector<std::vector<pdf::PdfCell>> cells;
    for (const simulation::TxFinalsShotRow& slot : shotRows) {
        const QString number = QString::number(slot.shotNo);
        const QString dash = QStringLiteral("-");
        switch (slot.kind) {
        // Only a fired slot may have its shot dereferenced; finalsShotSlots leaves it empty for
        // the other two kinds.
        case simulation::TxFinalsShotRowKind::fired:
            cells.push_back({ number, AcademyFinalsPdfService::chunkLabel(slot.shotNo),
                oneDecimalText(slot.shot->decimalScore), QString::number(slot.shot->x, 'f', 2),
                QString::number(slot.shot->y, 'f', 2) });
            break;
        case simulation::TxFinalsShotRowKind::dnf:
            cells.push_back({ number, AcademyFinalsPdfService::chunkLabel(slot.shotNo), QStringLiteral("DNF 0.0"), dash,
                dash });
            break;
        case simulation::TxFinalsShotRowKind::beyond:
            cells.push_back({ number, dash, dash, dash, dash });
            break;
        }
    }
    // Table row 0 is the header, so row r belongs to shotRows[r - 1]; the header and any row
    // outside the list give no kind. The list is captured by copy, which keeps the callbacks
    // independent of the caller's list.
    const auto kindAt = [shotRows](int row) -> std::optional<simulation::TxFinalsShotRowKind> {
        const int index = row - 1;
        if (index < 0 || index >= shotRows.size()) {
            return std::nullopt;
        }
        return shotRows[index].kind;
    };
    pdf::PdfTableOptions options;
    options.gridColour = kFinalsBorder;
    options.gridWidth = 0.4;
    options.cellPadding = pdf::PdfEdgeInsets::symmetric(2.0, 1.5);
    options.cellAlignment = pdf::PdfAlignment::center();
    options.columnWidths = { { 0, pdf::PdfColumnWidth::fixed(22) }, { 1, pdf::PdfColumnWidth::fixed(40) } };
    options.cellDecoration = [kindAt](int, const pdf::PdfCell&, int row) -> std::optional<pdf::PdfCellDecoration> {
        const std::optional<simulation::TxFinalsShotRowKind> kind = kindAt(row);
        // Without a kind there is no override, and the header keeps the colour given to
        // buildPdfTable.
        if (!kind) {
            return std::nullopt;
        }
        switch (*kind) {
        case simulation::TxFinalsShotRowKind::dnf:
            return pdf::PdfCellDecoration { .background = kSlotDnf };
        case simulation::TxFinalsShotRowKind::beyond:
            return pdf::PdfCellDecoration { .background = kSlotBeyond };
        case simulation::TxFinalsShotRowKind::fired:
            break;
        }
        // The shot number is the row's number.
        return pdf::PdfCellDecoration { .background = row % 2 == 1 ? kSlotOdd : QColor(Qt::white) };
    };
    options.cellTextStyle = [kindAt](int column, const pdf::PdfCell&, int row) -> std::optional<pdf::PdfTextStyle> {
        const std::optional<simulation::TxFinalsShotRowKind> kind = kindAt(row);
        // Only the score cell of a DNF row is bold red; its other cells keep the normal text on
        // the red-tinted fill. An empty kind compares unequal to both values, so the header falls
        // through to the end.
        if (kind == simulation::TxFinalsShotRowKind::dnf && column == 2) {
            return academyBoldOn(7, kSlotDnfText, kSlotDnf);
        }
        if (kind == simulation::TxFinalsShotRowKind::beyond) {
            return academyText(7, kSlotBeyondText);
        }
        return std::nullopt;
    };
    return pdf::buildPdfTable({ QStringLiteral("#"), QStringLiteral("Chunk"), QStringLiteral("Decimal"), QStringLiteral("X"),
                             QStringLiteral("Y") },
        std::move(cells), academyText(7), academyBold(7, Qt::white), kSlotHeader, options);
}

// Adds up the same rows as the table, grouped as chunkLabel names them: two series of five, then
// pairs.
pdf::PdfElementPtr chunkBoxes(const QList<simulation::TxFinalsShotRow>& shotRows)
{
    QList<QPair<int, int>> groups { { 1, 5 }, { 6, 10 } };
    // Runs from 11 to 23 in steps of two, giving 11-12 up to 23-24: seven pairs, nine groups with
    // the two series.
    for (int first = 11; first < kFinalsSlots; first += 2) {
        groups.append({ first, first + 1 });
    }
    QList<pdf::PdfElementPtr> boxes;
    for (const QPair<int, int>& group : groups) {
        const int from = group.first;
        const int to = group.second;
        // A chunk is shown as soon as one of its slots was due. With 12 shots due, S1, S2 and
        // 11-12 appear and the later pairs are dropped; a due chunk in which nothing was fired
        // still appears, with 0.0.
        const bool shown = std::any_of(shotRows.begin(), shotRows.end(), [from, to](const simulation::TxFinalsShotRow& slot) {
            return slot.shotNo >= from && slot.shotNo <= to && slot.kind != simulation::TxFinalsShotRowKind::beyond;
        });
        if (!shown) {
            continue;
        }
        pdf::PdfBoxStyle box;
        box.background = kChunkBox;
        box.padding = pdf::PdfEdgeInsets::symmetric(6.0, 3.0);
        box.radius = 2.0;
        boxes.append(pdf::pdfBox(pdf::pdfColumn({ pdf::pdfText(AcademyFinalsPdfService::chunkLabel(from), academyBold(7),
                                             pdf::PdfTextAlign::center),
                                            pdf::pdfText(oneDecimalText(firedSum(shotRows, from, to)), academyText(8),
                                                pdf::PdfTextAlign::center) },
                                1.0, false, 0.0),
            box));
    }
    return pdf::pdfWrap(boxes, 4.0, 4.0);
}

// rowFill is the colour the text stands on, and has to be the fill the row is really drawn with.
pdf::PdfElementPtr kindCell(bool real, const QColor& rowFill)
{
    return pdf::pdfText(real ? QStringLiteral("REAL") : QStringLiteral("GHOST"),
        academyBoldOn(9, real ? kRealKind : kGhostKind, rowFill), pdf::PdfTextAlign::center);
}

// A medal row on its medal's fill, the others striped from white.
QColor standingRowFill(const simulation::TxFinalsStanding& standing, qsizetype index)
{
    // A seat without a final rank is striped like the places below third, even if it currently
    // leads.
    if (standing.finalRank && *standing.finalRank >= 1 && *standing.finalRank <= 3) {
        return AcademyFinalsPdfService::medalColors(standing.finalRank).fill;
    }
    return index % 2 == 0 ? QColor(Qt::white) : kStandingsOdd;
}

// Prints the standings in the order given and does not sort them. Place is the position in the
// list, whereas the medal comes from finalRank, so the two match only if the list is already in
// final order, as inFinalOrder returns it.
pdf::PdfElementPtr standingsTable(const QList<simulation::TxFinalsStanding>& standings)
{
    std::vector<std::vector<pdf::PdfCell>> cells;
    for (qsizetype i = 0; i < standings.size(); ++i) {
        const simulation::TxFinalsStanding& standing = standings[i];
        const bool real = standing.seat.isReal();
        const AcademyFinalsMedalStyle medal = AcademyFinalsPdfService::medalColors(standing.finalRank);
        // A real shooter's cell is a laid-out row with the badge in front of the name; a ghost's
        // is plain text in the table's own style.
        pdf::PdfCell shooter = real ? pdf::PdfCell(pdf::pdfRow({ { academyYouBadge() }, { pdf::pdfText(standing.seat.name, academyBold(9)), 1.0 } }, 4.0))
                               : pdf::PdfCell(standing.seat.name);
        // The cellDecoration callback works out the same fill from the same index. Both go through
        // standingRowFill so that the styled texts and the drawn row cannot drift apart.
        const QColor fill = standingRowFill(standing, i);
        cells.push_back({ QString::number(i + 1),
            pdf::pdfText(medal.label, academyBoldOn(9, medal.badge, fill), pdf::PdfTextAlign::center),
            shooter, standing.seat.nation, kindCell(real, fill), oneDecimalText(standing.total) });
    }
    pdf::PdfTableOptions options;
    options.gridColour = kFinalsBorder;
    options.gridWidth = 0.4;
    options.cellPadding = pdf::PdfEdgeInsets::symmetric(4.0, 3.0);
    options.cellAlignment = pdf::PdfAlignment::centerLeft();
    options.columnWidths = { { 0, pdf::PdfColumnWidth::fixed(40) }, { 1, pdf::PdfColumnWidth::fixed(70) },
        { 2, pdf::PdfColumnWidth::flex(1) }, { 3, pdf::PdfColumnWidth::fixed(70) }, { 4, pdf::PdfColumnWidth::fixed(60) },
        { 5, pdf::PdfColumnWidth::fixed(70) } };
    options.columnAlignments = { { 0, pdf::PdfAlignment::center() }, { 1, pdf::PdfAlignment::center() },
        { 3, pdf::PdfAlignment::center() }, { 4, pdf::PdfAlignment::center() }, { 5, pdf::PdfAlignment::centerRight() } };
    // Row 0 is the header, so the index is one less than the row. Striping counts from that index,
    // which makes the first standing white unless it has a medal fill.
    options.cellDecoration = [standings](int, const pdf::PdfCell&, int row) -> std::optional<pdf::PdfCellDecoration> {
        const int index = row - 1;
        if (index < 0 || index >= standings.size()) {
            return std::nullopt;
        }
        return pdf::PdfCellDecoration { .background = standingRowFill(standings[index], index) };
    };
    // Place and total are bold, also in the header row, as the row number is not looked at.
    options.cellTextStyle = [](int column, const pdf::PdfCell&, int) -> std::optional<pdf::PdfTextStyle> {
        if (column == 0 || column == 5) {
            return academyBold(9);
        }
        return std::nullopt;
    };
    return pdf::buildPdfTable({ QStringLiteral("Place"), QStringLiteral("Medal"), QStringLiteral("Shooter"),
                             QStringLiteral("Nation"), QStringLiteral("Kind"), QStringLiteral("Total") },
        std::move(cells), academyText(9), academyBold(9), kStandingsBand, options);
}

// Last out first, the winner at the end; seats not yet placed are left out.
QString eliminationOrder(const QList<simulation::TxFinalsStanding>& standings)
{
    QList<simulation::TxFinalsStanding> placed;
    for (const simulation::TxFinalsStanding& standing : standings) {
        if (standing.finalRank) {
            placed.append(standing);
        }
    }
    // An empty text tells buildAcademyFinalsStandings to leave the line out.
    if (placed.isEmpty()) {
        return {};
    }
    // The unplaced seats are already gone, so both ranks can be dereferenced. Descending order
    // puts the first to leave in front: ranks 1, 3 and 2 come out as BRONZE, SILVER, GOLD. Equal
    // ranks keep their given order.
    std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return *a.finalRank > *b.finalRank; });
    QStringList parts;
    for (const simulation::TxFinalsStanding& standing : placed) {
        parts.append(AcademyFinalsPdfService::medalColors(standing.finalRank).label + QStringLiteral(" - ")
            + standing.seat.name);
    }
    return QStringLiteral("Elimination order (last out first): ") + parts.join(QStringLiteral("  ->  "));
}

} // namespace

// Delegates to the other constructor with the standard target painter, so m_renderer is set in one
// place.
AcademyFinalsPdfService::AcademyFinalsPdfService()
    : AcademyFinalsPdfService([](const QList<training::Shot>& shots, training::EventType event, double size) {
        return mode_records::renderModeTargetImage(shots, event, size);
    })
{
}

// Takes any function that draws the shots. An empty one is allowed: the scoresheet then prints a
// text in place of the diagram.
AcademyFinalsPdfService::AcademyFinalsPdfService(TargetRenderer renderer)
    : m_renderer(std::move(renderer))
{
}

// Places 8 to 3 end two shots apart: place 8 gives 24 - 2 * 6 = 12, place 7 gives 14, and place 3
// gives 22. The first two shoot all 24, and a number outside 1 to 8 is treated the same way.
int AcademyFinalsPdfService::shotsDueFor(int finalPlace)
{
    if (finalPlace >= 3 && finalPlace <= 8) {
        return kFinalsSlots - 2 * (finalPlace - 2);
    }
    return kFinalsSlots;
}

// Expects the shots in firing order, since slot n takes shots[n - 1]. With a quota of 12 and 10
// shots, slots 1-10 are fired, 11 and 12 are DNF, and 13-24 are beyond.
QList<simulation::TxFinalsShotRow> AcademyFinalsPdfService::finalsShotSlots(int quota, const QList<training::Shot>& shots)
{
    QList<simulation::TxFinalsShotRow> shotRows;
    for (int n = 1; n <= kFinalsSlots; ++n) {
        // The quota is tested before the shot count, so a shot past the quota gives a "beyond"
        // slot and stays out of the total. It also means that missing shots are DNF only where a
        // shot was due.
        if (n > quota) {
            shotRows.append({ n, simulation::TxFinalsShotRowKind::beyond, std::nullopt });
        } else if (n > shots.size()) {
            shotRows.append({ n, simulation::TxFinalsShotRowKind::dnf, std::nullopt });
        } else {
            shotRows.append({ n, simulation::TxFinalsShotRowKind::fired, shots[n - 1] });
        }
    }
    return shotRows;
}

QString AcademyFinalsPdfService::chunkLabel(int shotNo)
{
    if (shotNo <= 5) {
        return QStringLiteral("S1");
    }
    if (shotNo <= 10) {
        return QStringLiteral("S2");
    }
    // Integer division drops both shots of a pair onto its first number: 13 and 14 both give 11 +
    // 2 * 1 = 13 and so "13-14", and 24 gives "23-24".
    const int first = 11 + 2 * ((shotNo - 11) / 2);
    return QStringLiteral("%1-%2").arg(first).arg(first + 1);
}

// Returns label, row fill and badge colour, in that order. Seats not yet placed get "-", and
// places past third an ordinal, both in the plain colours.
AcademyFinalsMedalStyle AcademyFinalsPdfService::medalColors(std::optional<int> finalPlace)
{
    if (!finalPlace) {
        return { QStringLiteral("-"), kPlainFill, kPlainBadge };
    }
    switch (*finalPlace) {
    case 1:
        return { QStringLiteral("GOLD"), QColor(0xFF, 0xF8, 0xE1), QColor(0xFB, 0xC0, 0x2D) };
    case 2:
        return { QStringLiteral("SILVER"), QColor(0xF5, 0xF5, 0xF5), QColor(0xBD, 0xBD, 0xBD) };
    case 3:
        return { QStringLiteral("BRONZE"), QColor(0xFF, 0xF3, 0xE0), QColor(0xFF, 0x8F, 0x00) };
    default:
        return { simulation::ordinalSuffix(*finalPlace), kPlainFill, kPlainBadge };
    }
}

// Only a code starting with "AP", in either case, is air pistol; any other code, an empty one
// included, is drawn as air rifle.
training::EventType AcademyFinalsPdfService::finalsEventKind(const simulation::AcademyCatalogEvent& event)
{
    return event.eventCode.toUpper().startsWith(QStringLiteral("AP")) ? training::EventType::airPistol10m
                                                                        : training::EventType::airRifle10m;
}

// Works on its own copy and returns it, so the caller's list keeps its order.
QList<simulation::TxFinalsStanding> AcademyFinalsPdfService::inFinalOrder(QList<simulation::TxFinalsStanding> standings)
{
    std::stable_sort(standings.begin(), standings.end(), [](const auto& a, const auto& b) {
        // Adding 100 moves the unplaced behind the placed while keeping them ordered by current
        // rank: a seat placed 8th sorts as 8, and an unplaced one ranked 1st as 101.
        return a.finalRank.value_or(a.rank + 100) < b.finalRank.value_or(b.rank + 100);
    });
    return standings;
}

// The time goes down to the minute only, so two files with the same event and tag made within one
// minute get the same name.
QString AcademyFinalsPdfService::fileNameFor(const QString& eventId, const QString& tag, const QDateTime& at)
{
    return QStringLiteral("txfinals_") + academyFileSafe(eventId) + QLatin1Char('_') + tag + QLatin1Char('_')
        + at.toString(QStringLiteral("yyyyMMddHHmm")) + QStringLiteral(".pdf");
}

// The lane keeps the file names of two shooters with the same name apart.
QString AcademyFinalsPdfService::scoresheetTag(const simulation::TxFinalsSeat& seat)
{
    return QStringLiteral("scoresheet_%1_").arg(seat.lane) + academyFileSafe(seat.name);
}

QByteArray AcademyFinalsPdfService::buildAcademyFinalsScoresheet(const simulation::AcademyCatalogEvent& event,
    int finalPlace, const simulation::TxFinalsSeat& seat, const QList<training::Shot>& shots) const
{
    // Checked before any work is done, so a ghost seat ends in an exception and not in an empty or
    // partial document. Callers have to pass real seats only or catch it.
    if (!seat.isReal()) {
        throw std::invalid_argument(
            "Invalid argument (seat.kind): scoresheet is for real shooters only (ghosts get no scoresheet)");
    }
    const QList<simulation::TxFinalsShotRow> shotRows = finalsShotSlots(shotsDueFor(finalPlace), shots);
    // Summed over the slots and not over the raw shots, which holds the total to the shots due.
    // With 12 due and 14 passed in, the last two do not count.
    const double total = firedSum(shotRows, 1, kFinalsSlots);
    // The renderer gets the full shot list, not the one cut to the quota.
    std::optional<QByteArray> image = m_renderer ? m_renderer(shots, finalsEventKind(event), kTargetPixels) : std::nullopt;
    // Empty bytes are treated like no image. A failed drawing is only logged, and the scoresheet
    // is still made, with the placeholder text in the frame.
    if (!image || image->isEmpty()) {
        image.reset();
        debugPrint(QStringLiteral("[AcademyFinalsPdfService] target render failed: no image from the target painter"));
    }
    pdf::PdfDocument document;
    document.setInformation(finalsTitle(event) + QStringLiteral(" - ") + seat.name, QStringLiteral("Tarvex Pro"));
    pdf::PdfMultiPage run = finalsRun(event, QStringLiteral("PER-SHOOTER SCORESHEET"), false);
    // Seat block on top; below it the target at its fixed width, with the table and the chunk
    // boxes taking the rest of the row.
    run.body = { seatBlock(seat, finalPlace, total), pdf::pdfSpace(0, 12.0),
        pdf::pdfRow({ { targetColumn(image, shots.size()) },
                   { pdf::pdfColumn({ slotTable(shotRows), pdf::pdfSpace(0, 8.0), chunkBoxes(shotRows) }), 1.0 } },
            12.0, -1.0) };
    pdf::addPdfMultiPage(document, run);
    return document.save();
}

// Takes real and ghost seats alike, and leaves the order of the list to the caller.
QByteArray AcademyFinalsPdfService::buildAcademyFinalsStandings(
    const simulation::AcademyCatalogEvent& event, const QList<simulation::TxFinalsStanding>& standings) const
{
    pdf::PdfDocument document;
    document.setInformation(finalsTitle(event), QStringLiteral("Tarvex Pro"));
    pdf::PdfMultiPage run = finalsRun(event, QStringLiteral("FINAL STANDINGS"), true);
    run.body = { standingsTable(standings) };
    const QString order = eliminationOrder(standings);
    // Skipped while no seat has a final rank, so that the page does not end in a heading with
    // nothing behind it.
    if (!order.isEmpty()) {
        run.body.append(pdf::pdfSpace(0, 12.0));
        run.body.append(pdf::pdfText(order, pdf::PdfTextStyle { .font = pdf::PdfFont::helveticaOblique, .size = 8, .color = kFinalsGrey }));
    }
    pdf::addPdfMultiPage(document, run);
    return document.save();
}

// Builds first and saves second, so the exception for a ghost seat leaves before anything is
// written. The result is whatever saveAcademyPdf returns.
QString AcademyFinalsPdfService::generateAcademyFinalsScoresheet(const simulation::AcademyCatalogEvent& event,
    int finalPlace, const simulation::TxFinalsSeat& seat, const QList<training::Shot>& shots) const
{
    const QByteArray pdf = buildAcademyFinalsScoresheet(event, finalPlace, seat, shots);
    return saveAcademyPdf(pdf, fileNameFor(event.id, scoresheetTag(seat), QDateTime::currentDateTime()), kFinalsServiceTag);
}

// The clock is read again for the file name after the build, so its minute can be later than the
// one printed in the footer.
QString AcademyFinalsPdfService::generateAcademyFinalsStandings(
    const simulation::AcademyCatalogEvent& event, const QList<simulation::TxFinalsStanding>& standings) const
{
    const QByteArray pdf = buildAcademyFinalsStandings(event, standings);
    return saveAcademyPdf(pdf, fileNameFor(event.id, QStringLiteral("standings"), QDateTime::currentDateTime()),
        kFinalsServiceTag);
}

} // namespace tarvex::simulation
