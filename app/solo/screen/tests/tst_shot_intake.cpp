/*
 * Follows single shots through the screen's intake: the gates that refuse them, the review of a
 * zero, the recording, the step of the current mode and the save. Tests either start handleShot
 * and look at it while it is suspended, or fire a shot through the fixture and read the outcome.
 * Results are checked in the recorded scores, the target log the user sees, the captured program
 * log and the database. The zero review is replaced by a prompt that the test answers, which lets
 * later shots arrive while it is open. The fixture is new for every test and every data row.
 */
#include "flow_fixture.h"
#include "tests/support/fake_target.h"
#include "tests/support/log_capture.h"

#include <QSignalSpy>
#include <QTest>
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::solo;
using namespace tarvex::solo::test;
using training::EventType;
using training::MatchMode;
using training::MatchPhase;

// Lets the decision be used as a column type in the test tables.
Q_DECLARE_METATYPE(tarvex::solo::ZeroReviewDecision)

namespace
{

// A review answered when the test says so.
struct HeldReview {
    // Set when the prompt is called; tests wait for it to know that the review is open.
    bool asked = false;
    // Empty means undecided. The test fills it to let the review end.
    std::optional<ZeroReviewDecision> answer;
    // A copy of what the intake asked, for checks on its content.
    ZeroReviewRequest request;
};

// The request comes by value, because a reference could dangle once the coroutine suspends. The
// review is held by pointer and must therefore live until the answer has been given.
QCoro::Task<std::optional<ZeroReviewDecision>> waitForAnswer(HeldReview* held, ZeroReviewRequest request)
{
    held->asked = true;
    held->request = request;
    while (!held->answer) {
        // Sleeping hands control back to the event loop, so other shots and updates run while the
        // review waits.
        co_await QCoro::sleepFor(std::chrono::milliseconds(2));
    }
    co_return held->answer;
}

} // namespace

class tst_ShotIntake : public QObject
{
    Q_OBJECT

    std::unique_ptr<FlowFixture> f;

    // A 60-shot match whose first shot, a zero, waits in its review for the test's answer.
    HomeScreenController& openWithZeroInReview(HeldReview& held, std::shared_ptr<storage::test::Started<void>>& zero)
    {
        const players::Player player = f->storePlayer();
        HomeScreenController& screen = f->open(FlowFixture::preset(MatchMode::match60, 60), nullptr, player);
        // The prompt must be in place before the shot, since the intake asks during handleShot.
        screen.shotIntake().setZeroReviewPrompt(
            [&held](ZeroReviewRequest request) { return waitForAnswer(&held, std::move(request)); });
        zero = start(screen.shotIntake().handleShot(FlowFixture::shot(0.0)));
        // The result is not checked here: QVERIFY leaves with a plain return, which does not fit a
        // function returning a reference. Callers verify held.asked themselves.
        tarvex::test::waitUntil([&held] { return held.asked; });
        return screen;
    }

private Q_SLOTS:
    void init() { f = std::make_unique<FlowFixture>(); }
    void cleanup() { f.reset(); }

