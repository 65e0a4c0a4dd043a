/*
 * Checks the TV's single lane view at three depths: free functions that turn data into text or
 * records, the view alone in a window, and a full TvMain talking to a WsServer over loopback.
 * Helpers build a plausible TvLaneFocusData, a test bends the fields it cares about, and LaneRig
 * hands the result to the view as a shared pointer to const data. The view's accessors are then
 * read back rather than its pixels, apart from the painted text check and one reference picture.
 * State that outlives a message, above all the focus history, is tested by giving the same view
 * several records in turn. The server tests depend on order: start the server, connect, wait for
 * the state, then send.
 */
#include "tv/tv_ws_client.h"
#include "tv/ui/tv_bio_curve_strip.h"
#include "tv/ui/tv_link_widgets.h"
#include "tv/ui/tv_main.h"
#include "tv/ui/tv_setup_screen.h"
#include "tv/ui/tv_single_lane_rules.h"
#include "tv/ui/tv_single_lane_view.h"
#include "tv/ui/tv_view_chooser.h"

#include "lane_display/ui/lane_ui_kit.h"
#include "range/display_link/tv_sessions.h"
#include "range/display_link/ws_server.h"
#include "shell/ui/bundled_fonts.h"
#include "shell/ui/dark_theme.h"
#include "target/ui/tv_shot_bio_row.h"
#include "tests/support/event_loop.h"
#include "tests/support/painted_texts.h"
#include "tests/support/picture_compare.h"
#include "tests/support/test_home.h"
#include "tv/ui/tests/tv_display_rig.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "tests/support/test_runner.h"

using namespace tarvex::display_protocol;
using namespace tarvex::tv;
using tarvex::Json;
using tarvex::test::waitUntil;

namespace
{

// The decimal score is the whole score plus 0.3, so a 10 is stored as 10.3. The inner ten flag
// comes from the caller alone and is not derived from either score.
TvShot laneShot(double x, double y, int score, bool inner = false)
{
    TvShot shot;
    shot.x = x;
    shot.y = y;
    shot.score = score;
    shot.decimalScore = score + 0.3;
    shot.isInnerTen = inner;
    return shot;
}

// A lane in its match: count match shots on a line, the last series holding lastSeries of them.
TvLaneFocusData laneData(int count = 0, int lastSeries = 0)
{
    // The match shots and the series are filled independently. laneData(23, 3) gives 23 shots but
    // a single series of three, which is enough for the view to tell the current series from the
    // earlier shots.
    TvLaneFocusData data;
    data.event = QStringLiteral("10m Air Rifle Men");
    data.eventType = QStringLiteral("airRifle10m");
    data.lane = 3;
    data.shooter = QStringLiteral("Cleo Tanaka");
    data.score = 104.7;
    data.scoreInt = 101;
    for (int i = 0; i < count; ++i) {
        // The x value carries the index, so a test can tell which shot is drawn first: x = 2.0 is
        // shot index 20. Even indexes score 10 and odd ones 9, while the inner ten flag falls on
        // every third index, so index 3 is a flagged 9.
        data.matchShots.append(laneShot(i * 0.1, 0.2, 10 - i % 2, i % 3 == 0));
    }
    // With lastSeries at 0 the series list stays empty, which is how a lane without any series is
    // set up.
    if (lastSeries > 0) {
        TvSeries series;
        series.seriesNum = 1;
        for (int i = 0; i < lastSeries; ++i) {
            series.shots.append(Json { { "score", 10.1 }, { "scoreInt", 10 } });
        }
        data.series.append(series);
    }
    return data;
}

// Takes the data by value, so a test can go on changing its own copy after the view has been given
// a record. Each call makes a new object, and the view treats a new object as a new message even
// when the values are equal.
std::shared_ptr<const TvLaneFocusData> laneRecord(TvLaneFocusData data)
{
    return std::make_shared<const TvLaneFocusData>(std::move(data));
}

// Leaving out bpm gives a reading with focus but no heart rate; ok is set in both cases.
LaneBioStatus laneBio(int focus, std::optional<int> bpm = {})
{
    LaneBioStatus bio;
    bio.focus = focus;
    bio.bpm = bpm;
    bio.ok = true;
    return bio;
}

// The view alone at the TV's size.
struct LaneRig : tarvex::tv::test::TvViewWindow<TvSingleLaneView> {
    // The inputs are built in the base class initialiser, before a LaneRig exists, which is why
    // inputsOf is static. It sets the data and no client, so views made here have no link to a
    // controller.
    explicit LaneRig(std::shared_ptr<const TvLaneFocusData> data, QSize size = QSize(1280, 720))
        : TvViewWindow(size, inputsOf(std::move(data)))
    {
    }
    static TvSingleLaneView::Inputs inputsOf(std::shared_ptr<const TvLaneFocusData> data)
    {
        TvSingleLaneView::Inputs inputs;
        inputs.data = std::move(data);
        return inputs;
    }
    // Replaces the inputs of the existing view instead of building another, so whatever the view
    // keeps between messages is put to the test as well.
    void show(std::shared_ptr<const TvLaneFocusData> data) { view->setInputs(inputsOf(std::move(data))); }
};

} // namespace

