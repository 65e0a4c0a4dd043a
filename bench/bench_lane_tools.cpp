// The range officer's lane tools at the size of a full practice day.
//
// One live publishing tick: 150 lanes with 60 match shots each, every lane's state written to a
// local HTTP server, from the tick until the last answer. Beside it, in the same run, the bare
// reference: the same 150 bodies, already encoded, PUT at once with a plain QNetworkAccessManager.
//
// One lane detail panel redraw with 60 shots, painted offscreen. Beside it the bare reference:
// the panel's visible shot rows painted as plain text into an image of the same size.
#include "bench/silent_bench_main.h"
#include "competition/publishing/firebase_push_service.h"
#include "range/controller/lane_manager.h"
#include "range/lane_tools/practice_firebase_sync_service.h"
#include "range/lane_tools/practice_live_sync.h"
#include "range/lane_tools/practice_session_group.h"
#include "range/lane_tools/ui/lane_detail_panel.h"
#include "shell/app_settings_repository.h"
#include "storage/database_helper.h"

#include <QApplication>
#include <QEventLoop>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>

#include <QCoroTask>

#include <memory>

#include "tests/support/fake_http_server.h"

using namespace tarvex;
using namespace tarvex::range;

namespace
{

constexpr int kLanes = 150;
constexpr int kShots = 60;

// Builds a shot purely from n, so every run sees the same data. The fields cycle on their own
// moduli, and neither score is derived from the other: n = 8 gives x 0.2, y 1.0, score 9 and
// decimal 10.3.
training::Shot benchShot(int n)
{
    training::Shot shot;
    shot.x = static_cast<double>(n % 17) * 0.4 - 3.0;
    shot.y = static_cast<double>(n % 13) * 0.5 - 3.0;
    shot.score = 9 + n % 2;
    shot.decimalScore = 9.5 + static_cast<double>(n % 10) / 10.0;
    shot.isInnerTen = n % 7 == 0;
    shot.timestamp = QDateTime::fromMSecsSinceEpoch(1765000000000 + n * 1000);
    return shot;
}

// Takes lanes 1 to count through add, configure and start, then gives each a full match. Passing n
// + lane offsets the sequences: lane 1 opens with benchShot(1), lane 2 with benchShot(2), so
// neighbouring lanes don't carry the same shots.
void fillLanes(LaneManager& lanes, int count)
{
    for (int lane = 1; lane <= count; ++lane) {
        lanes.addOrUpdateLane(lane, QStringLiteral("127.0.%1.%2").arg(lane / 250).arg(lane % 250 + 1));
        players::Player shooter;
        shooter.id = QStringLiteral("p%1").arg(lane);
        shooter.name = QStringLiteral("Shooter %1").arg(lane);
        lanes.configureLane(
            lane, shooter, training::EventType::airRifle10m, SessionType::match60, RuleSet::issf, false);
        lanes.startLaneSession(lane, training::MatchPhase::match);
        for (int n = 0; n < kShots; ++n) {
            lanes.addShot(lane, benchShot(n + lane), false);
        }
    }
}

// Tests done before turning the event loop, so a condition that already holds returns at once.
// There is no time limit: a condition that never comes true keeps it looping.
template <typename Done> void spinUntil(Done done)
{
    while (!done()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
}

// Blocks the caller on a coroutine while the event loop keeps serving it. The waiter holds value,
// ready and task by reference, which works because this function does not return until ready is
// set, and that happens after value is filled.
template <typename T> T finish(QCoro::Task<T>&& task)
{
    bool ready = false;
    std::optional<T> value;
    auto waiter = [&]() -> QCoro::Task<void> {
        value = co_await std::move(task);
        ready = true;
    };
    auto running = waiter();
    spinUntil([&] { return ready; });
    return std::move(*value);
}

// A separate overload because an optional of void cannot exist; a task without a result picks this
// one over the template.
void finish(QCoro::Task<void>&& task)
{
    bool ready = false;
    auto waiter = [&]() -> QCoro::Task<void> {
        co_await std::move(task);
        ready = true;
    };
    auto running = waiter();
    spinUntil([&] { return ready; });
}

// A practice group published to a local server, over a fresh database's settings.
struct PublishingDay {
    // Members are destroyed in reverse order, so sync goes before the groups, publisher and lanes
    // it was given, and publisher before push. publisher and sync are pointers because they are
    // built only once the server listens and the settings are saved.
    QTemporaryDir home;
    storage::DatabaseHelper helper { storage::StorageSettings {
        home.filePath(QStringLiteral("tarvex.db")) } };
    std::shared_ptr<shell::AppSettingsRepository> settings
        = std::make_shared<shell::AppSettingsRepository>(helper);
    competition::FirebasePushService push;
    test::FakeHttpServer server;
    std::unique_ptr<PracticeFirebaseSyncService> publisher;
    PracticeSessionGroupService groups { helper };
    LaneManager lanes;
    std::unique_ptr<PracticeLiveSync> sync;

    PublishingDay()
    {
        server.listen();
        push.configure(server.baseUrl(), std::nullopt);
        finish(settings->savePracticePublishing(true, std::nullopt, std::nullopt));
        publisher = std::make_unique<PracticeFirebaseSyncService>(settings, &push);
        fillLanes(lanes, kLanes);
        // The timer never fires during the run: each iteration is one tick.
        sync = std::make_unique<PracticeLiveSync>(
            groups, *publisher, lanes, PracticeLiveSyncTiming { 3600000 });
        finish(sync->start(kLanes));
        // Lets writes begun by start() finish, so that the first timed tick does not wait for them
        // as well.
        spinUntil([this] { return publisher->writesInFlight() == 0; });
    }
};

void BM_PublishingTick(benchmark::State& state)
{
    PublishingDay day;
    for (auto _ : state) {
        day.sync->publishTick();
        spinUntil([&day] { return day.publisher->writesInFlight() == 0; });
        // Emptying the server's request record is kept off the clock; it also stops the record
        // growing from one iteration to the next.
        state.PauseTiming();
        day.server.clearRequests();
        state.ResumeTiming();
    }
    state.counters["lanes"] = kLanes;
}

void BM_BarePuts(benchmark::State& state)
{
    PublishingDay day;
    QList<QPair<QUrl, QByteArray>> bodies;
    const qint64 nowMs = QDateTime::currentMSecsSinceEpoch();
    for (const LaneState& lane : day.lanes.getConfiguredLanes()) {
        bodies.append(
            { QUrl(day.server.baseUrl() + QStringLiteral("/practice/1/lanes/%1/state.json").arg(lane.lane)),
                QByteArray::fromStdString(practiceLaneStateJson(lane, nowMs).dump()) });
    }
    QNetworkAccessManager network;
    for (auto _ : state) {
        // The reply handlers hold this by reference, so the iteration must not end before the
        // count is back at 0. finished is also emitted for a failed request, so an error still
        // counts down.
        int open = 0;
        for (const auto& [url, body] : bodies) {
            QNetworkRequest request(url);
            request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
            QNetworkReply* reply = network.put(request, body);
            ++open;
            QObject::connect(reply, &QNetworkReply::finished, reply, [reply, &open] {
                --open;
                // The reply is still emitting finished here, so its deletion is left to the event
                // loop.
                reply->deleteLater();
            });
        }
        spinUntil([&open] { return open == 0; });
        state.PauseTiming();
        day.server.clearRequests();
        state.ResumeTiming();
    }
    state.counters["lanes"] = kLanes;
}

// The panel at the width the dashboard gives it on a 1920 px screen, lane 1 selected.
struct PanelDay {
    // Declared before the panel, which is handed a pointer to it and so must be destroyed first.
    LaneManager lanes;
    std::unique_ptr<LaneDetailPanel> panel;

    PanelDay()
    {
        fillLanes(lanes, 1);
        LaneDetailServices services;
        services.lanes = &lanes;
        panel = std::make_unique<LaneDetailPanel>(1, services, LaneDetailActions {});
        panel->setScreenWidth(1920);
        // Runs after setScreenWidth() because it keeps whatever width the panel has by then and
        // sets only the height.
        panel->resize(panel->width(), 1000);
        panel->show();
        QApplication::processEvents();
    }
};

void BM_LanePanelRedraw(benchmark::State& state)
{
    PanelDay day;
    QImage frame(day.panel->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        day.panel->redraw();
        day.panel->render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
}

void BM_BareShotRows(benchmark::State& state)
{
    PanelDay day;
    // Holds a value because PanelDay fills lane 1, and the loop relies on that.
    const std::optional<LaneState> lane = day.lanes.getLane(1);
    QImage frame(day.panel->size(), QImage::Format_ARGB32_Premultiplied);
    const QFont font = day.panel->font();
    for (auto _ : state) {
        frame.fill(Qt::black);
        QPainter painter(&frame);
        painter.setFont(font);
        painter.setPen(Qt::white);
        // The panel shows its newest ten rows.
        const std::size_t count = lane->matchShots.size();
        for (std::size_t row = 0; row < std::min<std::size_t>(10, count); ++row) {
            // Counts back from the newest shot: with 60 shots, row 0 is index 59, printed as #60,
            // and row 9 is index 50, printed as #51.
            const std::size_t i = count - 1 - row;
            const training::Shot& shot = lane->matchShots[i];
            painter.drawText(8, 20 + static_cast<int>(row) * 22,
                QStringLiteral("#%1  %2  %3").arg(i + 1).arg(shot.decimalScore, 0, 'f', 1).arg(shot.score));
        }
        painter.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
}

} // namespace

// Judged by wall time, since waiting on sockets uses no CPU time and would otherwise be left out.
// The two redraws below paint on the calling thread and keep the default CPU time.
BENCHMARK(BM_PublishingTick)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BarePuts)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LanePanelRedraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareShotRows)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    // Both variables are set before runSilentBenchmarks() gets to create the QApplication, since
    // Qt picks its platform plugin at that point.
    qputenv("TARVEX_NETWORK", "loopback");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return tarvex::bench::runSilentBenchmarks<QApplication>(argc, argv);
}