    // One redraw per shot, whatever the shot changed on its way: the series, the pager, the totals.
    void aShotRedrawsTheScreenOnce_data()
    {
        QTest::addColumn<MatchMode>("mode");
        QTest::addColumn<bool>("sighting");
        QTest::addColumn<int>("shotsBefore");
        QTest::newRow("sighting shot") << MatchMode::match60 << true << 0;
        QTest::newRow("match shot") << MatchMode::match60 << false << 3;
        // Nine shots before make this the tenth: the series is full, but the current series does
        // not change yet.
        QTest::newRow("the shot that fills a series") << MatchMode::match40 << false << 9;
        // The eleventh shot is the one that moves the screen to the next series, and the only row
        // in which currentSeriesChanged is expected.
        QTest::newRow("the first shot of the next series") << MatchMode::match40 << false << 10;
        QTest::newRow("practice: a new series") << MatchMode::practice << false << 9;
    }
    void aShotRedrawsTheScreenOnce()
    {
        QFETCH(MatchMode, mode);
        QFETCH(bool, sighting);
        QFETCH(int, shotsBefore);
        const players::Player player = f->storePlayer();
        // The match has 60 shots in every row, also for match40, so no row comes near its limit.
        HomeScreenController& screen = f->open(FlowFixture::preset(mode, 60, sighting), nullptr, player);
        QCOMPARE(screen.state.phase == MatchPhase::sighting, sighting);
        for (int i = 0; i < shotsBefore; ++i) {
            run(screen.shotIntake().handleShot(FlowFixture::shot(9.0)));
        }
        // The spies start after the preparatory shots, so they count the last shot alone.
        QSignalSpy changed(&screen, &HomeScreenController::changed);
        QSignalSpy seriesChanged(&screen, &HomeScreenController::currentSeriesChanged);
        auto shot = start(screen.shotIntake().handleShot(FlowFixture::shot(9.5)));
        // No event loop runs between start and this check, so an ordinary shot must go through
        // without suspending.
        QVERIFY(shot->done);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(screen.match().allShotCount(), shotsBefore + 1);
        QCOMPARE(seriesChanged.size(), shotsBefore == 10 ? 1 : 0);
        // Updates are held back while a shot is processed to merge them into one; a hold left
        // behind would stop later redraws.
        QVERIFY(!screen.match().updatesHeld());
    }

    // A review that waits lets the screen's updates through: the screen is not frozen meanwhile.
    void aWaitingReviewHoldsNoUpdate()
    {
        HeldReview held;
        std::shared_ptr<storage::test::Started<void>> zero;
        HomeScreenController& screen = openWithZeroInReview(held, zero);
        QVERIFY(held.asked);
        QVERIFY(!screen.match().updatesHeld());
        QSignalSpy changed(&screen, &HomeScreenController::changed);
        // The signal must come during the call itself; an update held until the review ends would
        // leave the count at 0.
        screen.requestUpdate();
        QCOMPARE(changed.size(), 1);
        held.answer = ZeroReviewDecision::acceptZero;
        QVERIFY(tarvex::test::waitUntil([&] { return zero->done; }));
        QVERIFY(!screen.match().updatesHeld());
        // Only the decision puts the zero into the series.
        QCOMPARE(f->matchScores(), QList<double> { 0.0 });
    }

