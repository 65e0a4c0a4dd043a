// The relay scoresheets of one relay (two fixed A4 pages per lane, 60 match shots and 2 sighters
// each) beside two references. The argument is the number of lanes: the time per assignment (the
// items counter) at 8 and at 80 lanes shows whether the work grows with the relay.
// - BM_BareScoresheets is the close C reference: one bare connection opened as the application opens
//   its own (bench/bare_connection.h) reads the relay's assignments and, for each, its player, its
//   corrections, its lane transfers and its shots, the same queries the sheets run; libharu then draws
//   the same operators on the same pages (the text runs, rectangles, fills and strokes counted in the
//   application's document of the same relay, every shot's score, position and time formatted from
//   the rows read, the header's logo on each first page) and the document is written to a file. It leaves out
//   the layout: where each run goes is a fixed grid, not measured text.
// - BM_BareLibharu: only the text runs, in memory, no reads (the floor of the writer alone).
// Both documents' pages and operators are reported beside the times.
#include "bench/bare_connection.h"
#include "bench/pdf_size.h"
#include "bench/silent_bench_main.h"
#include "competition/competition_repository.h"
#include "reports/competition/relay_score_sheet.h"
#include "reports/pdf_competition_blocks.h"
#include "storage/database_helper.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <QCoroTask>

#include <benchmark/benchmark.h>
#include <hpdf.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/pdf_probe.h"

using tarvex::storage::Database;
using tarvex::storage::DatabaseHelper;
using tarvex::storage::StorageSettings;
namespace comp = tarvex::competition;

