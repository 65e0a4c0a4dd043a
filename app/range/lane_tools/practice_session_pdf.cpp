#include "range/lane_tools/practice_session_pdf.h"
#include "platform/exported_file.h"

#include "competition/competition_labels.h"
#include "platform/paths.h"
#include "players/player_labels.h"
#include "pdf/pdf_pages.h"
#include "pdf/pdf_table.h"
#include "range/lane_tools/practice_lane_texts.h"
#include "shell/system_actions.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

namespace tarvex::range::PracticeSessionPdf
{

namespace
{

const QColor kPracticeAccent { 0xFF, 0x8C, 0x00 };
const QColor kPracticeGrey { 0x75, 0x75, 0x75 };
const QColor kPracticeRule { 0xBD, 0xBD, 0xBD };
const QColor kPracticeDarkRow { 0x42, 0x42, 0x42 };
const QColor kPracticeChip { 0xEE, 0xEE, 0xEE };
constexpr double kPracticeMargin = 28.0;

reports::PdfTextStyle plain(double size, QColor colour = Qt::black)
{
    return { reports::PdfFont::helvetica, size, std::move(colour) };
}

reports::PdfTextStyle bold(double size, QColor colour = Qt::black)
{
    return { reports::PdfFont::helveticaBold, size, std::move(colour) };
}

QString dash()
{
    return QStringLiteral("\u2014");
}

void share(const QByteArray& pdf, const QString& fileName, shell::SystemActions& actions)
{
    const QString path = QDir(Paths::temporary()).filePath(fileName);
    writeExportedFile(path, pdf);
    if (!actions.share(path, fileName)) {
        throw std::runtime_error(("could not share " + fileName).toStdString());
    }
}

reports::PdfElementPtr shooterBox(const range::LaneState& lane, const QDateTime& moment)
{
    const QString event = lane.eventType ? competition::eventTypeDisplayName(*lane.eventType) : dash();
    const QString session = lane.sessionType ? range::sessionTypeLabel(*lane.sessionType) : dash();
    const QString started = lane.sessionStartedAt
        ? QDateTime::fromMSecsSinceEpoch(*lane.sessionStartedAt / 1000).toString(QStringLiteral("HH:mm:ss"))
        : dash();
    const reports::PdfElementPtr who = reports::pdfColumn(
        { reports::pdfText(practiceShooterName(lane), bold(14)),
            reports::pdfText(QStringLiteral("Lane L%1  \u00B7  %2  \u00B7  %3").arg(lane.lane).arg(event, session),
                plain(10)),
            reports::pdfText(QStringLiteral("Started: ") + started + QStringLiteral("  \u00B7  ")
                    + practiceMomentText(moment),
                plain(9, kPracticeGrey)) },
        3.0);
    reports::PdfBoxStyle totalBox;
    totalBox.border = kPracticeRule;
    totalBox.radius = 6.0;
    totalBox.padding = reports::PdfEdgeInsets::symmetric(12.0, 8.0);
    const reports::PdfElementPtr total
        = reports::pdfBox(reports::pdfColumn({ reports::pdfText(QStringLiteral("TOTAL"), bold(9)),
                               reports::pdfText(practiceTotalText(lane), bold(22, kPracticeAccent)),
                               reports::pdfText(QStringLiteral("%1 shots \u00B7 X: %2")
                                           .arg(lane.matchShots.size())
                                           .arg(practiceInnerTenCount(lane)),
                                   plain(8)) },
                     2.0, false, 0.0),
            totalBox);
    return reports::pdfRow({ { who, 1.0 }, { reports::pdfSpace(12.0, 0.0) }, { total } });
}

reports::PdfElementPtr sighterChips(const range::LaneState& lane)
{
    QList<reports::PdfElementPtr> chips;
    reports::PdfBoxStyle chip;
    chip.background = kPracticeChip;
    chip.radius = 4.0;
    chip.padding = reports::PdfEdgeInsets::symmetric(6.0, 3.0);
    for (const training::Shot& shot : lane.sightingShots) {
        chips.append(reports::pdfBox(reports::pdfText(practiceShotText(lane, shot), plain(9)), chip));
    }
    return reports::pdfWrap(chips, 4.0, 4.0);
}

reports::PdfElementPtr seriesTable(const range::LaneState& lane)
{
    const int size = lane.seriesSize();
    QStringList headers { QStringLiteral("Series") };
    for (int i = 1; i <= size; ++i) {
        headers.append(QString::number(i));
    }
    headers.append(QStringLiteral("\u03A3"));
    std::vector<std::vector<reports::PdfCell>> rows;
    const int series = practiceSeriesCount(lane);
    for (int s = 0; s < series; ++s) {
        std::vector<reports::PdfCell> row { QStringLiteral("S%1").arg(s + 1) };
        for (int i = 0; i < size; ++i) {
            const auto index = static_cast<std::size_t>(s * size + i);
            row.push_back(
                index < lane.matchShots.size() ? practiceShotText(lane, lane.matchShots[index]) : QString());
        }
        row.push_back(practiceSeriesSum(lane, s));
        rows.push_back(std::move(row));
    }
    reports::PdfTableOptions options;
    options.cellAlignment = reports::PdfAlignment::center();
    options.columnAlignments = { { 0, reports::PdfAlignment::centerLeft() } };
    options.cellPadding = reports::PdfEdgeInsets::all(4.0);
    return reports::buildPdfTable(headers, std::move(rows), plain(9), bold(9, Qt::white), kPracticeDarkRow, options);
}

} // namespace

reports::PdfElementPtr buildPracticeHeader(const QDateTime& moment, const QString& title, PracticeDocumentKind kind)
{
    const QString kindText = kind == PracticeDocumentKind::scoresheet ? QStringLiteral("Shooter Scoresheet")
                                                                      : QStringLiteral("Squad Leaderboard");
    return reports::pdfColumn({ reports::pdfRow({ { reports::pdfText(QStringLiteral("Tarvex Pro \u2014 Practice Session"), bold(11)) },
                                  { reports::pdfText(kindText, bold(12, kPracticeAccent)) } },
                           0.0, 0.0, reports::PdfMainAxis::spaceBetween),
        reports::pdfSpace(0.0, 4.0), reports::pdfText(title, bold(14)), reports::pdfSpace(0.0, 2.0),
        reports::pdfText(practiceMomentText(moment), plain(9)), reports::pdfRule(0.5, kPracticeRule, 6.0, 10.0) });
}

reports::PdfElementPtr buildPracticeFooter(int page, int pageCount, const std::function<QDateTime()>& clock)
{
    const QDateTime now = clock ? clock() : QDateTime::currentDateTime();
    const QString right = QStringLiteral("Page %1 of %2 \u00B7 ").arg(page).arg(pageCount)
        + now.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    return reports::pdfColumn({ reports::pdfRule(0.5, kPracticeRule, 8.0, 4.0),
        reports::pdfRow({ { reports::pdfText(QStringLiteral("Tarvex Pro \u2014 Practice Mode"), plain(8, kPracticeGrey)) },
                   { reports::pdfText(right, plain(8, kPracticeGrey)) } },
            0.0, 0.0, reports::PdfMainAxis::spaceBetween) });
}

reports::PdfElementPtr buildSignatureBox(const QString& label)
{
    reports::PdfBoxStyle box;
    box.width = 150.0;
    return reports::pdfBox(reports::pdfColumn({ reports::pdfSpace(0.0, 22.0), reports::pdfRule(1.0, Qt::black), reports::pdfSpace(0.0, 3.0),
                      reports::pdfText(label, plain(9, kPracticeGrey), reports::PdfTextAlign::center) }),
        box);
}

reports::PdfElementPtr buildShooterScoresheetPage(
    const range::LaneState& lane, const QDateTime& moment, const QString& title)
{
    QList<reports::PdfElementPtr> parts { buildPracticeHeader(moment, title, PracticeDocumentKind::scoresheet),
        shooterBox(lane, moment) };
    if (!lane.sightingShots.empty()) {
        parts.append(reports::pdfSpace(0.0, 14.0));
        parts.append(reports::pdfText(QStringLiteral("Sighting shots (%1)").arg(lane.sightingShots.size()), bold(10)));
        parts.append(reports::pdfSpace(0.0, 6.0));
        parts.append(sighterChips(lane));
    }
    if (!lane.matchShots.empty()) {
        parts.append(reports::pdfSpace(0.0, 14.0));
        parts.append(reports::pdfText(QStringLiteral("Series breakdown"), bold(10)));
        parts.append(reports::pdfSpace(0.0, 6.0));
        parts.append(seriesTable(lane));
    }
    parts.append(reports::pdfSpace(0.0, 24.0));
    parts.append(reports::pdfRow(
        { { buildSignatureBox(QStringLiteral("Shooter")) }, { buildSignatureBox(QStringLiteral("Coach")) },
            { buildSignatureBox(QStringLiteral("Date")) } },
        0.0, -1.0, reports::PdfMainAxis::spaceBetween));
    return reports::pdfColumn(parts);
}

reports::PdfElementPtr buildSquadLeaderboardTable(const QList<range::LaneState>& lanes)
{
    std::vector<std::vector<reports::PdfCell>> rows;
    int rank = 0;
    for (const range::LaneState& lane : lanes) {
        rows.push_back({ QStringLiteral("#%1").arg(++rank), QStringLiteral("L%1").arg(lane.lane),
            practiceShooterName(lane), lane.eventType ? players::eventShortCode(*lane.eventType) : dash(),
            lane.sessionType ? range::sessionTypeShortLabel(*lane.sessionType) : dash(),
            QString::number(lane.matchShots.size()), QString::number(practiceInnerTenCount(lane)),
            practiceTotalText(lane) });
    }
    reports::PdfTableOptions options;
    options.cellAlignment = reports::PdfAlignment::center();
    options.columnAlignments = { { 2, reports::PdfAlignment::centerLeft() } };
    options.columnWidths = { { 0, reports::PdfColumnWidth::fixed(36.0) }, { 1, reports::PdfColumnWidth::fixed(40.0) },
        { 2, reports::PdfColumnWidth::flex(3.0) }, { 3, reports::PdfColumnWidth::flex(1.2) }, { 4, reports::PdfColumnWidth::flex(1.0) },
        { 5, reports::PdfColumnWidth::fixed(40.0) }, { 6, reports::PdfColumnWidth::fixed(34.0) },
        { 7, reports::PdfColumnWidth::fixed(60.0) } };
    return reports::buildPdfTable(
        { QStringLiteral("Rank"), QStringLiteral("Lane"), QStringLiteral("Shooter"), QStringLiteral("Event"),
            QStringLiteral("Type"), QStringLiteral("Shots"), QStringLiteral("X"), QStringLiteral("Total") },
        std::move(rows), plain(10), bold(10, Qt::white), kPracticeAccent, options);
}

QByteArray practiceScoresheetsPdf(
    const QList<range::LaneState>& lanes, const QDateTime& moment, const QString& title)
{
    reports::PdfDocument document;
    const reports::PdfPageFormat format = reports::PdfPageFormat::a4();
    for (const range::LaneState& lane : lanes) {
        reports::addPdfPage(document, format, reports::PdfEdgeInsets::all(kPracticeMargin),
            buildShooterScoresheetPage(lane, moment, title));
    }
    return document.save();
}

QByteArray squadLeaderboardPdf(const QList<range::LaneState>& lanes, const QDateTime& moment,
    const QString& title, const std::function<QDateTime()>& clock)
{
    reports::PdfDocument document;
    reports::PdfMultiPage run;
    run.format = reports::PdfPageFormat::a4();
    run.margins = reports::PdfEdgeInsets::all(kPracticeMargin);
    run.header = [moment, title](
                     int) { return buildPracticeHeader(moment, title, PracticeDocumentKind::leaderboard); };
    run.footer = [clock](int page, int count) { return buildPracticeFooter(page, count, clock); };
    run.body = { buildSquadLeaderboardTable(lanes), reports::pdfSpace(0.0, 16.0),
        reports::pdfText(QStringLiteral(
                    "Legend: X = inner-ten count. Type: UNL=Unlimited \u00B7 40=40-Shot \u00B7 60=60-Shot "
                    "\u00B7 FIN=Finals."),
            plain(8, kPracticeGrey)) };
    reports::addPdfMultiPage(document, run);
    return document.save();
}

void exportPracticeScoresheets(const QList<range::LaneState>& lanes, const QDateTime& moment,
    const QString& title, shell::SystemActions& actions)
{
    share(practiceScoresheetsPdf(lanes, moment, title),
        practiceFileStem(title) + QStringLiteral("_Scoresheets.pdf"), actions);
}

void exportSquadLeaderboard(const QList<range::LaneState>& lanes, const QDateTime& moment,
    const QString& title, shell::SystemActions& actions)
{
    share(squadLeaderboardPdf(lanes, moment, title),
        practiceFileStem(title) + QStringLiteral("_SquadLeaderboard.pdf"), actions);
}

} // namespace tarvex::range::PracticeSessionPdf
