/*
 * Tests the match model alone, with no screen or database: change notices, starting, clearing, the
 * first pager page, session metadata and the choice of event. The tests build a match from a
 * timing preset, write its public state directly, call the method in question and read the state
 * back. Starting takes a function that gives the time for a phase, while clearing takes the time
 * itself. Values are chosen to differ from one another, so a wrong source shows up in the
 * comparison.
 */
#include "solo/screen/solo_match.h"

#include <QSignalSpy>
#include <QTest>
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::solo;
using training::EventType;
using training::MatchMode;
using training::MatchPhase;
using namespace std::chrono_literals;

namespace
{

training::SessionTimingPreset soloMatchPreset(MatchMode mode, bool sighting, bool preparation = false)
{
    // Starts from the mode's own preset, which supplies the shot count and series, and then
    // overrides the fields that decide the first phase.
    training::SessionTimingPreset preset = training::timingPresetFor(mode, EventType::airRifle10m);
    preset.eventType = EventType::airRifle10m;
    preset.includeSighting = sighting;
    preset.includePreparation = preparation;
    return preset;
}

// Each phase begins with a time of its own, so the test sees which one was asked for.
std::chrono::seconds soloMatchPhaseTime(MatchPhase phase)
{
    // Everything but sighting gets 3000 s, so preparation and match can't be told apart by time;
    // the tests compare the phase as well.
    return phase == MatchPhase::sighting ? 900s : 3000s;
}

training::Shot soloMatchShot(double score)
{
    training::Shot shot;
    // The cast drops the fraction: 10.2 gives a whole score of 10 and a decimal score of 10.2.
    shot.score = static_cast<int>(score);
    shot.decimalScore = score;
    return shot;
}

} // namespace

