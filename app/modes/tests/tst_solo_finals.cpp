/*
 * Drives the SoloFinals engine alone, without lane or target, and checks its spoken lines, badge,
 * flags and zero shots. FinalsRun collects speech through the callback and zeros through the
 * zeroShot signal, while wait() and shot() supply the time and the shots. The timetable behind the
 * numbers is 300 s of sighting, 10 s from LOAD to START, two series of five shots in 250 s, then
 * seven series of two shots with 50 s each. Breaks last 60 s in and after the first stage and 30 s
 * in the second. Results are read right after each step, with no event loop to wait for.
 */
#include "modes/solo_finals.h"
#include "modes/tests/manual_mode_timers.h"

#include <QTest>

#include "tests/support/test_runner.h"

using tarvex::Json;
using tarvex::modes::FinalsBadge;
using tarvex::modes::finalsMedalLine;
using tarvex::modes::SoloFinals;
using tarvex::modes::SoloFinalsPhase;
using tarvex::modes::test::ManualModeTimers;

namespace
{

// One final on a hand-driven clock, with what it said and the zeros it gave.
struct FinalsRun {
    explicit FinalsRun(SoloFinalsPhase first)
        : engine([this](const QString& text) { spoken.append(text); }, timers)
    {
        // Connected before updatePhase(), which starts the phase and already speaks its opening
        // lines; a test that wants only later lines clears spoken first.
        QObject::connect(
            &engine, &SoloFinals::zeroShot, &engine, [this](const Json& map) { zeros.append(map); });
        engine.updatePhase(first);
    }
    void wait(int seconds) { timers.advanceSeconds(seconds); }
    void shot() { engine.onFinalsShotCompleted(); }
    // After a LOAD: START, then the given shots each a second apart.
    void fire(int shots)
    {
        // Covers the delay between LOAD and START, so fire(5) takes 15 s in all and fire(0) just
        // brings the START.
        wait(10);
        for (int i = 0; i < shots; ++i) {
            wait(1);
            shot();
        }
    }
    FinalsBadge badge() const { return engine.badge(); }
    int count(const QString& line) const { return static_cast<int>(spoken.count(line)); }

    ManualModeTimers timers;
    QStringList spoken;
    QList<Json> zeros;
    // Declared last because its callback appends to spoken and it runs on timers: both must be
    // built before the engine and outlive it.
    SoloFinals engine;
};

// The spoken lines of an elimination series fired in full, from its LOAD on.
QStringList eliminationSeries(int n, bool last)
{
    // Each of the two shots has its own LOAD, Start and STOP. The capitals matter, since the
    // comparison is case-sensitive: a shot fired in time ends with "STOP", a clock that runs out
    // or a skip with "Stop".
    QStringList lines { QStringLiteral("Series %1, LOAD").arg(n), "Start", "STOP", "LOAD", "Start", "STOP" };
    lines << (last ? QStringLiteral("Finals completed") : QStringLiteral("Break between elimination series"));
    return lines;
}

} // namespace

