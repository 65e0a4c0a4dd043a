/*
 * Stops a one-lane range in the middle of a relay, starts it again over the same state and checks
 * that no shot, file or clock is lost or doubled. RestartRig keeps what outlives a stop (database,
 * drive folder, results database, simulated target) apart from what is rebuilt (backup service,
 * live publishing, controller, session, resume). A test checks ready, starts the drive backup if
 * it needs one, loads the relay and shoots, then calls crash and restartAndResume. Shots reach the
 * database, the drive and the published nodes at their own pace, so each place is polled until it
 * shows the expected count.
 */
#include "competition/exchange/competition_file.h"
#include "competition/publishing/firebase_push_service.h"
#include "range/controller/lane_commands.h"
#include "range/controller/relay_clock.h"
#include "range/controller/relay_resume.h"
#include "range/controller/relay_timer_store.h"
#include "range/controller/tests/comp_session_fixture.h"
#include "range/live_publishing/controller_live_publishing.h"
#include "range/usb_backup/usb_backup_service.h"
#include "range/usb_resume/usb_resume_service.h"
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

// The TVs the controller hands its messages to: one connected, its timer_update messages kept.
class RecordingTvs : public tarvex::range::DisplayFanOut
{
public:
    int tvClientCount() const override { return 1; }
    void sendShotToTvs(int, int, const QString&, const tarvex::training::Shot&, bool, double, double) override
    {
    }
    void sendLaneSessionStop(int, const Json&) override { }
    void sendLaneConfig(int) override { }
    void sendTimerUpdateToTvs(const Json& timer) override { timerUpdates.append(timer); }

    // Grows until a test clears it; the tests clear it right before the step they look at, so that
    // last() speaks of that step.
    QList<Json> timerUpdates;
};

// A one-lane relay whose controller stops dead in its middle and starts again over the same database,
// drive, results database and Black Box target, as after a kill -9: nothing is stopped or saved on
// the way down.
struct RestartRig {
    // The mode is set on the fixture's event and in its comp_events row, so that both copies agree
    // before the first controller starts. A constructor cannot end the test that calls it, so the
    // outcome of its steps goes into ready, which each test checks first.
    explicit RestartRig(tarvex::training::MatchMode mode = tarvex::training::MatchMode::match60)
    {
        f.event.matchType = mode;
        f.db().update(QStringLiteral("comp_events"), comp::compEventToMap(f.event), QStringLiteral("id = ?"),
            { Json(f.event.id) });
        // A plain folder directly inside the volumes folder is what the backup service takes for a
        // removable drive.
        drive = volumes.path() + QStringLiteral("/PEN");
        QDir().mkpath(drive + QStringLiteral("/Tarvex"));
        listening = rtdb.listen();
        push.configureFromDeployment(rtdb.baseUrl());
        assignment = f.entrant(1);
        startMachine();
        // The fixture owns the target and crash() leaves it alone, so this pointer stays good over
        // a restart and the target still holds the shots fired in between.
        target = &f.base.addTarget(1, 2);
        target->setBlackBoxMode();
        ready = listening && f.base.registerTarget(*target, std::nullopt, 1);
    }

    // Without this the members would go in reverse order of declaration, and the backup and
    // publishing services would be gone while the controller in f still points to them. After a
    // test's own crash() the resets find empty pointers and do nothing.
    ~RestartRig() { crash(); }