class tst_SoloMatch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Held updates come out as one changed() when the outermost hold is let go, none when no
    // update was asked for.
    void heldUpdatesComeOutOnce()
    {
        SoloMatch match(soloMatchPreset(MatchMode::match60, false));
        QSignalSpy changed(&match, &SoloMatch::changed);
        match.holdUpdates();
        match.releaseUpdates();
        QCOMPARE(changed.size(), 0);

        // Holds nest. The depth goes to 2, and the inner release brings it back to 1, so the two
        // requests made so far stay pending. A third joins them, and the outer release sends one
        // changed() for all three.
        match.holdUpdates();
        match.requestUpdate();
        match.holdUpdates();
        match.requestUpdate();
        match.releaseUpdates();
        QCOMPARE(changed.size(), 0);
        QVERIFY(match.updatesHeld());
        match.requestUpdate();
        match.releaseUpdates();
        QCOMPARE(changed.size(), 1);
        QVERIFY(!match.updatesHeld());

        // A release without a hold changes nothing; updates go out at once again.
        match.releaseUpdates();
        QCOMPARE(changed.size(), 1);
        match.requestUpdate();
        QCOMPARE(changed.size(), 2);
    }

    void startNewMatch_data()
    {
        QTest::addColumn<MatchMode>("mode");
        QTest::addColumn<bool>("sighting");
        QTest::addColumn<MatchPhase>("phase");
        // QTEST needs the column to have the same type as the compared value, hence qint64 here
        // and the cast of the seconds below.
        QTest::addColumn<qint64>("timeLeft");
        QTest::addColumn<int>("series");
        // 900 s shows that the time was asked for the sighting phase, 3000 s in the next row that
        // it was asked for the match. The series hold ten shots, so 60 shots make 6 and 40 make 4.
        QTest::newRow("60 shots with sighting") << MatchMode::match60 << true << MatchPhase::sighting << qint64(900) << 6;
        QTest::newRow("40 shots without sighting") << MatchMode::match40 << false << MatchPhase::match << qint64(3000) << 4;
        // Practice and the finals keep no clock of their own at the start.
        QTest::newRow("practice") << MatchMode::practice << true << MatchPhase::match << qint64(0) << 6;
        // Practice and the finals begin in the match phase even though their rows switch sighting
        // on.
        QTest::newRow("final") << MatchMode::finals << true << MatchPhase::match << qint64(0) << 9;
    }
    void startNewMatch()
    {
        QFETCH(MatchMode, mode);
        QFETCH(bool, sighting);
        SoloMatch match(soloMatchPreset(mode, sighting));
        // The session id must be set before the start, because the new series copy it. The elapsed
        // time and series index are leftovers that the start has to reset.
        match.state.sessionId = QStringLiteral("s-1");
        match.state.elapsed = 42s;
        match.state.currentSeriesIndex = 3;
        match.startNewMatch(soloMatchPhaseTime);

        QTEST(match.state.phase, "phase");
        QTEST(static_cast<qint64>(match.state.timeLeft.count()), "timeLeft");
        QTEST(static_cast<int>(match.state.series.size()), "series");
        QCOMPARE(match.state.elapsed, 0s);
        QCOMPARE(match.state.currentSeriesIndex, 0);
        QCOMPARE(match.state.shotsRemaining, match.preset().shotCount);
        for (int i = 0; i < match.state.series.size(); ++i) {
            QCOMPARE(match.state.series[i].index, i);
            QCOMPARE(match.state.series[i].sessionId, QStringLiteral("s-1"));
            QVERIFY(!match.state.series[i].id.isEmpty());
        }
    }

    // A cleared match goes back to its first phase with nothing left of its shots.
    void clearShots_data()
    {
        QTest::addColumn<bool>("preparation");
        QTest::addColumn<bool>("sighting");
        QTest::addColumn<MatchPhase>("phase");
        // With both switched on, preparation comes before sighting. The match phase is first when
        // neither is on.
        QTest::newRow("preparation first") << true << true << MatchPhase::preparation;
        QTest::newRow("sighting first") << false << true << MatchPhase::sighting;
        QTest::newRow("match only") << false << false << MatchPhase::match;
    }
    void clearShots()
    {
        QFETCH(bool, preparation);
        QFETCH(bool, sighting);
        SoloMatch match(soloMatchPreset(MatchMode::match40, sighting, preparation));
        match.startNewMatch(soloMatchPhaseTime);
        // Builds a match in progress by hand: one sighting shot in series 0 and one match shot in
        // series 1, with totals to suit and 40 - 1 = 39 shots remaining.
        match.state.phase = MatchPhase::match;
        match.state.series[0].sightingShots.append(soloMatchShot(8.0));
        match.state.series[1].shots.append(soloMatchShot(10.2));
        match.state.series[1].totalScore = 10;
        match.state.series[1].decimalTotalScore = 10.2;
        match.state.totalScore = 10;
        match.state.totalDecimalScore = 10.2;
        match.state.shotsRemaining = 39;
        match.state.currentSeriesIndex = 1;
        match.state.announcedCallouts.insert(QStringLiteral("10min_1"), true);
        match.state.needsSave = false;
        // The sighting shot counts in allShotCount but not in matchShotCount, hence 2 against 1.
        QCOMPARE(match.matchShotCount(), 1);
        QCOMPARE(match.allShotCount(), 2);
        // Created after the setup, so it counts the signals of clearShots alone. One is expected
        // as the index goes from 1 back to 0.
        QSignalSpy series(&match, &SoloMatch::currentSeriesChanged);

        // 1234 s is neither of the two phase times, so finding it in timeLeft proves that the
        // argument is used as given.
        match.clearShots(1234s);

        QTEST(match.state.phase, "phase");
        QCOMPARE(match.state.timeLeft, 1234s);
        QCOMPARE(match.matchShotCount(), 0);
        QCOMPARE(match.allShotCount(), 0);
        QVERIFY(match.state.series[0].sightingShots.isEmpty());
        // The series stay in place and are emptied, their own totals included, so series 1 can
        // still be read here.
        QCOMPARE(match.state.series[1].decimalTotalScore, 0.0);
        QCOMPARE(match.state.totalDecimalScore, 0.0);
        QCOMPARE(match.state.shotsRemaining, 40);
        QCOMPARE(match.state.currentSeriesIndex, 0);
        QCOMPARE(series.count(), 1);
        // Forgetting the callouts already made lets the same ones be given again in the cleared
        // match. needsSave was false before, so the clearing itself marks the match for saving.
        QVERIFY(match.state.announcedCallouts.isEmpty());
        QVERIFY(match.state.needsSave);
    }

    // The sighting page leads the pager only while it is shown and holds shots.
    void initialSeriesPage()
    {
        SoloMatch match(soloMatchPreset(MatchMode::match60, true));
        match.startNewMatch(soloMatchPhaseTime);
        match.state.currentSeriesIndex = 2;
        QCOMPARE(match.initialSeriesPage(), 2);
        match.state.series[0].sightingShots.append(soloMatchShot(9.0));
        // The sighting page takes place 0 and pushes the series back by one, so series 2 is on
        // page 3. Hiding the sighting shots brings it back to page 2, though the shot is still
        // there.
        QCOMPARE(match.initialSeriesPage(), 3);
        match.state.showSightingShots = false;
        QCOMPARE(match.initialSeriesPage(), 2);
    }

    void sessionMetadataKeepsAResumedSessionsTime()
    {
        SoloMatch match(soloMatchPreset(MatchMode::match40, false));
        match.state.sessionId = QStringLiteral("s-2");
        match.state.timeLeft = 600s;
        // With no session to resume, the remaining time comes from the state: 600 s.
        match.createSessionMetadata(std::nullopt);
        QCOMPARE(match.state.sessionMetadata.sessionId, QStringLiteral("s-2"));
        QCOMPARE(match.state.sessionMetadata.timeRemaining, 600);
        training::Session resumed;
        // 90500 ms becomes 90 whole seconds, the half second dropped. The state still says 600 s,
        // so the resumed session's time takes precedence.
        resumed.remainingTime = 90500ms;
        match.createSessionMetadata(resumed);
        QCOMPARE(match.state.sessionMetadata.timeRemaining, 90);
    }

    void eventFallsBackToThePlayers()
    {
        training::SessionTimingPreset preset = soloMatchPreset(MatchMode::match40, false);
        // An event in the preset would hide the fallback, so it is removed. Without a player there
        // is then no event at all.
        preset.eventType.reset();
        SoloMatch withoutPlayer(preset);
        QVERIFY(!withoutPlayer.event());
        auto player = std::make_shared<players::Player>();
        player->eventType = EventType::airPistol10m;
        preset.player = player;
        SoloMatch withPlayer(preset);
        QCOMPARE(withPlayer.event(), std::optional(EventType::airPistol10m));
        // The constructor takes the player over from the preset; startNewMatch isn't needed for
        // that.
        QVERIFY(withPlayer.state.selectedPlayer);
        QVERIFY(withPlayer.isMatchTypeMode());
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_SoloMatch)
#include "tst_solo_match.moc"
