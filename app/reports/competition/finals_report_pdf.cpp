/*
 * Builds the result sheet of a final, with a ranking table, bracketed shoot-off scores and a
 * written shoot-off record, and can save it into the competition's results folder.
 * readFinalRecords loads the final and its competition and throws when either is missing, so the
 * later steps can rely on both. buildFinalsResultPdf then reads entries and shoot-off shots and
 * answers the finished bytes; saveFinalsResultPdf wraps it and passes them to writeFinalsDocument.
 * Both repositories are held through QPointers, because they may be destroyed while a read is
 * pending.
 */
#include "reports/competition/finals_report_pdf.h"

#include "competition/competition_documents.h"
#include "competition/competition_labels.h"
#include "competition/competition_repository.h"
#include "competition/finals/finals_repository.h"
#include "reports/competition/competition_pdf_support.h"
#include "reports/pdf_competition_blocks.h"
#include "pdf/pdf_pages.h"
#include "pdf/pdf_table.h"
#include "training/stored_names.h"

#include <QDir>
#include <QHash>
#include <QPointer>

#include <algorithm>
#include <stdexcept>

namespace tarvex::competition_reports
{

using namespace tarvex::reports;
using namespace tarvex::pdf;
using finals::FinalsEntry;
using finals::FinalsShot;

namespace
{

const QColor kFinalsGrid { 0xE0, 0xE0, 0xE0 };
const QColor kFinalsHeaderFill { 0xEE, 0xEE, 0xEE };
const QColor kFinalsHeaderText { 0x61, 0x61, 0x61 };
// The orange deep enough to read at 4.5 : 1 on the gold and bronze rows.
const QColor kFinalsMedalText { 0xB3, 0x47, 0x00 };
const QColor kFinalsStripe { 0xFA, 0xFA, 0xFA };
// The empty sheet's line in the grey that still reads at 4.5 : 1 on the paper.
const QColor kFinalsEmpty { 0x66, 0x66, 0x66 };
const QColor kFinalsGold { 0xFF, 0xF8, 0xE1 };
const QColor kFinalsSilver { 0xF5, 0xF5, 0xF5 };
const QColor kFinalsBronze { 0xFF, 0xF3, 0xE0 };
const QColor kBadgeText { 0x1B, 0x5E, 0x20 };
const QColor kBadgeFill { 0xE8, 0xF5, 0xE9 };

// One round of a shoot-off at one point of the final. afterShot is empty when the position is not
// recorded. Each score is paired with its entry id, and shootOffGroups leaves them highest first.
struct ShootOffGroup {
    std::optional<int> afterShot;
    int round = 1;
    QList<std::pair<QString, double>> scores;
};

// An unknown weapon name counts as 10 m air pistol instead of failing; the result decides the
// document's title and its file name.
training::EventType eventOfWeapon(const QString& weapon)
{
    return training::tryFromValueName<training::EventType>(weapon).value_or(
        training::EventType::airPistol10m);
}

// Finds the score shown in brackets behind an entry's total: its last shot in its highest round.
// An entry with 10.1 in round 1 and 9.8 in round 2 gets 9.8, although the first was better. A
// missing round counts as 1. The shots must come in the order they were fired.
QHash<QString, double> lastShootOffScores(const QList<FinalsShot>& shots)
{
    QHash<QString, int> rounds;
    QHash<QString, double> scores;
    for (const FinalsShot& shot : shots) {
        const int round = shot.soRound.value_or(1);
        // Fired order: a later shot of the same or a higher round wins.
        if (!rounds.contains(shot.entryId) || round >= rounds.value(shot.entryId)) {
            rounds.insert(shot.entryId, round);
            scores.insert(shot.entryId, shot.decimalScore);
        }
    }
    return scores;
}

// Collects the shots by position and round, then sorts the groups into the order of the final and
// the scores within each group.
QList<ShootOffGroup> shootOffGroups(const QList<FinalsShot>& shots)
{
    QList<ShootOffGroup> groups;
    for (const FinalsShot& shot : shots) {
        const int round = shot.soRound.value_or(1);
        // Two empty positions compare equal, so shots without a position share a group when their
        // round is the same.
        auto it = std::find_if(groups.begin(), groups.end(),
            [&](const ShootOffGroup& g) { return g.afterShot == shot.afterShot && g.round == round; });
        if (it == groups.end()) {
            groups.append({ shot.afterShot, round, {} });
            // Appending may move the list's storage, so the iterator is taken anew after it.
            it = groups.end() - 1;
        }
        it->scores.append({ shot.entryId, shot.decimalScore });
    }
    // Known positions come first, by shot and then by round: after shot 12 round 1, after shot 12
    // round 2, after shot 14 round 1, and last the groups without a position.
    std::stable_sort(groups.begin(), groups.end(), [](const ShootOffGroup& a, const ShootOffGroup& b) {
        if (a.afterShot.has_value() != b.afterShot.has_value()) {
            return a.afterShot.has_value();
        }
        // Both values are set when they are dereferenced: the test above rules out that only one
        // is, and two empty ones do not differ.
        if (a.afterShot != b.afterShot) {
            return *a.afterShot < *b.afterShot;
        }
        return a.round < b.round;
    });
    // Highest score first, because the record line names the winner first. Equal scores keep their
    // fired order.
    for (ShootOffGroup& group : groups) {
        std::stable_sort(group.scores.begin(), group.scores.end(),
            [](const auto& a, const auto& b) { return a.second > b.second; });
    }
    return groups;
}

// The first three ranks become medal names, rank 4 stays "4", and an entry without a rank gets a
// dash.
QString medalText(const std::optional<int>& rank)
{
    if (!rank) {
        return QStringLiteral("\u2014");
    }
    switch (*rank) {
    case 1:
        return QStringLiteral("GOLD");
    case 2:
        return QStringLiteral("SILVER");
    case 3:
        return QStringLiteral("BRONZE");
    default:
        return QString::number(*rank);
    }
}

// Keeps the order of the entries it is given, so they have to be sorted by rank beforehand.
// shootOffs maps entry ids to the score for the brackets.
PdfElementPtr resultsTable(const QList<FinalsEntry>& entries, const QHash<QString, double>& shootOffs)
{
    if (entries.isEmpty()) {
        return pdfText(
            QStringLiteral("No results available."), plainText(11, kFinalsEmpty), PdfTextAlign::center);
    }
    std::vector<std::vector<PdfCell>> cells;
    QList<int> ranks;
    for (const FinalsEntry& entry : entries) {
        QString total = QStringLiteral("\u2014");
        // A total of 251.3 with a last shoot-off shot of 10.4 reads "251.3 (10.4)". Without a
        // final total the dash stands alone, even if shoot-off shots exist.
        if (entry.finalTotal) {
            total = QString::number(*entry.finalTotal, 'f', 1);
            if (shootOffs.contains(entry.id)) {
                total += QStringLiteral(" (") + QString::number(shootOffs.value(entry.id), 'f', 1)
                    + QLatin1Char(')');
            }
        }
        // A missing rank is stored as 0 rather than left out, so that ranks keeps step with cells;
        // 0 never matches a medal.
        ranks.append(entry.finalRank.value_or(0));
        cells.push_back({ medalText(entry.finalRank), entry.name,
            entry.bib ? QString::number(*entry.bib) : QStringLiteral("\u2014"),
            entry.club ? *entry.club : QStringLiteral("\u2014"), QString::number(entry.lane), total });
    }
    PdfTableOptions options;
    options.cellAlignment = PdfAlignment::center();
    options.cellPadding = PdfEdgeInsets::symmetric(4.0, 3.0);
    options.columnAlignments = { { 1, PdfAlignment::centerLeft() }, { 3, PdfAlignment::centerLeft() } };
    options.columnWidths = { { 0, PdfColumnWidth::fixed(48.0) }, { 1, PdfColumnWidth::flex(3.5) },
        { 2, PdfColumnWidth::fixed(40.0) }, { 3, PdfColumnWidth::flex(2.0) },
        { 4, PdfColumnWidth::fixed(36.0) }, { 5, PdfColumnWidth::fixed(80.0) } };
    options.gridColour = kFinalsGrid;
    options.gridWidth = 0.5;
    options.cellDecoration = [ranks](int, const PdfCell&, int row) -> std::optional<PdfCellDecoration> {
        const int rank = row >= 1 && row <= ranks.size() ? ranks.at(row - 1) : 0;
        // The medal fill is decided first and so takes the place of the stripe on those rows.
        if (rank >= 1 && rank <= 3) {
            return PdfCellDecoration { rank == 1 ? kFinalsGold : (rank == 2 ? kFinalsSilver : kFinalsBronze),
                std::nullopt, 0.0 };
        }
        // Positions count from 0: the first, third, ... rows are shaded.
        if ((row - 1) % 2 == 0) {
            return PdfCellDecoration { kFinalsStripe, std::nullopt, 0.0 };
        }
        return std::nullopt;
    };
    options.cellTextStyle = [ranks](int column, const PdfCell&, int row) -> std::optional<PdfTextStyle> {
        const int rank = row >= 1 && row <= ranks.size() ? ranks.at(row - 1) : 0;
        const bool medal = rank >= 1 && rank <= 3;
        // Names are bold in each data row, while the rank and total columns stand out for the
        // medal ranks only.
        if (column == 1) {
            return boldText(9);
        }
        if (column == 0 && medal) {
            return boldText(9);
        }
        if (column == 5 && medal) {
            return boldText(10, kFinalsMedalText);
        }
        return std::nullopt;
    };
    return buildPdfTable({ QStringLiteral("Rank"), QStringLiteral("Name"), QStringLiteral("BIB"),
                             QStringLiteral("Club"), QStringLiteral("Lane"), QStringLiteral("Final Total") },
        std::move(cells), plainText(9), boldText(8, kFinalsHeaderText), kFinalsHeaderFill, options);
}

// Writes a group as one sentence, such as "Shoot-off after shot 12 (round 1): First — 10.5 def.
// Second — 9.8.". The scores must already be sorted, since "def." is placed between neighbours
// without comparing them. Without a position the round is left out as well.
QString shootOffRecordLine(const ShootOffGroup& group, const QHash<QString, QString>& names)
{
    QString line = group.afterShot
        ? QStringLiteral("Shoot-off after shot %1 (round %2)").arg(*group.afterShot).arg(group.round)
        : QStringLiteral("Shoot-off (position unknown)");
    QStringList parts;
    for (const auto& [entryId, score] : group.scores) {
        // A shot whose entry is not among the loaded ones shows the entry id in place of a name.
        parts.append(names.value(entryId, QStringLiteral("entry ") + entryId) + QStringLiteral(" \u2014 ")
            + QString::number(score, 'f', 1));
    }
    return line + QStringLiteral(": ") + parts.join(QStringLiteral(" def. ")) + QLatin1Char('.');
}

} // namespace

// Neither repository is owned; both have to be alive when a method is called.
FinalsReportPdf::FinalsReportPdf(
    competition::CompetitionRepository& competitions, finals::FinalsRepository& finals)
    : m_competitions(&competitions)
    , m_finals(&finals)
{
}

// Loads everything first and lays out afterwards, without touching the disk. Raises when the final
// or its competition does not exist, or when a repository goes away in the meantime.
QCoro::Task<QByteArray> FinalsReportPdf::buildFinalsResultPdf(QString finalId)
{
    QPointer<competition::CompetitionRepository> competitions(m_competitions);
    QPointer<finals::FinalsRepository> finalsRepository(m_finals);
    // Called after each wait below, before a repository is used again; a destroyed one ends the
    // export with an error instead of a call through a null pointer.
    const auto closed = [&] {
        if (!competitions || !finalsRepository) {
            throw std::runtime_error("the competition data closed");
        }
    };
    const FinalRecords records = co_await readFinalRecords(*competitions, *finalsRepository, finalId);
    closed();
    const std::optional<finals::Final> final = records.final;
    // Filled from a record that was certainly found, so it is safe to dereference further down.
    const std::optional<competition::Competition> competition = records.competition;
    QList<FinalsEntry> entries = co_await finalsRepository->getFinalsEntries(finalId);
    closed();
    // Ranked entries come first in rising order. Entries without a rank follow and, the sort being
    // stable, keep the order in which they were read.
    std::stable_sort(entries.begin(), entries.end(), [](const FinalsEntry& a, const FinalsEntry& b) {
        if (a.finalRank.has_value() != b.finalRank.has_value()) {
            return a.finalRank.has_value();
        }
        return a.finalRank && *a.finalRank < *b.finalRank;
    });
    QList<FinalsShot> shootOff;
    // Flagged shots are dropped once here, before both uses, so they reach neither the bracketed
    // scores nor the shoot-off record.
    for (const FinalsShot& shot : co_await finalsRepository->getShootOffShots(finalId)) {
        if (!shot.flagged) {
            shootOff.append(shot);
        }
    }
    closed();
    const training::EventType event = records.event;
    const QString longName = competition::eventTypeDisplayName(event);
    const QHash<QString, double> lastScores = lastShootOffScores(shootOff);
    const QList<ShootOffGroup> groups = shootOffGroups(shootOff);
    QHash<QString, QString> names;
    for (const FinalsEntry& entry : entries) {
        names.insert(entry.id, entry.name);
    }
    const std::optional<QByteArray> logo = buildPdfHeader(*competition);
    PdfDocument document;
    document.setInformation(longName + QStringLiteral(" Final \u2014 Results"), QStringLiteral("Tarvex Pro"));
    QList<PdfElementPtr> body { resultsTable(entries, lastScores) };
    // The record and the gap above it appear only if at least one unflagged shoot-off shot exists.
    if (!groups.isEmpty()) {
        QList<PdfElementPtr> record {
            pdfText(QStringLiteral("Shoot-off record"), boldText(9, kFinalsHeaderText)), pdfSpace(0.0, 3.0)
        };
        for (const ShootOffGroup& group : groups) {
            record.append(pdfText(shootOffRecordLine(group, names), plainText(8)));
        }
        body.append(pdfSpace(0.0, 12.0));
        body.append(pdfColumn(record));
    }
    PdfBoxStyle badge;
    badge.background = kBadgeFill;
    badge.radius = 4.0;
    badge.padding = PdfEdgeInsets::symmetric(8.0, 3.0);
    const PdfElementPtr badgeElement
        = pdfBox(pdfText(QStringLiteral("FINAL RESULTS"), boldText(10, kBadgeText)), badge);
    // A plain copy for the header callback and the footer, which spares them the optional.
    const competition::Competition shown = *competition;
    const PdfPageTheme theme = pdfPageTheme(PdfPageFormat::a4().landscape());
    PdfMultiPage run;
    run.format = theme.format;
    run.margins = theme.margins;
    // Called with the page number, which it ignores, so the pages carry the same header. The
    // captures are copies, and the badge is built once beforehand.
    run.header = [=](int) {
        return pdfColumn({ competitionPdfHeaderBlock(shown, logo), pdfSpace(0.0, 4.0),
            pdfRow({ { pdfText(longName + QStringLiteral(" Final"), boldText(13)), 1.0 }, { badgeElement } }),
            pdfSpace(0.0, 6.0) });
    };
    run.footer = pdfPageFooter(shown);
    run.body = body;
    addPdfMultiPage(document, run);
    co_return document.save();
}

// Builds the bytes first and then reads the records again, because the builder answers only the
// bytes while the file name needs the competition and the event.
QCoro::Task<QString> FinalsReportPdf::saveFinalsResultPdf(QString finalId)
{
    QPointer<competition::CompetitionRepository> competitions(m_competitions);
    QPointer<finals::FinalsRepository> finalsRepository(m_finals);
    const QByteArray bytes = co_await buildFinalsResultPdf(finalId);
    // The builder guards its own waits, but the repositories are dereferenced once more below.
    if (!competitions || !finalsRepository) {
        throw std::runtime_error("the competition data closed");
    }
    const FinalRecords records = co_await readFinalRecords(*competitions, *finalsRepository, finalId);
    // Works from the loaded records and the bytes alone, so no further check of the repositories
    // is needed.
    co_return writeFinalsDocument(records, QStringLiteral("_Final_Results.pdf"), bytes);
}

// Reads the final, then the competition it belongs to, and raises with the ids in the message when
// one is not found. The id is taken by value because the messages need it after the waits.
QCoro::Task<FinalRecords> readFinalRecords(competition::CompetitionRepository& competitions,
    finals::FinalsRepository& finalsRepository, QString finalId)
{
    // Only the competition repository needs a guard: it is first used after a wait, while the
    // finals repository is used before the first one and not again.
    QPointer<competition::CompetitionRepository> guard(&competitions);
    const std::optional<finals::Final> final = co_await finalsRepository.getFinal(finalId);
    if (!final) {
        throw std::runtime_error(("Final " + finalId + " not found in DB").toStdString());
    }
    if (!guard) {
        throw std::runtime_error("the competition data closed");
    }
    const std::optional<competition::Competition> competition
        = co_await competitions.getCompetition(final->competitionId);
    if (!competition) {
        throw std::runtime_error(
            ("Competition " + final->competitionId + " not found for final " + finalId).toStdString());
    }
    co_return FinalRecords { *final, *competition, eventOfWeapon(final->weapon) };
}

// The name is made of competition name, event short code and suffix, so the suffix has to bring
// the extension with it. Errors from writing pass through to the caller, and the path is answered
// only after the file is written.
QString writeFinalsDocument(const FinalRecords& records, const QString& suffix, const QByteArray& bytes)
{
    const QString folder = competition::resultsFolder(records.competition.name);
    const QString path = QDir(folder).filePath(competition::sanitizeFileName(records.competition.name
        + QLatin1Char('_') + competition::eventTypeShortCode(records.event) + suffix));
    writeReplacing(path, bytes);
    return path;
}

} // namespace tarvex::competition_reports
