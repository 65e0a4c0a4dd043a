/*
 * Drives ShadowTargetView with gestures, grabbed images and hand-advanced timers, then checks the
 * functions that pick which opponent shots a lane shows. The Lane fixture keeps the timers, the
 * view and a list of the zooms it reported, so a test can compare the view's own state with what
 * it told its owner. New data goes in by reading inputs(), changing a field and handing the whole
 * back to setInputs(). The selection tests need no widget: they fill a DisplayState and compare
 * the returned list with prepared stages or series.
 */
#include "modes/shadow/ui/shadow_lane_target.h"
#include "modes/shadow/ui/shadow_target_view.h"
#include "modes/tests/manual_mode_timers.h"
#include "target/ui/zoom_badge.h"

#include <QColor>
#include <QImage>
#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::shadow;
using training::Shot;

namespace
{

// Score and type are fixed, so two of these shots differ by position alone.
Shot shotAt(double x, double y)
{
    Shot shot;
    shot.x = x;
    shot.y = y;
    shot.score = 9;
    shot.decimalScore = 9.5;
    shot.type = training::ShotType::match;
    return shot;
}

// The shots lie 10 apart from x = -20: three of them sit at -20, -10 and 0. A shorter row is the
// beginning of a longer one, so two rows are told apart by their length.
QList<Shot> opponentRow(int count)
{
    QList<Shot> shots;
    for (int i = 0; i < count; ++i) {
        shots << shotAt(-20.0 + 10.0 * i, 10.0);
    }
    return shots;
}

target::ZoomBadge* chipOf(ShadowTargetView& view)
{
    return view.findChild<target::ZoomBadge*>();
}

// Member order matters: the view is declared last and so destroyed first, while the timers it runs
// on and the list its callback writes to still exist. The callback captures this, so a Lane has to
// stay where it was built.
struct Lane {
    modes::test::ManualModeTimers timers;
    QList<double> reported;
    std::unique_ptr<ShadowTargetView> view;

    explicit Lane(QList<Shot> opponents = {})
    {
        ShadowTargetView::Inputs inputs;
        inputs.opponentShots = std::move(opponents);
        inputs.onZoomChanged = [this](double zoom) { reported << zoom; };
        view = std::make_unique<ShadowTargetView>(std::move(inputs), timers);
        view->resize(300, 300);
    }
    // One complete gesture with a single update. Tests that pan call the three steps themselves
    // with a factor of 1.0, so that only the focal point moves.
    void pinch(double factor, QPointF focal = {})
    {
        view->pinchStart(focal);
        view->pinchUpdate(factor, focal);
        view->pinchEnd();
    }
};

} // namespace

