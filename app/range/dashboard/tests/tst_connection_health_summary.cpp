#include "range/controller/lane_manager.h"
#include "range/dashboard/connection_health_summary.h"
#include "target/connection_health.h"

#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::range;

namespace
{

QList<int> fallingSamples(int count, int step, int start = -50)
{
    QList<int> samples;
    for (int i = 0; i < count; ++i) {
        samples << start - i * step;
    }
    return samples;
}

struct HealthRig {
    QDateTime now = QDateTime(QDate(2026, 12, 17), QTime(9, 0, 0));
    LaneManager lanes;
    target::ConnectionHealth health { nullptr, [this] { return now; } };

    explicit HealthRig(int laneCount, const QList<int>& disconnected = {})
    {
        for (int lane = 1; lane <= laneCount; ++lane) {
            lanes.addOrUpdateLane(lane);
            lanes.setLaneConnected(lane, !disconnected.contains(lane));
        }
    }
};

} // namespace

class tst_ConnectionHealthSummary : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void judgesTheSignalTrendOverTheLastTwentySamples_data()
    {
        QTest::addColumn<QList<int>>("samples");
        QTest::addColumn<bool>("hasSlope");
        QTest::addColumn<double>("slope");
        QTest::addColumn<bool>("weak");
        QTest::newRow("9 samples falling fast") << fallingSamples(9, 5) << false << 0.0 << false;
        QTest::newRow("10 samples falling by 1") << fallingSamples(10, 1) << true << -1.0 << true;
        QTest::newRow("25 falling by 1, last 20 count") << fallingSamples(25, 1) << true << -1.0 << true;
        QTest::newRow("old fall dropped, recent flat")
            << QList<int>(fallingSamples(5, 4) + QList<int>(20, -62)) << true << 0.0 << false;
        QTest::newRow("gentle fall just past 0.3")
            << QList<int> { -50, -50, -51, -51, -51, -52, -52, -52, -53, -53 } << true << -0.345 << true;
        QTest::newRow("rising") << QList<int> { -80, -78, -76, -74, -72, -70, -68, -66, -64, -62 } << true
                                << 2.0 << false;
    }

    void judgesTheSignalTrendOverTheLastTwentySamples()
    {
        QFETCH(QList<int>, samples);
        QFETCH(bool, hasSlope);
        QFETCH(double, slope);
        const std::optional<double> found = rssiTrendSlope(samples);
        QCOMPARE(found.has_value(), hasSlope);
        if (found) {
            QVERIFY2(std::abs(*found - slope) < 0.01, qPrintable(QString::number(*found)));
        }
        QTEST(isRssiWeak(samples), "weak");
    }

    void wordsTheStrip_data()
    {
        QTest::addColumn<int>("lanes");
        QTest::addColumn<QList<int>>("down");
        QTest::addColumn<QList<int>>("weak");
        QTest::addColumn<bool>("recovered");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("tappable");
        QTest::newRow("two down") << 12 << QList<int> { 7, 3 } << QList<int> {} << false
                                  << "10/12 Connected — Lanes 3, 7 DOWN" << true;
        QTest::newRow("one down beats weak")
            << 4 << QList<int> { 2 } << QList<int> { 1 } << false << "3/4 Connected — Lane 2 DOWN" << true;
        QTest::newRow("one weak") << 12 << QList<int> {} << QList<int> { 5 } << false
                                  << "12/12 Connected — Lane 5 signal weak" << false;
        QTest::newRow("two weak") << 12 << QList<int> {} << QList<int> { 9, 5 } << false
                                  << "12/12 Connected — Lanes 5, 9 signal weak" << false;
        QTest::newRow("drops, all back")
            << 6 << QList<int> { 2 } << QList<int> {} << true << "6/6 Connected — All Stable" << true;
        QTest::newRow("never a drop")
            << 6 << QList<int> {} << QList<int> {} << false << "6/6 Connected" << false;
        QTest::newRow("no lanes") << 0 << QList<int> {} << QList<int> {} << false << "" << false;
    }

    void wordsTheStrip()
    {
        QFETCH(int, lanes);
        QFETCH(QList<int>, down);
        QFETCH(QList<int>, weak);
        QFETCH(bool, recovered);
        HealthRig rig(lanes, recovered ? QList<int>() : down);
        for (int lane : down) {
            rig.health.logDisconnect(lane, std::nullopt, -70, std::nullopt, false);
            if (recovered) {
                rig.health.logReconnect(lane);
            }
        }
        for (int lane : weak) {
            rig.health.rssiSamples()[lane] = fallingSamples(25, 1);
        }
        rig.health.rssiSamples()[lanes + 1] = fallingSamples(9, 10);
        const HealthStripState state = healthStripState(rig.lanes, rig.health);
        QTEST(state.text, "text");
        QTEST(state.tappable(), "tappable");
    }

    void readsUptimeInHoursAndMinutes()
    {
        const QDateTime start(QDate(2026, 12, 16), QTime(7, 0, 30));
        QCOMPARE(uptimeText(start, start.addSecs(26 * 3600 + 5 * 60 + 29)), QStringLiteral("26h 5m"));
        QCOMPARE(uptimeText(start, start.addSecs(59)), QStringLiteral("0h 0m"));
        QCOMPARE(uptimeText(start, start.addSecs(3600 + 59 * 60)), QStringLiteral("1h 59m"));
    }

    void ranksProblemLanesByDisconnects()
    {
        HealthRig rig(12);
        for (int lane = 2; lane <= 12; ++lane) {
            for (int drop = 0; drop < lane; ++drop) {
                rig.health.logDisconnect(lane, std::nullopt, std::nullopt, std::nullopt, false);
                rig.now = rig.now.addSecs(3);
                rig.health.logReconnect(lane);
            }
        }
        rig.health.logDisconnect(1, std::nullopt, std::nullopt, std::nullopt, false);
        const QList<ProblemLane> problems = problemLanes(rig.health);
        QCOMPARE(problems.size(), 12);
        QCOMPARE(problems.first().chipText(), QStringLiteral("L12: 12x (36s)"));
        QCOMPARE(problems.last().chipText(), QStringLiteral("L1: 1x (0s)"));
        QVERIFY(problems.last().downNow);
        QVERIFY(!problems.first().downNow);
    }

    void detailsEachEvent_data()
    {
        QTest::addColumn<bool>("drop");
        QTest::addColumn<int>("figure");
        QTest::addColumn<bool>("flag");
        QTest::addColumn<QString>("detail");
        QTest::newRow("drop in session") << true << -71 << true << "RSSI: -71 dBm (session active)";
        QTest::newRow("drop idle") << true << -64 << false << "RSSI: -64 dBm";
        QTest::newRow("drop without rssi") << true << 0 << true << "";
        QTest::newRow("return with shots") << false << 12500 << true << "down 12s, 2 shots synced";
        QTest::newRow("return without shots") << false << 3000 << false << "down 3s";
        QTest::newRow("return without downtime") << false << -1 << false << "";
    }

    void detailsEachEvent()
    {
        QFETCH(bool, drop);
        QFETCH(int, figure);
        QFETCH(bool, flag);
        target::ConnectionEvent event;
        event.eventType
            = drop ? target::ConnectionEventType::disconnected : target::ConnectionEventType::reconnected;
        if (drop) {
            if (figure != 0) {
                event.rssiDbm = figure;
            }
            event.sessionActive = flag;
        } else {
            if (figure >= 0) {
                event.downtime = std::chrono::milliseconds(figure);
            }
            if (flag) {
                event.shotsRecovered = 2;
            }
        }
        QTEST(connectionEventDetail(event), "detail");
        QCOMPARE(
            connectionEventTime(QDateTime(QDate(2026, 1, 2), QTime(9, 5, 7))), QStringLiteral("09:05:07"));
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_ConnectionHealthSummary)
#include "tst_connection_health_summary.moc"
