/*
 * Checks how a relay ends: when a lane counts as done and with which reason, which late shots are
 * kept aside, what the officer sees and stores, and what the controller does once the last lane is
 * done. The tables near the top call the rules directly on a LaneManager and a CompetitionContext,
 * without a controller. The later tests go through ControllerFixture, one of them with shots sent
 * by fake targets, and follow the completion to the displays, the database, the snapshot and the
 * end reports. Both kinds share layLane() to bring a lane into a given state.
 */
#include "competition/competition_repository.h"
#include "controller_fixture.h"
#include "range/controller/comp_session.h"
#include "range/controller/relay_count_rule.h"
#include "range/controller/relay_end.h"
#include "storage/database.h"
#include "tests/support/event_loop.h"
#include "tests/support/log_capture.h"

#include "platform/paths.h"
#include <QDir>

#include <QFileInfo>
#include <QTest>

#include <SQLiteCpp/Database.h>

#include "tests/support/test_runner.h"

using namespace tarvex::range;
using namespace tarvex::range::test;
using tarvex::Json;
using tarvex::competition::AssignmentStatus;
using tarvex::test::FakeTarget;
using tarvex::training::EventType;
using tarvex::training::MatchPhase;

namespace
{

// The TVs as the relay end reaches them.
class RecordingDisplays : public NoDisplays
{
public:
    // Events are kept in the order they were sent, so a test can check both that exactly one went
    // out and its exact text.
    void sendRelayEventToTvs(const Json& event) override { relayEvents.append(event); }
    QList<Json> relayEvents;
};

// Position repeats every 35 shots, as 7 and 5 have no common factor: shot 35 lies where shot 0
// does. The timestamps, one second apart, are what keeps all shots of a lane different.
tarvex::training::Shot matchShot(int i)
{
    tarvex::training::Shot shot;
    shot.x = (i % 7) * 0.3;
    shot.y = (i % 5) * 0.2;
    shot.score = 9;
    shot.decimalScore = 9.5;
    shot.timestamp = QDateTime::fromMSecsSinceEpoch(qint64(1765000000000) + i * 1000);
    return shot;
}

// A lane of the relay as the table below describes it.
void layLane(LaneManager& lanes, int lane, SessionType type, int shots, bool active, bool connected)
{
    // The session is started before the shots are added and stopped only after them, so a lane
    // that is not active still carries its match shots, as one that has really ended does.
    lanes.addOrUpdateLane(lane, QStringLiteral("127.0.0.%1").arg(lane));
    lanes.setLaneConnected(lane, connected);
    lanes.configureLane(lane, laneShooter(lane), EventType::airRifle10m, type, RuleSet::issf, true);
    lanes.startLaneSession(lane, MatchPhase::match);
    for (int i = 0; i < shots; ++i) {
        lanes.addShot(lane, matchShot(i));
    }
    if (!active) {
        lanes.stopLaneSession(lane);
    }
}

// Opens its own read-only connection, so it sees what has been committed to the file and not what
// the controller merely holds in memory. A relay without a row gives an empty string, which
// matches no status.
QString relayStatusIn(const QString& path, const QString& relayId)
{
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READONLY);
    SQLite::Statement query(db, "SELECT status FROM relays WHERE id = ?");
    query.bind(1, relayId.toStdString());
    return query.executeStep() ? QString::fromStdString(query.getColumn(0).getString()) : QString();
}

} // namespace

