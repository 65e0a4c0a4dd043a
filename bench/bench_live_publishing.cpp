// Live publishing of a running relay: 80 lanes fire 60 match shots each, every shot handed to
// the controller's publishing seam (six PUTs against a fake Realtime Database on loopback). Two
// figures per shot: the time the controller's shot road spends inside the seam (what shot intake
// waits for) and the whole run until the last write is answered. Beside it, in the same run, the
// bare reference: a QNetworkAccessManager PUT loop of the same number of writes to the same server.
#include "bench/silent_bench_main.h"
#include "range/live_publishing/controller_live_publishing.h"
#include "competition/publishing/firebase_push_service.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_realtime_database.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

using namespace tarvex;

namespace
{

constexpr int kLanes = 80;
constexpr int kShotsPerLane = 60;
constexpr int kWritesPerShot = 6;

// The seam's two payloads for one match shot, as the controller builds them.
void publishShot(range::contest::ControllerLivePublishing& live, int lane, int shot)
{
    const double x = ((shot * 7 + lane) % 13) * 0.31 - 1.9;
    const double y = ((shot * 5 + lane) % 11) * 0.27 - 1.4;
    Json series = Json::array();
    for (int s = 0; s <= shot / 10; ++s) {
        series.push_back(Json { { "score", 101.4 }, { "scoreInt", 98 } });
    }
    live.pushLeaderboardEntry(Json { { "bibNumber", 100 + lane }, { "category", "Senior" },
        { "club", "Club" }, { "district", "" }, { "event", "AR 10m" }, { "shotScore", 10.3 }, { "x", x },
        { "y", y }, { "totalScore", 10.3 * (shot + 1) }, { "totalScoreInt", 10 * (shot + 1) },
        { "state", "" }, { "plannedShots", kShotsPerLane }, { "matchShotCount", shot + 1 },
        { "name", "Shooter" }, { "playerId", QStringLiteral("p%1").arg(lane) }, { "series", series },
        { "ruleSet", "issf" }, { "relayNumber", 1 }, { "matchNumber", "" }, { "lane", lane },
        { "isSighting", false }, { "isInnerTen", false }, { "innerTenCount", 0 }, { "gender", "Men" } });
    live.pushLaneShot(Json { { "isInnerTen", false }, { "isSighting", false }, { "lane", lane },
        { "seriesCount", shot / 10 + 1 }, { "shotNumber", shot + 1 }, { "decimalScore", 10.3 },
        { "score", 10.0 }, { "x", x }, { "y", y } });
}

void BM_LivePublishingPerShot(benchmark::State& state)
{
    test::FakeRealtimeDatabase database;
    if (!database.listen()) {
        state.SkipWithError("no loopback port");
        return;
    }
    double seamSeconds = 0.0;
    double totalSeconds = 0.0;
    int failed = 0;
    for (auto _ : state) {
        competition::FirebasePushService push;
        push.configureFromDeployment(database.baseUrl());
        range::contest::ControllerLivePublishing live(push);
        push.activateCompetition(QStringLiteral("bench"));
        database.clearRequests();
        QElapsedTimer total;
        total.start();
        qint64 inSeam = 0;
        for (int shot = 0; shot < kShotsPerLane; ++shot) {
            for (int lane = 1; lane <= kLanes; ++lane) {
                QElapsedTimer call;
                call.start();
                publishShot(live, lane, shot);
                inSeam += call.nsecsElapsed();
            }
            // The shots of one wave arrive together; the loop turns between waves.
            QCoreApplication::processEvents();
        }
        const bool drained = test::waitUntil([&] { return live.writes().isIdle(); }, 120000);
        const double seconds = total.nsecsElapsed() / 1e9;
        state.SetIterationTime(seconds);
        totalSeconds += seconds;
        seamSeconds += inSeam / 1e9;
        failed += push.queuedWriteCount() + (drained ? 0 : 1);
        if (database.requestCount() != kLanes * kShotsPerLane * kWritesPerShot) {
            state.SkipWithError("writes missing");
            return;
        }
    }
    const double shots = double(state.iterations()) * kLanes * kShotsPerLane;
    state.counters["seam_us_per_shot"] = seamSeconds / shots * 1e6;
    state.counters["total_us_per_shot"] = totalSeconds / shots * 1e6;
    state.counters["failed"] = failed;
}

// The same number of PUTs straight through one QNetworkAccessManager: each lane sends its writes
// one after another (as the live publishing does), the lanes side by side.
void BM_BareNetworkPutPerShot(benchmark::State& state)
{
    test::FakeRealtimeDatabase database;
    if (!database.listen()) {
        state.SkipWithError("no loopback port");
        return;
    }
    double totalSeconds = 0.0;
    const QByteArray body
        = QByteArrayLiteral(R"({"x":0.3,"y":-0.2,"score":10.3,"isSighting":false,"timestamp":1})");
    constexpr int kWritesPerLane = kShotsPerLane * kWritesPerShot;
    for (auto _ : state) {
        QNetworkAccessManager network;
        network.setProxy(QNetworkProxy::NoProxy);
        std::vector<int> sent(kLanes + 1, 0);
        int done = 0;
        std::function<void(int)> sendNext = [&](int lane) {
            const int write = sent[static_cast<std::size_t>(lane)]++;
            QNetworkRequest request(QUrl(database.baseUrl()
                + QStringLiteral("/competitions/bench/lanes/%1/shots/%2.json").arg(lane).arg(write)));
            request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
            QNetworkReply* reply = network.put(request, body);
            QObject::connect(reply, &QNetworkReply::finished, reply, [reply, lane, &sent, &done, &sendNext] {
                ++done;
                reply->deleteLater();
                if (sent[static_cast<std::size_t>(lane)] < kWritesPerLane) {
                    sendNext(lane);
                }
            });
        };
        QElapsedTimer total;
        total.start();
        for (int lane = 1; lane <= kLanes; ++lane) {
            sendNext(lane);
        }
        test::waitUntil([&] { return done == kLanes * kWritesPerLane; }, 120000);
        const double seconds = total.nsecsElapsed() / 1e9;
        state.SetIterationTime(seconds);
        totalSeconds += seconds;
    }
    const double shots = double(state.iterations()) * kLanes * kShotsPerLane;
    state.counters["total_us_per_shot"] = totalSeconds / shots * 1e6;
}

} // namespace

BENCHMARK(BM_LivePublishingPerShot)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BareNetworkPutPerShot)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    qputenv("TARVEX_NETWORK", "loopback");
    return tarvex::bench::runSilentBenchmarks<QCoreApplication>(argc, argv);
}
