#include "competition/exchange/competition_file.h"
#include "range/live_publishing/controller_live_publishing.h"
#include "competition/publishing/firebase_push_service.h"
#include "range/controller/relay_clock.h"
#include "range/controller/relay_resume.h"
#include "range/controller/relay_timer_store.h"
#include "range/controller/tests/comp_session_fixture.h"
#include "range/usb_resume/usb_resume_service.h"
#include "range/usb_backup/usb_backup_service.h"
#include "tests/support/fake_realtime_database.h"
#include "tests/support/sqlite_tool.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex::range;
using namespace tarvex::range::test;
using tarvex::Json;
using tarvex::test::FakeTarget;
using tarvex::test::waitUntil;
using tarvex::training::MatchPhase;

namespace
{

// A one-lane relay whose controller stops dead in its middle and starts again over the same database,
// drive, results database and Black Box target, as after a kill -9: nothing is stopped or saved on
// the way down.
struct RestartRig {
    explicit RestartRig(tarvex::training::MatchMode mode = tarvex::training::MatchMode::match60)
    {
        f.event.matchType = mode;
        f.db().update(QStringLiteral("comp_events"), comp::compEventToMap(f.event), QStringLiteral("id = ?"),
            { Json(f.event.id) });
        drive = volumes.path() + QStringLiteral("/PEN");
        QDir().mkpath(drive + QStringLiteral("/Tarvex"));
        listening = rtdb.listen();
        push.configureFromDeployment(rtdb.baseUrl());
        assignment = f.entrant(1);
        startMachine();
        target = &f.base.addTarget(1, 2);
        target->setBlackBoxMode();
        ready = listening && f.base.registerTarget(*target, std::nullopt, 1);
    }

    ~RestartRig() { crash(); }

    void startMachine()
    {
        usb = std::make_unique<tarvex::range::usb_backup::UsbBackupService>(
            volumes.path(), competitionBackupSources(*f.base.competitionRepo));
        live = std::make_unique<tarvex::range::contest::ControllerLivePublishing>(push);
        f.session.reset();
        f.base.rebuild(timing, [this](ControllerParts& parts) {
            parts.usbBackup = usb.get();
            parts.livePublishing = live.get();
        });
        f.session = std::make_unique<CompSession>(
            *f.base.controller, f.base.competitionRepo.get(), f.base.session.helper.get(), fastCompTiming());
        resume = std::make_unique<RelayResume>(f.controller(), *f.session, f.base.competitionRepo.get());
    }

    void crash()
    {
        resume.reset();
        f.session.reset();
        f.base.controller.reset();
        live.reset();
        usb.reset();
    }

    bool restartAndResume()
    {
        startMachine();
        if (!f.base.registerTarget(*target, std::nullopt, 1)) {
            return false;
        }
        const auto done = run(resume->resumeRelay(), 15000);
        return done->done && done->value.value_or(false);
    }

    bool backUpToDrive()
    {
        return run(usb->selectUsbDrive(drive))->value.value_or(false)
            && run(usb->startCompetitionBackup(f.competition))->value.value_or(false);
    }

    bool loadAndShoot(int sighters, int match)
    {
        return f.load({ assignment }).liveLanes == QList<int> { 1 }
        && f.shootLive(*target, 1, sighters, match);
    }

    void fire(int count)
    {
        for (int i = 0; i < count; ++i) {
            target->sendShot(0.1 * (i % 7), -0.3, Json { { "ts", f.nextTs++ } });
        }
    }

    int dbRows() const { return f.sql(QStringLiteral("SELECT COUNT(*) FROM comp_shots")).toInt(); }
    int dbMatchRows() const
    {
        return f.sql(QStringLiteral("SELECT COUNT(*) FROM comp_shots WHERE isSighter = 0")).toInt();
    }
    QString folder() const { return drive + QStringLiteral("/Tarvex/") + f.competition.id; }
    int driveRows() const
    {
        return tarvex::test::sqliteRead(
            folder() + QStringLiteral("/live_shots.db"), QStringLiteral("SELECT COUNT(*) FROM usb_shots"))
            .toInt();
    }
    QString driveRelayStatus() const
    {
        QFile file(folder() + QStringLiteral("/competition_state.txc"));
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        try {
            const Json document = comp::decodeCompetitionFile(file.readAll());
            return document.at("relays").at(0).value("status", QString());
        } catch (const std::exception&) {
            return {};
        }
    }

    // The published nodes under the competition's path, one per key.
    int publishedKeys(const QString& path) const
    {
        const Json node = rtdb.valueAt(QStringLiteral("/competitions/") + f.competition.id + path);
        return node.is_object() ? static_cast<int>(node.size()) : 0;
    }
    int publishedMatchShots() const
    {
        const Json shots = rtdb.valueAt(QStringLiteral("/competitions/") + f.competition.id + "/shots");
        if (!shots.is_object() || shots.size() != 1) {
            return 0;
        }
        const Json& relay = shots.begin().value().value("r1", Json());
        return relay.is_object() ? static_cast<int>(relay.size()) : 0;
    }

