// The documents a user shares that are built from screens, timed as the application builds them and
// reported by their pages and bytes (the pages, bytes and KB_per_page counters):
// - BM_ReportPageCapture: the Match Report's page-capture PDF of a 60-shot match (six series of ten)
//   in a 1280 x 800 window: every report page rendered at pixel ratio 3 and placed on an A4 page. The
//   page flip and the pause are cut to 0 and 10 ms (the application waits 300 and 500 ms a page), so
//   the time is the capture and the document, plus 10 ms a page;
// - BM_VelorinSessionPdf: the Velorin session document of a 22-shot headband recording (focus, blink
//   and beats stored as the recorder stores them) from its loaded analysis screen: charts, one still
//   a shot, the summary pages.
// The session report of 60 shots and the performance report of 50 sessions are measured in
// bench_session_report and bench_analysis_documents; no reference is needed for a size.
#include "bench/pdf_size.h"
#include "bench/silent_bench_main.h"
#include "biometrics/data/biometric_data_reader.h"
#include "biometrics/ui/analysis/velorin_analysis_screen.h"
#include "reports/match_report/ui/match_report_screen.h"
#include "reports/match_report/ui/report_share.h"
#include "reports/velorin/ui/velorin_session_export.h"
#include "reports/velorin/velorin_charts.h"
#include "reports/velorin/velorin_session_pdf.h"
#include "shell/ui/navigator.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "storage/tests/task_runner.h"
#include "tests/support/event_loop.h"
#include "tests/support/test_home.h"

#include <QApplication>
#include <QFile>
#include <QWidget>

#include <QCoroTask>

#include <benchmark/benchmark.h>

#include <memory>

using namespace tarvex;

namespace
{

const QDateTime kMatchStart(QDate(2025, 3, 5), QTime(9, 0, 0));

players::ui::MatchReportRequest sixtyShotMatch()
{
    players::ui::MatchReportRequest request;
    request.generation = 2;
    request.matchMode = training::MatchMode::match60;
    request.startTime = kMatchStart;
    for (int k = 0; k < 6; ++k) {
        training::Series series;
        series.index = k;
        for (int i = 0; i < 10; ++i) {
            const int n = 10 * k + i;
            training::Shot shot;
            shot.x = 1.8 * std::cos(n * 2.3);
            shot.y = 1.8 * std::sin(n * 1.7);
            shot.decimalScore = 9.0 + 0.1 * ((n * 7) % 20);
            shot.score = static_cast<int>(shot.decimalScore);
            shot.isInnerTen = shot.decimalScore >= 10.3;
            shot.timestamp = kMatchStart.addSecs(35 * n);
            series.shots.append(shot);
            series.totalScore += shot.score;
            series.decimalTotalScore += shot.decimalScore;
        }
        request.series.append(series);
    }
    return request;
}

void BM_ReportPageCapture(benchmark::State& state)
{
    test::TestHome home;
    QWidget window;
    window.resize(1280, 800);
    auto* screen = new match_report::MatchReportScreen(sixtyShotMatch(), {});
    auto* navigator = new shell::Navigator(&window);
    navigator->resize(1280, 800);
    navigator->push(screen);
    window.show();
    screen->resize(1280, 800);
    QCoreApplication::processEvents();
    const match_report::ReportPageCapture capture(std::chrono::milliseconds(0), std::chrono::milliseconds(10));
    QByteArray pdf;
    for (auto _ : state) {
        std::optional<std::optional<QString>> written;
        QCoro::connect(capture.buildReportPagesPdf(screen, QStringLiteral("bench_page_capture.pdf")), screen,
            [&written](std::optional<QString> path) { written = std::move(path); });
        if (!test::waitUntil([&written] { return written.has_value(); }, 120000) || !*written) {
            state.SkipWithError("the page capture wrote no file");
            return;
        }
        QFile file(**written);
        if (!file.open(QIODevice::ReadOnly)) {
            state.SkipWithError("the page capture cannot be read back");
            return;
        }
        pdf = file.readAll();
        file.close();
        file.remove();
    }
    bench::reportPdfSize(state, pdf, QStringLiteral("match_report_page_capture.pdf"));
}
BENCHMARK(BM_ReportPageCapture)->Unit(benchmark::kMillisecond)->Iterations(3);

constexpr qint64 kRecordingStart = 1768000000000;
constexpr int kRecordedShots = 22;

qint64 recordedShotMs(int i)
{
    return kRecordingStart + 20000 + 15000 * qint64(i);
}

// A recorded 10 m air rifle session of 22 shots with headband focus and blinks, a window around every
// shot and the heart's beats, its rows written as the recorder writes them.
struct VelorinRecording {
    VelorinRecording()
        : helper(std::make_unique<storage::DatabaseHelper>(
              storage::StorageSettings { home.filePath(QStringLiteral("tarvex.db")) }))
    {
        db = *storage::test::run(helper->database())->value;
        db->execute(QStringLiteral(
            "INSERT INTO players (id, name, createdAt, updatedAt, pin) VALUES ('p1', 'Ana', 'x', 'x', '')"));
        db->execute(QStringLiteral(
            "INSERT INTO sessions (id, playerId, matchType, status, startTime, currentPhase, lastUpdated, "
            "createdAt, updatedAt) VALUES ('s1', 'p1', 'practice', 'complete', 'x', 'match', 'x', 'x', 'x')"));
        db->execute(QStringLiteral("INSERT INTO biometric_samples (sessionId, playerId, lane, ts, focus, "
                                   "distraction, blink) VALUES ('rec', 'p1', 1, ?, 70, 5, 0)"),
            { Json(kRecordingStart) });
        const qint64 end = recordedShotMs(kRecordedShots - 1) + 6000;
        db->execute(QStringLiteral("BEGIN"));
        for (qint64 t = kRecordingStart; t <= end; t += 100) {
            bool blink = false;
            for (int i = 0; i < kRecordedShots; ++i) {
                blink = blink || t == recordedShotMs(i) - 1500;
            }
            db->execute(QStringLiteral("INSERT INTO focus_samples (session_id, timestamp, focus, distraction, "
                                       "blink_detected, alpha) VALUES ('rec', ?, ?, 1, ?, 20)"),
                { Json(t), Json(55.0 + double((t / 100) % 30)), Json(blink ? 1 : 0) });
        }
        for (qint64 t = kRecordingStart; t <= end; t += 800) {
            db->execute(QStringLiteral(
                            "INSERT INTO rpeaks (session_id, timestamp, sample_time, rr_ms) VALUES ('rec', ?, ?, ?)"),
                { Json(t), Json(t), Json(780.0 + double((t / 800) % 40)) });
        }
        for (qint64 t = kRecordingStart; t <= end; t += 1000) {
            db->execute(
                QStringLiteral("INSERT INTO ecg_samples (session_id, timestamp, bpm) VALUES ('rec', ?, 75)"), { Json(t) });
        }
        for (int i = 0; i < kRecordedShots; ++i) {
            const Json window { { "shot_ts", recordedShotMs(i) },
                { "focus",
                    Json { { "curve", Json::array({ 60.0, 62.0 + 1.5 * i, 64.0 + 1.5 * i }) }, { "break_index", 1 } } } };
            db->execute(QStringLiteral("INSERT INTO biometric_shot_windows (sessionId, playerId, lane, shotTs, "
                                       "windowJson) VALUES ('rec', 'p1', 1, ?, ?)"),
                { Json(recordedShotMs(i)), Json(window.dump()) });
        }
        db->execute(QStringLiteral("COMMIT"));
        for (int k = 0; k * 10 < kRecordedShots; ++k) {
            training::Series one;
            one.index = k;
            for (int i = 10 * k; i < std::min(kRecordedShots, 10 * k + 10); ++i) {
                training::Shot shot;
                shot.timestamp = QDateTime::fromMSecsSinceEpoch(recordedShotMs(i));
                shot.x = 1.5 * std::cos(i * 2.3);
                shot.y = 1.5 * std::sin(i * 1.7);
                shot.score = i % 2 == 0 ? 10 : 9;
                shot.decimalScore = i % 2 == 0 ? 10.3 : 9.6;
                one.shots.append(shot);
                one.totalScore += shot.score;
                one.decimalTotalScore += shot.decimalScore;
            }
            series.append(one);
        }
    }

