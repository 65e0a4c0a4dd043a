/*
 * Turns a simulated match into PDF bytes: a ranked leaderboard of seated shooters and historical
 * ghosts, a scoresheet per real shooter, or both. The generate step builds the bytes first and
 * then hands them to saveAcademyPdf. The build step packs its arguments into one
 * AcademyPdfContext, from which the helpers make page elements, and addPdfMultiPage spreads these
 * over pages with headers and footers made by callbacks. When both parts are wanted, the player
 * pages are laid out twice, first only to learn their number. The header callbacks refer to the
 * context, so it must live until the last page is added.
 */
#include "modes/range_simulation/documents/academy_match_pdf_service.h"

#include "modes/range_simulation/records/elapsed_text.h"
#include "modes/range_simulation/documents/academy_pdf_parts.h"
#include "pdf/pdf_document.h"
#include "pdf/pdf_pages.h"
#include "pdf/pdf_table.h"

#include <QHash>

#include <algorithm>

namespace tarvex::simulation
{

namespace
{

const QColor kProgressText { 0xB2, 0x44, 0x00 };
const QColor kProgressBadge { 0xFF, 0xED, 0xD5 };
const QColor kFinalText { 0x1B, 0x4F, 0x8E };
const QColor kFinalBadge { 0xE5, 0xF0, 0xFB };
// The same value as the fill in academyYouBadge(), which holds its own copy; changing one alone
// leaves the banner and the badge in different purples.
const QColor kAcademyPurple { 0x7C, 0x4D, 0xFF };
const QColor kRealRow { 0xED, 0xE7, 0xFF };
const QColor kGhostOddRow { 0xFA, 0xFA, 0xFA };
const QColor kLeaderboardBand { 0xE3, 0xE7, 0xEF };
const QColor kShotHeader { 0x42, 0x42, 0x42 };
const QColor kInnerTenRow { 0xFF, 0xF8, 0xE1 };
const QColor kShotOddRow { 0xF8, 0xF8, 0xF8 };
const QColor kInnerTenCount { 0xFF, 0x57, 0x22 };
const QColor kAcademyGrey { 0x75, 0x75, 0x75 };
const QColor kAcademyGrid { 0xBD, 0xBD, 0xBD };
const QColor kSeriesBand { 0xEE, 0xEE, 0xEE };

// Holds the lineup by reference, so the caller's lineup must outlive it. The stamp is filled once
// per build, which gives the leaderboard and the player pages the same time however long the
// layout takes.
struct AcademyPdfContext {
    const simulation::SimulationLineup& lineup;
    qint64 elapsedMs;
    bool inProgress;
    QString stamp;

