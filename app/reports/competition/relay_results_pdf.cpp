/*
 * Turns result rows, already in ranking order, into the PDF bytes of one relay or of several
 * relays combined. Both build functions read the logo, wait for loadSeriesMap and then hand a body
 * made around relayResultsTable to renderPages, which adds the page header and footer. A row is a
 * Json record read by key; its fired series are joined to it through the assignment id. Ranks come
 * from the order of the rows alone, so the caller has to sort them before anything here runs. The
 * table works out its texts before its column widths, because the widths depend on the widest
 * text.
 */
#include "reports/competition/relay_results_pdf.h"

#include "competition/competition_labels.h"
#include "competition/competition_repository.h"
#include "pdf/pdf_document.h"
#include "pdf/pdf_pages.h"
#include "pdf/pdf_table.h"
#include "reports/competition/competition_pdf_support.h"
#include "reports/pdf_competition_blocks.h"
#include "training/event_rules.h"
#include "training/stored_names.h"

#include <QPointer>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace tarvex::competition_reports::RelayResultsPdf
{

using namespace tarvex::reports;
using namespace tarvex::pdf;
using competition::Competition;
using competition::CompEvent;

namespace
{

const QColor kResultsGrid { 0xE0, 0xE0, 0xE0 };
const QColor kResultsHeaderFill { 0xEE, 0xEE, 0xEE };
const QColor kResultsHeaderText { 0x5C, 0x5C, 0x5C };
const QColor kResultsStripe { 0xFA, 0xFA, 0xFA };
// Greyed rows (not started, not finished) still read at 4.5 : 1 on their stripe.
const QColor kResultsMuted { 0x61, 0x61, 0x61 };
const QColor kResultsClub { 0x66, 0x66, 0x66 };
// The orange deep enough for text on the light band and stripes.
const QColor kResultsTotal { 0xB3, 0x47, 0x00 };
const QColor kTitleBandFill { 0xFF, 0xF3, 0xE0 };
const QColor kTitleBandSubtitle { 0x61, 0x61, 0x61 };
const QColor kSignatureLine { 0xBD, 0xBD, 0xBD };
const QColor kSignatureText { 0x66, 0x66, 0x66 };
const QColor kBannerFill { 0xFF, 0xEB, 0xEE };
const QColor kBannerBorder { 0xD3, 0x2F, 0x2F };
const QColor kBannerTitle { 0xC6, 0x28, 0x28 };
const QColor kBannerText { 0xB7, 0x1C, 0x1C };

// The match is on these two lower-case values exactly; a row with any other status takes part in
// the ranking. relayResultsTable relies on the same test through rank 0, both for the greyed style
// and for printing the status in place of a rank.
bool isOut(const Json& row)
{
    const QString status = rowText(row, "status");
    return status == QStringLiteral("dns") || status == QStringLiteral("dnf");
}

// Pads to at least three digits and never cuts: 7 becomes "007", 1234 stays "1234". A row without
// a number gives an empty text, so the cell stays blank instead of showing "000".
QString paddedBib(const Json& row, const char* key)
{
    const std::optional<qint64> bib = rowNumber(row, key);
    return bib ? QStringLiteral("%1").arg(*bib, 3, 10, QLatin1Char('0')) : QString();
}

// k counts from 0 while the column headers count from S1. A shooter with fewer series than the
// table has columns gets a dash in the rest: with four entries, k = 4 and k = 5 both print "-".
QString seriesCell(const QList<Json>& entries, int k, bool decimal)
{
    if (k >= entries.size()) {
        return QStringLiteral("-");
    }
    const Json& entry = entries.at(k);
    return totalText(static_cast<double>(rowInt(entry, "seriesIntegerScore")),
        rowReal(entry, "seriesDecimalScore"), decimal);
}

// The title keeps its own width; the subtitle has the flex share of 1.0, so it takes the rest of
// the band and sits against the right edge.
PdfElementPtr titleBand(const QString& title, const QString& subtitle)
{
    PdfBoxStyle band;
    band.background = kTitleBandFill;
    band.radius = 4.0;
    band.padding = { 8.0, 4.0, 8.0, 4.0 };
    band.expand = true;
    return pdfBox(
        pdfRow({ { pdfText(title, boldText(11, kResultsTotal)) },
                   { pdfText(subtitle, plainText(9, kTitleBandSubtitle), PdfTextAlign::right), 1.0 } },
            8.0),
        band);
}

PdfElementPtr pageHeader(const CompEvent& event, const Competition& competition,
    const std::optional<QByteArray>& logo, const QString& title, const QString& subtitle)
{
    return pdfColumn({ competitionPdfHeaderBlock(competition, logo), pdfSpace(0.0, 4.0),
        titleBand(title, competition::compEventTitle(event) + QStringLiteral("  \u00B7  ") + subtitle),
        pdfSpace(0.0, 6.0) });
}

// The header is a function rather than a finished element because the page run asks for it with an
// int; both callers ignore that argument, so their header is the same wherever it is drawn. The
// body is moved into the run.
QByteArray renderPages(const Competition& competition, const std::function<PdfElementPtr(int)>& header,
    QList<PdfElementPtr> body)
{
    PdfDocument document;
    const PdfPageTheme theme = pdfPageTheme(PdfPageFormat::a4());
    PdfMultiPage run;
    run.format = theme.format;
    run.margins = theme.margins;
    run.header = header;
    run.footer = pdfPageFooter(competition);
    run.body = std::move(body);
    addPdfMultiPage(document, run);
    return document.save();
}

} // namespace

// Nothing is compared here: the count goes up by one for each row that is not out. Three rows
// finished, dnf, finished get 1, 0, 2, and two equal scores in a row still get successive ranks.
QList<RankedRow> rankResults(const QList<Json>& rows)
{
    QList<RankedRow> ranked;
    ranked.reserve(rows.size());
    int count = 0;
    for (const Json& row : rows) {
        ranked.append(RankedRow { isOut(row) ? 0 : ++count, row });
    }
    return ranked;
}

// A DNS row answers false even if it carries figures. For the others one positive field is enough,
// so a shooter whose single shot scored zero still counts as having fired through shotsFired = 1.
bool hasFiredScore(const Json& row)
{
    if (rowText(row, "status") == QStringLiteral("dns")) {
        return false;
    }
    return rowReal(row, "totalDecimalScore") > 0.0 || rowReal(row, "totalScore") > 0.0
        || rowInt(row, "innerTens") > 0 || rowInt(row, "shotsFired") > 0;
}

// Picks the number of match shots from the match mode, lets some events lower it for match40, and
// divides by the event's series length. relayResultsTable falls back on this when no row has a
// series entry, so that an unfired relay still gets its empty columns.
int plannedSeriesCount(training::EventType eventType, training::MatchMode matchType)
{
    using training::EventType;
    using training::MatchMode;
    int shots = 60;
    switch (matchType) {
    case MatchMode::practice:
        shots = 999;
        break;
    case MatchMode::match40:
        shots = 40;
        break;
    case MatchMode::finals:
    case MatchMode::txFinalsComp:
    case MatchMode::shadowFinals:
        shots = 24;
        break;
    default:
        shots = 60;
        break;
    }
    // These exceptions apply to match40 alone; in the other modes the event affects just the
    // series length. An event not listed keeps the 40 shots set above.
    if (matchType == MatchMode::match40) {
        switch (eventType) {
        case EventType::sportsPistol25m:
        case EventType::centreFire25m:
        case EventType::rapidFire25m:
        case EventType::rifle3P50m:
        case EventType::freePistol50m:
            shots = 30;
            break;
        case EventType::standardPistol25m:
            shots = 20;
            break;
        default:
            break;
        }
    }
    // 999 marks practice, which has no fixed number of shots; it is answered before the division,
    // so the result does not depend on the series length.
    if (shots == 999) {
        return 99;
    }
    const int perSeries = training::shotsPerSeriesForEvent(eventType);
    // Rounds up so that a part series keeps a column: 24 shots in series of 10 give (24 + 9) / 10
    // = 3. The series length must not be zero.
    return (shots + perSeries - 1) / perSeries;
}

// Each role gets at least one line to sign: with no names stored, a bare "Range Officer" or "Jury
// Member" label stands in. The cells wrap onto further rows when there are many officials.
PdfElementPtr signatureBlock(const Competition& competition)
{
    QStringList labels;
    for (const QString& name : competition.rangeOfficers) {
        labels.append(QStringLiteral("Range Officer \u2014 ") + name);
    }
    if (competition.rangeOfficers.isEmpty()) {
        labels.append(QStringLiteral("Range Officer"));
    }
    for (const QString& name : competition.juryMembers) {
        labels.append(QStringLiteral("Jury Member \u2014 ") + name);
    }
    if (competition.juryMembers.isEmpty()) {
        labels.append(QStringLiteral("Jury Member"));
    }
    QList<PdfElementPtr> cells;
    PdfBoxStyle cell;
    cell.width = 150.0;
    for (const QString& label : labels) {
        cells.append(pdfBox(pdfColumn({ pdfSpace(0.0, 30.0), pdfRule(1.0, kSignatureLine), pdfSpace(0.0, 4.0),
                                pdfText(label, plainText(8, kSignatureText)) }),
            cell));
    }
    // The last cell holds the time of printing instead of a signature; its gap on top equals that
    // of the signature cells, so the text stands near their rules.
    cells.append(pdfColumn({ pdfSpace(0.0, 30.0),
        pdfText(documentMomentText(QDateTime::currentDateTime()), plainText(8, kSignatureText)) }));
    return pdfWrap(cells, 24.0, 20.0);
}

// The line says which relay and which moment the scores belong to and comes from the caller. The
// space above and below is part of the element, so it can be placed straight into a body; the
// score sheets use it too.
PdfElementPtr buildIntermediateBanner(const QString& line)
{
    PdfBoxStyle box;
    box.background = kBannerFill;
    box.border = kBannerBorder;
    box.borderWidth = 1.0;
    box.radius = 3.0;
    box.padding = { 8.0, 4.0, 8.0, 4.0 };
    box.expand = true;
    const PdfElementPtr inner = pdfColumn(
        { pdfText(QStringLiteral("INTERMEDIATE \u2014 NOT FOR RECORD"), boldText(10, kBannerTitle)),
            pdfSpace(0.0, 1.0), pdfText(line, plainText(8, kBannerText)),
            pdfText(QStringLiteral("Results may change as remaining relays shoot."),
                plainText(8, kBannerText)) });
    return pdfColumn({ pdfSpace(0.0, 4.0), pdfBox(inner, box), pdfSpace(0.0, 8.0) });
}

// Works in three passes over the same ranked list: the texts of the figures, the columns with
// their widths, then the cells. figures, ranked and outRows share one index, so the list must not
// be sorted or filtered again once figures is filled.
PdfElementPtr relayResultsTable(const QList<Json>& rows, const SeriesMap& series, const CompEvent& event,
    const Competition& competition, bool byLane, bool withRelay)
{
    // The longest list in the map sets the number of columns for all rows: lists of 6 and 4
    // entries give S1 to S6, with two dashes for the shorter one.
    int seriesCount = 0;
    for (const QList<Json>& entries : series) {
        seriesCount = std::max(seriesCount, static_cast<int>(entries.size()));
    }
    if (seriesCount == 0) {
        seriesCount = plannedSeriesCount(event.eventType, event.matchType);
    }
    const bool decimal = decimalModeFor(event, competition);
    // The event column appears only if the rows name at least two different event types. Rows
    // without a type are left out of the count, so a blank one cannot bring the column in.
    QSet<QString> eventTypes;
    for (const Json& row : rows) {
        const QString type = rowText(row, "eventType");
        if (!type.isEmpty()) {
            eventTypes.insert(type);
        }
    }
    const bool withEvent = eventTypes.size() > 1;

    QList<RankedRow> ranked = rankResults(rows);
    // Sorting comes after ranking, so a shooter on lane 1 can still show "#5". The sort is stable,
    // which keeps rows with the same lane number in ranking order.
    if (byLane) {
        std::stable_sort(ranked.begin(), ranked.end(), [](const RankedRow& a, const RankedRow& b) {
            return rowInt(a.second, "laneNumber") < rowInt(b.second, "laneNumber");
        });
    }

    // The figures first: the series and total columns are as wide as their widest figure needs.
    struct Figures {
        QStringList series;
        QString total;
        QString tens;
    };
    QList<Figures> figures;
    for (const RankedRow& entry : std::as_const(ranked)) {
        const Json& row = entry.second;
        const std::optional<qint64> assignment = rowNumber(row, "assignmentId");
        const QList<Json> entries = assignment ? series.value(*assignment) : QList<Json>();
        Figures line;
        for (int k = 0; k < seriesCount; ++k) {
            line.series.append(seriesCell(entries, k, decimal));
        }
        // A ranked row prints its total even when it is zero; an out row prints one only if
        // hasFiredScore finds something, else dashes in Total and X.
        const bool scored = entry.first != 0 || hasFiredScore(row);
        line.total = !scored
            ? QStringLiteral("-")
            : totalText(rowReal(row, "totalScore"), rowReal(row, "totalDecimalScore"), decimal);
        line.tens = !scored ? QStringLiteral("-") : QStringLiteral("%1x").arg(rowInt(row, "innerTens"));
        figures.append(line);
    }
    const PdfTextStyle seriesStyle = plainText(8);
    const PdfTextStyle totalStyle = boldText(11, kResultsTotal);
    const PdfTextStyle outStyle = plainText(9, kResultsMuted);
    // Each text is kept with the style it will be drawn in, since its width depends on that style.
    // The sizes here must agree with those in options.cellTextStyle below: 8 for series, bold 11
    // for totals, plain 9 for the total of an out row.
    QList<std::pair<QString, PdfTextStyle>> seriesTexts;
    QList<std::pair<QString, PdfTextStyle>> totalTexts;
    for (qsizetype i = 0; i < figures.size(); ++i) {
        const bool out = ranked.at(i).first == 0;
        for (const QString& text : std::as_const(figures.at(i).series)) {
            seriesTexts.append({ text, seriesStyle });
        }
        totalTexts.append({ figures.at(i).total, out ? outStyle : totalStyle });
    }
    // This document is used for measuring text and is never saved.
    const PdfDocument measure;
    const double totalWidth = figureColumnWidth(measure, totalTexts, 6.0, 40.0);
    double seriesWidth = figureColumnWidth(measure, seriesTexts, 6.0, 28.0);
    {
        // Whole figures while the name keeps a readable width; else each number whole on its line.
        const PdfPageTheme theme = pdfPageTheme(PdfPageFormat::a4());
        const double body = theme.format.width - theme.margins.horizontal();
        // These numbers repeat the fixed widths passed to addColumn below, the closing 24 being
        // the X column; change both together. For example, with lanes, no event or relay column
        // and a total of 60 they add up to 170. Six series of 50 and the least name width then
        // need 170 + 300 + 96 = 566, and if the body is narrower the series columns are measured
        // again in the tighter way.
        const double others = (byLane ? 26.0 : 0.0) + 28.0 + 32.0 + (withEvent ? 26.0 : 0.0)
            + (withRelay ? 24.0 : 0.0) + totalWidth + 24.0;
        constexpr double kLeastNameWidth = 96.0;
        if (seriesCount > 0 && others + seriesCount * seriesWidth + kLeastNameWidth > body) {
            seriesWidth = figureColumnWidth(measure, seriesTexts, 6.0, 28.0, true);
        }
    }

    QStringList headers;
    QHash<int, PdfColumnWidth> widths;
    int nameColumn = 0;
    // Adds the header and its width under one index, so the two cannot drift apart. No width means
    // the column shares out what the fixed ones leave. The index is returned because optional
    // columns shift the ones after them.
    const auto addColumn = [&](const QString& header, std::optional<double> width) {
        const int index = static_cast<int>(headers.size());
        headers.append(header);
        widths.insert(index, width ? PdfColumnWidth::fixed(*width) : PdfColumnWidth::flex(1.0));
        return index;
    };
    if (byLane) {
        addColumn(QStringLiteral("Lane"), 26.0);
    }
    addColumn(QStringLiteral("Rank"), 28.0);
    addColumn(QStringLiteral("BIB"), 32.0);
    nameColumn = addColumn(QStringLiteral("Name / Club"), std::nullopt);
    if (withEvent) {
        addColumn(QStringLiteral("Ev"), 26.0);
    }
    if (withRelay) {
        addColumn(QStringLiteral("R"), 24.0);
    }
    for (int k = 1; k <= seriesCount; ++k) {
        addColumn(QStringLiteral("S%1").arg(k), seriesWidth);
    }
    const int totalColumn = addColumn(QStringLiteral("Total"), totalWidth);
    addColumn(QStringLiteral("X"), 24.0);

    // The cells of a row must follow the order of the addColumn calls above, under the same
    // conditions. A value that is missing still adds an empty or dashed cell; leaving it out would
    // move all later cells one column to the left.
    std::vector<std::vector<PdfCell>> cells;
    QList<bool> outRows;
    for (qsizetype i = 0; i < ranked.size(); ++i) {
        const RankedRow& entry = ranked.at(i);
        const Json& row = entry.second;
        const bool out = entry.first == 0;
        outRows.append(out);
        std::vector<PdfCell> cellRow;
        if (byLane) {
            const std::optional<qint64> lane = rowNumber(row, "laneNumber");
            cellRow.emplace_back(lane ? QString::number(*lane) : QStringLiteral("-"));
        }
        cellRow.emplace_back(out ? rowText(row, "status").toUpper() : QStringLiteral("#%1").arg(entry.first));
        cellRow.emplace_back(paddedBib(row, "bibNumber"));
        const QString club = rowText(row, "club");
        QList<PdfElementPtr> nameLines { pdfText(
            rowText(row, "name"), out ? plainText(9, kResultsMuted) : boldText(9)) };
        if (!club.isEmpty()) {
            nameLines.append(pdfText(club, plainText(7, kResultsClub)));
        }
        PdfBoxStyle nameBox;
        nameBox.padding = { 3.0, 2.0, 3.0, 2.0 };
        nameBox.expand = true;
        cellRow.emplace_back(pdfBox(pdfColumn(nameLines), nameBox));
        if (withEvent) {
            const auto type = training::tryFromValueName<training::EventType>(rowText(row, "eventType"));
            cellRow.emplace_back(type ? competition::eventTypeShortCode(*type) : QString());
        }
        if (withRelay) {
            const std::optional<qint64> relay = rowNumber(row, "relayNumber");
            cellRow.emplace_back(relay ? QStringLiteral("R%1").arg(*relay) : QString());
        }
        for (const QString& text : std::as_const(figures.at(i).series)) {
            cellRow.emplace_back(text);
        }
        cellRow.emplace_back(figures.at(i).total);
        cellRow.emplace_back(figures.at(i).tens);
        cells.push_back(std::move(cellRow));
    }

    PdfTableOptions options;
    options.cellAlignment = PdfAlignment::center();
    options.columnAlignments = { { nameColumn, PdfAlignment::centerLeft() } };
    options.cellPadding = PdfEdgeInsets::all(3.0);
    options.columnWidths = widths;
    options.gridColour = kResultsGrid;
    options.gridWidth = 0.5;
    options.repeatHeader = false;
    // Row numbers here count the header as 0, as the outRows lookup below shows, so the stripe
    // falls on the second, fourth and further even data rows.
    options.cellDecoration = [](int, const PdfCell&, int row) -> std::optional<PdfCellDecoration> {
        if (row % 2 == 0) {
            return PdfCellDecoration { kResultsStripe, std::nullopt, 0.0 };
        }
        return std::nullopt;
    };
    // The series columns stand directly before Total. With lanes and six series, Lane, Rank, BIB
    // and Name are 0 to 3, Total is 10, and the first series is 10 - 6 = 4.
    const int firstSeries = totalColumn - seriesCount;
    options.cellTextStyle = [outRows, totalColumn, firstSeries](
                                int column, const PdfCell&, int row) -> std::optional<PdfTextStyle> {
        // The series figures a size below the body's, so that more of them stand whole beside the name.
        const double size = column >= firstSeries && column < totalColumn ? 8.0 : 9.0;
        // The out test comes before the total's, so the total of a DNS or DNF row is drawn grey
        // and plain, not in bold orange. The bounds keep the header row away from the lookup.
        if (row >= 1 && row <= outRows.size() && outRows.at(row - 1)) {
            return plainText(size, kResultsMuted);
        }
        if (column == totalColumn) {
            return boldText(11, kResultsTotal);
        }
        if (size != 9.0) {
            return plainText(size);
        }
        return std::nullopt;
    };
    return buildPdfTable(headers, std::move(cells), plainText(9), boldText(8, kResultsHeaderText),
        kResultsHeaderFill, options);
}

PdfElementPtr relayResultsHeader(const CompEvent& event, const Competition& competition,
    const std::optional<QByteArray>& logo, const competition::Relay& relay, int relayCount)
{
    return pageHeader(event, competition, logo, QStringLiteral("Relay %1 Results").arg(relay.relayNumber),
        QStringLiteral("Relay %1 of %2").arg(relay.relayNumber).arg(relayCount));
}

// The number of shooters is the number of rows, DNS and DNF rows included.
PdfElementPtr combinedResultsHeader(const CompEvent& event, const Competition& competition,
    const std::optional<QByteArray>& logo, int relayCount, const QList<Json>& rows)
{
    return pageHeader(event, competition, logo, QStringLiteral("Combined Results"),
        QStringLiteral("%1 relays \u2022 %2 shooters").arg(relayCount).arg(rows.size()));
}

// Rows stay in ranking order here, and the relay column takes the place of the lane column, since
// a lane number alone says little across several relays.
QList<PdfElementPtr> combinedResultsBody(
    const QList<Json>& rows, const SeriesMap& series, const CompEvent& event, const Competition& competition)
{
    return { relayResultsTable(rows, series, event, competition, false, true), pdfSpace(0.0, 24.0),
        signatureBlock(competition) };
}

// Reads one assignment after another. The rows are taken by value because the coroutine's frame
// must own them while it is suspended; a reference could dangle by then. Rows without an id are
// skipped, and a repeated id is read once.
QCoro::Task<SeriesMap> loadSeriesMap(competition::CompetitionRepository& repository, QList<Json> rows)
{
    QPointer<competition::CompetitionRepository> guard(&repository);
    SeriesMap series;
    for (const Json& row : rows) {
        const std::optional<qint64> id = rowNumber(row, "assignmentId");
        if (!id || series.contains(*id)) {
            continue;
        }
        const QList<Json> entries = co_await repository.getSeriesBreakdown(*id);
        // The repository may be destroyed while the read is waiting. The guard is then null, and
        // throwing here stops the loop before it uses the dead reference again.
        if (!guard) {
            throw std::runtime_error("the competition data closed");
        }
        series.insert(*id, entries);
    }
    co_return series;
}

// The records are taken by value so that they outlive the wait for the series. Any exception from
// loadSeriesMap passes through to the caller, and no bytes are produced.
QCoro::Task<QByteArray> buildRelayResultsPdfBytes(competition::CompetitionRepository& repository,
    CompEvent event, Competition competition, competition::Relay relay, QList<Json> rows, int relayCount)
{
    const std::optional<QByteArray> logo = buildPdfHeader(competition);
    const SeriesMap series = co_await loadSeriesMap(repository, rows);
    QList<PdfElementPtr> body;
    // Every status other than completed puts the red banner on top, a relay that has not begun
    // included.
    if (relay.status != competition::RelayStatus::completed) {
        body.append(buildIntermediateBanner(QStringLiteral("Relay %1 in progress \u2014 scores as of %2")
                                                .arg(relay.relayNumber)
                                                .arg(documentMomentText(QDateTime::currentDateTime()))));
    }
    body.append(relayResultsTable(rows, series, event, competition, true, false));
    body.append(pdfSpace(0.0, 24.0));
    body.append(signatureBlock(competition));
    // The header function holds copies of what it draws, so it does not depend on the lifetime of
    // this function's locals.
    co_return renderPages(
        competition, [=](int) { return relayResultsHeader(event, competition, logo, relay, relayCount); },
        body);
}

QCoro::Task<QByteArray> buildCombinedResultsPdfBytes(competition::CompetitionRepository& repository,
    CompEvent event, Competition competition, QList<Json> rows, int relayCount)
{
    const std::optional<QByteArray> logo = buildPdfHeader(competition);
    const SeriesMap series = co_await loadSeriesMap(repository, rows);
    co_return renderPages(
        competition, [=](int) { return combinedResultsHeader(event, competition, logo, relayCount, rows); },
        combinedResultsBody(rows, series, event, competition));
}

} // namespace tarvex::competition_reports::RelayResultsPdf