class tst_RelayEnd : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Done and the reason are separate answers. A lane stopped at 37 of 60 is not done, yet its
    // reason is already "dnf"; the reason tells what would be recorded if the relay ended now.
    void laneDoneAndItsEndReason_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("shots");
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<bool>("done");
        QTest::addColumn<QString>("reason");
        const int shooting = int(AssignmentStatus::shooting);
        const int m60 = int(SessionType::match60);
        QTest::newRow("60 of 60") << shooting << m60 << 60 << false << true << true << "completed";
        QTest::newRow("37 of 60, shooting") << shooting << m60 << 37 << true << true << false << "dnf";
        QTest::newRow("37 of 60, stopped") << shooting << m60 << 37 << false << true << false << "dnf";
        QTest::newRow("no match shots") << shooting << m60 << 0 << true << true << false << "dns";
        // The range cannot hear a lane whose target dropped: it holds no relay open.
        QTest::newRow("target dropped mid-match") << shooting << m60 << 20 << true << false << true << "dnf";
        // An assignment already marked out is done whatever its lane does: this one is still
        // active and connected with 12 shots.
        QTest::newRow("out: dnf") << int(AssignmentStatus::dnf) << m60 << 12 << true << true << true << "dnf";
        QTest::newRow("out: dns") << int(AssignmentStatus::dns) << m60 << 0 << false << true << true << "dns";
        // Without a fixed number of shots there is no count that makes the lane done. The reason
        // then depends on the session: 75 shots give "completed" once it has ended, but "dnf"
        // while it is still active.
        QTest::newRow("unlimited, ended with shots")
            << shooting << int(SessionType::unlimited) << 75 << false << true << false << "completed";
        QTest::newRow("unlimited, still shooting")
            << shooting << int(SessionType::unlimited) << 75 << true << true << false << "dnf";
        QTest::newRow("finals, ended with shots")
            << shooting << int(SessionType::finals) << 24 << false << true << false << "completed";
    }
    void laneDoneAndItsEndReason()
    {
        QFETCH(int, status);
        QFETCH(int, type);
        QFETCH(int, shots);
        QFETCH(bool, active);
        QFETCH(bool, connected);
        QFETCH(bool, done);
        QFETCH(QString, reason);
        LaneManager lanes;
        layLane(lanes, 4, static_cast<SessionType>(type), shots, active, connected);
        // The context holds a single lane, so assignments[0] is the assignment of lane 4.
        CompetitionContext context = competitionRelayOn({ 4 });
        context.assignments[0].status = static_cast<AssignmentStatus>(status);
        QCOMPARE(relayLaneDone(context.assignments[0], lanes), done);
        // The reasons come as pairs of lane number and text, one for the relay's one lane, and
        // also for a lane that is not done.
        const auto reasons = laneCompletionReasons(context, lanes);
        QCOMPARE(reasons.size(), 1);
        QCOMPARE(reasons[0].first, 4);
        QCOMPARE(reasons[0].second, reason);
    }

    // Whether a relay lane's next shot counts, by what ended the lane; the reason of one that does not.
    void aShotPastTheLanesEndIsKeptAside_data()
    {
        // "shots" is what lies on the lane, "held" the second count handed to the rule. An empty
        // reason means that the shot counts.
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("shots");
        QTest::addColumn<int>("held");
        QTest::addColumn<bool>("active");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("relayEnded");
        QTest::addColumn<bool>("sighter");
        QTest::addColumn<QString>("reason");
        const int m40 = int(SessionType::match40);
        const int shooting = int(AssignmentStatus::shooting);
        const QString beyond = QStringLiteral("beyond the match's shots");
        const QString after = QStringLiteral("after the lane's end");
        QTest::newRow("39 of 40") << m40 << 39 << 39 << true << shooting << false << false << QString();
        // A lane is full only when both counts have reached 40. With 39 on the lane and 40 held,
        // or 40 on the lane and 39 held, the next shot still counts, as the two rows further down
        // show.
        QTest::newRow("40 of 40") << m40 << 40 << 40 << true << shooting << false << false << beyond;
        QTest::newRow("40 of 40, completed")
            << m40 << 40 << 40 << false << shooting << false << false << beyond;
        // A full lane gives "beyond the match's shots" even when its session and the relay are
        // over: being full goes before having ended.
        QTest::newRow("40 of 40, after the relay")
            << m40 << 40 << 40 << false << shooting << true << false << beyond;
        QTest::newRow("one of the 40 voided by the officer")
            << m40 << 39 << 40 << true << shooting << false << false << QString();
        QTest::newRow("40 on the lane, one a second record")
            << m40 << 40 << 39 << true << shooting << false << false << QString();
        // Sighters do not use up match shots, so a full lane takes them while it is active. Once
        // the lane has ended they are kept aside like any other shot, which the row with 20 shots
        // shows.
        QTest::newRow("a sighter on a full lane still shooting")
            << m40 << 40 << 40 << true << shooting << false << true << QString();
        QTest::newRow("stopped by the officer at 20")
            << m40 << 20 << 20 << false << shooting << false << false << after;
        // The session is still active here; the assignment's status alone ends the lane.
        QTest::newRow("ended as DNF at 20")
            << m40 << 20 << 20 << true << int(AssignmentStatus::dnf) << false << false << after;
        QTest::newRow("relay ended early at 25")
            << m40 << 25 << 25 << true << shooting << true << false << after;
        QTest::newRow("a sighter after the lane's end")
            << m40 << 20 << 20 << false << shooting << false << true << after;
        // A finals lane is not held to these limits: its shot counts although the session is
        // stopped and the relay completed.
        QTest::newRow("finals lane") << int(SessionType::finals) << 30 << 30 << false << shooting << true
                                     << false << QString();
    }
    void aShotPastTheLanesEndIsKeptAside()
    {
        QFETCH(int, type);
        QFETCH(int, shots);
        QFETCH(int, held);
        QFETCH(bool, active);
        QFETCH(int, status);
        QFETCH(bool, relayEnded);
        QFETCH(bool, sighter);
        QFETCH(QString, reason);
        LaneManager lanes;
        layLane(lanes, 4, static_cast<SessionType>(type), shots, active, true);
        CompetitionContext context = competitionRelayOn({ 4 });
        // The rule applies only to an assignment with a stored id, so without this line no row
        // would give a reason.
        context.assignments[0].id = 71;
        context.assignments[0].status = static_cast<AssignmentStatus>(status);
        // The end of the relay is read from the relay's own status in the context, not from the
        // lanes.
        if (relayEnded) {
            context.relay->status = tarvex::competition::RelayStatus::completed;
        }
        const std::optional<QString> got
            = relayShotNotCountedReason(&context, *lanes.lanePointer(4), sighter, held, false);
        QCOMPARE(got.value_or(QString()), reason);
        // Outside a stored relay assignment nothing is kept aside.
        context.assignments[0].id.reset();
        // The same lane and counts as above, with only the id gone: even a shot that was just
        // refused now counts.
        QVERIFY(!relayShotNotCountedReason(&context, *lanes.lanePointer(4), sighter, held, false));
    }

    // By the target's numbering the match is its first 40 shots, whatever order they reach the lane in;
    // an officer's void leaves room for one more.
    void aShotNumberedPastTheMatchIsKeptAside_data()
    {
        // The highest number that counts is 40 plus the shots voided, which is held less shots.
        // With 39 on the lane and 40 held, one was voided, so number 41 counts and 42 does not.
        // With 39 and 39 the limit stays at 40, and 41 is refused although the lane still has room
        // for one.
        QTest::addColumn<int>("shots");
        QTest::addColumn<int>("held");
        QTest::addColumn<int>("number");
        QTest::addColumn<bool>("counts");
        QTest::newRow("39 of 40, the 41st before the 40th") << 39 << 39 << 41 << false;
        QTest::newRow("39 of 40, the 40th") << 39 << 39 << 40 << true;
        QTest::newRow("one of 40 voided by the officer, the 41st") << 39 << 40 << 41 << true;
        QTest::newRow("one of 40 voided by the officer, the 42nd") << 39 << 40 << 42 << false;
    }
    void aShotNumberedPastTheMatchIsKeptAside()
    {
        QFETCH(int, shots);
        QFETCH(int, held);
        QFETCH(int, number);
        QFETCH(bool, counts);
        LaneManager lanes;
        layLane(lanes, 4, SessionType::match40, shots, true, true);
        CompetitionContext context = competitionRelayOn({ 4 });
        context.assignments[0].id = 71;
        // The last argument is the target's own shot number; the test above leaves it out and is
        // judged by the counts alone.
        const std::optional<QString> got
            = relayShotNotCountedReason(&context, *lanes.lanePointer(4), false, held, false, number);
        QCOMPARE(got.value_or(QString()), counts ? QString() : QStringLiteral("beyond the match's shots"));
    }

    // The officer's words are stored when there are some; otherwise the end text itself serves as
    // the reason, as for "withdrawn". A completed lane stores no reason.
    void endTextsStoreTheirStatus_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("stored");
        QTest::newRow("completed") << "completed"
                                   << "" << int(AssignmentStatus::completed) << "";
        QTest::newRow("no text") << ""
                                 << "" << int(AssignmentStatus::completed) << "";
        QTest::newRow("withdrawn") << "withdrawn"
                                   << "" << int(AssignmentStatus::dnf) << "withdrawn";
        QTest::newRow("medical with the officer's words")
            << "medical"
            << "Cramp in the hand" << int(AssignmentStatus::dnf) << "Cramp in the hand";
        QTest::newRow("dns") << "dns"
                             << "" << int(AssignmentStatus::dns) << "dns";
        // An unknown text counts as completed, and the reason given with it is dropped: "wet" is
        // not stored.
        QTest::newRow("unknown text") << "rained off"
                                      << "wet" << int(AssignmentStatus::completed) << "";
    }
    void endTextsStoreTheirStatus()
    {
        QFETCH(QString, text);
        QFETCH(QString, reason);
        QFETCH(int, status);
        QFETCH(QString, stored);
        const auto [stored_status, stored_reason] = CompSession::endStatusFor(text, reason);
        QCOMPARE(int(stored_status), status);
        QCOMPARE(stored_reason.value_or(QString()), stored);
    }

    // The second line appears only while somebody is still shooting: 8 - 5 = 3 in the first row,
    // and no such line when all 6 are done.
    void timeUpPromptCountsTheFinishedShooters_data()
    {
        QTest::addColumn<int>("finished");
        QTest::addColumn<int>("total");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("5 of 8") << 5 << 8
                                << QStringList { QStringLiteral("5 / 8 shooters have completed their shots."),
                                       QStringLiteral("3 still shooting — extend time if needed.") };
        QTest::newRow("all done") << 6 << 6
                                  << QStringList { QStringLiteral(
                                         "6 / 6 shooters have completed their shots.") };
    }
    void timeUpPromptCountsTheFinishedShooters()
    {
        QFETCH(int, finished);
        QFETCH(int, total);
        QFETCH(QStringList, lines);
        QList<Assignment> assignments;
        for (int i = 0; i < total; ++i) {
            Assignment assignment;
            assignment.laneNumber = i + 1;
            // The unfinished shooters all stay below 60 with different counts. For 5 of 8 they
            // have 54, 53 and 52 shots, so the prompt must compare with the full match and not
            // just with zero.
            assignment.shotsFired = i < finished ? 60 : 59 - i;
            assignments.append(assignment);
        }
        const RelayTimeUpPrompt prompt = relayTimeUpPrompt(assignments, 60);
        QCOMPARE(prompt.title, QStringLiteral("Match Time Expired"));
        QCOMPARE(prompt.lines, lines);
        QCOMPARE(prompt.extendLabel, QStringLiteral("Extend 5 min"));
        QCOMPARE(prompt.endLabel, QStringLiteral("End Relay"));
    }

    // Lanes are added under their address as text, including the port if one is given. That key
    // decides what is already listed: lane 6 shares the address of a scanned target and must leave
    // that entry as it is.
    void wizardTargetsComeFromTheConnectedLanes()
    {
        LaneManager lanes;
        lanes.addOrUpdateLane(4, QStringLiteral("127.0.0.14"));
        lanes.setLaneConnected(4, true);
        lanes.addOrUpdateLane(5, QStringLiteral("127.0.0.15:10950"));
        lanes.setLaneConnected(5, true);
        lanes.addOrUpdateLane(6, QStringLiteral("127.0.0.16"));
        lanes.setLaneConnected(6, true);
        lanes.addOrUpdateLane(7, QStringLiteral("127.0.0.17"));
        lanes.setLaneConnected(7, false);
        QMap<QString, tarvex::target::DiscoveredDevice> targets;
        tarvex::target::DiscoveredDevice listed;
        listed.ip = QStringLiteral("127.0.0.16");
        listed.name = QStringLiteral("Scanned");
        targets.insert(QStringLiteral("127.0.0.16"), listed);
        const QDateTime now = QDateTime::fromMSecsSinceEpoch(qint64(1765000000000));

        // Four lanes, two added: lane 6 is already listed and lane 7 is not connected. With the
        // scanned entry the map then holds three.
        QCOMPARE(addConnectedLanesToWizardTargets(targets, lanes, now), 2);
        QCOMPARE(targets.size(), 3);
        const auto lane4 = targets.value(QStringLiteral("127.0.0.14"));
        QCOMPARE(lane4.ip, QStringLiteral("127.0.0.14"));
        // An address without a port gets 10901; for lane 5 the port is split off the address,
        // while the key keeps the full text.
        QCOMPARE(lane4.port, 10901);
        QCOMPARE(lane4.name, std::optional(QStringLiteral("LANE4")));
        QCOMPARE(lane4.lastSeen, now);
        const auto lane5 = targets.value(QStringLiteral("127.0.0.15:10950"));
        QCOMPARE(lane5.ip, QStringLiteral("127.0.0.15"));
        QCOMPARE(lane5.port, 10950);
        // The name found by the scan stays and is not replaced by one made from the lane number.
        QCOMPARE(targets.value(QStringLiteral("127.0.0.16")).name, std::optional(QStringLiteral("Scanned")));
        // The disconnected lane 7 is not offered; a second pass adds nothing.
        QVERIFY(!targets.contains(QStringLiteral("127.0.0.17")));
        QCOMPARE(addConnectedLanesToWizardTargets(targets, lanes, now), 0);
        QCOMPARE(targets.size(), 3);
    }

    void theRelayCompletesAtTheLastSixtiethShot()
    {
        RecordingDisplays displays;
        ControllerTiming timing = fastControllerTiming();
        timing.relay.awaitLimitMs = 100;
        ControllerFixture f(timing);
        auto repo = std::make_unique<tarvex::competition::CompetitionRepository>(*f.session.helper);
        // The relay's row, pending until its lanes are done.
        tarvex::competition::Competition competition
            = tarvex::competition::newCompetition(QStringLiteral("Autumn Cup"), QDateTime::currentDateTime());
        // Competition, group and relay are stored in this order because each later row carries the
        // id of the one before it.
        f.session.db->insert(
            QStringLiteral("competitions"), tarvex::competition::competitionToMap(competition));
        tarvex::competition::RelayGroup group
            = tarvex::competition::newRelayGroup(competition.id, QStringLiteral("airRifle10m"));
        f.session.db->insert(QStringLiteral("relay_groups"), tarvex::competition::relayGroupToMap(group));
        tarvex::competition::Relay relay = tarvex::competition::newRelay(group.id, 1);
        relay.status = tarvex::competition::RelayStatus::active;
        f.session.db->insert(QStringLiteral("relays"), tarvex::competition::relayToMap(relay));
        // Built again with the TVs and the competition records.
        f.rebuild(timing, [&](ControllerParts& parts) {
            parts.displays = &displays;
            parts.competition = repo.get();
        });

        for (int lane = 1; lane <= 3; ++lane) {
            FakeTarget& target = f.addTarget(lane, 50 + lane);
            // Each lane gets a fake target of its own and is registered before it is configured,
            // so the shots below arrive over the connection and not through addShot().
            QVERIFY(f.registerTarget(target, QStringLiteral("Lane %1").arg(lane, 2, 10, QLatin1Char('0'))));
            f.lanes.configureLane(
                lane, laneShooter(lane), EventType::airRifle10m, SessionType::match60, RuleSet::issf, true);
            f.lanes.startLaneSession(lane, MatchPhase::match);
        }
        CompetitionContext context = competitionRelayOn({ 1, 2, 3 });
        context.competition = competition;
        context.relay = relay;
        context.relayEvent = EventType::airRifle10m;
        // Lane 1 is out from the start and never fires. It must not hold the relay open, so
        // completion depends on lanes 2 and 3 alone.
        context.assignments[0].status = AssignmentStatus::dnf;
        f.controller->setCompetitionContext(context);
        f.controller->relayClock().armRelayClock(SessionType::match60);

        // Sends the shots from "from" up to but not including "to", one JSON object per line. The
        // timestamp is built from the lane and the shot index, so a later call goes on where the
        // last one stopped: 0 to 59 and then 59 to 60 make 60 different shots.
        const auto send = [&](int lane, int from, int to) {
            QByteArray bytes;
            for (int i = from; i < to; ++i) {
                bytes += QByteArray::fromStdString(Json { { "x", (i % 7) * 0.3 }, { "y", (i % 5) * 0.2 },
                             { "ts",
                                 qint64(1765000000000) + lane * 100000
                                     + i } }.dump())
                    + '\n';
            }
            // Targets are found by position, lane 1 at index 0, which relies on the loop above
            // having added them in lane order.
            f.targets[static_cast<std::size_t>(lane - 1)]->sendRaw(bytes);
        };
        tarvex::test::LogCapture log;
        send(2, 0, 60);
        QVERIFY(tarvex::test::waitUntil([&] { return f.lanes.getLane(2)->matchShotCount == 60; }));
        send(3, 0, 59);
        QVERIFY(tarvex::test::waitUntil([&] { return f.lanes.getLane(3)->matchShotCount == 59; }));
        // A relay that does not complete gives nothing to wait for, so the test lets 50 ms of
        // events pass before it checks that nothing happened at 59 shots.
        tarvex::test::spinFor(50);
        QVERIFY(!f.controller->relayCompleted().value());
        QVERIFY(displays.relayEvents.isEmpty());

        send(3, 59, 60);
        QVERIFY(tarvex::test::waitUntil([&] { return f.controller->relayCompleted().value(); }));
        QVERIFY(log.contains(QStringLiteral("[ControllerService] Relay 1 COMPLETED - all lanes done")));
        QCOMPARE(displays.relayEvents.size(), 1);
        // The text is compared as a whole, so the order of the keys is part of what is checked,
        // not only their values.
        QCOMPARE(QString::fromStdString(displays.relayEvents[0].dump()),
            QStringLiteral(R"({"type":"relay_event","event":"relay_complete","relay":1})"));
        QVERIFY(!f.controller->relayClock().isArmed());
        // The stored status is waited for on its own, as the row in the file may change later than
        // relayCompleted().
        QVERIFY(tarvex::test::waitUntil(
            [&] { return relayStatusIn(f.session.path(), relay.id) == QStringLiteral("completed"); }));
        QCOMPARE(f.opsLog.savedSnapshots().size(), 1);
        QVERIFY(QFileInfo::exists(f.opsLog.savedSnapshots().first()));

        // The relay-end documents reach the summary in their order, each failing as not available.
        tarvex::competition::CompEvent event = tarvex::competition::newCompEvent(competition.id,
            EventType::airRifle10m, tarvex::training::MatchMode::match60, tarvex::competition::Gender::men,
            tarvex::competition::ParticipantCategory::open, tarvex::competition::RuleSet::issf);
        // The event's row is added only now, after the relay has completed and before the reports
        // are asked for.
        f.session.db->insert(QStringLiteral("comp_events"), tarvex::competition::compEventToMap(event));
        std::optional<RelayEndSummary> summary;
        f.controller->setRelayEndSummaryHook([&summary](const RelayEndSummary& given) { summary = given; });
        // The run counts as done although both documents fail: a failed report is noted in its
        // entry and does not stop the next one or the summary.
        QVERIFY(run(f.controller->generateRelayEndReports())->done);
        QVERIFY(summary.has_value());
        QCOMPARE(summary->relayNumber, 1);
        QCOMPARE(summary->reports.size(), 2);
        QCOMPARE(summary->reports[0].name, QStringLiteral("Safety Record"));
        QCOMPARE(summary->reports[1].name, QStringLiteral("Relay Summary"));
        for (const RelayReportEntry& entry : summary->reports) {
            // An unavailable document has no file but does have an error text, and its own mark
            // sets it apart from other failures.
            QVERIFY(!entry.file);
            QCOMPARE(entry.error.value_or(QString()), QStringLiteral("PDF documents are not available yet."));
            QVERIFY(entry.unavailable);
        }
        QVERIFY(log.contains(
            QStringLiteral("[RelayEnd] Safety Record failed: PDF documents are not available yet.")));
        // The summary's folder is the competition's one results folder, as every document's.
        QVERIFY(QFileInfo(tarvex::Paths::documents() + QStringLiteral("/Tarvex Results/Autumn_Cup")).isDir());
    }

    // Lane 2's target dropped at 31 shots and lane 3 has no record at all: when lane 1 is done the
    // relay completes on its own; with lane 2 connected at 31 it stays open.
    void aLaneTheRangeCannotHearDoesNotHoldTheRelayOpen_data()
    {
        QTest::addColumn<bool>("laneTwoConnected");
        QTest::addColumn<bool>("completes");
        QTest::newRow("lane 2 dropped") << false << true;
        QTest::newRow("lane 2 connected, short") << true << false;
    }
    void aLaneTheRangeCannotHearDoesNotHoldTheRelayOpen()
    {
        QFETCH(bool, laneTwoConnected);
        QFETCH(bool, completes);
        ControllerFixture f;
        // Lane 1 is the finished one, with all 60 shots and its session stopped, so the outcome
        // rests on lanes 2 and 3.
        layLane(f.lanes, 1, SessionType::match60, 60, false, true);
        layLane(f.lanes, 2, SessionType::match60, 31, true, laneTwoConnected);
        f.controller->setCompetitionContext(competitionRelayOn({ 1, 2, 3 }));
        // Guards the setup: the context names lane 3, but the lane manager must not know it, or
        // the case of a lane without a record would go untested.
        QVERIFY(f.lanes.lanePointer(3) == nullptr);
        // Called directly instead of through a last shot. The call decides for itself whether the
        // relay may complete, and with lane 2 connected at 31 of 60 it changes nothing.
        f.controller->completeRelay();
        QCOMPARE(f.controller->relayCompleted().value(), completes);
        // The published flag and the relay's status in the controller's context have to agree in
        // both rows.
        QCOMPARE(
            f.controller->competitionContext().relay->status == tarvex::competition::RelayStatus::completed,
            completes);
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_RelayEnd)
#include "tst_relay_end.moc"
