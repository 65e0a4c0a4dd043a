/*
 * Drives the solo home screen's dialogs through real widgets and checks both what they show and
 * what their buttons do to the match. A fixture builds the whole stack: a preference store and a
 * fake target, then the controller, then the screen in a navigator. Tests ask the controller for a
 * dialog, click a header button or fire a shot, wait until the named overlay appears, press one of
 * its buttons and then read the controller's state or the navigator's stack. Shots run as
 * coroutines, so a test counts the finished ones to learn when a held shot has been decided.
 */
#include "audio/announcement_service.h"
#include "platform/preference_store.h"
#include "players/player.h"
#include "players/ui/match_selector_screen.h"
#include "recording_speech_engine.h"
#include "shell/ui/bundled_fonts.h"
#include "shell/ui/contact_info_dialog.h"
#include "shell/ui/help_guide_screen.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/manual_ticker.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/mode_selection_screen.h"
#include "shell/ui/navigator.h"
#include "shell/ui/progress_spinner.h"
#include "solo/screen/home_screen_controller.h"
#include "solo/screen/shot_intake.h"
#include "solo/views/change_match_mode_dialog.h"
#include "solo/views/home_screen.h"
#include "solo/views/panel_style.h"
#include "solo/views/solo_view_hooks.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_target.h"
#include "tests/support/picture_characters.h"
#include "tests/support/test_home.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::solo;
using training::EventType;
using training::MatchMode;
using training::MatchPhase;
using training::Shot;

namespace
{

// The whole score is the decimal one cut off, not rounded: 10.2 gives 10 and 9.8 gives 9. The
// position does not follow from the score, so a test that needs a certain place on the target
// passes x and y itself.
Shot shotOf(double decimal, double x = 1.0, double y = -1.0)
{
    Shot shot;
    shot.x = x;
    shot.y = y;
    shot.decimalScore = decimal;
    shot.score = static_cast<int>(decimal);
    shot.type = training::ShotType::match;
    return shot;
}

// One solo screen of a 10 m air rifle shooter in a navigator; its link goes to a fake target on
// loopback only.
struct DialogsScreen {
    // Builds from the bottom up, since each layer takes a pointer or reference to the one before:
    // target and preferences, announcer, controller, then the screen and its navigator. The mode
    // decides the timing preset, and with it which mode the change dialog treats as running.
    explicit DialogsScreen(MatchMode mode = MatchMode::match60)
        : preferences(home.filePath(QStringLiteral("prefs.ini")))
    {
        // Listening comes first because the host and port stored below are read from the target
        // afterwards. A failure throws, so no test goes on with an address that nothing answers.
        if (!target.listen()) {
            throw std::runtime_error("the fake target could not listen");
        }
        preferences.setString(QStringLiteral("connection_ip_address"), target.host());
        preferences.setInt(QStringLiteral("connection_port"), target.port());
        auto speech = std::make_unique<audio::test::RecordingSpeechEngine>();
        announcer = std::make_unique<audio::AnnouncementService>(std::move(speech));

        auto player = std::make_shared<players::Player>();
        player->id = QStringLiteral("p-ada");
        player->name = QStringLiteral("Ada Marsh");
        player->eventType = EventType::airRifle10m;
        training::SessionTimingPreset preset = training::timingPresetFor(mode, EventType::airRifle10m);
        // The preset for the mode and event carries no shooter of its own here, so the player is
        // attached by hand. The match selector test later expects to find this same name again.
        preset.player = player;
        preset.eventType = EventType::airRifle10m;

        HomeScreenServices services;
        // The services hold plain pointers into this fixture, which keeps the ownership. Store,
        // announcer and hooks must therefore outlive the controller.
        services.preferences = &preferences;
        services.announcer = announcer.get();
        services.modeHooks = &hooks;
        // Ten minutes is far longer than a test runs, so the timed save stays out of the way,
        // while the 10 ms step lets a mode change finish within a test's waits.
        services.timings.autoSave = std::chrono::minutes(10);
        services.timings.modeChangeStep = std::chrono::milliseconds(10);
        services.connectionTiming.statusDelayMs = 10;
        services.connectionTiming.echoFollowUpMs = 100;
        services.connectionTiming.nameFallbackMs = 200;
        controller = std::make_unique<HomeScreenController>(preset, std::nullopt, services);
        controller->initHomeScreen();

        HomeScreen::Options options;
        options.ticker = &ticker;
        navigator = std::make_unique<shell::Navigator>();
        navigator->resize(1280, 800);
        // The screen needs a finished controller, yet the controller was given the hooks before a
        // screen existed. The hooks therefore learn of the screen only now, and before it is
        // pushed and shown.
        screen = new HomeScreen(*controller, options);
        hooks.setScreen(screen);
        navigator->push(screen);
        navigator->show();
        // Lets the events posted by showing the window run once, so that tests start with a
        // laid-out screen.
        QTest::qWait(0);
    }

