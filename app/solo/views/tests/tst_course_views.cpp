/*
 * Checks the 25 m views on two levels. Some tests build a chip or a dialog alone, without an
 * overlay, and read its texts and pixels; others run the whole solo screen against a fake target
 * and check both the widgets and the JSON the target received. CourseScreen holds that second
 * setup, which tests drive by clicking on the bar, by calling the flow or by sending target
 * states. Replies and redraws come through the event loop, so tests poll for a condition where the
 * result is not immediate.
 */
#include "audio/announcement_service.h"
#include "platform/preference_store.h"
#include "players/player.h"
#include "recording_sound_player.h"
#include "recording_speech_engine.h"
#include "shell/readable_ink.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/navigator.h"
#include "solo/screen/course_25m_flow.h"
#include "solo/screen/home_screen_controller.h"
#include "solo/views/course_bar.h"
#include "solo/views/course_start_dialog.h"
#include "solo/views/course_status_chip.h"
#include "solo/views/home_screen.h"
#include "solo/views/solo_view_hooks.h"
#include "solo/views/stage_complete_dialog.h"
#include "target/course_25m.h"
#include "target/ui/faces/overlay_target_painter.h"
#include "target/ui/rapid_fire_series_panel.h"
#include "target/ui/target_display.h"
#include "target/ui/target_page_view.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_target.h"
#include "tests/support/layout_check.h"
#include "tests/support/painted_texts.h"
#include "tests/support/picture_characters.h"
#include "tests/support/test_home.h"
#include "training/session_timing_preset.h"

#include "tests/support/test_runner.h"
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace tarvex;
using namespace tarvex::solo;
using target::CompetitionPhase25m;
using target::StageType25m;
using training::EventType;
using training::MatchMode;

namespace
{

// The widget of that name that is shown in its dialog (a redrawn dialog leaves its old body
// hidden until it is deleted).
template <typename T = QWidget> T* shownChild(QWidget* root, const QString& name)
{
    // isVisibleTo asks whether the widget would be visible if root were, so this also works on the
    // dialogs that tests build and never show.
    for (T* widget : root->findChildren<T*>(name)) {
        if (widget->isVisibleTo(root)) {
            return widget;
        }
    }
    return nullptr;
}

// Labels are tried before buttons. A missing widget gives a text with its name in it instead of an
// empty string, so a failing comparison tells which widget was not there.
QString textOf(QWidget* root, const QString& name)
{
    if (auto* label = shownChild<QLabel>(root, name)) {
        return label->text();
    }
    if (auto* button = shownChild<QPushButton>(root, name)) {
        return button->text();
    }
    return QStringLiteral("<none: %1>").arg(name);
}

// A missing button fails the test, but QVERIFY2 returns from this helper alone, so the caller runs
// on to its next check. On a disabled button click() does nothing, and the test notices that only
// through a later comparison.
void press(QWidget* root, const QString& name)
{
    auto* button = shownChild<QPushButton>(root, name);
    QVERIFY2(button != nullptr, qPrintable(name));
    button->click();
    // The dialog redraws itself after the press.
    QTest::qWait(0);
    // A second turn of the event loop handles work that was queued during the first.
    QTest::qWait(0);
}

// stages must hold at least one entry, since its first one becomes both the course's stage and the
// draft's. With 150 s, 20 s and 10 s stages the dialog therefore opens on 150 s.
CourseStartInfo practiceInfo(EventType event, QList<StageType25m> stages)
{
    CourseStartInfo info;
    info.offersTiming = true;
    info.rapidFire = event == EventType::rapidFire25m;
    info.totalSeries = 999;
    info.courseStage = stages.first();
    info.stages = stages;
    info.draft.stage = stages.first();
    return info;
}

// A solo screen for a shooter of a 25 m event in a navigator, with a fake target on loopback.
struct CourseScreen {
    // A session passed as resume makes the controller continue that match; without one it starts a
    // new match from the preset.
    explicit CourseScreen(
        EventType event, MatchMode mode, std::optional<training::Session> resume = std::nullopt)
        : preferences(home.filePath(QStringLiteral("prefs.ini")))
    {
        // The reply is changed before the target starts to listen, so no connection can be
        // answered with the default one.
        Json echo = test::FakeTarget::defaultEchoReply();
        echo["MODEL"] = 2;
        target.setEchoReply(echo);
        if (!target.listen()) {
            // An exception stops the test here, whereas QVERIFY would only leave the constructor
            // with the screen unbuilt.
            throw std::runtime_error("the fake target could not listen");
        }
        // Host and port are read once the target listens and are stored before the controller is
        // initialised, so that it finds the fake target's address.
        preferences.setString(QStringLiteral("connection_ip_address"), target.host());
        preferences.setInt(QStringLiteral("connection_port"), target.port());
        announcer = std::make_unique<audio::AnnouncementService>(
            std::make_unique<audio::test::RecordingSpeechEngine>());

        auto player = std::make_shared<players::Player>();
        player->id = QStringLiteral("p-25m");
        player->name = QStringLiteral("Ida Pell");
        player->eventType = event;
        // What the solo home hands over for a card of the player's event.
        training::SessionTimingPreset preset = training::timingPresetFor(mode, event);
        preset.player = player;
        preset.eventType = event;

        HomeScreenServices services;
        services.preferences = &preferences;
        services.announcer = announcer.get();
        services.modeHooks = &hooks;
        // Keeps the automatic save out of a test's running time; the shortened connection delays
        // below do the opposite and let their steps happen while a test waits.
        services.timings.autoSave = std::chrono::minutes(10);
        services.connectionTiming.statusDelayMs = 10;
        services.connectionTiming.echoFollowUpMs = 100;
        services.connectionTiming.nameFallbackMs = 200;
        // The cue sounds go to recording players. Their factory object is declared before the
        // controller and so outlives it.
        services.cueSounds = sounds.factory();
        controller = std::make_unique<HomeScreenController>(preset, std::move(resume), services);
        controller->initHomeScreen();

        navigator = std::make_unique<shell::Navigator>();
        navigator->resize(1280, 800);
        screen = new HomeScreen(*controller, HomeScreen::Options {});
        // The screen is created after initHomeScreen, so a resumed match is already in the
        // controller's state when the first widgets are built.
        hooks.setScreen(screen);
        navigator->push(screen);
        navigator->show();
        QTest::qWait(0);
    }

