/*
 * Tests how the single-lane view chooses the shots on the target, derives its zoom from them and
 * keeps a history of focus readings. The zoom and selection tests fill a TvLaneFocusData by hand
 * and check the result. The history tests pass messages to one TvLaneFocusState in sequence, where
 * the lane, the reading and the identity of the message object all affect what is kept.
 */
#include "tv/tv_lane_focus.h"

#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex::display_protocol;
using namespace tarvex::tv;
using tarvex::Json;

namespace
{

// Without a focus the message has no bio at all. Each call makes a new object, so two calls with
// the same focus count as two messages.
std::shared_ptr<TvLaneFocusData> focusLane(int lane, std::optional<int> focus = std::nullopt)
{
    auto data = std::make_shared<TvLaneFocusData>();
    data->lane = lane;
    if (focus) {
        data->bio = LaneBioStatus { *focus, std::nullopt, true, std::nullopt };
    }
    return data;
}

// Only x varies, so it doubles as a label that shows which shots were selected.
QList<TvShot> shotsAt(const QList<double>& xs)
{
    QList<TvShot> shots;
    for (double x : xs) {
        shots.append(TvShot { x, 0.0, 10, 10.0, false });
    }
    return shots;
}

// The shots are empty objects because selection needs only their number; the coordinates come from
// the match shots.
TvSeries seriesOf(int shots)
{
    TvSeries series;
    for (int i = 0; i < shots; ++i) {
        series.shots.append(Json::object());
    }
    return series;
}

} // namespace