    ~DialogsScreen()
    {
        // The screen refers to the controller, so the widgets have to go first. Both go before the
        // hooks, ticker, announcer and preferences they were given, which are destroyed only as
        // members afterwards.
        navigator.reset();
        controller.reset();
    }

    HomeScreenState& state() { return controller->state; }
    // Finds the open overlay of that name, or null when there is none or the only ones left are
    // already finished. The waits below build on this, so "gone" means closed and not yet
    // necessarily deleted.
    shell::ModalOverlay* dialog(const QString& name)
    {
        // A closed overlay lingers until its deferred delete.
        for (shell::ModalOverlay* overlay : navigator->findChildren<shell::ModalOverlay*>(name)) {
            if (!overlay->isFinished()) {
                return overlay;
            }
        }
        return nullptr;
    }
    bool waitForDialog(const QString& name)
    {
        // Each poll searches afresh, because the overlay may be created only while the wait runs
        // the event loop.
        return test::waitUntil([&] { return dialog(name) != nullptr; });
    }
    bool waitForDialogGone(const QString& name)
    {
        return test::waitUntil([&] { return dialog(name) == nullptr; });
    }
    // Presses the button by its object name through click(), which needs no mouse position. When
    // the button is missing, the check records a failure and returns from this helper, not from
    // the calling test.
    void click(shell::ModalOverlay* overlay, const QString& button)
    {
        auto* found = overlay->findChild<QPushButton*>(button);
        QVERIFY2(found != nullptr, qPrintable(button));
        found->click();
    }
    // Flattens the series into one list in the order the shots were recorded. Comparing the whole
    // list therefore checks the order and the count as well as the values.
    QList<double> matchScores()
    {
        QList<double> scores;
        for (const training::Series& series : state().series) {
            for (const Shot& shot : series.shots) {
                scores << shot.decimalScore;
            }
        }
        return scores;
    }
    // Hands a shot in as the target would and counts it done when its whole road has run.
    void fire(const Shot& shot)
    {
        // The call returns as soon as the shot's coroutine first has to wait. For a zero that is
        // until its dialog is answered, so the counter rises only then. With the navigator as
        // context, the callback is dropped once the navigator is gone.
        QCoro::connect(controller->shotIntake().handleShot(shot), navigator.get(), [this] { ++handled; });
    }

    // Declared first because the preferences take their file path from it during construction, and
    // destroyed last, after the store that uses that path.
    test::TestHome home;
    PreferenceStore preferences;
    test::FakeTarget target;
    std::unique_ptr<audio::AnnouncementService> announcer;
    // Handed to the screen through its options. No test here advances it.
    shell::ManualTicker ticker { nullptr, 1000 };
    SoloViewHooks hooks;
    std::unique_ptr<HomeScreenController> controller;
    std::unique_ptr<shell::Navigator> navigator;
    // Turns null by itself when the screen is deleted, which is how the navigation test sees that
    // the old screen has really gone.
    QPointer<HomeScreen> screen;
    int handled = 0;
};

// The kit's sign as a label under root draws it: side pixels square, in ink.
QImage kitSign(shell::KitIcon sign, const QColor& ink, int side)
{
    return shell::kitIcon(sign, ink, side).pixmap(side, side).toImage();
}

// Gives an empty image when the label is missing or carries text, so a sign written as a character
// fails the comparison with the painted one just as a missing label does.
QImage shownSign(QWidget* root, const QString& name)
{
    auto* label = root->findChild<QLabel*>(name);
    return label != nullptr && label->text().isEmpty() ? label->pixmap().toImage() : QImage();
}

// Picks the mode tiles by their name prefix, which leaves out the Home, Match selection and Cancel
// buttons of the same dialog. The labels come in child order, so comparing the list also checks
// the order of the tiles.
QStringList tileLabels(shell::ModalOverlay* overlay)
{
    QStringList labels;
    for (QPushButton* button : overlay->findChildren<QPushButton*>()) {
        if (button->objectName().startsWith(QStringLiteral("modeTile_"))) {
            labels << button->property("label").toString();
        }
    }
    return labels;
}

} // namespace

