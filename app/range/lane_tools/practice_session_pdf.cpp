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

namespace tarvex::reports::PracticeSessionPdf
{

namespace
{

const QColor kPracticeAccent { 0xFF, 0x8C, 0x00 };
const QColor kPracticeGrey { 0x75, 0x75, 0x75 };
const QColor kPracticeRule { 0xBD, 0xBD, 0xBD };
const QColor kPracticeDarkRow { 0x42, 0x42, 0x42 };
const QColor kPracticeChip { 0xEE, 0xEE, 0xEE };
constexpr double kPracticeMargin = 28.0;

PdfTextStyle plain(double size, QColor colour = Qt::black)
{
    return { PdfFont::helvetica, size, std::move(colour) };
}

PdfTextStyle bold(double size, QColor colour = Qt::black)
{
    return { PdfFont::helveticaBold, size, std::move(colour) };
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

PdfElementPtr shooterBox(const range::LaneState& lane, const QDateTime& moment)
{
    const QString event = lane.eventType ? competition::eventTypeDisplayName(*lane.eventType) : dash();
    const QString session = lane.sessionType ? range::sessionTypeLabel(*lane.sessionType) : dash();
    const QString started = lane.sessionStartedAt
        ? QDateTime::fromMSecsSinceEpoch(*lane.sessionStartedAt / 1000).toString(QStringLiteral("HH:mm:ss"))
        : dash();
    const PdfElementPtr who = pdfColumn(
        { pdfText(practiceShooterName(lane), bold(14)),
            pdfText(QStringLiteral("Lane L%1  \u00B7  %2  \u00B7  %3").arg(lane.lane).arg(event, session),
                plain(10)),
            pdfText(QStringLiteral("Started: ") + started + QStringLiteral("  \u00B7  ")
                    + practiceMomentText(moment),
                plain(9, kPracticeGrey)) },
        3.0);
    PdfBoxStyle totalBox;
    totalBox.border = kPracticeRule;
    totalBox.radius = 6.0;
    totalBox.padding = PdfEdgeInsets::symmetric(12.0, 8.0);
    const PdfElementPtr total
        = pdfBox(pdfColumn({ pdfText(QStringLiteral("TOTAL"), bold(9)),
                               pdfText(practiceTotalText(lane), bold(22, kPracticeAccent)),
                               pdfText(QStringLiteral("%1 shots \u00B7 X: %2")
                                           .arg(lane.matchShots.size())
                                           .arg(practiceInnerTenCount(lane)),
                                   plain(8)) },
                     2.0, false, 0.0),
            totalBox);
    return pdfRow({ { who, 1.0 }, { pdfSpace(12.0, 0.0) }, { total } });
}

PdfElementPtr sighterChips(const range::LaneState& lane)
{
    QList<PdfElementPtr> chips;
    PdfBoxStyle chip;
    chip.background = kPracticeChip;
    chip.radius = 4.0;
    chip.padding = PdfEdgeInsets::symmetric(6.0, 3.0);
    for (const training::Shot& shot : lane.sightingShots) {
        chips.append(pdfBox(pdfText(practiceShotText(lane, shot), plain(9)), chip));
    }
    return pdfWrap(chips, 4.0, 4.0);
}

PdfElementPtr seriesTable(const range::LaneState& lane)
{
    const int size = lane.seriesSize();
    QStringList headers { QStringLiteral("Series") };
    for (int i = 1; i <= size; ++i) {
        headers.append(QString::number(i));
    }
    headers.append(QStringLiteral("\u03A3"));
    std::vector<std::vector<PdfCell>> rows;
    const int series = practiceSeriesCount(lane);
    for (int s = 0; s < series; ++s) {
        std::vector<PdfCell> row { QStringLiteral("S%1").arg(s + 1) };
        for (int i = 0; i < size; ++i) {
            const auto index = static_cast<std::size_t>(s * size + i);
            row.push_back(
                index < lane.matchShots.size() ? practiceShotText(lane, lane.matchShots[index]) : QString());
        }
        row.push_back(practiceSeriesSum(lane, s));
        rows.push_back(std::move(row));
    }
    PdfTableOptions options;
    options.cellAlignment = PdfAlignment::center();
    options.columnAlignments = { { 0, PdfAlignment::centerLeft() } };
    options.cellPadding = PdfEdgeInsets::all(4.0);
    return buildPdfTable(headers, std::move(rows), plain(9), bold(9, Qt::white), kPracticeDarkRow, options);
}

} // namespace

PdfElementPtr buildPracticeHeader(const QDateTime& moment, const QString& title, PracticeDocumentKind kind)
{
    const QString kindText = kind == PracticeDocumentKind::scoresheet ? QStringLiteral("Shooter Scoresheet")
                                                                      : QStringLiteral("Squad Leaderboard");
    return pdfColumn({ pdfRow({ { pdfText(QStringLiteral("Tarvex Pro \u2014 Practice Session"), bold(11)) },
                                  { pdfText(kindText, bold(12, kPracticeAccent)) } },
                           0.0, 0.0, PdfMainAxis::spaceBetween),
        pdfSpace(0.0, 4.0), pdfText(title, bold(14)), pdfSpace(0.0, 2.0),
        pdfText(practiceMomentText(moment), plain(9)), pdfRule(0.5, kPracticeRule, 6.0, 10.0) });
}

PdfElementPtr buildPracticeFooter(int page, int pageCount, const std::function<QDateTime()>& clock)
{
    const QDateTime now = clock ? clock() : QDateTime::currentDateTime();
    const QString right = QStringLiteral("Page %1 of %2 \u00B7 ").arg(page).arg(pageCount)
        + now.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    return pdfColumn({ pdfRule(0.5, kPracticeRule, 8.0, 4.0),
        pdfRow({ { pdfText(QStringLiteral("Tarvex Pro \u2014 Practice Mode"), plain(8, kPracticeGrey)) },
                   { pdfText(right, plain(8, kPracticeGrey)) } },
            0.0, 0.0, PdfMainAxis::spaceBetween) });
}

PdfElementPtr buildSignatureBox(const QString& label)
{
    PdfBoxStyle box;
    box.width = 150.0;
    return pdfBox(pdfColumn({ pdfSpace(0.0, 22.0), pdfRule(1.0, Qt::black), pdfSpace(0.0, 3.0),
                      pdfText(label, plain(9, kPracticeGrey), PdfTextAlign::center) }),
        box);
}

PdfElementPtr buildShooterScoresheetPage(
    const range::LaneState& lane, const QDateTime& moment, const QString& title)
{
    QList<PdfElementPtr> parts { buildPracticeHeader(moment, title, PracticeDocumentKind::scoresheet),
        shooterBox(lane, moment) };
    if (!lane.sightingShots.empty()) {
        parts.append(pdfSpace(0.0, 14.0));
        parts.append(pdfText(QStringLiteral("Sighting shots (%1)").arg(lane.sightingShots.size()), bold(10)));
        parts.append(pdfSpace(0.0, 6.0));
        parts.append(sighterChips(lane));
    }
    if (!lane.matchShots.empty()) {
        parts.append(pdfSpace(0.0, 14.0));
        parts.append(pdfText(QStringLiteral("Series breakdown"), bold(10)));
        parts.append(pdfSpace(0.0, 6.0));
        parts.append(seriesTable(lane));
    }
    parts.append(pdfSpace(0.0, 24.0));
    parts.append(pdfRow(
        { { buildSignatureBox(QStringLiteral("Shooter")) }, { buildSignatureBox(QStringLiteral("Coach")) },
            { buildSignatureBox(QStringLiteral("Date")) } },
        0.0, -1.0, PdfMainAxis::spaceBetween));
    return pdfColumn(parts);
}

PdfElementPtr buildSquadLeaderboardTable(const QList<range::LaneState>& lanes)
{
    std::vector<std::vector<PdfCell>> rows;
    int rank = 0;
    for (const range::LaneState& lane : lanes) {
        rows.push_back({ QStringLiteral("#%1").arg(++rank), QStringLiteral("L%1").arg(lane.lane),
            practiceShooterName(lane), lane.eventType ? players::eventShortCode(*lane.eventType) : dash(),
            lane.sessionType ? range::sessionTypeShortLabel(*lane.sessionType) : dash(),
            QString::number(lane.matchShots.size()), QString::number(practiceInnerTenCount(lane)),
            practiceTotalText(lane) });
    }
    PdfTableOptions options;
    options.cellAlignment = PdfAlignment::center();
    options.columnAlignments = { { 2, PdfAlignment::centerLeft() } };
    options.columnWidths = { { 0, PdfColumnWidth::fixed(36.0) }, { 1, PdfColumnWidth::fixed(40.0) },
        { 2, PdfColumnWidth::flex(3.0) }, { 3, PdfColumnWidth::flex(1.2) }, { 4, PdfColumnWidth::flex(1.0) },
        { 5, PdfColumnWidth::fixed(40.0) }, { 6, PdfColumnWidth::fixed(34.0) },
        { 7, PdfColumnWidth::fixed(60.0) } };
    return buildPdfTable(
        { QStringLiteral("Rank"), QStringLiteral("Lane"), QStringLiteral("Shooter"), QStringLiteral("Event"),
            QStringLiteral("Type"), QStringLiteral("Shots"), QStringLiteral("X"), QStringLiteral("Total") },
        std::move(rows), plain(10), bold(10, Qt::white), kPracticeAccent, options);
}

QByteArray practiceScoresheetsPdf(
    const QList<range::LaneState>& lanes, const QDateTime& moment, const QString& title)
{
    PdfDocument document;
    const PdfPageFormat format = PdfPageFormat::a4();
    for (const range::LaneState& lane : lanes) {
        addPdfPage(document, format, PdfEdgeInsets::all(kPracticeMargin),
            buildShooterScoresheetPage(lane, moment, title));
    }
    return document.save();
}

QByteArray squadLeaderboardPdf(const QList<range::LaneState>& lanes, const QDateTime& moment,
    const QString& title, const std::function<QDateTime()>& clock)
{
    PdfDocument document;
    PdfMultiPage run;
    run.format = PdfPageFormat::a4();
    run.margins = PdfEdgeInsets::all(kPracticeMargin);
    run.header = [moment, title](
                     int) { return buildPracticeHeader(moment, title, PracticeDocumentKind::leaderboard); };
    run.footer = [clock](int page, int count) { return buildPracticeFooter(page, count, clock); };
    run.body = { buildSquadLeaderboardTable(lanes), pdfSpace(0.0, 16.0),
        pdfText(QStringLiteral(
                    "Legend: X = inner-ten count. Type: UNL=Unlimited \u00B7 40=40-Shot \u00B7 60=60-Shot "
                    "\u00B7 FIN=Finals."),
            plain(8, kPracticeGrey)) };
    addPdfMultiPage(document, run);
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

} // namespace tarvex::reports::PracticeSessionPdf