class tst_TvLaneFocus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void zoomFollowsTheWidestShot_data()
    {
        QTest::addColumn<QString>("event");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<double>("zoom");
        // Distance times zoom is 4 x 2.275 = 9.1 here. By the same rule 2 mm would give 4.55 and
        // is cut to 3.5, and 20 mm would give 0.455 and is raised to 1.
        QTest::newRow("air rifle 4 mm") << "airRifle10m" << 0.0 << 4.0 << 2.275;
        QTest::newRow("air rifle 2 mm clamped high") << "airRifle10m" << 2.0 << 0.0 << 3.5;
        // The quotient would be above 30, yet the result is 3.0 and not the cap of 3.5: a very
        // tight group has a zoom of its own.
        QTest::newRow("air rifle 0.3 mm tight group") << "airRifle10m" << 0.3 << 0.0 << 3.0;
        // 12 and 16 lie 20 mm from the centre, so the straight-line distance counts and not the
        // larger coordinate.
        QTest::newRow("air rifle 20 mm clamped low") << "airRifle10m" << 12.0 << 16.0 << 1.0;
        QTest::newRow("air pistol 31.1 mm") << "airPistol10m" << 31.1 << 0.0 << 1.0;
        // The negative y shows that direction does not matter. Half the distance of the row above
        // doubles the zoom.
        QTest::newRow("air pistol 15.55 mm") << "airPistol10m" << 0.0 << -15.55 << 2.0;
        QTest::newRow("prone 50 m") << "rifleProne50m" << 15.44 << 0.0 << 2.0;
        QTest::newRow("free pistol") << "freePistol50m" << 50.0 << 0.0 << 2.0;
        // Event names are matched with their case, and an unknown name falls back to a zoom of 1.
        QTest::newRow("name in capitals is no event") << "AIRRIFLE10M" << 4.0 << 0.0 << 1.0;
        QTest::newRow("no event name") << "" << 4.0 << 0.0 << 1.0;
    }

    void zoomFollowsTheWidestShot()
    {
        QFETCH(QString, event);
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(double, zoom);
        auto data = focusLane(1);
        if (!event.isEmpty()) {
            data->eventType = event;
        }
        // The widest shot decides, whatever the order.
        data->matchShots = { TvShot { 0.1, 0.1, 10, 10.9, true }, TvShot { x, y, 9, 9.0, false } };
        // The extra shot lies about 0.14 mm out, nearer than the shot of any row, so it must never
        // set the zoom.
        const TvLaneFocusState state(data);
        QVERIFY2(qAbs(state.laneZoom() - zoom) < 1e-9, qPrintable(QString::number(state.laneZoom(), 'f', 6)));
    }

    void zoomWithoutShotsOrDataIsOne()
    {
        QCOMPARE(TvLaneFocusState().laneZoom(), 1.0);
        auto data = focusLane(1);
        data->eventType = QStringLiteral("airRifle10m");
        QCOMPARE(TvLaneFocusState(data).laneZoom(), 1.0);
        // Sighting phase without sighters: nothing on the target although match shots exist.
        data->matchShots = shotsAt({ 4.0 });
        data->phase = QStringLiteral("sighting");
        data->sightingDurationSecs = 600;
        QCOMPARE(TvLaneFocusState(data).laneZoom(), 1.0);
    }

    void seriesShotSelection_data()
    {
        QTest::addColumn<int>("matchShots");
        QTest::addColumn<int>("lastSeriesShots");
        QTest::addColumn<QString>("phase");
        QTest::addColumn<int>("sightingSecs");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QList<double>>("expected");
        // The last series has 4 of the 12 shots, so the first 8 are skipped and 9 to 12 remain.
        QTest::newRow("last four of twelve")
            << 12 << 4 << "MATCH" << 600 << "" << QList<double>({ 9, 10, 11, 12 });
        // A series longer than the list of shots must not start before its beginning: 3 - 5 is
        // taken as 0 and all three are shown.
        QTest::newRow("three shots, series of five") << 3 << 5 << "" << 0 << "" << QList<double>({ 1, 2, 3 });
        // -1 leaves the series list empty, which is not the same as a last series with no shots.
        QTest::newRow("no series: all match shots") << 3 << -1 << "" << 0 << "" << QList<double>({ 1, 2, 3 });
        // The phase is compared without regard to case, and 101 marks the one sighter. The next
        // row shows that the phase counts only with a duration above zero.
        QTest::newRow("sighting phase: sighters")
            << 3 << 2 << "Sighting" << 300 << "" << QList<double>({ 101 });
        QTest::newRow("sighting without duration: match")
            << 3 << 2 << "sighting" << 0 << "" << QList<double>({ 2, 3 });
        // A complete status overrides the last series, which alone would give only 4 and 5.
        QTest::newRow("complete: every match shot")
            << 5 << 2 << "MATCH" << 0 << "Complete" << QList<double>({ 1, 2, 3, 4, 5 });
        QTest::newRow("COMPLETE in capitals")
            << 3 << 1 << "" << 0 << "COMPLETE" << QList<double>({ 1, 2, 3 });
    }

    void seriesShotSelection()
    {
        QFETCH(int, matchShots);
        QFETCH(int, lastSeriesShots);
        QFETCH(QString, phase);
        QFETCH(int, sightingSecs);
        QFETCH(QString, status);
        QFETCH(QList<double>, expected);
        TvLaneFocusData data;
        for (int i = 1; i <= matchShots; ++i) {
            data.matchShots.append(TvShot { double(i), 0.0, 0, 0.0, false });
        }
        data.sightingShots = shotsAt({ 101 });
        if (lastSeriesShots >= 0) {
            // The series of ten in front must have no effect: only the length of the last one
            // decides.
            data.series = { seriesOf(10), seriesOf(lastSeriesShots) };
        }
        if (!phase.isEmpty()) {
            data.phase = phase;
        }
        if (!status.isEmpty()) {
            data.status = status;
        }
        data.sightingDurationSecs = sightingSecs;
        QList<double> got;
        for (const TvShot& shot : shotsOnTarget(data)) {
            got.append(shot.x);
        }
        QCOMPARE(got, expected);
    }

    void focusHistoryKeepsTheLast120Readings()
    {
        // The constructor already records the reading 0. With 120 more there are 121, so the 0
        // drops out and 1 becomes the oldest.
        TvLaneFocusState state(focusLane(4, 0));
        for (int i = 1; i <= 120; ++i) {
            state.show(focusLane(4, i));
        }
        QCOMPARE(state.focusHistory().size(), 120);
        QCOMPARE(state.focusHistory().first(), 1);
        QCOMPARE(state.focusHistory().last(), 120);
        // The same value again is a new reading; the same message handed again is not.
        auto repeat = focusLane(4, 120);
        // The first call adds a second 120 and pushes out the 1; the second call passes the same
        // object and adds nothing, so the oldest is 2 and not 3.
        state.show(repeat);
        state.show(repeat);
        QCOMPARE(state.focusHistory().size(), 120);
        QCOMPARE(state.focusHistory().first(), 2);
        QCOMPARE(state.focusHistory().mid(118), QList<int>({ 120, 120 }));
    }

    void laneChangeEmptiesTheHistory()
    {
        TvLaneFocusState state(focusLane(4, 50));
        state.show(focusLane(4, 60));
        // A message without a reading on the same lane neither adds to the history nor empties it.
        state.show(focusLane(4));
        QCOMPARE(state.focusHistory(), QList<int>({ 50, 60 }));
        // The change of lane empties the history even though the new lane has sent no reading yet.
        state.show(focusLane(5));
        QVERIFY(state.focusHistory().isEmpty());
        state.show(focusLane(5, 70));
        QCOMPARE(state.focusHistory(), QList<int>({ 70 }));
    }
};

TARVEX_TEST_MAIN(tst_TvLaneFocus)
#include "tst_tv_lane_focus.moc"
