/*
 * Plays solo finals through solo::HomeScreen and checks what the finals engine, the screen's
 * state, the range-call badge and the stored session say at each step. Each test builds its own
 * SoloScreenHome, starts a final and then works two handles: h.wait carries the final through its
 * LOAD and firing windows, and h.fire sends a shot and tells whether it was taken. The order of
 * these calls is the test, because a shot sent in the wrong window is refused and later counts
 * shift. Engine values are read right after a step, while screen state and widgets are mostly
 * polled with waitUntil.
 */
#include "modes/solo_finals_screen_controller.h"
#include "modes/tests/solo_screen_home.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/navigator.h"
#include "shell/ui/solo_screen_route.h"
#include "solo/screen/home_screen_controller.h"
#include "solo/screen/solo_match.h"
#include "solo/screen/solo_resume.h"
#include "solo/views/finals_command_badge.h"
#include "solo/views/home_screen.h"
#include "storage/tests/task_runner.h"
#include "tests/support/event_loop.h"
#include "tests/support/log_capture.h"
#include "tests/support/picture_characters.h"

#include <QPushButton>

#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex;
using modes::SoloFinals;
using modes::SoloFinalsScreenController;
using modes::test::SoloScreenHome;
using training::EventType;
using training::MatchMode;

namespace
{

// The cast gives null when the screen has no finals controller or one of another type.
SoloFinalsScreenController* finalsOf(solo::HomeScreen* screen)
{
    return dynamic_cast<SoloFinalsScreenController*>(screen->controller().finalsController());
}

} // namespace

