/*
 * Feeds raw target and relay lines to a display service over a test link and checks what happens
 * to a shot that scores 0.0: applied at once, held for the lane controller's decision, or held
 * until the shooter answers. While a zero is held, later shots wait in a queue, and a decision
 * lets them through in order until the next zero. The expected lists are read from the service's
 * state after each send, so the order of the sends is part of each scenario. Later cases cover
 * voids, overrides, reject notices and the recovery of missed shots after a dropped link.
 */
#include "lane_display/tests/display_link_fixture.h"
#include "platform/one_shot_gate.h"
#include "platform/preference_store.h"
#include "tests/support/log_capture.h"
#include "tests/support/sqlite_tool.h"
#include "training/tests/session_fixture.h"
#include "training/zero_review_log.h"

#include <QTemporaryDir>
#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex::lane_display;
using namespace tarvex::lane_display::test;
using tarvex::Json;
using tarvex::OneShotGate;
using tarvex::test::LogCapture;
using tarvex::test::spinFor;
using tarvex::test::waitUntil;

namespace
{

// Base timestamp in milliseconds. Shot i is stamped i * 1000 later, so shot 2 carries
// 1765000002000 and no two indexes share a time.
constexpr qint64 kShotMs = 1765000000000;

// A 0.0 (off the face) and a scoring shot, as the target reports them.
QByteArray zeroShot(int i)
{
    // Each zero has the same x of 60, which is how the expected lists show where an accepted zero
    // landed. The N of 11 is checked again in the prompt's sensors and in the review log. The
    // closing newline ends the message, so several can be sent together.
    return "{\"x\":60,\"y\":0,\"ts\":" + QByteArray::number(kShotMs + i * 1000)
        + ",\"N\":11,\"E\":12,\"T\":21.5}\n";
}

// The x doubles as the shot's identity: tests give each shot its own value and read it back
// through xsOf.
QByteArray scoringShot(int i, double x)
{
    return shotLine(x, 0, kShotMs + i * 1000) + "\n";
}

// Keeps the order of the shots, so one comparison checks which shots were applied, how many there
// are and their sequence.
QList<double> xsOf(const QList<tarvex::training::Shot>& shots)
{
    QList<double> xs;
    for (const auto& shot : shots) {
        xs.append(shot.x);
    }
    return xs;
}

// The shooter's dialog: each question waits until the test answers it.
struct Shooter {
    // The three lists run in parallel: prompt n waits on gate n and takes answer n.
    QList<ZeroReviewPrompt> prompts;
    QList<std::shared_ptr<OneShotGate>> open;
    QList<ZeroShotDecision> answers;

    DisplayStateService::ZeroDecisionPrompt hook()
    {
        // The coroutine reads the captured this from the lambda object even after it resumes, so
        // that object has to stay alive while a question is open. A copied Shooter would not
        // receive the prompts, as the pointer still names the first one.
        return [this](ZeroReviewPrompt prompt) -> QCoro::Task<ZeroShotDecision> {
            prompts.append(prompt);
            // Shared between the list and the suspended coroutine, so either may let go of it
            // first.
            const auto gate = std::make_shared<OneShotGate>();
            open.append(gate);
            // Taken before the wait, because another prompt may be appended meanwhile and
            // prompts.size() would then point at the wrong answer.
            const auto asked = prompts.size() - 1;
            co_await gate->wait();
            // The acceptZero default applies if the gate opens with no answer stored at this
            // index. answer() stores first, so its decision is the one returned.
            co_return answers.value(asked, ZeroShotDecision::acceptZero);
        };
    }

    // Answers the oldest question not yet answered. The prompt must already have arrived, since
    // at() needs an existing gate; tests therefore wait for the prompt count first.
    void answer(ZeroShotDecision decision)
    {
        // Appending comes before opening, as the coroutine may resume inside open() and read the
        // list at once. For the first answer the size becomes 1 and gate 0 is opened.
        answers.append(decision);
        open.at(answers.size() - 1)->open();
    }
};

// A tablet whose controller answered its ping: verified.
// A tablet whose controller is verified, on a lane of a relay unless told it is a practice lane.
struct VerifiedLink {
    explicit VerifiedLink(bool relay = true)
    {
        // A QVERIFY here would leave only the constructor, not the test, so the result is kept for
        // each test to check.
        connected = link.connect();
        link.send({ kEchoLane3,
            relayLine("SESSION_CONFIG", 3,
                relay ? "{\"isCompetition\":true}"
                      : "{\"isCompetition\":false,\"session\":{\"type\":\"practice\"}}"),
            relayLine("DISPLAY_PONG", 3) });
    }
    DisplayLink link;
    bool connected = false;
};

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// one it is named after. Each test builds its own link, so no shots or reviews carry over.
class tst_DisplayZeroReview : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aPracticeLaneZeroIsShownAtOnce()
    {
        VerifiedLink v(false);
        QVERIFY(v.connected);
        QVERIFY(v.link.state().controllerVerified);
        v.link.send({ zeroShot(0), scoringShot(1, 1) });
        // The controller records a practice lane's zero without a review: nothing waits for one.
        QCOMPARE(xsOf(v.link.state().matchShots), (QList<double> { 60, 1 }));
        QVERIFY(!v.link.state().zeroReviewActive);
    }