    CompSessionFixture f;
    ControllerTiming timing = fastControllerTiming();
    QTemporaryDir volumes;
    QString drive;
    tarvex::test::FakeRealtimeDatabase rtdb;
    comp::FirebasePushService push;
    std::unique_ptr<tarvex::range::usb_backup::UsbBackupService> usb;
    std::unique_ptr<tarvex::range::contest::ControllerLivePublishing> live;
    std::unique_ptr<RelayResume> resume;
    Assignment assignment;
    FakeTarget* target = nullptr;
    bool listening = false;
    bool ready = false;
};

} // namespace

class tst_RelayRestart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theDriveFollowsTheResumedRelayToItsEnd()
    {
        RestartRig r(tarvex::training::MatchMode::match40);
        QVERIFY(r.ready);
        QVERIFY(r.backUpToDrive());
        QVERIFY(r.loadAndShoot(2, 5));
        QVERIFY(waitUntil([&] { return r.driveRows() == 7; }));
        r.crash();
        // Fired while the controller is down: only the target's Black Box has them.
        r.fire(2);

        QVERIFY(r.restartAndResume());
        QVERIFY(r.usb->isUsbBackupActive());
        QCOMPARE(r.usb->competitionFolder(), std::optional(r.folder()));
        QVERIFY(waitUntil([&] { return r.dbRows() == 9; }));
        QVERIFY(waitUntil([&] { return r.driveRows() == 9; }));
        // The relay shoots on to its end; the drive takes every shot and the relay's end.
        r.fire(33);
        QVERIFY(waitUntil(
            [&] {
                const std::optional<comp::Relay>& relay = r.f.controller().competitionContext().relay;
                return relay && relay->status == comp::RelayStatus::completed;
            },
            10000));
        QVERIFY(waitUntil([&] { return r.driveRows() == 42; }));
        QCOMPARE(r.dbRows(), 42);
        QVERIFY(waitUntil([&] { return r.driveRelayStatus() == QStringLiteral("completed"); }, 10000));
    }

    void everyStoredShotIsPublishedOnce_data()
    {
        QTest::addColumn<bool>("restart");
        QTest::newRow("back after a reconnect") << false;
        QTest::newRow("back after a restart") << true;
    }

    void everyStoredShotIsPublishedOnce()
    {
        QFETCH(bool, restart);
        RestartRig r;
        QVERIFY(r.ready);
        r.timing.links.autoReconnectIntervalMs = 100;
        r.startMachine();
        QVERIFY(r.f.base.registerTarget(*r.target, std::nullopt, 1));
        QVERIFY(r.loadAndShoot(2, 4));
        QVERIFY(waitUntil([&] { return r.publishedMatchShots() == 4; }));
        if (restart) {
            r.crash();
            r.fire(3);
            QVERIFY(r.restartAndResume());
        } else {
            r.target->closeClient();
            QVERIFY(waitUntil([&] { return !r.f.lanes().getLane(1)->connected; }));
            r.fire(3);
        }
        QVERIFY(waitUntil([&] { return r.dbMatchRows() == 7; }, 10000));
        r.fire(1);
        QVERIFY(waitUntil([&] { return r.dbMatchRows() == 8; }));
        // Each stored shot has its own node, whichever road brought it in.
        QVERIFY2(waitUntil([&] { return r.publishedMatchShots() == 8; }, 10000),
            qPrintable(QString::number(r.publishedMatchShots())));
        QVERIFY(waitUntil([&] { return r.publishedKeys(QStringLiteral("/lanes/1/shots")) == 10; }, 10000));
        const Json board = r.rtdb.valueAt(
            QStringLiteral("/competitions/") + r.f.competition.id + QStringLiteral("/leaderboard"));
        QVERIFY(board.is_object() && board.size() == 1 && board.begin().value().size() == 1);
        QCOMPARE(board.begin().value().begin().value().value("shotsFired", 0), 8);
    }

    void theRelayClockComesBackFromTheSavedTimers()
    {
        RestartRig r;
        QVERIFY(r.ready);
        QVERIFY(r.loadAndShoot(1, 2));
        QCOMPARE(r.f.lanes().getLane(1)->phase, MatchPhase::match);
        QTest::qWait(1100);
        run(r.f.controller().relayTimers().saveRelayTimers());
        r.crash();

        QVERIFY(r.restartAndResume());
        RelayClock& clock = r.f.controller().relayClock();
        QVERIFY(clock.isRunning());
        QCOMPARE(clock.phase(), MatchPhase::match);
        QVERIFY(clock.relayClockElapsed().count() >= 1000);
        const RelayClockState state = clock.clockState().value();
        QVERIFY(state.isRunning);
        QCOMPARE(state.phase, MatchPhase::match);
        QVERIFY(state.remaining < relayPhaseDuration(SessionType::match60, MatchPhase::match));
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_RelayRestart)
#include "tst_relay_restart.moc"
