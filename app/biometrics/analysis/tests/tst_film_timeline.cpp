/*
 * Checks the frame plan of a film of shots: how many frames a shot gets, when it counts as shown,
 * which shots and series take part and how far to zoom in on a group. Frames run at 30 a second,
 * and each cut sets its own seconds per shot, so the expected frame numbers can be worked out by
 * hand. The tests also cover the thinning to sixty items and the fixed properties of each cut.
 */
#include "biometrics/analysis/film_timeline.h"
#include "biometrics/analysis/group_zoom_factor.h"

#include <QSize>
#include <QTest>

#include "tests/support/test_runner.h"

// Makes FilmCut known to Qt's meta-type system, which carries the values of the test tables. The
// macro has to stand outside any namespace, hence the full name.
Q_DECLARE_METATYPE(tarvex::biometrics::FilmCut)

using namespace tarvex;
using namespace tarvex::biometrics;

namespace
{

// The default score of 9 makes a hit; the zoom rows pass 0 where they want a miss.
training::Shot filmShotAt(double x, double y, int score = 9)
{
    training::Shot shot;
    shot.x = x;
    shot.y = y;
    shot.score = score;
    return shot;
}

QList<training::Shot> shots(int count)
{
    QList<training::Shot> list;
    // The x position equals the index, so no two shots share a spot.
    for (int i = 0; i < count; ++i)
        list.append(filmShotAt(i, 0));
    return list;
}

} // namespace

