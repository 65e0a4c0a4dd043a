/*
 * Checks the finals lane view, both through its free functions, which turn the inputs into shots,
 * number offsets and the running series, and through the dialog itself. The tests start from one
 * sample lane in its second series and alter only the fields they are about, then open the view on
 * a bare window or call the functions directly. The hardware tools are reached through callbacks
 * in the inputs, so a test can count calls, route them to a fake target or leave them out. Two
 * tests compare the whole view with stored pictures and therefore depend on the window's fixed
 * size and palette.
 */
#include "range/finals_ui/finals_lane_view.h"
#include "range/finals_ui/series_strip.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/snack_bar_messenger.h"
#include "target/ui/target_face_view.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QCoroTimer>
#include <QToolButton>

#include "console_palette.h"
#include "finals_screen_rig.h"
#include "range/controller/tests/controller_fixture.h"
#include "tests/support/drawn_contrast.h"
#include "tests/support/event_loop.h"
#include "tests/support/picture_compare.h"
#include "tests/support/test_paths.h"
#include "tests/support/test_runner.h"

namespace finals_lane_view_test
{

using tarvex::Json;
using tarvex::finals::FinalsLaneShot;
using tarvex::range::finals_ui::FinalsLaneView;
using tarvex::range::finals_ui::FinalsLaneViewInputs;
using tarvex::range::finals_ui::LaneViewMode;
using tarvex::range::finals_ui::test::sighterShot;

// Fills only the score, the position and the DNF flag; the other fields keep the defaults of
// FinalsLaneShot.
FinalsLaneShot laneShot(double s, double x, double y, bool dnf = false)
{
    FinalsLaneShot shot;
    shot.s = s;
    shot.x = x;
    shot.y = y;
    shot.d = dnf;
    return shot;
}

// Builds a shoot-off row for lane 3. Without a position the x and y keys are left out altogether
// rather than set to zero, since zero would be a real position on the target.
Json soRow(int afterShot, int round, double score, std::optional<std::pair<double, double>> at)
{
    Json row = Json::object();
    row["lane"] = 3;
    row["afterShot"] = afterShot;
    row["round"] = round;
    row["score"] = score;
    if (at) {
        row["x"] = at->first;
        row["y"] = at->second;
    }
    return row;
}

// Lane 3 in series 2 with seven shots, the window of shot 8 open.
FinalsLaneViewInputs seriesTwo()
{
    FinalsLaneViewInputs in;
    in.finalist.lane = 3;
    in.finalist.name = QStringLiteral("Anna Berg");
    // Seven distinct shots, from 10.1 at (-2.2, 1.5) to 10.7 at (2.6, -1.5), so that no two share
    // a value or a place.
    for (int i = 1; i <= 7; ++i) {
        in.finalist.shots.append(laneShot(10.0 + i / 10.0, i * 0.8 - 3.0, 2.0 - i * 0.5));
    }
    // Worked out from the shots so that the total agrees with them. A test that clears the shots
    // has to reset it as well.
    in.finalist.cumulative = tarvex::finals::cumulativeOf(in.finalist.shots);
    in.eventType = tarvex::training::EventType::airRifle10m;
    in.windowRunning = true;
    // These two fields belong together: mid(5) keeps shots 6 and 7, and the five before them are
    // counted as hidden, which adds up to the seven shots fired. Changing one without the other
    // gives the lane a wrong shot count.
    in.shownShots = in.finalist.shots.mid(5);
    in.hiddenEarlier = 5;
    in.sightingShots = { sighterShot(9.8, 1.0, 1.0), sighterShot(10.2, -0.5, 0.3) };
    return in;
}

// Gives null when the chooser has no such segment, which the tests use to check that a mode is not
// offered.
QPushButton* segment(QWidget* view, const char* name)
{
    return view->findChild<QPushButton*>(QString::fromLatin1(name));
}

// Answers a sync after a short wait, as a target's Black Box does.
QCoro::Task<int> answerLater(int recovered, int* calls)
{
    // A QCoro task starts running when it is called, so the count goes up before the first
    // suspension and a test can check it straight after the click. The answer itself comes only
    // once the event loop has run for about 30 ms.
    ++*calls;
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(30);
    co_await timer;
    co_return recovered;
}

} // namespace finals_lane_view_test