class TstShadowTargetView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The medalist's shots are painted over the face, and only while there are any.
    void theOpponentsShotsArePaintedOverTheFace()
    {
        Lane bare;
        Lane raced(opponentRow(2));
        // The manual timers stand still between grabs, so the pulse cannot make two images differ
        // and the shots are the only cause left.
        const QImage without = bare.view->grab().toImage();
        QCOMPARE(raced.view->grab().toImage() == without, false);
        // Starting from the current inputs keeps the zoom callback in place; only the shots are
        // removed.
        ShadowTargetView::Inputs inputs = raced.view->inputs();
        inputs.opponentShots.clear();
        raced.view->setInputs(inputs);
        QCOMPARE(raced.view->grab().toImage(), without);
    }

    // The face's paper follows the face option the lane gives, cream or white.
    void thePaperFollowsTheFaceOption_data()
    {
        QTest::addColumn<bool>("tint");
        QTest::addColumn<QColor>("paper");
        QTest::newRow("tinted") << true << QColor(0xFF, 0xFF, 0xE3);
        QTest::newRow("plain") << false << QColor(Qt::white);
    }
    void thePaperFollowsTheFaceOption()
    {
        QFETCH(bool, tint);
        QFETCH(QColor, paper);
        modes::test::ManualModeTimers timers;
        ShadowTargetView::Inputs inputs;
        inputs.paperTint = tint;
        ShadowTargetView view(inputs, timers);
        view.resize(300, 300);
        const QImage image = view.grab().toImage();
        // A corner of the square lies outside every ring.
        QCOMPARE(image.pixelColor(QPoint(3, 3) * image.devicePixelRatio()).rgb(), paper.rgb());
    }

    void gesturesKeepTheZoomAndPanInBounds_data()
    {
        QTest::addColumn<double>("factor");
        QTest::addColumn<double>("zoom");
        QTest::newRow("a pinch to 6x stops at 4x") << 6.0 << 4.0;
        QTest::newRow("a pinch below 1x stays at 1x") << 0.4 << 1.0;
        QTest::newRow("2x") << 2.0 << 2.0;
    }
    void gesturesKeepTheZoomAndPanInBounds()
    {
        QFETCH(double, factor);
        QFETCH(double, zoom);
        Lane lane;
        lane.pinch(factor, QPointF(40, -30));
        QCOMPARE(lane.view->scale(), zoom);
        // One report per gesture is expected, carrying the bounded zoom: 4.0 for the pinch to 6,
        // and 1.0 even for the pinch that leaves the scale where it was.
        QCOMPARE(lane.reported, QList<double> { zoom });
        // A drag far past the edge: at side 300 the pan stops at side / 2 x (1 - 1 / zoom).
        lane.view->pinchStart(QPointF(0, 0));
        lane.view->pinchUpdate(1.0, QPointF(500, -500));
        lane.view->pinchEnd();
        // This gives 112.5 at 4x, 75 at 2x and 0 at 1x, where there is nothing to pan. The drag of
        // 500 lies beyond all three.
        const double limit = 150.0 * (1.0 - 1.0 / zoom);
        QCOMPARE(lane.view->offset(), QPointF(limit, -limit));
        // The view itself is not shown, so isVisible() would be false in every row. isVisibleTo()
        // asks whether the chip would appear together with the view.
        QCOMPARE(chipOf(*lane.view)->isVisibleTo(lane.view.get()), zoom != 1.0);
    }

    // A double tap recentres at 1x and tells the lane 1.0; the zoom chip goes.
    void aDoubleTapResetsAndTellsTheLane()
    {
        Lane lane;
        lane.pinch(2.5);
        QCOMPARE(chipOf(*lane.view)->text(), QStringLiteral("2.5x"));
        QVERIFY(chipOf(*lane.view)->isVisibleTo(lane.view.get()));
        lane.view->doubleTap();
        QCOMPARE(lane.view->scale(), 1.0);
        QCOMPARE(lane.view->offset(), QPointF());
        // The outer parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(lane.reported, (QList<double> { 2.5, 1.0 }));
        QVERIFY(!chipOf(*lane.view)->isVisibleTo(lane.view.get()));
    }

    // The screen's rebuilds bring new shots; the view's zoom and pan stay.
    void aRebuildKeepsTheZoomAndPan()
    {
        Lane lane(opponentRow(1));
        lane.pinch(3.0);
        // At 3x the pan limit is 100, so this small drag stays clear of the edge and the pan
        // compared later is not just the limit itself.
        lane.view->pinchStart(QPointF());
        lane.view->pinchUpdate(1.0, QPointF(20, 10));
        lane.view->pinchEnd();
        const QPointF pan = lane.view->offset();
        ShadowTargetView::Inputs inputs = lane.view->inputs();
        inputs.opponentShots = opponentRow(3);
        lane.view->setInputs(inputs);
        QCOMPARE(lane.view->scale(), 3.0);
        QCOMPARE(lane.view->offset(), pan);
        QCOMPARE(lane.view->inputs().opponentShots.size(), 3);
    }

    // The pulse runs 0 to 1 in 1.2 s and back again, for as long as the view exists.
    void thePulseSwellsAndFadesUntilTheViewGoes()
    {
        Lane lane(opponentRow(2));
        // Only the difference to this count is checked at the end, so the test does not depend on
        // how many timers the view starts.
        const int before = lane.timers.pending();
        QVERIFY(before >= 1);
        // The steps add up: 0.6, 1.2, 1.8 and 2.4 s cover one swell and fade. The last one takes
        // 1.2 s in a single advance and must land on the next peak, at 3.6 s.
        const QList<std::pair<int, double>> steps { { 600, 0.5 }, { 600, 1.0 }, { 600, 0.5 }, { 600, 0.0 },
            { 1200, 1.0 } };
        for (const auto& [ms, pulse] : steps) {
            lane.timers.advance(std::chrono::milliseconds(ms));
            QVERIFY2(
                std::abs(lane.view->pulse() - pulse) < 1e-9, qPrintable(QString::number(lane.view->pulse())));
        }
        // Destroying the view must release exactly one timer; one left behind would still call
        // into a deleted view.
        lane.view.reset();
        QCOMPARE(lane.timers.pending(), before - 1);
    }

    void theSeriesNumberGivesTheFinalsStage_data()
    {
        QTest::addColumn<int>("series");
        QTest::addColumn<int>("stage");
        QTest::newRow("0") << 0 << 0;
        QTest::newRow("1") << 1 << 0;
        QTest::newRow("2") << 2 << 1;
        QTest::newRow("3") << 3 << 2;
        // From 3 on, two series numbers share a stage, since every elimination shot has a number
        // of its own: shots 11 and 12 are numbers 3 and 4, both in stage 2. Number 16 then falls
        // in stage 8, and 17 is held there.
        QTest::newRow("4 (twelfth shot)") << 4 << 2;
        QTest::newRow("5") << 5 << 3;
        QTest::newRow("16") << 16 << 8;
        QTest::newRow("17") << 17 << 8;
    }
    void theSeriesNumberGivesTheFinalsStage()
    {
        QFETCH(int, series);
        QFETCH(int, stage);
        QCOMPARE(shadowFinalsStageOfSeries(series), stage);
    }

    // None while sighting shots are shown, the current stage's during the race, all once over.
    void theLaneShowsTheMedalistsShotsOfItsPhase()
    {
        // Stages 0 to 3 hold 5, 5, 2 and 1 shots and the rest stay empty, 13 in all.
        QList<QList<Shot>> stages(9);
        stages[0] = opponentRow(5);
        stages[1] = opponentRow(5);
        stages[2] = opponentRow(2);
        stages[3] = opponentRow(1);
        lane_display::DisplayState state;
        lane_display::SessionTypeConfig session;
        session.type = QStringLiteral("shadowFinals");
        state.session = session;
        state.phase = training::MatchPhase::sighting;
        // Sighting shots are present, so the empty result that follows is not due to an empty
        // lane.
        state.sightingShots = opponentRow(2);
        QVERIFY(shadowFinalsOpponentShots(state, stages).isEmpty());
        state.phase = training::MatchPhase::match;
        // Twelve shots are 5 + 5 + 2, so the twelfth still belongs to stage 2. The thirteenth,
        // added further down, opens stage 3.
        for (int i = 0; i < 12; ++i) {
            state.matchShots << shotAt(0, 0);
        }
        QCOMPARE(shadowFinalsOpponentShots(state, stages).size(), 2);
        state.options.showSightingShots = true;
        QVERIFY(shadowFinalsOpponentShots(state, stages).isEmpty());
        state.options.showSightingShots = false;
        state.matchShots << shotAt(0, 0);
        QCOMPARE(shadowFinalsOpponentShots(state, stages), stages[3]);
        state.phase = training::MatchPhase::complete;
        QCOMPARE(shadowFinalsOpponentShots(state, stages).size(), 13);
        // A frozen end overrides the complete phase: the lane keeps the stage of its last shot
        // instead of showing all 13.
        state.endStage = lane_display::EndStage::frozenLive;
        QCOMPARE(shadowFinalsOpponentShots(state, stages), stages[3]);
    }

    // Vidovu Rizod: the athlete's revealed shots of the series the lane shows, by its match shots
    // (a full series of ten still shows its own), none while sighting shots are shown.
    void theLaneShowsTheAthletesShotsOfItsSeries_data()
    {
        // The phase travels as an int and is cast back in the test, so the column needs no
        // metatype for the enum.
        QTest::addColumn<int>("phase");
        QTest::addColumn<bool>("showSighting");
        QTest::addColumn<int>("matchShots");
        // -1 stands for an empty result.
        QTest::addColumn<int>("series");
        QTest::newRow("sighting") << int(training::MatchPhase::sighting) << false << 0 << -1;
        QTest::newRow("match, sighters shown") << int(training::MatchPhase::match) << true << 3 << -1;
        QTest::newRow("match opens") << int(training::MatchPhase::match) << false << 0 << 0;
        // Shot n belongs to series (n - 1) / 10: shot 10 gives 0, 11 gives 1 and 60 gives 5. Shot
        // 61 would give 6, past the last of the six lists, so nothing is expected.
        QTest::newRow("tenth shot") << int(training::MatchPhase::match) << false << 10 << 0;
        QTest::newRow("eleventh shot") << int(training::MatchPhase::match) << false << 11 << 1;
        QTest::newRow("complete") << int(training::MatchPhase::complete) << false << 60 << 5;
        QTest::newRow("past six series") << int(training::MatchPhase::match) << false << 61 << -1;
    }
    void theLaneShowsTheAthletesShotsOfItsSeries()
    {
        QFETCH(int, phase);
        QFETCH(bool, showSighting);
        QFETCH(int, matchShots);
        QFETCH(int, series);
        QList<QList<Shot>> revealed(6);
        // Lengths of 1 to 6 make every list different, so a wrong index cannot compare equal.
        for (int i = 0; i < 6; ++i) {
            revealed[i] = opponentRow(i + 1);
        }
        lane_display::DisplayState state;
        lane_display::SessionTypeConfig session;
        session.type = QStringLiteral("shadowMatch");
        state.session = session;
        state.phase = static_cast<training::MatchPhase>(phase);
        state.options.showSightingShots = showSighting;
        state.sightingShots = opponentRow(2);
        for (int i = 0; i < matchShots; ++i) {
            state.matchShots << shotAt(0, 0);
        }
        QCOMPARE(shadowMatchOpponentShots(state, revealed), series < 0 ? QList<Shot> {} : revealed[series]);
    }
};

TARVEX_TEST_MAIN(TstShadowTargetView)
#include "tst_shadow_target_view.moc"