    void shotsDuringZeroReviewAreRecordedAtOnce_data()
    {
        QTest::addColumn<ZeroReviewDecision>("decision");
        QTest::addColumn<QList<double>>("recorded");
        QTest::addColumn<QString>("logLine");
        // An accepted zero lands after the shots that overtook it, because it is recorded at the
        // time of the decision and not at the time it was fired.
        QTest::newRow("accept") << ZeroReviewDecision::acceptZero << QList<double> { 9.1, 8.2, 0.0 }
                                << QStringLiteral("0.0 confirmed as a real miss");
        QTest::newRow("reshoot") << ZeroReviewDecision::reshoot << QList<double> { 9.1, 8.2 }
                                 << QStringLiteral(
                                        "Reshoot granted — 0.0 discarded. Check earthing & paper setting.");
    }
    void shotsDuringZeroReviewAreRecordedAtOnce()
    {
        QFETCH(ZeroReviewDecision, decision);
        QFETCH(QList<double>, recorded);
        QFETCH(QString, logLine);
        const players::Player player = f->storePlayer();
        HomeScreenController& screen = f->open(FlowFixture::preset(MatchMode::match60, 60), nullptr, player);
        HeldReview held;
        screen.shotIntake().setZeroReviewPrompt(
            [&held](ZeroReviewRequest request) { return waitForAnswer(&held, std::move(request)); });

        tarvex::test::LogCapture log;
        // The three flags are, in order, virtual, from the dev tool and injected. All are off, so
        // the zero counts as a real one from the target. The sensor values are followed below: N
        // into the request, W into the database row.
        auto zero = start(screen.shotIntake().handleShot(FlowFixture::shot(0.0),
            ShotOrigin { false, false, false,
                Json { { "N", 120 }, { "E", 80 }, { "S", 95 }, { "W", 101 }, { "T", 21.5 } } }));
        QVERIFY(tarvex::test::waitUntil([&held] { return held.asked; }));
        QVERIFY(screen.shotIntake().zeroReviewActive());
        // Both are started without waiting, while the zero is still suspended in its review.
        auto second = start(screen.shotIntake().handleShot(FlowFixture::shot(9.1)));
        auto third = start(screen.shotIntake().handleShot(FlowFixture::shot(8.2)));
        // Recorded while the dialog is still open; only the zero waits for its decision.
        QVERIFY(tarvex::test::waitUntil([&] { return second->done && third->done; }));
        QVERIFY(screen.shotIntake().zeroReviewActive());
        QVERIFY(screen.shotIntake().queuedShots().isEmpty());
        QCOMPARE(log.count(QStringLiteral("[_handleShot] queued shot during zero review")), 0);
        QCOMPARE(f->matchScores(), (QList<double> { 9.1, 8.2 }));
        // The zero is reviewed as shot 1, as nothing was recorded when it came in.
        QCOMPARE(held.request.shotNumber, 1);
        QCOMPARE(held.request.sensorN, std::optional<qint64>(120));

        held.answer = decision;
        QVERIFY(tarvex::test::waitUntil([&] { return zero->done; }));
        QCOMPARE(f->matchScores(), recorded);
        QVERIFY(!screen.shotIntake().zeroReviewActive());
        QVERIFY(screen.shotIntake().queuedShots().isEmpty());
        QVERIFY(screen.state.targetLog.join(QLatin1Char('\n')).contains(logLine));

        const QList<Json> rows = f->db->query(QStringLiteral("zero_review_log"));
        // A review leaves exactly one row whatever the decision, so a discarded zero can still be
        // traced.
        QCOMPARE(rows.size(), 1);
        const Json& row = rows.first();
        QCOMPARE(
            QString::fromStdString(row["decision"].get<std::string>()), zeroReviewDecisionName(decision));
        QCOMPARE(QString::fromStdString(row["mode"].get<std::string>()), QStringLiteral("solo"));
        QCOMPARE(QString::fromStdString(row["sessionId"].get<std::string>()), screen.state.sessionId);
        QCOMPARE(QString::fromStdString(row["eventType"].get<std::string>()), QStringLiteral("airPistol10m"));
        QCOMPARE(row["sensorW"].get<qint64>(), 101);
        // The time differs from run to run, so only its type is checked.
        QVERIFY(row["decisionTs"].is_number());
    }

    // The review is open when the screen closes: every shot that came meanwhile is in the database.
    void quittingDuringZeroReviewLosesNoShot()
    {
        HeldReview held;
        std::shared_ptr<storage::test::Started<void>> zero;
        HomeScreenController& screen = openWithZeroInReview(held, zero);
        QVERIFY(held.asked);
        const QList<double> scores { 9.1, 8.2, 10.4, 7.7, 9.9 };
        for (double score : scores) {
            // The returned handle is dropped, so the test learns that the shots were stored only
            // by polling the database.
            screen.shotIntake().handleShot(FlowFixture::shot(score));
        }
        // Copied, because the query below also runs after the screen has been destroyed.
        const QString sessionId = screen.state.sessionId;
        const auto storedScores = [this, &sessionId] {
            QList<double> stored;
            // The result is compared with a list in firing order, so the rows must be sorted to
            // match it.
            for (const Json& row : f->db->rawQuery(QStringLiteral(
                     "SELECT sh.decimalScore FROM shots sh JOIN series se ON sh.seriesId = se.id "
                     "WHERE se.sessionId = ? ORDER BY sh.id"),
                     { Json(sessionId) })) {
                stored.append(row["decimalScore"].get<double>());
            }
            return stored;
        };
        // The wait looks only at the number of rows; values and order are compared after closing.
        QVERIFY(tarvex::test::waitUntil([&] { return storedScores().size() == scores.size(); }));
        QVERIFY(screen.shotIntake().zeroReviewActive());

        f->screen->disposeHomeScreen();
        // From here on the reference screen is dangling. Only the fixture's database, the held
        // review and the started task may still be used.
        f->screen.reset();
        tarvex::test::spinFor(20);
        // The undecided zero is not among the stored shots, so the five scores stand alone.
        QCOMPARE(storedScores(), scores);
        // The answer arrives when the screen is already gone, and the suspended shot must still
        // run to its end.
        held.answer = ZeroReviewDecision::acceptZero;
        tarvex::test::spinFor(20);
        QVERIFY(zero->done);
    }

