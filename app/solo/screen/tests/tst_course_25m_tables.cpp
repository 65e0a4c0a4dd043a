/*
 * Checks the course tables of the 25 m events against literal rows: how many series a course has,
 * where its stages end and which stage follows each end. A key of event, mode and a flag picks the
 * course, and each test builds its own keys, so the tests share no state. The main table test
 * first compares the total, then walks the course through stageEnds, then looks up the stage one
 * series past each end. The other tests cover the range of a stage's run, the open practice and
 * finals courses, and the mapping of modes and first stages.
 */
#include "solo/screen/course_25m_tables.h"

#include "tests/support/test_runner.h"
#include <QTest>

using namespace tarvex::solo;
using tarvex::target::StageType25m;
using tarvex::training::EventType;
using tarvex::training::MatchMode;
using tarvex::training::MatchMode25m;

namespace
{

// The series after which a stage ends, following the course from series 1.
QList<int> stageEnds(const Course25mKey& key)
{
    QList<int> ends;
    const int total = totalSeries25m(key);
    // The walk stops before the last series, so the end of the course itself is not listed: sport
    // 60 has 12 series and yields only 6.
    for (int n = 1; n < total; ++n) {
        // The third argument matters for open courses, which hand the given stage back. Courses
        // with a table take the stage from the series number, so sighting does not show up in
        // their results.
        const StageType25m stage = stageForSeries25m(key, n, StageType25m::sighting);
        if (isStageEndSeries25m(key, n, stage)) {
            ends << n;
        }
    }
    return ends;
}

} // namespace

