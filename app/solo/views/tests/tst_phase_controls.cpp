/*
 * Drives a solo screen from the outside and checks the row that holds its timer, pause, reset,
 * skip, microphone and voice switch controls. PhaseScreen builds the stack in dependency order:
 * stored preferences and a listening fake target first, then the controller, then the navigator
 * with the screen in it. Tests find widgets by object name and click them, or write into the
 * controller's state and call requestUpdate(), and then compare state, widgets, log and
 * preferences. The connection, shots and listening start asynchronously, so the tests wait for
 * them with a condition instead of checking at once. The clock text tests at the end need no
 * screen and use TimerControls directly.
 */
#include "audio/announcement_service.h"
#include "audio/remote_switch_controller.h"
#include "audio/ui/microphone_live_indicator.h"
#include "platform/preference_store.h"
#include "players/player.h"
#include "recording_speech_engine.h"
#include "recording_speech_recognizer.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/manual_ticker.h"
#include "shell/ui/navigator.h"
#include "shell/ui/readable_text.h"
#include "solo/screen/home_screen_controller.h"
#include "solo/views/home_screen.h"
#include "solo/views/solo_view_hooks.h"
#include "solo/views/timer_controls.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_target.h"
#include "tests/support/picture_characters.h"
#include "tests/support/test_home.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <memory>
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::solo;
using training::MatchMode;
using training::MatchPhase;

namespace
{

// A solo screen in a navigator, linked to a fake target on loopback.
struct PhaseScreen {
    // With a recogniser the screen has the voice switch, on when voiceSwitch is set.
    explicit PhaseScreen(MatchMode mode, bool sighting, audio::SpeechRecognizer* recogniser = nullptr,
        bool voiceSwitch = false)
        : preferences(home.filePath(QStringLiteral("prefs.ini")))
    {
        // Stored before the controller is built, so the switch has its starting value whenever the
        // controller first reads it.
        preferences.setBool(QLatin1String(audio::voiceSwitchEnabledKey), voiceSwitch);
        // The target has to listen before its host and port go into the preferences below. A
        // failure throws because QVERIFY in a constructor would merely return from the constructor
        // and let the test run on with a half-built screen.
        if (!target.listen()) {
            throw std::runtime_error("the fake target could not listen");
        }
        preferences.setString(QStringLiteral("connection_ip_address"), target.host());
        preferences.setInt(QStringLiteral("connection_port"), target.port());
        announcer = std::make_unique<audio::AnnouncementService>(
            std::make_unique<audio::test::RecordingSpeechEngine>());

        // The player is shared with the preset, and the event type is set on both so that they
        // agree.
        auto player = std::make_shared<players::Player>();
        player->name = QStringLiteral("Ada Marsh");
        player->eventType = training::EventType::airRifle10m;
        training::SessionTimingPreset preset = training::timingPresetFor(mode, training::EventType::airRifle10m);
        preset.player = player;
        preset.eventType = training::EventType::airRifle10m;
        // Decides the starting phase of a match: match60 with sighting starts in
        // MatchPhase::sighting, while practice without it starts in its match phase.
        preset.includeSighting = sighting;

        // The services carry plain pointers to members of this fixture. Those members are declared
        // before the controller and so outlive it; the recogniser belongs to the caller and may be
        // null.
        HomeScreenServices services;
        services.preferences = &preferences;
        services.announcer = announcer.get();
        services.modeHooks = &hooks;
        services.recogniser = recogniser;
        // Ten minutes is far beyond the waits in these tests, so an automatic save does not fall
        // due in the middle of one.
        services.timings.autoSave = std::chrono::minutes(10);
        // The shown clock is checked to the second: on a busy machine a real second can pass
        // between the connection and the check, so the clock does not tick on its own here.
        services.flowTimings.clockTick = std::chrono::hours(1);
        // These delays add up to well under the 5000 ms that the tests allow for the connection.
        services.connectionTiming.statusDelayMs = 10;
        services.connectionTiming.echoFollowUpMs = 100;
        services.connectionTiming.nameFallbackMs = 200;
        controller = std::make_unique<HomeScreenController>(preset, std::nullopt, services);
        controller->initHomeScreen();

        HomeScreen::Options options;
        options.ticker = &ticker;
        navigator = std::make_unique<shell::Navigator>();
        navigator->resize(1280, 800);
        screen = new HomeScreen(*controller, options);
        // The controller received the hooks before a screen existed. They learn of the screen
        // here, after initHomeScreen() has run and before it is shown.
        hooks.setScreen(screen);
        // The fixture keeps a plain pointer and never deletes the screen itself. From here on
        // find() reaches the screen's widgets through the navigator's child tree.
        navigator->push(screen);
        navigator->show();
        // One pass of the event loop handles the events already posted by showing the window, so
        // that tests start from a settled screen.
        QTest::qWait(0);
    }