// Each test builds its own screen, so no match state passes from one test or data row to the next.
// Only the fonts, registered once at the start, are shared.
class tst_HomeScreenDialogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { shell::registerBundledFonts(); }

    void zeroReviewDecidesHeldAndQueuedShots_data();
    void zeroReviewDecidesHeldAndQueuedShots();
    void modeDialogOffersOtherModes();
    void modeChoiceNavigates_data();
    void modeChoiceNavigates();
    void modeDialogCancelStaysOnScreen();
    void savingDialogFollowsController();
    void resetConfirmation_data();
    void resetConfirmation();
    void helpOpensGuide();
    void logoOpensContactInformation();
    void linkDialogsOpenOnRequest();
};

void tst_HomeScreenDialogs::zeroReviewDecidesHeldAndQueuedShots_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QList<double>>("recorded");
    // The accepted zero comes last although it was fired first: it is recorded when the button is
    // pressed, after 9.5 and 10.2 have gone in. With a reshoot it never enters the match.
    QTest::newRow("accept") << QStringLiteral("zeroReviewAccept") << QList<double> { 9.5, 10.2, 0.0 };
    QTest::newRow("reshoot") << QStringLiteral("zeroReviewReshoot") << QList<double> { 9.5, 10.2 };
}

void tst_HomeScreenDialogs::zeroReviewDecidesHeldAndQueuedShots()
{
    QFETCH(QString, button);
    QFETCH(QList<double>, recorded);
    DialogsScreen s;
    // The phase is set before the shot is fired, so the zero counts as the first match shot. That
    // is why the title says "Shot 1" and the sighting tag must be missing.
    s.state().phase = MatchPhase::match;
    s.fire(shotOf(0.0));
    QVERIFY(s.waitForDialog(QStringLiteral("zeroReviewDialog")));
    shell::ModalOverlay* dialog = s.dialog(QStringLiteral("zeroReviewDialog"));
    // A click beside the dialog must not close it, since the held shot needs one of the two
    // answers.
    QVERIFY(!dialog->isBarrierDismissible());
    QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("zeroScoreTitle"))->text(),
        QStringLiteral("ZERO SCORE \u2014 Shot 1"));
    QVERIFY(dialog->findChild<QLabel*>(QStringLiteral("zeroScoreSightingTag")) == nullptr);
    // The title's warning and the paper line's page are the kit's painted signs, the paper's words
    // beside their sign.
    QCOMPARE(shownSign(dialog, QStringLiteral("zeroScoreSign")),
        kitSign(shell::KitIcon::warning, QColor(0xFF, 0xB3, 0x00), 22));
    QCOMPARE(shownSign(dialog, QStringLiteral("zeroScorePaperSign")),
        kitSign(shell::KitIcon::page, QColor(0xE5, 0xE7, 0xEB), 16));
    QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("zeroScorePaper"))->text(),
        QStringLiteral("Paper: Alder \u00B7 100 ms"));
    QVERIFY2(test::shownPictureCharacters(*dialog).isEmpty(),
        qPrintable(test::shownPictureCharacters(*dialog).join(QLatin1Char('|'))));

    // Shots arriving while the dialog is open are recorded at once; only the zero waits.
    s.fire(shotOf(9.5));
    s.fire(shotOf(10.2, -2.0, 0.5));
    QVERIFY(test::waitUntil([&] { return s.matchScores().size() == 2; }));
    QCOMPARE(s.matchScores(), (QList<double> { 9.5, 10.2 }));
    QVERIFY(s.controller->shotIntake().queuedShots().isEmpty());

    s.click(dialog, button);
    // Three shots were fired, and the third count can only come from the zero. Waiting for it
    // ensures that the decision has been carried through before the scores are compared.
    QVERIFY(test::waitUntil([&] { return s.handled == 3; }));
    QCOMPARE(s.matchScores(), recorded);
    QVERIFY(!s.controller->shotIntake().zeroReviewActive());
    QVERIFY(s.waitForDialogGone(QStringLiteral("zeroReviewDialog")));
}

