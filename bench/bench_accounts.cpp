// Account sync against the fake cloud on loopback. One pushBundle of a shooter with 200 stored
// 60-shot sessions (the profile write and one batch per session, one after the other), beside the
// same requests with the same bodies sent straight through one QNetworkAccessManager, one after the
// other. And importRemoteSessions of 2,000 remote maps over 2,000 local sessions (every id known),
// beside a bare id-set lookup of the same ids.
#include "accounts/tests/account_test_home.h"
#include "bench/silent_bench_main.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSet>

#include <benchmark/benchmark.h>

using namespace tarvex;

namespace
{

constexpr int kPushSessions = 200;
constexpr int kImportSessions = 2000;

training::Session storedSession(const QString& playerId, int index, int shots)
{
    training::Session session;
    session.id = QStringLiteral("s-%1").arg(index);
    session.playerId = playerId;
    session.matchType = training::MatchMode::match60;
    session.targetType = training::TargetType::airRifle;
    session.status = training::kSessionComplete;
    session.startTime = QDateTime::currentDateTime().addSecs(-60 * index);
    for (int s = 0; s < shots / 10; ++s) {
        training::Series series;
        series.id = session.id + QStringLiteral("-%1").arg(s);
        series.sessionId = session.id;
        series.index = s;
        for (int n = 0; n < 10; ++n) {
            training::Shot shot;
            shot.score = 10;
            shot.decimalScore = 10.1 + n * 0.05;
            shot.x = n * 0.3;
            shot.y = -n * 0.2;
            series.shots.append(shot);
        }
        session.series.append(series);
    }
    session.totalScore = 10 * shots;
    session.totalDecimalScore = 10.3 * shots;
    return session;
}

bool prepare(accounts::test::AccountTestHome& home, int sessions, int shots)
{
    players::Player player;
    player.id = QStringLiteral("bench");
    player.name = QStringLiteral("Bench");
    player.pin = QStringLiteral("1234");
    if (!QCoro::waitFor(home.players->createPlayer(player))) {
        return false;
    }
    for (int i = 0; i < sessions; ++i) {
        QCoro::waitFor(home.sessions->saveSessionCritical(storedSession(player.id, i, shots)));
    }
    return QCoro::waitFor(home.auth->signInWithGoogle()) == accounts::AuthOutcome::ok;
}

void BM_PushBundle200Sessions(benchmark::State& state)
{
    accounts::test::AccountTestHome home;
    if (!prepare(home, kPushSessions, 60)) {
        state.SkipWithError("no signed-in shooter");
        return;
    }
    const QString uid = home.auth->state().user->uid;
    const players::AccountBundle bundle
        = QCoro::waitFor(home.mapper->buildAccountBundle(QStringLiteral("bench")));
    for (auto _ : state) {
        home.cloud.http().clearRequests();
        QElapsedTimer timer;
        timer.start();
        QCoro::waitFor(home.sync->pushBundle(uid, bundle.player, bundle.sessions));
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
        if (home.cloud.http().requestCount() < kPushSessions + 1) {
            state.SkipWithError("writes missing");
            return;
        }
    }
    state.counters["requests"] = home.cloud.http().requestCount();
}

void BM_BareRequestsOfTheSameBodies(benchmark::State& state)
{
    accounts::test::AccountTestHome home;
    if (!prepare(home, kPushSessions, 60)) {
        state.SkipWithError("no signed-in shooter");
        return;
    }
    const QString uid = home.auth->state().user->uid;
    const players::AccountBundle bundle
        = QCoro::waitFor(home.mapper->buildAccountBundle(QStringLiteral("bench")));
    home.cloud.http().clearRequests();
    QCoro::waitFor(home.sync->pushBundle(uid, bundle.player, bundle.sessions));
    const QList<test::FakeHttpRequest> recorded = home.cloud.http().requests();
    for (auto _ : state) {
        QNetworkAccessManager network;
        network.setProxy(QNetworkProxy::NoProxy);
        QElapsedTimer timer;
        timer.start();
        int done = 0;
        // Waited for as the project's own requests are: in an event loop that sleeps until the next
        // reply, not the tests' polling wait, whose naps between passes cost every request.
        QEventLoop loop;
        std::function<void(int)> sendNext = [&](int index) {
            const test::FakeHttpRequest& one = recorded[index];
            QUrl url(home.cloud.baseUrl() + QString::fromLatin1(one.rawPath));
            url.setQuery(one.query);
            QNetworkRequest request(url);
            request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
            request.setRawHeader("Authorization", one.header("authorization"));
            QNetworkReply* reply = network.sendCustomRequest(request, one.method.toLatin1(), one.body);
            QObject::connect(
                reply, &QNetworkReply::finished, reply, [reply, index, &done, &sendNext, &recorded, &loop] {
                    ++done;
                    reply->deleteLater();
                    if (index + 1 < recorded.size()) {
                        sendNext(index + 1);
                    } else {
                        loop.quit();
                    }
                });
        };
        sendNext(0);
        QTimer::singleShot(120000, &loop, &QEventLoop::quit);
        loop.exec();
        if (done != recorded.size()) {
            state.SkipWithError("replies missing");
            return;
        }
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
    }
    state.counters["requests"] = recorded.size();
}

void BM_ImportRemote2000Over2000Local(benchmark::State& state)
{
    accounts::test::AccountTestHome home;
    if (!prepare(home, kImportSessions, 0)) {
        state.SkipWithError("no signed-in shooter");
        return;
    }
    QList<Json> remote;
    for (int i = 0; i < kImportSessions; ++i) {
        remote.append(Json { { "localId", QStringLiteral("s-%1").arg(i) }, { "totalScore", 580 } });
    }
    int imported = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        imported += QCoro::waitFor(home.mapper->importRemoteSessions(QStringLiteral("bench"), remote));
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
    }
    state.counters["imported"] = imported;
}

void BM_BareIdSetLookup(benchmark::State& state)
{
    QList<Json> remote;
    QStringList local;
    for (int i = 0; i < kImportSessions; ++i) {
        remote.append(Json { { "localId", QStringLiteral("s-%1").arg(i) }, { "totalScore", 580 } });
        local.append(QStringLiteral("s-%1").arg(i));
    }
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const QSet<QString> known(local.begin(), local.end());
        int unknown = 0;
        for (const Json& map : remote) {
            unknown += known.contains(jsonString(map, "localId")) ? 0 : 1;
        }
        benchmark::DoNotOptimize(unknown);
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
    }
}

} // namespace

BENCHMARK(BM_PushBundle200Sessions)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BareRequestsOfTheSameBodies)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImportRemote2000Over2000Local)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BareIdSetLookup)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(5);

int main(int argc, char** argv)
{
    qputenv("TARVEX_NETWORK", "loopback");
    return tarvex::bench::runSilentBenchmarks<QCoreApplication>(argc, argv);
}