    bool decimal() const { return lineup.event.decimalScoring; }
};

// realCount matters only in the badge of a finished match: 1 with 60 ghosts gives "FINAL - 1 real
// player vs 60 ghosts", 2 gives "2 real players". While the match runs, the badge shows the
// elapsed time and the count is ignored. Country and date each bring their own separator, so an
// empty one leaves no stray mark behind.
pdf::PdfElementPtr statusHeader(const AcademyPdfContext& context, double titleSize, int realCount)
{
    const simulation::AcademyCatalogEvent& event = context.lineup.event;
    QString info = event.eventName + QStringLiteral(" - ") + event.subEventName + QStringLiteral(" · ") + event.city;
    if (!event.country.isEmpty()) {
        info += QStringLiteral(", ") + event.country;
    }
    if (!event.date.isEmpty()) {
        info += QStringLiteral(" · ") + event.date;
    }
    QString badge;
    QColor badgeText;
    QColor badgeFill;
    if (context.inProgress) {
        badge = QStringLiteral("MATCH IN PROGRESS - ") + simulation::formatMinSec(context.elapsedMs)
            + QStringLiteral(" elapsed");
        badgeText = kProgressText;
        badgeFill = kProgressBadge;
    } else {
        badge = QStringLiteral("FINAL - %1 real player%2 vs %3 ghosts")
                    .arg(realCount)
                    .arg(realCount == 1 ? QString() : QStringLiteral("s"))
                    .arg(context.lineup.field.size());
        badgeText = kFinalText;
        badgeFill = kFinalBadge;
    }
    return academyPageHeader(QStringLiteral("SIMULATION - ") + event.competitionName.toUpper(), titleSize, info, 9,
        badge, badgeText, badgeFill);
}

QString scoreText(double total, bool decimal)
{
    return QString::number(total, 'f', decimal ? 1 : 0);
}

// Expects rows that are already ranked, since the place printed is the position in the list plus
// one. Equal totals therefore get different numbers, and shooters who lead the list while waiting
// for their first shot take the top ones.
pdf::PdfElementPtr leaderboardTable(const AcademyPdfContext& context, const QList<AcademyLeaderboardRow>& rows)
{
    std::vector<std::vector<pdf::PdfCell>> cells;
    cells.reserve(static_cast<std::size_t>(rows.size()));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const AcademyLeaderboardRow& row = rows[i];
        pdf::PdfCell shooter = row.isReal
            ? pdf::PdfCell(pdf::pdfRow({ { academyYouBadge() }, { pdf::pdfText(row.name, academyBold(9)), 1.0 } }, 4.0))
            : pdf::PdfCell(row.name);
        cells.push_back({ QString::number(i + 1), shooter, row.nation, scoreText(row.total, context.decimal()),
            QString::number(row.shots) });
    }
    pdf::PdfTableOptions options;
    options.gridColour = kAcademyGrid;
    options.gridWidth = 0.4;
    options.cellPadding = pdf::PdfEdgeInsets::symmetric(4.0, 3.0);
    options.cellAlignment = pdf::PdfAlignment::centerLeft();
    // Widths, alignments and the bold style below address columns by index: 0 place, 1 shooter, 2
    // nation, 3 score, 4 shots. Adding or moving a column means changing these, the cells above
    // and the headings together.
    options.columnWidths = { { 0, pdf::PdfColumnWidth::fixed(28) }, { 1, pdf::PdfColumnWidth::flex(1) },
        { 2, pdf::PdfColumnWidth::fixed(60) }, { 3, pdf::PdfColumnWidth::fixed(60) }, { 4, pdf::PdfColumnWidth::fixed(50) } };
    options.columnAlignments = { { 0, pdf::PdfAlignment::center() }, { 2, pdf::PdfAlignment::center() },
        { 3, pdf::PdfAlignment::centerRight() }, { 4, pdf::PdfAlignment::centerRight() } };
    // Row 0 is taken for the headings, so row 1 is index 0 (white) and row 2 is index 1 (grey); a
    // real shooter's row is tinted whatever its parity. The rows are captured by value, so the
    // stored callback does not depend on the caller's list.
    options.cellDecoration = [rows](int, const pdf::PdfCell&, int row) -> std::optional<pdf::PdfCellDecoration> {
        const int index = row - 1;
        if (index < 0 || index >= rows.size()) {
            return std::nullopt;
        }
        if (rows[index].isReal) {
            return pdf::PdfCellDecoration { .background = kRealRow };
        }
        return pdf::PdfCellDecoration { .background = index % 2 == 0 ? QColor(Qt::white) : kGhostOddRow };
    };
    options.cellTextStyle = [](int column, const pdf::PdfCell&, int) -> std::optional<pdf::PdfTextStyle> {
        if (column == 3) {
            return academyBold(9);
        }
        return std::nullopt;
    };
    return pdf::buildPdfTable({ QStringLiteral("#"), QStringLiteral("Shooter"), QStringLiteral("Nation"),
                             QStringLiteral("Score"), QStringLiteral("Shots") },
        std::move(cells), academyText(9), academyBold(9), kLeaderboardBand, options);
}

// Serves sighting shots without the Series column and match shots with it. The flag decides the
// heading, the cell and the width of column 1, and the three must agree or values end up under the
// wrong heading. The shot number is the position in the list, so the list's order is the order
// shown.
pdf::PdfElementPtr shotTable(const QList<training::Shot>& shots, bool withSeries)
{
    QStringList headers { QStringLiteral("#") };
    if (withSeries) {
        headers.append(QStringLiteral("Series"));
    }
    headers << QStringLiteral("Score") << QStringLiteral("Decimal") << QStringLiteral("X") << QStringLiteral("Y")
            << QStringLiteral("X10") << QStringLiteral("Time");
    std::vector<std::vector<pdf::PdfCell>> cells;
    for (qsizetype i = 0; i < shots.size(); ++i) {
        const training::Shot& shot = shots[i];
        std::vector<pdf::PdfCell> row { QString::number(i + 1) };
        if (withSeries) {
            // Integer division puts ten shots in a series: i = 9 (shot 10) gives 0 + 1 = 1, i = 10
            // (shot 11) gives 2. seriesBar steps by the same ten, so the two must change together.
            row.emplace_back(QString::number(i / 10 + 1));
        }
        row.emplace_back(QString::number(shot.score));
        row.emplace_back(QString::number(shot.decimalScore, 'f', 1));
        row.emplace_back(QString::number(shot.x, 'f', 2));
        row.emplace_back(QString::number(shot.y, 'f', 2));
        row.emplace_back(shot.isInnerTen ? QStringLiteral("*") : QString());
        // Converted first, so the time printed is that of the computer's own time zone whatever
        // zone the timestamp carries.
        row.emplace_back(shot.timestamp.toLocalTime().toString(QStringLiteral("HH:mm:ss")));
        cells.push_back(std::move(row));
    }
    pdf::PdfTableOptions options;
    options.gridColour = kAcademyGrid;
    options.gridWidth = 0.4;
    options.cellPadding = pdf::PdfEdgeInsets::symmetric(2.0, 1.5);
    options.cellAlignment = pdf::PdfAlignment::center();
    options.columnWidths = { { 0, pdf::PdfColumnWidth::fixed(24) } };
    if (withSeries) {
        options.columnWidths.insert(1, pdf::PdfColumnWidth::fixed(32));
    }
    // Uses the same offset of one for the heading row as leaderboardTable. The inner ten is tested
    // before the parity, so its highlight wins over the striping.
    options.cellDecoration = [shots](int, const pdf::PdfCell&, int row) -> std::optional<pdf::PdfCellDecoration> {
        const int index = row - 1;
        if (index < 0 || index >= shots.size()) {
            return std::nullopt;
        }
        if (shots[index].isInnerTen) {
            return pdf::PdfCellDecoration { .background = kInnerTenRow };
        }
        return pdf::PdfCellDecoration { .background = index % 2 == 0 ? QColor(Qt::white) : kShotOddRow };
    };
    return pdf::buildPdfTable(headers, std::move(cells), academyText(7), academyBold(7, Qt::white), kShotHeader, options);
}

// Carries the integer and the decimal sum side by side, so one pass over the shots serves both
// kinds of event and sumText picks what to print.
struct ShotSums {
    int integer = 0;
    double decimal = 0.0;
    int innerTens = 0;
};

// Adds up the half-open range from "from" up to but not including "to". The loop does not clip its
// bounds, so the caller keeps them within the list. An empty range gives zeros, which is what
// totalsBox shows for a shooter without match shots.
ShotSums sumsOf(const QList<training::Shot>& shots, qsizetype from, qsizetype to)
{
    ShotSums sums;
    for (qsizetype i = from; i < to; ++i) {
        sums.integer += shots[i].score;
        sums.decimal += shots[i].decimalScore;
        sums.innerTens += shots[i].isInnerTen ? 1 : 0;
    }
    return sums;
}

// A decimal event prints the decimal sum alone, as "102.3"; an integer event puts its own score
// first and the decimal sum in brackets, as "98 (102.3)".
QString sumText(const ShotSums& sums, bool decimal)
{
    const QString decimalSum = QString::number(sums.decimal, 'f', 1);
    return decimal ? decimalSum : QStringLiteral("%1 (%2)").arg(sums.integer).arg(decimalSum);
}

pdf::PdfElementPtr seriesBar(const AcademyPdfContext& context, const QList<training::Shot>& shots)
{
    QList<pdf::PdfElementPtr> columns { pdf::pdfText(QStringLiteral("Series:"), academyBold(8)) };
    for (qsizetype from = 0; from < shots.size(); from += 10) {
        // The last series may be short, so its end is cut at the list's size: 23 shots give the
        // ranges 0 to 10, 10 to 20 and 20 to 23, labelled S1, S2 and S3. Without the cut the third
        // would read seven places past the end.
        const ShotSums sums = sumsOf(shots, from, std::min<qsizetype>(from + 10, shots.size()));
        QList<pdf::PdfElementPtr> lines { pdf::pdfText(QStringLiteral("S%1").arg(from / 10 + 1), academyBold(7),
                                         pdf::PdfTextAlign::center),
            pdf::pdfText(sumText(sums, context.decimal()), academyText(7), pdf::PdfTextAlign::center) };
        if (sums.innerTens > 0) {
            // The ink is fitted to kSeriesBand, so this must stay the colour that fills the box
            // below.
            lines.append(pdf::pdfText(QStringLiteral("%1x").arg(sums.innerTens),
                academyBoldOn(6, kInnerTenCount, kSeriesBand), pdf::PdfTextAlign::center));
        }
        columns.append(pdf::pdfColumn(lines, 1.0, false, 0.0));
    }
    pdf::PdfBoxStyle band;
    band.background = kSeriesBand;
    band.padding = pdf::PdfEdgeInsets::symmetric(6.0, 4.0);
    band.radius = 3.0;
    band.expand = true;
    return pdf::pdfBox(pdf::pdfWrap(columns, 10.0, 4.0), band);
}

pdf::PdfElementPtr totalValue(const QString& label, const QString& value, double size)
{
    return pdf::pdfColumn({ pdf::pdfText(label, academyText(8, kAcademyGrey), pdf::PdfTextAlign::center),
                         pdf::pdfText(value, academyBold(size), pdf::PdfTextAlign::center) },
        2.0);
}

pdf::PdfElementPtr totalsBox(const AcademyPdfContext& context, const QList<training::Shot>& shots)
{
    const ShotSums sums = sumsOf(shots, 0, shots.size());
    QList<pdf::PdfRowItem> values { { totalValue(QStringLiteral("TOTAL"), sumText(sums, context.decimal()), 18), 1.0 } };
    // In an integer event sumText already leads with the integer score, so the extra column is
    // added only where TOTAL shows decimals alone.
    if (context.decimal()) {
        values.append({ totalValue(QStringLiteral("Integer"), QString::number(sums.integer), 14), 1.0 });
    }
    values.append({ totalValue(QStringLiteral("Inner Tens"), QString::number(sums.innerTens), 18), 1.0 });
    values.append({ totalValue(QStringLiteral("Shots Fired"), QString::number(shots.size()), 18), 1.0 });
    pdf::PdfBoxStyle box;
    box.border = kAcademyGrid;
    box.borderWidth = 0.8;
    box.radius = 4.0;
    box.padding = pdf::PdfEdgeInsets::all(8.0);
    box.expand = true;
    return pdf::pdfBox(pdf::pdfRow(values, 8.0), box);
}

pdf::PdfElementPtr playerBanner(const AcademyPdfContext& context, const AcademyMatchPdfPlayer& player)
{
    pdf::PdfBoxStyle nameBox;
    nameBox.border = kAcademyGrid;
    nameBox.borderWidth = 0.8;
    nameBox.radius = 3.0;
    nameBox.padding = pdf::PdfEdgeInsets::symmetric(8.0, 4.0);
    return pdf::pdfRow(
        { { pdf::pdfColumn({ pdf::pdfText(QStringLiteral("Racing the ") + context.lineup.event.competitionName
                                        + QStringLiteral(" field"),
                              academyBold(10, kAcademyPurple)),
                            pdf::pdfText(QStringLiteral("%1 historical ghost shooters").arg(context.lineup.field.size()),
                                academyText(8, kAcademyGrey)) },
                1.0),
              1.0 },
            { pdf::pdfBox(pdf::pdfColumn({ pdf::pdfText(player.player.name, academyBold(12), pdf::PdfTextAlign::right),
                                   pdf::pdfText(QStringLiteral("Lane %1").arg(player.lane), academyText(8),
                                       pdf::PdfTextAlign::right) },
                         1.0, false, 1.0),
                nameBox) } },
        8.0);
}

// Sighting shots get their own table and stay out of the series bar and the totals, which read
// matchShots alone. Without sighting shots that section vanishes, heading included. Without match
// shots the heading stays over a short notice, the series bar is dropped and the totals box still
// appears with zeros.
QList<pdf::PdfElementPtr> playerBody(const AcademyPdfContext& context, const AcademyMatchPdfPlayer& player)
{
    QList<pdf::PdfElementPtr> body { playerBanner(context, player), pdf::pdfSpace(0, 10.0) };
    if (!player.sightingShots.isEmpty()) {
        body.append(pdf::pdfText(QStringLiteral("SIGHTING SHOTS"), academyBold(9, kAcademyGrey)));
        body.append(pdf::pdfSpace(0, 3.0));
        body.append(shotTable(player.sightingShots, false));
        body.append(pdf::pdfSpace(0, 8.0));
    }
    body.append(pdf::pdfText(QStringLiteral("MATCH SHOTS"), academyBold(9, kAcademyGrey)));
    body.append(pdf::pdfSpace(0, 3.0));
    if (player.matchShots.isEmpty()) {
        body.append(pdf::pdfText(QStringLiteral("No shots recorded"), academyText(8, kAcademyGrey)));
    } else {
        body.append(shotTable(player.matchShots, true));
        body.append(pdf::pdfSpace(0, 8.0));
        body.append(seriesBar(context, player.matchShots));
    }
    body.append(pdf::pdfSpace(0, 8.0));
    body.append(totalsBox(context, player.matchShots));
    return body;
}

pdf::PdfElementPtr footerText(const QString& text)
{
    return pdf::pdfColumn({ pdf::pdfRule(0.4, kAcademyGrid, 4.0, 3.0),
        pdf::pdfText(text, academyText(8, kAcademyGrey), pdf::PdfTextAlign::right) });
}

// A long match's scoresheet goes on onto further pages, each under the same header.
pdf::PdfMultiPage playerRun(const AcademyPdfContext& context, const AcademyMatchPdfPlayer& player)
{
    pdf::PdfMultiPage run;
    run.format = pdf::PdfPageFormat::a4();
    run.margins = pdf::PdfEdgeInsets::all(24.0);
    // The callback keeps a reference to the context, so the returned run must be laid out while
    // that context lives; buildAcademyMatchPdf does this by passing each run straight to
    // addPdfMultiPage. The count is 1 because a scoresheet concerns a single shooter.
    run.header = [&context](int) { return statusHeader(context, 12.0, 1); };
    const QString footer = QStringLiteral("Tarvex Pro - Championship Simulation · ") + context.stamp;
    // The page arguments are ignored: player pages print no number, although they count toward the
    // total in the leaderboard's footer.
    run.footer = [footer](int, int) { return footerText(footer); };
    run.body = playerBody(context, player);
    return run;
}

} // namespace

