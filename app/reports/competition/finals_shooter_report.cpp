/*
 * Builds the per-finalist PDF of one final and saves it among the competition's results. The load
 * step reads the final's records, entries and shots, files the shots under their finalists, then
 * completes one ShooterData at a time with slot repair, expected shot count and sighters before
 * the element builders turn it into a page run. Slot repair has to come before the stage table and
 * the statistics, since both look shots up by number. The work is a chain of coroutines, so the
 * repositories are held through QPointer and checked again before they are used after a wait.
 */
#include "reports/competition/finals_report_pdf.h"

#include "competition/competition_documents.h"
#include "competition/competition_labels.h"
#include "competition/competition_repository.h"
#include "competition/finals/finals_repository.h"
#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "reports/competition/competition_pdf_support.h"
#include "reports/pdf_competition_blocks.h"
#include "pdf/pdf_pages.h"
#include "pdf/pdf_table.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "training/record_values.h"
#include "training/stored_names.h"

#include <QDir>
#include <QHash>
#include <QPointer>
#include <QSet>

#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace tarvex::competition_reports
{

using namespace tarvex::reports;
using namespace tarvex::pdf;
using finals::FinalsEntry;
using finals::FinalsShot;

namespace
{

const QColor kReportGrey { 0x9E, 0x9E, 0x9E };
const QColor kReportGrid { 0xE0, 0xE0, 0xE0 };
const QColor kReportDark { 0x37, 0x41, 0x51 };
const QColor kReportInk { 0x21, 0x21, 0x21 };
const QColor kReportRed { 0xD3, 0x2F, 0x2F };
const QColor kReportShootOff { 0xC6, 0x28, 0x28 };
const QColor kReportTotal { 0xE6, 0x51, 0x00 };
const QColor kReportStripe { 0xF9, 0xFA, 0xFB };
const QColor kReportRule { 0xBD, 0xBD, 0xBD };
const QColor kJuryBorder { 0xFF, 0x8F, 0x00 };
const QColor kJuryFill { 0xFF, 0xF3, 0xE0 };
const QColor kShotGreen { 0x10, 0xB9, 0x81 };
const QColor kShotRed { 0xEF, 0x44, 0x44 };

// Everything one finalist's section needs. Entry, shots and flagged count are filled while the
// final's shots are walked; reconstructed, expected and sighters are set on a copy just before the
// section is built.
struct ShooterData {
    FinalsEntry entry;
    QList<FinalsShot> counting;
    QList<FinalsShot> shootOff;
    int flagged = 0;
    bool reconstructed = false;
    int expected = 24;
    std::optional<QList<double>> sighters;
};

// One row of the stage table with the shot numbers it covers, in ascending order; the first number
// decides whether the row is shown.
struct StageSection {
    QString label;
    QList<int> shots;
};

// Gives two rows of five shots and then seven pairs: first runs 11, 13 and so on to 23, so the
// last pair is 23 and 24. That makes 10 + 14 = 24 shots, the highest count expectedShotsForRank
// answers.
QList<StageSection> stageTableSections()
{
    QList<StageSection> sections { { QStringLiteral("S1"), { 1, 2, 3, 4, 5 } },
        { QStringLiteral("S2"), { 6, 7, 8, 9, 10 } } };
    for (int first = 11; first <= 23; first += 2) {
        sections.append({ QStringLiteral("%1\u2013%2").arg(first).arg(first + 1), { first, first + 1 } });
    }
    return sections;
}

// Answers how many shots a finalist fires before leaving: rank 8 gives 12, rank 7 gives 14, and
// rank 3 gives 12 + 5 * 2 = 22. Ranks 1 and 2, a missing rank and a rank outside 1 to 8 give the
// full 24.
int expectedShotsForRank(const std::optional<int>& rank)
{
    if (rank && *rank >= 3 && *rank <= 8) {
        return 12 + (8 - *rank) * 2;
    }
    return 24;
}

// Shot numbers are usable only when each is non-zero and occurs once; 1, 2, 2 or a single 0 asks
// for renumbering. Gaps do not count, so 1, 2, 4 keeps its numbers and slot 3 shows as missing.
bool needsSlotReconstruction(const QList<FinalsShot>& shots)
{
    QSet<int> seen;
    for (const FinalsShot& shot : shots) {
        if (shot.shotNo == 0 || seen.contains(shot.shotNo)) {
            return true;
        }
        seen.insert(shot.shotNo);
    }
    return false;
}

// Numbers the shots from 1 by firing time and drops the stored numbers altogether, so three shots
// become 1, 2, 3 whatever numbers they carried. Takes the list by value, which leaves the caller's
// order untouched.
QList<FinalsShot> reconstructShotSlots(QList<FinalsShot> shots)
{
    std::stable_sort(shots.begin(), shots.end(), [](const FinalsShot& a, const FinalsShot& b) {
        if (a.firedAt != b.firedAt) {
            return a.firedAt < b.firedAt;
        }
        // Shots with the same time fall back to their id, and a missing id sorts as 0; shots equal
        // in both keep their incoming order through the stable sort.
        return a.id.value_or(0) < b.id.value_or(0);
    });
    for (int i = 0; i < shots.size(); ++i) {
        shots[i].shotNo = i + 1;
    }
    return shots;
}

// How far the rifle face's outermost ring (45.5 mm at 2 pt a millimetre) reaches beyond the half
// box, rounded up so its line stays whole.
constexpr double kFaceOverhang = 12.0;

// Draws the target face and the counting shots in a 160 point box.
class TargetFace final : public PdfElement
{
public:
    TargetFace(QList<FinalsShot> shots, bool airPistol)
        : m_shots(std::move(shots))
        , m_airPistol(airPistol)
    {
    }

    QSizeF measure(const PdfDocument&, double) const override { return { 160.0, 160.0 }; }

    void paint(PdfCanvas& canvas, const QRectF& box) const override
    {
        const QPointF centre(box.left() + 80.0, box.top() + 80.0);
        // Points per millimetre. The pistol scale brings the 79.5 mm ring to about 74.8 points,
        // inside the 80 point half box, while the rifle face is drawn larger than its box.
        const double s = m_airPistol ? 160.0 / 170.0 : 2.0;
        const QList<double> rings = m_airPistol
            ? QList<double> { 79.5, 71.5, 63.5, 55.5, 47.5, 39.5, 31.5, 23.5, 15.5, 7.5, 5.75 }
            : QList<double> { 45.5, 40.5, 35.5, 30.5, 25.5, 20.5, 15.5, 10.5, 5.5, 2.5, 0.5 };
        // The first rings are outlines on the paper. From index 6 (radius 31.5) for pistol or
        // index 3 (radius 30.5) for rifle the circles are filled, which gives the black.
        const int outlines = m_airPistol ? 6 : 3;
        for (int i = 0; i < rings.size(); ++i) {
            if (i < outlines) {
                canvas.strokeCircle(centre, rings.at(i) * s, Qt::black, 0.3);
            } else {
                canvas.fillCircle(centre, rings.at(i) * s, Qt::black);
            }
        }
        // Comes after the fills, because a white ring drawn earlier would be painted over with
        // black.
        canvas.strokeCircle(centre, (m_airPistol ? 5.75 : 0.5) * s, Qt::white, 0.5);
        const double disc = (m_airPistol ? 4.5 : 2.25) * s;
        for (const FinalsShot& shot : m_shots) {
            // A shot without both coordinates cannot be placed and is left off the face; it still
            // counts in the table and the statistics.
            if (!shot.x || !shot.y) {
                continue;
            }
            // The page grows downwards: a positive y lies below the centre.
            const QPointF at(centre.x() + *shot.x * s, centre.y() + *shot.y * s);
            canvas.fillCircle(at, disc, isInnerTenScore(shot.decimalScore) ? kShotGreen : kShotRed);
            canvas.strokeCircle(at, disc, Qt::white, 0.3);
        }
    }

private:
    QList<FinalsShot> m_shots;
    bool m_airPistol;
};

// Draws the head of a section: medal or rank badge, name and details, and on the right seed and
// total. The decider is the score of the finalist's last shoot-off round, printed after the total,
// as in 228.4 (10.3).
PdfElementPtr shooterBox(const ShooterData& data, const std::optional<double>& decider)
{
    const FinalsEntry& entry = data.entry;
    // 0 stands for no rank, so the medal tests below fail and the badge keeps its dash.
    const int rank = entry.finalRank.value_or(0);
    QString badgeText = QStringLiteral("\u2014");
    QColor badgeFill = kReportDark;
    if (rank == 1) {
        badgeText = QStringLiteral("GOLD");
        badgeFill = QColor(0xFB, 0xC0, 0x2D);
    } else if (rank == 2) {
        badgeText = QStringLiteral("SILVER");
        badgeFill = QColor(0xBD, 0xBD, 0xBD);
    } else if (rank == 3) {
        badgeText = QStringLiteral("BRONZE");
        badgeFill = QColor(0xFF, 0x8F, 0x00);
    } else if (entry.finalRank) {
        badgeText = QStringLiteral("Rank %1").arg(rank);
    }
    PdfBoxStyle badge;
    badge.background = badgeFill;
    badge.radius = 4.0;
    badge.width = 56.0;
    badge.padding = PdfEdgeInsets::symmetric(2.0, 6.0);
    badge.alignment = PdfAlignment::center();
    QStringList details;
    if (entry.bib) {
        details.append(QStringLiteral("BIB %1").arg(*entry.bib));
    }
    if (!entry.club.value_or(QString()).isEmpty()) {
        details.append(*entry.club);
    }
    details.append(QStringLiteral("Lane %1").arg(entry.lane));
    QString seed = QStringLiteral("Seed %1").arg(entry.startRank);
    if (entry.finalRank) {
        seed += QStringLiteral(" \u2192 Rank %1").arg(*entry.finalRank);
    }
    QString total = QStringLiteral("\u2014");
    if (entry.finalTotal) {
        total = QString::number(*entry.finalTotal, 'f', 1);
        if (decider) {
            total += QStringLiteral(" (") + QString::number(*decider, 'f', 1) + QLatin1Char(')');
        }
    }
    PdfBoxStyle box;
    box.background = rank == 1 ? QColor(0xFF, 0xF8, 0xE1)
                               : (rank == 3 ? QColor(0xFF, 0xF3, 0xE0) : QColor(0xF5, 0xF5, 0xF5));
    box.radius = 4.0;
    box.padding = PdfEdgeInsets::all(8.0);
    box.expand = true;
    return pdfBox(
        pdfRow({ { pdfBox(pdfText(badgeText, boldText(9, Qt::white), PdfTextAlign::center), badge) },
            { pdfSpace(10.0, 0.0) },
            { pdfColumn({ pdfText(entry.name, boldText(13)), pdfSpace(0.0, 2.0),
                  pdfText(details.join(QStringLiteral("  \u00B7  ")), plainText(9)) }),
                1.0 },
            { pdfColumn({ pdfText(seed, plainText(9), PdfTextAlign::right), pdfSpace(0.0, 3.0),
                            pdfText(total, boldText(14, kReportTotal), PdfTextAlign::right) },
                0.0, false, 1.0) } }),
        box);
}

// Lays the counting shots out by stage, looking each slot up by its number rather than by list
// position. Relies on unique numbers, because a second shot with the same number would replace the
// first in the hash.
PdfElementPtr stageTable(const ShooterData& data)
{
    QHash<int, double> byNumber;
    for (const FinalsShot& shot : data.counting) {
        byNumber.insert(shot.shotNo, shot.decimalScore);
    }
    std::vector<std::vector<PdfCell>> rows;
    for (const StageSection& section : stageTableSections()) {
        // Rows beyond the finalist's last expected shot are dropped. With 12 expected, the row for
        // 11 and 12 stays and the one starting at 13 ends the loop.
        if (section.shots.first() > data.expected) {
            break;
        }
        std::vector<PdfCell> row { section.label };
        double sum = 0.0;
        for (int i = 0; i < 5; ++i) {
            if (i >= section.shots.size()) {
                row.emplace_back(QString());
                continue;
            }
            const int number = section.shots.at(i);
            if (byNumber.contains(number)) {
                sum += byNumber.value(number);
                row.emplace_back(QString::number(byNumber.value(number), 'f', 1));
            } else {
                // An expected slot without a counting shot adds nothing to the sum and is marked
                // in red, unlike the blank cells of a short row.
                row.emplace_back(
                    pdfColumn({ pdfText(QStringLiteral("DNF"), boldText(8, kReportRed), PdfTextAlign::center),
                        pdfText(QStringLiteral("0.0"), boldText(8, kReportRed), PdfTextAlign::center) }));
            }
        }
        row.emplace_back(QString::number(sum, 'f', 1));
        rows.push_back(std::move(row));
    }
    PdfTableOptions options;
    options.cellAlignment = PdfAlignment::center();
    options.cellPadding = PdfEdgeInsets::symmetric(2.0, 3.0);
    options.columnWidths = { { 0, PdfColumnWidth::fixed(40.0) }, { 6, PdfColumnWidth::fixed(40.0) } };
    for (int c = 1; c <= 5; ++c) {
        options.columnWidths.insert(c, PdfColumnWidth::flex(1.0));
    }
    options.gridColour = kReportGrid;
    options.gridWidth = 0.5;
    options.cellDecoration = [](int, const PdfCell&, int row) -> std::optional<PdfCellDecoration> {
        if (row % 2 == 1) {
            return PdfCellDecoration { kReportStripe, std::nullopt, 0.0 };
        }
        return std::nullopt;
    };
    return buildPdfTable(
        { QStringLiteral("Section"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
            QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("Total") },
        std::move(rows), boldText(8, kReportInk), boldText(7, Qt::white), kReportDark, options);
}

// Averages over the expected shots, not over those recorded. A missing slot enters as 0.0 and so
// also becomes the worst shot: rank 8 with eleven shots of 10.0 gives 110 / 12 = 9.17, best 10.0,
// worst 0.0.
QString shotStatsLine(const ShooterData& data)
{
    QHash<int, double> byNumber;
    for (const FinalsShot& shot : data.counting) {
        byNumber.insert(shot.shotNo, shot.decimalScore);
    }
    QList<double> scores;
    for (int n = 1; n <= data.expected; ++n) {
        scores.append(byNumber.value(n, 0.0));
    }
    // Division and the extremes below need a non-empty list, which holds because expected is at
    // least 12.
    const double mean
        = std::accumulate(scores.begin(), scores.end(), 0.0) / static_cast<double>(scores.size());
    return QStringLiteral("Avg %1  \u00B7  Best %2  \u00B7  Worst %3  \u00B7  %4 shots")
        .arg(QString::number(mean, 'f', 2),
            QString::number(*std::max_element(scores.begin(), scores.end()), 'f', 1),
            QString::number(*std::min_element(scores.begin(), scores.end()), 'f', 1))
        .arg(data.expected);
}

// Assembles a section from top to bottom: head, face beside table, shoot-off shots, jury note,
// sighters and a closing rule. The shoot-off and jury parts appear only when there is something to
// show.
QList<PdfElementPtr> shooterBody(
    const ShooterData& data, const std::optional<double>& decider, bool airPistol)
{
    const auto plotted = std::count_if(data.counting.cbegin(), data.counting.cend(),
        [](const FinalsShot& shot) { return shot.x.has_value(); });
    QList<PdfElementPtr> table { stageTable(data) };
    if (data.reconstructed) {
        table.append(pdfSpace(0.0, 2.0));
        table.append(
            pdfText(QStringLiteral("(slots reconstructed from fire order \u2014 pre-fix historical data)"),
                { PdfFont::helveticaOblique, 6.0, kReportGrey }));
    }
    table.append(pdfSpace(0.0, 8.0));
    table.append(pdfText(shotStatsLine(data), plainText(8, kReportGrey)));
    QList<PdfElementPtr> body { shooterBox(data, decider), pdfSpace(0.0, 10.0),
        // The rifle face's two outer rings reach 11 pt beyond its 160 pt box: the face stands that
        // far in from the page body's edge, which would cut them off.
        pdfRow({ { pdfSpace(kFaceOverhang, 0.0) },
                   { pdfColumn({ std::make_shared<TargetFace>(data.counting, airPistol), pdfSpace(0.0, 4.0),
                                   pdfText(QStringLiteral("%1 shots plotted").arg(plotted),
                                       plainText(7, kReportGrey)) },
                       0.0, false) },
                   { pdfSpace(14.0, 0.0) }, { pdfColumn(table), 1.0 } },
            0.0, -1.0) };
    if (!data.shootOff.isEmpty()) {
        QList<PdfElementPtr> lines { pdfText(QStringLiteral("Shoot-off shots"), boldText(8, kReportShootOff)),
            pdfSpace(0.0, 3.0) };
        for (const FinalsShot& shot : data.shootOff) {
            QString line = shot.afterShot ? QStringLiteral("SO after shot %1").arg(*shot.afterShot)
                                          : QStringLiteral("SO");
            if (shot.soRound) {
                line += QStringLiteral(" \u00B7 Round %1").arg(*shot.soRound);
            }
            line += QStringLiteral("  \u00B7  ") + QString::number(shot.decimalScore, 'f', 1);
            lines.append(pdfText(line, plainText(8, kReportShootOff)));
        }
        body.append(pdfSpace(0.0, 8.0));
        body.append(pdfColumn(lines));
    }
    // Flagged shots are in neither shot list; all that is known of them here is their number.
    if (data.flagged > 0) {
        PdfBoxStyle jury;
        jury.border = kJuryBorder;
        jury.borderWidth = 1.0;
        jury.background = kJuryFill;
        jury.radius = 3.0;
        jury.padding = PdfEdgeInsets::symmetric(8.0, 4.0);
        jury.expand = true;
        body.append(pdfSpace(0.0, 6.0));
        body.append(pdfBox(
            pdfText(QStringLiteral("Jury evidence: %1 flagged %2 \u2014 see ops log. Values not shown in "
                                   "the counting table.")
                        .arg(data.flagged)
                        .arg(data.flagged == 1 ? QStringLiteral("shot") : QStringLiteral("shots")),
                { PdfFont::helveticaOblique, 8.0, Qt::black }),
            jury));
    }
    body.append(pdfSpace(0.0, 6.0));
    // The lookup answers null rather than an empty list, so the count printed here is at least 1.
    if (data.sighters) {
        QStringList scores;
        for (double score : *data.sighters) {
            scores.append(QString::number(score, 'f', 1));
        }
        body.append(pdfText(
            QStringLiteral("Sighters (%1): ").arg(data.sighters->size()) + scores.join(QLatin1Char(' ')),
            plainText(8, kReportGrey)));
    } else {
        body.append(
            pdfText(QStringLiteral("Sighters unavailable (session data not found or older data pre-finals)."),
                { PdfFont::helveticaOblique, 8.0, kReportGrey }));
    }
    body.append(pdfRule(0.5, kReportRule, 14.0, 6.0));
    return body;
}

// The sighters of the finalist's finals session, read with bound arguments only.
QCoro::Task<std::optional<QList<double>>> lookupFinalSighters(
    storage::DatabaseHelper& helper, FinalsEntry entry, finals::Final final)
{
    if (!final.startedAt || !entry.playerId) {
        co_return std::nullopt;
    }
    // A failure in here costs just this finalist's sighters: it is logged and answered with null,
    // and the report goes on.
    try {
        // The last suspension in this function; the three queries after it run straight through on
        // the pointer.
        storage::Database* db = co_await helper.database();
        // The window opens half an hour before the final, so a final started at 10:00 accepts
        // sessions from 09:30. An unfinished final ends its window six hours from now.
        const QDateTime from = final.startedAt->addSecs(-30 * 60);
        const QDateTime to = final.completedAt.value_or(QDateTime::currentDateTime().addSecs(6 * 3600));
        // Of the sessions in the window the latest one is taken: descending start time with a
        // limit of 1.
        const QList<Json> sessions = db->query(QStringLiteral("sessions"),
            QStringLiteral("playerId = ? AND matchType = ? AND startTime >= ? AND startTime <= ?"),
            { entry.playerId->toStdString(), "MatchMode.finals", training::isoJson(from),
                training::isoJson(to) },
            QStringLiteral("startTime DESC"), 1, { QStringLiteral("id") });
        if (sessions.isEmpty()) {
            co_return std::nullopt;
        }
        const QList<Json> series = db->query(QStringLiteral("series"), QStringLiteral("sessionId = ?"),
            { sessions.first()["id"] }, QStringLiteral("seriesIndex ASC"), 1, { QStringLiteral("id") });
        if (series.isEmpty()) {
            co_return std::nullopt;
        }
        const QList<Json> shots = db->query(QStringLiteral("sighting_shots"), QStringLiteral("seriesId = ?"),
            { series.first()["id"] }, QStringLiteral("shotIndex ASC"), -1,
            { QStringLiteral("decimalScore") });
        if (shots.isEmpty()) {
            co_return std::nullopt;
        }
        QList<double> scores;
        for (const Json& row : shots) {
            scores.append(rowReal(row, "decimalScore"));
        }
        co_return scores;
    } catch (const std::exception& error) {
        debugPrint(QStringLiteral("[FinalsShooterReport] Sighter lookup failed: ") + errorText(error));
        co_return std::nullopt;
    }
}

} // namespace

FinalsShooterReport::FinalsShooterReport(
    competition::CompetitionRepository& competitions, finals::FinalsRepository& finals)
    : m_competitions(&competitions)
    , m_finals(&finals)
{
}

// Reads everything, groups the shots and adds one page run per finalist. The repository pointers
// are copied before the first await and the members are not used afterwards, so a resumed call
// depends on its own locals. Errors from readFinalRecords pass through to the caller.
QCoro::Task<QByteArray> FinalsShooterReport::loadFinalsShooterReport(QString finalId)
{
    QPointer<competition::CompetitionRepository> competitions(m_competitions);
    QPointer<finals::FinalsRepository> finalsRepository(m_finals);
    // Run after an await and before the next use of a repository: QPointer turns null when its
    // object is destroyed, and carrying on would dereference it.
    const auto closed = [&] {
        if (!competitions || !finalsRepository) {
            throw std::runtime_error("the competition data closed");
        }
    };
    const FinalRecords records = co_await readFinalRecords(*competitions, *finalsRepository, finalId);
    closed();
    const std::optional<finals::Final> final = records.final;
    const std::optional<competition::Competition> competition = records.competition;
    const training::EventType event = records.event;
    const bool airPistol = event == training::EventType::airPistol10m;
    QList<FinalsEntry> entries = co_await finalsRepository->getFinalsEntries(finalId);
    closed();
    // Ranked finalists come first by rank, the others follow by start rank. Ranks 2, none (seed
    // 5), 1, none (seed 3) come out as 1, 2, seed 3, seed 5.
    std::stable_sort(entries.begin(), entries.end(), [](const FinalsEntry& a, const FinalsEntry& b) {
        if (a.finalRank.has_value() != b.finalRank.has_value()) {
            return a.finalRank.has_value();
        }
        if (a.finalRank) {
            return *a.finalRank < *b.finalRank;
        }
        return a.startRank < b.startRank;
    });
    QHash<QString, ShooterData> data;
    for (const FinalsEntry& entry : entries) {
        ShooterData shooter;
        shooter.entry = entry;
        data.insert(entry.id, shooter);
    }
    // One walk over the final's shots sorts every shot to its finalist.
    const QList<FinalsShot> shots = co_await finalsRepository->getFinalsShots(finalId);
    closed();
    for (const FinalsShot& shot : shots) {
        auto it = data.find(shot.entryId);
        if (it == data.end()) {
            continue;
        }
        // Flagged is tested first, so a flagged shoot-off shot is counted as evidence and does not
        // appear among the shoot-off lines.
        if (shot.flagged) {
            ++it->flagged;
        } else if (shot.isShootOff) {
            it->shootOff.append(shot);
        } else {
            it->counting.append(shot);
        }
    }
    QHash<QString, std::pair<int, double>> deciders;
    for (const FinalsShot& shot : co_await finalsRepository->getShootOffShots(finalId)) {
        if (shot.flagged) {
            continue;
        }
        const int round = shot.soRound.value_or(1);
        // A missing round counts as 1, and within the same round the later shot in the list wins.
        // Rounds 1 (10.2) and 2 (9.8) leave 9.8 as the decider, even though it is lower.
        if (!deciders.contains(shot.entryId) || round >= deciders.value(shot.entryId).first) {
            deciders.insert(shot.entryId, { round, shot.decimalScore });
        }
    }
    closed();
    const std::optional<QByteArray> logo = buildPdfHeader(*competition);
    const QString longName = competition::eventTypeDisplayName(event);
    PdfDocument document;
    document.setInformation(
        longName + QStringLiteral(" Final \u2014 Detailed Report"), QStringLiteral("Tarvex Pro"));
    PdfBoxStyle badge;
    badge.background = QColor(0xE3, 0xF2, 0xFD);
    badge.radius = 4.0;
    badge.padding = PdfEdgeInsets::symmetric(8.0, 3.0);
    const PdfElementPtr badgeElement
        = pdfBox(pdfText(QStringLiteral("PER-SHOOTER REPORT"), boldText(8, QColor(0x0D, 0x47, 0xA1))), badge);
    const competition::Competition shown = *competition;
    const PdfPageTheme theme = pdfPageTheme(PdfPageFormat::a4());
    for (const FinalsEntry& entry : entries) {
        ShooterData shooter = data.value(entry.id);
        if (needsSlotReconstruction(shooter.counting)) {
            shooter.counting = reconstructShotSlots(shooter.counting);
            shooter.reconstructed = true;
        }
        shooter.expected = expectedShotsForRank(entry.finalRank);
        shooter.sighters = co_await lookupFinalSighters(competitions->databaseHelper(), entry, *final);
        closed();
        const std::optional<double> decider = deciders.contains(entry.id)
            ? std::optional<double>(deciders.value(entry.id).second)
            : std::nullopt;
        PdfMultiPage run;
        run.format = theme.format;
        run.margins = theme.margins;
        // Captured by value, so the header holds its own competition, logo and badge and does not
        // refer to locals of this function.
        run.header = [=](int) {
            return pdfColumn({ competitionPdfHeaderBlock(shown, logo), pdfSpace(0.0, 4.0),
                pdfRow({ { pdfText(longName + QStringLiteral(" Final \u2014 Detailed Report"), boldText(12)),
                             1.0 },
                    { badgeElement } }),
                pdfSpace(0.0, 6.0) });
        };
        run.footer = pdfPageFooter(shown);
        run.body = shooterBody(shooter, decider, airPistol);
        addPdfMultiPage(document, run);
    }
    co_return document.save();
}

// Builds the whole document before anything is written, so a failed build leaves an existing file
// alone. The records are read a second time because the load step hands back only bytes, while the
// file name and folder need the competition and event.
QCoro::Task<QString> FinalsShooterReport::saveFinalsDetailedReport(QString finalId)
{
    QPointer<competition::CompetitionRepository> competitions(m_competitions);
    QPointer<finals::FinalsRepository> finalsRepository(m_finals);
    const QByteArray bytes = co_await loadFinalsShooterReport(finalId);
    if (!competitions || !finalsRepository) {
        throw std::runtime_error("the competition data closed");
    }
    const FinalRecords records = co_await readFinalRecords(*competitions, *finalsRepository, finalId);
    co_return writeFinalsDocument(records, QStringLiteral("_Final_Detailed_Report.pdf"), bytes);
}

} // namespace tarvex::competition_reports