    void zeroWithoutReviewWhenNotTenMetreOrInjected_data()
    {
        QTest::addColumn<int>("event");
        QTest::addColumn<bool>("injected");
        // An injected zero skips the review even on a 10 m event; on 25 m and 50 m a zero from the
        // target skips it too.
        QTest::newRow("injected on 10 m") << static_cast<int>(EventType::airPistol10m) << true;
        QTest::newRow("25 m event") << static_cast<int>(EventType::sportsPistol25m) << false;
        QTest::newRow("50 m event") << static_cast<int>(EventType::rifleProne50m) << false;
    }
    void zeroWithoutReviewWhenNotTenMetreOrInjected()
    {
        QFETCH(int, event);
        QFETCH(bool, injected);
        HomeScreenController& screen
            = f->open(FlowFixture::preset(MatchMode::match60, 60), nullptr, f->storePlayer(EventType(event)));
        bool asked = false;
        screen.shotIntake().setZeroReviewPrompt(
            [&asked](ZeroReviewRequest) -> QCoro::Task<std::optional<ZeroReviewDecision>> {
                asked = true;
                // Choosing reshoot makes a wrong call visible twice: asked would be set, and the
                // zero would be missing from the scores.
                co_return ZeroReviewDecision::reshoot;
            });
        f->fire(0.0, ShotOrigin { false, false, injected, std::nullopt });
        QVERIFY(!asked);
        QCOMPARE(f->matchScores(), QList<double> { 0.0 });
        QVERIFY(f->db->query(QStringLiteral("zero_review_log")).isEmpty());
    }

    // The gate column is only a key for the branch in the test body. An empty line means that no
    // program log entry is checked for that row.
    void gatesRefuseShots_data()
    {
        QTest::addColumn<QString>("gate");
        QTest::addColumn<bool>("isVirtual");
        QTest::addColumn<bool>("fromDevTool");
        QTest::addColumn<bool>("recorded");
        QTest::addColumn<QString>("line");
        QTest::newRow("virtual playback blocks target shots")
            << "playback" << false << false << false
            << "[_handleShot] BLOCKED: hardware shot during virtual playback";
        QTest::newRow("virtual playback lets virtual shots pass")
            << "playback" << true << false << true << "";
        QTest::newRow("dev tool blocks target shots")
            << "devtool" << false << false << false
            << "[_handleShot] BLOCKED: hardware shot during dev tool firing";
        QTest::newRow("dev tool shots pass") << "devtool" << false << true << true << "";
        QTest::newRow("complete refuses all") << "complete" << false << false << false << "";
    }
    void gatesRefuseShots()
    {
        QFETCH(QString, gate);
        QFETCH(bool, isVirtual);
        QFETCH(bool, fromDevTool);
        QFETCH(bool, recorded);
        QFETCH(QString, line);
        HomeScreenController& screen = f->open(FlowFixture::preset(MatchMode::match60, 60));
        if (gate == QLatin1String("playback")) {
            // This is the switch behind the "playback" rows: while it is on, only shots flagged as
            // virtual get through.
            screen.shotIntake().setChallengeSettingUp(true);
        } else if (gate == QLatin1String("devtool")) {
            screen.shotIntake().setDevToolFiring(true);
        } else {
            screen.state.phase = MatchPhase::complete;
        }
        tarvex::test::LogCapture log;
        f->fire(9.9, ShotOrigin { isVirtual, fromDevTool, false, std::nullopt });
        QCOMPARE(f->matchScores().size(), recorded ? 1 : 0);
        if (!line.isEmpty()) {
            QVERIFY(log.contains(line));
        }
        // A finished match gives its reason in the target log, not in the program log, so it needs
        // a check of its own.
        if (gate == QLatin1String("complete")) {
            QCOMPARE(screen.state.targetLog.last().contains(
                         QStringLiteral("Shot ignored - match is already complete")),
                true);
        }
    }

