// The TV's single lane view offscreen at 1920 × 1080 with a full biometric card (live row with its
// trend, the three curve strips of the last shot and its row), a running series of ten shots over
// five series chips rows: from a new lane record to a rendered frame, and as a repaint alone. Beside
// them the bare reference: the same target face with the same shots painted straight onto an image
// of the frame's size, at the side the view gives it.
#include "bench/bench_tv_frame.h"
#include "bench/silent_bench_main.h"
#include "shell/ui/dark_theme.h"
#include "target/ui/faces/painter_factory.h"
#include "tv/tv_lane_focus.h"
#include "tv/ui/tv_link_widgets.h"
#include "tv/ui/tv_single_lane_rules.h"
#include "tv/ui/tv_single_lane_view.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

using namespace tarvex;
using namespace tarvex::display_protocol;
using namespace tarvex::tv;

namespace
{

// The face's side in the view's target panel at that frame.
const double kFaceSide = 900;

TvLaneFocusData benchLane(int focus)
{
    TvLaneFocusData data;
    data.event = QStringLiteral("10m Air Rifle Men");
    data.eventType = QStringLiteral("airRifle10m");
    data.lane = 7;
    data.shooter = QStringLiteral("Shooter Seven");
    data.score = 523.4;
    data.scoreInt = 503;
    data.phase = QStringLiteral("MATCH");
    data.status = QStringLiteral("shooting");
    data.rank = 2;
    data.totalShooters = 40;
    for (int s = 0; s < 5; ++s) {
        TvSeries series;
        series.seriesNum = s + 1;
        series.score = 104.6 - s * 0.2;
        for (int i = 0; i < 10; ++i) {
            series.shots.append(Json { { "score", 10.1 + (i % 8) * 0.1 }, { "scoreInt", 10 } });
        }
        data.series.append(series);
    }
    for (int i = 0; i < 50; ++i) {
        TvShot shot;
        shot.x = -2.0 + (i % 10) * 0.4;
        shot.y = 1.5 - (i % 7) * 0.5;
        shot.score = 10;
        shot.decimalScore = 10.3;
        shot.isInnerTen = i % 4 == 0;
        data.matchShots.append(shot);
    }
    LaneBioStatus bio;
    bio.focus = focus;
    bio.bpm = 68;
    bio.ok = true;
    bio.blinks = 12;
    data.bio = bio;
    ShotBioSnapshot shot;
    shot.shot = 50;
    shot.focusAtShot = 74;
    shot.blinkMsBefore = 2340;
    shot.bpmAtShot = 66;
    shot.emgOk = true;
    for (int i = 0; i < 60; ++i) {
        shot.focusCurve.append(50 + (i * 7) % 40);
    }
    shot.heartCurve = QList<int>();
    QList<double> trigger;
    for (int i = 0; i < 60; ++i) {
        shot.heartCurve->append(60 + i % 9);
        trigger.append(i == 40 ? 1.6 : 0.1 * (i % 3));
    }
    shot.triggerCurve = trigger;
    data.bioShot = shot;
    return data;
}

void benchSingleLane(benchmark::State& state, bool newData)
{
    TvSingleLaneView::Inputs inputs;
    inputs.data = std::make_shared<const TvLaneFocusData>(benchLane(70));
    BenchTvWindow<TvSingleLaneView> tv(inputs);
    TvSingleLaneView& view = tv.view;
    // A trend of a full 120 readings.
    for (int i = 0; i < 120; ++i) {
        inputs.data = std::make_shared<const TvLaneFocusData>(benchLane(50 + i % 30));
        view.setInputs(inputs);
    }
    view.overlay()->hide();
    QImage frame(kTvFrame, QImage::Format_ARGB32_Premultiplied);
    int tick = 0;
    for (auto _ : state) {
        if (newData) {
            state.PauseTiming();
            inputs.data = std::make_shared<const TvLaneFocusData>(benchLane(50 + ++tick % 30));
            state.ResumeTiming();
            view.setInputs(inputs);
            // What the new record posts (shows, layouts) a TV's loop delivers before it paints.
            QCoreApplication::sendPostedEvents();
        }
        view.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
    if (!view.faceShown() || view.curveStrips().size() != 3 || !view.sparklineShown()) {
        state.SkipWithError("the view did not show the face and the full biometric card");
    }
}

void BM_SingleLaneNewData(benchmark::State& state)
{
    benchSingleLane(state, true);
}

void BM_SingleLaneRepaint(benchmark::State& state)
{
    benchSingleLane(state, false);
}

// The bare reference: the lane's face with its drawn shots, painted alone.
void BM_BareLaneFace(benchmark::State& state)
{
    const TvLaneFocusData data = benchLane(70);
    TvLaneFocusState lane(std::make_shared<const TvLaneFocusData>(data));
    QImage frame(kTvFrame, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        frame.fill(QColor(0x0D, 0x11, 0x17));
        QPainter painter(&frame);
        painter.setRenderHint(QPainter::Antialiasing);
        const auto face = target::targetFaceFor(training::EventType::airRifle10m,
            tvLaneDrawableShots(shotsOnTarget(data)), lane.laneZoom(),
            target::BasicFaceOptions { true, false, tvLaneEarlierShots(data) });
        painter.translate(40, 120);
        face->paint(painter, QSizeF(kFaceSide, kFaceSide));
        painter.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
}

BENCHMARK(BM_SingleLaneNewData)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SingleLaneRepaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareLaneFace)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return tarvex::bench::runSilentBenchmarks<QApplication>(argc, argv);
}