class tst_SoloFinals : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aFullFinalSpeaksTheRangeCommandsInOrder()
    {
        FinalsRun run(SoloFinalsPhase::sighting);
        QCOMPARE(run.badge(), (FinalsBadge { "Sighting", 300 }));
        // 300 - 270 leaves the 30 s at which the reminder is due.
        run.wait(270);
        QCOMPARE(run.spoken.last(), QStringLiteral("30 seconds remaining in sighting time"));
        run.wait(30);
        QCOMPARE(run.engine.phase(), SoloFinalsPhase::firstStage);
        QCOMPARE(run.badge(), (FinalsBadge { "Load", 0 }));
        run.wait(10);
        QCOMPARE(run.badge(), (FinalsBadge { "Series 1", 250 }));
        // Four seconds, a shot and five more seconds make 250 - 9 = 241, so a shot does not
        // restart the series clock.
        run.wait(4);
        run.shot();
        // A series under way shows its own clock, not LOAD.
        run.wait(5);
        QCOMPARE(run.badge(), (FinalsBadge { "Series 1", 241 }));
        // The fifth shot ends the series at once, with most of its time unused, and the break
        // starts from its full 60 s.
        for (int i = 0; i < 4; ++i) {
            run.shot();
        }
        QVERIFY(run.engine.isBreak());
        QCOMPARE(run.badge(), (FinalsBadge { "Break", 60 }));
        run.wait(60);
        QVERIFY(run.engine.loadShown());
        run.fire(5);
        QCOMPARE(run.engine.phase(), SoloFinalsPhase::secondStage);
        // The fifth shot of Series 2 has opened the second stage with a 60 s break; the 10 s after
        // it lead from LOAD to the START of the first command shot.
        run.wait(60);
        run.wait(10);
        QCOMPARE(run.badge(), (FinalsBadge { "Command shot", 50 }));
        // START of Series 3 is already out here, so its first shot comes 11 s into the 50 s clock
        // and still counts. In later rounds the 10 s inside fire() are the LOAD delay again.
        for (int series = 3; series <= 9; ++series) {
            run.fire(1);
            run.wait(30);
            run.fire(1);
            if (series < 9) {
                run.wait(30);
            }
        }
        QVERIFY(run.engine.isCompleted());
        QCOMPARE(run.badge(), (FinalsBadge { "", -1 }));

        QStringList expected { "5 minute sighting time... START", "30 seconds remaining in sighting time",
            "Stop", "First stage competition", "For the first competition series, Series 1, LOAD", "Start",
            "End of Series 1", "60-second break before Series 2", "For Series 2, LOAD", "Start",
            "End of Series 2. First stage completed.", "Second stage competition begins",
            "Break before elimination rounds" };
        for (int series = 3; series <= 9; ++series) {
            expected << eliminationSeries(series, series == 9);
        }
        QCOMPARE(run.spoken, expected);
        QVERIFY(run.zeros.isEmpty());
        // A finished final must leave no timer behind that could speak or change state later.
        QCOMPARE(run.timers.pending(), 0);
    }

    void aSeriesThatRunsOutRecordsItsMissingShots_data()
    {
        QTest::addColumn<int>("series");
        QTest::addColumn<int>("fired");
        QTest::addColumn<QStringList>("tail");
        QTest::addColumn<QList<int>>("shotIndices");
        QTest::addColumn<bool>("breakAfter");
        // Indices count from zero: three fired shots take 0 to 2, so 3 and 4 are missing. A first
        // series that runs out goes straight to the next LOAD, without the 60 s break.
        QTest::newRow("series 1 after 3 shots")
            << 1 << 3 << QStringList { "Start", "Stop", "2 shots not fired, zero", "For Series 2, LOAD" }
            << QList<int> { 3, 4 } << false;
        QTest::newRow("series 1 without a shot")
            << 1 << 0 << QStringList { "Start", "Stop", "5 shots not fired, zero", "For Series 2, LOAD" }
            << QList<int> { 0, 1, 2, 3, 4 } << false;
        // One expired clock gives up both shots of an elimination series, so the second shot gets
        // no LOAD of its own. Unlike Series 1, this leads into a break.
        QTest::newRow("an elimination series before its first shot")
            << 3 << 0
            << QStringList { "Series 3, LOAD", "Start", "Stop", "2 shots not fired, zero",
                   "Break between elimination series" }
            << QList<int> { 0, 1 } << true;
    }
    void aSeriesThatRunsOutRecordsItsMissingShots()
    {
        QFETCH(int, series);
        QFETCH(int, fired);
        QFETCH(QStringList, tail);
        QFETCH(QList<int>, shotIndices);
        QFETCH(bool, breakAfter);
        FinalsRun run(series == 1 ? SoloFinalsPhase::firstStage : SoloFinalsPhase::secondStage);
        // The second stage opens with a 60 s break, at the end of which the LOAD of Series 3 is
        // spoken.
        if (series > 1) {
            run.wait(60);
        }
        run.spoken.clear();
        // Clearing the list also dropped the LOAD just spoken, so it is put back to line up with
        // the expected tail.
        if (series > 1) {
            run.spoken << QStringLiteral("Series %1, LOAD").arg(series);
        }
        run.fire(fired);
        // After three shots the clock stands at 247 s, so 250 s overrun it by 3 s. That is still
        // inside the 10 s LOAD of Series 2, and no second "Start" gets into the list.
        run.wait(series == 1 ? 250 : 50);
        QCOMPARE(run.spoken, tail);
        QList<int> indices;
        for (const Json& map : std::as_const(run.zeros)) {
            // The 15 characters are the opening brace and the first key. They pin the order of the
            // keys: sorted by name, "score" would come first.
            QCOMPARE(QString::fromStdString(map.dump()).left(15), QStringLiteral("{\"seriesIndex\":"));
            QCOMPARE(map["seriesIndex"].get<int>(), series - 1);
            QCOMPARE(map["score"].get<int>(), 0);
            QVERIFY(QDateTime::fromString(
                QString::fromStdString(map["timestamp"].get<std::string>()), Qt::ISODateWithMs)
                        .isValid());
            indices << map["shotIndex"].get<int>();
        }
        QCOMPARE(indices, shotIndices);
        QCOMPARE(run.engine.isBreak(), breakAfter);
        QVERIFY(run.engine.lateFlag());
    }

    void aSkipInsideTheStartDelayLeavesOneStart()
    {
        FinalsRun run(SoloFinalsPhase::firstStage);
        run.wait(5);
        run.engine.skipPhaseManually();
        // The first two entries are the stage announcement and the LOAD of Series 1, spoken when
        // the phase began.
        QCOMPARE(run.spoken.mid(2), QStringList({ "Stop", "For Series 2, LOAD" }));
        // The START of the first LOAD would be due now.
        run.wait(5);
        QCOMPARE(run.count("Start"), 0);
        QVERIFY(run.engine.loadShown());
        // Now 10 s have passed since the LOAD of Series 2, so this START is its own, and the clock
        // below still shows the full 250 s.
        run.wait(5);
        QCOMPARE(run.count("Start"), 1);
        QCOMPARE(run.engine.remaining(), std::chrono::seconds(250));
        run.wait(30);
        QCOMPARE(run.count("Start"), 1);
        QVERIFY(run.zeros.isEmpty());
    }

    void aFirstSeriesFiredBeforeItsStartKeepsItsBreakWhole_data()
    {
        QTest::addColumn<int>("firedAt");
        QTest::addColumn<int>("shotsBeforeStart");
        QTest::newRow("all five in the first LOAD") << 1 << 5;
        QTest::newRow("three before START, two after") << 2 << 3;
    }

    // The first LOAD sets no flag, so a quick shooter may finish Series 1 before its START: that
    // START belongs to a series that is over, and the break, its clock and Series 2 run as if it
    // had come in time. A START inside the same series only restarts its clock.
    void aFirstSeriesFiredBeforeItsStartKeepsItsBreakWhole()
    {
        QFETCH(int, firedAt);
        QFETCH(int, shotsBeforeStart);
        FinalsRun run(SoloFinalsPhase::firstStage);
        run.wait(firedAt);
        for (int i = 0; i < shotsBeforeStart; ++i) {
            run.shot();
            // Shots 1 to 4 leave the series clock running; the fifth switches to the break clock,
            // even before START.
            QCOMPARE(
                run.engine.timerKind(), i < 4 ? QStringLiteral("series") : QStringLiteral("seriesBreak"));
        }
        // Brings the clock to the 10 s mark, when the START of the first LOAD is due.
        run.wait(10 - firedAt);
        for (int i = shotsBeforeStart; i < 5; ++i) {
            run.wait(1);
            run.shot();
        }
        QVERIFY(run.engine.isBreak());
        QVERIFY(!run.engine.startShown());
        QCOMPARE(run.engine.timerKind(), QStringLiteral("seriesBreak"));
        QCOMPARE(run.count("Start"), shotsBeforeStart < 5 ? 1 : 0);
        // The index moves on as soon as a series is over, so during the break it already names
        // Series 2, counted from zero.
        QCOMPARE(run.engine.seriesIndex(), 1);
        // The break runs its full minute whatever START was due in it.
        const int left = static_cast<int>(run.engine.remaining().count());
        // Five shots at 1 s start the break there, and the 10 s mark falls 9 s into it: 51 s are
        // left. With two shots after START the break has only just begun, so all 60 s are left.
        QCOMPARE(left, shotsBeforeStart < 5 ? 60 : 60 - (10 - firedAt));
        // Stops one second short, to show that the break holds to its end and that the next second
        // alone brings the LOAD.
        run.wait(left - 1);
        QVERIFY(run.engine.isBreak());
        QVERIFY(!run.engine.firingWindowOpen());
        run.wait(1);
        QVERIFY(!run.engine.isBreak());
        QVERIFY(run.engine.loadShown());
        QCOMPARE(run.engine.timerKind(), QStringLiteral("none"));
        run.wait(10);
        QVERIFY(run.engine.startShown());
        QVERIFY(run.engine.firingWindowOpen());
        QCOMPARE(run.badge(), (FinalsBadge { "Series 2", 250 }));
        for (int i = 0; i < 5; ++i) {
            QVERIFY(run.engine.firingWindowOpen());
            run.wait(1);
            run.shot();
        }
        QCOMPARE(run.engine.phase(), SoloFinalsPhase::secondStage);
        QVERIFY(run.zeros.isEmpty());
        QVERIFY(!run.spoken.contains(QStringLiteral("5 shots not fired, zero")));
    }

    // Every step of a full final: the flags and the clock read off the one step never disagree.
    void theFlagsAndTheClockAlwaysAgree()
    {
        FinalsRun run(SoloFinalsPhase::sighting);
        // Counts the state changes seen, so the check inside the handler cannot pass merely
        // because the signal was never sent.
        int checked = 0;
        QObject::connect(&run.engine, &SoloFinals::stateChanged, &run.engine, [&] {
            const auto& state = run.engine.state();
            QCOMPARE(int(state.isBreak) + int(state.loadShown) + int(state.startShown) <= 1, true);
            ++checked;
        });
        const auto agree = [&] {
            const QString kind = run.engine.timerKind();
            if (run.engine.isBreak()) {
                return kind.endsWith(QLatin1String("Break"));
            }
            if (run.engine.loadShown()) {
                return kind == QLatin1String("none");
            }
            if (run.engine.startShown()) {
                return kind == QLatin1String("series") || kind == QLatin1String("shot");
            }
            // No flag is set during sighting, in the first LOAD or once a shot has been fired in a
            // running series; then any clock but a break's is allowed.
            return !kind.endsWith(QLatin1String("Break"));
        };
        run.wait(300);
        QVERIFY(agree());
        run.fire(5);
        QVERIFY(agree());
        // The limit of 3000 one-second steps only keeps a stuck final from looping for ever;
        // reaching it fails the isCompleted() check below.
        for (int s = 0; s < 3000 && !run.engine.isCompleted(); ++s) {
            run.wait(1);
            QVERIFY2(agree(), qPrintable(run.engine.timerKind()));
            // Firing only on every third step leaves seconds in which the clock runs without a
            // shot, so both kinds of change are checked.
            if (run.engine.firingWindowOpen() && s % 3 == 0) {
                run.shot();
                QVERIFY(agree());
            }
        }
        QVERIFY(run.engine.isCompleted());
        QVERIFY(checked > 10);
    }
    void theLastSeriesEndsByShotAtOnceAndByTimeAfterItsBreak_data()
    {
        QTest::addColumn<bool>("byTime");
        QTest::newRow("second shot") << false;
        QTest::newRow("time") << true;
    }
    void theLastSeriesEndsByShotAtOnceAndByTimeAfterItsBreak()
    {
        QFETCH(bool, byTime);
        FinalsRun run(SoloFinalsPhase::firstStage);
        // The two skips end Series 1 and Series 2, so the 60 s that follow are the break before
        // the elimination series.
        run.engine.skipPhaseManually();
        run.engine.skipPhaseManually();
        run.wait(60);
        for (int series = 3; series < 9; ++series) {
            run.fire(1);
            run.wait(30);
            run.fire(1);
            run.wait(30);
        }
        QCOMPARE(run.spoken.last(), QStringLiteral("Series 9, LOAD"));
        run.fire(1);
        run.wait(30);
        if (byTime) {
            // 10 s of LOAD and 50 s of clock use up the second shot. Even the last series then
            // announces a break, and the final completes when its 30 s are over: not after 29, but
            // after one more.
            run.wait(10 + 50);
            QCOMPARE(run.spoken.mid(run.spoken.size() - 3),
                QStringList({ "Stop", "1 shot not fired, zero", "Break between elimination series" }));
            QVERIFY(!run.engine.isCompleted());
            run.wait(29);
            QVERIFY(!run.engine.isCompleted());
            run.wait(1);
        } else {
            run.fire(1);
        }
        QVERIFY(run.engine.isCompleted());
        QCOMPARE(run.spoken.last(), QStringLiteral("Finals completed"));
        // One past the last zero-based index: Series 9 itself has index 8.
        QCOMPARE(run.engine.seriesIndex(), 9);
    }

    void aSkipEndsEachPhase_data()
    {
        QTest::addColumn<int>("skips");
        QTest::addColumn<SoloFinalsPhase>("phase");
        QTest::addColumn<QStringList>("spokenAfterStart");
        QTest::newRow("sighting") << 1 << SoloFinalsPhase::firstStage
                                  << QStringList { "Stop", "First stage competition",
                                         "For the first competition series, Series 1, LOAD" };
        // Skips are counted from sighting on: the first ends sighting, the second Series 1, the
        // third Series 2. A skipped series speaks no "End of Series" line.
        QTest::newRow("series 1 then series 2")
            << 3 << SoloFinalsPhase::secondStage
            << QStringList { "Stop", "First stage competition",
                   "For the first competition series, Series 1, LOAD", "Stop", "For Series 2, LOAD", "Stop",
                   "Second stage competition begins", "Break before elimination rounds" };
        // The fourth skip ends the whole second stage, not just one of its seven series.
        QTest::newRow("second stage") << 4 << SoloFinalsPhase::completed
                                      << QStringList { "Stop", "First stage competition",
                                             "For the first competition series, Series 1, LOAD", "Stop",
                                             "For Series 2, LOAD", "Stop", "Second stage competition begins",
                                             "Break before elimination rounds", "Stop", "Finals completed" };
    }
    void aSkipEndsEachPhase()
    {
        QFETCH(int, skips);
        QFETCH(SoloFinalsPhase, phase);
        QFETCH(QStringList, spokenAfterStart);
        FinalsRun run(SoloFinalsPhase::sighting);
        run.spoken.clear();
        for (int i = 0; i < skips; ++i) {
            run.engine.skipPhaseManually();
        }
        QCOMPARE(run.engine.phase(), phase);
        QCOMPARE(run.spoken, spokenAfterStart);
        // A skip records no zeros for the shots it passes over, unlike a clock that runs out.
        QVERIFY(run.zeros.isEmpty());
        // A series skipped into starts from its first shot.
        QCOMPARE(run.engine.shotsInSeries(), 0);
    }

    void theFiringWindowClosesInBreaksAndWhileLoadIsOut()
    {
        FinalsRun run(SoloFinalsPhase::firstStage);
        // The first LOAD sets no flag: a shot before its START counts in Series 1.
        QVERIFY(!run.engine.loadShown());
        QVERIFY(run.engine.firingWindowOpen());
        run.wait(10);
        QVERIFY(run.engine.firingWindowOpen());
        // The first shot takes the START flag down but leaves the window open, so startShown()
        // alone does not tell whether a shot counts.
        run.shot();
        QVERIFY(!run.engine.startShown());
        QVERIFY(run.engine.firingWindowOpen());
        for (int i = 0; i < 4; ++i) {
            run.shot();
        }
        QVERIFY(!run.engine.firingWindowOpen());
        run.wait(60);
        // Every later LOAD closes it until START.
        QVERIFY(run.engine.loadShown());
        QVERIFY(!run.engine.firingWindowOpen());
        run.wait(10);
        QVERIFY(run.engine.firingWindowOpen());
        run.engine.dispose();
        // Longer than the 250 s series clock that was running, so a timer that survived dispose()
        // would have fired by now.
        run.wait(600);
        QCOMPARE(run.timers.pending(), 0);
    }

    void leavingSightingHidesTheSightingShots()
    {
        FinalsRun run(SoloFinalsPhase::sighting);
        QList<bool> heard;
        QObject::connect(&run.engine, &SoloFinals::showSightingShotsChanged, &run.engine,
            [&heard](bool show) { heard << show; });
        run.engine.setShowSightingShots(true);
        // Setting the same value again sends no signal, so one true is heard, followed by the
        // false from leaving sighting.
        run.engine.setShowSightingShots(true);
        run.engine.skipPhaseManually();
        QCOMPARE(heard, QList<bool>({ true, false }));
    }

    void medalLines_data()
    {
        QTest::addColumn<int>("place");
        QTest::addColumn<QString>("line");
        QTest::newRow("1") << 1 << "You won the final. Gold medal.";
        QTest::newRow("2") << 2 << "Silver medal. You finished second of 8.";
        QTest::newRow("3") << 3 << "Bronze medal. You finished third of 8.";
        QTest::newRow("4") << 4 << "You finished 4th of 8.";
        QTest::newRow("8") << 8 << "You finished 8th of 8.";
        // Places without a medal share one sentence with the ending "th", and 0 gets it too rather
        // than an error.
        QTest::newRow("0") << 0 << "You finished 0th of 8.";
    }
    void medalLines()
    {
        QFETCH(int, place);
        QFETCH(QString, line);
        QCOMPARE(finalsMedalLine(place), line);
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_SoloFinals)
#include "tst_solo_finals.moc"