    void controllerReviewHoldsTheZeroAndQueuesLaterShots_data()
    {
        // The decision is the raw text sent by the controller, applied lists the x values expected
        // afterwards, and shown is the decision the state should report.
        QTest::addColumn<QByteArray>("decision");
        QTest::addColumn<QList<double>>("applied");
        QTest::addColumn<QString>("shown");
        QTest::newRow("accept") << QByteArray("accept") << QList<double> { 60, 1, 2 } << "accept";
        QTest::newRow("reshoot") << QByteArray("reshoot") << QList<double> { 1, 2 } << "reshoot";
        // A word that is not recognised must not record a zero: "acept" drops the held shot just
        // as "reshoot" does, and the queued 1 and 2 still count.
        QTest::newRow("misspelt counts as reshoot")
            << QByteArray("acept") << QList<double> { 1, 2 } << "reshoot";
    }

    void controllerReviewHoldsTheZeroAndQueuesLaterShots()
    {
        QFETCH(QByteArray, decision);
        QFETCH(QList<double>, applied);
        QFETCH(QString, shown);
        VerifiedLink v;
        QVERIFY(v.connected);
        QVERIFY(v.link.state().controllerVerified);
        v.link.send({ zeroShot(0) });
        QVERIFY(v.link.state().matchShots.isEmpty());
        QVERIFY(v.link.state().zeroReviewActive);
        // No shot is recorded yet, so the held zero would become shot 1.
        QCOMPARE(v.link.state().zeroReviewShotNumber, std::optional<int>(1));
        v.link.send({ scoringShot(1, 1), scoringShot(2, 2) });
        // Only the two later shots are counted; the held zero is kept apart from the queue.
        QCOMPARE(v.link.service->reviewQueueLength(), 2);
        QVERIFY(v.link.state().matchShots.isEmpty());
        // A controller hold on top is ignored.
        v.link.send({ relayLine("ZERO_REVIEW_HOLD", 3, "{\"shotNum\":9}") });
        // The number stays 1, not 9, so a hold message cannot relabel the review already running
        // on the tablet.
        QCOMPARE(v.link.state().zeroReviewShotNumber, std::optional<int>(1));

        v.link.send({ relayLine("ZERO_REVIEW_RESOLVED", 3, "{\"decision\":\"" + decision + "\"}") });
        // An accepted zero goes in ahead of the queue, giving 60, 1, 2. A reshoot leaves just 1,
        // 2.
        QCOMPARE(xsOf(v.link.state().matchShots), applied);
        QVERIFY(!v.link.state().zeroReviewActive);
        QCOMPARE(v.link.state().zeroReviewDecision, std::optional<QString>(shown));
        // The reshoot notice keeps its number until dismissed.
        QCOMPARE(v.link.state().zeroReviewShotNumber.has_value(), shown == QLatin1String("reshoot"));
        // After an accept only the decision is left to clear; after a reshoot, both the number and
        // the decision are.
        v.link.service->dismissReshootNotice();
        QVERIFY(!v.link.state().zeroReviewShotNumber && !v.link.state().zeroReviewDecision);
    }

    void queuedZeroIsHeldAgainWithTheNextNumber()
    {
        VerifiedLink v;
        QVERIFY(v.connected);
        v.link.send({ zeroShot(0), scoringShot(1, 1), zeroShot(2), scoringShot(3, 3) });
        QCOMPARE(v.link.service->reviewQueueLength(), 3);
        v.link.send({ relayLine("ZERO_REVIEW_RESOLVED", 3, "{\"decision\":\"accept\"}") });
        // Draining stops at the second zero: 60 and 1 become shots 1 and 2, the zero is held as
        // number 3, and the shot behind it stays queued.
        QCOMPARE(xsOf(v.link.state().matchShots), QList<double>({ 60, 1 }));
        QVERIFY(v.link.state().zeroReviewActive);
        QCOMPARE(v.link.state().zeroReviewShotNumber, std::optional<int>(3));
        QVERIFY(v.link.service->holdsZeroShot());
        QCOMPARE(v.link.service->reviewQueueLength(), 1);
        v.link.send({ relayLine("ZERO_REVIEW_RESOLVED", 3, "{\"decision\":\"reshoot\"}") });
        // The second zero is dropped and the last shot follows directly, without another review.
        QCOMPARE(xsOf(v.link.state().matchShots), QList<double>({ 60, 1, 3 }));
        QVERIFY(!v.link.state().zeroReviewActive);
    }

