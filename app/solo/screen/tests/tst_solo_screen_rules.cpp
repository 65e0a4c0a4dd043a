/*
 * Checks the rules behind the solo screen as tables of rows: the shot limit of a stage, the
 * automatic zoom, the target radius, the welcome's wording and the target face. The radius, face
 * and zoom rules are called as free functions with plain values; the others go through a
 * HomeScreenController that the fixture opens from a preset. The two timing tests record shots on
 * that controller and poll its state, since the zoom changes some time after the shot. A row gets
 * its own fixture, so its event, course and series never reach the next one.
 */
#include "flow_fixture.h"
#include "solo/screen/desktop_zoom.h"
#include "solo/screen/match_setup.h"
#include "solo/screen/shot_recorder.h"
#include "target/course_25m.h"
#include "training/match_mode_titles.h"

#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::solo;
using namespace tarvex::solo::test;
using training::EventType;
using training::MatchMode;

namespace
{

// Which 25 m course state a row sets up: no flag at all, free fire, or custom timing with three
// shots.
enum class CourseChoice { none, freeFire, customThree };

training::Shot rulesShotAt(double x, double y, int score)
{
    training::Shot shot = FlowFixture::shot(score, x, y);
    // The score is written once more after the fixture has built the shot, so the zoom rule sees
    // exactly the integer of the row. That matters for 0, which marks a miss whatever the position
    // is.
    shot.score = score;
    return shot;
}

} // namespace

class tst_SoloScreenRules : public QObject
{
    Q_OBJECT

    std::unique_ptr<FlowFixture> f;

private Q_SLOTS:
    // QtTest calls init() before and cleanup() after each data row, so a changed zoom, series
    // index or course flag ends with its row.
    void init() { f = std::make_unique<FlowFixture>(); }
    void cleanup() { f.reset(); }

    void stageShotLimits_data()
    {
        QTest::addColumn<MatchMode>("mode");
        QTest::addColumn<EventType>("event");
        QTest::addColumn<CourseChoice>("course");
        QTest::addColumn<int>("series");
        QTest::addColumn<int>("limit");
        QTest::newRow("rapid fire") << MatchMode::match60 << EventType::rapidFire25m << CourseChoice::none
                                    << 0 << 5;
        // Rapid fire keeps its stage of 5 even with the free course on; sport pistol below loses
        // its limit with the same flag.
        QTest::newRow("rapid fire, free course")
            << MatchMode::match60 << EventType::rapidFire25m << CourseChoice::freeFire << 0 << 5;
        // 999999 stands for no practical limit: the free course lets the shooter go on firing in
        // one stage.
        QTest::newRow("sport pistol, free course")
            << MatchMode::practice << EventType::sportsPistol25m << CourseChoice::freeFire << 0 << 999999;
        QTest::newRow("sport pistol, custom course of 3")
            << MatchMode::practice << EventType::sportsPistol25m << CourseChoice::customThree << 0 << 3;
        QTest::newRow("sport pistol course")
            << MatchMode::match60 << EventType::sportsPistol25m << CourseChoice::none << 0 << 5;
        QTest::newRow("final, series 1")
            << MatchMode::finals << EventType::airRifle10m << CourseChoice::none << 0 << 5;
        QTest::newRow("final, series 2")
            << MatchMode::finals << EventType::airRifle10m << CourseChoice::none << 1 << 5;
        // The column holds the zero-based index, so series 3 is index 2. Here the final goes from
        // 5 shots a stage to 2.
        QTest::newRow("final, series 3")
            << MatchMode::finals << EventType::airRifle10m << CourseChoice::none << 2 << 2;
        QTest::newRow("air rifle match")
            << MatchMode::match60 << EventType::airRifle10m << CourseChoice::none << 0 << 10;
    }
    void stageShotLimits()
    {
        QFETCH(MatchMode, mode);
        QFETCH(EventType, event);
        QFETCH(CourseChoice, course);
        QFETCH(int, series);
        QFETCH(int, limit);
        training::SessionTimingPreset preset = FlowFixture::preset(mode, 60);
        preset.eventType = event;
        HomeScreenController& screen = f->open(preset);
        // The course state is changed after open(), directly on the live screen. The limit is read
        // afterwards, so stageShotLimit() has to work from the current state and not from a value
        // kept at opening.
        target::Course25mState& state = screen.course25m()->state();
        state.course25mActive = training::is25mEvent(event);
        state.freeFire = course == CourseChoice::freeFire;
        state.customTiming = course == CourseChoice::customThree;
        // Set in every row, though only customThree turns custom timing on. The rows that expect
        // 5, 10 or 999999 therefore also show that a leftover count is ignored while its flag is
        // off.
        state.customShotCount = 3;
        screen.state.currentSeriesIndex = series;
        QCOMPARE(screen.shotRecorder().stageShotLimit(), limit);
    }