// Qt Test runs a slot once for each row of the slot with the same name plus _data. QFETCH finds a
// column by the variable's name and type, so renaming or retyping one means changing the other.
class tst_TvSingleLane : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this once, ahead of the first test, so the drawing setup is in place before
    // any view is built.
    void initTestCase() { tarvex::tv::test::setUpTvDrawing(); }

    // A null record is valid input: the view falls back to a general title and a waiting text, and
    // leaves out the position and the phase.
    void withoutLaneDataTheViewWaits()
    {
        LaneRig rig(nullptr);
        QCOMPARE(rig.view->titleText(), QStringLiteral("SINGLE LANE"));
        QVERIFY(rig.view->waitingShown());
        QVERIFY(!rig.view->positionText());
        QVERIFY(!rig.view->phaseText());
        // isVisibleTo asks whether the badge would show if the view did, so the answer does not
        // depend on the window being on screen.
        QVERIFY(rig.view->badge()->isVisibleTo(rig.view));
        QCOMPARE(rig.view->badge()->word(), QStringLiteral("OFFLINE"));
        QVERIFY(rig.view->findChild<QLabel*>(QStringLiteral("tv_single_waiting"))->text()
            == QStringLiteral("Waiting for lane data..."));
    }

    // An empty expected text means that the badge is absent. The position needs both a rank and a
    // field size, and the sighting phase needs a sighting time above zero.
    void headerBadges_data()
    {
        QTest::addColumn<int>("rank");
        QTest::addColumn<int>("total");
        QTest::addColumn<QString>("phase");
        QTest::addColumn<int>("sightingSecs");
        QTest::addColumn<QString>("position");
        QTest::addColumn<QString>("phaseShown");
        QTest::addColumn<QColor>("phaseColour");

        const QColor blue(0x58, 0xA6, 0xFF);
        const QColor green(0x3F, 0xB9, 0x50);
        QTest::newRow("ranked, match") << 3 << 12 << "MATCH" << 0 << "POS 3 / 12"
                                       << "MATCH" << green;
        // The lower case phase also shows that the badge text is put into capitals.
        QTest::newRow("no field size") << 3 << 0 << "match" << 0 << ""
                                       << "MATCH" << green;
        // The green in a row without a phase text is a filler: the test skips the colour when no
        // phase is expected.
        QTest::newRow("no rank") << 0 << 12 << "" << 0 << ""
                                 << "" << green;
        QTest::newRow("sighting without time") << 1 << 8 << "sighting" << 0 << "POS 1 / 8"
                                               << "" << green;
        // With 900 seconds of sighting the badge appears, in blue. The same phase with 0 seconds,
        // one row up, gives no badge at all.
        QTest::newRow("sighting") << 1 << 8 << "Sighting" << 900 << "POS 1 / 8"
                                  << "SIGHTING" << blue;
    }

    void headerBadges()
    {
        QFETCH(int, rank);
        QFETCH(int, total);
        QFETCH(QString, phase);
        QFETCH(int, sightingSecs);
        QFETCH(QString, position);
        QFETCH(QString, phaseShown);
        QFETCH(QColor, phaseColour);

        TvLaneFocusData data = laneData(4);
        data.rank = rank;
        data.totalShooters = total;
        // An empty phase in the table stands for a message without one, so the field is left as
        // laneData made it instead of being set to an empty text.
        if (!phase.isEmpty()) {
            data.phase = phase;
        }
        data.sightingDurationSecs = sightingSecs;
        LaneRig rig(laneRecord(data));
        QCOMPARE(rig.view->titleText(), QStringLiteral("Lane 3 — Cleo Tanaka"));
        // value_or folds a missing value into an empty text, so one column can describe both shown
        // and absent badges.
        QCOMPARE(rig.view->positionText().value_or(QString()), position);
        QCOMPARE(rig.view->phaseText().value_or(QString()), phaseShown);
        if (!phaseShown.isEmpty()) {
            QCOMPARE(rig.view->phaseColour(), phaseColour);
        }
    }

    // Which shots the face draws, how it numbers them and what the summary counts.
    void theFaceAndTheCounts_data()
    {
        QTest::addColumn<QString>("phase");
        QTest::addColumn<int>("sightingSecs");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("drawn");
        QTest::addColumn<double>("firstDrawnX");
        QTest::addColumn<int>("earlier");
        QTest::addColumn<bool>("sightingBadge");
        QTest::addColumn<QStringList>("figures");

        // 23 match shots (10 and 9 in turn, every third an inner ten), 4 sighters of 8.
        const QStringList match { "104.7", "23", "12", "8" };
        // While the lane is shooting, the face draws the last series alone: 23 shots less 3 leaves
        // 20 earlier ones, and the first drawn is index 20 at x = 2.0.
        QTest::newRow("running series") << "MATCH" << 0 << "shooting" << 3 << 2.0 << 20 << false << match;
        // Once the status is complete all 23 shots are drawn, starting at index 0, and none count
        // as earlier.
        QTest::newRow("complete") << "MATCH" << 0 << "Complete" << 23 << 0.0 << 0 << false << match;
        QTest::newRow("sighting without time is the match")
            << "sighting" << 0 << "shooting" << 3 << 2.0 << 20 << false << match;
        // In sighting the face and the counts switch to the four sighters. They score 8, so both
        // tens figures are 0, while the score stays that of the lane.
        QTest::newRow("sighting") << "SIGHTING" << 900 << "shooting" << 4 << 5.0 << 0 << true
                                  << QStringList { "104.7", "4", "0", "0" };
    }

    void theFaceAndTheCounts()
    {
        QFETCH(QString, phase);
        QFETCH(int, sightingSecs);
        QFETCH(QString, status);
        QFETCH(int, drawn);
        QFETCH(double, firstDrawnX);
        QFETCH(int, earlier);
        QFETCH(bool, sightingBadge);
        QFETCH(QStringList, figures);

        TvLaneFocusData data = laneData(23, 3);
        data.phase = phase;
        data.sightingDurationSecs = sightingSecs;
        data.status = status;
        // Sighters start at x = 5.0 and the match shots end at 2.2, so the x of the first drawn
        // shot shows which list the face used.
        for (int i = 0; i < 4; ++i) {
            data.sightingShots.append(laneShot(5.0 + i, -1.0, 8));
        }
        LaneRig rig(laneRecord(data));
        QVERIFY(rig.view->faceShown());
        const QList<tarvex::training::Shot> shots = rig.view->faceShots();
        // The size comes first because a failed QCOMPARE leaves the function. Each row expects at
        // least three shots, so first() below is not reached with an empty list.
        QCOMPARE(shots.size(), drawn);
        // An absolute tolerance is used because one row expects 0.0, where the relative comparison
        // QCOMPARE makes for doubles is of little use.
        QVERIFY(qAbs(shots.first().x - firstDrawnX) < 1e-9);
        // Every drawn shot is a numbered match shot, whatever the phase.
        QVERIFY(std::all_of(shots.begin(), shots.end(),
            [](const auto& shot) { return shot.type == tarvex::training::ShotType::match; }));
        QCOMPARE(rig.view->faceEarlierShots(), earlier);
        QCOMPARE(rig.view->faceSightingBadge(), sightingBadge);
        QCOMPARE(rig.view->summaryFigures(), figures);
    }

    // The event type must match exactly, letter case included, for a face to be drawn. Otherwise
    // the view shows the score as text in place of the target.
    void anUnknownEventShowsTheScorePanel_data()
    {
        QTest::addColumn<QString>("eventType");
        QTest::addColumn<bool>("face");

        QTest::newRow("missing") << QString() << false;
        QTest::newRow("other letter case") << "AIRRIFLE10M" << false;
        QTest::newRow("not an event") << "crossbow10m" << false;
        QTest::newRow("known") << "airRifle10m" << true;
    }

    void anUnknownEventShowsTheScorePanel()
    {
        QFETCH(QString, eventType);
        QFETCH(bool, face);

        // Shots 4 mm out zoom an air rifle face to 2.3.
        TvLaneFocusData data = laneData();
        data.matchShots = { laneShot(4.0, 0.0, 9), laneShot(0, 1.0, 10) };
        // A null QString marks the row without an event type and becomes an absent value. isNull
        // is false for an empty but non-null text, so such a row would be passed on as a real
        // value.
        data.eventType = eventType.isNull() ? std::nullopt : std::optional<QString>(eventType);
        // Whole scores make the panel show scoreInt, 101, where the decimal score would be 104.7.
        data.useDecimal = false;
        LaneRig rig(laneRecord(data));
        QCOMPARE(rig.view->faceShown(), face);
        QCOMPARE(rig.view->scorePanelShown(), !face);
        if (face) {
            QCOMPARE(rig.view->zoomCaption(), std::optional<QString>(QStringLiteral("Auto-zoom 2.3x")));
        } else {
            QCOMPARE(rig.view->scorePanelText(), QStringLiteral("101"));
            QCOMPARE(rig.view->zoomCaption(), std::nullopt);
            // Without a face nothing is zoomed, although the shots are the same ones that zoom the
            // known event.
            QCOMPARE(rig.view->laneZoom(), 1.0);
        }
    }

    // The caption has one decimal and is left out while the zoom is hardly noticeable: 1.05 gives
    // none, 1.06 is rounded to 1.1x, and 2.44 is rounded down to 2.4x.
    void theZoomCaption_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<QString>("caption");

        QTest::newRow("1.0") << 1.0 << QString();
        QTest::newRow("1.05") << 1.05 << QString();
        QTest::newRow("1.06") << 1.06 << "Auto-zoom 1.1x";
        QTest::newRow("2.44") << 2.44 << "Auto-zoom 2.4x";
    }

    void theZoomCaption()
    {
        QFETCH(double, zoom);
        QFETCH(QString, caption);
        QCOMPARE(tvAutoZoomCaption(zoom).value_or(QString()), caption);
    }

    // Each shot is given as the JSON a series holds, because the chip has to cope with fields that
    // are missing or of the wrong type.
    void seriesChips_data()
    {
        QTest::addColumn<QString>("shot");
        QTest::addColumn<bool>("useDecimal");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("innerTen");

        // Without scoreInt the whole score is rounded from the decimal one, 10.6 to 11, and
        // without a flag the inner ten is judged from the score. The plain 10.4 two rows down is
        // not enough for one.
        QTest::newRow("10.6 without a flag") << R"({"score":10.6})" << false << "11 (10.6)" << true;
        // The flag makes an inner ten of a 10.4 that would not count as one by its score.
        QTest::newRow("10.4 flagged")
            << R"({"score":10.4,"scoreInt":10,"isInnerTen":true})" << false << "10 (10.4)" << true;
        QTest::newRow("10.4") << R"({"score":10.4,"scoreInt":10})" << false << "10 (10.4)" << false;
        QTest::newRow("decimal") << R"({"score":9.8,"scoreInt":9})" << true << "9.8" << false;
        QTest::newRow("empty") << "{}" << false << "0 (0.0)" << false;
        // Values of the wrong type are treated as absent: a score given as text reads as 0.0, and
        // a flag that is not a boolean does not count as set.
        QTest::newRow("score as text") << R"({"score":"10.6","isInnerTen":"yes"})" << true << "0.0" << false;
    }

    void seriesChips()
    {
        QFETCH(QString, shot);
        QFETCH(bool, useDecimal);
        QFETCH(QString, text);
        QFETCH(bool, innerTen);
        const TvSeriesChip chip = tvSeriesChip(Json::parse(shot.toStdString()), useDecimal);
        QCOMPARE(chip.text, text);
        QCOMPARE(chip.innerTen, innerTen);
    }

    // Feeds one view two series, then one, then none, to see that rows are reused and removed and
    // that the text for no series comes back.
    void theSeriesBreakdown()
    {
        TvLaneFocusData data = laneData(12);
        data.useDecimal = false;
        TvSeries first;
        first.seriesNum = 1;
        // The shots below add up to 108.5, not 98.7, so the decimal total in the row can only come
        // from this field. The whole total in front of it is summed from the shots.
        first.score = 98.7;
        // Whole scores 10 × 8 + 9 + 6 = 95; the last shot has no whole score and counts 0.
        for (int i = 0; i < 8; ++i) {
            first.shots.append(Json { { "score", 10.2 }, { "scoreInt", 10 } });
        }
        first.shots.append(Json { { "score", 9.9 }, { "scoreInt", 9 } });
        first.shots.append(Json { { "score", 6.4 }, { "scoreInt", 6 } });
        // This shot adds nothing to the whole total, yet its chip is still an inner ten, because
        // the chip goes by the decimal score.
        first.shots.append(Json { { "score", 10.6 } });
        TvSeries second;
        second.seriesNum = 2;
        second.score = 20.5;
        second.shots = { Json { { "score", 10.4 }, { "scoreInt", 10 } },
            Json { { "score", 10.1 }, { "scoreInt", 10 } } };
        data.series = { first, second };

        LaneRig rig(laneRecord(data));
        QVERIFY(!rig.view->noSeriesShown());
        QList<TvSingleLaneView::SeriesRow> rows = rig.view->seriesRows();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).label, QStringLiteral("S1"));
        QCOMPARE(rows.at(0).total, QStringLiteral("95 (98.7)"));
        QCOMPARE(rows.at(0).chips.size(), 11);
        QVERIFY(rows.at(0).chips.last().innerTen);
        QCOMPARE(rows.at(1).total, QStringLiteral("20 (20.5)"));

        // A later message with one series keeps the first row and drops the second; none says so.
        data.useDecimal = true;
        data.series = { second };
        rig.show(laneRecord(data));
        rows = rig.view->seriesRows();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.at(0).total, QStringLiteral("20.5"));
        QCOMPARE(rows.at(0).chips.first().text, QStringLiteral("10.4"));
        data.series.clear();
        rig.show(laneRecord(data));
        QVERIFY(rig.view->noSeriesShown());
        QVERIFY(rig.view->seriesRows().isEmpty());
    }

    // A missing heart rate is drawn as two dashes in grey instead of hiding the row, since the
    // focus value is still worth showing.
    void theLiveBiometricRow_data()
    {
        QTest::addColumn<std::optional<int>>("bpm");
        QTest::addColumn<QString>("heart");
        QTest::addColumn<QColor>("colour");

        QTest::newRow("heart rate") << std::optional<int>(72) << "72" << QColor(0xFF, 0x52, 0x52);
        QTest::newRow("no heart rate") << std::optional<int>() << "--" << QColor(0x9E, 0x9E, 0x9E);
    }

    void theLiveBiometricRow()
    {
        QFETCH(std::optional<int>, bpm);
        QFETCH(QString, heart);
        QFETCH(QColor, colour);

        TvLaneFocusData data = laneData(3);
        LaneRig rig(laneRecord(data));
        // The first record has no biometrics, so the card is hidden. It also adds nothing to the
        // focus history, which is why the history below starts with 64.
        QVERIFY(!rig.view->bioCardShown());

        data.bio = laneBio(64, bpm);
        rig.show(laneRecord(data));
        QVERIFY(rig.view->liveRowShown());
        QVERIFY(!rig.view->lastShotShown());
        QCOMPARE(rig.view->liveFocusText(), QStringLiteral("64%"));
        QCOMPARE(rig.view->liveHeartText(), heart);
        QCOMPARE(rig.view->liveHeartColour(), colour);
        // One reading is no trend yet.
        QCOMPARE(rig.view->focusHistory(), QList<int> { 64 });
        QVERIFY(!rig.view->sparklineShown());
        // The second reading makes a line possible, so the sparkline appears from here on.
        data.bio = laneBio(66, bpm);
        rig.show(laneRecord(data));
        QVERIFY(rig.view->sparklineShown());
    }

    // A strip needs a curve of at least two values. Trigger values are scaled so that their peak
    // becomes 100.
    void theLastShotStrips_data()
    {
        QTest::addColumn<QList<int>>("focus");
        QTest::addColumn<std::optional<QList<int>>>("heart");
        QTest::addColumn<std::optional<QList<double>>>("trigger");
        QTest::addColumn<QStringList>("strips");
        QTest::addColumn<QList<double>>("triggerDrawn");

        const QList<int> curve { 40, 60, 72, 70 };
        // The trigger peak is 4, so 1, 2 and 4 are drawn as 25, 50 and 100.
        QTest::newRow("all three, trigger rescaled")
            << curve << std::optional<QList<int>>(QList<int> { 70, 72 })
            << std::optional<QList<double>>(QList<double> { 1, 2, 4 })
            << QStringList { "FOCUS", "HEART", "TRIGGER" } << QList<double> { 25, 50, 100 };
        // With a peak of 0 there is nothing to scale by, and the zeros are drawn as they are. The
        // missing heart curve simply leaves out its strip.
        QTest::newRow("trigger all zeros")
            << curve << std::optional<QList<int>>() << std::optional<QList<double>>(QList<double> { 0, 0, 0 })
            << QStringList { "FOCUS", "TRIGGER" } << QList<double> { 0, 0, 0 };
        // One value makes no curve, so no strip is drawn; the empty last column makes the test
        // skip its trigger checks.
        QTest::newRow("single values")
            << QList<int> { 72 } << std::optional<QList<int>>(QList<int> { 70 })
            << std::optional<QList<double>>(QList<double> { 3 }) << QStringList() << QList<double>();
    }

    void theLastShotStrips()
    {
        QFETCH(QList<int>, focus);
        QFETCH(std::optional<QList<int>>, heart);
        QFETCH(std::optional<QList<double>>, trigger);
        QFETCH(QStringList, strips);
        QFETCH(QList<double>, triggerDrawn);

        TvLaneFocusData data = laneData(3);
        ShotBioSnapshot shot;
        shot.shot = 3;
        shot.focusAtShot = 72;
        shot.bpmAtShot = 70;
        shot.blinkMsBefore = 2340;
        shot.emgOk = true;
        shot.focusCurve = focus;
        shot.heartCurve = heart;
        shot.triggerCurve = trigger;
        data.bioShot = shot;
        LaneRig rig(laneRecord(data));
        // A shot snapshot brings up the last shot part, without the live row, even when none of
        // its curves can be drawn.
        QVERIFY(rig.view->lastShotShown());
        QVERIFY(!rig.view->liveRowShown());
        QCOMPARE(rig.view->curveStrips(), strips);
        // The focus strip is marked at the focus held at the moment of the shot, 72. It is looked
        // up only where the row expects it, since the single value row has no such strip.
        if (strips.contains(QStringLiteral("FOCUS"))) {
            QCOMPARE(
                rig.view->curveStrip(QStringLiteral("FOCUS"))->inputs().marker, std::optional<double>(72));
        }
        if (!triggerDrawn.isEmpty()) {
            QCOMPARE(rig.view->curveStrip(QStringLiteral("TRIGGER"))->inputs().values, triggerDrawn);
            QCOMPARE(rig.view->curveStrip(QStringLiteral("TRIGGER"))->inputs().marker, std::nullopt);
        }
        // The row of values does not depend on the curves, so it is the same for each case. The
        // 2340 ms since the last blink are shown as 2.3s.
        QCOMPARE(rig.view->shotBioRow()->shownItems(), (QStringList { "72%", "70", "2.3s", "touch" }));
    }

    // Every text the single lane view paints (header, face, counts, series chips and breakdown, the
    // biometric row and the last shot's strips) reads where it is drawn, at both TV sizes.
    void everyPaintedTextReads_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("state");
        // Two sizes with three states give six rows, and the size is part of the row name so that
        // a failure says which picture is at fault.
        for (const QSize size : { QSize(1280, 720), QSize(1920, 1080) }) {
            const QByteArray name
                = QByteArray::number(size.width()) + "x" + QByteArray::number(size.height());
            QTest::newRow(name + ", series") << size << QStringLiteral("series");
            QTest::newRow(name + ", live biometrics") << size << QStringLiteral("live");
            QTest::newRow(name + ", last shot strips") << size << QStringLiteral("strips");
        }
    }
    void everyPaintedTextReads()
    {
        QFETCH(QSize, size);
        QFETCH(QString, state);
        // Twelve match shots and a series of two put earlier shots, chips and a breakdown row on
        // screen in each state, next to what the state adds.
        TvLaneFocusData data = laneData(12, 2);
        if (state == QLatin1String("live")) {
            data.bio = laneBio(64, 72);
        } else if (state == QLatin1String("strips")) {
            ShotBioSnapshot shot;
            shot.shot = 12;
            shot.focusAtShot = 72;
            shot.bpmAtShot = 70;
            shot.blinkMsBefore = 2340;
            shot.emgOk = true;
            shot.focusCurve = QList<int> { 40, 60, 72, 70 };
            shot.heartCurve = QList<int> { 70, 72 };
            shot.triggerCurve = QList<double> { 1, 2, 4 };
            data.bioShot = shot;
        }
        // Linked to its controller, so no reconnect card veils the view.
        tarvex::range::WsServer server(tarvex::tv::test::tvLoopbackServer());
        server.startWsServer();
        TvWsClientSettings settings;
        // The port is read after the server has started, so the client follows whichever one the
        // server is using.
        settings.port = server.port();
        TvWsClient link(QStringLiteral("tv-single"), QStringLiteral("Hall TV"), 3, settings);
        link.tvWsConnectTo(QStringLiteral("127.0.0.1"));
        // Connecting is asynchronous, and the view is built only once the link is up, so that its
        // first painting already shows the linked state.
        QVERIFY(tarvex::test::waitUntil([&] { return link.connected(); }, 8000));
        TvSingleLaneView::Inputs inputs = LaneRig::inputsOf(laneRecord(data));
        // The view gets a plain pointer to the link. The link is declared before the window, so it
        // is destroyed after it and outlives the view.
        inputs.client = &link;
        // The base window is used directly because LaneRig offers no way to pass in a client.
        tarvex::tv::test::TvViewWindow<TvSingleLaneView> rig(size, inputs);
        QVERIFY(QTest::qWaitForWindowExposed(&rig.window));
        tarvex::test::spinFor(30);
        // A view that painted nothing would have no unreadable text either, so a minimum number of
        // texts is required first.
        QVERIFY(tarvex::test::paintedTexts(*rig.view).size() >= 8);
        const QStringList faults = tarvex::test::unreadablePaintedTexts(*rig.view);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        server.stopWsServer();
    }

    void aLaneChangeRestartsTheFocusHistory()
    {
        TvLaneFocusData data = laneData(3);
        data.bio = laneBio(50);
        LaneRig rig(laneRecord(data));
        // Equal values in a new record count as another reading. The first record and this one
        // give two entries of 50, and handing this one over again gives no third.
        std::shared_ptr<const TvLaneFocusData> second = laneRecord(data);
        rig.show(second);
        // The same message handed again (a redraw of the display) adds nothing.
        rig.show(second);
        QCOMPARE(rig.view->focusHistory(), (QList<int> { 50, 50 }));
        // A reading from another lane must not continue the old lane's trend, so the history holds
        // 70 alone and not 50, 50, 70.
        data.lane = 4;
        data.bio = laneBio(70);
        rig.show(laneRecord(data));
        QCOMPARE(rig.view->focusHistory(), QList<int> { 70 });
        QCOMPARE(rig.view->titleText(), QStringLiteral("Lane 4 — Cleo Tanaka"));
    }

    // A grid row has one list of shots, and its sighting flag decides whether they become match
    // shots or sighters.
    void aGridRowStandsInForTheLane_data()
    {
        QTest::addColumn<bool>("sighting");
        QTest::addColumn<int>("match");
        QTest::addColumn<int>("sighters");

        QTest::newRow("match row") << false << 2 << 0;
        QTest::newRow("sighting row") << true << 0 << 2;
    }

    void aGridRowStandsInForTheLane()
    {
        QFETCH(bool, sighting);
        QFETCH(int, match);
        QFETCH(int, sighters);

        TvGridData grid;
        // The other lane stands first in the grid, so taking a row by position instead of by lane
        // number would fail here.
        TvGridLane other;
        other.lane = 2;
        TvGridLane row;
        row.lane = 3;
        row.shooter = QStringLiteral("Cleo");
        row.event = QStringLiteral("10m Air Rifle");
        row.eventType = QStringLiteral("airRifle10m");
        row.score = 20.4;
        row.useDecimal = false;
        row.scoreInt = 20;
        row.status = QStringLiteral("shooting");
        row.isSighting = sighting;
        row.shots = { laneShot(1, 1, 10), laneShot(-1, 0, 10) };
        row.bio = laneBio(80);
        grid.lanes = { other, row };

        // A lane that is not in the grid gives no record at all, not an empty one.
        QVERIFY(!tvLaneFocusFromGrid(grid, 7));
        const std::optional<TvLaneFocusData> data = tvLaneFocusFromGrid(grid, 3);
        QVERIFY(data);
        QCOMPARE(data->shooter, QStringLiteral("Cleo"));
        QCOMPARE(tvScoreText(*data), QStringLiteral("20"));
        // The grid states a phase only for sighting; for a match row it stays unset.
        QCOMPARE(data->phase, sighting ? std::optional<QString>(QStringLiteral("SIGHTING")) : std::nullopt);
        QCOMPARE(data->status, std::optional<QString>(QStringLiteral("shooting")));
        QCOMPARE(data->matchShots.size(), match);
        QCOMPARE(data->sightingShots.size(), sighters);
        QVERIFY(data->series.isEmpty());
        // A rank of 0 means that none is known, and the header then leaves out the position badge.
        QCOMPARE(data->rank, 0);
        QVERIFY(!data->bio && !data->bioShot);
    }

    // A singleLane TV on the real display link server: the grid row until the lane's own data comes.
    void aSingleLaneTvOnTheServer()
    {
        // The preferences file is placed in this test home, so the run does not depend on settings
        // kept elsewhere.
        tarvex::test::TestHome home;
        tarvex::range::WsServer server(tarvex::tv::test::tvLoopbackServer());
        server.startWsServer();
        // Declared after the server, so the window and the TvMain it owns are destroyed before the
        // server is.
        QWidget window;
        window.resize(1920, 1080);
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        TvMainSettings settings;
        settings.controllerPort = server.port();
        settings.handshakeRoundMs = 10;
        settings.secondMs = 40;
        settings.fullScreen = false;
        settings.preferencesPath = home.filePath(QStringLiteral("tv.ini"));
        auto* main = new TvMain(settings, &window);
        column->addWidget(main);
        window.show();
        // The setup screen loads before it can be used; choosing a number or connecting has to
        // wait until it is done.
        QVERIFY(waitUntil([&] { return main->setupScreen() && !main->setupScreen()->loading(); }));
        // This 4 is not the lane on show. The lane is asked for later, in the chooser, and is 3.
        main->setupScreen()->selectNumber(4);
        main->setupScreen()->connectToChosenController(QStringLiteral("127.0.0.1"));
        QVERIFY(waitUntil([&] { return main->state() == TvState::rolePicker; }));
        main->viewChooser()->activate(TvDisplayRole::multiLane);
        QVERIFY(waitUntil([&] { return main->state() == TvState::display; }));
        QCOMPARE(server.tvClients().size(), 1);
        // Kept because the server assigns roles by this id near the end of the test.
        const QString tvId = server.tvClients().first()->tvId;

        // The grid reaches the TV while it shows all lanes.
        Json lanes = Json::array();
        lanes.push_back(Json { { "lane", 2 }, { "shooter", "Bea" }, { "eventType", "airRifle10m" } });
        lanes.push_back(Json { { "lane", 3 }, { "shooter", "Cleo Tanaka" },
            { "event", "10m Air Rifle Women" }, { "eventType", "airRifle10m" }, { "score", 41.2 },
            { "scoreInt", 39 }, { "status", "shooting" },
            { "shots",
                Json::array({ Json { { "x", 1.2 }, { "y", -0.4 }, { "score", 10 } },
                    Json { { "x", -2.0 }, { "y", 1.0 }, { "score", 9 } } }) } });
        server.tvSessions().routeScoreUpdate(
            lanes, Json::array(), QStringLiteral("Relay 1"), false, 1, std::nullopt);
        // No condition on the TV is polled here, so events are run for a fixed time. The grid has
        // to arrive before the lane view opens, as the view is first filled from its row.
        tarvex::test::spinFor(100);
        // Back in the chooser, the Single Lane card asks for the lane.
        main->backToRoleChooser();
        QVERIFY(waitUntil([&] { return main->state() == TvState::rolePicker; }));
        main->viewChooser()->activate(TvDisplayRole::singleLane);
        // The field is created once the card is activated, so the wait stores the pointer as soon
        // as the search finds it.
        QLineEdit* field = nullptr;
        QVERIFY(waitUntil(
            [&] { return (field = window.findChild<QLineEdit*>(QStringLiteral("tv_lane_field"))); }));
        field->setText(QStringLiteral("3"));
        // The button is found by its caption among the widgets beside the field, so changing the
        // caption breaks this search.
        QPushButton* showLane = nullptr;
        for (QPushButton* button : field->parentWidget()->findChildren<QPushButton*>()) {
            if (button->text() == QLatin1String("Show Lane")) {
                showLane = button;
            }
        }
        QVERIFY(showLane);
        showLane->click();
        QVERIFY(waitUntil([&] { return main->singleLaneView() && main->singleLaneView()->isVisible(); }));
        TvSingleLaneView* view = main->singleLaneView();
        QCOMPARE(view->titleText(), QStringLiteral("Lane 3 — Cleo Tanaka"));
        QVERIFY(view->faceShown());
        QCOMPARE(view->faceShots().size(), 2);
        // The grid row holds two shots, a 10 and a 9 with no inner ten flag, which gives 2, 1 and
        // 0 after the score.
        QCOMPARE(view->summaryFigures(), (QStringList { "41.2", "2", "1", "0" }));
        QVERIFY(view->noSeriesShown());
        QVERIFY(!view->bioCardShown());
        QVERIFY(!view->positionText());
        QCOMPARE(view->badge()->word(), QStringLiteral("LIVE"));

        // The numbers agree with each other: the series add up to 103.4 and 31.5, together the
        // 134.9 of the message. The whole scores give 99 and 30, together 129, and ten shots plus
        // three match the 13 match shots.
        Json series = Json::array();
        series.push_back(Json { { "seriesNum", 1 }, { "score", 103.4 },
            { "shots",
                Json::array({ Json { { "score", 10.6 }, { "scoreInt", 10 }, { "isInnerTen", true } },
                    Json { { "score", 10.2 }, { "scoreInt", 10 } },
                    Json { { "score", 9.7 }, { "scoreInt", 9 } },
                    Json { { "score", 10.9 }, { "scoreInt", 10 } },
                    Json { { "score", 10.3 }, { "scoreInt", 10 } },
                    Json { { "score", 10.0 }, { "scoreInt", 10 } },
                    Json { { "score", 10.5 }, { "scoreInt", 10 } },
                    Json { { "score", 10.8 }, { "scoreInt", 10 } },
                    Json { { "score", 10.1 }, { "scoreInt", 10 } },
                    Json { { "score", 10.3 }, { "scoreInt", 10 } } }) } });
        series.push_back(Json { { "seriesNum", 2 }, { "score", 31.5 },
            { "shots",
                Json::array({ Json { { "score", 10.4 }, { "scoreInt", 10 } },
                    Json { { "score", 10.7 }, { "scoreInt", 10 }, { "isInnerTen", true } },
                    Json { { "score", 10.4 }, { "scoreInt", 10 } } }) } });
        Json matchShots = Json::array();
        // The shots run in a line from (-8.0, 5.0) to (6.4, -4.6). The last three, which the face
        // draws as the running series, start at (4.0, -3.0).
        for (int i = 0; i < 13; ++i) {
            matchShots.push_back(Json { { "x", -8.0 + i * 1.2 }, { "y", 5.0 - i * 0.8 }, { "score", 10 },
                { "decimalScore", 10.2 }, { "isInnerTen", i % 4 == 0 } });
        }
        Json focus { { "type", "lane_focus_data" }, { "event", "10m Air Rifle Women" },
            { "eventType", "airRifle10m" }, { "lane", 3 }, { "relay", 1 }, { "shooter", "Cleo Tanaka" },
            { "score", 134.9 }, { "scoreInt", 129 }, { "phase", "MATCH" }, { "status", "shooting" },
            { "series", series }, { "matchShots", matchShots }, { "rank", 2 }, { "totalShooters", 12 },
            { "bio", Json { { "focus", 71 }, { "bpm", 68 }, { "ok", true }, { "blinks", 14 } } },
            { "bioShot",
                Json { { "shot", 13 }, { "focusAtShot", 74 }, { "blinkMsBefore", 2340 }, { "bpmAtShot", 66 },
                    { "emgOk", true }, { "focusCurve", Json::array({ 52, 58, 63, 70, 74, 72, 69 }) },
                    { "heartCurve", Json::array({ 64, 66, 67, 66, 65 }) },
                    { "triggerCurve", Json::array({ 0.0, 0.1, 0.4, 1.6, 0.3, 0.0 }) } } } };
        // Each reading is awaited before the next is sent, so the history must grow by one each
        // time: 64 makes one entry, 67 two and 71 three. Starting at one also shows that the grid
        // row left nothing in the history.
        for (int reading : { 64, 67, 71 }) {
            focus["bio"]["focus"] = reading;
            tarvex::tv::test::sendToTvs(server, focus);
            QVERIFY(waitUntil([&] {
                return view->focusHistory().size() == (reading == 64 ? 1 : reading == 67 ? 2 : 3);
            }));
        }
        // The same view throughout, its trend kept across the messages.
        QCOMPARE(main->singleLaneView(), view);
        QCOMPARE(view->focusHistory(), (QList<int> { 64, 67, 71 }));
        QCOMPARE(view->positionText(), std::optional<QString>(QStringLiteral("POS 2 / 12")));
        QCOMPARE(view->phaseText(), std::optional<QString>(QStringLiteral("MATCH")));
        // The last series has three shots, so three of the 13 are drawn and the other ten count as
        // earlier.
        QCOMPARE(view->faceShots().size(), 3);
        QCOMPARE(view->faceEarlierShots(), 10);
        QCOMPARE(view->seriesRows().size(), 2);
        // The message does not say whether scores are decimal, and the total is then shown in
        // decimals alone.
        QCOMPARE(view->seriesRows().at(1).total, QStringLiteral("31.5"));
        QVERIFY(view->sparklineShown());
        QCOMPARE(view->zoomCaption(), std::optional<QString>(QStringLiteral("Auto-zoom 1.2x")));
        QCOMPARE(view->curveStrips(), (QStringList { "FOCUS", "HEART", "TRIGGER" }));
        // Gives pending layout and painting time to finish before the picture is taken.
        QTest::qWait(30);
        // The picture covers the whole TvMain, so a change to the window size or to nearly any
        // value sent above also calls for a new reference picture.
        const QString mismatch = tarvex::test::referencePictureMismatch(
            main->grab().toImage(), tarvex::tv::test::tvReferencePath(QStringLiteral("single_lane")));
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));

        // The back arrow returns to the view chooser; another role drops the view.
        view->findChild<QPushButton*>(QStringLiteral("tv_back"))->click();
        QVERIFY(waitUntil([&] { return main->state() == TvState::rolePicker; }));
        // A rotation step shows the lane data held, whatever its lane; once it is gone, the step's own
        // lane from the grid.
        PlaylistStep step;
        // The step asks for lane 2 while the record still held is for lane 3, so the title tells
        // which of the two the view used.
        step.view = TvDisplayRole::singleLane;
        step.config = Json { { "lane", 2 } };
        step.durationSeconds = 300;
        TvPlaylist rotation;
        rotation.steps = { step };
        main->startCustomRotation(rotation);
        QVERIFY(waitUntil([&] { return main->singleLaneView() && main->singleLaneView()->isVisible(); }));
        // The view is fetched again because the one from before the chooser may have been deleted.
        view = main->singleLaneView();
        QCOMPARE(view->titleText(), QStringLiteral("Lane 3 — Cleo Tanaka"));
        // The reset clears the grid along with the lane data. Lane 2 was in the earlier grid, yet
        // the view waits until the lanes are sent again.
        tarvex::tv::test::sendToTvs(server, Json { { "type", "session_reset" } });
        QVERIFY(waitUntil([&] { return view->waitingShown(); }));
        QCOMPARE(view->titleText(), QStringLiteral("SINGLE LANE"));
        // The new role reaches the server as a message from the TV, so the test waits until the
        // server knows it before routing scores again.
        QVERIFY(waitUntil(
            [&] { return server.tvClients().first()->role == tarvex::display_protocol::TvRole::custom; }));
        server.tvSessions().routeScoreUpdate(
            lanes, Json::array(), QStringLiteral("Relay 1"), false, 1, std::nullopt);
        QVERIFY(waitUntil([&] { return view->titleText() == QStringLiteral("Lane 2 — Bea"); }));
        // The waiting text and the new lane appear in the same view; running out of data does not
        // replace it.
        QCOMPARE(main->singleLaneView(), view);

        server.tvSessions().assignTvRole(tvId, tarvex::display_protocol::TvRole::leaderboard);
        QVERIFY(waitUntil([&] { return main->state() == TvState::display && main->leaderboardView(); }));
        // Once this holds, the view is gone and the local pointer must not be used any more.
        QVERIFY(waitUntil([&] { return main->singleLaneView() == nullptr; }));
        server.stopWsServer();
    }
};

// The .moc file included after this supplies the meta-object code that Q_OBJECT needs for a class
// declared in a .cpp file.
TARVEX_TEST_MAIN(tst_TvSingleLane)
#include "tst_tv_single_lane.moc"
