/*
 * Exercises TargetBlackBox, and TargetBlackBoxLink on top of it, against a target scripted in
 * memory. A command leaves through the send function handed to the box, is kept in the script's
 * list, and a scripted answer returns through handleReply on a later pass of the event loop, where
 * it wakes the coroutine waiting for that command's name. The tests then look at three things: the
 * result of the coroutine, the exact commands sent and their order, and the log or preference file
 * left behind. A script needs its box pointer set before the first command that has a reply.
 */
#include "platform/preference_store.h"
#include "target/target_black_box.h"
#include "target/tests/task_runner.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "tests/support/event_loop.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_runner.h"

#include <map>

using namespace tarvex::target;
using tarvex::Json;
using tarvex::PreferenceStore;
using tarvex::target::test::runTask;
using tarvex::training::EventType;
using tarvex::training::MatchMode;

namespace
{

// A target at the end of a send function: every command is kept; a scripted reply (the ACK is
// added) and the records streamed before it come back on the next pass of the loop. A command
// without a script stays unanswered.
struct ScriptedTarget {
    // Only commands that were written, in the order sent; tests index into it, so one extra
    // command anywhere in a sequence makes them fail.
    std::vector<Json> commands;
    // Keyed by command name. An empty object is still a script and yields a bare ACK; only a
    // missing key leaves the command to time out.
    std::map<std::string, Json> replies;
    std::map<std::string, std::vector<Json>> streams;
    // Set after construction, because the box needs send() for its own constructor. It is read
    // when the reply is delivered, not when the command is sent, so it must point to a live box
    // for as long as replies are pending.
    TargetBlackBox* box = nullptr;
    // False makes send report failure before the command is recorded, as if the link could not
    // write.
    bool writable = true;

    // The returned function captures this, so the script must stay in place and outlive the calls
    // made by the box.
    TargetBlackBox::Send send()
    {
        return [this](const Json& command) {
            if (!writable) {
                return false;
            }
            commands.push_back(command);
            // The first key is the command's name, which relies on Json keeping insertion order:
            // SET_COMP also carries BIB and NAME, and with sorted keys BIB would come first and no
            // script would match.
            const std::string name = command.begin().key();
            if (const auto it = replies.find(name); it != replies.end()) {
                // The ACK goes in first and the script is merged over it, so {"OK":true} for
                // COMP_CLEAR becomes {"ACK":"COMP_CLEAR","OK":true}.
                Json reply { { "ACK", name } };
                reply.update(it->second);
                std::vector<Json> stream = streams[name];
                // The zero timer fires only once control is back in the event loop, so handleReply
                // is not entered from inside send. Reply and records are captured by value,
                // because a test may change its scripts before the timer fires.
                QTimer::singleShot(0, [this, reply, stream] {
                    for (const Json& record : stream) {
                        box->handleReply(Json { { "CS", record } });
                    }
                    box->handleReply(reply);
                });
            }
            return true;
        };
    }

    QStringList names() const
    {
        QStringList out;
        for (const Json& command : commands) {
            out.append(QString::fromStdString(command.begin().key()));
        }
        return out;
    }
};

// Json has no test printer; its compact text compares and prints.
#define QCOMPARE_JSON(actual, expected)                                                                      \
    QCOMPARE(QString::fromStdString(Json(actual).dump()), QString::fromStdString(Json(expected).dump()))

// Short times, so that an unanswered command reaches its time-out quickly. Tests in which a waiter
// has to stay pending use { 2000, 2000 } instead.
const BlackBoxTiming kFast { 60, 120 };

Json parse(const char* text)
{
    return Json::parse(text);
}

} // namespace

