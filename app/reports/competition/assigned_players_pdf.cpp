/*
 * Turns one relay's lane assignments into a landscape A4 table and gives back the path of the PDF
 * it wrote. The coroutine first reads the assignments and then looks up their players one at a
 * time, reducing each pair to a row of seven texts. Layout starts only once the reads are over and
 * works on those rows and on its own copies of the competition and relay. The file is written
 * last, so a repository that goes away during the reads ends the export with an exception and no
 * new file.
 */
#include "reports/competition/assigned_players_pdf.h"

#include "competition/competition_documents.h"
#include "competition/competition_labels.h"
#include "competition/competition_repository.h"
#include "reports/competition/competition_pdf_support.h"
#include "reports/pdf_competition_blocks.h"
#include "pdf/pdf_pages.h"
#include "pdf/pdf_table.h"

#include <QDir>
#include <QPointer>

#include <algorithm>
#include <stdexcept>

namespace tarvex::competition_reports
{

using namespace tarvex::reports;
using namespace tarvex::pdf;

namespace
{

const QColor kAssignedBlue { 0x15, 0x65, 0xC0 };
const QColor kAssignedGrey { 0x61, 0x61, 0x61 };
const QColor kAssignedGrid { 0xE0, 0xE0, 0xE0 };
const QColor kAssignedHeaderFill { 0xEE, 0xEE, 0xEE };
const QColor kAssignedStripe { 0xFA, 0xFA, 0xFA };
// The empty sheet's line in the grey that still reads at 4.5 : 1 on the paper.
const QColor kAssignedEmpty { 0x66, 0x66, 0x66 };

// A missing value and an empty one both print as a dash. The dereference is valid because a
// non-empty result of value_or can only come from a set optional.
QString dashFor(const std::optional<QString>& text)
{
    return text.value_or(QString()).isEmpty() ? QStringLiteral("\u2014") : *text;
}

} // namespace

// The competition, relay and group are taken by value so that they live in the coroutine frame
// across suspensions. The repository is only a reference, so its lifetime has to be watched
// separately.
QCoro::Task<QString> exportAssignedPlayersPdf(competition::CompetitionRepository& repository,
    competition::Competition competition, competition::Relay relay, competition::RelayGroup group)
{
    // Becomes null when the repository is destroyed, which can happen while the coroutine is
    // suspended; the reference alone would not show it.
    QPointer<competition::CompetitionRepository> guard(&repository);
    QList<competition::Assignment> assignments = co_await repository.getAssignmentsForRelay(relay.id);
    if (!guard) {
        throw std::runtime_error("the competition data closed");
    }
    // Assignments that share a lane number keep the order in which the repository gave them.
    std::stable_sort(assignments.begin(), assignments.end(),
        [](const competition::Assignment& a, const competition::Assignment& b) {
            return a.laneNumber < b.laneNumber;
        });
    // Categories are worked out for the year the competition starts, not for the current year.
    const int year = competition.startDate.date().year();
    std::vector<std::vector<PdfCell>> cells;
    for (const competition::Assignment& assignment : assignments) {
        const std::optional<competition::CompPlayer> player
            = co_await repository.getCompPlayer(assignment.playerId);
        // Every lookup suspends again, so the check is repeated before the next turn uses the
        // reference.
        if (!guard) {
            throw std::runtime_error("the competition data closed");
        }
        // Pads to three digits without cutting longer numbers: 7 prints as 007, 1234 stays 1234.
        const QString bib = assignment.bibNumber
            ? QStringLiteral("%1").arg(*assignment.bibNumber, 3, 10, QLatin1Char('0'))
            : QStringLiteral("\u2014");
        const QString dash = QStringLiteral("\u2014");
        // A player that is not found still gets a row with lane and bib, so there are as many rows
        // as assignments. The order here must match the column titles, widths and alignments
        // below.
        cells.push_back({ QString::number(assignment.laneNumber), bib, player ? player->name : dash,
            player ? competition::categoryLabel(competition::categoryForPlayer(*player, year)) : dash,
            player ? dashFor(player->club) : dash, player ? dashFor(player->district) : dash,
            player ? dashFor(player->state) : dash });
    }
    QStringList when;
    if (relay.scheduledDay) {
        when.append(QStringLiteral("Day %1").arg(*relay.scheduledDay));
    }
    if (!relay.scheduledTime.value_or(QString()).isEmpty()) {
        when.append(*relay.scheduledTime);
    }
    // Counts assignments, not distinct lanes. Day 2 at 09:30 with 12 assignments reads "Day 2 ·
    // 09:30 · 12 lanes"; an unset day or time is left out along with its separator.
    when.append(assignments.size() == 1 ? QStringLiteral("1 lane")
                                        : QStringLiteral("%1 lanes").arg(assignments.size()));
    const QString right = when.join(QStringLiteral("  \u00B7  "));
    const QString left = QStringLiteral("Relay %1 \u2014 ").arg(relay.relayNumber)
        + competition::relayGroupDisplayName(group);
    const std::optional<QByteArray> logo = buildPdfHeader(competition);

    PdfDocument document;
    document.setInformation(QStringLiteral("Relay %1 \u2014 Assigned Players").arg(relay.relayNumber),
        QStringLiteral("Tarvex Pro"));
    QList<PdfElementPtr> body;
    if (cells.empty()) {
        body.append(pdfText(QStringLiteral("No players assigned to this relay."),
            plainText(11, kAssignedEmpty), PdfTextAlign::center));
    } else {
        PdfTableOptions options;
        options.cellAlignment = PdfAlignment::centerLeft();
        options.cellPadding = PdfEdgeInsets::symmetric(4.0, 3.0);
        options.columnAlignments = { { 0, PdfAlignment::center() }, { 1, PdfAlignment::center() },
            { 2, PdfAlignment::centerLeft() }, { 3, PdfAlignment::centerLeft() },
            { 4, PdfAlignment::centerLeft() }, { 5, PdfAlignment::centerLeft() },
            { 6, PdfAlignment::centerLeft() } };
        // Lane and bib keep fixed widths, and the other columns share the rest by weight: the
        // weights add up to 9.4, so the name takes 3 / 9.4, about 32 %.
        options.columnWidths = { { 0, PdfColumnWidth::fixed(42.0) }, { 1, PdfColumnWidth::fixed(50.0) },
            { 2, PdfColumnWidth::flex(3.0) }, { 3, PdfColumnWidth::flex(1.6) },
            { 4, PdfColumnWidth::flex(2.0) }, { 5, PdfColumnWidth::flex(1.6) },
            { 6, PdfColumnWidth::flex(1.2) } };
        options.gridColour = kAssignedGrid;
        options.gridWidth = 0.5;
        options.repeatHeader = false;
        options.cellDecoration = [](int, const PdfCell&, int row) -> std::optional<PdfCellDecoration> {
            if (row % 2 == 0) {
                return PdfCellDecoration { kAssignedStripe, std::nullopt, 0.0 };
            }
            return std::nullopt;
        };
        body.append(buildPdfTable({ QStringLiteral("Lane"), QStringLiteral("BIB"), QStringLiteral("Name"),
                                      QStringLiteral("Category"), QStringLiteral("Club"),
                                      QStringLiteral("District"), QStringLiteral("State") },
            std::move(cells), plainText(9), boldText(9, kAssignedGrey), kAssignedHeaderFill, options));
    }
    const PdfPageTheme theme = pdfPageTheme(PdfPageFormat::a4().landscape());
    PdfMultiPage run;
    run.format = theme.format;
    run.margins = theme.margins;
    // Captures by value, so the header block holds its own copies of the texts, the competition
    // and the logo, which was built once beforehand.
    run.header = [=](int) {
        return pdfColumn({ competitionPdfHeaderBlock(competition, logo),
            pdfRow({ { pdfText(left, boldText(13, kAssignedBlue)), 1.0 },
                       { pdfText(right, plainText(9, kAssignedGrey)) } },
                8.0),
            pdfSpace(0.0, 6.0) });
    };
    run.footer = pdfPageFooter(competition);
    run.body = body;
    addPdfMultiPage(document, run);
    const QByteArray bytes = document.save();
    const QString folder = competition::resultsFolder(competition.name);
    // Relay 3 gives Relay_3_Assigned_Players.pdf, so exporting the same relay again targets the
    // same path.
    const QString path
        = QDir(folder).filePath(QStringLiteral("Relay_%1_Assigned_Players.pdf").arg(relay.relayNumber));
    writeReplacing(path, bytes);
    co_return path;
}

} // namespace tarvex::competition_reports