void tst_HomeScreenDialogs::modeDialogOffersOtherModes()
{
    DialogsScreen s(MatchMode::match60);
    QTest::mouseClick(s.navigator->findChild<QPushButton*>(QStringLiteral("modeButton")), Qt::LeftButton);
    QVERIFY(s.waitForDialog(QStringLiteral("changeMatchModeDialog")));
    shell::ModalOverlay* dialog = s.dialog(QStringLiteral("changeMatchModeDialog"));
    QVERIFY(dialog->isBarrierDismissible());
    QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("changeMatchModeTitle"))->text(),
        QStringLiteral("Change Match Mode"));
    QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("currentModeText"))->text(),
        QStringLiteral("Current mode: 60 Shot Match"));
    // The running mode is never offered; the Academy is, for a 10 m shooter.
    QCOMPARE(tileLabels(dialog),
        (QStringList { QStringLiteral("Practice"), QStringLiteral("40 Shot"), QStringLiteral("Finals"),
            QStringLiteral("TX Academy") }));
    // The title's target, each tile's and the Home and Match selection tiles' signs are the kit's.
    QCOMPARE(shownSign(dialog, QStringLiteral("changeMatchModeSign")),
        kitSign(shell::KitIcon::targetCross, soloColours::blue, 22));
    const QList<std::pair<QString, shell::KitIcon>> tileSigns {
        { QStringLiteral("modeTile_practice"), shell::KitIcon::targetCross },
        { QStringLiteral("modeTile_match40"), shell::KitIcon::medal },
        { QStringLiteral("modeTile_finals"), shell::KitIcon::star },
        { QStringLiteral("modeTile_txAcademy"), shell::KitIcon::schoolCap },
        { QStringLiteral("modeChangeHome"), shell::KitIcon::house },
        { QStringLiteral("modeChangeMatchSelection"), shell::KitIcon::table },
    };
    for (const auto& [name, sign] : tileSigns) {
        auto* tile = dialog->findChild<QPushButton*>(name);
        QVERIFY2(tile != nullptr, qPrintable(name));
        QCOMPARE(tile->icon().pixmap(QSize(22, 22)).toImage(), kitSign(sign, Qt::white, 22));
    }
    // The 60 shot match is running and so has no tile to look at. Its sign is asked for directly.
    QCOMPARE(modeTileSign(MatchMode::match60), shell::KitIcon::trophy);
    QVERIFY2(test::shownPictureCharacters(*dialog).isEmpty(),
        qPrintable(test::shownPictureCharacters(*dialog).join(QLatin1Char('|'))));
    QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("modeChangeNote"))->text(),
        QStringLiteral("Your current session is saved first. Progress is preserved."));
    QVERIFY(dialog->findChild<QPushButton*>(QStringLiteral("modeChangeHome"))
                ->text()
                .endsWith(QStringLiteral("Home")));
    QVERIFY(dialog->findChild<QPushButton*>(QStringLiteral("modeChangeMatchSelection"))
                ->text()
                .endsWith(QStringLiteral("Match selection")));

    // A second press while it is open opens no second dialog.
    s.controller->showChangeMatchModeDialog();
    // Counts closed overlays that still await deletion too, so a result of 1 shows that the second
    // request created nothing at all, not merely that one dialog is open.
    QCOMPARE(
        s.navigator->findChildren<shell::ModalOverlay*>(QStringLiteral("changeMatchModeDialog")).size(), 1);
}

void tst_HomeScreenDialogs::modeChoiceNavigates_data()
{
    // The columns hold the button to press, whether it leads to the mode selection, and the mode
    // the match selector should then show. An empty mode means that the selector opens with none
    // chosen, as after "Match selection".
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("home");
    QTest::addColumn<std::optional<MatchMode>>("preselected");
    QTest::newRow("40 Shot tile") << QStringLiteral("modeTile_match40") << false
                                  << std::optional<MatchMode>(MatchMode::match40);
    QTest::newRow("match selection") << QStringLiteral("modeChangeMatchSelection") << false
                                     << std::optional<MatchMode>();
    QTest::newRow("home") << QStringLiteral("modeChangeHome") << true << std::optional<MatchMode>();
}