    biometrics::VelorinAnalysisArgs args()
    {
        players::Player player;
        player.id = QStringLiteral("p1");
        player.name = QStringLiteral("Ana");
        player.eventType = training::EventType::airRifle10m;
        return { QStringLiteral("rec"), QStringLiteral("s1"), series, player, true, helper.get(),
            std::make_shared<biometrics::BiometricDataReader>(helper.get(), QStringLiteral("p1")) };
    }

    test::TestHome home;
    std::unique_ptr<storage::DatabaseHelper> helper;
    storage::Database* db = nullptr;
    QList<training::Series> series;
};

void BM_VelorinSessionPdf(benchmark::State& state)
{
    VelorinRecording recording;
    biometrics::VelorinAnalysisScreen screen(recording.args());
    screen.resize(800, 900);
    if (!test::waitUntil([&] { return !screen.isLoading(); }, 60000) || screen.state().error) {
        state.SkipWithError("the recording did not load");
        return;
    }
    QByteArray pdf;
    for (auto _ : state) {
        const biometrics::VelorinAnalysisState& analysis = screen.state();
        const QList<reports::ChartImage> charts = reports::buildVelorinCharts(analysis, screen.args().series);
        const QList<QByteArray> stills = reports::renderShotStills(analysis.filmData);
        pdf = reports::buildVelorinSessionPdf(reports::velorinSummaryInputsOf(screen), charts, stills,
            analysis.filmData ? int(analysis.filmData->shots().size()) : 0);
        benchmark::DoNotOptimize(pdf.size());
    }
    bench::reportPdfSize(state, pdf, QStringLiteral("velorin_session_%1_shots.pdf").arg(kRecordedShots));
    state.counters["shots"] = screen.state().filmData ? double(screen.state().filmData->shots().size()) : 0.0;
}
BENCHMARK(BM_VelorinSessionPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return tarvex::bench::runSilentBenchmarks<QApplication>(argc, argv);
}