// The class is declared in a source file, so its Q_OBJECT code comes from the .moc include at the
// end.
class tst_Course25mTables : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void coursesFollowTheirTables_data()
    {
        QTest::addColumn<EventType>("event");
        QTest::addColumn<MatchMode25m>("mode");
        QTest::addColumn<int>("total");
        QTest::addColumn<QList<int>>("ends");
        // Runs parallel to "ends": entry i is the stage of series ends[i] + 1. Keep both lists the
        // same length in a new row, because the test indexes one by the size of the other.
        QTest::addColumn<QList<StageType25m>>("stagesAfterEnds");

        // Twelve series in three stages of four: 1 to 4, then timed20s for 5 to 8, then rapid10s
        // for 9 to 12. The 30-shot row halves each stage to two series.
        QTest::newRow("standard 60") << EventType::standardPistol25m << MatchMode25m::match60 << 12
                                     << QList<int> { 4, 8 }
                                     << QList<StageType25m> { StageType25m::timed20s,
                                            StageType25m::rapid10s };
        QTest::newRow("standard 30") << EventType::standardPistol25m << MatchMode25m::match30 << 6
                                     << QList<int> { 2, 4 }
                                     << QList<StageType25m> { StageType25m::timed20s,
                                            StageType25m::rapid10s };
        QTest::newRow("sport 60") << EventType::sportsPistol25m << MatchMode25m::match60 << 12
                                  << QList<int> { 6 } << QList<StageType25m> { StageType25m::rapid3s };
        QTest::newRow("centre-fire 30") << EventType::centreFire25m << MatchMode25m::match30 << 6
                                        << QList<int> { 3 } << QList<StageType25m> { StageType25m::rapid3s };
        // Rapid fire runs 8 s, 6 s and 4 s, two series each, once per round.
        QTest::newRow("rapid fire 30")
            << EventType::rapidFire25m << MatchMode25m::match30 << 6 << QList<int> { 2, 4 }
            << QList<StageType25m> { StageType25m::rapidFire6s, StageType25m::rapidFire4s };
        // Two rounds of six series. The end at 6 closes the first round, so series 7 is back at
        // rapidFire8s instead of moving on to a new stage.
        QTest::newRow("rapid fire 60")
            << EventType::rapidFire25m << MatchMode25m::match60 << 12 << QList<int> { 2, 4, 6, 8, 10 }
            << QList<StageType25m> { StageType25m::rapidFire6s, StageType25m::rapidFire4s,
                   StageType25m::rapidFire8s, StageType25m::rapidFire6s, StageType25m::rapidFire4s };
    }

    void coursesFollowTheirTables()
    {
        QFETCH(EventType, event);
        QFETCH(MatchMode25m, mode);
        QFETCH(int, total);
        QFETCH(QList<int>, ends);
        QFETCH(QList<StageType25m>, stagesAfterEnds);
        const Course25mKey key { event, mode, false };
        // A failed QCOMPARE leaves the function, so the loop below runs only when the ends already
        // match the row.
        QCOMPARE(totalSeries25m(key), total);
        QCOMPARE(stageEnds(key), ends);
        for (qsizetype i = 0; i < ends.size(); ++i) {
            // For standard 60 with i = 1 this asks for series 9 and expects rapid10s.
            QCOMPARE(stageForSeries25m(key, ends[i] + 1, StageType25m::sighting), stagesAfterEnds[i]);
        }
    }

    void aStageRunIsTheOneHoldingTheSeries()
    {
        const Course25mKey rapid60 { EventType::rapidFire25m, MatchMode25m::match60, false };
        // rapidFire8s has two runs in this course, 1 to 2 and 7 to 8, and the series number
        // decides which one is meant. The extra parentheses keep the comma inside the braces from
        // splitting the macro's arguments.
        QCOMPARE(stageSeriesRange25m(rapid60, StageType25m::rapidFire8s, 1), (SeriesRange25m { 1, 2 }));
        QCOMPARE(stageSeriesRange25m(rapid60, StageType25m::rapidFire8s, 8), (SeriesRange25m { 7, 8 }));
        // A stage away from its runs: its first run; a stage not in the row: the row's first run.
        QCOMPARE(stageSeriesRange25m(rapid60, StageType25m::rapidFire4s, 1), (SeriesRange25m { 5, 6 }));
        const Course25mKey standard60 { EventType::standardPistol25m, MatchMode25m::match60, false };
        // Series 9 lies in the rapid10s run, yet the answer is 1 to 4, because rapid3s has no run
        // in this course.
        QCOMPARE(stageSeriesRange25m(standard60, StageType25m::rapid3s, 9), (SeriesRange25m { 1, 4 }));
    }

    void practiceRunsOneOpenStage()
    {
        const Course25mKey practice { EventType::standardPistol25m, MatchMode25m::practice, false };
        QCOMPARE(totalSeries25m(practice), 999);
        // Series 5 would be timed20s in the 60-shot table too, so the range and stage-end checks
        // below are what tell practice apart: one run from 1 to 999 that ends only at 999.
        QCOMPARE(stageForSeries25m(practice, 5, StageType25m::timed20s), StageType25m::timed20s);
        QCOMPARE(stageSeriesRange25m(practice, StageType25m::rapid10s, 40), (SeriesRange25m { 1, 999 }));
        QVERIFY(!isStageEndSeries25m(practice, 998, StageType25m::rapid10s));
        QVERIFY(isStageEndSeries25m(practice, 999, StageType25m::rapid10s));

        // With the flag set, the same practice mode gives 12 series instead of 999. The stage is
        // still the caller's, and no series from 1 to 11 ends it.
        const Course25mKey finals { EventType::rapidFire25m, MatchMode25m::practice, true };
        QCOMPARE(totalSeries25m(finals), 12);
        QCOMPARE(stageForSeries25m(finals, 7, StageType25m::rapidFire4s), StageType25m::rapidFire4s);
        QVERIFY(stageEnds(finals).isEmpty());
    }

    void modesAndFirstStages()
    {
        // There is no 40-shot course among these results: match40 shares the 30-shot one, and
        // finals shares practice, the mode the finals key above combines with its flag.
        QCOMPARE(courseModeFor(MatchMode::match40), MatchMode25m::match30);
        QCOMPARE(courseModeFor(MatchMode::match60), MatchMode25m::match60);
        QCOMPARE(courseModeFor(MatchMode::practice), MatchMode25m::practice);
        QCOMPARE(courseModeFor(MatchMode::finals), MatchMode25m::practice);
        // The second argument moves the start to a later stage: rapid fire goes from 8 s to 4 s,
        // standard pistol from precision150s to rapid10s.
        QCOMPARE(initialStage25m(EventType::rapidFire25m, false), StageType25m::rapidFire8s);
        QCOMPARE(initialStage25m(EventType::rapidFire25m, true), StageType25m::rapidFire4s);
        QCOMPARE(initialStage25m(EventType::centreFire25m, false), StageType25m::precision240s);
        QCOMPARE(initialStage25m(EventType::sportsPistol25m, true), StageType25m::rapid3s);
        QCOMPARE(initialStage25m(EventType::standardPistol25m, false), StageType25m::precision150s);
        QCOMPARE(initialStage25m(EventType::standardPistol25m, true), StageType25m::rapid10s);
    }
};

TARVEX_TEST_APPLESS_MAIN(tst_Course25mTables)
#include "tst_course_25m_tables.moc"
