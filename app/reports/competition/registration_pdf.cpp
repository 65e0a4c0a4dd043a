/*
 * Exports the registered shooters of one event as a PDF, either as a public list or as an internal
 * one with personal data. A single flag carries through the whole path: it selects the columns,
 * the banner, the paper orientation, the document title and the file name. The rows are read
 * first, in the export's only await; page header and body are then built from them, and the
 * finished bytes go to the competition's results folder.
 */
#include "reports/competition/registration_pdf.h"

#include "competition/competition_documents.h"
#include "competition/competition_labels.h"
#include "competition/competition_repository.h"
#include "reports/competition/competition_pdf_support.h"
#include "competition/file_names.h"
#include "reports/pdf_competition_blocks.h"
#include "pdf/pdf_pages.h"
#include "pdf/pdf_table.h"
#include "competition/registration_rows.h"

#include <QDir>
#include <QPointer>

namespace tarvex::competition_reports::RegistrationPdf
{

using namespace tarvex::reports;
using namespace tarvex::pdf;
using namespace tarvex::competition;
using competition::Competition;
using competition::CompEvent;

namespace
{

const QColor kRegistrationGrey { 0x61, 0x61, 0x61 };
const QColor kRegistrationGrid { 0xE0, 0xE0, 0xE0 };
const QColor kRegistrationHeaderFill { 0xEE, 0xEE, 0xEE };
const QColor kRegistrationStripe { 0xFA, 0xFA, 0xFA };
// The empty list's line in the grey that still reads at 4.5 : 1 on the paper.
const QColor kRegistrationEmpty { 0x66, 0x66, 0x66 };
const QColor kConfidentialText { 0xB7, 0x1C, 0x1C };
const QColor kConfidentialFill { 0xFF, 0xEB, 0xEE };
const QColor kConfidentialBorder { 0xD3, 0x2F, 0x2F };

// Null and empty text both print as a dash; the text is only dereferenced once it is known to be
// non-empty.
QString orDash(const std::optional<QString>& text)
{
    return text.value_or(QString()).isEmpty() ? QStringLiteral("\u2014") : *text;
}

// Only a missing number becomes a dash; 0 prints as 0.
QString numberOrDash(const std::optional<int>& number)
{
    return number ? QString::number(*number) : QStringLiteral("\u2014");
}

// Pads with zeros to at least three digits: 7 prints as 007, 42 as 042, and 1234 stays as it is.
QString paddedBibOrDash(const std::optional<int>& bib)
{
    return bib ? QStringLiteral("%1").arg(*bib, 3, 10, QLatin1Char('0')) : QStringLiteral("\u2014");
}

// Serves as the page header of the run. The count comes from the caller and is printed even when
// it is 0, beside the word telling whether the list is internal or public.
PdfElementPtr registrationHeader(const Competition& competition, const CompEvent& event,
    const std::optional<QByteArray>& logo, int count, bool internal)
{
    const QString title = event.matchNumber ? QStringLiteral("Match ") + *event.matchNumber
                                            : QStringLiteral("Match Registration");
    return pdfColumn({ competitionPdfHeaderBlock(competition, logo),
        pdfRow({ { pdfText(title, boldText(13)) },
                   { pdfText(competition::compEventTitle(event), boldText(10), PdfTextAlign::right), 1.0 } },
            8.0),
        pdfText(QStringLiteral("%1 shooters registered  \u00B7  %2")
                    .arg(count)
                    .arg(internal ? QStringLiteral("INTERNAL") : QStringLiteral("PUBLIC")),
            plainText(9, kRegistrationGrey)),
        pdfSpace(0.0, 6.0) });
}

// Sits at the start of the body, not in the page header, and is added for the internal list alone.
PdfElementPtr confidentialBanner()
{
    PdfBoxStyle band;
    band.background = kConfidentialFill;
    band.border = kConfidentialBorder;
    band.borderWidth = 1.0;
    band.radius = 3.0;
    band.padding = PdfEdgeInsets::symmetric(8.0, 4.0);
    band.expand = true;
    return pdfColumn(
        { pdfBox(pdfText(QStringLiteral("CONFIDENTIAL \u2014 OFFICIALS ONLY. Contains personal data (DOB, "
                                        "mobile, email). Do not post publicly."),
                     boldText(9, kConfidentialText)),
              band),
            pdfSpace(0.0, 6.0) });
}

// Builds one of two tables: twelve columns for officials, seven for the public. Date of birth,
// state, NRAI ID, mobile and email never enter the cells of the public one. Each branch that fills
// cells must keep the order and number of its column calls, because cells and columns are matched
// by position alone.
PdfElementPtr registrationTable(
    const QList<RegistrationRow>& rows, const Competition& competition, bool internal)
{
    QStringList headers;
    QList<PdfColumnWidth> widths;
    QList<bool> centred;
    // Adds header, width and alignment together, so the three lists stay equally long; the loop
    // over the headers below indexes the other two with the same number.
    const auto column = [&](const QString& header, PdfColumnWidth width, bool centre) {
        headers.append(header);
        widths.append(width);
        centred.append(centre);
    };
    if (internal) {
        column(QStringLiteral("R#"), PdfColumnWidth::fixed(30.0), true);
        column(QStringLiteral("Ln"), PdfColumnWidth::fixed(30.0), true);
        column(QStringLiteral("BIB"), PdfColumnWidth::fixed(34.0), true);
        column(QStringLiteral("Name"), PdfColumnWidth::flex(2.4), false);
        column(QStringLiteral("DOB"), PdfColumnWidth::fixed(54.0), true);
        column(QStringLiteral("Cat"), PdfColumnWidth::flex(1.1), false);
        column(QStringLiteral("Club"), PdfColumnWidth::flex(1.4), false);
        column(QStringLiteral("District"), PdfColumnWidth::flex(1.1), false);
        column(QStringLiteral("State"), PdfColumnWidth::flex(1.0), false);
        column(QStringLiteral("NRAI ID"), PdfColumnWidth::flex(1.2), false);
        column(QStringLiteral("Mobile"), PdfColumnWidth::flex(1.4), false);
        column(QStringLiteral("Email"), PdfColumnWidth::flex(2.0), false);
    } else {
        column(QStringLiteral("Relay"), PdfColumnWidth::fixed(40.0), true);
        column(QStringLiteral("Lane"), PdfColumnWidth::fixed(40.0), true);
        column(QStringLiteral("BIB"), PdfColumnWidth::fixed(44.0), true);
        column(QStringLiteral("Name"), PdfColumnWidth::flex(3.0), false);
        column(QStringLiteral("Category"), PdfColumnWidth::flex(1.3), false);
        column(QStringLiteral("Club"), PdfColumnWidth::flex(2.0), false);
        column(QStringLiteral("District"), PdfColumnWidth::flex(1.7), false);
    }
    const int competitionYear = competition.startDate.date().year();
    const int thisYear = QDate::currentDate().year();
    std::vector<std::vector<PdfCell>> cells;
    for (const RegistrationRow& row : rows) {
        const competition::CompPlayer& p = row.player;
        if (internal) {
            cells.push_back(
                { numberOrDash(row.relayNumber), numberOrDash(row.laneNumber), paddedBibOrDash(p.bibNumber),
                    p.name, p.dob ? p.dob->toString(QStringLiteral("dd-MM-yyyy")) : QStringLiteral("\u2014"),
                    competition::categoryShortLabel(competition::categoryForPlayer(p, competitionYear)),
                    orDash(p.club), orDash(p.district), orDash(p.state), orDash(p.nraiId), orDash(p.mobile),
                    orDash(p.email) });
        } else {
            cells.push_back({ numberOrDash(row.relayNumber), numberOrDash(row.laneNumber),
                paddedBibOrDash(p.bibNumber), p.name, competition::genderCategoryLabel(p, thisYear),
                orDash(p.club), orDash(p.district) });
        }
    }
    PdfTableOptions options;
    options.cellAlignment = PdfAlignment::centerLeft();
    options.cellPadding = PdfEdgeInsets::symmetric(4.0, 3.0);
    for (int c = 0; c < headers.size(); ++c) {
        options.columnWidths.insert(c, widths.at(c));
        options.columnAlignments.insert(
            c, centred.at(c) ? PdfAlignment::center() : PdfAlignment::centerLeft());
    }
    options.gridColour = kRegistrationGrid;
    options.gridWidth = 0.5;
    options.repeatHeader = false;
    options.cellDecoration = [](int, const PdfCell&, int row) -> std::optional<PdfCellDecoration> {
        if (row % 2 == 0) {
            return PdfCellDecoration { kRegistrationStripe, std::nullopt, 0.0 };
        }
        return std::nullopt;
    };
    // Twelve columns get 8 point text, seven get 9; head and cells share the size.
    const double size = internal ? 8.0 : 9.0;
    return buildPdfTable(headers, std::move(cells), plainText(size), boldText(size, kRegistrationGrey),
        kRegistrationHeaderFill, options);
}

} // namespace

// Names the event for the document title: the match number if there is one, otherwise the event's
// short label. An empty match number counts as missing. Match number 12 gives the title 12
// Registration (Public).
QString registrationTitleStem(const CompEvent& event)
{
    return event.matchNumber.value_or(QString()).isEmpty() ? competition::compEventShortLabel(event)
                                                           : *event.matchNumber;
}

// Competition and event are taken by value because the coroutine can suspend while reading the
// rows, and the caller's objects may be gone when it resumes. The repository is a reference, so it
// has to live until that read is done. Answers the path of the written file.
QCoro::Task<QString> exportRegistrationPdf(
    competition::CompetitionRepository& repository, Competition competition, CompEvent event, bool internal)
{
    const QList<RegistrationRow> rows = co_await getRegistrationRows(repository, competition, event);
    const std::optional<QByteArray> logo = buildPdfHeader(competition);
    PdfDocument document;
    document.setInformation(registrationTitleStem(event)
            + (internal ? QStringLiteral(" Registration (Internal)")
                        : QStringLiteral(" Registration (Public)")),
        QStringLiteral("Tarvex Pro"));
    QList<PdfElementPtr> body;
    if (internal) {
        body.append(confidentialBanner());
    }
    // An event without shooters still gives a complete document, with this sentence in place of
    // the table.
    if (rows.isEmpty()) {
        body.append(pdfText(QStringLiteral("No shooters registered for this match."),
            plainText(11, kRegistrationEmpty), PdfTextAlign::center));
    } else {
        body.append(registrationTable(rows, competition, internal));
    }
    // Landscape gives the twelve internal columns the longer side of the page.
    const PdfPageFormat format = internal ? PdfPageFormat::a4().landscape() : PdfPageFormat::a4();
    const PdfPageTheme theme = pdfPageTheme(format);
    PdfMultiPage run;
    run.format = theme.format;
    run.margins = theme.margins;
    const int count = static_cast<int>(rows.size());
    // Captured by value, so the header keeps its own copies of competition, event and logo; its
    // int argument is ignored.
    run.header = [=](int) { return registrationHeader(competition, event, logo, count, internal); };
    run.footer = pdfPageFooter(competition);
    run.body = body;
    addPdfMultiPage(document, run);
    const QByteArray bytes = document.save();
    const QString folder = resultsFolderForExports(competition.name);
    // The two suffixes keep the internal and the public export of an event in separate files, so
    // writing one does not replace the other.
    const QString path = QDir(folder).filePath(eventFileStem(event)
        + (internal ? QStringLiteral("_Registration_Internal.pdf")
                    : QStringLiteral("_Registration_Public.pdf")));
    writeReplacing(path, bytes);
    co_return path;
}

} // namespace tarvex::competition_reports::RegistrationPdf