class tst_FilmTimeline : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void timelineShape_data()
    {
        QTest::addColumn<FilmCut>("cut");
        QTest::addColumn<int>("shotCount");
        QTest::addColumn<int>("perShot");
        // First frame of each segment that counts its shot as shown.
        QTest::addColumn<int>("firstShown");
        QTest::addColumn<double>("firstReveal");
        // A shot counts as shown at two thirds of 0.62 of its time. For one second that is 0.413
        // s, or frame 12.4, so frame 13 is the first; 3 s gives 37.2 and 38, and 8 s gives 99.2
        // and 100.
        QTest::newRow("share, no ramp") << FilmCut::share << 3 << 30 << 13 << 5.0;
        QTest::newRow("review, ramp") << FilmCut::review << 3 << 90 << 38 << -10.0;
        QTest::newRow("full, ramp") << FilmCut::full << 1 << 240 << 100 << -10.0;
        // Only the empty result is checked for this row; the other columns are fillers.
        QTest::newRow("no shots") << FilmCut::share << 0 << 30 << 0 << 5.0;
    }

    void timelineShape()
    {
        QFETCH(FilmCut, cut);
        QFETCH(int, shotCount);
        QFETCH(int, perShot);
        QFETCH(int, firstShown);
        QFETCH(double, firstReveal);
        const QList<FrameSpec> frames = buildFilmTimeline(cut, shots(shotCount));
        if (shotCount == 0) {
            QVERIFY(frames.isEmpty());
            // Leaves before the end card checks, as last() needs a list that is not empty.
            return;
        }
        // The shots are followed by an end card of 150 frames, 5 s at 30 a second. Three shots of
        // the share cut make 3 × 30 + 150 = 240.
        QCOMPARE(frames.size(), shotCount * perShot + 150);
        for (int i = 0; i < shotCount; ++i) {
            const FrameSpec& start = frames.at(i * perShot);
            QCOMPARE(start.shot, std::optional<int>(i + 1));
            QCOMPARE(start.t, 0.0);
            QCOMPARE(start.reveal, firstReveal);
            // The two neighbouring frames pin the exact step: the count is still i on the frame
            // before and i + 1 from here to the end of the segment.
            QCOMPARE(frames.at(i * perShot + firstShown - 1).onTarget, i);
            QCOMPARE(frames.at(i * perShot + firstShown).onTarget, i + 1);
            QCOMPARE(frames.at(i * perShot + perShot - 1).onTarget, i + 1);
        }
        const FrameSpec& last = frames.last();
        // The end card belongs to no shot but keeps all of them on the target. Its clock starts
        // again at 0, so its last frame is at 149 / 30 = 4.97 s.
        QCOMPARE(last.shot, std::nullopt);
        QCOMPARE(last.onTarget, shotCount);
        QCOMPARE(last.t, 149.0 / 30.0);
        QCOMPARE(last.toString(), QStringLiteral("FrameSpec(end card, t=4.97)"));
    }

    void rampReachesTheTargetAtTwoThirds()
    {
        // 3 s a shot: the trace is complete at 0.62 × 3 = 1.86 s; two thirds of it is 1.24 s.
        const QList<FrameSpec> frames = buildFilmTimeline(FilmCut::review, shots(1));
        // Frame 37 is at 1.233 s. The ramp runs from -10 to 5 over 1.86 s, so the reveal is -10 +
        // 15 × 1.233 / 1.86 = -0.05, just short of 0, and the shot is not yet counted. One frame
        // later it is 0.22.
        QCOMPARE(
            frames.at(37).toString(), QStringLiteral("FrameSpec(shot 1, t=1.23, reveal=-0.05, onTarget=0)"));
        QCOMPARE(
            frames.at(38).toString(), QStringLiteral("FrameSpec(shot 1, t=1.27, reveal=0.22, onTarget=1)"));
        // Frame 56, at 1.867 s, is the first past the end of the ramp; from there the reveal is
        // held at 5 up to the last frame.
        QCOMPARE(frames.at(56).reveal, 5.0);
        QCOMPARE(frames.at(89).reveal, 5.0);
    }

    void shotFrameListKeepsEachShotsLastFrame()
    {
        const QList<FrameSpec> perShot = buildShotFrameList(shots(3), false);
        QCOMPARE(perShot.size(), 3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(perShot.at(i), (FrameSpec { i + 1, 29.0 / 30.0, 5.0, i + 1 }));
        // Without the flag, 75 shots keep 75 frames; with it they are thinned to 60, and the first
        // and last shot must survive.
        QCOMPARE(buildShotFrameList(shots(75), false).size(), 75);
        const QList<FrameSpec> thinned = buildShotFrameList(shots(75), true);
        QCOMPARE(thinned.size(), 60);
        QCOMPARE(thinned.first().shot, std::optional<int>(1));
        QCOMPARE(thinned.last().shot, std::optional<int>(75));
    }

    void thinning_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("kept");
        QTest::addColumn<QList<int>>("dropped");
        QTest::newRow("empty") << 0 << 0 << QList<int> {};
        QTest::newRow("60 kept whole") << 60 << 60 << QList<int> {};
        // 30 × 60 / 59 = 30.51 rounds to 31, so item 30 is the one left out.
        QTest::newRow("61 drops one") << 61 << 60 << QList<int> {30};
        // 118 / 59 is exactly 2, so the even items stay and the odd ones go.
        QTest::newRow("119 keeps every other") << 119 << 60 << QList<int> {1, 3, 117};
    }

    void thinning()
    {
        QFETCH(int, count);
        QFETCH(int, kept);
        QFETCH(QList<int>, dropped);
        QList<int> items;
        for (int i = 0; i < count; ++i)
            items.append(i);
        const QList<int> thinned = thinToSixty(items);
        QCOMPARE(thinned.size(), kept);
        // The checks below take the first and last element, which an empty list does not have.
        if (count == 0)
            return;
        QCOMPARE(thinned.first(), 0);
        QCOMPARE(thinned.last(), count - 1);
        QVERIFY(std::is_sorted(thinned.begin(), thinned.end()));
        // In a sorted list equal items stand side by side, so finding no equal pair proves that no
        // item was picked twice.
        QCOMPARE(std::adjacent_find(thinned.begin(), thinned.end()), thinned.end());
        for (int item : dropped)
            QVERIFY2(!thinned.contains(item), qPrintable(QString::number(item)));
    }

    void filmShotsKeepOnlyMatchShots()
    {
        training::Series sightersOnly;
        // Sighters come in two forms, a separate list and a shot typed as sighting among the
        // others. This series has one of each and nothing else, so it must vanish altogether.
        sightersOnly.sightingShots.append(filmShotAt(1, 1));
        training::Shot typedSighter = filmShotAt(2, 2);
        typedSighter.type = training::ShotType::sighting;
        sightersOnly.shots.append(typedSighter);
        training::Series match;
        match.shots = {filmShotAt(3, 0), filmShotAt(4, 0)};
        match.sightingShots.append(filmShotAt(5, 5));
        const QList<training::Series> kept = filmSeries({sightersOnly, match});
        QCOMPARE(kept.size(), 1);
        // A kept series also loses its separate sighter list.
        QVERIFY(kept.first().sightingShots.isEmpty());
        // The same series given twice counts twice, and the order is kept: item 2 is the first
        // shot of the second copy, at x = 3.
        const QList<training::Shot> flat = filmShots({match, sightersOnly, match});
        QCOMPARE(flat.size(), 4);
        QCOMPARE(flat.at(2).x, 3.0);
    }

    void faceRadius()
    {
        QCOMPARE(targetFaceRadius(training::EventType::airRifle10m), 22.75);
        QCOMPARE(targetFaceRadius(training::EventType::airPistol10m), 77.75);
        QCOMPARE(targetFaceRadius(training::EventType::rifleProne50m), 77.75);
        QCOMPARE(filmCutText(FilmCut::review), QStringLiteral("FilmCut.review"));
    }

    void cutProperties_data()
    {
        QTest::addColumn<FilmCut>("cut");
        QTest::addColumn<double>("seconds");
        QTest::addColumn<bool>("reveals");
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<QStringList>("texts");
        // The texts are in the order name, text, label, subtitle, as the test puts them together.
        // One second a shot is the 30 frames that timelineShape expects, and a cut without traces
        // is the one whose reveal starts at 5.
        QTest::newRow("share") << FilmCut::share << 1.0 << false << QSize(1280, 720)
                               << QStringList { "share", "FilmCut.share", "Share", "Quick enough to post" };
        QTest::newRow("review") << FilmCut::review << 3.0 << true << QSize(1920, 1080)
                                << QStringList { "review", "FilmCut.review", "Review", "Every shot, briskly" };
        QTest::newRow("full") << FilmCut::full << 8.0 << true << QSize(1920, 1080)
                              << QStringList { "full", "FilmCut.full", "Full", "Every shot, in full" };
    }

    void cutProperties()
    {
        QFETCH(FilmCut, cut);
        QFETCH(double, seconds);
        QFETCH(bool, reveals);
        QFETCH(QSize, frame);
        QFETCH(QStringList, texts);
        QCOMPARE(filmCutSecondsPerShot(cut), seconds);
        QCOMPARE(filmCutRevealsTraces(cut), reveals);
        QCOMPARE(QSize(filmCutWidth(cut), filmCutHeight(cut)), frame);
        // The extra parentheses keep the commas inside the braces from being read as further macro
        // arguments.
        QCOMPARE((QStringList { filmCutName(cut), filmCutText(cut), filmCutLabel(cut), filmCutSubtitle(cut) }), texts);
    }

    void zoom_data()
    {
        QTest::addColumn<QList<training::Shot>>("group");
        QTest::addColumn<double>("radius");
        QTest::addColumn<double>("zoom");
        QTest::newRow("no shot") << QList<training::Shot> {} << 22.75 << 1.0;
        QTest::newRow("single miss") << QList<training::Shot> {filmShotAt(30, 0, 0)} << 22.75 << 1.0;
        QTest::newRow("single centre") << QList<training::Shot> {filmShotAt(0, 0, 10)} << 22.75 << 6.0;
        // A lone shot gets 6 at the centre, falling evenly to 1 at the edge of the face: halfway
        // out is 1 + 5 × 0.5 = 3.5. Beyond the edge it stays at 1.
        QTest::newRow("single halfway") << QList<training::Shot> {filmShotAt(0, 10, 8)} << 20.0 << 3.5;
        QTest::newRow("single outside") << QList<training::Shot> {filmShotAt(40, 0, 1)} << 20.0 << 1.0;
        // Circle on (-1,0),(1,0): centre 0, radius 1 -> 20 / 1.3, clamped to 8.
        QTest::newRow("tight group clamps high") << QList<training::Shot> {filmShotAt(-1, 0), filmShotAt(1, 0)} << 20.0 << 8.0;
        // Circle on (2,0),(6,0): centre 4, radius 2 -> 20 / 7.8.
        QTest::newRow("group off centre") << QList<training::Shot> {filmShotAt(2, 0), filmShotAt(6, 0)} << 20.0 << 20.0 / 7.8;
        // The group formula gives 20 / (20 × 1.3) = 0.77, which is raised to the lower limit of 1.
        QTest::newRow("spread to the edge") << QList<training::Shot> {filmShotAt(-20, 0), filmShotAt(20, 0)} << 20.0 << 1.0;
        // Two shots on one spot give a zero-sized circle at the centre.
        QTest::newRow("stacked at centre") << QList<training::Shot> {filmShotAt(0, 0), filmShotAt(0, 0)} << 20.0 << 6.0;
        // Misses are left out of the group circle.
        QTest::newRow("misses ignored") << QList<training::Shot> {filmShotAt(2, 0), filmShotAt(6, 0), filmShotAt(60, 0, 0)} << 20.0
                                        << 20.0 / 7.8;
    }

    void zoom()
    {
        QFETCH(QList<training::Shot>, group);
        QFETCH(double, radius);
        QFETCH(double, zoom);
        // The circle finder is passed in as an argument, so these results rest on
        // scoringGroupCircle as well as on the zoom formula.
        QCOMPARE(groupZoomFactor(scoringGroupCircle, group, radius), zoom);
    }
};

TARVEX_TEST_MAIN(tst_FilmTimeline)
#include "tst_film_timeline.moc"