    ~CourseScreen()
    {
        // The widgets were built on a reference to the controller and have to be gone before it
        // is.
        navigator.reset();
        controller.reset();
    }

    // The pointer is dereferenced without a check, so a test has to build the screen for an event
    // that has a course flow, as the 25 m events used here do.
    Course25mFlow& flow() { return *controller->course25mFlow(); }
    target::Course25mState& course() { return flow().course(); }
    CourseBar* bar() { return navigator->findChild<CourseBar*>(QStringLiteral("courseBar")); }
    QPushButton* barButton(const QString& name) { return bar()->findChild<QPushButton*>(name); }
    // A closed overlay can stay in the widget tree for a while, so finished ones are passed over.
    // That lets a test wait for null after a cancel, and keeps an old dialog from being taken for
    // a new one of the same name.
    shell::ModalOverlay* dialog(const QString& name)
    {
        for (shell::ModalOverlay* overlay : navigator->findChildren<shell::ModalOverlay*>(name)) {
            if (!overlay->isFinished()) {
                return overlay;
            }
        }
        return nullptr;
    }
    bool waitForDialog(const QString& name)
    {
        return test::waitUntil([&] { return dialog(name) != nullptr; });
    }

    // Declared first because the preferences file lies inside it. Members are destroyed in reverse
    // order, so the directory also outlasts what uses it.
    test::TestHome home;
    PreferenceStore preferences;
    test::FakeTarget target;
    audio::test::RecordingPlayerFactory sounds;
    std::unique_ptr<audio::AnnouncementService> announcer;
    SoloViewHooks hooks;
    std::unique_ptr<HomeScreenController> controller;
    std::unique_ptr<shell::Navigator> navigator;
    HomeScreen* screen = nullptr;
};

// Builds a saved 12-series match whose first fullSeries series hold five shots each and whose
// others are empty. For 7 that makes 35 shots fired, 25 remaining, and 5 x 9.6 = 48.0 in each full
// series. The argument has to lie between 0 and 12.
training::Session sportMatch60After(int fullSeries)
{
    training::Session session;
    session.id = QStringLiteral("sport-restored");
    session.matchType = MatchMode::match60;
    session.remainingTime = std::chrono::minutes(60);
    session.shotsRemaining = 60 - fullSeries * 5;
    for (int i = 0; i < 12; ++i) {
        training::Series series;
        series.sessionId = session.id;
        series.index = i;
        // The test on i belongs to the loop condition, so for series past the full ones the body
        // does not run and the series is appended empty.
        for (int n = 0; i < fullSeries && n < 5; ++n) {
            training::Shot shot;
            shot.decimalScore = 9.6;
            shot.score = 9;
            shot.index = n;
            series.shots.append(shot);
            series.decimalTotalScore += 9.6;
        }
        session.series.append(series);
    }
    return session;
}

} // namespace