    void autoZoomRules_data()
    {
        QTest::addColumn<QList<training::Shot>>("shots");
        QTest::addColumn<double>("radius");
        QTest::addColumn<double>("zoom");
        QTest::newRow("no shot") << QList<training::Shot> {} << 22.75 << 1.0;
        QTest::newRow("a first shot that scored 0")
            << QList<training::Shot> { rulesShotAt(0.0, 0.0, 0) } << 22.75 << 1.0;
        // A lone shot in the centre has distance 0 and gives no spread to divide by, so the zoom
        // takes the single-shot ceiling of 6.
        QTest::newRow("a first shot at the centre")
            << QList<training::Shot> { rulesShotAt(0.0, 0.0, 10) } << 22.75 << 6.0;
        // A shot on the rim would give 22.75 / (22.75 * 1.3), about 0.77. The zoom never goes
        // below 1, which shows the whole target.
        QTest::newRow("a first shot at the edge")
            << QList<training::Shot> { rulesShotAt(22.75, 0.0, 1) } << 22.75 << 1.0;
        // Both shots lie 0.5 mm out, so the quotient is 22.75 / 0.65 = 35, cut to 8. With two
        // shots the ceiling is higher than the 6 of a single one.
        QTest::newRow("two shots 1 mm apart at the centre")
            << QList<training::Shot> { rulesShotAt(-0.5, 0.0, 10), rulesShotAt(0.5, 0.0, 10) } << 22.75
            << 8.0;
        // The furthest hit is 10 mm out and gets a margin of 30 percent: 10 * 1.3 = 13, so the
        // zoom is 77.75 / 13, about 5.98.
        QTest::newRow("two wide shots")
            << QList<training::Shot> { rulesShotAt(-10.0, 0.0, 8), rulesShotAt(10.0, 0.0, 8) } << 77.75
            << 77.75 / 13.0;
        // Only the hit counts: 20 * 1.3 = 26 gives about 2.99. Had the miss at 60 mm counted,
        // 77.75 / 78 would have fallen to the floor of 1.
        QTest::newRow("a hit and a miss far away: the hit alone")
            << QList<training::Shot> { rulesShotAt(20.0, 0.0, 9), rulesShotAt(-60.0, 0.0, 0) } << 77.75
            << 77.75 / 26.0;
    }
    void autoZoomRules()
    {
        QFETCH(QList<training::Shot>, shots);
        QFETCH(double, radius);
        QFETCH(double, zoom);
        // QCOMPARE compares doubles with a relative tolerance, so the quotients in the table need
        // not match to the last bit.
        QCOMPARE(autoZoomForShots(shots, radius), zoom);
    }

    void targetRadii_data()
    {
        QTest::addColumn<std::optional<EventType>>("event");
        QTest::addColumn<double>("radius");
        QTest::newRow("air pistol") << std::optional(EventType::airPistol10m) << 77.75;
        QTest::newRow("air rifle") << std::optional(EventType::airRifle10m) << 22.75;
        QTest::newRow("free pistol") << std::optional(EventType::freePistol50m) << 250.0;
        QTest::newRow("rifle 3 positions") << std::optional(EventType::rifle3P50m) << 77.2;
        // Without an event the radius falls back to that of the air pistol target.
        QTest::newRow("unknown") << std::optional<EventType>() << 77.75;
    }
    void targetRadii()
    {
        QFETCH(std::optional<EventType>, event);
        QTEST(targetRadiusMm(event), "radius");
    }

    void theAutomaticZoomWaitsAndChangesAtMostOnceInItsThrottle()
    {
        training::SessionTimingPreset preset = FlowFixture::preset(MatchMode::match60, 60);
        preset.eventType = EventType::airRifle10m;
        HomeScreenController& screen = f->open(preset);
        screen.state.autoZoom = true;
        screen.shotRecorder().recordShot(rulesShotAt(0.0, 0.0, 10));
        QVERIFY(tarvex::test::waitUntil([&] { return screen.state.zoom == 6.0; }, 1000));
        // A second shot inside the throttle leaves the zoom where it is.
        screen.shotRecorder().recordShot(rulesShotAt(0.5, 0.0, 10));
        // By the rule alone two shots this close would give 8. The zoom must still be 6 after 100
        // ms, which shows that the throttle and not the rule holds it back.
        tarvex::test::spinFor(100);
        QCOMPARE(screen.state.zoom, 6.0);
        // Together with the 100 ms above, the third shot comes at least 550 ms after the second.
        // The throttle has to be over by then, or the zoom would not reach 8 in time.
        tarvex::test::spinFor(450);
        screen.shotRecorder().recordShot(rulesShotAt(0.6, 0.0, 10));
        QVERIFY(tarvex::test::waitUntil([&] { return screen.state.zoom == 8.0; }, 1000));
    }

