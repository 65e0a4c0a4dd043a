#include "tests/support/controller_host_process.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_target.h"
#include "tests/support/lane_tablet_client.h"
#include "tests/support/test_home.h"

#include <QTest>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <memory>
#include <vector>

#include "tests/support/test_runner.h"

using tarvex::Json;
using tarvex::test::ControllerHostProcess;
using tarvex::test::FakeTarget;
using tarvex::test::LaneTabletClient;
using tarvex::test::waitUntil;

namespace
{

constexpr int kCrashLanes = 8;

QByteArray crashShotLine(int lane, int i)
{
    return QByteArray::fromStdString(
               Json { { "x", ((i * 7 + lane) % 13) * 0.31 - 1.9 }, { "y", ((i * 5) % 11) * 0.27 - 1.4 },
                   { "ts", qint64(1766000000000) + lane * 1000000 + i * 1000 } }
                   .dump())
        + '\n';
}

} // namespace

class tst_ControllerHostCrash : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyShotATabletHeldSurvivesKillNine()
    {
        tarvex::test::TestHome home;
        const QString db = home.filePath(QStringLiteral("tarvex.db"));
        std::vector<std::unique_ptr<FakeTarget>> targets;
        QStringList targetArgs;
        for (int lane = 1; lane <= kCrashLanes; ++lane) {
            auto target = std::make_unique<FakeTarget>();
            QVERIFY(target->listen(0, QStringLiteral("127.0.0.%1").arg(150 + lane)));
            target->setIdentity(QStringLiteral("Lane %1").arg(lane),
                QStringLiteral("AA:BB:CC:00:02:%1").arg(lane, 2, 10, QLatin1Char('0')));
            target->setLockMode(FakeTarget::LockMode::grant);
            targetArgs << QStringLiteral("%1:%2:%3").arg(target->host()).arg(target->port()).arg(lane);
            targets.push_back(std::move(target));
        }
        QStringList args;
        for (const QString& targetArg : std::as_const(targetArgs)) {
            args << QStringLiteral("--target") << targetArg;
        }
        auto host = std::make_unique<ControllerHostProcess>();
        QVERIFY2(host->start(db, args), host->output().constData());
        QCOMPARE(host->ready(), kCrashLanes);
        std::vector<std::unique_ptr<LaneTabletClient>> tablets;
        for (int lane = 1; lane <= kCrashLanes; ++lane) {
            auto tablet = std::make_unique<LaneTabletClient>(lane, QStringLiteral("crash-%1").arg(lane));
            QVERIFY(tablet->open(host->wsPort()));
            tablet->hello(0);
            QVERIFY(tablet->waitForType(QStringLiteral("lane_snapshot")) >= 0);
            tablets.push_back(std::move(tablet));
        }
        const QString sessionId
            = QString::fromStdString(tablets[0]->frames().first()["session_id"].get<std::string>());
        // A practice stream: one shot per lane every few milliseconds, killed in the middle.
        for (int lane = 1; lane <= kCrashLanes; ++lane) {
            QByteArray bytes;
            for (int i = 0; i < 200; ++i) {
                bytes += crashShotLine(lane, i);
            }
            QList<int> chunks;
            for (int i = 0; i < 200; ++i) {
                chunks.append(static_cast<int>(crashShotLine(lane, i).size()));
            }
            targets[lane - 1]->sendRaw(bytes, chunks, 3);
        }
        QVERIFY(waitUntil([&] { return tablets[0]->countOfType(QStringLiteral("lane_shot")) >= 40; }, 20000));
        host->killHard();
        QVERIFY(!host->isRunning());
        tarvex::test::spinFor(200);
        int received = 0;
        for (const auto& tablet : tablets) {
            received += tablet->countOfType(QStringLiteral("lane_shot"));
        }
        QVERIFY(received > 0);
        // A restart opens the same file.
        auto again = std::make_unique<ControllerHostProcess>();
        QVERIFY2(again->start(db, {}), again->output().constData());
        again->process().terminate();
        again->process().waitForFinished(5000);

        SQLite::Database check(db.toStdString(), SQLite::OPEN_READONLY);
        SQLite::Statement shotRows(check, "SELECT COUNT(*) FROM shots WHERE timestamp = ?");
        SQLite::Statement journalRows(check,
            "SELECT COUNT(*), MAX(payload) FROM lane_journal WHERE session_id = ? AND lane = ? AND seq = ?");
        for (const auto& tablet : tablets) {
            for (const Json& frame : tablet->framesOfType(QStringLiteral("lane_shot"))) {
                const qint64 ts = frame["shot"]["timestamp"].get<qint64>();
                shotRows.reset();
                shotRows.bind(1, static_cast<int64_t>(ts));
                QVERIFY(shotRows.executeStep());
                QCOMPARE(shotRows.getColumn(0).getInt64(), int64_t(1));
                journalRows.reset();
                journalRows.bind(1, sessionId.toStdString());
                journalRows.bind(2, tablet->lane());
                journalRows.bind(3, static_cast<int64_t>(frame["seq"].get<qint64>()));
                QVERIFY(journalRows.executeStep());
                QCOMPARE(journalRows.getColumn(0).getInt64(), int64_t(1));
                const Json payload = Json::parse(journalRows.getColumn(1).getString());
                QCOMPARE(payload["shot"]["timestamp"].get<qint64>(), ts);
            }
        }
    }
};

TARVEX_TEST_MAIN(tst_ControllerHostCrash)
#include "tst_controller_host_crash.moc"