    // Reads timing and tvs, so a test that changes either calls this again and then registers the
    // target with the new controller.
    void startMachine()
    {
        // The drive reads the lanes as the application's registry hands them to it.
        tarvex::range::usb_backup::UsbBackupSources sources
            = competitionBackupSources(*f.base.competitionRepo);
        LaneManager* lanes = &f.lanes();
        sources.laneCount = [lanes] { return static_cast<int>(lanes->laneNumbers().size()); };
        // Evaluated at each call and not once at setup, so the connection map shows the lanes held
        // at the time of writing. A lane without a known target gives an empty address.
        sources.laneTargets = [lanes] {
            QList<std::tuple<int, QString, QString>> targets;
            for (const int lane : lanes->laneNumbers()) {
                const LaneState* state = lanes->lanePointer(lane);
                targets.append({ lane, state && state->targetIp ? *state->targetIp : QString(), QString() });
            }
            return targets;
        };
        usb = std::make_unique<tarvex::range::usb_backup::UsbBackupService>(
            volumes.path(), std::move(sources));
        live = std::make_unique<tarvex::range::contest::ControllerLivePublishing>(push);
        // The session refers to the controller that rebuild replaces, so it has to go first.
        f.session.reset();
        // The controller gets plain pointers to both services; they must exist before it is built
        // and stay until it is gone.
        f.base.rebuild(timing, [this](ControllerParts& parts) {
            parts.usbBackup = usb.get();
            parts.livePublishing = live.get();
            if (tvs != nullptr) {
                parts.displays = tvs;
            }
        });
        // Built after the controller it refers to, and before the resume, which needs both.
        f.session = std::make_unique<CompSession>(
            *f.base.controller, f.base.competitionRepo.get(), f.base.session.helper.get(), fastCompTiming());
        resume = std::make_unique<RelayResume>(f.controller(), *f.session, f.base.competitionRepo.get());
    }

    // Takes the objects down from the user to the used: resume, session, controller, then the two
    // services the controller points to. Another order would leave a live object with a dangling
    // pointer.
    void crash()
    {
        resume.reset();
        f.session.reset();
        f.base.controller.reset();
        live.reset();
        usb.reset();
    }

    // The target has to be registered with the new controller before the resume can find its lane.
    // False when that fails, when the resume has not finished once run returns, or when it reports
    // no success.
    bool restartAndResume()
    {
        startMachine();
        if (!f.base.registerTarget(*target, std::nullopt, 1)) {
            return false;
        }
        const auto done = run(resume->resumeRelay(), 15000);
        return done->done && done->value.value_or(false);
    }

    // Choosing the drive comes first, and the backup is not started if that fails. The tests call
    // this once, before the crash; after a restart the resume itself has to bring the backup back.
    bool backUpToDrive()
    {
        return run(usb->selectUsbDrive(drive))->value.value_or(false)
            && run(usb->startCompetitionBackup(f.competition))->value.value_or(false);
    }

    bool loadAndShoot(int sighters, int match)
    {
        // Shoots only if lane 1, and no other, went live.
        return f.load({ assignment }).liveLanes == QList<int> { 1 }
        && f.shootLive(*target, 1, sighters, match);
    }

    // Returns without waiting for the shots to arrive, so callers poll a count afterwards. Works
    // with the controller down too.
    void fire(int count)
    {
        for (int i = 0; i < count; ++i) {
            // Positions repeat after seven shots, from 0.0 to 0.6 and back to 0.0, but nextTs runs
            // on over all calls, so no two shots share a time stamp.
            target->sendShot(0.1 * (i % 7), -0.3, Json { { "ts", f.nextTs++ } });
        }
    }

    // Counts sighters as well, and the shots of every competition in the database.
    int dbRows() const { return f.sql(QStringLiteral("SELECT COUNT(*) FROM comp_shots")).toInt(); }
    int dbMatchRows() const
    {
        return f.sql(QStringLiteral("SELECT COUNT(*) FROM comp_shots WHERE isSighter = 0")).toInt();
    }
    QString folder() const { return drive + QStringLiteral("/Tarvex/") + f.competition.id; }
    int driveRows() const
    {
        // Reads the file itself instead of asking the service, so rows still waiting in the
        // service's queue are not counted.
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
            // An undecodable file or one without a relay throws, and the empty answer below lets a
            // polling caller try again instead of ending the test.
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
        // A path nothing was published under is no object and counts as 0.
        return node.is_object() ? static_cast<int>(node.size()) : 0;
    }
    int publishedMatchShots() const
    {
        const Json shots = rtdb.valueAt(QStringLiteral("/competitions/") + f.competition.id + "/shots");
        // The shots lie two levels down, under one key and then "r1". A second key beside the
        // first gives 0, so shots published under a wrong key make the wait fail instead of being
        // overlooked.
        if (!shots.is_object() || shots.size() != 1) {
            return 0;
        }
        const Json& relay = shots.begin().value().value("r1", Json());
        return relay.is_object() ? static_cast<int>(relay.size()) : 0;
    }

