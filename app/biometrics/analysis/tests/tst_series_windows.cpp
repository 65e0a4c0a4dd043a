/*
 * Checks how the session timeline is divided into one window per series, how a moment is mapped
 * back to a series, and how far a focus sample may lie from a shot. Series are built from
 * millisecond offsets to one fixed start, so expected limits can be read as sums of offsets.
 */
#include "biometrics/analysis/series_windows.h"

#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::biometrics;

namespace
{

constexpr qint64 kSeriesStartMs = 1'800'000'000'000;

// Sighting shots go into a list of their own, which lets a test show that they widen the window
// too.
training::Series seriesShotAt(const QString& id, const QList<qint64>& offsets, const QList<qint64>& sighters = {})
{
    training::Series series;
    series.id = id;
    for (qint64 offset : offsets) {
        training::Shot shot;
        shot.timestamp = QDateTime::fromMSecsSinceEpoch(kSeriesStartMs + offset);
        series.shots.append(shot);
    }
    for (qint64 offset : sighters) {
        training::Shot shot;
        shot.timestamp = QDateTime::fromMSecsSinceEpoch(kSeriesStartMs + offset);
        series.sightingShots.append(shot);
    }
    return series;
}

} // namespace

class tst_SeriesWindows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void windows()
    {
        // The sighter at 0 is the earliest shot of a, so its window opens one hour before that and
        // not before the shot at 1000. The border between a and b is the middle of 3001 and 10000,
        // 6500.5, cut to 6500. The last window closes two minutes after 12000, at 132000. The
        // series without shots gets no window and does not disturb the border between its
        // neighbours.
        const QList<SeriesWindow> windows = buildSeriesWindows({ seriesShotAt(QStringLiteral("a"), { 1000, 3001 }, { 0 }),
            seriesShotAt(QStringLiteral("empty"), {}), seriesShotAt(QStringLiteral("b"), { 10000, 12000 }) });
        QCOMPARE(windows.size(), 2);
        QCOMPARE(windows[0], (SeriesWindow { QStringLiteral("a"), kSeriesStartMs - 3600000, kSeriesStartMs + 6500 }));
        QCOMPARE(windows[1], (SeriesWindow { QStringLiteral("b"), kSeriesStartMs + 6500, kSeriesStartMs + 132000 }));
        QVERIFY(buildSeriesWindows({ seriesShotAt(QStringLiteral("empty"), {}) }).isEmpty());
    }

    void idForTime_data()
    {
        QTest::addColumn<qint64>("offset");
        QTest::addColumn<QString>("id");
        QTest::newRow("an hour before the first") << qint64(-3600000) << QStringLiteral("a");
        QTest::newRow("before that") << qint64(-3600001) << QString();
        // Both windows contain 6500, since one ends and the other starts there; the earlier series
        // wins.
        QTest::newRow("the midpoint is the earlier's") << qint64(6500) << QStringLiteral("a");
        QTest::newRow("after the midpoint") << qint64(6501) << QStringLiteral("b");
        QTest::newRow("two minutes after the last") << qint64(132000) << QStringLiteral("b");
        QTest::newRow("later") << qint64(132001) << QString();
    }
    void idForTime()
    {
        QFETCH(qint64, offset);
        QFETCH(QString, id);
        const QList<SeriesWindow> windows = buildSeriesWindows(
            { seriesShotAt(QStringLiteral("a"), { 1000, 3001 }, { 0 }), seriesShotAt(QStringLiteral("b"), { 10000, 12000 }) });
        QCOMPARE(seriesIdForTime(windows, kSeriesStartMs + offset), id);
    }

    void focusOfShot()
    {
        training::Shot shot;
        shot.timestamp = QDateTime::fromMSecsSinceEpoch(kSeriesStartMs);
        // A sample 1500 ms away still counts, and one more millisecond leaves the shot without
        // focus.
        QCOMPARE(focusAtShot(shot, { { kSeriesStartMs + 1500, 66.0 } }), std::optional<double>(66.0));
        QCOMPARE(focusAtShot(shot, { { kSeriesStartMs + 1501, 66.0 } }), std::optional<double> {});
    }
};

TARVEX_TEST_MAIN(tst_SeriesWindows)
#include "tst_series_windows.moc"
