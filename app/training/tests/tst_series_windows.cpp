/*
 * Checks how a run of shots is cut into series and how the series to be saved are built from it.
 * The first test compares window limits by mode and size; the second follows seven match shots and
 * a sighting shot into finished series with new numbering and totals.
 */
#include "tests/support/test_home.h"
#include "training/series_windows.h"

#include <QTest>

#include <memory>
#include "tests/support/test_runner.h"

using namespace tarvex::training;

class tst_SeriesWindows : public QObject
{
    Q_OBJECT

    std::unique_ptr<tarvex::test::TestHome> m_home;

private Q_SLOTS:
    void init() { m_home = std::make_unique<tarvex::test::TestHome>(); }
    void cleanup() { m_home.reset(); }

    void cutsShotsIntoWindows_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("size");
        QTest::addColumn<MatchMode>("mode");
        QTest::addColumn<QList<int>>("ends");
        // Finals ignore the size of 10 and use two windows of 5, then windows of 2: 5 + 5 + 6 × 2
        // = 22.
        QTest::newRow("22 in finals")
            << 22 << 10 << MatchMode::finals << QList<int> { 5, 10, 12, 14, 16, 18, 20, 22 };
        // The third window would hold 2 shots but ends at 11 with the last one.
        QTest::newRow("shadow finals use the finals windows")
            << 11 << 10 << MatchMode::shadowFinals << QList<int> { 5, 10, 11 };
        QTest::newRow("25 at 10") << 25 << 10 << MatchMode::match60 << QList<int> { 10, 20, 25 };
        QTest::newRow("9 at 10: one window") << 9 << 10 << MatchMode::match60 << QList<int> { 9 };
        // No shots give no window, not an empty one.
        QTest::newRow("none") << 0 << 5 << MatchMode::practice << QList<int> {};
    }
    void cutsShotsIntoWindows()
    {
        QFETCH(int, total);
        QFETCH(int, size);
        QFETCH(MatchMode, mode);
        QFETCH(QList<int>, ends);
        QList<SeriesWindow> expected;
        int start = 0;
        for (int end : ends) {
            // Each window starts where the one before ended, so a row needs to list only the ends.
            expected.append({ start, end });
            start = end;
        }
        QCOMPARE(seriesWindows(total, size, mode), expected);
    }

    void buildsASightingSeriesFirstAndRenumbers()
    {
        QList<Shot> match;
        for (int i = 0; i < 7; ++i) {
            // Indexes start at 40 so that renumbering shows.
            match.append(Shot { .score = 10, .decimalScore = 10.1, .index = 40 + i });
        }
        const QList<Series> series
            = buildSavedSeries(QStringLiteral("s"), match, { Shot { .score = 8 } }, 5, MatchMode::match60);
        // One sighting series, then 7 shots cut at 5 into 5 and 2.
        QCOMPARE(series.size(), 3);
        QCOMPARE(series[0].index, 0);
        QCOMPARE(series[0].sightingShots.size(), 1);
        QCOMPARE(series[0].sightingShots[0].type, ShotType::sighting);
        QCOMPARE(series[1].index, 1);
        QCOMPARE(series[1].shots.size(), 5);
        QCOMPARE(series[1].totalScore, 50);
        QCOMPARE(series[1].decimalTotalScore, 50.5);
        QCOMPARE(series[2].shots.size(), 2);
        // This shot came in with index 46; numbering restarts at 0 in each series.
        QCOMPARE(series[2].shots[1].index, 1);
        QVERIFY(series[1].id != series[2].id);
        QCOMPARE(allShotsOfSeries(series[0]).size(), 1);

        const QList<Series> plain = buildSavedSeries(QStringLiteral("s"), match, {}, 10, MatchMode::match60);
        // Without sighting shots no sighting series is made, so the match series takes index 0.
        QCOMPARE(plain.size(), 1);
        QCOMPARE(plain[0].index, 0);
        QCOMPARE(plain[0].sessionId, QStringLiteral("s"));
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_SeriesWindows)
#include "tst_series_windows.moc"