    // Another competition in the same database with its own event, relay and entrant on lane 1.
    struct OtherCompetition {
        comp::Competition competition;
        comp::CompEvent event;
        comp::Relay relay;
        Assignment assignment;
    };
    // Rows go in so that each one finds the ids it refers to: competition, event, group, relay,
    // player, registration, assignment.
    OtherCompetition addCompetition(const QString& name, std::optional<QString> id = std::nullopt)
    {
        OtherCompetition other;
        other.competition = comp::newCompetition(name, QDateTime::currentDateTime());
        if (id) {
            // Has to happen before the first insert, since the event, group, player and
            // registration all take over this id.
            other.competition.id = *id;
        }
        f.db().insert(QStringLiteral("competitions"), comp::competitionToMap(other.competition));
        other.event = comp::newCompEvent(other.competition.id, tarvex::training::EventType::airRifle10m,
            tarvex::training::MatchMode::match60, comp::Gender::men, comp::ParticipantCategory::open,
            comp::RuleSet::issf);
        f.db().insert(QStringLiteral("comp_events"), comp::compEventToMap(other.event));
        const comp::RelayGroup group
            = comp::newRelayGroup(other.competition.id, QStringLiteral("airRifle10m"));
        f.db().insert(QStringLiteral("relay_groups"), comp::relayGroupToMap(group));
        other.relay = comp::newRelay(group.id, 1);
        f.db().insert(QStringLiteral("relays"), comp::relayToMap(other.relay));
        comp::CompPlayer player
            = comp::newCompPlayer(other.competition.id, name + QStringLiteral(" Shooter"));
        f.db().insert(QStringLiteral("comp_players"), comp::compPlayerToMap(player));
        f.db().insert(QStringLiteral("comp_registrations"),
            comp::registrationToMap(comp::CompRegistration { std::nullopt, other.competition.id,
                other.event.id, player.id, QDateTime::currentDateTime() }));
        other.assignment.relayId = other.relay.id;
        other.assignment.playerId = player.id;
        other.assignment.laneNumber = 1;
        other.assignment.status = comp::AssignmentStatus::assigned;
        // The assignment's id comes from the insert, unlike those of the rows above, and must be
        // set before the relay is loaded with it.
        other.assignment.id
            = f.db().insert(QStringLiteral("player_assignments"), comp::assignmentToMap(other.assignment));
        return other;
    }

    // Goes through the session directly, because the fixture's own load is not told of another
    // competition. The warnings say which step failed, as the caller sees no more than false.
    bool loadAndShoot(const OtherCompetition& other, int sighters, int match)
    {
        const auto done = run(f.session->loadRelayIntoLanes(
                                  { other.assignment }, other.event, other.competition, {}, other.relay, 1),
            10000);
        // The value is looked at only once the task is done and has one.
        if (!done->done || !done->value || done->value->liveLanes != QList<int> { 1 }) {
            qWarning() << "relay not loaded" << done->done;
            return false;
        }
        // The lane's session of this relay starts as the START of the relay starts it.
        f.lanes().startLaneSession(1, tarvex::training::MatchPhase::sighting);
        const bool shot = f.shootLive(*target, 1, sighters, match);
        if (!shot) {
            const LaneState* lane = f.lanes().lanePointer(1);
            qWarning() << "lane" << lane->isSessionActive << lane->sightingShots.size()
                       << lane->matchShotCount;
        }
        return shot;
    }