class tst_CourseViews : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void chipReadsThePhase_data()
    {
        QTest::addColumn<CompetitionPhase25m>("phase");
        QTest::addColumn<QString>("label");
        // Written in lower case because QColor::name() returns lower-case hex digits and the
        // comparison is between strings.
        QTest::addColumn<QString>("colour");
        QTest::newRow("idle") << CompetitionPhase25m::idle << QStringLiteral("READY")
                              << QStringLiteral("#8b949e");
        QTest::newRow("load") << CompetitionPhase25m::load << QStringLiteral("LOAD")
                              << QStringLiteral("#8b949e");
        QTest::newRow("ready") << CompetitionPhase25m::ready << QStringLiteral("READY")
                               << QStringLiteral("#8b949e");
        QTest::newRow("red") << CompetitionPhase25m::red << QStringLiteral("RED")
                             << QStringLiteral("#f85149");
        QTest::newRow("green") << CompetitionPhase25m::green << QStringLiteral("GREEN")
                               << QStringLiteral("#3fb950");
        // The three completed phases share one blue and differ by their word alone, just as idle,
        // load, ready and stopped share one grey.
        QTest::newRow("series") << CompetitionPhase25m::seriesComplete << QStringLiteral("DONE")
                                << QStringLiteral("#58a6ff");
        QTest::newRow("stage") << CompetitionPhase25m::stageComplete << QStringLiteral("STAGE")
                               << QStringLiteral("#58a6ff");
        QTest::newRow("match") << CompetitionPhase25m::matchComplete << QStringLiteral("END")
                               << QStringLiteral("#58a6ff");
        QTest::newRow("stopped") << CompetitionPhase25m::stopped << QStringLiteral("STOP")
                                 << QStringLiteral("#8b949e");
    }

    void chipReadsThePhase()
    {
        QFETCH(CompetitionPhase25m, phase);
        QFETCH(QString, label);
        QFETCH(QString, colour);
        CourseStatusChip chip;
        chip.setPhase(phase);
        QCOMPARE(chip.label(), label);
        QCOMPARE(chip.colour().name(), colour);
        // The chip is in no layout, so it has to be given its size by hand before it is grabbed;
        // the pixel positions below are counted from that size.
        chip.resize(chip.sizeHint());
        const QImage image = chip.grab().toImage();
        // Filled with its colour at the far end, white at the dot.
        QCOMPARE(image.pixelColor(image.width() - 4, image.height() / 2).name(), colour);
        QCOMPARE(image.pixelColor(14, image.height() / 2), QColor(Qt::white));
        // Its word reads on its colour (white read at 2.5 to 3.4 : 1 on them).
        QVERIFY(!tarvex::test::paintedTexts(chip).isEmpty());
        // This list would also be empty for a chip that painted no text, which is why the check
        // above first demands that some text was painted.
        const QStringList faults = tarvex::test::unreadablePaintedTexts(chip);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    void countdownText_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("text");
        // Below a minute the text is two digits and an "s"; from 60 on it is minutes and seconds,
        // so 150 = 2 x 60 + 30 reads "02:30". Both sides of the switch, 59 and 60, are covered.
        QTest::newRow("7") << 7 << QStringLiteral("07s");
        QTest::newRow("59") << 59 << QStringLiteral("59s");
        QTest::newRow("60") << 60 << QStringLiteral("01:00");
        QTest::newRow("150") << 150 << QStringLiteral("02:30");
        QTest::newRow("0") << 0 << QStringLiteral("00s");
    }

    void countdownText()
    {
        QFETCH(int, seconds);
        QFETCH(QString, text);
        QCOMPARE(format25mCountdown(seconds), text);
    }

    void practiceStartDialogOffersTheTimings()
    {
        // Built without an overlay: this test reads the choices and the draft and never presses
        // START.
        CourseStartDialog dialog(nullptr,
            practiceInfo(EventType::standardPistol25m,
                { StageType25m::precision150s, StageType25m::timed20s, StageType25m::rapid10s }));
        QCOMPARE(
            textOf(&dialog, QStringLiteral("courseStartTitle")), QStringLiteral("Start Practice Series"));
        QVERIFY(shownChild(&dialog, QStringLiteral("courseTimingFree")));
        // The proposed custom timing is 60 seconds and five shots; the presses further down start
        // from these values.
        QVERIFY(textOf(&dialog, QStringLiteral("courseTimingCustom")).endsWith(QStringLiteral("60s x5")));
        QVERIFY(shownChild(&dialog, QStringLiteral("courseStage_precision150s")));
        QVERIFY(shownChild(&dialog, QStringLiteral("courseStage_rapid10s")));
        QCOMPARE(textOf(&dialog, QStringLiteral("courseStartConfirm")), QStringLiteral("START 150s"));

        // Choosing a stage has to change two things at once, the label of the START button and the
        // checked state of the stage's own button.
        press(&dialog, QStringLiteral("courseStage_timed20s"));
        QCOMPARE(textOf(&dialog, QStringLiteral("courseStartConfirm")), QStringLiteral("START 20s"));
        QVERIFY(shownChild<QPushButton>(&dialog, QStringLiteral("courseStage_timed20s"))->isChecked());

        press(&dialog, QStringLiteral("courseTimingCustom"));
        QVERIFY(shownChild(&dialog, QStringLiteral("courseTime240")));
        press(&dialog, QStringLiteral("courseTime45"));
        // Four presses take the count from 5 to 1, the lowest allowed, where the minus button is
        // disabled and the plus button stays usable.
        for (int i = 0; i < 4; ++i) {
            press(&dialog, QStringLiteral("courseShotsMinus"));
        }
        QCOMPARE(textOf(&dialog, QStringLiteral("courseShotsValue")), QStringLiteral("1"));
        QVERIFY(!shownChild<QPushButton>(&dialog, QStringLiteral("courseShotsMinus"))->isEnabled());
        QVERIFY(shownChild<QPushButton>(&dialog, QStringLiteral("courseShotsPlus"))->isEnabled());
        QCOMPARE(textOf(&dialog, QStringLiteral("courseStartConfirm")), QStringLiteral("START 45s x1"));
        press(&dialog, QStringLiteral("courseTimingFree"));
        QCOMPARE(textOf(&dialog, QStringLiteral("courseStartConfirm")), QStringLiteral("START FREE"));
        // Switching to free timing changes what START offers but does not clear the custom values:
        // the 45 seconds and the single shot are still in the draft.
        QCOMPARE(dialog.draft().seconds, 45);
        QCOMPARE(dialog.draft().shots, 1);
    }

    void rapidFireAndMatchStartsOfferNoTimingChoice()
    {
        // Even with timing offered in the info, a rapid-fire event gets neither free nor custom
        // timing; its three stages can still be chosen.
        CourseStartDialog rapid(nullptr,
            practiceInfo(EventType::rapidFire25m,
                { StageType25m::rapidFire8s, StageType25m::rapidFire6s, StageType25m::rapidFire4s }));
        QVERIFY(!shownChild(&rapid, QStringLiteral("courseTimingFree")));
        QVERIFY(!shownChild(&rapid, QStringLiteral("courseTimingCustom")));
        QVERIFY(shownChild(&rapid, QStringLiteral("courseStage_rapidFire6s")));

        // Left at its defaults apart from series count and stage, the info describes a match
        // start, so the dialog shows a card with the given series instead of a choice of timings.
        CourseStartInfo finals;
        finals.totalSeries = 12;
        finals.courseStage = StageType25m::rapidFire4s;
        CourseStartDialog card(nullptr, finals);
        QCOMPARE(textOf(&card, QStringLiteral("courseStartTitle")), QStringLiteral("Start Series 1"));
        QCOMPARE(textOf(&card, QStringLiteral("courseCardSeries")), QStringLiteral("Series 1 of 12"));
        QCOMPARE(textOf(&card, QStringLiteral("courseCardStage")), QStringLiteral("4 Seconds"));
        // The card spells out the sequence for one series: seven seconds of red, then the four
        // seconds of the stage in green.
        QCOMPARE(
            textOf(&card, QStringLiteral("courseCardTiming")), QStringLiteral("5 shots • 7s RED → 4s GREEN"));
        QCOMPARE(textOf(&card, QStringLiteral("courseStartConfirm")), QStringLiteral("START S1"));
        QCOMPARE(textOf(&card, QStringLiteral("courseStartInfo")),
            QStringLiteral("Get ready. 7 second RED phase will begin."));

        // The same info with sighting set: the series line disappears from the card, and title and
        // button speak of a sighting, since no numbered series is started.
        finals.sighting = true;
        CourseStartDialog sighting(nullptr, finals);
        QCOMPARE(textOf(&sighting, QStringLiteral("courseStartTitle")), QStringLiteral("Start Sighting"));
        QVERIFY(!shownChild(&sighting, QStringLiteral("courseCardSeries")));
        QCOMPARE(textOf(&sighting, QStringLiteral("courseStartConfirm")), QStringLiteral("START SIGHT"));
    }

    void stageCompleteDialogLeadsToTheRapidStage()
    {
        // A score with two decimals checks the rounding for display, 287.44 to "287.4", and
        // rapid3s as the next stage brings up the hint about the other target.
        StageCompleteDialog dialog(nullptr, StageType25m::precision240s, StageType25m::rapid3s, 287.44);
        QCOMPARE(textOf(&dialog, QStringLiteral("stageCompleteTitle")),
            QStringLiteral("Precision (4 min) Stage Complete"));
        QCOMPARE(textOf(&dialog, QStringLiteral("stageCompleteScore")), QStringLiteral("287.4"));
        QCOMPARE(textOf(&dialog, QStringLiteral("stageCompleteNextStage")), QStringLiteral("Rapid (3s)"));
        QCOMPARE(textOf(&dialog, QStringLiteral("stageCompleteNextTiming")),
            QStringLiteral("3 seconds per series • 5 shots"));
        QCOMPARE(textOf(&dialog, QStringLiteral("stageCompleteHint")),
            QStringLiteral("Take sighting shots on the RAPID FIRE target (larger rings) before starting."));
        QCOMPARE(textOf(&dialog, QStringLiteral("stageCompleteStart")), QStringLiteral("START 3s"));
        // The title's flag is the kit's painted sign in green, no picture character left.
        auto* flag = dialog.findChild<QLabel*>(QStringLiteral("stageCompleteSign"));
        QVERIFY(flag != nullptr && flag->text().isEmpty());
        // The dialog takes its green from the solo colours and this expectation from the shell's
        // palette, so the comparison also requires the two to be the same colour.
        QCOMPARE(flag->pixmap().toImage(),
            shell::kitIcon(shell::KitIcon::flag, shell::palette::success, 20).pixmap(20, 20).toImage());
        QVERIFY2(test::shownPictureCharacters(dialog).isEmpty(),
            qPrintable(test::shownPictureCharacters(dialog).join(QLatin1Char('|'))));

        // A next stage other than rapid3s gets the general hint.
        StageCompleteDialog standard(nullptr, StageType25m::precision150s, StageType25m::timed20s, 180.0);
        QCOMPARE(textOf(&standard, QStringLiteral("stageCompleteHint")),
            QStringLiteral("You can take sighting shots before starting the next stage."));
    }

    // The solo screen of a 25 m shooter shows the course bar in the clock's place; its start goes
    // through the dialog to the target.
    void theScreenRunsTheCourseFromItsBar()
    {
        CourseScreen s(EventType::standardPistol25m, MatchMode::match60);
        QVERIFY(s.bar());
        QVERIFY(s.bar()->isVisibleTo(s.navigator.get()));
        QVERIFY(!s.navigator->findChild<QWidget*>(QStringLiteral("timerControls"))
                     ->isVisibleTo(s.navigator.get()));
        QVERIFY(test::waitUntil([&] { return s.controller->state.isConnected; }, 5000));
        // A connection alone does not mean that the device has described itself, so both are
        // waited for before anything is started.
        QVERIFY(test::waitUntil([&] { return s.controller->connection()->deviceInfo() != nullptr; }));

        // A new match offers a sighting first, although the bar already names series 1 with the
        // 150 seconds of its stage.
        QCOMPARE(s.barButton(QStringLiteral("courseStartButton"))->text(), QStringLiteral("SIGHT"));
        QCOMPARE(s.bar()->seriesText(), QStringLiteral("S1 • 150s"));
        QCOMPARE(s.bar()->shotsText(), QStringLiteral("0/5"));
        // Every text of the bar reads whole in the side column of a 1280 x 800 window.
        QCOMPARE(s.navigator->size(), QSize(1280, 800));
        // Layout changes are posted as events; delivering them now gives the widgets their final
        // geometry before it is measured.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QStringList cut;
        for (const tarvex::test::LayoutFault& fault : tarvex::test::layoutFaults(*s.navigator)) {
            // The check covers the whole navigator, but only clipped texts of course widgets count
            // here; other layout faults do not fail this test.
            if (fault.kind == QLatin1String("clipped") && fault.key.contains(QLatin1String("#course"))) {
                cut << fault.detail;
            }
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
        QTest::mouseClick(s.barButton(QStringLiteral("courseStartButton")), Qt::LeftButton);
        QVERIFY(s.waitForDialog(QStringLiteral("courseStartDialog")));
        shell::ModalOverlay* dialog = s.dialog(QStringLiteral("courseStartDialog"));
        QCOMPARE(textOf(dialog, QStringLiteral("courseStartConfirm")), QStringLiteral("START SIGHT"));
        press(dialog, QStringLiteral("courseStartConfirm"));
        // One press of START leads to two messages, a LOAD and a START_SIGHTING. The second
        // carries the 150 seconds shown on the bar and the red time of 7.
        QVERIFY(
            test::waitUntil([&] { return s.target.countReceived(QStringLiteral(R"({"LOAD":60})")) == 1; }));
        QVERIFY(test::waitUntil([&] {
            return s.target.countReceived(
                       QStringLiteral(R"({"START_SIGHTING":true,"TIME":150,"RED_TIME":7})"))
                == 1;
        }));
        // During the sighting the bar names it in place of the series, and the button already
        // offers the step after it, series 1.
        QVERIFY(test::waitUntil([&] { return s.bar()->seriesText() == QLatin1String("SIGHT"); }));
        QCOMPARE(s.barButton(QStringLiteral("courseStartButton"))->text(), QStringLiteral("S1"));

        // RED from the target: the bar offers STOP, and STOP holds at once.
        s.target.sendJson(Json { { "STATE", "RED" }, { "C", 7 } });
        // The change waits for the target's message to arrive. Its C value is what the clock then
        // shows: 7 becomes "07s".
        QVERIFY(test::waitUntil(
            [&] { return s.barButton(QStringLiteral("courseStopButton"))->isVisibleTo(s.bar()); }));
        QCOMPARE(s.bar()->clockText(), QStringLiteral("07s"));
        QVERIFY(!s.barButton(QStringLiteral("courseStartButton"))->isVisibleTo(s.bar()));
        // STOP leads with the kit's painted stop in the white of its words, which reads on its red;
        // the style's stock drawing was dark there.
        QPushButton* stop = s.barButton(QStringLiteral("courseStopButton"));
        QCOMPARE(stop->property("sign").toInt(), int(shell::KitIcon::stop));
        QVERIFY(shell::contrastRatio(Qt::white, QColor(0xDA, 0x36, 0x33)) >= 4.5);
        // QImage's comparison also takes the pixel format into account, so both drawings are
        // converted to the same one first.
        QCOMPARE(stop->icon().pixmap(QSize(24, 24)).toImage().convertToFormat(QImage::Format_ARGB32),
            shell::kitIcon(shell::KitIcon::stop, Qt::white, 24)
                .pixmap(QSize(24, 24))
                .toImage()
                .convertToFormat(QImage::Format_ARGB32));
        QTest::mouseClick(s.barButton(QStringLiteral("courseStopButton")), Qt::LeftButton);
        // Read without waiting: the phase has to change within the click itself, before the target
        // is seen to have received STOP.
        QCOMPARE(s.course().coursePhase, CompetitionPhase25m::stopped);
        QVERIFY(
            test::waitUntil([&] { return s.target.countReceived(QStringLiteral(R"({"STOP":true})")) == 1; }));
        // Start and stop take turns on the bar: the start button was hidden during RED and has to
        // be back once the course is stopped.
        QVERIFY(s.barButton(QStringLiteral("courseStartButton"))->isVisibleTo(s.bar()));
    }

    // The rapid-fire series panel glows while the target holds the window open, draws its faces as
    // the solo screen does, and keeps the target the shooter zoomed while the screen redraws.
    void rapidFireSeriesPanelFollowsTheWindowAndKeepsItsZoom()
    {
        CourseScreen s(EventType::rapidFire25m, MatchMode::match60);
        QVERIFY(test::waitUntil([&] { return s.controller->state.isConnected; }, 5000));
        // Looks the panel up anew on each call, so comparing its result with the pointer kept in
        // shown reveals whether a redraw replaced the panel.
        const auto panel = [&] { return s.navigator->findChild<target::RapidFireSeriesPanel*>(); };
        QVERIFY(test::waitUntil([&] { return panel() != nullptr; }));
        QVERIFY(!panel()->inputs().isGreen);
        QVERIFY(!panel()->inputs().paperTint);
        target::RapidFireSeriesPanel* shown = panel();
        // Zooms target 4 before any state arrives; the later checks need this selection to survive
        // the redraws for GREEN and for RED.
        shown->tapTile(4);
        s.target.sendJson(Json { { "STATE", "GREEN" }, { "C", 8 } });
        // The course's phase is waited for first and the panel second, because the panel gets its
        // inputs when the screen redraws after the phase has changed.
        QVERIFY(test::waitUntil([&] { return s.course().coursePhase == CompetitionPhase25m::green; }));
        QVERIFY(test::waitUntil([&] { return panel()->inputs().isGreen; }));
        // Still the same object: a rebuilt panel would have lost the zoomed target.
        QCOMPARE(panel(), shown);
        QCOMPARE(panel()->selectedTarget(), std::optional<int>(4));
        s.target.sendJson(Json { { "STATE", "RED" }, { "C", 7 } });
        QVERIFY(test::waitUntil([&] { return !panel()->inputs().isGreen; }));
        QCOMPARE(panel()->selectedTarget(), std::optional<int>(4));
    }

    void practiceBarCountsShotsAsTheTimingSays()
    {
        CourseScreen s(EventType::standardPistol25m, MatchMode::practice);
        QVERIFY(s.bar()->isVisibleTo(s.navigator.get()));
        // Practice offers series 1 straight away, where a new match would first offer SIGHT.
        QCOMPARE(s.barButton(QStringLiteral("courseStartButton"))->text(), QStringLiteral("S1"));
        Course25mStartChoice custom;
        custom.timing = QStringLiteral("custom");
        custom.shots = 3;
        s.flow().startFromDialog(false, custom);
        // With a custom timing of three shots the counter runs against that number and not against
        // the usual five.
        QVERIFY(test::waitUntil([&] { return s.bar()->shotsText() == QLatin1String("0/3"); }));
        Course25mStartChoice free;
        free.timing = QStringLiteral("free");
        s.flow().startFromDialog(false, free);
        // The count is written straight into the course state, so a redraw has to be requested.
        // Free timing has no set number of shots, and the bar shows a bare "3".
        s.course().seriesShots = 3;
        s.controller->requestUpdate();
        QVERIFY(test::waitUntil([&] { return s.bar()->shotsText() == QLatin1String("3"); }));
    }

    void aPracticeStageChosenInTheDialogIsWhatStarts()
    {
        CourseScreen s(EventType::standardPistol25m, MatchMode::practice);
        QVERIFY(test::waitUntil([&] { return s.controller->connection()->deviceInfo() != nullptr; }, 5000));
        QTest::mouseClick(s.barButton(QStringLiteral("courseStartButton")), Qt::LeftButton);
        QVERIFY(s.waitForDialog(QStringLiteral("courseStartDialog")));
        shell::ModalOverlay* dialog = s.dialog(QStringLiteral("courseStartDialog"));
        press(dialog, QStringLiteral("courseStage_timed20s"));
        // Nothing is applied before START.
        QCOMPARE(s.course().stage, StageType25m::precision150s);
        QCOMPARE(textOf(dialog, QStringLiteral("courseStartConfirm")), QStringLiteral("START 20s"));
        press(dialog, QStringLiteral("courseStartConfirm"));
        // The message carries the 20 seconds of the chosen stage as its green time, not the 150
        // the course stood on when the dialog was opened.
        QVERIFY(test::waitUntil([&] {
            return s.target.countReceived(QStringLiteral(
                       R"({"START_SERIES":true,"SERIES_NUM":1,"RED_TIME":7,"GREEN_TIME":20,"MODE":"SERIES"})"))
                == 1;
        }));
        QCOMPARE(s.course().stage, StageType25m::timed20s);
        QCOMPARE(s.bar()->seriesText(), QStringLiteral("S1 • 20s"));
    }

    void aRestoredSportMatchOffersTheRapidSeries()
    {
        // Seven full series are behind the shooter, so the match goes on with series 8. That is
        // past the six precision series, hence the 3 seconds on the bar.
        CourseScreen s(EventType::sportsPistol25m, MatchMode::match60, sportMatch60After(7));
        QVERIFY(test::waitUntil(
            [&] { return s.barButton(QStringLiteral("courseStartButton"))->text() == QLatin1String("S8"); }));
        QCOMPARE(s.bar()->seriesText(), QStringLiteral("S8 • 3s"));
        QTest::mouseClick(s.barButton(QStringLiteral("courseStartButton")), Qt::LeftButton);
        QVERIFY(s.waitForDialog(QStringLiteral("courseStartDialog")));
        shell::ModalOverlay* dialog = s.dialog(QStringLiteral("courseStartDialog"));
        QCOMPARE(textOf(dialog, QStringLiteral("courseCardSeries")), QStringLiteral("Series 8 of 12"));
        QCOMPARE(textOf(dialog, QStringLiteral("courseCardStage")), QStringLiteral("Rapid (3s)"));
        QCOMPARE(textOf(dialog, QStringLiteral("courseStartConfirm")), QStringLiteral("START S8"));
        press(dialog, QStringLiteral("courseStartCancel"));
        // A cancelled overlay counts as gone as soon as it is finished, even if the widget itself
        // has not been deleted yet.
        QVERIFY(test::waitUntil([&] { return s.dialog(QStringLiteral("courseStartDialog")) == nullptr; }));
    }

    void theFaceFollowsTheCourseStage_data()
    {
        // The rows reach the stage in three ways: a new match, a match restored after seven
        // series, and a precision stage ended while the screen is open. The last one shows that
        // the face also changes on a screen already built.
        QTest::addColumn<int>("restoredSeries");
        QTest::addColumn<bool>("endStage");
        QTest::addColumn<bool>("rapidFace");
        QTest::newRow("precision stage") << 0 << false << false;
        QTest::newRow("restored into the rapid stage") << 7 << false << true;
        QTest::newRow("precision stage ended") << 0 << true << true;
    }

    // The sports pistol match is shot on the precision face in its precision stage and on the
    // rapid-fire face in its rapid stage, on every page of the target panel.
    void theFaceFollowsTheCourseStage()
    {
        QFETCH(int, restoredSeries);
        QFETCH(bool, endStage);
        QFETCH(bool, rapidFace);
        // Zero means no session at all, not a session with empty series, so that row goes through
        // the start of a new match.
        CourseScreen s(EventType::sportsPistol25m, MatchMode::match60,
            restoredSeries > 0 ? std::optional(sportMatch60After(restoredSeries)) : std::nullopt);
        if (endStage) {
            // Series 6 is the last of the precision stage; setting the number directly saves
            // shooting the first 30 shots.
            s.course().seriesNumber = 6;
            s.flow().complete25mStage();
            QVERIFY(s.waitForDialog(QStringLiteral("stageCompleteDialog")));
        }
        // The course has already moved to its new stage here, although the stage dialog is still
        // open and unanswered.
        QCOMPARE(s.course().stage == StageType25m::rapid3s, rapidFace);
        // True when each page shows the face the row expects, so for the precision rows it means
        // that no page is rapid. Both painter types are tested: a page with no painter, or with a
        // third kind, matches neither expectation and fails.
        const auto faceIsRapid = [&] {
            auto* display = s.screen->findChild<target::TargetDisplay*>();
            // Without pages the loop below would pass with nothing checked, so an empty display
            // counts as not ready and the wait goes on.
            if (display == nullptr || display->pageCount() == 0) {
                return false;
            }
            for (int i = 0; i < display->pageCount(); ++i) {
                const bool rapid = dynamic_cast<const target::overlay::RapidFireTargetPainter*>(
                                       display->page(i)->facePainter())
                    != nullptr;
                const bool precision = dynamic_cast<const target::overlay::PrecisionTargetPainter*>(
                                           display->page(i)->facePainter())
                    != nullptr;
                if (rapid != rapidFace || precision == rapidFace) {
                    return false;
                }
            }
            return true;
        };
        QVERIFY(test::waitUntil(faceIsRapid));
    }

    void courseSignsAreDrawnByTheProgram_data()
    {
        // The two flags pick where the sign is looked for: the stage dialog, the start dialog, or
        // with both false the bar itself. The sign is passed as a number and cast back for the
        // comparison.
        QTest::addColumn<bool>("stageEnd");
        QTest::addColumn<bool>("openStart");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("sign");
        QTest::addColumn<QColor>("ink");
        using shell::KitIcon;
        const QColor white(Qt::white);
        const QColor link(0x58, 0xA6, 0xFF);
        QTest::newRow("bar SIGHT") << false << false << "courseStartButton" << int(KitIcon::eye) << white;
        QTest::newRow("start dialog title")
            << false << true << "courseStartSign" << int(KitIcon::eye) << white;
        QTest::newRow("start dialog START")
            << false << true << "courseStartConfirm" << int(KitIcon::play) << white;
        QTest::newRow("stage end SIGHTING")
            << true << false << "stageCompleteSighting" << int(KitIcon::eye) << link;
        QTest::newRow("stage end START")
            << true << false << "stageCompleteStart" << int(KitIcon::play) << white;
    }

    // A sighting is offered with an eye and a series with a play sign, drawn by the program: the
    // desktop style has no eye and drew its file-list sign on SIGHT and SIGHTING.
    void courseSignsAreDrawnByTheProgram()
    {
        QFETCH(bool, stageEnd);
        QFETCH(bool, openStart);
        QFETCH(QString, name);
        QFETCH(int, sign);
        QFETCH(QColor, ink);
        // The sports pistol has a precision stage that ends after series 6, which the stage rows
        // need; the other rows take a new standard pistol match, whose first offer is a sighting.
        CourseScreen s(
            stageEnd ? EventType::sportsPistol25m : EventType::standardPistol25m, MatchMode::match60);
        QWidget* root = s.bar();
        if (stageEnd) {
            s.course().seriesNumber = 6;
            s.flow().complete25mStage();
            QVERIFY(s.waitForDialog(QStringLiteral("stageCompleteDialog")));
            root = s.dialog(QStringLiteral("stageCompleteDialog"));
        } else {
            QVERIFY(
                test::waitUntil([&] { return s.controller->connection()->deviceInfo() != nullptr; }, 5000));
            QCOMPARE(s.barButton(QStringLiteral("courseStartButton"))->text(), QStringLiteral("SIGHT"));
            if (openStart) {
                QTest::mouseClick(s.barButton(QStringLiteral("courseStartButton")), Qt::LeftButton);
                QVERIFY(s.waitForDialog(QStringLiteral("courseStartDialog")));
                root = s.dialog(QStringLiteral("courseStartDialog"));
            }
        }
        // The search starts at the root chosen above, so a widget of the same name elsewhere on
        // the screen cannot be picked up.
        QWidget* shown = root->findChild<QWidget*>(name);
        QVERIFY(shown && shown->isVisible());
        // Buttons carry the kit's 24-pixel drawing, the title its 20-pixel one.
        auto* button = qobject_cast<QPushButton*>(shown);
        const int side = button ? 24 : 20;
        // The cast relies on the table: a named widget that is not a push button has to be a
        // QLabel, as the start dialog's title sign is.
        const QPixmap drawn
            = button ? button->icon().pixmap(QSize(side, side)) : static_cast<QLabel*>(shown)->pixmap();
        QCOMPARE(drawn.toImage().convertToFormat(QImage::Format_ARGB32),
            shell::kitIcon(static_cast<shell::KitIcon>(sign), ink, side)
                .pixmap(QSize(side, side))
                .toImage()
                .convertToFormat(QImage::Format_ARGB32));
    }

    void theEndOfAStageOpensItsDialog()
    {
        CourseScreen s(EventType::sportsPistol25m, MatchMode::match60);
        // Puts the course on the last precision series, so that ending the stage leads from series
        // 6 to series 7.
        s.course().seriesNumber = 6;
        s.flow().complete25mStage();
        QVERIFY(s.waitForDialog(QStringLiteral("stageCompleteDialog")));
        shell::ModalOverlay* dialog = s.dialog(QStringLiteral("stageCompleteDialog"));
        QCOMPARE(textOf(dialog, QStringLiteral("stageCompleteTitle")),
            QStringLiteral("Precision (4 min) Stage Complete"));
        // Series and stage move on before the shooter answers, and the bar follows behind the open
        // dialog. The answer therefore decides only how to go on, not whether the course advances.
        QCOMPARE(s.course().seriesNumber, 7);
        QCOMPARE(s.course().stage, StageType25m::rapid3s);
        QCOMPARE(s.bar()->seriesText(), QStringLiteral("S7 • 3s"));
        // SIGHTING leads into the start dialog for a sighting of the next stage.
        press(dialog, QStringLiteral("stageCompleteSighting"));
        // The start dialog is opened in response to the stage dialog's answer and may take further
        // turns of the event loop to appear, so it is waited for.
        QVERIFY(s.waitForDialog(QStringLiteral("courseStartDialog")));
        QCOMPARE(textOf(s.dialog(QStringLiteral("courseStartDialog")), QStringLiteral("courseStartTitle")),
            QStringLiteral("Start Sighting"));
    }
};

TARVEX_TEST_MAIN(tst_CourseViews)
#include "tst_course_views.moc"
