/*
 * Builds the pages of a session analysis PDF from a dark header block, tables, a colour legend and
 * a footer. Small text functions fix the wording and the date formats, the block and table
 * functions turn those texts into elements, and addAnalysisPages hands the finished body to the
 * page writer; buildComparisonPage runs this whole path. No state is kept between calls. A
 * session's legend colour follows from its position in the list, so the legend and the picture it
 * explains have to use the same order.
 */
#include "reports/session/analysis_pdf_service.h"

#include "pdf/pdf_pages.h"
#include "reports/session/analysis_report_images.h"
#include "training/enclosing_circle.h"

#include <QLocale>

#include <algorithm>

namespace tarvex::reports::session
{

namespace
{

const QColor kHeaderFill { 0x37, 0x41, 0x51 };
const QColor kHeaderMuted { 0xD1, 0xD5, 0xDB };
const QColor kDarkGrey { 0x42, 0x42, 0x42 };
const QColor kMidGrey { 0x61, 0x61, 0x61 };
const QColor kFooterGrey { 0x75, 0x75, 0x75 };
const QColor kGrid { 0xBD, 0xBD, 0xBD };
const QColor kTotalRow { 0xF5, 0xF5, 0xF5 };
const QColor kFooterRule { 0xE0, 0xE0, 0xE0 };
const QString kSeparator = QStringLiteral("  |  ");

// A dot in a session's colour: a box whose corner radius makes it round.
pdf::PdfElementPtr colourDot(const QColor& colour)
{
    pdf::PdfBoxStyle style;
    style.background = colour;
    style.width = 8.0;
    style.height = 8.0;
    // Half of the 8-point side; the three sizes must change together or the dot is no longer a
    // circle.
    style.radius = 4.0;
    return pdf::pdfBox(nullptr, style);
}

// Fixed notation with a point as the decimal sign in every locale: 412.36 with one decimal gives
// "412.4", 412 with none gives "412".
QString number(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

} // namespace

pdf::PdfTextStyle analysisStyle(pdf::PdfFont font, double size, const QColor& colour)
{
    return { font, size, colour };
}

pdf::PdfTextStyle sectionHeadingStyle()
{
    return { pdf::PdfFont::helveticaBold, 13.0, kDarkGrey };
}

pdf::PdfTextStyle pageSubtitleStyle()
{
    return { pdf::PdfFont::helvetica, 10.0, kMidGrey };
}

pdf::PdfTextStyle valueStyle()
{
    return { pdf::PdfFont::helvetica, 9.0, Qt::black };
}

pdf::PdfTextStyle labelStyle()
{
    return { pdf::PdfFont::helvetica, 10.0, kMidGrey };
}

pdf::PdfElementPtr sectionHeading(const QString& text)
{
    pdf::PdfBoxStyle style;
    style.padding = { 0.0, 6.0, 0.0, 4.0 };
    return pdf::pdfBox(pdf::pdfText(text, sectionHeadingStyle()), style);
}

// Applies the common table look. The shares are relative column widths, one per column: 2, 1.5 and
// 1.5 give the first column 2 parts of 5. A column without a share gets no width or alignment
// entry here. The row numbers in greyRows must be counted the way the table builder counts the
// rows it passes to the callbacks.
pdf::PdfElementPtr analysisTable(const QStringList& headers, std::vector<std::vector<pdf::PdfCell>> rows,
    const QList<double>& shares, bool labelColumn, const QList<int>& greyRows)
{
    pdf::PdfTableOptions options;
    options.cellPadding = pdf::PdfEdgeInsets::symmetric(4.0, 2.5);
    options.gridColour = kGrid;
    options.gridWidth = 0.5;
    options.cellAlignment = pdf::PdfAlignment::centerLeft();
    for (qsizetype c = 0; c < shares.size(); ++c) {
        options.columnWidths.insert(static_cast<int>(c), pdf::PdfColumnWidth::flex(shares[c]));
        options.columnAlignments.insert(static_cast<int>(c), pdf::PdfAlignment::centerLeft());
    }
    // Both values are captured by copy, so the callback does not depend on this function's
    // parameters still existing. In a grey row every cell takes the label style, not just the
    // first; an empty result means no override.
    options.cellTextStyle = [labelColumn, greyRows](int column, const pdf::PdfCell&,
                                int row) -> std::optional<pdf::PdfTextStyle> {
        if ((labelColumn && column == 0) || greyRows.contains(row)) {
            return labelStyle();
        }
        return std::nullopt;
    };
    if (!greyRows.isEmpty()) {
        options.cellDecoration
            = [greyRows](int, const pdf::PdfCell&, int row) -> std::optional<pdf::PdfCellDecoration> {
            if (greyRows.contains(row)) {
                return pdf::PdfCellDecoration { kTotalRow, std::nullopt, 0.0 };
            }
            return std::nullopt;
        };
    }
    const pdf::PdfTextStyle header { pdf::PdfFont::helveticaBold, 9.0, Qt::white };
    // Without headers there is no header fill either.
    return pdf::buildPdfTable(headers, std::move(rows), valueStyle(), header,
        headers.isEmpty() ? std::nullopt : std::optional<QColor>(kDarkGrey), options);
}

pdf::PdfElementPtr labelValueTable(const QList<std::pair<QString, QString>>& rows)
{
    // Rows of two framed cells: a table without a header row, so none is drawn empty above them.
    pdf::PdfBoxStyle cell;
    cell.border = kGrid;
    cell.borderWidth = 0.5;
    cell.padding = pdf::PdfEdgeInsets::symmetric(4.0, 2.5);
    cell.expand = true;
    cell.alignment = pdf::PdfAlignment::centerLeft();
    // Must follow the padding, which it reads. Labels are set at 10 points and values at 9, so the
    // minimum is taken from the taller label line; a value cell, even an empty one, then gets the
    // same least height as its label.
    cell.minHeight = pdf::PdfDocument::lineHeight(labelStyle()) + cell.padding.vertical();
    QList<pdf::PdfElementPtr> lines;
    for (const auto& [label, value] : rows) {
        lines << pdf::pdfRow({ { pdf::pdfBox(pdf::pdfText(label, labelStyle()), cell), 1.0 },
            { pdf::pdfBox(pdf::pdfText(value, valueStyle()), cell), 1.0 } });
    }
    return pdf::pdfColumn(lines);
}

// The centre and radius are passed on as computed, in the units of the points; nothing is scaled
// to the page here.
PdfCircle pdfEnclosingCircle(const QList<QPointF>& points, const QColor& colour)
{
    const training::EnclosingCircle circle = training::smallestEnclosingCircle(points);
    return { circle.centreX, circle.centreY, circle.radius, colour };
}

// A club of nothing but blanks is left out together with its separator, so a player without one
// gives "Tom Quill  |  Air Pistol". The player and event names are added without a test.
QString analysisSubtitle(const QString& playerName, const QString& club, const QString& eventName)
{
    QStringList parts { playerName };
    if (!club.trimmed().isEmpty()) {
        parts << club;
    }
    parts << eventName;
    return parts.join(kSeparator);
}

// No value, rather than an empty text, tells the callers to leave the whole line out, so no blank
// line takes up height. Trimming serves only the test; the name is printed as it was given.
std::optional<QString> analysisCoachLine(const std::optional<QString>& coachName)
{
    if (!coachName || coachName->trimmed().isEmpty()) {
        return std::nullopt;
    }
    return QStringLiteral("Coach: ") + *coachName;
}

// The locale is fixed, so month names stay English whatever the machine's language. For 5 March
// 2026, "dd MMM yyyy" gives "05 Mar 2026" and "MMM d, yyyy" gives "Mar 5, 2026".
QString pdfDate(const QDateTime& moment, const QString& format)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(moment, format);
}

// The day comes from the caller, so the text does not depend on the clock. The start of the day is
// used only because pdfDate takes a date with a time; the time is not printed.
QString analysisFooterText(const QDate& today)
{
    return QStringLiteral("Generated by Tarvex | ")
        + pdfDate(today.startOfDay(), QStringLiteral("dd MMM yyyy"));
}

pdf::PdfElementPtr analysisPdfHeaderBlock(const AnalysisHeaderInputs& inputs)
{
    QList<pdf::PdfRowItem> first;
    if (inputs.photo) {
        first.append({ pdf::pdfImage(*inputs.photo, 40.0, 40.0), 0.0 });
    }
    // The title is the one item with a weight; the photo and logo around it have weight 0 and
    // fixed sizes.
    first.append({ pdf::pdfText(inputs.title, { pdf::PdfFont::helveticaBold, 18.0, Qt::white }), 1.0 });
    if (inputs.logo) {
        first.append({ pdf::pdfImage(*inputs.logo, 32.0, 32.0), 0.0 });
    }
    QList<pdf::PdfElementPtr> lines { pdf::pdfRow(first, 10.0) };
    const pdf::PdfTextStyle subtitle { pdf::PdfFont::helvetica, 11.0, kHeaderMuted };
    const pdf::PdfTextStyle small { pdf::PdfFont::helvetica, 10.0, kHeaderMuted };
    QList<pdf::PdfRowItem> second {
        { pdf::pdfText(analysisSubtitle(inputs.playerName, inputs.club, inputs.eventName), subtitle), 1.0 }
    };
    // For an empty list minmax_element returns end iterators, which must not be dereferenced, so
    // the range is left out then. The range is found by start time and does not rely on the list's
    // order; a single session prints the same date on both sides.
    if (!inputs.sessions.isEmpty()) {
        const auto [earliest, latest] = std::minmax_element(inputs.sessions.cbegin(), inputs.sessions.cend(),
            [](const analysis::SessionAnalysis& a, const analysis::SessionAnalysis& b) {
                return a.startTime < b.startTime;
            });
        const QString range = pdfDate(earliest->startTime, QStringLiteral("dd MMM yyyy"))
            + QStringLiteral(" - ") + pdfDate(latest->startTime, QStringLiteral("dd MMM yyyy"));
        second.append({ pdf::pdfText(range, small, pdf::PdfTextAlign::right), 0.0 });
    }
    lines.append(pdf::pdfRow(second, 8.0, 0.0, pdf::PdfMainAxis::spaceBetween));
    if (const auto coach = analysisCoachLine(inputs.coachName)) {
        lines.append(pdf::pdfText(*coach, small));
    }
    pdf::PdfBoxStyle box;
    box.background = kHeaderFill;
    box.radius = 8.0;
    box.padding = pdf::PdfEdgeInsets::all(14.0);
    box.expand = true;
    pdf::PdfBoxStyle after;
    after.padding = { 0.0, 0.0, 0.0, 10.0 };
    // Two boxes are needed: the inner one is filled and its padding is coloured with it, while the
    // outer one has no fill and adds plain space after the block.
    return pdf::pdfBox(pdf::pdfBox(pdf::pdfColumn(lines, 6.0), box), after);
}

pdf::PdfElementPtr analysisPdfFooterBlock(const QString& footerText)
{
    return pdf::pdfColumn({ pdf::pdfRule(1.0, kFooterRule, 6.0, 4.0),
        pdf::pdfRow(
            { { pdf::pdfText(footerText, { pdf::PdfFont::helvetica, 8.0, kFooterGrey }), 1.0 },
                { pdf::pdfText(QStringLiteral("tarvex.app"), { pdf::PdfFont::helveticaBold, 8.0, kMidGrey }),
                    0.0 } },
            8.0, 0.0, pdf::PdfMainAxis::spaceBetween) });
}

// One column per session in the order of the list, after a wider first column for the row names.
// Headers, shares and the cells of each row all have to number the sessions plus one. An empty
// list leaves just the column of names.
pdf::PdfElementPtr sessionComparisonTable(const QList<analysis::SessionAnalysis>& sessions, bool useDecimal)
{
    QStringList headers { QString() };
    QList<double> shares { 2.0 };
    for (const analysis::SessionAnalysis& session : sessions) {
        headers << pdfDate(session.startTime, QStringLiteral("dd MMM yyyy"));
        shares << 1.5;
    }
    // Builds one row by calling the given function once per session, which keeps its cells in the
    // same order as the date headers.
    const auto row
        = [&](const QString& name, const std::function<QString(const analysis::SessionAnalysis&)>& value) {
              std::vector<pdf::PdfCell> cells { name };
              for (const analysis::SessionAnalysis& session : sessions) {
                  cells.push_back(value(session));
              }
              return cells;
          };
    std::vector<std::vector<pdf::PdfCell>> rows;
    // Decimal scoring reads a different field and shows one decimal; otherwise the plain total is
    // shown without decimals.
    rows.push_back(row(QStringLiteral("Total Score"), [useDecimal](const analysis::SessionAnalysis& s) {
        return useDecimal ? number(s.totalDecimalScore, 1) : number(s.totalScore, 0);
    }));
    rows.push_back(row(QStringLiteral("Inner 10s"),
        [](const analysis::SessionAnalysis& s) { return QString::number(s.innerTens); }));
    rows.push_back(row(QStringLiteral("Group Size (mm)"), [](const analysis::SessionAnalysis& s) {
        // The session's own group size, as its analysis carries it; none below two hits.
        return scoredPoints(s).size() >= 2 ? number(s.groupSize, 1) : QStringLiteral("-");
    }));
    // Zero counts as no value and prints "-", while a small positive radius such as 0.04 still
    // prints as "0.0". The interval row below follows the same rule.
    rows.push_back(row(QStringLiteral("Mean Radius (mm)"), [](const analysis::SessionAnalysis& s) {
        return s.meanRadius > 0.0 ? number(s.meanRadius, 1) : QStringLiteral("-");
    }));
    rows.push_back(row(QStringLiteral("Shot Interval (s)"), [](const analysis::SessionAnalysis& s) {
        return s.avgInterval > 0.0 ? number(s.avgInterval, 1) : QStringLiteral("-");
    }));
    rows.push_back(row(QStringLiteral("Shots Fired"),
        [](const analysis::SessionAnalysis& s) { return QString::number(s.shotsFired); }));
    return pdf::pdfColumn({ sectionHeading(QStringLiteral("Session Comparison")),
        analysisTable(headers, std::move(rows), shares, true) });
}

// Uses the same limit of two hits as the table, but gives an empty text where the table prints
// "-". A group of 23.44 gives "- 23.4mm", which the legend puts after the date.
QString groupSizeLegendText(const analysis::SessionAnalysis& session)
{
    if (scoredPoints(session).size() < 2) {
        return QString();
    }
    return QStringLiteral("- ") + number(session.groupSize, 1) + QStringLiteral("mm");
}

// Pairs a dot with a short date for each session, and with the group size on request. Those longer
// items go five to a line instead of eight.
pdf::PdfElementPtr sessionLegend(const QList<analysis::SessionAnalysis>& sessions, bool withGroupSize)
{
    // Lines of a fixed number of items, so that a long legend continues on the next page.
    const qsizetype perLine = withGroupSize ? 5 : 8;
    QList<pdf::PdfElementPtr> lines;
    QList<pdf::PdfElementPtr> items;
    for (qsizetype i = 0; i < sessions.size(); ++i) {
        QString text = pdfDate(sessions[i].startTime, QStringLiteral("MMM d"));
        if (withGroupSize) {
            text += QStringLiteral(" ") + groupSizeLegendText(sessions[i]);
        }
        // The colour is chosen by list position, not by anything in the session, so reordering or
        // filtering the list changes which colour a session gets.
        items.append(pdf::pdfRow({ { colourDot(sessionPdfColour(static_cast<int>(i))), 0.0 },
                                     { pdf::pdfText(text, valueStyle()), 0.0 } },
            4.0));
        // A line is closed when it is full or when the last session has been added. Twelve
        // sessions with group sizes give lines of 5, 5 and 2; without the second test the last two
        // would be lost.
        if (items.size() == perLine || i + 1 == sessions.size()) {
            lines.append(pdf::pdfWrap(items, 12.0, 4.0));
            items.clear();
        }
    }
    return pdf::pdfColumn({ pdf::pdfSpace(0.0, 6.0), pdf::pdfColumn(lines, 4.0) });
}

// The switch has no default, so a compiler that checks enum switches can point out a newly added
// mode. The return after it covers a value that matches no enumerator.
QString pdfMatchTypeName(training::MatchMode mode)
{
    using training::MatchMode;
    switch (mode) {
    case MatchMode::practice:
        return QStringLiteral("Practice");
    case MatchMode::match60:
        return QStringLiteral("60 Shot Match");
    case MatchMode::match40:
        return QStringLiteral("40 Shot Match");
    case MatchMode::finals:
        return QStringLiteral("Finals");
    case MatchMode::txAcademy:
        return QStringLiteral("Tarvex Academy");
    case MatchMode::catchMe:
        return QStringLiteral("Zirav Ov If You Can");
    case MatchMode::txSpread:
        return QStringLiteral("DI Vedevu");
    case MatchMode::shadowMatch:
        return QStringLiteral("Vidovu Rizod");
    case MatchMode::championshipSim:
        return QStringLiteral("Championship Sim");
    case MatchMode::txFinalsComp:
        return QStringLiteral("TX Finals");
    case MatchMode::rankMe:
        return QStringLiteral("Zive Da");
    case MatchMode::shadowFinals:
        return QStringLiteral("Rizuro Vorize");
    }
    return QStringLiteral("Practice");
}

// The stored index counts from 0, so index 0 of a practice on 5 March 2026 gives "Series 1
// (Practice, Mar 5, 2026)". The practice flag wins over the stored match type.
QString sessionLabelForPdf(const analysis::SeriesExtreme& entry)
{
    const QString type = entry.isPractice ? QStringLiteral("Practice") : pdfMatchTypeName(entry.matchType);
    return QStringLiteral("Series %1 (%2, %3)")
        .arg(entry.seriesIndex + 1)
        .arg(type, pdfDate(entry.startTime, QStringLiteral("MMM d, yyyy")));
}

QString sessionDateForPdf(const analysis::SessionAnalysis& session)
{
    return pdfDate(session.startTime, QStringLiteral("MMM d, yyyy"));
}

// The coach line is printed as it comes, so it must already carry its "Coach: " prefix, as
// analysisCoachLine returns it.
pdf::PdfElementPtr analysisPageTop(
    const QString& title, const QString& subtitle, const std::optional<QString>& coachLine)
{
    QList<pdf::PdfElementPtr> lines { pdf::pdfText(title, { pdf::PdfFont::helveticaBold, 18.0, kDarkGrey }),
        pdf::pdfText(subtitle, pageSubtitleStyle()) };
    if (coachLine) {
        lines << pdf::pdfText(*coachLine, pageSubtitleStyle());
    }
    pdf::PdfBoxStyle after;
    after.padding = { 0.0, 0.0, 0.0, 8.0 };
    return pdf::pdfBox(pdf::pdfColumn(lines, 3.0), after);
}

// Runs the body over A4 pages and returns the page writer's result. The top block is an ordinary
// header that only page 1 shows.
int addAnalysisPages(pdf::PdfDocument& document, const pdf::PdfElementPtr& top,
    const QList<pdf::PdfElementPtr>& body, const QString& footerText)
{
    pdf::PdfMultiPage run;
    run.format = pdf::PdfPageFormat::a4();
    run.margins = pdf::PdfEdgeInsets::all(kAnalysisPageMargin);
    // Later pages get an element of no height instead of the top block, which leaves that space to
    // the body.
    run.header = [top](int page) { return page == 1 ? top : pdf::pdfSpace(0.0, 0.0); };
    const pdf::PdfElementPtr footer = analysisPdfFooterBlock(footerText);
    // One footer element serves all pages, which works because its text holds no page number.
    run.footer = [footer](int, int) { return footer; };
    run.body = body;
    return pdf::addPdfMultiPage(document, run);
}

// Puts the comparison table first and, when there is an overlay picture, the picture and its
// legend under it.
void buildComparisonPage(pdf::PdfDocument& document, const ComparisonPageInputs& inputs)
{
    // Only the latest sessions fit across the page; the screen lists them newest first.
    const QList<analysis::SessionAnalysis> shown = inputs.header.sessions.mid(0, kMaxTableSessions);
    QList<pdf::PdfElementPtr> body { sessionComparisonTable(shown, inputs.useDecimal) };
    if (inputs.overlay) {
        body << sectionHeading(QStringLiteral("Shot Overlay"));
        body << pdf::pdfColumn({ pdf::pdfImage(*inputs.overlay, 250.0, 250.0) }, 0.0, false, 0.0);
        // The legend gets the same shortened list as the table, so a session without a column has
        // no legend entry either.
        body << sessionLegend(shown, true);
    }
    // The header block still receives the full list, so its date range can reach further back than
    // the table's columns.
    addAnalysisPages(document, analysisPdfHeaderBlock(inputs.header), body, inputs.footerText);
}

} // namespace tarvex::reports::session