    // The apply step runs after the frame that scheduled it; by then "Auto" may be off or the screen
    // gone, and then the zoom stays where it was.
    void theAutomaticZoomIsAppliedOnlyWhileShownWithAutoOn_data()
    {
        QTest::addColumn<bool>("switchAutoOff");
        QTest::addColumn<bool>("closeScreen");
        QTest::addColumn<double>("zoom");
        // A zoom of 6 means the step was applied; 1 is the zoom before the shot, so it means the
        // step was dropped.
        QTest::newRow("shown, Auto on") << false << false << 6.0;
        QTest::newRow("Auto switched off in between") << true << false << 1.0;
        QTest::newRow("screen closed in between") << false << true << 1.0;
    }
    void theAutomaticZoomIsAppliedOnlyWhileShownWithAutoOn()
    {
        QFETCH(bool, switchAutoOff);
        QFETCH(bool, closeScreen);
        training::SessionTimingPreset preset = FlowFixture::preset(MatchMode::match60, 60);
        preset.eventType = EventType::airRifle10m;
        HomeScreenController& screen = f->open(preset);
        screen.state.autoZoom = true;
        bool due = false;
        // The handler runs inside the signal, between the scheduling of the zoom and its
        // application. Changing the state here hits exactly the gap that the rows are about; a
        // change after recordShot() could come too early or too late.
        connect(&screen.shotRecorder(), &ShotRecorder::autoZoomDue, this, [&] {
            due = true;
            if (switchAutoOff) {
                screen.state.autoZoom = false;
            }
            if (closeScreen) {
                screen.match().setShown(false);
            }
        });
        screen.shotRecorder().recordShot(rulesShotAt(0.0, 0.0, 10));
        QVERIFY(tarvex::test::waitUntil([&] { return due; }, 1000));
        // Two rows expect that nothing happens, and that cannot be polled for. The pause gives the
        // apply step time to run before the zoom is read.
        tarvex::test::spinFor(50);
        QTEST(screen.state.zoom, "zoom");
    }

    void theWelcomeNamesTheModeByItsOwnLabel_data()
    {
        QTest::addColumn<MatchMode>("mode");
        QTest::addColumn<QString>("label");
        QTest::newRow("Zirav Ov") << MatchMode::catchMe << "Zirav Ov";
        QTest::newRow("the Academy") << MatchMode::txAcademy << "VE Divodavodo";
        QTest::newRow("a match") << MatchMode::match60 << "Match 60";
    }
    void theWelcomeNamesTheModeByItsOwnLabel()
    {
        QFETCH(MatchMode, mode);
        QFETCH(QString, label);
        QCOMPARE(training::matchModeShortLabel(mode), label);
        f->open(FlowFixture::preset(mode, 60), nullptr, f->storePlayer());
        // The welcome is spoken some time after open(), so the lines are polled. Label and player
        // name must stand in the same line; two lines with one of them each would not do.
        QVERIFY(tarvex::test::waitUntil(
            [&] {
                return std::any_of(
                    f->speech->spoken.begin(), f->speech->spoken.end(), [&](const QString& line) {
                        return line.contains(label) && line.contains(QStringLiteral("Ada"));
                    });
            },
            2000));
        // This mode must not be announced under the Academy's label, so the lines spoken so far
        // are searched for it. A failure prints the line in question.
        if (mode == MatchMode::catchMe) {
            for (const QString& line : std::as_const(f->speech->spoken)) {
                QVERIFY2(!line.contains(QStringLiteral("VE Divodavodo")), qPrintable(line));
            }
        }
    }

    void theSessionsTargetFace_data()
    {
        QTest::addColumn<std::optional<EventType>>("event");
        QTest::addColumn<bool>("pistolShooter");
        QTest::addColumn<training::TargetType>("face");
        // Without an event the player's own discipline decides between rifle and pistol; with an
        // event the event decides.
        QTest::newRow("no event, rifle shooter")
            << std::optional<EventType>() << false << training::TargetType::airRifle;
        QTest::newRow("no event, pistol shooter")
            << std::optional<EventType>() << true << training::TargetType::airPistol;
        QTest::newRow("prone") << std::optional(EventType::rifleProne50m) << false
                               << training::TargetType::smallbore;
        QTest::newRow("sport pistol")
            << std::optional(EventType::sportsPistol25m) << true << training::TargetType::custom;
    }
    void theSessionsTargetFace()
    {
        QFETCH(std::optional<EventType>, event);
        QFETCH(bool, pistolShooter);
        QFETCH(training::TargetType, face);
        training::SessionTimingPreset preset = FlowFixture::preset(MatchMode::match60, 60);
        // Written even when the row has no event, so that an event from the fixture's preset
        // cannot decide the face.
        preset.eventType = event;
        auto player = std::make_shared<players::Player>();
        player->isAirPistol = pistolShooter;
        preset.player = player;
        QCOMPARE(targetTypeForPreset(preset), face);
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_SoloScreenRules)
#include "tst_solo_screen_rules.moc"