QString academyScopeWord(AcademyMatchPdfScope scope)
{
    switch (scope) {
    case AcademyMatchPdfScope::both:
        return QStringLiteral("both");
    case AcademyMatchPdfScope::leaderboardOnly:
        return QStringLiteral("leaderboard");
    case AcademyMatchPdfScope::perPlayerOnly:
        return QStringLiteral("players");
    }
    // Reached only by a value outside the three enumerators; buildAcademyMatchPdf treats such a
    // value as both parts too.
    return QStringLiteral("both");
}

// Seats and names come from the lineup, the shots from the players list, and the two are joined by
// player id. Someone in the players list without a seat gets no row here.
QList<AcademyLeaderboardRow> AcademyMatchPdfService::leaderboardRows(
    bool inProgress, const simulation::SimulationLineup& lineup, const QList<AcademyMatchPdfPlayer>& players)
{
    // Points into the caller's list instead of copying shots, which holds because the list does
    // not change during this call. If an id occurs twice, the later entry replaces the earlier.
    QHash<QString, const AcademyMatchPdfPlayer*> byId;
    for (const AcademyMatchPdfPlayer& player : players) {
        byId.insert(player.player.id, &player);
    }
    QList<AcademyLeaderboardRow> rows;
    for (const simulation::RealLaneAssignment& lane : lineup.lanes) {
        if (!lane.player) {
            continue;
        }
        // Total and shots start at zero, so a seated player with no entry in the players list is
        // treated like one who has not fired.
        AcademyLeaderboardRow row { .name = lane.player->name,
            .nation = lane.player->isMale ? QStringLiteral("IND-M") : QStringLiteral("IND-W"),
            .isReal = true };
        if (const AcademyMatchPdfPlayer* entry = byId.value(lane.player->id)) {
            for (const training::Shot& shot : entry->matchShots) {
                // A shot with score 10 and decimalScore 10.4 adds 10.4 in a decimal event and 10
                // in any other.
                row.total += lineup.event.decimalScoring ? shot.decimalScore : shot.score;
            }
            row.shots = static_cast<int>(entry->matchShots.size());
        }
        if (!inProgress && row.shots == 0) {
            continue;
        }
        rows.append(row);
    }
    for (const simulation::HistoricalCompetitor& ghost : lineup.field) {
        // The ghost's stored total is taken as it is, not summed from its shots, and does not
        // depend on how far the match has run. A shooter with 50 points after a few shots
        // therefore stands below a ghost with 580.
        rows.append(AcademyLeaderboardRow { .name = ghost.name,
            .nation = ghost.nation,
            .total = ghost.total,
            .shots = static_cast<int>(ghost.shots.size()),
            .isReal = false });
    }
    // The sort is stable, so equal totals keep the order in which rows were appended: real
    // shooters in lane order, then ghosts in field order. A shooter level with a ghost on 589
    // stands above it.
    std::stable_sort(rows.begin(), rows.end(), [inProgress](const AcademyLeaderboardRow& a, const AcademyLeaderboardRow& b) {
        if (inProgress) {
            const bool aWaiting = a.isReal && a.shots == 0;
            const bool bWaiting = b.isReal && b.shots == 0;
            // Decided before the totals, since a waiting shooter's 0 would otherwise sink to the
            // bottom. Two waiting shooters tie here and on the total, so they keep their lane
            // order.
            if (aWaiting != bWaiting) {
                return aWaiting;
            }
        }
        return a.total > b.total;
    });
    return rows;
}