namespace
{

template <typename T> QCoro::Task<> into(QCoro::Task<T> task, std::optional<T>& out)
{
    out = co_await std::move(task);
}

// Every read of the repository finishes at once over an open helper, so the task is done on return.
template <typename T> T now(QCoro::Task<T>&& task)
{
    std::optional<T> out;
    into(std::move(task), out);
    return std::move(*out);
}

// One relay of `lanes` shooters, 60 match shots and 2 sighters each, in an ISSF 10 m air rifle group.
struct SheetRange {
    explicit SheetRange(int lanes)
        : helper(StorageSettings { dir.filePath(QStringLiteral("tarvex.db")) })
        , repo(helper)
    {
        Database* db = now(helper.database());
        competition
            = comp::newCompetition(QStringLiteral("Bench Open"), QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
        competition.useDecimalScoringForAR = true;
        group = comp::newRelayGroup(competition.id, QStringLiteral("airRifle10m"));
        relay = comp::newRelay(group.id, 1);
        relay.status = comp::RelayStatus::completed;
        relay.targetCount = lanes;
        db->transaction([&](Database& tx) {
            tx.insert(QStringLiteral("competitions"), comp::competitionToMap(competition));
            tx.insert(QStringLiteral("relay_groups"), comp::relayGroupToMap(group));
            tx.insert(QStringLiteral("relays"), comp::relayToMap(relay));
            for (int n = 0; n < lanes; ++n) {
                comp::CompPlayer player
                    = comp::newCompPlayer(competition.id, QStringLiteral("Shooter %1").arg(n));
                player.bibNumber = n + 1;
                player.club = QStringLiteral("Club %1").arg(n % 9);
                tx.insert(QStringLiteral("comp_players"), comp::compPlayerToMap(player));
                comp::Assignment assignment;
                assignment.relayId = relay.id;
                assignment.playerId = player.id;
                assignment.laneNumber = n + 1;
                assignment.status = comp::AssignmentStatus::completed;
                const qint64 id
                    = tx.insert(QStringLiteral("player_assignments"), comp::assignmentToMap(assignment));
                for (int s = 1; s <= 62; ++s) {
                    comp::CompShot shot;
                    shot.assignmentId = id;
                    shot.shotNumber = s;
                    shot.isSighter = s <= 2;
                    shot.seriesNumber = shot.isSighter ? 0 : (s - 3) / 10 + 1;
                    shot.decimalScore = 9.5 + (s % 8) * 0.15;
                    shot.score = static_cast<int>(shot.decimalScore);
                    shot.x = 0.25 * (s % 7);
                    shot.y = -0.25 * (s % 5);
                    repo.saveCompShot(tx, shot);
                }
            }
        });
    }

    QTemporaryDir dir;
    DatabaseHelper helper;
    comp::CompetitionRepository repo;
    comp::Competition competition;
    comp::RelayGroup group;
    comp::Relay relay;
};

// The drawing operators of a document's pages, counted in its (plain) page contents.
struct PageOperators {
    int pages = 0;
    int texts = 0;
    int rectangles = 0;
    int strokes = 0;
    int fills = 0;
};

PageOperators countOperators(const QByteArray& pdf)
{
    PageOperators counted;
    const QString text = QString::fromLatin1(pdf);
    const auto count = [&text](const char* pattern) {
        int n = 0;
        for (auto it = QRegularExpression(QString::fromLatin1(pattern)).globalMatch(text); it.hasNext();
             it.next()) {
            ++n;
        }
        return n;
    };
    counted.pages = count("/Type\\s*/Page(?![a-zA-Z])");
    counted.texts = count("\\)\\s*Tj\\b");
    counted.rectangles = count("\\sre\\s");
    counted.strokes = count("\\sS\\s");
    counted.fills = count("\\sf\\s");
    return counted;
}

void reportOperators(benchmark::State& state, const PageOperators& counted)
{
    state.counters["pages"] = counted.pages;
    state.counters["Tj"] = counted.texts;
    state.counters["re"] = counted.rectangles;
    state.counters["S"] = counted.strokes;
    state.counters["f"] = counted.fills;
}

void BM_RelayScoresheets(benchmark::State& state)
{
    const int lanes = static_cast<int>(state.range(0));
    SheetRange range(lanes);
    tarvex::competition_reports::RelayScoreSheet sheet(range.repo);
    QString path;
    for (auto _ : state) {
        path = now(sheet.generateRelayScoresheets(range.competition, range.relay, range.group));
    }
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const tarvex::test::PdfProbe probe = tarvex::test::PdfProbe::read(file.readAll());
    int runs = 0;
    for (const auto& page : probe.pages) {
        runs += static_cast<int>(page.size());
    }
    file.seek(0);
    const QByteArray pdf = file.readAll();
    tarvex::bench::reportPdfSize(state, pdf, QStringLiteral("relay_scoresheets_%1.pdf").arg(lanes));
    reportOperators(state, countOperators(pdf));
    state.counters["runs"] = runs;
    state.SetItemsProcessed(state.iterations() * lanes);
}

void recordError(HPDF_STATUS, HPDF_STATUS, void*) { }

// The bare reference: the same pages and text runs, each run set with one font change and one
// TextOut, and the bytes taken into memory as the real document does.
void BM_BareLibharu(benchmark::State& state)
{
    const int lanes = static_cast<int>(state.range(0));
    const int pages = 2 * lanes;
    // Text runs per page of the real sheets: 306 on average at 60 match shots and 2 sighters (the
    // runs counter of BM_RelayScoresheets).
    const int runsPerPage = static_cast<int>(state.range(1));
    for (auto _ : state) {
        HPDF_Doc doc = HPDF_New(recordError, nullptr);
        HPDF_SetCompressionMode(doc, HPDF_COMP_NONE);
        HPDF_Font font = HPDF_GetFont(doc, "Helvetica", "WinAnsiEncoding");
        for (int p = 0; p < pages; ++p) {
            HPDF_Page page = HPDF_AddPage(doc);
            HPDF_Page_SetWidth(page, 595.28f);
            HPDF_Page_SetHeight(page, 841.89f);
            for (int r = 0; r < runsPerPage; ++r) {
                HPDF_Page_BeginText(page);
                HPDF_Page_SetFontAndSize(page, font, 7.0f);
                HPDF_Page_TextOut(page, 24.0f + static_cast<float>((r % 8) * 60),
                    800.0f - static_cast<float>(r / 8) * 12.0f, "10.4");
                HPDF_Page_EndText(page);
            }
        }
        HPDF_SaveToStream(doc);
        std::string bytes(HPDF_GetStreamSize(doc), '\0');
        HPDF_UINT32 size = static_cast<HPDF_UINT32>(bytes.size());
        HPDF_ReadFromStream(doc, reinterpret_cast<HPDF_BYTE*>(bytes.data()), &size);
        benchmark::DoNotOptimize(bytes);
        HPDF_Free(doc);
    }
    state.SetItemsProcessed(state.iterations() * lanes);
}

std::string columnText(sqlite3_stmt* statement, int column)
{
    const unsigned char* text = sqlite3_column_text(statement, column);
    return text != nullptr ? reinterpret_cast<const char*>(text) : std::string();
}

int columnOf(sqlite3_stmt* statement, const char* name)
{
    for (int i = 0, n = sqlite3_column_count(statement); i < n; ++i) {
        if (std::strcmp(sqlite3_column_name(statement, i), name) == 0) {
            return i;
        }
    }
    return -1;
}

// The close C reference: the same reads, the same operators on the same pages, the file written.
void BM_BareScoresheets(benchmark::State& state)
{
    const int lanes = static_cast<int>(state.range(0));
    SheetRange range(lanes);
    // The application's document of this relay, made once outside the timing, gives the operators
    // to draw per page.
    tarvex::competition_reports::RelayScoreSheet sheet(range.repo);
    PageOperators target;
    {
        QFile file(now(sheet.generateRelayScoresheets(range.competition, range.relay, range.group)));
        file.open(QIODevice::ReadOnly);
        target = countOperators(file.readAll());
    }
    const int pages = std::max(1, target.pages);
    const int textsPerPage = target.texts / pages;
    const int rectanglesPerPage = target.rectangles / pages;
    const int strokesPerPage = target.strokes / pages;
    const int fillsPerPage = target.fills / pages;
    const std::string path
        = QDir(QDir::homePath()).filePath(QStringLiteral("bare_scoresheets.pdf")).toStdString();
    const std::string relayId = range.relay.id.toStdString();
    tarvex::bench::BareConnection bare(range.helper.databasePath());
    sqlite3_stmt* assignments
        = bare.prepare("SELECT * FROM player_assignments WHERE relayId = ? ORDER BY laneNumber ASC");
    sqlite3_stmt* player = bare.prepare("SELECT * FROM comp_players WHERE id = ?");
    sqlite3_stmt* corrections
        = bare.prepare("SELECT * FROM shot_corrections WHERE assignmentId = ? ORDER BY shotNumber ASC");
    sqlite3_stmt* transfers
        = bare.prepare("SELECT * FROM lane_transfers WHERE assignmentId = ? ORDER BY timestamp ASC");
    sqlite3_stmt* shots
        = bare.prepare("SELECT * FROM comp_shots WHERE assignmentId = ? ORDER BY shotNumber ASC");
    // The header's logo, the competition's or the product's, as the sheets show it on each first page.
    const QByteArray logo = tarvex::reports::buildPdfHeader(range.competition).value_or(QByteArray());
    PageOperators drawn;
    for (auto _ : state) {
        drawn = {};
        HPDF_Doc doc = HPDF_New(recordError, nullptr);
        HPDF_SetCompressionMode(doc, HPDF_COMP_IMAGE);
        HPDF_Font regular = HPDF_GetFont(doc, "Helvetica", "WinAnsiEncoding");
        HPDF_Font bold = HPDF_GetFont(doc, "Helvetica-Bold", "WinAnsiEncoding");
        HPDF_Image logoImage = logo.isEmpty()
            ? nullptr
            : HPDF_LoadPngImageFromMem(doc, reinterpret_cast<const HPDF_BYTE*>(logo.constData()),
                static_cast<HPDF_UINT>(logo.size()));
        tarvex::bench::BareConnection::bindText(assignments, 1, relayId);
        while (sqlite3_step(assignments) == SQLITE_ROW) {
            const sqlite3_int64 id = sqlite3_column_int64(assignments, columnOf(assignments, "id"));
            const int lane = sqlite3_column_int(assignments, columnOf(assignments, "laneNumber"));
            tarvex::bench::BareConnection::bindText(
                player, 1, columnText(assignments, columnOf(assignments, "playerId")));
            std::string name = "Unknown";
            if (sqlite3_step(player) == SQLITE_ROW) {
                name = columnText(player, columnOf(player, "name"));
            }
            sqlite3_reset(player);
            std::int64_t checksum = 0;
            sqlite3_bind_int64(corrections, 1, id);
            tarvex::bench::BareConnection::drain(corrections, &checksum);
            sqlite3_bind_int64(transfers, 1, id);
            tarvex::bench::BareConnection::drain(transfers, &checksum);
            // Every shot's cells as the detail page prints them: number, series, score, decimal, x, y, time.
            std::vector<std::string> cells;
            sqlite3_bind_int64(shots, 1, id);
            const int number = columnOf(shots, "shotNumber");
            const int series = columnOf(shots, "seriesNumber");
            const int score = columnOf(shots, "score");
            const int decimal = columnOf(shots, "decimalScore");
            const int x = columnOf(shots, "x");
            const int y = columnOf(shots, "y");
            const int time = columnOf(shots, "timestamp");
            while (sqlite3_step(shots) == SQLITE_ROW) {
                char text[32];
                std::snprintf(text, sizeof text, "%d", sqlite3_column_int(shots, number));
                cells.emplace_back(text);
                std::snprintf(text, sizeof text, "%d", sqlite3_column_int(shots, series));
                cells.emplace_back(text);
                std::snprintf(text, sizeof text, "%d", sqlite3_column_int(shots, score));
                cells.emplace_back(text);
                std::snprintf(text, sizeof text, "%.1f", sqlite3_column_double(shots, decimal));
                cells.emplace_back(text);
                std::snprintf(text, sizeof text, "%.2f", sqlite3_column_double(shots, x));
                cells.emplace_back(text);
                std::snprintf(text, sizeof text, "%.2f", sqlite3_column_double(shots, y));
                cells.emplace_back(text);
                const std::string stamp = columnText(shots, time);
                cells.emplace_back(stamp.size() >= 19 ? stamp.substr(11, 8) : stamp);
            }
            sqlite3_reset(shots);
            cells.push_back(name);
            char laneText[32];
            std::snprintf(laneText, sizeof laneText, "Lane: %d", lane);
            cells.emplace_back(laneText);
            std::size_t next = 0;
            for (int p = 0; p < 2; ++p) {
                HPDF_Page page = HPDF_AddPage(doc);
                HPDF_Page_SetWidth(page, 595.28f);
                HPDF_Page_SetHeight(page, 841.89f);
                if (p == 0 && logoImage != nullptr) {
                    HPDF_Page_DrawImage(page, logoImage, 24.0f, 761.0f, 56.0f, 56.0f);
                }
                for (int r = 0; r < fillsPerPage; ++r) {
                    HPDF_Page_SetRGBFill(page, 0.96f, 0.96f, 0.96f);
                    HPDF_Page_Rectangle(
                        page, 24.0f + float(r % 8) * 68.0f, 800.0f - float(r / 8) * 13.0f, 68.0f, 13.0f);
                    HPDF_Page_Fill(page);
                }
                for (int r = fillsPerPage; r < rectanglesPerPage; ++r) {
                    HPDF_Page_SetRGBStroke(page, 0.0f, 0.0f, 0.0f);
                    HPDF_Page_SetLineWidth(page, 1.0f);
                    HPDF_Page_Rectangle(
                        page, 24.0f + float(r % 8) * 68.0f, 800.0f - float(r / 8) * 13.0f, 68.0f, 13.0f);
                    HPDF_Page_Stroke(page);
                }
                for (int l = rectanglesPerPage - fillsPerPage; l < strokesPerPage; ++l) {
                    HPDF_Page_SetRGBStroke(page, 0.5f, 0.5f, 0.5f);
                    HPDF_Page_SetLineWidth(page, 0.5f);
                    HPDF_Page_MoveTo(page, 24.0f, 800.0f - float(l) * 2.0f);
                    HPDF_Page_LineTo(page, 571.0f, 800.0f - float(l) * 2.0f);
                    HPDF_Page_Stroke(page);
                }
                for (int r = 0; r < textsPerPage; ++r) {
                    HPDF_Page_BeginText(page);
                    HPDF_Page_SetRGBFill(page, 0.0f, 0.0f, 0.0f);
                    HPDF_Page_SetFontAndSize(page, r % 10 == 0 ? bold : regular, 6.5f);
                    HPDF_Page_TextOut(page, 26.0f + float(r % 8) * 68.0f, 803.0f - float(r / 8) * 13.0f,
                        cells[next++ % cells.size()].c_str());
                    HPDF_Page_EndText(page);
                }
                drawn.pages += 1;
                drawn.texts += textsPerPage;
                drawn.rectangles += rectanglesPerPage;
                drawn.strokes += std::max(strokesPerPage, rectanglesPerPage - fillsPerPage);
                drawn.fills += fillsPerPage;
            }
            benchmark::DoNotOptimize(checksum);
        }
        sqlite3_reset(assignments);
        HPDF_SaveToFile(doc, path.c_str());
        HPDF_Free(doc);
    }
    reportOperators(state, drawn);
    state.counters["app_Tj"] = target.texts;
    state.counters["app_re"] = target.rectangles;
    state.counters["app_S"] = target.strokes;
    state.SetItemsProcessed(state.iterations() * lanes);
}

} // namespace

BENCHMARK(BM_RelayScoresheets)->Arg(8)->Arg(80)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareScoresheets)->Arg(8)->Arg(80)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareLibharu)->Args({ 8, 306 })->Args({ 80, 306 })->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // The documents go into the documents folder of a home that is thrown away.
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    return tarvex::bench::runSilentBenchmarks<QCoreApplication>(argc, argv);
}
