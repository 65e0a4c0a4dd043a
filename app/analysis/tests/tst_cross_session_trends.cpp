/*
 * Feeds hand-made session lists to crossSessionTrends and checks which insights come back, with
 * what wording, confidence and order. A test starts from plain scores, adds group, timing or
 * series data to the points where its rule needs them, and then looks an insight up by title. The
 * titles and texts are compared literally, so a change of wording in the rules has to be repeated
 * here. The tests share no state and can run in any order.
 */
#include "analysis/coaching/cross_session_trends.h"

#include <QTest>

#include <cmath>
#include <optional>

#include "tests/support/test_runner.h"

using namespace tarvex::analysis;

namespace
{

QList<TrendPoint> scored(const QList<double>& scores)
{
    QList<TrendPoint> points;
    for (double s : scores) {
        TrendPoint p;
        p.score = s;
        points.append(p);
    }
    return points;
}

// A copy: the list is often a temporary that is gone before the insight is read.
std::optional<TrendInsight> titled(const QList<TrendInsight>& insights, const QString& title)
{
    for (const TrendInsight& i : insights) {
        if (i.title == title) {
            return i;
        }
    }
    // An empty result means that the rule stayed silent, which several tests check as an outcome
    // of its own.
    return std::nullopt;
}

} // namespace