    void practiceLimitRefusesAndCompletes()
    {
        // A limit of 3 lies below the size of a series, so the limit is reached with the series
        // still open.
        HomeScreenController& screen = f->open(FlowFixture::preset(MatchMode::practice, 3));
        for (int i = 0; i < 3; ++i) {
            f->fire(9.0);
        }
        // The series is not full, so nothing has ended the session yet.
        QCOMPARE(screen.state.phase, MatchPhase::match);
        // The fourth shot does two things: it is refused, and it moves the session to complete.
        f->fire(9.0);
        QCOMPARE(f->matchScores().size(), 3);
        QVERIFY(screen.state.targetLog.join(QLatin1Char('\n'))
                    .contains(QStringLiteral("Shot ignored - maximum shot count reached (3)")));
        QCOMPARE(screen.state.phase, MatchPhase::complete);
    }

    void finalsBreakAndLoadRefuseOutsideSighting_data()
    {
        QTest::addColumn<int>("phase");
        QTest::addColumn<bool>("breakActive");
        QTest::addColumn<bool>("loadActive");
        QTest::addColumn<bool>("recorded");
        QTest::newRow("break in first stage")
            << static_cast<int>(FinalsPhase::firstStage) << true << false << false;
        QTest::newRow("load in second stage")
            << static_cast<int>(FinalsPhase::secondStage) << false << true << false;
        // In sighting both flags may be set and the shot still counts; the two rows above show
        // that either flag alone refuses a shot in a later stage.
        QTest::newRow("break in sighting stage")
            << static_cast<int>(FinalsPhase::sighting) << true << true << true;
        QTest::newRow("open window") << static_cast<int>(FinalsPhase::firstStage) << false << false << true;
    }
    void finalsBreakAndLoadRefuseOutsideSighting()
    {
        QFETCH(int, phase);
        QFETCH(bool, breakActive);
        QFETCH(bool, loadActive);
        QFETCH(bool, recorded);
        auto& hooks = f->makeHooks<FinalsModeHooks>();
        // The phase is set twice: here in the hooks, together with the two flags, and below in the
        // screen's own finals controller. Both must name the same stage.
        hooks.phase = FinalsPhase(phase);
        hooks.breakActive = breakActive;
        hooks.loadActive = loadActive;
        HomeScreenController& screen = f->open(FlowFixture::preset(MatchMode::finals, 24), &hooks);
        screen.finalsController()->moveToPhase(FinalsPhase(phase));
        f->fire(10.1);
        // A shot in the sighting stage may be kept apart from the match shots, so both lists are
        // counted.
        int shots = 0;
        for (const training::Series& series : screen.state.series) {
            shots += static_cast<int>(series.shots.size() + series.sightingShots.size());
        }
        QCOMPARE(shots, recorded ? 1 : 0);
        if (!recorded) {
            // The refusing rows set exactly one flag, so the flag determines the message.
            const QString expected = breakActive ? QStringLiteral("Shot ignored - break period active")
                                                 : QStringLiteral("Shot ignored - load command active");
            QCOMPARE(screen.state.targetLog.last().contains(expected), true);
        }
    }