    // The officer's End Relay.
    void endRelay() { run(f.session->runFinalReconciliation(QString(), {}), 15000); }

    QString folderOf(const QString& competitionId) const
    {
        return drive + QStringLiteral("/Tarvex/") + competitionId;
    }
    int driveRowsOf(const QString& competitionId) const
    {
        return tarvex::test::sqliteRead(folderOf(competitionId) + QStringLiteral("/live_shots.db"),
            QStringLiteral("SELECT COUNT(*) FROM usb_shots"))
            .toInt();
    }
    Json driveFile(const QString& competitionId, const QString& name) const
    {
        QFile file(folderOf(competitionId) + QLatin1Char('/') + name);
        if (!file.open(QIODevice::ReadOnly)) {
            return Json();
        }
        // Text that does not parse gives a discarded value here and no exception.
        return Json::parse(file.readAll().toStdString(), nullptr, false);
    }
    // The raw bytes, for checks that a file was not written again.
    QByteArray driveBytes(const QString& competitionId, const QString& name) const
    {
        QFile file(folderOf(competitionId) + QLatin1Char('/') + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Declared first and so destroyed last: the members below refer to its controller, session and
    // database.
    CompSessionFixture f;
    // Not owned, and must outlive the rig. While null, the controller keeps the displays that
    // rebuild gives it.
    tarvex::range::DisplayFanOut* tvs = nullptr;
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
        // The numbers fill a 40-shot match exactly: 5 match shots before the stop, 2 during it and
        // 33 after make 40, which ends the relay. With the 2 sighters that is 42 rows.
        RestartRig r(tarvex::training::MatchMode::match40);
        QVERIFY(r.ready);
        QVERIFY(r.backUpToDrive());
        QVERIFY(r.loadAndShoot(2, 5));
        // Drive rows are written on a later turn of the event loop, so the stop must wait until
        // all 7 are there for the count after it to mean anything.
        QVERIFY(waitUntil([&] { return r.driveRows() == 7; }));
        r.crash();
        // Fired while the controller is down: only the target's Black Box has them.
        r.fire(2);

        QVERIFY(r.restartAndResume());
        // Nobody chose the drive again after the restart; the resume found it and the folder.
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
        // The wait is shorter than the default 60 s between state exports, so the relay's end has
        // to bring an export of its own.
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
        // Short enough for the reconnect row to get its target back within the waits. Takes effect
        // with the startMachine below, which needs the target registered anew.
        r.timing.links.autoReconnectIntervalMs = 100;
        r.startMachine();
        QVERIFY(r.f.base.registerTarget(*r.target, std::nullopt, 1));
        QVERIFY(r.loadAndShoot(2, 4));
        // All 4 are out before the link breaks, so whatever is missing or doubled later comes from
        // the recovery.
        QVERIFY(waitUntil([&] { return r.publishedMatchShots() == 4; }));
        if (restart) {
            r.crash();
            r.fire(3);
            QVERIFY(r.restartAndResume());
        } else {
            r.target->closeClient();
            // Firing before the controller has noticed the loss would not test the way back in.
            QVERIFY(waitUntil([&] { return !r.f.lanes().getLane(1)->connected; }));
            r.fire(3);
        }
        QVERIFY(waitUntil([&] { return r.dbMatchRows() == 7; }, 10000));
        // One ordinary shot after the recovery: 4 + 3 + 1 = 8 match shots.
        r.fire(1);
        QVERIFY(waitUntil([&] { return r.dbMatchRows() == 8; }));
        // Each stored shot has its own node, whichever road brought it in.
        QVERIFY2(waitUntil([&] { return r.publishedMatchShots() == 8; }, 10000),
            qPrintable(QString::number(r.publishedMatchShots())));
        // The lane's list has the sighters too: 2 + 8 = 10.
        QVERIFY(waitUntil([&] { return r.publishedKeys(QStringLiteral("/lanes/1/shots")) == 10; }, 10000));
        const Json board = r.rtdb.valueAt(
            QStringLiteral("/competitions/") + r.f.competition.id + QStringLiteral("/leaderboard"));
        QVERIFY(board.is_object() && board.size() == 1 && board.begin().value().size() == 1);
        // Counts match shots without the 2 sighters; a shot taken in both live and from the Black
        // Box would push it over 8.
        QCOMPARE(board.begin().value().begin().value().value("shotsFired", 0), 8);
    }

    // Three competitions follow each other on lane 1. The first ends with 1 + 3 + 2 = 6 shots, the
    // second and the practice with 1 + 2 + 1 = 4 each, and a stop falls in the middle of each
    // relay.
    void eachCompetitionKeepsItsOwnFolderOnTheDrive()
    {
        RestartRig r;
        QVERIFY(r.ready);
        const QString first = r.f.competition.id;
        QVERIFY(r.backUpToDrive());
        QVERIFY(r.loadAndShoot(1, 3));
        QVERIFY(waitUntil([&] { return r.driveRowsOf(first) == 4; }));
        r.crash();
        QVERIFY(r.restartAndResume());
        r.fire(2);
        QVERIFY(waitUntil([&] { return r.driveRowsOf(first) == 6; }));
        r.endRelay();
        // A missing key would read as 0, so the wait ends only when the file holds an explicit
        // null.
        QVERIFY(waitUntil(
            [&] { return r.driveFile(first, "sync_meta.json").value("activeRelayId", Json(0)).is_null(); }));

        // The next competition's relay on the same drive, still chosen: killed and resumed too.
        const RestartRig::OtherCompetition second = r.addCompetition(QStringLiteral("Winter Cup"));
        // Taken after the first relay ended; the same bytes at the end of the test show that no
        // later relay wrote its timer or lanes into this folder.
        const QByteArray firstTimer = r.driveBytes(first, "timer_state.json");
        const QByteArray firstMap = r.driveBytes(first, "connection_map.json");
        // No backup is started for the second competition: the running one has to move to its
        // folder when the relay goes live.
        QVERIFY(r.loadAndShoot(second, 1, 2));
        QVERIFY(waitUntil([&] { return r.driveRowsOf(second.competition.id) == 3; }));
        r.crash();
        QVERIFY(r.restartAndResume());
        QCOMPARE(r.usb->competitionFolder(), std::optional(r.folderOf(second.competition.id)));
        r.fire(1);
        QVERIFY(waitUntil([&] { return r.driveRowsOf(second.competition.id) == 4; }));
        const Json secondMeta = r.driveFile(second.competition.id, "sync_meta.json");
        QCOMPARE(secondMeta.value("competitionId", QString()), second.competition.id);
        QCOMPARE(secondMeta.value("activeRelayId", QString()), second.relay.id);
        QCOMPARE(secondMeta.value("laneCount", 0), 1);
        QVERIFY(r.driveFile(second.competition.id, "connection_map.json").at("lanes").contains("1"));
        QVERIFY(r.driveFile(second.competition.id, "timer_state.json").is_object());
        r.endRelay();
        QVERIFY(waitUntil([&] {
            return r.driveFile(second.competition.id, "sync_meta.json")
                .value("activeRelayId", Json(0))
                .is_null();
        }));

        // A practice final on the same lanes: the practice finals home is training, never backed up.
        const RestartRig::OtherCompetition practice
            = r.addCompetition(QStringLiteral("Practice Finals"), QStringLiteral("practice_finals"));
        const QByteArray secondTimer = r.driveBytes(second.competition.id, "timer_state.json");
        QVERIFY(r.loadAndShoot(practice, 1, 2));
        r.crash();
        QVERIFY(r.restartAndResume());
        r.fire(1);
        // All 14 shots are in the database before the drive is looked at, so the practice shots
        // had their chance to reach it.
        QVERIFY(waitUntil([&] { return r.dbRows() == 6 + 4 + 4; }));
        QVERIFY(!r.usb->isUsbBackupActive());
        QCOMPARE(r.driveRowsOf(second.competition.id), 4);
        QVERIFY(!QFileInfo::exists(r.folderOf(practice.competition.id)));
        QCOMPARE(r.driveBytes(second.competition.id, "timer_state.json"), secondTimer);
        const Json afterPractice = r.driveFile(second.competition.id, "sync_meta.json");
        QVERIFY(afterPractice.value("activeRelayId", Json(0)).is_null());
        // The lane count stays that of the last connection map written for this competition,
        // although its relay has let the lane go.
        QCOMPARE(afterPractice.value("laneCount", 0), 1);

        // Each folder reads back as its own competition: its relay, its lanes, its shots.
        const Json firstMeta = r.driveFile(first, "sync_meta.json");
        QCOMPARE(firstMeta.value("competitionId", QString()), first);
        QVERIFY(firstMeta.value("activeRelayId", Json(0)).is_null());
        // The summary must agree with the rows counted in the shot database further down.
        QCOMPARE(firstMeta.value("totalShots", 0), 6);
        QCOMPARE(firstMeta.value("laneCount", 0), 1);
        QCOMPARE(r.driveBytes(first, "timer_state.json"), firstTimer);
        QCOMPARE(r.driveBytes(first, "connection_map.json"), firstMap);
        QCOMPARE(r.driveRowsOf(first), 6);
        QCOMPARE(r.driveFile(second.competition.id, "sync_meta.json").value("totalShots", 0), 4);
        QCOMPARE(comp::decodeCompetitionFile(r.driveBytes(first, "competition_state.txc"))
                     .at("competition")
                     .value("id", QString()),
            first);
        QCOMPARE(comp::decodeCompetitionFile(r.driveBytes(second.competition.id, "competition_state.txc"))
                     .at("competition")
                     .value("id", QString()),
            second.competition.id);
    }

    void theRelayClockComesBackBeforeTheMatch_data()
    {
        QTest::addColumn<bool>("started");
        QTest::newRow("killed in sighting") << true;
        QTest::newRow("killed with the relay loaded") << false;
    }

    void theRelayClockComesBackBeforeTheMatch()
    {
        QFETCH(bool, started);
        // Declared before the rig, so that it is destroyed after the controller that points to it.
        RecordingTvs tvs;
        RestartRig r;
        QVERIFY(r.ready);
        r.tvs = &tvs;
        r.startMachine();
        QVERIFY(r.f.base.registerTarget(*r.target, std::nullopt, 1));
        QCOMPARE(r.f.load({ r.assignment }).liveLanes, QList<int> { 1 });
        // Armed means loaded and waiting: the clock starts with the first lane.
        QVERIFY(r.f.controller().relayClock().clockState().value().armed);
        // START on the lane; without a tablet behind the target nothing acknowledges it, and the lane
        // starts anyway.
        const auto startLane = [&r] {
            // Says that the call finished, not that the start was acknowledged.
            return run(r.f.controller().laneCommands().startLaneWithAck(1, MatchPhase::sighting), 5000)->done;
        };
        if (started) {
            QVERIFY(startLane());
            QVERIFY(r.f.controller().relayClock().isRunning());
            r.fire(1);
            QVERIFY(waitUntil([&] { return r.dbRows() == 1; }));
            // Puts more than a second on the clock before the stop. A clock that began again at
            // zero would fail the check for 1000 ms after the resume.
            QTest::qWait(1100);
        }
        r.crash();
        // From here on the list holds what the restarted controller sends.
        tvs.timerUpdates.clear();

        // The resume the start screen offers.
        QVERIFY(r.restartAndResume());
        RelayClock& clock = r.f.controller().relayClock();
        if (!started) {
            // Waiting for the first lane as before the stop, and going with it.
            QVERIFY(clock.clockState().value().armed);
            QVERIFY(!clock.isRunning());
            QVERIFY(startLane());
        }
        QVERIFY(clock.isRunning());
        QCOMPARE(clock.phase(), MatchPhase::sighting);
        const RelayClockState state = clock.clockState().value();
        QVERIFY(state.isRunning && !state.isPaused && !state.armed);
        // Equal is allowed, as in the row without a start the clock has only just begun.
        QVERIFY(state.remaining <= relayPhaseDuration(SessionType::match60, MatchPhase::sighting));
        if (started) {
            QVERIFY(clock.relayClockElapsed().count() >= 1000);
        }
        QVERIFY(waitUntil([&] { return !tvs.timerUpdates.isEmpty(); }, 5000));
        QCOMPARE(tvs.timerUpdates.last().value("phase", QString()), QStringLiteral("SIGHTING"));
        // The officer's pause holds the restored clock.
        clock.pauseRelayClock();
        QVERIFY(clock.clockState().value().isPaused);
        clock.resumeRelayClock();

        // Switch to Match: the clock, the lane's clock and the stored timers all start the match now.
        const qint64 switchedAt = QDateTime::currentMSecsSinceEpoch();
        run(r.f.session->setTargetPhase(QStringLiteral("MATCH"), 1));
        QVERIFY(waitUntil([&] { return clock.phase() == MatchPhase::match; }));
        // The match counts from zero; a clock that carried the sighting time over would already
        // stand above 1000 ms in the started row.
        QVERIFY(clock.relayClockElapsed().count() < 1000);
        tvs.timerUpdates.clear();
        QVERIFY(waitUntil(
            [&] {
                // A last sighting update may still arrive after the clear, so the phase is checked
                // and not just the arrival.
                return !tvs.timerUpdates.isEmpty()
                    && tvs.timerUpdates.last().value("phase", QString()) == QStringLiteral("MATCH");
            },
            5000));
        // Phase and start time come back as one text, such as "match/" and the milliseconds;
        // mid(6) below skips the six characters of "match/".
        const QString stored = r.f.sql(QStringLiteral(
            "SELECT phase || '/' || matchStartMs FROM relay_timer_state WHERE laneNumber = 1"));
        QVERIFY2(stored.startsWith(QStringLiteral("match/")), qPrintable(stored));
        // Allows the stored start to lie up to a second before the switch, but not back at the
        // start of sighting or at zero.
        QVERIFY2(stored.mid(6).toLongLong() >= switchedAt - 1000, qPrintable(stored));
    }

    void theRelayClockComesBackFromTheSavedTimers()
    {
        RestartRig r;
        QVERIFY(r.ready);
        QVERIFY(r.loadAndShoot(1, 2));
        QCOMPARE(r.f.lanes().getLane(1)->phase, MatchPhase::match);
        QTest::qWait(1100);
        // Saved explicitly after the wait, so the stored timers are known to be there when the
        // controller stops.
        run(r.f.controller().relayTimers().saveRelayTimers());
        r.crash();

        QVERIFY(r.restartAndResume());
        RelayClock& clock = r.f.controller().relayClock();
        QVERIFY(clock.isRunning());
        QCOMPARE(clock.phase(), MatchPhase::match);
        // The 1100 ms shot before the stop still count, so the clock went on from the saved start
        // and did not begin anew.
        QVERIFY(clock.relayClockElapsed().count() >= 1000);
        const RelayClockState state = clock.clockState().value();
        QVERIFY(state.isRunning);
        QCOMPARE(state.phase, MatchPhase::match);
        // Strictly less than the full match time, since over a second of it has gone; match60 is
        // the rig's default mode.
        QVERIFY(state.remaining < relayPhaseDuration(SessionType::match60, MatchPhase::match));
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_RelayRestart)
#include "tst_relay_restart.moc"
