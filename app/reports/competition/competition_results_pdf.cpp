/*
 * Produces two landscape A4 documents for one match, the results and the start list, and writes
 * them into the competition's results folder. Both exports follow the same path: read the rows
 * from the repository, turn them into table cells, describe header, footer and body in a
 * PdfMultiPage run, save the document to bytes and write the file last. For the results, the
 * progress of the relay group is read as well and fixes the standing, which picks the coloured
 * band and decides whether medal rows appear. The repository can vanish while a read is pending,
 * so it is held through a QPointer and checked before it is used again.
 */
#include "reports/competition/competition_results_pdf.h"

#include "competition/competition_documents.h"
#include "competition/competition_labels.h"
#include "competition/competition_repository.h"
#include "pdf/pdf_pages.h"
#include "pdf/pdf_table.h"
#include "reports/competition/competition_pdf_support.h"
#include "reports/competition/relay_results_pdf.h"
#include "reports/pdf_competition_blocks.h"
#include "training/stored_names.h"

#include <QDir>
#include <QPointer>

#include <algorithm>
#include <stdexcept>

namespace tarvex::competition_reports
{

using namespace tarvex::reports;
using namespace tarvex::pdf;
using competition::Competition;
using competition::CompEvent;

namespace
{

// The green pair marks a final document; the amber pair below serves both the open and the
// intermediate standing.
const QColor kFinalText { 0x1B, 0x5E, 0x20 };
const QColor kFinalFill { 0xE8, 0xF5, 0xE9 };
const QColor kOpenText { 0xFF, 0x6F, 0x00 };
const QColor kOpenFill { 0xFF, 0xF8, 0xE1 };
const QColor kMatchGrid { 0xE0, 0xE0, 0xE0 };
const QColor kMatchHeaderFill { 0xEE, 0xEE, 0xEE };
const QColor kMatchHeaderText { 0x61, 0x61, 0x61 };
const QColor kMatchScore { 0xB3, 0x47, 0x00 };
// Greyed rows still read at 4.5 : 1 on their stripe.
const QColor kMatchMuted { 0x61, 0x61, 0x61 };
const QColor kMatchEmpty { 0x66, 0x66, 0x66 };
const QColor kMatchStripe { 0xFA, 0xFA, 0xFA };
// Row fills for ranks 1 to 3, used only once the results are final.
const QColor kGold { 0xFF, 0xF8, 0xE1 };
const QColor kSilver { 0xF5, 0xF5, 0xF5 };
const QColor kBronze { 0xFF, 0xF3, 0xE0 };

// How far the match has come: final when the relays are all completed, intermediate while some are
// outstanding, open when there is no relay count to go by.
enum class Standing { final, open, intermediate };

// progress is dereferenced for the intermediate standing alone, so a caller passing that standing
// must pass a value too. The other two standings accept an empty one.
PdfElementPtr statusBand(Standing standing, const std::optional<RelayProgress>& progress)
{
    QString text;
    // Ink and background start in the open colours, so only the final case has to replace them.
    QColor ink = kOpenText;
    PdfBoxStyle band;
    band.background = kOpenFill;
    switch (standing) {
    case Standing::final:
        text = QStringLiteral("FINAL RESULTS");
        ink = kFinalText;
        band.background = kFinalFill;
        break;
    case Standing::open:
        text = QStringLiteral("RESULTS");
        break;
    case Standing::intermediate:
        text = QStringLiteral("INTERMEDIATE RESULTS (%1 of %2 relays)")
                   .arg(progress->completed)
                   .arg(progress->total);
        break;
    }
    band.radius = 4.0;
    band.padding = { 10.0, 5.0, 10.0, 5.0 };
    band.expand = true;
    return pdfBox(pdfText(text, boldText(11, ink), PdfTextAlign::center), band);
}

// Without a match number the left side reads just "Match". The event title takes the remaining
// width of the row and is set against the right edge.
PdfElementPtr resultsHeader(const Competition& competition, const CompEvent& event,
    const std::optional<QByteArray>& logo, Standing standing, const std::optional<RelayProgress>& progress)
{
    const QString match
        = event.matchNumber ? QStringLiteral("Match ") + *event.matchNumber : QStringLiteral("Match");
    return pdfColumn({ competitionPdfHeaderBlock(competition, logo), pdfSpace(0.0, 2.0),
        pdfRow({ { pdfText(match, boldText(13)) },
                   { pdfText(competition::compEventTitle(event), boldText(10), PdfTextAlign::right), 1.0 } },
            8.0),
        pdfSpace(0.0, 6.0), statusBand(standing, progress), pdfSpace(0.0, 6.0) });
}

// Only the medal ranks get an ending; rank 4 stays "4".
QString ordinal(int rank)
{
    switch (rank) {
    case 1:
        return QStringLiteral("1st");
    case 2:
        return QStringLiteral("2nd");
    case 3:
        return QStringLiteral("3rd");
    default:
        return QString::number(rank);
    }
}

// playerBib is preferred and bibNumber is the fallback when the first is missing or no number. The
// figure is padded to three digits: 7 becomes "007", while 1234 stays as it is. Without either key
// the cell is empty.
QString bibOf(const Json& row)
{
    std::optional<qint64> bib = rowNumber(row, "playerBib");
    if (!bib) {
        bib = rowNumber(row, "bibNumber");
    }
    return bib ? QStringLiteral("%1").arg(*bib, 3, 10, QLatin1Char('0')) : QString();
}

// Ranks the rows through RelayResultsPdf::rankResults and fills cells, ranks and scores in one
// loop, so that the same index describes the same player in each list. A rank of 0 means the
// player is out of the ranking and is shown with a status instead. The final flag switches on the
// ordinals and the medal fills.
PdfElementPtr resultsBody(
    const QList<Json>& rows, const CompEvent& event, const Competition& competition, bool final)
{
    if (rows.isEmpty()) {
        PdfBoxStyle box;
        box.padding = PdfEdgeInsets::all(20.0);
        box.expand = true;
        return pdfBox(pdfText(QStringLiteral("No results available."), plainText(11, kMatchEmpty),
                          PdfTextAlign::center),
            box);
    }
    const bool decimal = decimalModeFor(event, competition);
    const QList<RankedRow> ranked = RelayResultsPdf::rankResults(rows);
    std::vector<std::vector<PdfCell>> cells;
    QList<int> ranks;
    QList<std::pair<QString, PdfTextStyle>> scores;
    for (const RankedRow& entry : ranked) {
        const Json& row = entry.second;
        const bool out = entry.first == 0;
        const QString status = rowText(row, "status").toUpper();
        // The rank cell carries the status; the score stays beside it when shots were fired.
        const bool scored = !out || RelayResultsPdf::hasFiredScore(row);
        ranks.append(entry.first);
        // A player out of the ranking who fired nothing gets the status here as well, so "DNS"
        // stands in both the rank and the score column, with a dash under X.
        const QString score = !scored
            ? status
            : totalText(rowReal(row, "totalScore"), rowReal(row, "totalDecimalScore"), decimal);
        // The style stored with each text is the one cellTextStyle below picks for column 5. The
        // column width is measured from these pairs, so a change of font or size has to be made in
        // both places.
        scores.append({ score, out ? plainText(9, kMatchMuted) : boldText(10, kMatchScore) });
        // The order must match the header titles and the column indices used in the options. The
        // relay is tested with rowNumber first because rowInt would print a missing one as 0.
        cells.push_back({ out ? status : (final ? ordinal(entry.first) : QString::number(entry.first)),
            bibOf(row), rowText(row, "name"), rowText(row, "club"), rowText(row, "district"), score,
            !scored ? QStringLiteral("-") : QStringLiteral("%1x").arg(rowInt(row, "innerTens")),
            rowNumber(row, "relayNumber") ? QString::number(rowInt(row, "relayNumber")) : QString() });
    }
    PdfTableOptions options;
    options.cellAlignment = PdfAlignment::center();
    options.columnAlignments = { { 2, PdfAlignment::centerLeft() }, { 3, PdfAlignment::centerLeft() },
        { 4, PdfAlignment::centerLeft() } };
    options.cellPadding = { 4.0, 3.0, 4.0, 3.0 };
    // The flexible shares add up to 6, so the name gets half of what the fixed columns leave, and
    // club and district a quarter each.
    options.columnWidths = { { 0, PdfColumnWidth::fixed(36.0) }, { 1, PdfColumnWidth::fixed(40.0) },
        { 2, PdfColumnWidth::flex(3.0) }, { 3, PdfColumnWidth::flex(1.5) }, { 4, PdfColumnWidth::flex(1.5) },
        // A three-position total in whole numbers ("1012 (1043.9)") needs more than 60 points.
        { 5, PdfColumnWidth::fixed(figureColumnWidth(PdfDocument(), scores, 8.0, 60.0)) },
        { 6, PdfColumnWidth::fixed(36.0) }, { 7, PdfColumnWidth::fixed(40.0) } };
    options.gridColour = kMatchGrid;
    options.gridWidth = 0.5;
    options.repeatHeader = false;
    // The callbacks hold their own copy of ranks, so they do not depend on this function's locals.
    options.cellDecoration
        = [ranks, final](int, const PdfCell&, int row) -> std::optional<PdfCellDecoration> {
        // Table row 0 is the header, so data row 3 finds its rank at index 2. A row outside the
        // list counts as rank 0.
        const int rank = row >= 1 && row <= ranks.size() ? ranks.at(row - 1) : 0;
        if (final && rank >= 1 && rank <= 3) {
            const QColor medal = rank == 1 ? kGold : (rank == 2 ? kSilver : kBronze);
            return PdfCellDecoration { medal, std::nullopt, 0.0 };
        }
        // The stripe follows the rank, not the position: ranks 4 and 6 are shaded and 5 is not,
        // and players sharing a rank share the shade. Rank 0 is even, so players out of the
        // ranking are shaded as well.
        if (rank % 2 == 0) {
            return PdfCellDecoration { kMatchStripe, std::nullopt, 0.0 };
        }
        return std::nullopt;
    };
    options.cellTextStyle = [ranks](int column, const PdfCell&, int row) -> std::optional<PdfTextStyle> {
        const int rank = row >= 1 && row <= ranks.size() ? ranks.at(row - 1) : 0;
        // Tested before the columns, so that a player out of the ranking stays grey in the name
        // and score cells too.
        if (rank == 0) {
            return plainText(9, kMatchMuted);
        }
        if (column == 2) {
            return boldText(9);
        }
        if (column == 5) {
            return boldText(10, kMatchScore);
        }
        return std::nullopt;
    };
    return buildPdfTable({ QStringLiteral("Rank"), QStringLiteral("BIB"), QStringLiteral("Name"),
                             QStringLiteral("Club"), QStringLiteral("District"), QStringLiteral("Score"),
                             QStringLiteral("X"), QStringLiteral("Relay") },
        std::move(cells), plainText(9), boldText(8, kMatchHeaderText), kMatchHeaderFill, options);
}

PdfElementPtr startListHeader(const Competition& competition, const CompEvent& event,
    const std::optional<QByteArray>& logo, const QString& counts)
{
    const QString title = event.matchNumber
        ? QStringLiteral("Match %1 \u2014 START LIST").arg(*event.matchNumber)
        : QStringLiteral("START LIST");
    return pdfColumn({ competitionPdfHeaderBlock(competition, logo), pdfSpace(0.0, 2.0),
        pdfRow({ { pdfText(title, boldText(13)) },
                   { pdfText(competition::compEventTitle(event), boldText(10), PdfTextAlign::right), 1.0 } },
            8.0),
        pdfSpace(0.0, 4.0), pdfText(counts, plainText(9, kMatchHeaderText)), pdfSpace(0.0, 6.0) });
}

// Orders the start list: assigned players first, by relay and then by lane, then the unassigned by
// name. Relay 1 lane 12 comes before relay 2 lane 3. Names compare by character code, so capitals
// sort ahead of small letters. Equal rows answer false both ways, as the sort requires.
bool startListBefore(const Json& a, const Json& b)
{
    const bool assignedA = rowNumber(a, "assignmentId").has_value();
    const bool assignedB = rowNumber(b, "assignmentId").has_value();
    if (assignedA != assignedB) {
        return assignedA;
    }
    if (!assignedA) {
        return rowText(a, "name") < rowText(b, "name");
    }
    // Stands in for a missing relay or lane number, so such a row sorts behind the smaller, real
    // numbers but still ahead of the unassigned players.
    constexpr qint64 kUnplaced = 1048576;
    const auto place
        = [kUnplaced](const Json& row, const char* key) { return rowNumber(row, key).value_or(kUnplaced); };
    if (place(a, "relayNumber") != place(b, "relayNumber")) {
        return place(a, "relayNumber") < place(b, "relayNumber");
    }
    return place(a, "laneNumber") < place(b, "laneNumber");
}

} // namespace

// Only the years are subtracted, so the birthday within the year does not matter: born on 31
// December 2006 with reference year 2025 counts as 19. A missing or unreadable date of birth gives
// the dash.
QString startListCategory(const Json& row, int referenceYear)
{
    const std::optional<QDateTime> born = competition::parseCompDate(rowText(row, "dob"));
    if (!born || !born->isValid()) {
        return QStringLiteral("\u2014");
    }
    return competition::categoryLabel(competition::categoryForAge(referenceYear - born->date().year()));
}

// The assignment is tested first, so the status of an unassigned player is not looked at. The
// status must match the lower-case names exactly; any other value falls through to the place, such
// as "Relay 2 · Lane 14".
QString startListStatus(const Json& row)
{
    if (!rowNumber(row, "assignmentId")) {
        return QStringLiteral("Unassigned");
    }
    const QString status = rowText(row, "status");
    if (status == QStringLiteral("dns")) {
        return QStringLiteral("DNS");
    }
    if (status == QStringLiteral("dnf")) {
        return QStringLiteral("DNF");
    }
    if (status == QStringLiteral("withdrawn")) {
        return QStringLiteral("Withdrawn");
    }
    return QStringLiteral("Relay %1 \u00B7 Lane %2")
        .arg(rowText(row, "relayNumber"), rowText(row, "laneNumber"));
}

// The dash stands until a first shot is fired, so a printed 0 is a real score. Unlike totalText
// this gives a single figure: 102.2 in decimal mode, otherwise 97.
QString startListScore(const Json& row, bool decimalMode)
{
    if (rowInt(row, "shotsFired") < 1) {
        return QStringLiteral("\u2014");
    }
    return decimalMode ? QString::number(rowReal(row, "totalDecimalScore"), 'f', 1)
                       : QString::number(rowReal(row, "totalScore"), 'f', 0);
}

// An empty number counts as none, and the dereference is reached only when the number is set and
// not empty.
QString matchLabel(const CompEvent& event)
{
    return event.matchNumber.value_or(QString()).isEmpty() ? competition::compEventShortLabel(event)
                                                           : *event.matchNumber;
}

// The repository is not owned and has to be alive when a method is called; from there the method's
// own QPointer notices its end.
CompetitionResultsPdf::CompetitionResultsPdf(competition::CompetitionRepository& repository)
    : m_repository(&repository)
{
}

// Looks for the first relay group whose stored event type fits the match and asks for its
// progress. A failed read is swallowed and answered like a missing group, so the results can still
// be exported, only without a final or intermediate standing. The event is taken by value because
// it is needed after the first wait.
QCoro::Task<std::optional<RelayProgress>> CompetitionResultsPdf::relayGroupProgressForEvent(CompEvent event)
{
    QPointer<competition::CompetitionRepository> repository(m_repository);
    try {
        const QList<competition::RelayGroup> groups
            = co_await repository->getRelayGroups(event.competitionId);
        // The QPointer turns null when the repository is destroyed during the wait; the loop below
        // would call into it again.
        if (!repository) {
            co_return std::nullopt;
        }
        for (const competition::RelayGroup& group : groups) {
            if (group.eventType == training::valueName(event.eventType)) {
                const competition::RelayGroupProgress progress
                    = co_await repository->getRelayGroupProgress(group.id);
                // No second check is needed: after this wait only the returned numbers are used.
                co_return RelayProgress { progress.total, progress.completed };
            }
        }
    } catch (const std::exception&) {
    }
    co_return std::nullopt;
}

// Sorts the roster, counts and formats it in one pass, then lays out and writes the document. The
// arguments are copies, so they stay valid while the roster is being read.
QCoro::Task<QString> CompetitionResultsPdf::exportStartListPdf(Competition competition, CompEvent event)
{
    QPointer<competition::CompetitionRepository> repository(m_repository);
    QList<Json> rows = co_await repository->getEventRoster(event.id);
    if (!repository) {
        throw std::runtime_error("the competition data closed");
    }
    // Ages are taken in the year the competition starts, so a list exported in a later year shows
    // the same categories.
    const int year = competition.startDate.date().year();
    const bool decimal = decimalModeFor(event, competition);
    // The stable sort keeps the roster's order for rows that compare equal.
    std::stable_sort(rows.begin(), rows.end(), startListBefore);
    int assigned = 0;
    int fired = 0;
    std::vector<std::vector<PdfCell>> cells;
    for (const Json& row : rows) {
        // Both counters count players, not shots: a player with 60 shots adds one to fired. 40
        // registered, 36 assigned and 12 fired can thus stand side by side.
        assigned += rowNumber(row, "assignmentId") ? 1 : 0;
        fired += rowInt(row, "shotsFired") > 0 ? 1 : 0;
        // The number is written without padding here, 7 as "7", and set against the right edge of
        // its column.
        const std::optional<qint64> bib = rowNumber(row, "bibNumber");
        cells.push_back({ bib ? QString::number(*bib) : QString(), rowText(row, "name"), rowText(row, "club"),
            startListCategory(row, year), startListStatus(row), startListScore(row, decimal) });
    }
    const QString counts = QStringLiteral("%1 registered \u00B7 %2 assigned \u00B7 %3 fired")
                               .arg(rows.size())
                               .arg(assigned)
                               .arg(fired);
    // Prepared once for the document; the header callback below keeps its own copy for the pages.
    const std::optional<QByteArray> logo = buildPdfHeader(competition);
    PdfDocument document;
    document.setInformation(matchLabel(event) + QStringLiteral(" Start List"), QStringLiteral("Tarvex Pro"));
    PdfTableOptions options;
    options.cellAlignment = PdfAlignment::centerLeft();
    options.columnAlignments = { { 0, PdfAlignment::centerRight() }, { 5, PdfAlignment::centerRight() } };
    options.columnWidths = { { 0, PdfColumnWidth::fixed(36.0) }, { 1, PdfColumnWidth::flex(3.0) },
        { 2, PdfColumnWidth::flex(3.0) }, { 3, PdfColumnWidth::flex(1.6) }, { 4, PdfColumnWidth::flex(2.0) },
        { 5, PdfColumnWidth::fixed(50.0) } };
    const PdfPageTheme theme = pdfPageTheme(PdfPageFormat::a4().landscape());
    PdfMultiPage run;
    run.format = theme.format;
    run.margins = theme.margins;
    run.header = [=](int) { return startListHeader(competition, event, logo, counts); };
    run.footer = pdfPageFooter(competition);
    run.body
        = { buildPdfTable({ QStringLiteral("BIB"), QStringLiteral("Name"), QStringLiteral("Club"),
                              QStringLiteral("Category"), QStringLiteral("Status"), QStringLiteral("Score") },
            std::move(cells), plainText(9), boldText(9), QColor(0xE3, 0xE3, 0xE3), options) };
    addPdfMultiPage(document, run);
    const QByteArray bytes = document.save();
    const QString folder = competition::resultsFolder(competition.name);
    // The event id takes the place of a missing match number. The whole name goes through
    // sanitizeFileName, the folder does not.
    const QString path
        = QDir(folder).filePath(competition::sanitizeFileName(event.matchNumber.value_or(event.id)
            + QLatin1Char('_') + competition::compEventShortLabel(event) + QStringLiteral("_StartList.pdf")));
    // Writing comes last, so an error during the layout leaves an earlier export of the same name
    // as it was.
    writeReplacing(path, bytes);
    co_return path;
}

// Needs two reads, the match results and then the relay progress. The second goes through a member
// function after the first wait, so this object has to outlive the task.
QCoro::Task<QString> CompetitionResultsPdf::exportResultsPdf(Competition competition, CompEvent event)
{
    QPointer<competition::CompetitionRepository> repository(m_repository);
    const QList<Json> rows = co_await repository->getMatchResults(event.id);
    if (!repository) {
        throw std::runtime_error("the competition data closed");
    }
    const std::optional<RelayProgress> progress = co_await relayGroupProgressForEvent(event);
    // A group without relays (or a failed read) has nothing completed: never final.
    Standing standing = Standing::open;
    // With 3 of 5 relays completed the standing is intermediate, with 5 of 5 final. Without the
    // test for more than zero, 0 of 0 would compare equal and pass as final.
    if (progress && progress->total > 0) {
        standing = progress->completed == progress->total ? Standing::final : Standing::intermediate;
    }
    const std::optional<QByteArray> logo = buildPdfHeader(competition);
    PdfDocument document;
    document.setInformation(matchLabel(event) + QStringLiteral(" Results"), QStringLiteral("Tarvex Pro"));
    const PdfPageTheme theme = pdfPageTheme(PdfPageFormat::a4().landscape());
    PdfMultiPage run;
    run.format = theme.format;
    run.margins = theme.margins;
    run.header = [=](int) { return resultsHeader(competition, event, logo, standing, progress); };
    run.footer = pdfPageFooter(competition);
    // The table only learns whether the results are final; open and intermediate look the same in
    // it and differ in the band alone.
    run.body = { resultsBody(rows, event, competition, standing == Standing::final) };
    addPdfMultiPage(document, run);
    const QByteArray bytes = document.save();
    const QString folder = competition::resultsFolder(competition.name);
    // The start list carries a suffix of its own, so the two documents of a match do not replace
    // each other.
    const QString name = competition::sanitizeFileName(event.matchNumber.value_or(event.id) + QLatin1Char('_')
        + competition::compEventShortLabel(event) + QStringLiteral(".pdf"));
    const QString path = QDir(folder).filePath(name);
    writeReplacing(path, bytes);
    co_return path;
}

} // namespace tarvex::competition_reports
