// Account sync against the fake cloud on loopback. One pushBundle of a shooter with 200 stored
// 60-shot sessions (the profile write and one batch per session, one after the other), beside its
// bare reference: the same requests with the same bodies written by hand on a socket of their own
// each, one after the other, as the application's REST client sends them (HTTP/1.1, "Connection:
// close", the reply read to its end), waited for in an event loop that sleeps until the socket has
// news. The same requests through one QNetworkAccessManager stand beside them as what a Qt program
// would do, not as the reference: that manager runs each request on an HTTP thread of its own and
// answers through queued signals, work the application's client does not do, so it costs more than
// the push (its line says so). And importRemoteSessions of 2,000 remote maps over 2,000 local sessions
// (every id known), beside a bare id-set lookup of the same ids.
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
#include <QTcpSocket>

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

// One request as the application's REST client writes it: its head (the headers the recorded
// request carried, in the client's order) and body, on a socket of its own that the reply's end
// closes.
QByteArray bareRequest(const test::FakeHttpRequest& one, const QString& host, quint16 port)
{
    QByteArray target = one.rawPath;
    if (!one.query.isEmpty()) {
        target += '?' + one.query.toString(QUrl::FullyEncoded).toUtf8();
    }
    QByteArray head = one.method.toLatin1() + ' ' + target + " HTTP/1.1\r\nHost: " + host.toLatin1() + ':'
        + QByteArray::number(port) + "\r\n";
    if (!one.body.isEmpty() || one.method == QLatin1String("POST") || one.method == QLatin1String("PATCH")
        || one.method == QLatin1String("PUT")) {
        head += "Content-Type: application/json\r\nContent-Length: " + QByteArray::number(one.body.size()) + "\r\n";
    }
    head += "Authorization: " + one.header("authorization") + "\r\nConnection: close\r\n\r\n";
    return head + one.body;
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
    const QUrl base(home.cloud.baseUrl());
    QList<QByteArray> requests;
    for (const test::FakeHttpRequest& one : recorded) {
        requests.append(bareRequest(one, base.host(), static_cast<quint16>(base.port())));
    }
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        int answered = 0;
        QEventLoop loop;
        std::function<void(int)> sendNext;
        // A reply is whole when its body holds the length its head announced; the socket then goes, as
        // the application's client drops its own.
        const auto next = [&](QTcpSocket* socket, const QByteArray& reply, int index) {
            answered += reply.startsWith("HTTP/1.1 2") ? 1 : 0;
            socket->disconnect();
            socket->abort();
            socket->deleteLater();
            if (index + 1 < requests.size()) {
                sendNext(index + 1);
            } else {
                loop.quit();
            }
        };
        sendNext = [&](int index) {
            auto* socket = new QTcpSocket();
            auto reply = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::connected, socket,
                [socket, &requests, index] { socket->write(requests[index]); });
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [&next, socket, reply, index] {
                *reply += socket->readAll();
                const qsizetype headEnd = reply->indexOf("\r\n\r\n");
                if (headEnd < 0) {
                    return;
                }
                const QByteArray head = reply->left(headEnd).toLower();
                const QByteArray field = "\r\ncontent-length:";
                const qsizetype at = head.indexOf(field);
                qsizetype length = 0;
                if (at >= 0) {
                    const qsizetype from = at + field.size();
                    const qsizetype lineEnd = head.indexOf("\r\n", from);
                    length = head.mid(from, lineEnd < 0 ? -1 : lineEnd - from).trimmed().toLongLong();
                }
                if (reply->size() >= headEnd + 4 + length) {
                    next(socket, *reply, index);
                }
            });
            QObject::connect(socket, &QTcpSocket::errorOccurred, socket,
                [&next, socket, reply, index] { next(socket, *reply, index); });
            socket->connectToHost(base.host(), static_cast<quint16>(base.port()));
        };
        sendNext(0);
        QTimer::singleShot(120000, &loop, &QEventLoop::quit);
        loop.exec();
        if (answered != requests.size()) {
            state.SkipWithError("replies missing");
            return;
        }
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
    }
    state.counters["requests"] = requests.size();
}

void BM_QNetworkAccessManagerOfTheSameBodies(benchmark::State& state)
{
    state.SetLabel("not the reference: an HTTP thread and queued signals per request, which the application's client does "
                   "not have");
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
BENCHMARK(BM_QNetworkAccessManagerOfTheSameBodies)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImportRemote2000Over2000Local)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BareIdSetLookup)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(5);

int main(int argc, char** argv)
{
    qputenv("TARVEX_NETWORK", "loopback");
    return tarvex::bench::runSilentBenchmarks<QCoreApplication>(argc, argv);
}