void tst_HomeScreenDialogs::modeChoiceNavigates()
{
    QFETCH(QString, button);
    QFETCH(bool, home);
    QFETCH(std::optional<MatchMode>, preselected);
    DialogsScreen s(MatchMode::match60);
    // The session is saved behind "Saving session..." before the screen is left; the screen's own
    // handlers run first, so these see the dialog as they left it.
    int savingShown = 0;
    // Both counters rise only if the signal comes and the dialog is in the expected state at that
    // moment: open at the request, closed at the dismissal. A value of 1 thus proves both at once.
    int savingClosed = 0;
    QObject::connect(s.controller.get(), &HomeScreenController::savingDialogRequested, s.navigator.get(),
        [&] { savingShown += s.dialog(QStringLiteral("savingSessionDialog")) != nullptr ? 1 : 0; });
    QObject::connect(s.controller.get(), &HomeScreenController::savingDialogDismissed, s.navigator.get(),
        [&] { savingClosed += s.dialog(QStringLiteral("savingSessionDialog")) == nullptr ? 1 : 0; });
    s.controller->showChangeMatchModeDialog();
    QVERIFY(s.waitForDialog(QStringLiteral("changeMatchModeDialog")));
    s.click(s.dialog(QStringLiteral("changeMatchModeDialog")), button);

    QVERIFY(test::waitUntil([&] { return savingClosed == 1; }));
    QCOMPARE(savingShown, 1);
    QVERIFY(test::waitUntil([&] { return s.screen.isNull() || !s.controller->isShown(); }));
    // Deferred deletes are delivered explicitly on each poll, because a screen let go through
    // deleteLater() would otherwise keep the pointer set until its event happens to be handled.
    QVERIFY(test::waitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return s.screen.isNull();
    }));
    QVERIFY(s.dialog(QStringLiteral("savingSessionDialog")) == nullptr);

    if (home) {
        // The mode selection lies at the bottom with one more screen above it, so the old stack
        // has been replaced and the home screen has not just been covered.
        QCOMPARE(s.navigator->depth(), 2);
        QVERIFY(qobject_cast<shell::ModeSelectionScreen*>(s.navigator->widget(0)) != nullptr);
        return;
    }
    // On the other two ways the match selector is the bottom screen. It must still know the
    // shooter, and it has 40 shots chosen only if that tile was pressed.
    auto* selector = qobject_cast<players::ui::MatchSelectorScreen*>(s.navigator->widget(0));
    QVERIFY(selector != nullptr);
    QVERIFY(selector->selectedPlayer().has_value());
    QCOMPARE(selector->selectedPlayer()->name, QStringLiteral("Ada Marsh"));
    QCOMPARE(selector->selectedMode(), preselected);
}

void tst_HomeScreenDialogs::modeDialogCancelStaysOnScreen()
{
    DialogsScreen s(MatchMode::match60);
    QSignalSpy saving(s.controller.get(), &HomeScreenController::savingDialogRequested);
    s.controller->showChangeMatchModeDialog();
    QVERIFY(s.waitForDialog(QStringLiteral("changeMatchModeDialog")));
    s.click(s.dialog(QStringLiteral("changeMatchModeDialog")), QStringLiteral("modeChangeCancel"));
    QVERIFY(s.waitForDialogGone(QStringLiteral("changeMatchModeDialog")));
    // The 60 ms cover six of the fixture's 10 ms mode change steps, enough for a change begun by
    // mistake to ask for its saving dialog before the spy is read.
    test::spinFor(60);
    QCOMPARE(saving.size(), 0);
    QVERIFY(s.controller->isShown());
    QCOMPARE(s.navigator->top(), s.screen.data());
    // The dialog opens again afterwards.
    s.controller->showChangeMatchModeDialog();
    QVERIFY(s.waitForDialog(QStringLiteral("changeMatchModeDialog")));
}

void tst_HomeScreenDialogs::savingDialogFollowsController()
{
    DialogsScreen s;
    // The signals are sent by hand, with no save behind them, so the test alone decides how long
    // the dialog stays open.
    Q_EMIT s.controller->savingDialogRequested();
    QVERIFY(s.waitForDialog(QStringLiteral("savingSessionDialog")));
    shell::ModalOverlay* dialog = s.dialog(QStringLiteral("savingSessionDialog"));
    QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("savingSessionText"))->text(),
        QStringLiteral("Saving session..."));
    // Beside the text a small ring turns, not a bar squeezed into a square.
    auto* ring = dialog->findChild<shell::ProgressSpinner*>(QStringLiteral("savingSessionProgress"));
    QVERIFY(ring != nullptr);
    QVERIFY(ring->isSpinning());
    QCOMPARE(ring->width(), ring->height());
    QVERIFY(!dialog->isBarrierDismissible());
    // Escape does not close it; only the screen does.
    QTest::keyClick(dialog->content(), Qt::Key_Escape);
    // A wait for something not to happen needs a fixed time: a close caused by the key would show
    // within it.
    test::spinFor(20);
    QVERIFY(s.dialog(QStringLiteral("savingSessionDialog")) != nullptr);
    Q_EMIT s.controller->savingDialogDismissed();
    QVERIFY(s.waitForDialogGone(QStringLiteral("savingSessionDialog")));
}

