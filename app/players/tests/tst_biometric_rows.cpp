#include "players/biometric_rows.h"
#include "players/tests/json_compare.h"

#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex::players;
using tarvex::Json;

class tst_BiometricRows : public QObject
{
    Q_OBJECT

    const QList<qint64> m_times { 1000, 5000, 9000 };
    const QList<std::optional<double>> m_values { 0.1, 0.5, std::nullopt };

private Q_SLOTS:
    void nearestFocus_data()
    {
        QTest::addColumn<QList<qint64>>("times");
        QTest::addColumn<qint64>("t");
        QTest::addColumn<double>("expected");
        QTest::addColumn<bool>("found");
        QTest::newRow("equal distance takes the earlier")
            << QList<qint64> { 1000, 5000 } << qint64(3000) << 0.1 << true;
        QTest::newRow("2001 ms away is none") << QList<qint64> { 5001 } << qint64(3000) << 0.0 << false;
        QTest::newRow("after every sample") << QList<qint64> { 1000, 5000 } << qint64(6500) << 0.5 << true;
        QTest::newRow("before every sample") << QList<qint64> { 1000, 5000 } << qint64(0) << 0.1 << true;
        QTest::newRow("no samples") << QList<qint64> {} << qint64(0) << 0.0 << false;
    }
    void nearestFocus()
    {
        QFETCH(QList<qint64>, times);
        QFETCH(qint64, t);
        QFETCH(double, expected);
        QFETCH(bool, found);
        const std::optional<double> focus = nearestFocusSample(times, m_values.mid(0, times.size()), t);
        QCOMPARE(focus.has_value(), found);
        if (found) {
            QCOMPARE(*focus, expected);
        }
    }

    void nearestWithoutValueIsNone() { QVERIFY(!nearestFocusSample(m_times, m_values, 9100)); }

    void blinkWindow()
    {
        QVERIFY(blinkNear({ 1500 }, 1000));
        QVERIFY(!blinkNear({ 1501 }, 1000));
        QVERIFY(blinkNear({ 500 }, 1000));
        QVERIFY(!blinkNear({}, 1000));
    }

    void sampleTimestamps()
    {
        QList<qint64> target;
        collectSampleTimestamps(
            { Json { { "t", 1500.7 } }, Json { { "t", 0 } }, Json { { "t", -5 } }, Json { { "t", 0.9 } },
                Json::object(), Json { { "t", nullptr } }, Json { { "t", 3 } } },
            "t", target);
        QCOMPARE(target, (QList<qint64> { 1500, 3 }));
        QVERIFY_THROWS_EXCEPTION(
            std::exception, collectSampleTimestamps({ Json { { "t", "x" } } }, "t", target));
    }

    void columnarBlocks()
    {
        const Json focus { { "timestamp", { 1, 2, 3 } }, { "focus", { 0.4, 0.5 } },
            { "seriesId", { "a", "b", "c" } } };
        const BiometricRowSet rows = biometricSectionToRows(
            Json { { "focusSamples", focus },
                { "rpeaks", Json { { "timestamp", Json::array() }, { "rrMs", { 1 } } } },
                { "shotEmgWindows", { Json { { "seriesId", "a" }, { "envelope", { 1, 2 } } }, 7 } } },
            QStringLiteral("s1"));
        QCOMPARE(rows.focusRows.size(), 3);
        for (const Json& row : rows.focusRows) {
            QCOMPARE(row["focus"].get<double>(), 0.0);
            QCOMPARE(row["session_id"], Json("s1"));
        }
        QCOMPARE(rows.focusRows[2]["series_id"], Json("c"));
        QCOMPARE(rows.focusRows[1]["blink_detected"].get<int>(), 0);
        QVERIFY(rows.rpeakRows.isEmpty());
        QCOMPARE(rows.shotEmgWindows.size(), 1);
        QCOMPARE(rows.shotEmgWindows[0]["shot_timestamp"].get<int>(), 0);
        QCOMPARE(rows.shotEmgWindows[0]["envelope"], Json("[1,2]"));
        QVERIFY(rows.shotEmgWindows[0]["fs"].is_null());
        QVERIFY_THROWS_EXCEPTION(std::exception,
            biometricSectionToRows(
                Json { { "blinkEvents", Json { { "timestamp", { "soon" } } } } }, QStringLiteral("s1")));
    }
};

TARVEX_TEST_APPLESS_MAIN(tst_BiometricRows)
#include "tst_biometric_rows.moc"