// The tests share no state: each builds its own box or link, and those that need a store put it in
// a fresh temporary directory, so they can run in any order. A slot ending in _data supplies the
// rows for the slot named without that ending.
class tst_TargetBlackBox : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void replyIsMatchedByItsCommandName()
    {
        ScriptedTarget target;
        TargetBlackBox box(target.send(), QStringLiteral("BlackBox"), kFast);
        target.box = &box;
        target.replies["COMP_CLEAR"] = parse(R"({"OK":true})");
        // Two optionals are nested here: the outer one comes from runTask, the inner one is the
        // result of sendAndWait, empty when no reply came. Both are checked before the reply is
        // read.
        const auto reply
            = runTask(box.sendAndWait(Json { { "COMP_CLEAR", 1 } }, QStringLiteral("COMP_CLEAR")));
        QVERIFY(reply.has_value() && reply->has_value());
        QCOMPARE(QString::fromStdString((**reply)["ACK"].get<std::string>()), QStringLiteral("COMP_CLEAR"));
        // The waiter is gone: a late second acknowledgement is not the session's.
        QVERIFY(!box.handleReply(parse(R"({"ACK":"COMP_CLEAR","OK":true})")));
    }

    void unansweredAndUnwritableCommandsGiveNone()
    {
        tarvex::test::LogCapture log;
        ScriptedTarget target;
        TargetBlackBox box(target.send(), QStringLiteral("PracBlackBox L3"), kFast);
        target.box = &box;
        // COMP_END has no script, so only the time-out can end this wait.
        auto silent = runTask(box.sendAndWait(Json { { "COMP_END", 1 } }, QStringLiteral("COMP_END")));
        QVERIFY(silent.has_value() && !silent->has_value());
        QVERIFY(log.contains(QStringLiteral("[PracBlackBox L3] ACK timeout for COMP_END")));
        // The time-out removed the waiter, so an acknowledgement that arrives afterwards is
        // reported as not taken.
        QVERIFY(!box.handleReply(parse(R"({"ACK":"COMP_END","OK":true})")));

        // From here on send returns false. The caller sees the same empty result as after a
        // time-out, so it cannot tell the two apart by the value alone.
        target.writable = false;
        auto unwritten = runTask(box.sendAndWait(Json { { "COMP_END", 1 } }, QStringLiteral("COMP_END")));
        QVERIFY(unwritten.has_value() && !unwritten->has_value());
    }

    // The wait's end is a timer: on a starved loop it comes before the read of a reply the target sent
    // in time. What has arrived is read before the reply counts as missing, and it counts.
    void aReplyReadOnlyWhenTheWaitEndsCounts()
    {
        tarvex::test::LogCapture log;
        ScriptedTarget target;
        TargetBlackBox box(target.send(), QStringLiteral("PracBlackBox L2"), kFast);
        target.box = &box;
        int reads = 0;
        // Stands in for reading what has already arrived on the link. It hands over the ACK
        // synchronously, while the waiter still exists; SET_COMP has no script, so this callback
        // is the only source of a reply.
        box.setReadArrived([&box, &reads] {
            ++reads;
            box.handleReply(parse(R"({"ACK":"SET_COMP","OK":true})"));
        });
        const auto reply = runTask(box.sendAndWait(Json { { "SET_COMP", 1 } }, QStringLiteral("SET_COMP")));
        QVERIFY(reply.has_value() && reply->has_value());
        QCOMPARE(QString::fromStdString((**reply)["ACK"].get<std::string>()), QStringLiteral("SET_COMP"));
        QCOMPARE(reads, 1);
        QVERIFY(!log.contains(QStringLiteral("ACK timeout")));

        // A reply that is not there by then is still missing; one read, then the time-out.
        box.setReadArrived([&reads] { ++reads; });
        const auto silent = runTask(box.sendAndWait(Json { { "COMP_END", 1 } }, QStringLiteral("COMP_END")));
        QVERIFY(silent.has_value() && !silent->has_value());
        QCOMPARE(reads, 2);
        QVERIFY(log.contains(QStringLiteral("[PracBlackBox L2] ACK timeout for COMP_END")));
    }

    // Waiters are held by command name, one for each name. A second wait for COMP_PHASE takes the
    // place of the first, which finishes at once instead of waiting for an ACK that could no
    // longer be told apart from the second one's.
    void secondWaitForOneCommandCompletesTheFirstEmpty()
    {
        ScriptedTarget target;
        // Longer than the 1000 allowed below, so the first wait cannot have ended through its own
        // time-out.
        TargetBlackBox box(target.send(), QStringLiteral("BlackBox"), BlackBoxTiming { 2000, 2000 });
        target.box = &box;
        // The outer optional tells whether the wait has finished, the inner one what it finished
        // with.
        std::optional<std::optional<Json>> first;
        QCoro::connect(box.sendAndWait(Json { { "COMP_PHASE", "SIGHTER" } }, QStringLiteral("COMP_PHASE")),
            &box, [&first](std::optional<Json> reply) { first = reply; });
        std::optional<std::optional<Json>> second;
        QCoro::connect(box.sendAndWait(Json { { "COMP_PHASE", "MATCH" } }, QStringLiteral("COMP_PHASE")),
            &box, [&second](std::optional<Json> reply) { second = reply; });
        QVERIFY(tarvex::test::waitUntil([&first] { return first.has_value(); }, 1000));
        // The displaced wait ends with an empty object, not with none, so a caller can tell it
        // from a time-out or a failed write.
        QVERIFY(first->has_value());
        QCOMPARE_JSON(**first, Json::object());
        QVERIFY(!second.has_value());
        // The single ACK belongs to the wait that is still registered, here the one for MATCH.
        QVERIFY(box.handleReply(parse(R"({"ACK":"COMP_PHASE"})")));
        QVERIFY(tarvex::test::waitUntil([&second] { return second.has_value(); }, 1000));
        QCOMPARE(QString::fromStdString((**second)["ACK"].get<std::string>()), QStringLiteral("COMP_PHASE"));
    }

    void messagesTheSessionTakes_data()
    {
        // taken is the return value expected from handleReply, shots the number of times the shot
        // handler runs. The two are separate: a record may be taken without producing a shot.
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<int>("shots");
        QTest::newRow("recovered match shot")
            << R"({"CS":{"N":4,"X":1.5,"Y":-2.25,"SI":0,"TS":1700}})" << true << 1;
        // Still a record of the session, so it is taken, but without X and Y there is no shot to
        // hand on.
        QTest::newRow("recovered shot without position") << R"({"CS":{"N":4}})" << true << 0;
        QTest::newRow("CS that is no record") << R"({"CS":7})" << false << 0;
        QTest::newRow("acknowledgement nobody waits for")
            << R"({"ACK":"COMP_CHECK","SYNCED":true})" << false << 0;
        // The ACK decides how the message is read: nobody waits for COMP_SHOTS, so it is not
        // taken, and the CS next to it yields no shot.
        QTest::newRow("CS beside an ACK") << R"({"ACK":"COMP_SHOTS","CS":{"N":1,"X":0,"Y":0}})" << false << 0;
        QTest::newRow("plain shot") << R"({"x":1,"y":2})" << false << 0;
    }
    void messagesTheSessionTakes()
    {
        QFETCH(QString, message);
        QFETCH(bool, taken);
        QFETCH(int, shots);
        // No competition has been started on this box, and recovered records are taken all the
        // same; only the reset further down ends that.
        TargetBlackBox box([](const Json&) { return true; });
        QList<BlackBoxShot> seen;
        box.setShotHandler([&seen](const BlackBoxShot& shot) { seen.append(shot); });
        QCOMPARE(box.handleReply(Json::parse(message.toStdString())), taken);
        QCOMPARE(seen.size(), shots);
        if (shots == 1) {
            QCOMPARE(seen[0].number, 4);
            QCOMPARE(seen[0].x, 1.5);
            QCOMPARE(seen[0].y, -2.25);
            // SI 0 marks a match shot; the timestamp is kept as the Json value the target sent.
            QVERIFY(!seen[0].sighter);
            QCOMPARE_JSON(seen[0].ts, Json(1700));
        }
        // After the reset the box refuses even the records it took a moment ago.
        box.resetTargetSession();
        QVERIFY(!box.handleReply(Json::parse(message.toStdString())));
    }

    // A reset first releases whoever is waiting, then leaves the box closed: later commands are
    // neither sent nor waited for.
    void resetCompletesWaitersAndClosesForGood()
    {
        ScriptedTarget target;
        TargetBlackBox box(target.send(), QStringLiteral("BlackBox"), BlackBoxTiming { 2000, 2000 });
        target.box = &box;
        std::optional<std::optional<Json>> pending;
        QCoro::connect(box.sendAndWait(Json { { "COMP_CHECK", 1 } }, QStringLiteral("COMP_CHECK")), &box,
            [&pending](std::optional<Json> reply) { pending = reply; });
        box.resetTargetSession();
        QVERIFY(tarvex::test::waitUntil([&pending] { return pending.has_value(); }, 1000));
        // An inner none would turn into null here and compare as "null" against "{}", so this also
        // proves that the waiter got an empty object.
        QCOMPARE_JSON(pending->value_or(Json()), Json::object());
        QVERIFY(box.isClosed());
        const auto after
            = runTask(box.sendAndWait(Json { { "COMP_CHECK", 1 } }, QStringLiteral("COMP_CHECK")));
        QVERIFY(after.has_value() && !after->has_value());
        // Only the command from before the reset was written; the one after it never reached send.
        QCOMPARE(target.commands.size(), std::size_t(1));
    }

    void countCheckAsksForTheMissingShots_data()
    {
        // An empty checkReply or shotsReply means that command goes unanswered. from is the FROM
        // value expected in COMP_SHOTS, and 0 means that no COMP_SHOTS may be sent at all.
        QTest::addColumn<int>("appMatch");
        QTest::addColumn<int>("appSight");
        QTest::addColumn<QString>("checkReply");
        QTest::addColumn<QString>("shotsReply");
        QTest::addColumn<bool>("synced");
        QTest::addColumn<int>("espMatch");
        QTest::addColumn<int>("espSight");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("sent");
        // A synced answer carries no counts, and the result then reports 0 and 0, not the app's 10
        // and 3.
        QTest::newRow("in sync") << 10 << 3 << R"({"SYNCED":true})"
                                 << "" << true << 0 << 0 << 0 << 0;
        // Counts of -1 mark an unanswered check, which keeps it apart from a target that really
        // holds 0 shots.
        QTest::newRow("no answer") << 10 << 3 << ""
                                   << "" << false << -1 << -1 << 0 << 0;
        // The request starts at the first number in MISSING, 11. synced stays false even though
        // both shots are then sent, because it reports what the check found.
        QTest::newRow("missing shots named")
            << 10 << 3 << R"({"SYNCED":false,"ESP_MATCH":12,"ESP_SIGHT":3,"MISSING":[11,12]})"
            << R"({"SENT":2})" << false << 12 << 3 << 11 << 2;
        // With nothing named, the request starts after all the shots the app has, sighters
        // included: 10 + 3 + 1 = 14.
        QTest::newRow("target ahead, nothing named")
            << 10 << 3 << R"({"SYNCED":false,"ESP_MATCH":11,"ESP_SIGHT":4})"
            << R"({"SENT":2})" << false << 11 << 4 << 14 << 2;
        // The missing ESP_SIGHT falls back to the app's own 3. The target is still ahead, 11 + 3
        // against 10 + 3, so shots from 14 on are requested; without an answer sent stays 0.
        QTest::newRow("target ahead, no stream answer") << 10 << 3 << R"({"SYNCED":false,"ESP_MATCH":11})"
                                                        << "" << false << 11 << 3 << 14 << 0;
        // The target holds 9 match shots against the app's 10, so it has nothing to recover and no
        // request follows.
        QTest::newRow("controller ahead") << 10 << 3 << R"({"SYNCED":false,"ESP_MATCH":9,"ESP_SIGHT":3})"
                                          << "" << false << 9 << 3 << 0 << 0;
    }
    void countCheckAsksForTheMissingShots()
    {
        QFETCH(int, appMatch);
        QFETCH(int, appSight);
        QFETCH(QString, checkReply);
        QFETCH(QString, shotsReply);
        QFETCH(bool, synced);
        QFETCH(int, espMatch);
        QFETCH(int, espSight);
        QFETCH(int, from);
        QFETCH(int, sent);
        ScriptedTarget target;
        TargetBlackBox box(target.send(), QStringLiteral("BlackBox"), kFast);
        target.box = &box;
        target.replies["SET_COMP"] = parse(R"({"OK":true})");
        if (!checkReply.isEmpty()) {
            target.replies["COMP_CHECK"] = Json::parse(checkReply.toStdString());
        }
        if (!shotsReply.isEmpty()) {
            target.replies["COMP_SHOTS"] = Json::parse(shotsReply.toStdString());
        }
        // The check is sent only in an active session, so SET_COMP has to be accepted first. It
        // takes commands[0], which puts COMP_CHECK at index 1 and COMP_SHOTS at index 2.
        QVERIFY(*runTask(
            box.startTargetCompetition(EventType::airRifle10m, QStringLiteral("PRACTICE"), MatchMode::match60,
                QStringLiteral("prac-1-5"), QStringLiteral("60 Shot Match"), QStringLiteral("Ana"), 1)));
        const auto result = runTask(box.reconcileIfActive(appMatch, appSight));
        QVERIFY(result.has_value());
        QCOMPARE(result->synced, synced);
        QCOMPARE(result->espMatch, espMatch);
        QCOMPARE(result->espSight, espSight);
        QCOMPARE(result->sent, sent);
        QCOMPARE_JSON(
            target.commands[1], (Json { { "COMP_CHECK", 1 }, { "MATCH", appMatch }, { "SIGHT", appSight } }));
        if (from == 0) {
            QCOMPARE(target.commands.size(), std::size_t(2));
        } else {
            QCOMPARE(target.commands.size(), std::size_t(3));
            QCOMPARE_JSON(
                target.commands[2], (Json { { "COMP_SHOTS", 1 }, { "FROM", from }, { "SIGHT", -1 } }));
        }
    }

    // A refused SET_COMP leaves the session inactive. The later calls still complete, so callers
    // need no check of their own, but they send nothing.
    void inactiveSessionChecksNothing()
    {
        ScriptedTarget target;
        TargetBlackBox box(target.send(), QStringLiteral("BlackBox"), kFast);
        target.box = &box;
        target.replies["SET_COMP"] = parse(R"({"OK":false,"ERROR":"busy"})");
        tarvex::test::LogCapture log;
        QVERIFY(!*runTask(box.startTargetCompetition(EventType::airPistol10m, QStringLiteral("PRACTICE"),
            MatchMode::match40, QStringLiteral("prac-2-5"), QStringLiteral("40 Shot Match"),
            QStringLiteral("Ben"), 2)));
        QVERIFY(log.contains(QStringLiteral("[BlackBox] SET_COMP not accepted — plain streaming")));
        const auto check = runTask(box.reconcileIfActive(5, 1));
        // An inactive check reports synced with zero counts, unlike the false and -1 of a check
        // that went unanswered.
        QVERIFY(check && check->synced && check->espMatch == 0 && check->espSight == 0 && check->sent == 0);
        QVERIFY(runTask(box.sendCompPhase(QStringLiteral("match"))));
        const auto end = runTask(box.endTargetCompetition(5, 1));
        // The end completes as well, but reports that no session was ended.
        QVERIFY(!end->ended);
        QCOMPARE(target.names(), QStringList { QStringLiteral("SET_COMP") });
    }

    void setCompCarriesThePracticeMatch()
    {
        ScriptedTarget target;
        TargetBlackBox box(target.send(), QStringLiteral("BlackBox"), kFast);
        target.box = &box;
        target.replies["SET_COMP"] = parse(R"({"OK":true,"RESUMED":true,"MATCH":7,"SIGHT":2})");
        target.replies["COMP_PHASE"] = Json::object();
        tarvex::test::LogCapture log;
        // One character repeated 40 times; the command is expected to carry only the first 32.
        const QString longName(40, QLatin1Char('n'));
        QVERIFY(*runTask(box.startTargetCompetition(EventType::airRifle10m, QStringLiteral("PRACTICE"),
            MatchMode::match60, QStringLiteral("prac-4-99"), QStringLiteral("60 Shot Match"), longName, 4)));
        QVERIFY(log.contains(QStringLiteral("[BlackBox] session RESUMED: match=7, sight=2")));
        QVERIFY(runTask(box.sendCompPhase(QStringLiteral("match"))));
        // The reference is taken after the last command was sent, since a further push_back could
        // move the vector's elements and leave it dangling.
        const Json& setComp = target.commands[0];
        QCOMPARE_JSON(setComp["BIB"], Json(0));
        QCOMPARE_JSON(setComp["NAME"], Json(std::string(32, 'n')));
        QCOMPARE_JSON(setComp["COMP_ID"], Json("prac-4-99"));
        QCOMPARE_JSON(setComp["COMP_NAME"], Json("60 Shot Match"));
        QCOMPARE_JSON(setComp["LEVEL"], Json("PRACTICE"));
        QCOMPARE_JSON(setComp["RELAY"], Json(4));
        // Built from the event and the match length together: airRifle10m with match60 gives AR60.
        QCOMPARE_JSON(setComp["EVENT"], Json("AR60"));
        QCOMPARE_JSON(setComp["STATE"], Json(""));
        // The phase was passed in as lower-case "match" and goes out in capitals.
        QCOMPARE_JSON(target.commands[1], (Json { { "COMP_PHASE", "MATCH" } }));
    }

    // The clean-end record of a target across practice matches, as both the controller and a
    // directly linked tablet keep it.
    void cleanEndDecidesTheNextWipe_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("endReply");
        QTest::addColumn<QString>("checkReply");
        // One flag for two expectations: the record left by the first match, and whether the
        // second match starts with COMP_CLEAR.
        QTest::addColumn<bool>("stored");
        QTest::newRow("clean end") << "AA:BB:CC:00:11:22"
                                   << R"({"OK":true})"
                                   << R"({"SYNCED":true})" << true;
        // The target reports 12 match shots against the app's 10, and COMP_SHOTS is scripted to
        // answer SENT 2. The check was not in sync, yet the match is recorded as clean.
        QTest::newRow("recovered shots count as clean") << "AA:BB:CC:00:11:22"
                                                        << R"({"OK":true})"
                                                        << R"({"SYNCED":false,"ESP_MATCH":12})" << true;
        QTest::newRow("end not acknowledged") << "127.0.0.5"
                                              << ""
                                              << R"({"SYNCED":true})" << false;
        QTest::newRow("end refused") << "127.0.0.5"
                                     << R"({"OK":false})"
                                     << R"({"SYNCED":true})" << false;
        // An accepted COMP_END is not enough; without an answer to the check the record becomes
        // false.
        QTest::newRow("check unanswered") << "127.0.0.5"
                                          << R"({"OK":true})"
                                          << "" << false;
    }
    void cleanEndDecidesTheNextWipe()
    {
        QFETCH(QString, label);
        QFETCH(QString, endReply);
        QFETCH(QString, checkReply);
        QFETCH(bool, stored);
        QTemporaryDir home;
        PreferenceStore preferences(home.filePath(QStringLiteral("prefs.ini")));
        ScriptedTarget target;
        target.replies["SET_COMP"] = parse(R"({"OK":true})");
        target.replies["COMP_PHASE"] = Json::object();
        target.replies["COMP_CLEAR"] = parse(R"({"OK":true})");
        target.replies["COMP_SHOTS"] = parse(R"({"SENT":2})");
        if (!checkReply.isEmpty()) {
            target.replies["COMP_CHECK"] = Json::parse(checkReply.toStdString());
        }
        if (!endReply.isEmpty()) {
            target.replies["COMP_END"] = Json::parse(endReply.toStdString());
        }
        const QString key = TargetBlackBoxLink::preferenceKey(label);

        auto first = std::make_unique<TargetBlackBoxLink>(
            target.send(), label, preferences, QStringLiteral("PracBlackBox L1"), kFast);
        // start waits for SET_COMP, whose scripted reply goes through this pointer, so it is set
        // between construction and start.
        target.box = &first->blackBox();
        QVERIFY(*runTask(first->start(BlackBoxStart {})));
        QVERIFY(first->armed());
        QVERIFY2(!target.names().contains(QStringLiteral("COMP_CLEAR")), "a first match ever wipes nothing");
        QVERIFY(runTask(first->end(10, 3)).has_value());
        QVERIFY(first->cancelled());
        // The default is the opposite of the expected value, so a key that was never written fails
        // the comparison instead of passing by accident.
        QCOMPARE(preferences.getBool(key, !stored), stored);

        // The next match on the same target.
        target.commands.clear();
        target.replies["COMP_CHECK"] = parse(R"({"SYNCED":true})");
        target.replies["COMP_END"] = parse(R"({"OK":true})");
        auto second = std::make_unique<TargetBlackBoxLink>(
            target.send(), label, preferences, QStringLiteral("PracBlackBox L1"), kFast);
        target.box = &second->blackBox();
        QVERIFY(*runTask(second->start(BlackBoxStart {})));
        // The target is wiped only if the match before it left a true record.
        QCOMPARE(target.names().contains(QStringLiteral("COMP_CLEAR")), stored);
        QVERIFY(runTask(second->end(10, 3)).has_value());
        // Once false it stays false, even after a clean end.
        QCOMPARE(preferences.getBool(key, !stored), stored);
    }

    // The lane's service may go, and its store with it, while an ending match still waits for the
    // target's COMP_END: the wait then ends on its time-out and writes nothing.
    void anEndOutlivingItsStoreWritesNoRecord()
    {
        QTemporaryDir home;
        // Held by pointer so that the store can be destroyed while the link is still alive.
        auto preferences = std::make_unique<PreferenceStore>(home.filePath(QStringLiteral("prefs.ini")));
        ScriptedTarget target;
        target.replies["SET_COMP"] = parse(R"({"OK":true})");
        target.replies["COMP_PHASE"] = Json::object();
        // COMP_END is left without a script, which keeps the end waiting long enough for the store
        // to go away in the meantime.
        target.replies["COMP_CHECK"] = parse(R"({"SYNCED":true})");
        const QString label = QStringLiteral("AA:BB:CC:00:00:09");
        TargetBlackBoxLink link(target.send(), label, *preferences, QStringLiteral("BlackBox"), kFast);
        target.box = &link.blackBox();
        QVERIFY(*runTask(link.start(BlackBoxStart {})));
        bool ended = false;
        // Link and flag are passed as parameters, not captured: the lambda object is a temporary
        // that is gone after the call, and a coroutine resumed later would read its captures from
        // it. The references stay valid because both locals live until the wait below is over.
        [](TargetBlackBoxLink& ending, bool& done) -> QCoro::Task<> {
            co_await ending.end(10, 0);
            done = true;
        }(link, ended);
        // The link has to let go of the store before the store is destroyed, since the end still
        // in progress would otherwise write its record through it.
        link.forgetPreferences();
        preferences.reset();
        QVERIFY(tarvex::test::waitUntil([&] { return ended; }));
        QVERIFY(link.cancelled());
        // A new store on the same file shows what really reached the disk.
        PreferenceStore reread(home.filePath(QStringLiteral("prefs.ini")));
        QVERIFY(!reread.contains(TargetBlackBoxLink::preferenceKey(label)));
    }

    void targetWithoutLabelOrSessionWritesNoRecord()
    {
        QTemporaryDir home;
        PreferenceStore preferences(home.filePath(QStringLiteral("prefs.ini")));
        ScriptedTarget target;
        target.replies["SET_COMP"] = parse(R"({"OK":true})");
        target.replies["COMP_PHASE"] = Json::object();
        target.replies["COMP_CHECK"] = parse(R"({"SYNCED":true})");
        // A true record planted under the key of the empty label. If the link looked it up, the
        // start below would send COMP_CLEAR.
        preferences.setBool(TargetBlackBoxLink::preferenceKey(QString()), true);
        TargetBlackBoxLink unlabelled(
            target.send(), QString(), preferences, QStringLiteral("BlackBox"), kFast);
        target.box = &unlabelled.blackBox();
        QVERIFY(*runTask(unlabelled.start(BlackBoxStart {})));
        QVERIFY(runTask(unlabelled.end(1, 0)).has_value());
        QVERIFY(!target.names().contains(QStringLiteral("COMP_CLEAR")));
        // Still just the planted key, so the end added none.
        QCOMPARE(preferences.allKeys().size(), 1);

        // With SET_COMP refused there is no session to end, and a link that does have a label
        // leaves no record either.
        target.replies["SET_COMP"] = parse(R"({"OK":false})");
        TargetBlackBoxLink refused(
            target.send(), QStringLiteral("127.0.0.7"), preferences, QStringLiteral("BlackBox"), kFast);
        target.box = &refused.blackBox();
        QVERIFY(!*runTask(refused.start(BlackBoxStart {})));
        QVERIFY(runTask(refused.end(1, 0)).has_value());
        QVERIFY(!preferences.contains(TargetBlackBoxLink::preferenceKey(QStringLiteral("127.0.0.7"))));
    }
};

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included here as well.
TARVEX_TEST_GUILESS_MAIN(tst_TargetBlackBox)
#include "tst_target_black_box.moc"