// The time goes down to the minute, so two exports of the same event, state and scope within one
// minute get the same name.
QString AcademyMatchPdfService::fileNameFor(
    const QString& eventId, bool inProgress, AcademyMatchPdfScope scope, const QDateTime& at)
{
    const QString safe = academyFileSafe(eventId);
    return QStringLiteral("academy_") + safe + QLatin1Char('_')
        + (inProgress ? QStringLiteral("INPROGRESS") : QStringLiteral("FINAL")) + QLatin1Char('_')
        + academyScopeWord(scope) + QLatin1Char('_') + at.toString(QStringLiteral("yyyyMMddHHmm"))
        + QStringLiteral(".pdf");
}

QByteArray AcademyMatchPdfService::buildAcademyMatchPdf(qint64 elapsedMs, bool inProgress,
    const simulation::SimulationLineup& lineup, const QList<AcademyMatchPdfPlayer>& players,
    AcademyMatchPdfScope scope) const
{
    const AcademyPdfContext context { lineup, elapsedMs, inProgress,
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm")) };
    pdf::PdfDocument document;
    document.setInformation(
        QStringLiteral("SIMULATION - ") + lineup.event.competitionName + QStringLiteral(" - ") + lineup.event.eventName,
        QStringLiteral("Tarvex Pro"));
    // Each part is left out only by the scope that names the other one, so "both" passes this test
    // and the next.
    const bool withPlayers = scope != AcademyMatchPdfScope::leaderboardOnly;
    if (scope != AcademyMatchPdfScope::perPlayerOnly) {
        // The leaderboard's page numbers count the whole document, so the player pages are counted first.
        int playerPages = 0;
        if (withPlayers) {
            // Uses the same playerRun and context as the final pass, so the count matches the
            // pages added later. One leaderboard page and two shooters with two pages each make
            // the footer read "Page 1/5".
            pdf::PdfDocument scratch;
            for (const AcademyMatchPdfPlayer& player : players) {
                playerPages += pdf::addPdfMultiPage(scratch, playerRun(context, player));
            }
        }
        pdf::PdfMultiPage run;
        run.format = pdf::PdfPageFormat::a4().landscape();
        run.margins = pdf::PdfEdgeInsets { 36.0, 24.0, 36.0, 28.0 };
        const int realCount = static_cast<int>(players.size());
        run.header = [&context, realCount](int) { return statusHeader(context, 14.0, realCount); };
        const QString stamp = context.stamp;
        // Only the total needs the player pages added; the page number itself is right because the
        // leaderboard is the first run in the document.
        run.footer = [stamp, playerPages](int page, int pageCount) {
            return pdf::pdfColumn({ pdf::pdfSpace(0, 4.0),
                pdf::pdfText(QStringLiteral("Tarvex Pro - Championship Simulation · %1 · Page %2/%3")
                            .arg(stamp)
                            .arg(page)
                            .arg(pageCount + playerPages),
                    academyText(8, kAcademyGrey), pdf::PdfTextAlign::right) });
        };
        run.body = { leaderboardTable(context, leaderboardRows(inProgress, lineup, players)) };
        pdf::addPdfMultiPage(document, run);
    }
    // Must stay after the leaderboard, whose footer numbers its pages from the start of the
    // document.
    if (withPlayers) {
        for (const AcademyMatchPdfPlayer& player : players) {
            pdf::addPdfMultiPage(document, playerRun(context, player));
        }
    }
    return document.save();
}

QString AcademyMatchPdfService::generateAcademyMatchPdf(qint64 elapsedMs, bool inProgress,
    const simulation::SimulationLineup& lineup, const QList<AcademyMatchPdfPlayer>& players,
    AcademyMatchPdfScope scope) const
{
    // The bytes are complete before the disk is touched, so an exception while building leaves no
    // file.
    const QByteArray pdf = buildAcademyMatchPdf(elapsedMs, inProgress, lineup, players, scope);
    return saveAcademyPdf(pdf, fileNameFor(lineup.event.id, inProgress, scope, QDateTime::currentDateTime()),
        QStringLiteral("AcademyMatchPdfService"));
}

} // namespace tarvex::simulation