    ~PhaseScreen()
    {
        // The screen holds a reference to the controller, so the navigator and its widgets go
        // first. Swapping the two lines would leave the screen with a dangling reference while it
        // is torn down.
        navigator.reset();
        controller.reset();
    }

    // Gives null when no child has this name and type. The default type is QWidget, so a QAction
    // has to be asked for by its own type.
    template <typename T = QWidget> T* find(const QString& name) { return navigator->findChild<T*>(name); }
    // Asks about visibility relative to the navigator, so a hidden parent such as the row counts,
    // but the state of the window itself does not. A name that is not found also gives false,
    // which is why tests that need the widget to exist check the pointer as well.
    bool visible(const QString& name)
    {
        QWidget* widget = find(name);
        return widget && widget->isVisibleTo(navigator.get());
    }
    // Sums over all series, so a test need not know which series a shot was filed under.
    int shots(bool sighting) const
    {
        int count = 0;
        for (const training::Series& series : controller->state.series) {
            count += static_cast<int>(sighting ? series.sightingShots.size() : series.shots.size());
        }
        return count;
    }

    // The declaration order matters: preferences is initialised from a path inside home, and
    // members are initialised in the order they stand here, whatever the constructor's list says.
    tarvex::test::TestHome home;
    PreferenceStore preferences;
    tarvex::test::FakeTarget target;
    std::unique_ptr<audio::AnnouncementService> announcer;
    SoloViewHooks hooks;
    shell::ManualTicker ticker;
    std::unique_ptr<HomeScreenController> controller;
    std::unique_ptr<shell::Navigator> navigator;
    HomeScreen* screen = nullptr;
};

} // namespace

