/*
 * Checks which ECG trace, beats and heart rate are reported for a shot, using times relative to
 * one fixed release. A stored window is passed in for one case; the others supply beat peaks or RR
 * intervals alone, which exercises the synthetic trace and the limits of each time window.
 */
#include "biometrics/analysis/heart_around_shot.h"

#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::biometrics;

namespace
{

constexpr qint64 kReleaseMs = 7'000'000;

QList<Json> peaksAt(const QList<qint64>& times)
{
    QList<Json> rows;
    for (qint64 t : times) {
        rows.append(Json { { "timestamp", t } });
    }
    return rows;
}

} // namespace

class tst_HeartAroundShot : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void storedWindowIsPreferred()
    {
        const QList<Json> windows { Json { { "shot_timestamp", kReleaseMs }, { "fs", 50 }, { "break_index", 2 },
            { "samples", "0.1,0.2,0.3,0.4" } } };
        // The beats lie 400 ms before and 600 ms after the release, so the phase is 400 / 1000 =
        // 0.4.
        const std::optional<EcgShotWindow> window
            = ecgWindowForShot(windows, peaksAt({ kReleaseMs - 400, kReleaseMs + 600 }), kReleaseMs);
        QVERIFY(window);
        QCOMPARE(window->samples.size(), 4);
        QCOMPARE(window->breakIndex, 2);
        QCOMPARE(window->cardiacPhase, std::optional<double>(0.4));
    }

    void syntheticTrace()
    {
        const std::optional<EcgShotWindow> window = ecgWindowForShot({}, peaksAt({ kReleaseMs, kReleaseMs - 10001 }), kReleaseMs);
        QVERIFY(window);
        // At 200 samples per second, 3000 samples span 15 s: 2000 before the release and 1000 from
        // it onwards.
        QCOMPARE(window->samples.size(), 3000);
        QCOMPARE(window->breakIndex, 2000);
        QCOMPARE(window->fs, 200.0);
        QVERIFY(std::abs(window->samples[2000] - 1.0) < 0.01);
        // The beat at the release must peak close to 1.0, but the trace is not exactly 1.0 there,
        // hence the tolerance above.
        QVERIFY(window->samples[2000] != 1.0);
        // No beat follows the release, so there is no interval to place it in and the phase stays
        // empty.
        QCOMPARE(window->cardiacPhase, std::optional<double> {});
        QVERIFY(!ecgWindowForShot({}, peaksAt({ kReleaseMs + 5001 }), kReleaseMs));
    }

    void beatsWindowEdges()
    {
        // Both limits are inclusive, and the beats come back in input order, not sorted.
        QCOMPARE(beatTimesAroundShot(peaksAt({ kReleaseMs + 5000, kReleaseMs - 10000, kReleaseMs - 10001, kReleaseMs + 5001 }), kReleaseMs),
            QList<qint64>({ kReleaseMs + 5000, kReleaseMs - 10000 }));
    }

    void heartRate_data()
    {
        QTest::addColumn<QList<double>>("rr");
        QTest::addColumn<std::optional<double>>("bpm");
        // Sorted, the values are 800, 900, 1000 and 1200; the upper of the middle two gives 60000
        // / 1000 = 60 bpm.
        QTest::newRow("four, upper median") << QList<double> { 800, 1000, 900, 1200 } << std::optional<double>(60.0);
        QTest::newRow("three") << QList<double> { 750, 800, 700 } << std::optional<double>(80.0);
        QTest::newRow("two") << QList<double> { 800, 900 } << std::optional<double> {};
    }
    void heartRate()
    {
        QFETCH(QList<double>, rr);
        QFETCH(std::optional<double>, bpm);
        // These two lie 1 ms outside the accepted range on either side. If they were counted, the
        // row with two intervals would have four and yield a rate.
        QList<RrInterval> intervals { { kReleaseMs - 5001, 400.0 }, { kReleaseMs + 1, 400.0 } };
        for (qsizetype i = 0; i < rr.size(); ++i) {
            intervals.append({ kReleaseMs - 5000 + i * 1000, rr[i] });
        }
        QCOMPARE(heartRateAtShot(intervals, kReleaseMs), bpm);
    }
};

TARVEX_TEST_MAIN(tst_HeartAroundShot)
#include "tst_heart_around_shot.moc"
