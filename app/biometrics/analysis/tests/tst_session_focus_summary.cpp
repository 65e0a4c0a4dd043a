/*
 * Checks the summary that joins the focus at each shot with the focus samples of the whole
 * session. Shots come from a small builder and their focus from a callback backed by a table, so
 * each test decides which shots have a value. Samples are passed separately, which shows what is
 * taken from them and what falls back to the shots.
 */
#include "biometrics/analysis/session_focus_summary.h"

#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::biometrics;

namespace
{

// Shots numbered by their index; the focus of each shot is looked up by that index.
training::Series seriesOfShots(int count, int firstIndex = 0)
{
    training::Series series;
    for (int i = 0; i < count; ++i) {
        training::Shot shot;
        shot.index = firstIndex + i;
        shot.score = 10;
        // The decimals rise by 0.1 per shot while the whole score stays 10, so the two kinds of
        // score can be told apart in results.
        shot.decimalScore = 10.0 + i / 10.0;
        series.shots.append(shot);
    }
    return series;
}

FocusAtShot focusByIndex(const QHash<int, double>& focus)
{
    // The table is captured by value because the callers pass temporaries that are gone before the
    // callback is used.
    return [focus](const training::Shot& shot) -> std::optional<double> {
        return focus.contains(shot.index) ? std::optional<double>(focus.value(shot.index)) : std::nullopt;
    };
}

} // namespace

class tst_SessionFocusSummary : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void noFocusAtShotsGivesNothing()
    {
        // Samples exist here, but no shot has a focus value, and that alone rules out a summary.
        SamplesBySeries samples { { QString(), { FocusSample { 1, 80.0 } } } };
        QVERIFY(!summarizeSessionFocus({ seriesOfShots(3) }, focusByIndex({}), samples));
    }

    void oneShotAsShotTwelve()
    {
        // Shot 12 is the second shot of the second series.
        const std::optional<SessionFocusSummary> summary
            = summarizeSessionFocus({ seriesOfShots(10), seriesOfShots(3, 10) }, focusByIndex({ { 11, 83.0 } }), {});
        QVERIFY(summary);
        // The index counts from 0 across series, so 11 is shown as #12. A single shot is both best
        // and worst, and is too little for a correlation.
        QCOMPARE(summary->bestFocusShot, QStringLiteral("#12: 10 @ 83%"));
        QCOMPARE(summary->worstFocusShot, QStringLiteral("#12: 10 @ 83%"));
        QVERIFY(!summary->correlation);
        // Without samples the session focus is the shots' and the spread is theirs: 0, so full stability.
        QCOMPARE(summary->sessionFocus, 83.0);
        QCOMPARE(summary->focusStability, 100.0);
        // The decimal score of this shot is 10.1, so an average of 10.0 shows that whole scores
        // are used.
        QCOMPARE(summary->highFocusAvgScore, std::optional<double>(10.0));
        QCOMPARE(summary->lowFocusAvgScore, std::optional<double> {});
    }

    void samplesAndBoundaries()
    {
        QList<FocusSample> many;
        for (int i = 0; i < 1234; ++i) {
            many.append({ i, 75.0 });
        }
        // One low sample pulls the session mean just under 75 and must not add to the high-focus
        // time.
        many.append({ 9999, 45.0 });
        const SamplesBySeries samples { { QStringLiteral("a"), many } };
        const std::optional<SessionFocusSummary> summary
            = summarizeSessionFocus({ seriesOfShots(3) }, focusByIndex({ { 0, 70.0 }, { 1, 40.0 }, { 2, 30.0 } }), samples);
        QVERIFY(summary);
        // The 1234 high samples count as ten per second, and 123.4 s is cut to 123.
        QCOMPARE(summary->highFocusSeconds, 123);
        // Shot 1 is the only candidate for this average, so a focus of exactly 70 counts as high.
        QCOMPARE(summary->highFocusAvgScore, std::optional<double>(10.0));
        QCOMPARE(summary->lowFocusAvgScore, std::optional<double>(10.0));
        QCOMPARE(summary->meanFocusAtShots, 140.0 / 3.0);
        // The session value follows the samples, about 74.98, and not the mean of 46.7 at the
        // shots.
        QVERIFY(summary->sessionFocus > 74.9 && summary->sessionFocus < 75.0);
        QVERIFY(summary->correlation);
        QCOMPARE(summary->focusScorePoints.size(), 3);
        QCOMPARE(summary->bestFocusShot, QStringLiteral("#1: 10 @ 70%"));
        QCOMPARE(summary->worstFocusShot, QStringLiteral("#3: 10 @ 30%"));
    }
};

TARVEX_TEST_MAIN(tst_SessionFocusSummary)
#include "tst_session_focus_summary.moc"