// Each test that needs a screen builds its own PhaseScreen, so no connection, preference or phase
// carries over from one test to the next.
class tst_PhaseControls : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A 60-shot match leaves its 15 minutes of sighting by the skip button; shots then count.
    void skipEndsTheSightingOfAMatch()
    {
        PhaseScreen s(MatchMode::match60, true);
        QCOMPARE(s.controller->state.phase, MatchPhase::sighting);
        QVERIFY(tarvex::test::waitUntil([&s] { return s.controller->state.isConnected; }, 5000));
        QVERIFY(s.visible(QStringLiteral("phaseControlRow")));
        // The full quarter of an hour can be compared exactly because the clock's tick was set to
        // an hour in PhaseScreen.
        QCOMPARE(s.find<QLabel>(QStringLiteral("timerClock"))->text(), QStringLiteral("00:15:00"));

        s.target.sendShot(1.0, 1.0);
        // The shot comes over the loopback connection and is counted some time after sendShot()
        // returns.
        QVERIFY(tarvex::test::waitUntil([&s] { return s.shots(true) == 1; }));
        auto* skip = s.find<QPushButton>(QStringLiteral("skipPhaseButton"));
        QVERIFY(skip && s.visible(QStringLiteral("skipPhaseButton")));
        QCOMPARE(skip->toolTip(), QStringLiteral("Skip to Next Phase"));
        QTest::mouseClick(skip, Qt::LeftButton);

        QCOMPARE(s.controller->state.phase, MatchPhase::match);
        QVERIFY(!s.visible(QStringLiteral("skipPhaseButton")));
        // The expected text is made from the state's own remaining time, so the test ties the
        // label to the state without fixing the length of the match.
        QCOMPARE(s.find<QLabel>(QStringLiteral("timerClock"))->text(),
            formatClockOf(s.controller->state.timeLeft));
        s.target.sendShot(0.5, 0.5);
        QVERIFY(tarvex::test::waitUntil([&s] { return s.shots(false) == 1; }));
        // The earlier sighting shot is still the only one of its kind: the shot after the skip
        // went to the match shots and did not move or replace it.
        QCOMPARE(s.shots(true), 1);
    }

    // The match beginning (the sighting skipped) hides the bars and folds the shot table once, with
    // the one-time hint; brought back with the mode button, they stay shown at the next shot.
    void theMatchBeginningHidesTheBarsOnce()
    {
        PhaseScreen s(MatchMode::match60, true);
        QCOMPARE(s.controller->state.phase, MatchPhase::sighting);
        QVERIFY(tarvex::test::waitUntil([&s] { return s.controller->state.isConnected; }, 5000));
        QVERIFY(!s.controller->state.focusMode);
        QTest::mouseClick(s.find<QPushButton>(QStringLiteral("skipPhaseButton")), Qt::LeftButton);
        QCOMPARE(s.controller->state.phase, MatchPhase::match);
        QVERIFY(s.controller->state.focusMode);
        QVERIFY(s.controller->state.shotTableCollapsed);
        QVERIFY(s.preferences.getBool(QStringLiteral("immersive_mode_tooltip_shown")));

        auto* mode = s.find<QWidget>(QStringLiteral("displayModeButton"));
        QVERIFY(mode);
        // Focus mode is checked after two presses of the button; the mode in between is not
        // tested.
        QTest::mouseClick(mode, Qt::LeftButton);
        QTest::mouseClick(mode, Qt::LeftButton);
        QVERIFY(!s.controller->state.focusMode);
        s.target.sendShot(0.5, 0.5);
        QVERIFY(tarvex::test::waitUntil([&s] { return s.shots(false) == 1; }));
        // The shot has been counted by now, but a reaction to it could still be queued. Spinning
        // the loop gives such a late change the time to show before the check that nothing
        // changed.
        tarvex::test::spinFor(50);
        QVERIFY(!s.controller->state.focusMode);
    }

    void pauseButtonTogglesTheClock()
    {
        PhaseScreen s(MatchMode::match40, false);
        auto* pause = s.find<QPushButton>(QStringLiteral("timerPauseButton"));
        QVERIFY(pause && s.visible(QStringLiteral("timerPauseButton")));
        QVERIFY(!s.visible(QStringLiteral("timerResetButton")));
        // The property tells which sign the button shows: false is pause, for a running clock, and
        // true is play, for a paused one.
        QCOMPARE(pause->property("showsPlay").toBool(), false);
        QTest::mouseClick(pause, Qt::LeftButton);
        QVERIFY(s.controller->state.isPaused);
        QCOMPARE(pause->property("showsPlay").toBool(), true);
        // The log is a list of lines; joining them lets one search find the entry wherever it
        // stands.
        QVERIFY(s.controller->state.targetLog.join(QLatin1Char('\n')).contains(QStringLiteral("Timer paused")));
        QTest::mouseClick(pause, Qt::LeftButton);
        QVERIFY(!s.controller->state.isPaused);
        QCOMPARE(pause->property("showsPlay").toBool(), false);
    }

    // The row's buttons are the kit's painted signs in the white of its words, which reads on their
    // dark face (the style's stock media drawings are dark and all but vanish there): pause while
    // the clock runs and play while it is paused, reset in practice, skip in a sighting, and the
    // skip in the closed words' grey while the range controller holds the phases.
    void theRowsSignsAreTheKits_data()
    {
        // Enum values travel through the table as int and are cast back in the test. The widget
        // name is given as a plain string literal, which QTest stores as a QString.
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("sighting");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<bool>("heldByRange");
        QTest::addColumn<int>("sign");
        using shell::KitIcon;
        QTest::newRow("pause while running")
            << int(MatchMode::match40) << false << "timerPauseButton" << 0 << false << int(KitIcon::pause);
        QTest::newRow("play while paused")
            << int(MatchMode::match40) << false << "timerPauseButton" << 1 << false << int(KitIcon::play);
        // Two clicks pause and then resume, so the sign must have gone to play and come back.
        QTest::newRow("pause again once resumed")
            << int(MatchMode::match40) << false << "timerPauseButton" << 2 << false << int(KitIcon::pause);
        QTest::newRow("reset in practice")
            << int(MatchMode::practice) << false << "timerResetButton" << 0 << false << int(KitIcon::refresh);
        QTest::newRow("skip in a sighting")
            << int(MatchMode::match60) << true << "skipPhaseButton" << 0 << false << int(KitIcon::skipNext);
        // Held by the range, the button keeps the same sign as the row above; the difference lies
        // in its ink and in its being disabled.
        QTest::newRow("skip held by the range")
            << int(MatchMode::match60) << true << "skipPhaseButton" << 0 << true << int(KitIcon::skipNext);
    }

    void theRowsSignsAreTheKits()
    {
        QFETCH(int, mode);
        QFETCH(bool, sighting);
        QFETCH(QString, name);
        QFETCH(int, clicks);
        QFETCH(bool, heldByRange);
        QFETCH(int, sign);
        PhaseScreen s(static_cast<MatchMode>(mode), sighting);
        // A competition lane is imitated by writing the state directly. requestUpdate() announces
        // the change, and the short spin lets queued work finish before the button is examined.
        if (heldByRange) {
            s.controller->state.competitionLaneState.active = true;
            s.controller->state.competitionLaneState.laneNumber = 4;
            s.controller->requestUpdate();
            tarvex::test::spinFor(10);
        }
        auto* button = s.find<QPushButton>(name);
        QVERIFY(button && s.visible(name));
        for (int i = 0; i < clicks; ++i) {
            QTest::mouseClick(button, Qt::LeftButton);
        }
        // An odd number of clicks leaves the clock paused: 1 gives true, while 0 and 2 give false.
        // Rows that do not click check that the clock is running.
        QCOMPARE(s.controller->state.isPaused, clicks % 2 == 1);
        // This holds for the rows in the table, where the held button is the skip. The pause
        // button stays enabled under a lane, as aCompetitionLaneLocksTheRow() checks.
        QCOMPARE(button->isEnabled(), !heldByRange);
        QCOMPARE(button->property("sign").toInt(), sign);
        // The window is not compact at 1280 x 800: the row's signs are 22 pixels square.
        const int side = 22;
        QCOMPARE(button->iconSize(), QSize(side, side));
        const QColor face(0x21, 0x26, 0x2D);
        const QColor ink = heldByRange ? shell::disabledTextOn(face) : QColor(Qt::white);
        // The grey of the disabled skip has to meet the same 4.5 to 1 contrast as the white, so a
        // closed button can still be read.
        QVERIFY(shell::contrastRatio(ink, face) >= 4.5);
        const QIcon::Mode state = heldByRange ? QIcon::Disabled : QIcon::Normal;
        // Compares the drawn pixels, since the sign property alone would not show a wrong colour.
        // Both images are converted to one format first, so that a difference in pixel storage
        // cannot fail the comparison.
        QCOMPARE(
            button->icon().pixmap(QSize(side, side), state).toImage().convertToFormat(QImage::Format_ARGB32),
            shell::kitIcon(static_cast<shell::KitIcon>(sign), ink, side)
                .pixmap(QSize(side, side))
                .toImage()
                .convertToFormat(QImage::Format_ARGB32));
    }

    void practiceShowsResetAndNoSkip()
    {
        PhaseScreen s(MatchMode::practice, false);
        auto* reset = s.find<QPushButton>(QStringLiteral("timerResetButton"));
        QVERIFY(reset && s.visible(QStringLiteral("timerResetButton")));
        QCOMPARE(reset->toolTip(), QStringLiteral("Reset match (will clear all shots and start from first series)"));
        // Practice runs in its match phase from the start: nothing to skip.
        QVERIFY(!s.visible(QStringLiteral("skipPhaseButton")));
    }

    void skipInPreparationChangesNothing()
    {
        PhaseScreen s(MatchMode::match60, true);
        // The fixture starts this match in its sighting, so the preparation phase is written into
        // the state by hand.
        s.controller->state.phase = MatchPhase::preparation;
        s.controller->requestUpdate();
        QTest::mouseClick(s.find<QPushButton>(QStringLiteral("skipPhaseButton")), Qt::LeftButton);
        QCOMPARE(s.controller->state.phase, MatchPhase::preparation);
    }

    void aCompetitionLaneLocksTheRow_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("sighting");
        QTest::newRow("practice: pause and reset") << int(MatchMode::practice) << false;
        QTest::newRow("match sighting: pause and skip") << int(MatchMode::match60) << true;
    }

    void aCompetitionLaneLocksTheRow()
    {
        QFETCH(int, mode);
        QFETCH(bool, sighting);
        PhaseScreen s(static_cast<MatchMode>(mode), sighting);
        // Listens from before the lane is activated, so a reset request at any later point of the
        // test is counted.
        QSignalSpy resets(s.controller.get(), &HomeScreenController::resetConfirmationRequested);
        s.controller->state.competitionLaneState.active = true;
        s.controller->state.competitionLaneState.laneNumber = 4;
        s.controller->requestUpdate();
        tarvex::test::spinFor(10);
        // The rows start in different phases, match for practice and sighting for the match, so
        // the phase is remembered and compared with itself after the clicks.
        const MatchPhase phase = s.controller->state.phase;

        auto* pause = s.find<QPushButton>(QStringLiteral("timerPauseButton"));
        QVERIFY(pause && s.visible(QStringLiteral("timerPauseButton")));
        // Pressable, but the range controller holds the clock.
        QVERIFY(pause->isEnabled());
        QTest::mouseClick(pause, Qt::LeftButton);
        QVERIFY(!s.controller->state.isPaused);
        // Reset is on show in practice and skip in a sighting. The visibility checks let one test
        // body serve both rows of the table.
        if (s.visible(QStringLiteral("timerResetButton"))) {
            QTest::mouseClick(s.find<QPushButton>(QStringLiteral("timerResetButton")), Qt::LeftButton);
        }
        auto* skip = s.find<QPushButton>(QStringLiteral("skipPhaseButton"));
        if (s.visible(QStringLiteral("skipPhaseButton"))) {
            QVERIFY(!skip->isEnabled());
            // QAbstractButton::click() does nothing on a disabled button, so the phase must still
            // be the remembered one below.
            skip->click();
        }
        QVERIFY(!s.find<QPushButton>(QStringLiteral("modeButton"))->isEnabled());
        // Lets queued signals and updates arrive before the checks that nothing happened;
        // otherwise a late reset request could slip past them.
        tarvex::test::spinFor(20);
        QCOMPARE(resets.count(), 0);
        QCOMPARE(s.controller->state.phase, phase);
        QVERIFY(
            !s.controller->state.targetLog.join(QLatin1Char('\n')).contains(QStringLiteral("Timer paused")));

        // The competition over, the row is the shooter's again.
        s.controller->state.competitionLaneState = {};
        s.controller->requestUpdate();
        tarvex::test::spinFor(10);
        // The pointers found while the lane was active are used again, so the test also relies on
        // the row updating its buttons in place and not rebuilding them.
        QTest::mouseClick(pause, Qt::LeftButton);
        QVERIFY(s.controller->state.isPaused);
        if (sighting) {
            QVERIFY(skip->isEnabled());
            QTest::mouseClick(skip, Qt::LeftButton);
            QCOMPARE(s.controller->state.phase, MatchPhase::match);
        } else {
            QTest::mouseClick(s.find<QPushButton>(QStringLiteral("timerResetButton")), Qt::LeftButton);
            // A count of exactly one shows that the press made under the lane was dropped, not
            // held back and delivered once the lane was released.
            QCOMPARE(resets.count(), 1);
        }
    }

    void rowIsGoneOnceComplete()
    {
        PhaseScreen s(MatchMode::match40, false);
        s.controller->state.phase = MatchPhase::complete;
        s.controller->requestUpdate();
        // Checked with no pass of the event loop in between, so the row has to be hidden by the
        // time requestUpdate() returns.
        QVERIFY(!s.visible(QStringLiteral("phaseControlRow")));
    }

    // The live microphone sits in the phase row while the recogniser listens, and only then.
    void microphoneShowsWhileListening()
    {
        // Declared before the screen so that it is destroyed after it; the controller's services
        // hold a plain pointer to it.
        audio::test::RecordingSpeechRecognizer recogniser;
        PhaseScreen s(MatchMode::match60, true, &recogniser, true);
        const QString name = QStringLiteral("microphoneLiveIndicator");
        auto* indicator = s.find<audio::ui::MicrophoneLiveIndicator>(name);
        QVERIFY(indicator);
        QCOMPARE(indicator->parentWidget()->objectName(), QStringLiteral("phaseControlRow"));
        // Starting to listen may take some turns of the event loop and is waited for, while
        // stopping, further down, is expected by the time toggleVoiceSwitch() returns.
        QVERIFY(tarvex::test::waitUntil([&] { return recogniser.listening; }));
        QVERIFY(s.visible(name));

        s.controller->remoteSwitch()->toggleVoiceSwitch();
        QVERIFY(!recogniser.listening);
        QVERIFY(!s.visible(name));
        s.controller->remoteSwitch()->toggleVoiceSwitch();
        QVERIFY(tarvex::test::waitUntil([&] { return recogniser.listening; }));
        QVERIFY(s.visible(name));
    }

    void microphoneHiddenWithTheVoiceSwitchOff()
    {
        audio::test::RecordingSpeechRecognizer recogniser;
        PhaseScreen s(MatchMode::match60, true, &recogniser, false);
        // With a recogniser present the indicator exists even when the switch is off; it is merely
        // hidden.
        QVERIFY(s.find(QStringLiteral("microphoneLiveIndicator")));
        // Allows time for an unwanted start of listening to show itself.
        QTest::qWait(50);
        QVERIFY(!recogniser.listening);
        QVERIFY(!s.visible(QStringLiteral("microphoneLiveIndicator")));
    }

    // The menu beside the skip holds one entry; choosing it turns the switch on, stores it, starts
    // the listening and lights the dot.
    void voiceSwitchEntryTurnsTheSwitchOn()
    {
        audio::test::RecordingSpeechRecognizer recogniser;
        PhaseScreen s(MatchMode::match60, true, &recogniser, false);
        auto* menuButton = s.find<QToolButton>(QStringLiteral("voiceSwitchMenuButton"));
        QVERIFY(menuButton && s.visible(QStringLiteral("voiceSwitchMenuButton")));
        QCOMPARE(menuButton->toolTip(), QStringLiteral("Voice switch: say \"go for record\" to start record shots"));
        QAction* entry = s.find<QAction>(QStringLiteral("voiceSwitchEntry"));
        QVERIFY(entry);
        QVERIFY(entry->text().endsWith(QStringLiteral("Voice switch OFF")));
        QVERIFY(!s.visible(QStringLiteral("voiceSwitchDot")));
        // The entry's sign is the kit's painted muted speaker, then its microphone; no picture
        // character is left in its words.
        const auto entrySign = [entry] { return entry->icon().pixmap(QSize(24, 24)).toImage(); };
        const auto kitSign = [](tarvex::shell::KitIcon sign) {
            return tarvex::shell::kitIcon(sign, tarvex::shell::palette::text).pixmap(24, 24).toImage();
        };
        QCOMPARE(entrySign(), kitSign(tarvex::shell::KitIcon::speakerOff));
        QCOMPARE(entry->text(), QStringLiteral("Voice switch OFF"));

        // Triggers the action directly, without opening the menu. The words, sign, state, stored
        // preference and dot must all have changed when it returns; the listening may follow
        // later.
        entry->trigger();
        QVERIFY(entry->text().endsWith(QStringLiteral("Voice switch ON")));
        QCOMPARE(entrySign(), kitSign(tarvex::shell::KitIcon::microphone));
        QVERIFY(!tarvex::test::holdsPictureCharacter(entry->text()));
        QVERIFY(s.controller->state.voiceSwitchEnabled);
        QVERIFY(s.preferences.getBool(QLatin1String(audio::voiceSwitchEnabledKey)));
        QVERIFY(s.visible(QStringLiteral("voiceSwitchDot")));
        QVERIFY(tarvex::test::waitUntil([&] { return recogniser.listening; }));

        entry->trigger();
        QVERIFY(entry->text().endsWith(QStringLiteral("Voice switch OFF")));
        QVERIFY(!s.preferences.getBool(QLatin1String(audio::voiceSwitchEnabledKey)));
        QVERIFY(!recogniser.listening);
    }

    // Without a microphone or model the entry goes back to OFF and the screen goes on.
    void voiceSwitchWithoutRecognitionStaysOff()
    {
        audio::test::RecordingSpeechRecognizer recogniser;
        // Set before the screen is built, so the controller never meets this recogniser as an
        // available one.
        recogniser.available = false;
        PhaseScreen s(MatchMode::match60, true, &recogniser, false);
        QAction* entry = s.find<QAction>(QStringLiteral("voiceSwitchEntry"));
        QVERIFY(entry);
        entry->trigger();
        // The entry reads OFF before it is triggered too, so waiting for that text alone could
        // succeed too early. Waiting first for an attempt to initialise shows that the recogniser
        // was really tried.
        QVERIFY(tarvex::test::waitUntil([&] { return recogniser.initialiseCalls > 0; }));
        QVERIFY(tarvex::test::waitUntil([&] { return entry->text().endsWith(QStringLiteral("Voice switch OFF")); }));
        QVERIFY(!s.controller->remoteSwitch()->voiceSwitchEnabled());
        QVERIFY(!recogniser.listening);
        QVERIFY(!s.visible(QStringLiteral("voiceSwitchDot")));
        QVERIFY(s.visible(QStringLiteral("phaseControlRow")));
    }

    void noMicrophoneWithoutARecogniser()
    {
        PhaseScreen s(MatchMode::match60, true);
        // Without a recogniser the indicator is not created at all, unlike the hidden one that a
        // switched-off voice switch leaves behind.
        QVERIFY(!s.find(QStringLiteral("microphoneLiveIndicator")));
    }

    void clockText_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << QStringLiteral("00:00:00");
        // 3909 seconds are 3600 + 5 x 60 + 9, and each part is padded to two digits.
        QTest::newRow("1 h 5 min 9 s") << qint64(3909) << QStringLiteral("01:05:09");
        // Hours are not wrapped into days and may grow to three digits: 360000 / 3600 = 100.
        QTest::newRow("100 h") << qint64(360000) << QStringLiteral("100:00:00");
    }
    void clockText()
    {
        QFETCH(qint64, seconds);
        TimerControls controls;
        controls.setInputs({ false, std::chrono::seconds(seconds), false, false });
        // QTEST compares the result with the value in the "text" column of the current row, so
        // that column needs no QFETCH.
        QTEST(controls.clockText(), "text");
    }

private:
    // Formats a time with the control's own clockText(), giving the text the timer label should
    // show for it.
    static QString formatClockOf(std::chrono::seconds time)
    {
        TimerControls controls;
        controls.setInputs({ false, time, false, false });
        return controls.clockText();
    }
};

// The class with Q_OBJECT is declared in a .cpp, so its generated moc code has to be included
// after it, at the end of the file.
TARVEX_TEST_MAIN(tst_PhaseControls)
#include "tst_phase_controls.moc"