    void controllerHeldReviewOnlyLightsTheOverlay()
    {
        VerifiedLink v;
        QVERIFY(v.connected);
        LogCapture log;
        // The number 4 comes from the message, as the tablet has no held shot of its own to count
        // from.
        v.link.send({ relayLine("ZERO_REVIEW_HOLD", 3, "{\"shotNum\":4}") });
        QVERIFY(v.link.state().zeroReviewActive);
        QCOMPARE(v.link.state().zeroReviewShotNumber, std::optional<int>(4));
        v.link.send({ scoringShot(1, 1) });
        v.link.send({ relayLine("ZERO_REVIEW_RESOLVED", 3, "{\"decision\":\"accept\"}") });
        QVERIFY(log.contains(QStringLiteral("accept with no stashed shot")));
        // Accepting finds no zero to add, so the list holds just the scoring shot sent during the
        // hold.
        QCOMPARE(xsOf(v.link.state().matchShots), QList<double>({ 1 }));
        QVERIFY(!v.link.state().zeroReviewActive);
    }

    void standalonePracticeAsksTheShooterForEachZero()
    {
        tarvex::training::test::SessionFixture db;
        // The database, table and writer are declared before the link, so they are destroyed after
        // the service that was given a pointer to the writer.
        tarvex::training::ZeroReviewLog table(db.helper.get());
        ZeroReviewLogWriter writer(table);
        StandaloneLink s;
        QVERIFY(s.connected);
        Shooter shooter;
        s.link.service->zeroDecisionPrompt = shooter.hook();
        s.link.service->setZeroReviewLog(&writer);
        s.link.service->setPaperSettings(PaperSettingsSnapshot { true, 200, 3, 4 });

        s.link.send({ zeroShot(0), zeroShot(1), scoringShot(2, 2) });
        QVERIFY(waitUntil([&] { return shooter.prompts.size() == 1; }, 2000));
        QCOMPARE(shooter.prompts.first().shotNumber, 1);
        QCOMPARE(shooter.prompts.first().sensors.n, std::optional<qint64>(11));
        QVERIFY(s.link.service->soloReviewOpen());
        // The first zero is in front of the shooter, so the second zero and the scoring shot make
        // up the two waiting.
        QCOMPARE(s.link.service->soloReviewQueueLength(), 2);
        QVERIFY(s.link.state().matchShots.isEmpty());

        shooter.answer(ZeroShotDecision::reshoot);
        QVERIFY(waitUntil([&] { return shooter.prompts.size() == 2; }, 2000));
        // A reshoot uses up no shot number, so the second zero is also asked about as shot 1.
        QCOMPARE(shooter.prompts.at(1).shotNumber, 1);
        QVERIFY(s.link.state().matchShots.isEmpty());
        shooter.answer(ZeroShotDecision::acceptZero);
        QVERIFY(waitUntil([&] { return s.link.state().matchShots.size() == 2; }, 2000));
        QCOMPARE(xsOf(s.link.state().matchShots), QList<double>({ 60, 2 }));
        QVERIFY(!s.link.service->soloReviewOpen());

        const QString rows = tarvex::test::sqliteRead(db.path(),
            QStringLiteral("SELECT mode, lane, shotNumber, decision, sensorN, paperMode FROM zero_review_log "
                           "ORDER BY id"));
        // Each decision leaves its own row, including the reshoot whose shot never reached the
        // match. Both rows carry shot number 1 for that reason.
        QCOMPARE(rows, QStringLiteral("solo|3|1|RESHOOT|11|V1\nsolo|3|1|ACCEPT_ZERO|11|V1"));
    }

    void zeroOfA25mEventIsAppliedAtOnce()
    {
        StandaloneLink s;
        QVERIFY(s.connected);
        Shooter shooter;
        s.link.service->zeroDecisionPrompt = shooter.hook();
        s.link.service->updateDisplayState([](DisplayState& state) {
            state.event = EventConfig { QStringLiteral("rapidFire25m"), {}, 25, {} };
        });
        s.link.send({ "{\"x\":400,\"y\":0,\"ts\":1765000000000}\n" });
        QCOMPARE(s.link.state().matchShots.size(), 1);
        // Proves that the shot really scored zero on this event; otherwise the missing prompt
        // would show nothing.
        QCOMPARE(s.link.state().matchShots.first().decimalScore, 0.0);
        QVERIFY(shooter.prompts.isEmpty());
    }