void tst_HomeScreenDialogs::resetConfirmation_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("cleared");
    QTest::newRow("reset") << QStringLiteral("resetMatchConfirm") << true;
    QTest::newRow("cancel") << QStringLiteral("resetMatchCancel") << false;
}

void tst_HomeScreenDialogs::resetConfirmation()
{
    QFETCH(QString, button);
    QFETCH(bool, cleared);
    DialogsScreen s;
    s.state().phase = MatchPhase::match;
    s.fire(shotOf(9.8));
    // The shot has to be recorded before the reset is asked for. Otherwise the cancel row would
    // have nothing to keep.
    QVERIFY(test::waitUntil([&] { return s.handled == 1; }));
    QCOMPARE(s.matchScores().size(), 1);

    s.controller->confirmResetMatch();
    QVERIFY(s.waitForDialog(QStringLiteral("resetMatchDialog")));
    shell::ModalOverlay* dialog = s.dialog(QStringLiteral("resetMatchDialog"));
    QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("resetMatchText"))->text(),
        QStringLiteral("Are you sure you want to reset the match? This will clear all shots and restart the "
                       "timer."));
    s.click(dialog, button);
    QVERIFY(s.waitForDialogGone(QStringLiteral("resetMatchDialog")));
    // For the reset row this waits until the list is empty. For the cancel row it holds at once,
    // as 9.8 is still there, so the short spin below gives an unwanted late clearing time to show
    // before the second look.
    QVERIFY(test::waitUntil([&] { return s.matchScores().isEmpty() == cleared; }));
    test::spinFor(20);
    QCOMPARE(s.matchScores().isEmpty(), cleared);
    // The total must go with the shots: it is back at exactly zero after a reset, and still holds
    // the 9.8 after a cancel.
    QCOMPARE(s.state().totalDecimalScore == 0.0, cleared);
}

void tst_HomeScreenDialogs::helpOpensGuide()
{
    DialogsScreen s;
    QTest::mouseClick(s.navigator->findChild<QPushButton*>(QStringLiteral("helpButton")), Qt::LeftButton);
    // No wait is needed, since the click pushes the guide before it returns.
    QVERIFY(qobject_cast<shell::HelpGuideScreen*>(s.navigator->top()) != nullptr);
    QCOMPARE(s.navigator->depth(), 2);
    // The guide lies over the home screen without ending it, so the controller still counts as
    // shown.
    QVERIFY(s.controller->isShown());
}

void tst_HomeScreenDialogs::logoOpensContactInformation()
{
    DialogsScreen s;
    QTest::mouseClick(s.navigator->findChild<QPushButton*>(QStringLiteral("logoButton")), Qt::LeftButton);
    QVERIFY(test::waitUntil([&] { return s.navigator->findChild<shell::ContactInfoDialog*>() != nullptr; }));
    // The contact information opens over the screen and not as a page of its own, so the top of
    // the navigator stays the same.
    QCOMPARE(s.navigator->top(), s.screen.data());
}

TARVEX_TEST_MAIN(tst_HomeScreenDialogs)
void tst_HomeScreenDialogs::linkDialogsOpenOnRequest()
{
    DialogsScreen s;
    // Looks through the whole window by object name and also asks for visibility, as a dialog's
    // content may exist before it is shown.
    const auto shown = [&s](const char* name) {
        return test::waitUntil([&] {
            QWidget* content = s.navigator->window()->findChild<QWidget*>(QString::fromLatin1(name));
            return content != nullptr && content->isVisible();
        });
    };
    target::DiscoveredDevice lane;
    lane.ip = QStringLiteral("127.0.0.2");
    lane.name = QStringLiteral("Lane 2");
    Q_EMIT s.controller->selectTargetDialogRequested({ lane });
    QVERIFY(shown("selectTargetDialog"));
    // One device was handed over, so exactly one tile must be there.
    QCOMPARE(s.navigator->window()->findChildren<QWidget*>(QStringLiteral("selectTargetTile")).size(), 1);

    Q_EMIT s.controller->connectionIssueDialogRequested();
    QVERIFY(shown("connectionIssueDialog"));
}

#include "tst_home_screen_dialogs.moc"