class tst_CrossSessionTrends : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void risingScores()
    {
        // The scores climb by 2 a session, hence ~2.0 points. With only five sessions the recent
        // and the overall average are the same: 2870 / 5 = 574.0.
        const QList<TrendInsight> insights = crossSessionTrends(scored({ 570, 572, 574, 576, 578 }));
        const std::optional<TrendInsight> up = titled(insights, QStringLiteral("Scores Improving"));
        QVERIFY(up);
        QCOMPARE(up->confidence, 1.0);
        QVERIFY(up->positive);
        QCOMPARE(up->text, QStringLiteral("Your scores have been improving by ~2.0 points per session over the last 5 "
                                          "sessions. Recent average: 574.0 (overall: 574.0)."));
        QCOMPARE(insights.first().title, QStringLiteral("Scores Improving"));
    }

    void flatScoresArePlateau()
    {
        const QList<TrendInsight> insights = crossSessionTrends(scored({ 570, 570.2, 570.4, 570.6, 570.8 }));
        QVERIFY(!titled(insights, QStringLiteral("Scores Improving")));
        const std::optional<TrendInsight> plateau = titled(insights, QStringLiteral("Performance Plateau"));
        QVERIFY(plateau);
        // The scores lie -0.4, -0.2, 0, 0.2 and 0.4 from their mean of 570.4, so the variance is
        // 0.4 / 5 = 0.08 and the expected confidence about 0.755. The 0.6-point band in the text
        // fits twice the deviation (0.57), not the full range of 0.8.
        QVERIFY(std::abs(plateau->confidence - (1.0 - std::sqrt(0.08) / 5.0) * 0.8) < 1e-9);
        QCOMPARE(plateau->text, QStringLiteral("Your scores have been within a 0.6-point band (avg 570.4) for the last 5 "
                                               "sessions. To break through, you may need to change your training approach."));
    }

    void twelvePointsPlateauOnTheLastTen()
    {
        // Two low scores, then ten that alternate between 575 and 576. The plateau looks at the
        // last ten alone, while the trend takes in all twelve, so both insights appear together.
        QList<double> scores { 540, 550 };
        for (int i = 0; i < 10; ++i) {
            scores.append(575 + (i % 2));
        }
        const QList<TrendInsight> insights = crossSessionTrends(scored(scores));
        QVERIFY(titled(insights, QStringLiteral("Performance Plateau"))->text.contains(QStringLiteral("for the last 10 sessions")));
        QVERIFY(titled(insights, QStringLiteral("Scores Improving"))->text.contains(QStringLiteral("over the last 12 sessions")));
    }

    void mpiDriftDirection_data()
    {
        QTest::addColumn<double>("ax");
        QTest::addColumn<double>("ay");
        QTest::addColumn<QString>("title");
        QTest::newRow("vertical wins") << 0.2 << -0.25 << "MPI Drifting up";
        QTest::newRow("right") << 0.3 << 0.1 << "MPI Drifting right";
        // On a tie the vertical axis is reported. A positive y reads as down, because y grows
        // downwards on the target.
        QTest::newRow("equal goes vertical") << 0.25 << 0.25 << "MPI Drifting down";
    }
    void mpiDriftDirection()
    {
        QFETCH(double, ax);
        QFETCH(double, ay);
        QFETCH(QString, title);
        // These scores are too scattered for a score trend or a plateau, so the drift is the only
        // insight and the count of one below holds.
        QList<TrendPoint> points = scored({ 560, 540, 580, 550 });
        for (int i = 0; i < 4; ++i) {
            points[i].mpiX = ax * i;
            points[i].mpiY = ay * i;
        }
        const QList<TrendInsight> insights = crossSessionTrends(points);
        QCOMPARE(insights.size(), 1);
        QCOMPARE(insights.first().title, title);
        QVERIFY(insights.first().text.contains(QStringLiteral("mm per session over 4 sessions")));
    }

    void groupsAndConsistencyAndTheirOrder()
    {
        // The score slope is zero and the deviation about 7.5 points, so neither score rule adds
        // an insight to the two expected here.
        QList<TrendPoint> points = scored({ 560, 570, 550, 570, 560 });
        for (int i = 0; i < 5; ++i) {
            points[i].groupSizeMm = 40 - 1.5 * i;
            points[i].meanRadiusMm = 12 - 0.3 * i;
        }
        const QList<TrendInsight> insights = crossSessionTrends(points);
        const std::optional<TrendInsight> groups = titled(insights, QStringLiteral("Groups Getting Tighter"));
        QVERIFY(groups && groups->positive);
        QCOMPARE(groups->confidence, 0.5);
        QCOMPARE(groups->text, QStringLiteral("Your group size is shrinking by ~1.5mm per session. Your hold stability and "
                                              "shot process are improving."));
        const std::optional<TrendInsight> consistency
            = titled(insights, QStringLiteral("Shot Consistency Improving"));
        QVERIFY(consistency);
        // Both confidences grow with the slope: 1.5 mm per session gives 0.5 for the groups and
        // 0.3 mm gives 0.2 for the mean radius. The tolerance absorbs floating-point error.
        QVERIFY(std::abs(consistency->confidence - 0.2) < 1e-9);
        // Without a score trend or a plateau: sorted highest first.
        QCOMPARE(insights.size(), 2);
        for (qsizetype i = 1; i < insights.size(); ++i) {
            QVERIFY(insights[i - 1].confidence >= insights[i].confidence);
        }
        points = scored({ 560, 570, 550, 570, 560 });
        for (int i = 0; i < 5; ++i) {
            points[i].groupSizeMm = 40 + 1.5 * i;
            points[i].meanRadiusMm = 12 + 0.75 * i;
        }
        const QList<TrendInsight> worse = crossSessionTrends(points);
        // Both at confidence 0.5: the group rule comes first.
        QCOMPARE(worse.first().title, QStringLiteral("Groups Opening Up"));
        QCOMPARE(worse.at(1).title, QStringLiteral("Shot Consistency Declining"));
    }

    void rhythmNeedsFourIntervals()
    {
        QList<TrendPoint> points = scored({ 560, 540, 580, 550, 565 });
        // Only three of the five sessions carry an interval. The rule counts those, not the
        // sessions, so it stays silent until the fourth value is set.
        for (int i = 0; i < 3; ++i) {
            points[i].meanIntervalSec = 40.0 + 5 * i;
        }
        QVERIFY(!titled(crossSessionTrends(points), QStringLiteral("Shot Rhythm Slowing Down")));
        points[3].meanIntervalSec = 55.0;
        QVERIFY(titled(crossSessionTrends(points), QStringLiteral("Shot Rhythm Slowing Down")));
    }

    void recurringFatigue()
    {
        QList<TrendPoint> points = scored({ 560, 540, 580, 550 });
        const QList<double> drops { 1.0, 0.4, 0.8, 0.6 };
        for (int i = 0; i < 4; ++i) {
            // The last three series are lower by the same amount, so the drop between the two
            // halves is exactly drops[i].
            points[i].seriesScores = { 95, 95, 95, 95 - drops[i], 95 - drops[i], 95 - drops[i] };
        }
        const std::optional<TrendInsight> f
            = titled(crossSessionTrends(points), QStringLiteral("Recurring Fatigue Pattern"));
        QVERIFY(f);
        // Three of the four drops count, 1.0, 0.8 and 0.6, but not 0.4: 3 / 4 = 0.75. The average
        // in the text covers those three alone, 2.4 / 3 = 0.8; over all four it would be 0.7.
        QCOMPARE(f->confidence, 0.75);
        QCOMPARE(f->text, QStringLiteral("In 75% of your last 4 sessions, your scores dropped an average of 0.8 points "
                                         "in series 4-6 compared to series 1-3. This is a consistent stamina issue."));
        // Three points: only the fatigue rule can run.
        QCOMPARE(crossSessionTrends(points.mid(0, 3)).size(), 1);
        QVERIFY(crossSessionTrends(points.mid(0, 2)).isEmpty());
    }
};

TARVEX_TEST_APPLESS_MAIN(tst_CrossSessionTrends)
#include "tst_cross_session_trends.moc"