    void answerAfterASessionConfigIsDiscarded()
    {
        StandaloneLink s;
        QVERIFY(s.connected);
        Shooter shooter;
        s.link.service->zeroDecisionPrompt = shooter.hook();
        s.link.send({ zeroShot(0), scoringShot(1, 1) });
        QVERIFY(waitUntil([&] { return shooter.prompts.size() == 1; }, 2000));
        LogCapture log;
        // The configuration arrives while the question is still open and takes the display out of
        // standalone mode, so the answer below belongs to a session that has ended.
        s.link.send({ relayLine("SESSION_CONFIG", 3, "{\"shooter\":{\"name\":\"New\"}}") });
        QCOMPARE(s.link.state().mode, DisplayMode::configured);
        QVERIFY(!s.link.service->standaloneMode());
        shooter.answer(ZeroShotDecision::acceptZero);
        QVERIFY(
            waitUntil([&] { return log.contains(QStringLiteral("solo zero decision discarded")); }, 2000));
        // Gives a shot applied late the time to show up before the list is checked as empty.
        spinFor(30);
        QVERIFY(s.link.state().matchShots.isEmpty());
        // The scoring shot that waited behind the zero is dropped as well, not carried into the
        // new session.
        QCOMPARE(s.link.service->soloReviewQueueLength(), 0);
    }