class tst_SoloFinalsScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Walks a whole final: two series of five, then Series 3 to 9 with two shots each, so 5 + 5 +
    // 7 * 2 = 24 match shots.
    void aFinalOnTheSoloScreenTakesOnlyShotsOfItsFiringWindows()
    {
        SoloScreenHome h;
        solo::HomeScreen* screen = h.startFinal();
        QVERIFY(screen);
        SoloFinalsScreenController* finals = finalsOf(screen);
        QVERIFY(finals);
        SoloFinals& engine = finals->engine();
        QCOMPARE(engine.phase(), modes::SoloFinalsPhase::sighting);

        engine.skipPhaseManually();
        // The first LOAD sets no flag: a shot before its START counts in Series 1.
        QVERIFY(h.fire(screen));
        QCOMPARE(engine.shotsInSeries(), 1);
        h.wait(10);
        for (int i = 0; i < 4; ++i) {
            QVERIFY(h.fire(screen));
        }
        // The fifth shot closes the series by itself; no time has to pass before the break begins.
        QVERIFY(engine.isBreak());
        {
            // The capture lives only for this block, so the message has to come from the shot
            // fired inside it.
            tarvex::test::LogCapture capture;
            QVERIFY(!h.fire(screen));
            QVERIFY(capture.contains(QStringLiteral("Shot ignored during break period: ")));
        }
        // The break's 60 ends in the LOAD for Series 2, where shots are still refused; the 10
        // after it opens firing.
        h.wait(60);
        QVERIFY(engine.loadShown());
        {
            tarvex::test::LogCapture capture;
            QVERIFY(!h.fire(screen));
            QVERIFY(capture.contains(QStringLiteral("Shot ignored during load command: ")));
        }
        h.wait(10);
        for (int i = 0; i < 5; ++i) {
            QVERIFY(h.fire(screen));
        }
        QCOMPARE(engine.phase(), modes::SoloFinalsPhase::secondStage);
        // Brings up the LOAD for Series 3; the first wait(10) in the loop then runs that LOAD out.
        h.wait(60);
        for (int series = 3; series <= 9; ++series) {
            h.wait(10);
            QVERIFY(h.fire(screen));
            // Second-stage shots each have their own LOAD: 30 to reach it, 10 more until a shot is
            // taken.
            h.wait(30 + 10);
            QVERIFY(h.fire(screen));
            // Shot 24 completes the final, so no further LOAD follows Series 9.
            if (series < 9) {
                h.wait(30);
            }
        }
        QCOMPARE(SoloScreenHome::matchShots(screen), 24);
        QVERIFY(engine.isCompleted());
        // The engine is complete at once, but the screen's phase is given time to follow through
        // the event loop.
        QVERIFY(tarvex::test::waitUntil(
            [&] { return screen->controller().state.phase == training::MatchPhase::complete; }, 3000));
    }

    // The sighting's Skip Phase leads with the kit's painted skip sign and ends the sighting.
    void theSightingsSkipButtonDrawsTheKitsSign()
    {
        SoloScreenHome h;
        solo::HomeScreen* screen = h.startFinal();
        QVERIFY(screen);
        SoloFinalsScreenController* finals = finalsOf(screen);
        QVERIFY(finals);
        QCOMPARE(finals->engine().phase(), modes::SoloFinalsPhase::sighting);
        auto* skip = screen->findChild<QPushButton*>(QStringLiteral("finalsSkipButton"));
        QVERIFY(skip != nullptr);
        // isVisibleTo asks whether the button would show if the screen did, so a hidden ancestor
        // above the screen does not matter.
        QVERIFY(tarvex::test::waitUntil([&] { return skip->isVisibleTo(screen); }));
        QCOMPARE(skip->text(), QStringLiteral("Skip Phase"));
        // Rendered images are compared because QIcon has no equality operator, while QImage
        // compares size and pixels.
        QCOMPARE(skip->icon().pixmap(QSize(18, 18)).toImage(),
            shell::kitIcon(shell::KitIcon::skipNext, Qt::white, 18).pixmap(18, 18).toImage());
        QVERIFY2(tarvex::test::shownPictureCharacters(*skip->parentWidget()).isEmpty(),
            qPrintable(tarvex::test::shownPictureCharacters(*skip->parentWidget()).join(QLatin1Char('|'))));
        skip->click();
        QVERIFY(tarvex::test::waitUntil(
            [&] { return finals->engine().phase() != modes::SoloFinalsPhase::sighting; }));
        QVERIFY(tarvex::test::waitUntil([&] { return !skip->isVisibleTo(screen); }));
    }

    // The final's range calls stand over the target as the controller gives them: nothing in the
    // sighting, START once given until the shot after it, LOAD for the next series.
    void theRangeCallsStandOverTheTarget()
    {
        SoloScreenHome h;
        solo::HomeScreen* screen = h.startFinal();
        QVERIFY(screen);
        SoloFinals& engine = finalsOf(screen)->engine();
        // Looks the badge up afresh on each call and reads a missing or hidden one as an empty
        // string, so "no call" has one form to compare with.
        const auto call = [&] {
            auto* badge = screen->findChild<solo::FinalsCommandBadge*>(QStringLiteral("finalsCommandBadge"));
            return badge && badge->isVisible() ? badge->text() : QString();
        };
        // Runs pending events first, so that the empty reading reflects a screen that has had its
        // turn to update.
        QTest::qWait(0);
        QCOMPARE(call(), QString());

        engine.skipPhaseManually();
        h.wait(10);
        QVERIFY(engine.startShown());
        QVERIFY(tarvex::test::waitUntil([&] { return call() == QLatin1String("START"); }));
        auto* badge = screen->findChild<solo::FinalsCommandBadge*>(QStringLiteral("finalsCommandBadge"));
        auto* face = screen->findChild<QWidget*>(QStringLiteral("targetDisplay"));
        if (face) {
            // Centred across the target area, 8 px below its top.
            const QPoint at = badge->mapTo(screen, QPoint(0, 0));
            const QPoint top = face->mapTo(screen, QPoint(0, 0));
            QCOMPARE(at.y(), top.y() + 8);
            // One pixel is allowed for integer halving: a badge 101 wide on a face 400 wide sits
            // at (400 - 101) / 2 = 149, and 149 + 50 = 199 against 200.
            QVERIFY(qAbs(at.x() + badge->width() / 2 - (top.x() + face->width() / 2)) <= 1);
        }

        QVERIFY(h.fire(screen));
        QVERIFY(tarvex::test::waitUntil([&] { return call().isEmpty(); }));
        // Shots two to five finish the series, which the break and the next LOAD depend on.
        for (int i = 0; i < 4; ++i) {
            QVERIFY(h.fire(screen));
        }
        h.wait(60);
        QVERIFY(engine.loadShown());
        QVERIFY(tarvex::test::waitUntil([&] { return call() == QLatin1String("LOAD"); }));
    }

    // Saves a final between Series 4 and 5, leaves the screen, and reopens it from storage. The
    // restored engine must stand in the LOAD of Series 5 with earlier shots kept.
    void aFinalSavedInTheSecondStageResumesAtItsNextSeries()
    {
        SoloScreenHome h;
        solo::HomeScreen* screen = h.startFinal();
        QVERIFY(screen);
        SoloFinals& engine = finalsOf(screen)->engine();
        engine.skipPhaseManually();
        h.wait(10);
        for (int i = 0; i < 5; ++i) {
            QVERIFY(h.fire(screen));
        }
        h.wait(60 + 10);
        for (int i = 0; i < 5; ++i) {
            QVERIFY(h.fire(screen));
        }
        h.wait(60);
        for (int series = 3; series <= 4; ++series) {
            h.wait(10);
            QVERIFY(h.fire(screen));
            h.wait(30 + 10);
            QVERIFY(h.fire(screen));
            // After the second shot of Series 4 this stops in the LOAD for Series 5, which is the
            // point that gets saved.
            h.wait(30);
        }
        QCOMPARE(SoloScreenHome::matchShots(screen), 14);
        const QString sessionId = screen->controller().state.sessionId;
        QVERIFY(storage::test::run(screen->controller().saveSessionState())->done);

        const QString saved
            = h.sql(QStringLiteral("SELECT finals_state FROM session_metadata WHERE sessionId = '%1';")
                        .arg(sessionId));
        // With exceptions turned off, bad JSON gives a discarded value; is_object then fails and
        // the raw text is printed.
        const Json map = Json::parse(saved.toStdString(), nullptr, false);
        QVERIFY2(map.is_object(), qPrintable(saved));
        QCOMPARE(map["currentPhase"].get<std::string>(), std::string("FinalsPhase.secondStage"));
        QVERIFY(map["timeLimit"].is_number_integer());
        QCOMPARE(map["isComplete"].get<bool>(), false);
        QCOMPARE(QString::fromStdString(map["playerId"].get<std::string>()), h.player.id);

        h.nav->pop();
        tarvex::test::spinFor(50);
        solo::SoloResume resume(*h.sessions);
        const auto found = storage::test::run(resume.latestInProgressSession(h.player.id, MatchMode::finals));
        // Two layers are checked before the double dereference below: the task delivered a value,
        // and that value holds a session.
        QVERIFY(found->done && found->value && *found->value);
        const training::SessionTimingPreset preset
            = training::timingPresetFor(MatchMode::finals, EventType::airRifle10m);
        QVERIFY(shell::openSoloScreen(*h.nav, preset, **found->value));
        solo::HomeScreen* restored = h.linked(qobject_cast<solo::HomeScreen*>(h.nav->top()));
        QVERIFY(restored);
        SoloFinalsScreenController* again = finalsOf(restored);
        QVERIFY(again);
        QVERIFY(tarvex::test::waitUntil(
            [&] { return again->engine().phase() == modes::SoloFinalsPhase::secondStage; }, 3000));
        // The series index counts from zero, so 4 is Series 5. The shot index matches the four
        // second-stage shots already fired, two in each of Series 3 and 4.
        QCOMPARE(again->engine().seriesIndex(), 4);
        QCOMPARE(again->engine().shotIndex(), 4);
        QVERIFY(again->engine().loadShown());
        h.wait(10);
        QVERIFY(h.fire(restored));
        QCOMPARE(again->engine().shotsInSeries(), 1);
        // The 14 restored shots plus the one just fired.
        QCOMPARE(SoloScreenHome::matchShots(restored), 15);
    }
};

// The test class is declared in a .cpp file, so its moc output must be included here for Q_OBJECT
// to link and the slots to be found.
TARVEX_TEST_MAIN(tst_SoloFinalsScreen)
#include "tst_solo_finals_screen.moc"