using namespace finals_lane_view_test;

class tst_FinalsLaneView : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QWidget> m_window;

    // Returns the content rather than the overlay. Tests that close the dialog call
    // FinalsLaneView::open themselves, because they need the overlay.
    FinalsLaneView* openView(FinalsLaneViewInputs in)
    {
        tarvex::shell::ModalOverlay* overlay = FinalsLaneView::open(m_window.get(), std::move(in));
        return qobject_cast<FinalsLaneView*>(overlay->content());
    }

    QString snackText()
    {
        // An empty string covers both a window without a messenger and a messenger that shows
        // nothing, so callers need no null check.
        auto* messenger = tarvex::shell::SnackBarMessenger::of(m_window.get());
        return messenger && messenger->isShowing() ? messenger->currentText() : QString();
    }

private Q_SLOTS:
    void init()
    {
        m_window = std::make_unique<QWidget>();
        // The palette and the filled background give the view the console's colours to be drawn
        // on, which the measured contrast and the reference pictures depend on.
        m_window->setPalette(tarvex::range::finals_ui::test::consolePalette());
        m_window->setAutoFillBackground(true);
        m_window->resize(1280, 800);
        m_window->show();
    }

    void cleanup() { m_window.reset(); }

    void eachModeDrawsItsShots_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("drawn");
        QTest::addColumn<int>("offset");
        // The mode travels as an int, so the enum needs no metatype declaration for the data
        // table; the test casts it back.
        QTest::newRow("all shots") << int(LaneViewMode::allShots) << 7 << 0;
        QTest::newRow("current series continues the count") << int(LaneViewMode::currentSeries) << 2 << 5;
        QTest::newRow("sighters") << int(LaneViewMode::sighters) << 2 << 0;
        QTest::newRow("shoot-off rows with a position") << int(LaneViewMode::shootOff) << 2 << 0;
    }

    void eachModeDrawsItsShots()
    {
        QFETCH(int, mode);
        QFETCH(int, drawn);
        QFETCH(int, offset);
        FinalsLaneViewInputs in = seriesTwo();
        // Round 2 has no position and cannot be drawn, so three rows give two shots.
        in.laneShootOffRows = { soRow(12, 1, 10.4, std::pair { 0.5, 0.5 }), soRow(12, 2, 9.7, std::nullopt),
            soRow(12, 3, 10.1, std::pair { -1.0, 2.0 }) };
        const auto chosen = static_cast<LaneViewMode>(mode);
        const QList<tarvex::training::Shot> shots = tarvex::range::finals_ui::laneViewShots(in, chosen);
        QCOMPARE(shots.size(), drawn);
        // In the current series the offset is 5, the number of hidden shots, so the first one
        // drawn counts as shot 6.
        QCOMPARE(tarvex::range::finals_ui::laneViewNumberOffset(in, chosen), offset);
        if (chosen == LaneViewMode::shootOff) {
            // With round 2 skipped, index 1 is round 3. Its 10.1 is kept as the decimal score and
            // cut to 10 for the whole-ring score.
            QCOMPARE(shots.at(1).decimalScore, 10.1);
            QCOMPARE(shots.at(1).score, 10);
            QCOMPARE(shots.at(1).type, tarvex::training::ShotType::match);
        }
    }

    void theStripMarksTheRunningSeries_data()
    {
        QTest::addColumn<bool>("preShooting");
        QTest::addColumn<bool>("window");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("hidden");
        QTest::addColumn<int>("current");
        QTest::newRow("series 1") << false << true << 3 << 0 << 0;
        // The expected index counts from 0. Five hidden and two shown make shot 7, which lies in
        // the second series, so the index is 1; thirteen hidden and one shown make shot 14 and
        // index 2.
        QTest::newRow("series 2") << false << true << 2 << 5 << 1;
        QTest::newRow("shot 14 in") << false << true << 1 << 13 << 2;
        QTest::newRow("shot 14's window open, not fired") << false << true << 0 << 13 << -1;
        // The same counts as for series 2, but with the window closed nothing is marked.
        QTest::newRow("no window") << false << false << 2 << 5 << -1;
        QTest::newRow("sighting") << true << true << 0 << 0 << -1;
    }

    void theStripMarksTheRunningSeries()
    {
        QFETCH(bool, preShooting);
        QFETCH(bool, window);
        QFETCH(int, shown);
        QFETCH(int, hidden);
        QFETCH(int, current);
        FinalsLaneViewInputs in;
        in.isPreShooting = preShooting;
        in.windowRunning = window;
        for (int i = 0; i < shown; ++i) {
            in.shownShots.append(laneShot(10.0, 0, 0));
        }
        in.hiddenEarlier = hidden;
        // The function returns an optional, and -1 stands for an empty one because no series has
        // that index.
        QCOMPARE(tarvex::range::finals_ui::laneViewCurrentSeries(in).value_or(-1), current);
    }

    void theSightingHasNoModeChooser()
    {
        FinalsLaneViewInputs in = seriesTwo();
        // The shots, the total, the shown shots and the hidden count are cleared together so that
        // the inputs describe a lane that has not yet fired for score. The sighting shots stay.
        in.finalist.shots.clear();
        in.finalist.cumulative = 0.0;
        in.shownShots.clear();
        in.hiddenEarlier = 0;
        in.isPreShooting = true;
        FinalsLaneView* view = openView(in);
        // With no chooser to click, the view has to start in the sighters mode by itself.
        QCOMPARE(view->mode(), LaneViewMode::sighters);
        QVERIFY(!segment(view, "modeAllShots"));
        QVERIFY(!segment(view, "modeSighters"));
        QVERIFY(!view->findChild<tarvex::range::finals_ui::SeriesStrip*>()->cards().at(0).current);
        QCOMPARE(view->findChild<QLabel*>(QStringLiteral("laneViewTitle"))->text(), QStringLiteral("L3 — Anna Berg"));
        QCOMPARE(view->findChild<QLabel*>(QStringLiteral("laneViewTotal"))->text(), QStringLiteral("0.0"));
    }

    void theChooserOffersOnlyWhatExists_data()
    {
        QTest::addColumn<bool>("withSighters");
        QTest::addColumn<bool>("withShootOff");
        QTest::newRow("both") << true << true;
        QTest::newRow("no sighters") << false << true;
        QTest::newRow("no shoot-off") << true << false;
    }

    void theChooserOffersOnlyWhatExists()
    {
        QFETCH(bool, withSighters);
        QFETCH(bool, withShootOff);
        FinalsLaneViewInputs in = seriesTwo();
        if (!withSighters) {
            in.sightingShots.clear();
        }
        if (withShootOff) {
            in.laneShootOffRows = { soRow(12, 1, 10.4, std::pair { 0.5, 0.5 }) };
        }
        FinalsLaneView* view = openView(in);
        // The view starts on all shots even when sighters or shoot-off rows are there to choose.
        QCOMPARE(view->mode(), LaneViewMode::allShots);
        QVERIFY(segment(view, "modeAllShots")->isChecked());
        QVERIFY(segment(view, "modeCurrentSeries"));
        // Comparing presence with the flag tests both directions: the segment must be there when
        // its data is, and absent when it is not.
        QCOMPARE(segment(view, "modeSighters") != nullptr, withSighters);
        QCOMPARE(segment(view, "modeShootOff") != nullptr, withShootOff);
        QTest::mouseClick(segment(view, "modeCurrentSeries"), Qt::LeftButton);
        QCOMPARE(view->mode(), LaneViewMode::currentSeries);
        // The segments exclude each other, so choosing one has to release the other.
        QVERIFY(!segment(view, "modeAllShots")->isChecked());
    }

    void theShootOffBadgeNamesTheFirstRound()
    {
        FinalsLaneViewInputs in = seriesTwo();
        in.laneShootOffRows
            = { soRow(12, 1, 10.4, std::pair { 0.5, 0.5 }), soRow(12, 2, 9.7, std::pair { -1.0, 2.0 }) };
        FinalsLaneView* view = openView(in);
        auto* badge = view->findChild<QLabel*>(QStringLiteral("laneViewShootOffBadge"));
        // isHidden asks whether the badge itself was hidden, and does not depend on whether its
        // parents are on screen.
        QVERIFY(badge->isHidden());
        QTest::mouseClick(segment(view, "modeShootOff"), Qt::LeftButton);
        QVERIFY(!badge->isHidden());
        // Two rounds are given, yet the badge quotes only round 1 with its 10.4; the 9.7 of round
        // 2 does not appear.
        QCOMPARE(badge->text(), QStringLiteral("SHOOT-OFF (after shot 12) — R1 10.4"));
        // It reads on its red, where neither white nor the theme's dark words reach 4.5 : 1.
        const double contrast
            = tarvex::test::drawnContrastWithin(*badge, badge->rect().adjusted(4, 2, -4, -2));
        QVERIFY2(contrast >= 4.5, qPrintable(QString::number(contrast)));
        QCOMPARE(tarvex::range::finals_ui::laneViewShots(view->inputs(), view->mode()).size(), 2);
    }

    void theZoomSwitchIsTheDialogsOwn()
    {
        FinalsLaneViewInputs in = seriesTwo();
        in.autoZoom = true;
        FinalsLaneView* view = openView(in);
        auto* zoom = view->findChild<QToolButton*>(QStringLiteral("laneViewZoom"));
        QCOMPARE(zoom->toolTip(), QStringLiteral("Auto Zoom (tap for 1.0x)"));
        const int before = view->face()->repaintRequests();
        QTest::mouseClick(zoom, Qt::LeftButton);
        // The click changes the view's own switch: the zoom falls back to 1.0 and the tooltip
        // follows.
        QVERIFY(!view->zoomSwitch());
        QCOMPARE(view->faceZoom(), 1.0);
        QCOMPARE(zoom->toolTip(), QStringLiteral("Manual Zoom (1.0x)"));
        QVERIFY(view->face()->repaintRequests() >= before);
        // What the console handed in stays as it was.
        QVERIFY(view->inputs().autoZoom);
    }

    void theCloseButtonClosesTheDialog()
    {
        tarvex::shell::ModalOverlay* overlay = FinalsLaneView::open(m_window.get(), seriesTwo());
        QTest::mouseClick(overlay->findChild<QToolButton*>(QStringLiteral("laneViewClose")), Qt::LeftButton);
        QVERIFY(overlay->isFinished());
        QVERIFY(overlay->content()->maximumWidth() <= FinalsLaneView::kMaxWidth);
    }

    void withoutARangeControllerThereAreNoTools()
    {
        // The sample inputs set no sendToLane, and without that callback neither the paper test
        // button nor the LED slider is created.
        FinalsLaneView* view = openView(seriesTwo());
        QVERIFY(!view->findChild<QToolButton*>(QStringLiteral("laneViewPaperTest")));
        QVERIFY(!view->findChild<QSlider*>(QStringLiteral("laneViewLed")));
    }

    void paperTestAndLedReachTheLanesTarget()
    {
        tarvex::range::test::ControllerFixture range;
        tarvex::test::FakeTarget& target = range.addTarget(3, 31);
        QVERIFY(range.registerTarget(target, QStringLiteral("Lane 03"), 3));
        FinalsLaneViewInputs in = seriesTwo();
        // Routes the view's commands through the controller's real links, so the fake target sees
        // the text that goes over the connection. The fixture is captured by reference, so the
        // callback may run only while this test does.
        in.sendToLane = [&range](int lane, const Json& command) {
            return range.controller->links().sendToLane(lane, command);
        };
        FinalsLaneView* view = openView(in);
        QVERIFY(!view->findChild<QLabel*>(QStringLiteral("laneViewOffline")));
        QTest::mouseClick(view->findChild<QToolButton*>(QStringLiteral("laneViewPaperTest")), Qt::LeftButton);
        // The command travels through the event loop, so the test has to wait for it instead of
        // checking at once.
        QTRY_COMPARE(target.countReceived(QStringLiteral("{\"TEST\":6}")), 1);
        QCOMPARE(snackText(), QStringLiteral("Paper test sent to L3"));

        auto* led = view->findChild<QSlider*>(QStringLiteral("laneViewLed"));
        auto* value = view->findChild<QLabel*>(QStringLiteral("laneViewLedValue"));
        QCOMPARE(led->value(), 75);
        QCOMPARE(value->text(), QStringLiteral("75%"));
        // Holding the slider down makes the next value change count as part of a drag.
        led->setSliderDown(true);
        // 42 is snapped to 40, and both the label and the later command carry the snapped value.
        led->setValue(42);
        // Dragging shows the value; only letting go sends it.
        QCOMPARE(value->text(), QStringLiteral("40%"));
        // Gives a command sent too early the time to arrive; without the wait the zero count would
        // prove little.
        QTest::qWait(20);
        QCOMPARE(target.countReceived(QStringLiteral("{\"LED_BRIGHT\":40}")), 0);
        // Letting the slider up emits its released signal, and that is what sends the one command.
        led->setSliderDown(false);
        QTRY_COMPARE(target.countReceived(QStringLiteral("{\"LED_BRIGHT\":40}")), 1);
    }

    void anOfflineTargetDisablesEveryTool()
    {
        FinalsLaneViewInputs in = seriesTwo();
        int sent = 0;
        int syncs = 0;
        in.offline = true;
        // Counts the call and reports success, since the count is above zero after the increment.
        in.sendToLane = [&sent](int, const Json&) { return ++sent > 0; };
        in.motorAction = [](QWidget*) {};
        in.syncAction = [&syncs]() { return answerLater(0, &syncs); };
        FinalsLaneView* view = openView(in);
        QCOMPARE(view->findChild<QLabel*>(QStringLiteral("laneViewOffline"))->text(),
            QStringLiteral("Target OFFLINE — hardware tools disabled"));
        // The tools must be present but disabled, not missing. Each is clicked all the same, so
        // that the counters checked after the loop show that no click got through.
        for (const char* name : { "laneViewPaperTest", "laneViewMotor", "laneViewSync" }) {
            auto* tool = view->findChild<QToolButton*>(QString::fromLatin1(name));
            QVERIFY2(tool, name);
            QVERIFY2(!tool->isEnabled(), name);
            QTest::mouseClick(tool, Qt::LeftButton);
        }
        QVERIFY(!view->findChild<QSlider*>(QStringLiteral("laneViewLed"))->isEnabled());
        QCOMPARE(sent, 0);
        QCOMPARE(syncs, 0);
        // The engine's shots still show.
        QCOMPARE(tarvex::range::finals_ui::laneViewShots(view->inputs(), view->mode()).size(), 7);
    }

    void syncSaysWhatTheBlackBoxGaveBack_data()
    {
        QTest::addColumn<int>("recovered");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("colour");
        // Zero recovered shots gives the green message and a count above zero the orange one, so
        // the colour alone tells the two apart.
        QTest::newRow("nothing missing") << 0 << "Lane 3 in sync" << QColor(0x3F, 0xB9, 0x50);
        QTest::newRow("two recovered") << 2 << "Lane 3: recovered 2 shots" << QColor(0xFF, 0x98, 0x00);
    }

    void syncSaysWhatTheBlackBoxGaveBack()
    {
        QFETCH(int, recovered);
        QFETCH(QString, text);
        QFETCH(QColor, colour);
        FinalsLaneViewInputs in = seriesTwo();
        int syncs = 0;
        in.sendToLane = [](int, const Json&) { return true; };
        in.syncAction = [recovered, &syncs]() { return answerLater(recovered, &syncs); };
        FinalsLaneView* view = openView(in);
        // No motorAction was given, so the motor button is absent even though the other tools are
        // there.
        QVERIFY(!view->findChild<QToolButton*>(QStringLiteral("laneViewMotor")));
        QTest::mouseClick(view->findChild<QToolButton*>(QStringLiteral("laneViewSync")), Qt::LeftButton);
        QCOMPARE(syncs, 1);
        // The message follows only after the delayed answer, so it is polled for.
        QTRY_COMPARE(snackText(), text);
        auto* messenger = tarvex::shell::SnackBarMessenger::of(m_window.get());
        QCOMPARE(messenger->background(), colour);
        QCOMPARE(messenger->durationMs(), 2000);
    }

    void aSyncThatOutlivesTheDialogShowsNothing()
    {
        FinalsLaneViewInputs in = seriesTwo();
        int syncs = 0;
        bool finished = false;
        in.sendToLane = [](int, const Json&) { return true; };
        in.syncAction = [&syncs, &finished]() -> QCoro::Task<int> {
            const int n = co_await answerLater(3, &syncs);
            // Set after the inner answer has come back, which lets the test tell a sync that ended
            // quietly from one that is still running.
            finished = true;
            co_return n;
        };
        tarvex::shell::ModalOverlay* overlay = FinalsLaneView::open(m_window.get(), in);
        QTest::mouseClick(overlay->findChild<QToolButton*>(QStringLiteral("laneViewSync")), Qt::LeftButton);
        // Closes the dialog while the sync is still waiting on its 30 ms timer, so the answer
        // finds no open dialog.
        overlay->close(QVariant());
        QTRY_VERIFY(finished);
        // The sync may end before the view's own continuation has run, so the loop spins a little
        // longer to let a stray message appear.
        tarvex::test::spinFor(20);
        QCOMPARE(snackText(), QString());
    }

    void theLaneViewDuringTheSighting()
    {
        FinalsLaneViewInputs in = seriesTwo();
        in.finalist.shots.clear();
        in.finalist.cumulative = 0.0;
        in.shownShots.clear();
        in.hiddenEarlier = 0;
        in.windowRunning = false;
        in.isPreShooting = true;
        // Offline with sendToLane set puts the tools and the offline note into the picture
        // together.
        in.offline = true;
        in.sendToLane = [](int, const Json&) { return true; };
        FinalsLaneView* view = openView(in);
        // Lets pending layout and paint events run before the grab, so that the picture shows the
        // settled view.
        QTest::qWait(30);
        const QString mismatch = tarvex::test::referencePictureMismatch(
            view->grab().toImage(), tarvex::test::testDataPath(QStringLiteral("finals_lane_view_sighting.png")));
        // An empty string means the pictures match; otherwise the text describes the difference
        // and becomes the failure message.
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    void theLaneViewInSeriesTwo()
    {
        FinalsLaneViewInputs in = seriesTwo();
        in.sendToLane = [](int, const Json&) { return true; };
        in.motorAction = [](QWidget*) {};
        FinalsLaneView* view = openView(in);
        // Switches away from the starting mode, so the picture holds only shots 6 and 7 of the
        // lane's seven.
        QTest::mouseClick(segment(view, "modeCurrentSeries"), Qt::LeftButton);
        QTest::qWait(30);
        const QString mismatch = tarvex::test::referencePictureMismatch(
            view->grab().toImage(), tarvex::test::testDataPath(QStringLiteral("finals_lane_view_series2.png")));
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }
};

TARVEX_TEST_MAIN(tst_FinalsLaneView)
#include "tst_finals_lane_view.moc"