    void shotVoidKeepsShootOffRecords_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("records");
        // Indexes count from 0, so 9 names the tenth shot and leaves nine. Index 10 names none: no
        // shot goes and no shoot-off record is made.
        QTest::newRow("last of ten") << 9 << 9 << 1;
        QTest::newRow("past the end") << 10 << 10 << 0;
    }

    void shotVoidKeepsShootOffRecords()
    {
        QFETCH(int, index);
        QFETCH(int, left);
        QFETCH(int, records);
        VerifiedLink v;
        QVERIFY(v.connected);
        QByteArray shots;
        for (int i = 0; i < 10; ++i) {
            shots += scoringShot(i, 1 + i * 0.1);
        }
        v.link.send({ shots });
        v.link.send({ relayLine("SHOT_VOID", 3,
            "{\"shotIndex\":" + QByteArray::number(index)
                + ",\"kind\":\"shootOff\",\"afterShot\":10,\"round\":1.7,\"score\":9.5}") });
        QCOMPARE(v.link.state().matchShots.size(), left);
        QCOMPARE(v.link.state().shootOffs.size(), records);
        if (records > 0) {
            // The round sent as 1.7 reads back as 1, while the score keeps its fraction.
            QCOMPARE(v.link.state().shootOffs.first()["round"].get<int>(), 1);
            QCOMPARE(v.link.state().shootOffs.first()["score"].get<double>(), 9.5);
        }
    }

    void blackBoxRecoversWhatTheTabletMissed()
    {
        DisplayServiceTiming timing = fastDisplayTiming();
        // A short first delay brings the link back well within the 3000 ms wait below.
        timing.link.reconnectFirstMs = 20;
        DisplayLink link(timing);
        QVERIFY(link.connect());
        link.target.setReply(QStringLiteral("SET_COMP"), Json { { "ACK", "SET_COMP" }, { "OK", true } });
        link.target.setReply(QStringLiteral("COMP_PHASE"), Json { { "ACK", "COMP_PHASE" } });
        // The scripted answer says the target holds three match shots and that 2 and 3 are
        // missing, which fits a tablet that has recorded only the first.
        link.target.setReply(QStringLiteral("COMP_CHECK"),
            Json { { "ACK", "COMP_CHECK" }, { "SYNCED", false }, { "ESP_MATCH", 3 }, { "ESP_SIGHT", 0 },
                { "MISSING", Json::array({ 2, 3 }) } });
        link.target.setReply(QStringLiteral("COMP_SHOTS"), Json { { "ACK", "COMP_SHOTS" }, { "SENT", 2 } });
        QTemporaryDir home;
        tarvex::PreferenceStore preferences(home.filePath(QStringLiteral("prefs.ini")));
        DisplayStateService* service = link.service.get();
        auto blackBox = std::make_unique<tarvex::target::TargetBlackBoxLink>(
            [service](const Json& command) { return service->connection().sendJson(command); },
            QStringLiteral("AA:BB:CC:00:00:03"), preferences, QStringLiteral("PracBlackBox"),
            tarvex::target::BlackBoxTiming { 500, 500 });
        // Taken before the move, since the service owns the object afterwards and the test still
        // has to start it and query it.
        tarvex::target::TargetBlackBoxLink* attached = blackBox.get();
        service->attachBlackBoxLink(std::move(blackBox));
        const auto started = tarvex::storage::test::run(attached->start(tarvex::target::BlackBoxStart {}));
        QVERIFY(started->done && started->value.value_or(false));
        QVERIFY(attached->armed());
        link.send({ scoringShot(0, 1) });
        QCOMPARE(link.state().matchShots.size(), 1);

        LogCapture log;
        // Clears the earlier traffic, so the COMP_CHECK found below must have been sent after this
        // point.
        link.target.clearReceived();
        link.target.closeNewestClient();
        QVERIFY(waitUntil([&] { return log.contains(QStringLiteral("Black Box recovered 2 shots")); }, 3000));
        // Compared as exact text, so key order and spacing matter. MATCH is 1 because one shot was
        // recorded before the drop.
        QVERIFY(link.target.receivedLines().contains(
            QStringLiteral("{\"COMP_CHECK\":1,\"MATCH\":1,\"SIGHT\":0}")));
        // The target streams the missing shots; one it sends twice counts once.
        link.send({ "{\"CS\":{\"N\":2,\"X\":2,\"Y\":0,\"TS\":1765000001000}}\n"
                    "{\"CS\":{\"N\":3,\"X\":3,\"Y\":0,\"TS\":1765000002000}}\n"
                    "{\"CS\":{\"N\":2,\"X\":2,\"Y\":0,\"TS\":1765000001000}}\n" });
        // The third line repeats N 2 and adds nothing, so the result is 1, 2, 3 and not four
        // shots.
        QCOMPARE(xsOf(link.state().matchShots), QList<double>({ 1, 2, 3 }));
        QVERIFY(!log.contains(QStringLiteral("Unhandled JSON")));
    }

    void overridesAndRejectNotices()
    {
        VerifiedLink v;
        QVERIFY(v.connected);
        v.link.send({ scoringShot(0, 1) + scoringShot(1, 2) });
        v.link.send(
            { relayLine("SHOT_OVERRIDE", 3, "{\"shotIndex\":1,\"new_shot\":{\"x\":5,\"decimalScore\":7.5}}"),
                relayLine("SHOT_OVERRIDE", 3, "{\"shotIndex\":2,\"new_shot\":{\"x\":6}}") });
        // Index 1 replaces the second shot, turning 2 into 5. Index 2 is past the end, and the
        // override is ignored rather than added as a new shot.
        QCOMPARE(xsOf(v.link.state().matchShots), QList<double>({ 1, 5 }));
        QCOMPARE(v.link.state().matchShots.at(1).decimalScore, 7.5);

        // Every notice shown, as the state changes: a notice lasts 60 ms here, and a starved loop can
        // run its clearing timer before a read after the send.
        QStringList shown;
        connect(v.link.service.get(), &DisplayStateService::stateChanged, this, [&] {
            const std::optional<QString> reason = v.link.state().rejectReason;
            // Other state changes can fire while a notice is up, so a repeated text is listed
            // once. Two notices in a row need different texts to be counted apart.
            if (reason && (shown.isEmpty() || shown.last() != *reason)) {
                shown << *reason;
            }
        });
        const auto cleared = [&] { return !v.link.state().rejectReason.has_value(); };
        v.link.send({ relayLine("SHOT_REJECTED", 3) });
        QVERIFY(waitUntil([&] { return !shown.isEmpty(); }, 1000));
        // A rejection without a reason is shown with this default text.
        QCOMPARE(shown, QStringList({ QStringLiteral("Sensor error") }));
        // The notice's own timer clears the text.
        QVERIFY(waitUntil(cleared, 1000));
        v.link.send({ relayLine("SHOT_REJECTED", 3, "{\"reason\":\"Double\"}") });
        QVERIFY(waitUntil([&] { return shown.size() == 2; }, 1000));
        QCOMPARE(shown, QStringList({ QStringLiteral("Sensor error"), QStringLiteral("Double") }));
        QVERIFY(waitUntil(cleared, 1000));
    }
};

// The class has Q_OBJECT in a .cpp file, so the generated moc file is included here, after the
// full class definition.
TARVEX_TEST_GUILESS_MAIN(tst_DisplayZeroReview)
#include "tst_display_zero_review.moc"
