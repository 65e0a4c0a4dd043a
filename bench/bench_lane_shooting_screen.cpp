// The lane display's shooting screen offscreen: from the state service's
// notification of a new shot to a rendered frame, at shot 1 and at shot 60 of
// a 60-shot match, at the three layout tiers; beside it the bare reference, the
// same target view alone in a bare widget given the same shots and rendered at
// the same size. Also one practice snapshot save (capture, PNG, PDF, files).
#include "bench/silent_bench_main.h"
#include "lane_display/display_state_service.h"
#include "lane_display/ui/lane_shooting_screen.h"
#include "lane_display/ui/practice_snapshot_saver.h"
#include "target/ui/zoomable_target_view.h"
#include "tests/support/test_home.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>

using namespace tarvex;
using namespace tarvex::lane_display;

namespace
{

training::Shot benchShot(int i)
{
    training::Shot shot;
    shot.x = 0.3 * (i % 7) - 1.0;
    shot.y = 0.25 * (i % 5) - 0.5;
    shot.score = 10;
    shot.decimalScore = 10.0 + 0.1 * (i % 9);
    shot.isInnerTen = i % 3 == 0;
    return shot;
}

QList<training::Shot> benchShots(int count)
{
    QList<training::Shot> shots;
    for (int i = 0; i < count; ++i) {
        shots.append(benchShot(i));
    }
    return shots;
}

QSize tierSize(int tier)
{
    switch (tier) {
    case 0:
        return { 800, 1280 };
    case 1:
        return { 1024, 768 };
    default:
        return { 1280, 800 };
    }
}

struct ScreenBench {
    explicit ScreenBench(QSize size)
        : service(nullptr, nullptr, {}, [] { return qint64(1765000000000); })
        , frame(size, QImage::Format_ARGB32_Premultiplied)
    {
        service.updateDisplayState([](DisplayState& s) {
            s.mode = DisplayMode::match;
            s.phase = training::MatchPhase::match;
            s.phaseStartedAt = 1765000000000;
            s.phaseDuration = 4500000;
            s.shooter
                = ShooterConfig { QStringLiteral("1"), QStringLiteral("Bench Shooter"), {}, {}, {}, {}, {} };
            s.event = EventConfig { QStringLiteral("airRifle10m"), QStringLiteral("10m Air Rifle"), 10, {} };
            s.session = SessionTypeConfig { QStringLiteral("match60"), QStringLiteral("60 Shot Match"), 60,
                10, 900, 4500 };
            s.sightingShots = benchShots(5);
        });
        screen = std::make_unique<LaneShootingScreen>(service, LaneShootingScreen::Options {});
        screen->resize(size);
        screen->show();
        QCoreApplication::processEvents();
    }

    void setShots(int count)
    {
        service.updateDisplayState([count](DisplayState& s) { s.matchShots = benchShots(count); });
        QCoreApplication::processEvents();
    }

    void renderFrame()
    {
        QPainter painter(&frame);
        screen->render(&painter);
    }

    DisplayStateService service;
    std::unique_ptr<LaneShootingScreen> screen;
    QImage frame;
};

// From the shot's arrival at the service to the rendered frame, with `before` shots already there.
void runScreenShot(benchmark::State& state, int before)
{
    ScreenBench bench(tierSize(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        state.PauseTiming();
        bench.setShots(before);
        state.ResumeTiming();
        bench.service.applyShot(benchShot(before), false, true);
        bench.renderFrame();
    }
    bench.service.dispose();
}

void BM_ScreenShot1(benchmark::State& state)
{
    runScreenShot(state, 0);
}

void BM_ScreenShot60(benchmark::State& state)
{
    runScreenShot(state, 59);
}

// The bare reference: the target view alone, given the same shots and rendered at the same size.
void runBareTarget(benchmark::State& state, int count)
{
    const QSize size = tierSize(static_cast<int>(state.range(0)));
    QWidget bare;
    bare.resize(size);
    target::ZoomableTargetView view({}, &bare);
    view.setGeometry(QRect(QPoint(), size));
    bare.show();
    QCoreApplication::processEvents();
    QImage frame(size, QImage::Format_ARGB32_Premultiplied);
    const QList<training::Shot> shots = benchShots(count);
    for (auto _ : state) {
        target::ZoomableTargetView::Inputs inputs;
        inputs.shots = shots;
        view.setInputs(std::move(inputs));
        QPainter painter(&frame);
        bare.render(&painter);
    }
}

void BM_BareTarget1(benchmark::State& state)
{
    runBareTarget(state, 1);
}

void BM_BareTarget60(benchmark::State& state)
{
    runBareTarget(state, 60);
}

void BM_PracticeSnapshotSave(benchmark::State& state)
{
    test::TestHome home;
    ScreenBench bench(tierSize(2));
    bench.setShots(60);
    for (auto _ : state) {
        const std::optional<QByteArray> png = captureTargetPng(bench.screen->captureBoundary());
        const SavedPracticeSnapshot saved
            = savePracticeSnapshotFiles(practiceSummaryOf(bench.service.state()), *png);
        benchmark::DoNotOptimize(saved.pdfPath);
        state.PauseTiming();
        QFile::remove(saved.pngPath);
        QFile::remove(saved.pdfPath);
        state.ResumeTiming();
    }
    bench.service.dispose();
}

// The tiers by index: 0 phone (800x1280), 1 tablet (1024x768), 2 desktop (1280x800).
BENCHMARK(BM_ScreenShot1)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareTarget1)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScreenShot60)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareTarget60)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PracticeSnapshotSave)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return tarvex::bench::runSilentBenchmarks<QApplication>(argc, argv);
}