    void incompatibleTargetRefusesEveryShot()
    {
        tarvex::test::FakeTarget target;
        QVERIFY(target.listen());
        Json echo = tarvex::test::FakeTarget::defaultEchoReply();
        echo["MODEL"] = 3;
        // The reply must be changed before the connection is made, as the device data is taken
        // from it.
        target.setEchoReply(echo);
        f->preferences->setInt(QStringLiteral("connection_port"), target.port());
        HomeScreenController& screen = f->open(
            FlowFixture::preset(MatchMode::match60, 60), nullptr, f->storePlayer(EventType::airPistol10m));
        // A link opened without naming the event does not check the model itself.
        run(screen.connection()->connect(
            target.host(), target.port(), training::TargetType::airPistol, std::nullopt));
        // The device data comes in after connecting. Without it there is no model to check the
        // shot against, so the test waits before firing.
        QVERIFY(tarvex::test::waitUntil(
            [&] { return screen.connection() && screen.connection()->deviceInfo(); }));

        tarvex::test::LogCapture log;
        f->fire(9.5);
        QVERIFY(f->matchScores().isEmpty());
        QVERIFY(screen.state.targetLog.join(QLatin1Char('\n'))
                    .contains(QStringLiteral("Shot ignored - device incompatible with airPistol10m")));
        QVERIFY(log.contains(
            QStringLiteral("[HomeScreen] Shot blocked: 50m Rifle does not support airPistol10m")));
    }

    void laterShotWaitsForAwaitedModeStep()
    {
        auto& hooks = f->makeHooks<FlowModeHooks>();
        // The delay makes the mode step suspend, which gives the second shot the chance to
        // overtake the first.
        hooks.catchMeStepTime = 30ms;
        HomeScreenController& screen
            = f->open(FlowFixture::preset(MatchMode::catchMe, 60), &hooks, f->storePlayer());
        auto first = start(screen.shotIntake().handleShot(FlowFixture::shot(9.1)));
        auto second = start(screen.shotIntake().handleShot(FlowFixture::shot(8.2)));
        QVERIFY(tarvex::test::waitUntil([&] { return first->done && second->done; }));
        QStringList steps;
        // The hooks log other calls too, so the list is cut down to the shot steps.
        for (const QString& call : hooks.calls) {
            if (call.startsWith(QStringLiteral("onCatchMeShot"))) {
                steps.append(call);
            }
        }
        // The second step may begin only after the first is done; interleaved steps would put
        // "8.2" before "done 9.1".
        QCOMPARE(steps,
            QStringList({ "onCatchMeShot 9.1", "onCatchMeShot done 9.1", "onCatchMeShot 8.2",
                "onCatchMeShot done 8.2" }));
        QCOMPARE(f->matchScores(), QList<double>({ 9.1, 8.2 }));
    }

    void recordingFailureStopsModeStepAndSave()
    {
        auto& hooks = f->makeHooks<FlowModeHooks>();
        HomeScreenController& screen
            = f->open(FlowFixture::preset(MatchMode::catchMe, 60), &hooks, f->storePlayer());
        // Without a series there is nowhere to put the shot, so recording fails.
        screen.state.series.clear();
        // Cleared beforehand, so that a set flag afterwards could only come from the failed shot.
        screen.state.needsSave = false;
        tarvex::test::LogCapture log;
        f->fire(9.1);
        QVERIFY(log.contains(QStringLiteral("[_handleShot] setState failed: ")));
        QVERIFY(hooks.calls.filter(QStringLiteral("onCatchMeShot")).isEmpty());
        QVERIFY(!screen.state.needsSave);
    }

    void shotIndicatorLightsOnlyWhileConnected()
    {
        HomeScreenController& screen = f->open(FlowFixture::preset(MatchMode::match60, 60));
        auto pending = start(screen.shotIntake().handleShot(FlowFixture::shot(9.0)));
        // Read before the event loop runs again: without a connection the light stays off,
        // although the shot itself is handled.
        QVERIFY(!screen.state.shotFlash);
        QVERIFY(tarvex::test::waitUntil([&] { return pending->done; }));
        screen.state.isConnected = true;
        // The match is complete, so this shot is refused, yet the light comes on: it reports a
        // signal from the target and not a recorded shot.
        screen.state.phase = MatchPhase::complete;
        pending = start(screen.shotIntake().handleShot(FlowFixture::shot(9.0)));
        QVERIFY(screen.state.shotFlash);
        // The light goes out by itself after a while, with no further shot needed.
        QVERIFY(tarvex::test::waitUntil([&] { return !screen.state.shotFlash; }));
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_ShotIntake)
#include "tst_shot_intake.moc"
