/*
 * Runs the lane shooting screen against a live display service fed by a fake target, and checks
 * what a shooter would see and what the service then holds. Each screen test builds a ScreenRig,
 * which connects the link, waits for standalone mode and shows a real screen; its ready flag has
 * to be checked before the rest means anything. Data goes in as shot or relay lines, or as direct
 * edits of the display state, and control goes in through buttons found by object name. Results
 * are read back from the service's state, the widgets, painted texts, rendered pictures, stored
 * preferences and saved files. Screen and service share one preference store, and the screen has
 * to go before the service it refers to.
 */
#include "biometrics/ui/panels/live_headband_panel.h"
#include "biometrics/ui/panels/shot_review_panel.h"
#include "lane_display/lane_practice.h"
#include "lane_display/lane_solo_session.h"
#include "lane_display/tests/display_link_fixture.h"
#include "lane_display/ui/headband_sheet.h"
#include "lane_display/ui/lane_shooting_screen.h"
#include "lane_display/ui/lane_status_bar.h"
#include "lane_display/ui/review_overlays.h"
#include "lane_display/ui/series_shot_list.h"
#include "lane_display/ui/shooting_bodies.h"
#include "lane_display/ui/shooting_dialogs.h"
#include "platform/preference_store.h"
#include "shell/ui/bundled_fonts.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/snack_bar_messenger.h"
#include "solo/views/sensor_reading_tile.h"
#include "target/target_black_box.h"
#include "tests/support/layout_check.h"
#include "tests/support/painted_texts.h"
#include "tests/support/pdf_probe.h"
#include "tests/support/picture_characters.h"
#include "tests/support/picture_compare.h"
#include "tests/support/simulated_headband.h"
#include "tests/support/test_home.h"
#include "tests/support/test_paths.h"

#include "tests/support/test_runner.h"
#include <QAbstractAnimation>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QCheckBox>
#include <QTest>
#include <QToolButton>

using namespace tarvex::lane_display;
using tarvex::Json;
using tarvex::lane_display::test::DisplayLink;
using tarvex::lane_display::test::fastDisplayTiming;
using tarvex::lane_display::test::kEchoLane3;
using tarvex::lane_display::test::relayLine;
using tarvex::lane_display::test::shotLine;
using tarvex::test::spinFor;
using tarvex::test::waitUntil;
using tarvex::training::MatchPhase;

namespace
{

// The series list has come to rest at its last series: no animation of the screen runs and the
// list's scroll bar stands at its end.
bool seriesListSettled(const QWidget& screen)
{
    // The search goes through descendants at every depth, so an animation owned by a nested widget
    // also keeps the screen unsettled. Paused and stopped animations do not count.
    for (const auto* animation : screen.findChildren<QAbstractAnimation*>()) {
        if (animation->state() == QAbstractAnimation::Running) {
            return false;
        }
    }
    for (const auto* area : screen.findChildren<QScrollArea*>()) {
        // The scroll area is known by the type of its content, not by a name. The visibility test
        // passes over a list that sits in a body not being shown, whose scroll bar says nothing
        // about the picture.
        if (qobject_cast<SeriesShotList*>(area->widget()) != nullptr && area->isVisibleTo(&screen)) {
            const QScrollBar* bar = area->verticalScrollBar();
            // A list short enough to need no scrolling has a maximum of 0 and a value of 0, so it
            // counts as settled at once.
            return bar->value() == bar->maximum();
        }
    }
    // With no visible series list the answer is "not settled", so a waiting test times out instead
    // of taking its picture of a screen without the list.
    return false;
}

// A tablet running alone on a fake target, with the shooting screen on top.
struct ScreenRig {
    // Static, so that the tests of a silent target can work out their own waiting time from the
    // same replyMs the service was built with.
    static DisplayServiceTiming timing()
    {
        DisplayServiceTiming t = fastDisplayTiming();
        // Kept far below the 1000 ms the constructor gives the service to reach standalone mode.
        t.controllerWaitMs = 20;
        // The product's own reply budget: the fake target answers through this busy event loop, and
        // a shorter one let a starved machine miss the arming reply (SET_COMP) and stream plainly.
        // The silent-target cases wait this long for their answer.
        t.blackBox = tarvex::target::BlackBoxTiming {};
        return t;
    }

    explicit ScreenRig(QSize size = { 1280, 800 }, LaneShootingScreen::Options options = {})
        : link(timing())
        , preferences(home.filePath(QStringLiteral("prefs.ini")))
    {
        // A failed check inside a constructor would not end the test that builds the rig, so the
        // outcome is kept in ready and each test verifies it first.
        ready = link.connect();
        link.send({ kEchoLane3 });
        // The && skips the wait when the connection already failed, so a broken link is reported
        // without spending another second.
        ready = ready && waitUntil([this] { return link.service->standaloneMode(); }, 1000);
        // The service and the screen get the same store, so a test can write a setting through
        // rig.preferences and read back there what the screen saved.
        link.service->setPreferences(&preferences);
        options.preferences = &preferences;
        // Shortened, unless the test keeps the banner up to look at it.
        if (options.reshootBannerMs == LaneShootingScreen::Options {}.reshootBannerMs) {
            // The 80 ms replace the default and nothing else. A caller's different value passes
            // through, such as the 600000 ms with which theReviewPiecesReadWholeAtEachSize keeps
            // the banner standing.
            options.reshootBannerMs = 80;
        }
        // Counted rather than flagged, so backAsksBeforeItDisconnects can tell no call from
        // exactly one. The lambda holds the rig's address, so the rig has to stay where it was
        // built.
        options.onDisconnected = [this] { ++disconnected; };
        screen = std::make_unique<LaneShootingScreen>(*link.service, options);
        screen->resize(size);
        // The screen must really be shown: press() asks for isVisible(), which is false for a
        // child of a window that was never shown.
        screen->show();
    }

    ~ScreenRig()
    {
        // The screen holds a reference to the service, so it is destroyed before the service is
        // disposed of. In the tests that already reset the screen themselves this line does
        // nothing.
        screen.reset();
        link.service->dispose();
    }

    // A stand-alone 60-shot match of air rifle, started in the sighting phase or straight in the
    // match; or a local practice.
    void startMatch(MatchPhase phase, bool practice = false)
    {
        // A practice takes no notice of the phase argument: it returns here, before any match is
        // configured. The name given is the one the snapshot test later finds in the file names
        // and in the PDF.
        if (practice) {
            PracticeStart start;
            start.name = QStringLiteral("Anna Maria");
            start.shooterId = QStringLiteral("s-7");
            startPractice(*link.service, start);
            return;
        }
        SoloSessionStart start;
        start.event = tarvex::training::EventType::airRifle10m;
        start.mode = tarvex::training::MatchMode::match60;
        // Any phase other than sighting starts straight in the match, since the start carries no
        // more than this yes or no.
        start.withSighting = phase == MatchPhase::sighting;
        start.shooterId = QStringLiteral("s-7");
        start.shooterName = QStringLiteral("Anna Maria");
        startSoloSession(*link.service, std::move(start));
    }

    // A match on a target that keeps the Black Box, once the target armed it.
    bool startBlackBoxMatch()
    {
        // The target has to be in Black Box mode before the match starts, because the arming this
        // method waits for follows from that start.
        link.target.setBlackBoxMode();
        startMatch(MatchPhase::match);
        // The link object may not exist yet when the wait begins, hence the null test ahead of
        // armed(). The limit is the full reply budget plus a second, so an answer that comes just
        // in time still counts.
        return waitUntil(
            [&] { return link.service->blackBoxLink() != nullptr && link.service->blackBoxLink()->armed(); },
            timing().blackBox.replyMs + 1000);
    }

    // Sends count shots as one block of lines. Each shot moves 0.01 to the right, the height runs
    // through five values from 0 down to -0.4, and the time grows by 1 ms so that no two shots of
    // a call share a timestamp. With the defaults, the shot at i = 6 lies at x 0.26, y -0.1, 6 ms
    // after the first.
    void fire(int count, double x0 = 0.2, qint64 ts = 1765000000000)
    {
        QByteArray lines;
        for (int i = 0; i < count; ++i) {
            lines += shotLine(x0 + 0.01 * i, -0.1 * (i % 5), ts + i) + "\n";
        }
        link.send({ lines });
    }

    // Gives the first widget of that name, shown or hidden, or null. Where several bodies may
    // carry the same name, the sign test and the score chip test pick the visible one themselves.
    QWidget* named(const QString& name) const { return screen->findChild<QWidget*>(name); }
    bool shown(const QString& name) const
    {
        QWidget* w = named(name);
        // A missing widget and a hidden one both read as not shown, so a negative check accepts
        // either. isVisibleTo asks about the path up to the screen, so it does not depend on the
        // window itself being on display.
        return w != nullptr && w->isVisibleTo(screen.get());
    }
    void press(const QString& name)
    {
        auto* button = screen->findChild<QPushButton*>(name);
        // By default a failed QVERIFY2 returns from this helper and not from the test: the failure
        // is recorded, the click is left out, and the test's next lines still run.
        QVERIFY2(button != nullptr && button->isVisible(), qPrintable(name));
        button->click();
    }
    tarvex::shell::ModalOverlay* dialog(const QString& name) const
    {
        // A finished dialog of the same name may still wait for its deferred delete.
        tarvex::shell::ModalOverlay* found = nullptr;
        // The wait's own result is dropped because found already tells it: it stays null after a
        // second without an open dialog, and the callers check for that.
        waitUntil(
            [&] {
                // The search begins at the window, so it also finds an overlay that hangs beside
                // the screen rather than inside it. Should two unfinished dialogs share the name,
                // the later one in the list is returned.
                for (auto* open : screen->window()->findChildren<tarvex::shell::ModalOverlay*>(name)) {
                    if (!open->isFinished()) {
                        found = open;
                    }
                }
                return found != nullptr;
            },
            1000);
        return found;
    }
    void answer(const QString& name, bool confirm)
    {
        tarvex::shell::ModalOverlay* open = dialog(name);
        QVERIFY(open != nullptr);
        // Relies on the naming rule of the dialogs: the button's name is the dialog's name plus
        // Confirm or Cancel, so "stopDialog" answered with true presses "stopDialogConfirm".
        auto* button = open->findChild<QPushButton*>(
            name + (confirm ? QStringLiteral("Confirm") : QStringLiteral("Cancel")));
        QVERIFY(button != nullptr);
        button->click();
        // The overlay has to count as finished as soon as the click returns. That is also what
        // lets dialog() skip it when the same question is asked again, as the back button test
        // does.
        QVERIFY(open->isFinished());
        // Lets the event loop run what the answer sets off before the caller looks at the result.
        spinFor(20);
    }
    QString snack() const
    {
        auto* messenger = tarvex::shell::SnackBarMessenger::of(screen.get());
        // An empty string stands for no message, so a test can wait until the text equals the one
        // it expects without asking first whether anything is showing.
        return messenger->isShowing() ? messenger->currentText() : QString();
    }
    QStringList snapshotFiles() const
    {
        // Sorting by name puts the .pdf of a snapshot before its .png, and the save test counts on
        // that for its indexes 0 and 1. A folder that does not exist yet gives an empty list.
        return QDir(QDir::homePath() + QStringLiteral("/Documents/Tarvex/PracticeSnapshots"))
            .entryList(QDir::Files, QDir::Name);
    }

    // The order of these members matters. The home directory comes first because the preference
    // file's path is taken from it, and it goes last; the screen is declared after the service's
    // link and the store, which it uses.
    tarvex::test::TestHome home;
    DisplayLink link;
    tarvex::PreferenceStore preferences;
    std::unique_ptr<LaneShootingScreen> screen;
    bool ready = false;
    int disconnected = 0;
};

QString currentBody(const LaneShootingScreen& screen)
{
    // Takes the first stacked widget in the screen as the one that holds the bodies; its pages
    // carry the object names phoneBody, tabletBody and desktopBody.
    auto* bodies = screen.findChild<QStackedWidget*>();
    return bodies->currentWidget()->objectName();
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data fills the rows for the slot
// it is named after. The tests build their own rig for each row, so no screen, service or
// preference carries over from one to the next; the application font is the one thing set up for
// the whole run.
class tst_LaneShootingScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Runs once before the tests, so the bundled faces are known before the first widget asks
        // for a font.
        QVERIFY(tarvex::shell::registerBundledFonts());
        QFont font(tarvex::shell::kArialFamily);
        // Hinting fits glyphs to the pixel grid in a way that differs between machines. Without it
        // their shapes and widths stay closer together, which the reference pictures and the
        // checks for cut text depend on.
        font.setHintingPreference(QFont::PreferNoHinting);
        QGuiApplication::setFont(font);
    }

    void theStatusBarReadsWholeAtEachSize_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("signsOnly");
        // This row alone expects the words to be gone. Together with the next one it places the
        // change somewhere above 460 and no higher than 600 pixels of width.
        QTest::newRow("narrow window 460x900") << QSize(460, 900) << true;
        QTest::newRow("portrait tablet 600x960") << QSize(600, 960) << false;
        QTest::newRow("portrait tablet 800x1280") << QSize(800, 1280) << false;
        QTest::newRow("landscape 1024x768") << QSize(1024, 768) << false;
        QTest::newRow("desktop 1280x800") << QSize(1280, 800) << false;
    }

    void theStatusBarReadsWholeAtEachSize()
    {
        QFETCH(QSize, size);
        QFETCH(bool, signsOnly);
        ScreenRig rig(size);
        QVERIFY(rig.ready);
        rig.startMatch(MatchPhase::match);
        rig.fire(3);
        QVERIFY(waitUntil([&] { return rig.link.state().matchShots.size() == 3; }));
        spinFor(50);
        QWidget* bar = rig.named(QStringLiteral("laneStatusBar"));
        QVERIFY(bar != nullptr && bar->isVisibleTo(rig.screen.get()));
        // The sync chip, the switches and the zoom buttons each show their whole text or sign.
        QStringList cut;
        // The check runs over the whole screen, but only faults inside the bar are kept, so a cut
        // text elsewhere does not fail this test. Kind and detail are gathered so that one failure
        // names them all.
        for (const tarvex::test::LayoutFault& fault : tarvex::test::layoutFaults(*rig.screen)) {
            if (fault.widget && bar->isAncestorOf(fault.widget)) {
                cut << fault.kind + QStringLiteral(": ") + fault.detail;
            }
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
        // Too narrow for the words, the connection and the switches keep their signs; their
        // words are still told on hovering.
        auto* statusBar = qobject_cast<LaneStatusBar*>(bar);
        QVERIFY(statusBar);
        QCOMPARE(statusBar->wordsHidden(), signsOnly);
        auto* autoZoom = bar->findChild<QPushButton*>(QStringLiteral("autoZoomChip"));
        QCOMPARE(autoZoom->text(), signsOnly ? QString() : QStringLiteral("AUTO"));
        QVERIFY(!autoZoom->icon().isNull());
        // The auto-zoom tip tells a state and is expected at every width. The dot's tip below
        // stands in for the word "Connected", so it has to be empty while that word can be read.
        QCOMPARE(autoZoom->toolTip(), QStringLiteral("Auto-zoom ON"));
        QWidget* dot = bar->findChild<QWidget*>(QStringLiteral("connectionDot"));
        QCOMPARE(dot->toolTip(), signsOnly ? QStringLiteral("Connected") : QString());
        // Back at a wide window the words come back.
        rig.screen->resize(1280, 800);
        spinFor(50);
        // Uses the pointers taken before the resize. The row that began in a narrow body is now in
        // the desktop one, so this also needs the status bar to be the same object through a
        // change of body.
        QVERIFY(!statusBar->wordsHidden());
        QCOMPARE(autoZoom->text(), QStringLiteral("AUTO"));
    }

    // The header, the banners, the controls, the phase title, the status bar and the series list
    // draw the kit's signs, each following its state: the tablet's fonts drew the picture characters
    // in colour or as empty boxes.
    void theShootingScreensSignsAreTheKits()
    {
        using tarvex::shell::KitIcon;
        ScreenRig rig({ 1280, 800 });
        QVERIFY(rig.ready);
        rig.startMatch(MatchPhase::sighting);
        rig.fire(2);
        QVERIFY(waitUntil([&] { return rig.link.state().sightingShots.size() == 2; }));
        spinFor(50);
        // Looks through every widget of the name for the one that shows, since the first match in
        // the tree may belong to a body that is hidden.
        const auto shownOne = [&rig](const QString& name) -> QWidget* {
            for (QWidget* one : rig.screen->findChildren<QWidget*>(name)) {
                if (one->isVisibleTo(rig.screen.get())) {
                    return one;
                }
            }
            return nullptr;
        };
        // Gives -1 for a widget that is not shown, which keeps that case apart from the 0 that
        // toInt() makes of a property nobody set.
        const auto signOf = [&](const QString& name) {
            QWidget* one = shownOne(name);
            return one == nullptr ? -1 : one->property("sign").toInt();
        };
        const auto noPictureCharacters
            = [&rig]() { return tarvex::test::shownPictureCharacters(*rig.screen).join(QLatin1Char('|')); };
        QVERIFY2(noPictureCharacters().isEmpty(), qPrintable(noPictureCharacters()));
        QCOMPARE(signOf(QStringLiteral("live_velorin_button")), int(KitIcon::smile));
        QCOMPARE(signOf(QStringLiteral("standalone_pause")), int(KitIcon::pause));
        QCOMPARE(signOf(QStringLiteral("standalone_skip")), int(KitIcon::skipNext));
        QCOMPARE(signOf(QStringLiteral("standalone_stop")), int(KitIcon::stop));
        QCOMPARE(signOf(QStringLiteral("phaseBannerSign")), int(KitIcon::eye));
        QCOMPARE(signOf(QStringLiteral("phaseClockSign")), int(KitIcon::timer));
        // The expected sign is worked out from the option's present value, so the check holds
        // whichever way the voice is set at the start.
        QCOMPARE(signOf(QStringLiteral("scoreAnnouncementToggle")),
            int(rig.link.state().options.voiceOn ? KitIcon::speaker : KitIcon::speakerOff));
        QCOMPARE(signOf(QStringLiteral("autoZoomChip")), int(KitIcon::stars));
        QCOMPARE(signOf(QStringLiteral("zoomFitButton")), int(KitIcon::frameSize));
        QCOMPARE(signOf(QStringLiteral("shotTableSign")), int(KitIcon::menu));
        QCOMPARE(qobject_cast<QPushButton*>(shownOne(QStringLiteral("standalone_pause")))->text(),
            QStringLiteral("Pause"));
        for (const QString& name : { QStringLiteral("standalone_pause"), QStringLiteral("standalone_skip"),
                 QStringLiteral("standalone_stop"), QStringLiteral("zoomFitButton") }) {
            QVERIFY2(!qobject_cast<QPushButton*>(shownOne(name))->icon().isNull(), qPrintable(name));
        }
        // The series list paints the eye before SIGHTING, the word alone in its text.
        SeriesShotList* list = nullptr;
        for (SeriesShotList* one : rig.screen->findChildren<SeriesShotList*>()) {
            // Keeps the last visible list and ignores hidden ones, so the painted texts below come
            // from the list the shooter sees.
            list = one->isVisibleTo(rig.screen.get()) ? one : list;
        }
        QVERIFY(list != nullptr);
        bool sightingWord = false;
        // The list paints its words itself, so no label can be asked for them; the texts are
        // collected from its painting instead. The equality below needs "SIGHTING" to be painted
        // alone, with no sign in the same string.
        for (const tarvex::test::PaintedText& painted : tarvex::test::paintedTexts(*list)) {
            QVERIFY2(!tarvex::test::holdsPictureCharacter(painted.text), qPrintable(painted.text));
            sightingWord = sightingWord || painted.text == QStringLiteral("SIGHTING");
        }
        QVERIFY(sightingWord);

        // Paused, the button offers Resume with the play sign; in the match the phase takes the flag
        // and the sighters switch its eye, crossed out while they are hidden.
        rig.press(QStringLiteral("standalone_pause"));
        QVERIFY(waitUntil([&] { return signOf(QStringLiteral("standalone_pause")) == int(KitIcon::play); }));
        QCOMPARE(qobject_cast<QPushButton*>(shownOne(QStringLiteral("standalone_pause")))->text(),
            QStringLiteral("Resume"));
        // Resumes before skipping, so the change to the match is tried on a running session and
        // not on a paused one.
        rig.press(QStringLiteral("standalone_pause"));
        rig.press(QStringLiteral("standalone_skip"));
        QCOMPARE(rig.link.state().phase, MatchPhase::match);
        QVERIFY(waitUntil([&] { return signOf(QStringLiteral("phaseBannerSign")) == int(KitIcon::flag); }));
        // The value is read instead of assumed, and the press must then turn the sign to its
        // opposite. If the sighters start hidden, the sign goes from eyeOff to eye.
        const bool showing = rig.link.state().options.showSightingShots;
        QCOMPARE(signOf(QStringLiteral("standalone_sighting_toggle")),
            int(showing ? KitIcon::eye : KitIcon::eyeOff));
        rig.press(QStringLiteral("standalone_sighting_toggle"));
        QVERIFY(waitUntil([&] {
            return signOf(QStringLiteral("standalone_sighting_toggle"))
                == int(showing ? KitIcon::eyeOff : KitIcon::eye);
        }));
        QCOMPARE(qobject_cast<QPushButton*>(shownOne(QStringLiteral("standalone_sighting_toggle")))->text(),
            QStringLiteral("Sighters"));
        QVERIFY2(noPictureCharacters().isEmpty(), qPrintable(noPictureCharacters()));

        // The match's end shows its check on the green banner.
        rig.press(QStringLiteral("standalone_stop"));
        rig.answer(QStringLiteral("stopDialog"), true);
        QVERIFY(waitUntil([&] { return rig.shown(QStringLiteral("matchCompleteBanner")); }, 1000));
        QCOMPARE(signOf(QStringLiteral("matchCompleteSign")), int(KitIcon::check));
        QVERIFY2(noPictureCharacters().isEmpty(), qPrintable(noPictureCharacters()));
    }

    void eachSizeShowsItsBody_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("body");
        // The rows fix the rule from both sides. From 1100 pixels of width the desktop body shows,
        // even upright at 1200x1600, while 1099 is still a tablet. Below that the shape decides:
        // taller than wide is the phone body, wider than tall the tablet body, even at 500x400.
        QTest::newRow("599x900") << QSize(599, 900) << QStringLiteral("phoneBody");
        QTest::newRow("900x599") << QSize(900, 599) << QStringLiteral("tabletBody");
        QTest::newRow("1100x700") << QSize(1100, 700) << QStringLiteral("desktopBody");
        QTest::newRow("1099x700") << QSize(1099, 700) << QStringLiteral("tabletBody");
        QTest::newRow("700x1100") << QSize(700, 1100) << QStringLiteral("phoneBody");
        QTest::newRow("1200x1600") << QSize(1200, 1600) << QStringLiteral("desktopBody");
        QTest::newRow("500x400") << QSize(500, 400) << QStringLiteral("tabletBody");
    }

    void eachSizeShowsItsBody()
    {
        QFETCH(QSize, size);
        QFETCH(QString, body);
        // Every row begins at the desktop size and is then resized, so it is the change of body
        // that is tested and not just the choice made at start. The body has to be right as soon
        // as resize() returns, as there is no wait.
        ScreenRig rig({ 1280, 800 });
        QVERIFY(rig.ready);
        rig.screen->resize(size);
        QCOMPARE(currentBody(*rig.screen), body);
        QVERIFY(rig.shown(body));
    }

    void matchesReferencePictures_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("file");
        QTest::newRow("desktop") << QSize(1280, 800) << QStringLiteral("shooting_screen_1280x800.png");
        QTest::newRow("tablet") << QSize(1024, 768) << QStringLiteral("shooting_screen_1024x768.png");
        QTest::newRow("phone") << QSize(800, 1280) << QStringLiteral("shooting_screen_800x1280.png");
    }

    void matchesReferencePictures()
    {
        QFETCH(QSize, size);
        QFETCH(QString, file);
        ScreenRig rig(size);
        QVERIFY(rig.ready);
        rig.startMatch(MatchPhase::sighting);
        // The sighters get timestamps 100 seconds before the match shots and another starting x,
        // so the picture holds two separate groups. All times and places are fixed, which keeps
        // the picture the same from run to run.
        rig.fire(3, 0.4, 1765000000000);
        skipPhase(*rig.link.service);
        // Sixty shots fill the whole match, so the list, the table and the totals are drawn at
        // their fullest.
        rig.fire(60, 0.1, 1765000100000);
        QCOMPARE(rig.link.state().matchShots.size(), 60);
        // The series list glides to its last series after the last shot; a fixed pause let a slow
        // machine take the picture in the middle of that glide.
        QVERIFY(waitUntil([&] { return seriesListSettled(*rig.screen); }, 5000));
        // The clock would move between runs: the picture is taken with the phase clock at its start.
        rig.link.clockMs = *rig.link.state().phaseStartedAt;
        // The time of the last sync also differs between runs, so it is taken out of the state
        // before the picture is drawn.
        rig.link.service->updateDisplayState([](DisplayState& s) { s.lastSyncAt.reset(); });
        spinFor(50);
        QImage picture(rig.screen->size(), QImage::Format_ARGB32);
        // A new QImage holds undefined pixels. Filling it first gives any spot the screen leaves
        // unpainted the same colour in each run.
        picture.fill(Qt::black);
        rig.screen->render(&picture);
        const QString mismatch
            = tarvex::test::referencePictureMismatch(picture, tarvex::test::testDataPath(file));
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        // Every text its painters draw (the face's numbers, the series list, the shot table) reads
        // where it is drawn.
        QVERIFY(tarvex::test::paintedTexts(*rig.screen).size() >= 20);
        // An empty list of faults would also come from a screen that painted nothing, which is why
        // at least 20 painted texts are asked for first.
        const QStringList faults = tarvex::test::unreadablePaintedTexts(*rig.screen);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // The phase clock asks for "monospace": whatever the machine prefers for it, the face is the
    // one the application binds it to, the same as in the reference pictures.
    void phaseClockUsesTheBoundMonospaceFace()
    {
        ScreenRig rig;
        QVERIFY(rig.ready);
        rig.startMatch(MatchPhase::sighting);
        QLabel* clock = nullptr;
        // The label and its style sheet may come after the start of the match, so both are waited
        // for. The lambda looks the label up again at each try and leaves the found one in clock.
        QVERIFY(waitUntil(
            [&] {
                clock = rig.screen->findChild<QLabel*>(QStringLiteral("phaseBannerClock"));
                return clock != nullptr && clock->styleSheet().contains(QStringLiteral("monospace"));
            },
            1000));
        // A style sheet's font reaches the widget when it is polished. Asked earlier, font() could
        // still give the inherited one.
        clock->ensurePolished();
        // QFont tells which family was asked for, QFontInfo which one the system really uses. The
        // second is what ends up in the picture.
        const QString face = QFontInfo(clock->font()).family();
        qInfo().noquote() << "monospace resolves to" << face;
        QCOMPARE(face, tarvex::shell::kMonospaceFace);
        // Checks the cause as well as the result: a machine whose own monospace happens to be this
        // face would pass the comparison above without the application's substitution.
        QVERIFY(QFont::substitutes(QStringLiteral("monospace")).contains(tarvex::shell::kMonospaceFace, Qt::CaseInsensitive));
    }

    void controlsFollowThePhase()
    {
        ScreenRig rig;
        QVERIFY(rig.ready);
        rig.startMatch(MatchPhase::sighting);
        QVERIFY(rig.shown(QStringLiteral("sessionControlsBar")));
        QVERIFY(rig.shown(QStringLiteral("standalone_skip")));
        // The two buttons take turns: skipping belongs to the sighting phase, the sighters switch
        // to the match. After the press on skip the same pair is checked the other way round.
        QVERIFY(!rig.shown(QStringLiteral("standalone_sighting_toggle")));
        QVERIFY(rig.shown(QStringLiteral("laneStatusChip")));
        rig.fire(2);
        QCOMPARE(rig.link.state().sightingShots.size(), 2);
        rig.press(QStringLiteral("standalone_skip"));
        QCOMPARE(rig.link.state().phase, MatchPhase::match);
        QVERIFY(!rig.shown(QStringLiteral("standalone_skip")));
        QVERIFY(rig.shown(QStringLiteral("standalone_sighting_toggle")));
        rig.press(QStringLiteral("standalone_sighting_toggle"));
        // The first press turns the sighters on, so a match begins with them hidden.
        QVERIFY(rig.link.state().options.showSightingShots);
        rig.press(QStringLiteral("standalone_pause"));
        QVERIFY(rig.link.state().isPaused);
        QCOMPARE(rig.screen->findChild<QPushButton*>(QStringLiteral("standalone_pause"))
                     ->property("label")
                     .toString(),
            QStringLiteral("Resume"));
        rig.press(QStringLiteral("standalone_pause"));
        QVERIFY(!rig.link.state().isPaused);
        // Without Black Box session there is no Sync.
        QVERIFY(!rig.shown(QStringLiteral("standalone_black_box_sync")));

        // Focus and full views drop the bar.
        rig.screen->stepView();
        // stepView() goes round in a circle: normal, focus, full, and back to normal with the
        // third call.
        QCOMPARE(rig.screen->view(), FocusMode::focus);
        QVERIFY(!rig.shown(QStringLiteral("sessionControlsBar")));
        QVERIFY(!rig.shown(QStringLiteral("shootingHeaderBar")));
        rig.screen->stepView();
        QVERIFY(rig.shown(QStringLiteral("fullView")));
        // The full view offers no widget to take a snapshot of, and null says so.
        // fullViewHasNothingToCapture shows what a save does then.
        QVERIFY(rig.screen->captureBoundary() == nullptr);
        rig.screen->stepView();
        QCOMPARE(rig.screen->view(), FocusMode::normal);

        // A verified link takes the controls away.
        rig.link.service->updateDisplayState([](DisplayState& s) { s.controllerVerified = true; });
        // The verified flag was set straight in the state, without a controller on the line. The
        // screen has to follow the state alone, and at once, as there is no wait here.
        QVERIFY(!rig.shown(QStringLiteral("sessionControlsBar")));
    }

    void stopShowsTheMatchCompleteBanner()
    {
        ScreenRig rig;
        QVERIFY(rig.ready);
        rig.startMatch(MatchPhase::match);
        // Five of sixty shots: a match stopped early must show the same complete banner as one
        // shot to its end.
        rig.fire(5);
        rig.press(QStringLiteral("standalone_stop"));
        auto* open = rig.dialog(QStringLiteral("stopDialog"));
        QVERIFY(open != nullptr);
        QCOMPARE(open->findChild<QLabel*>(QStringLiteral("stopDialogTitle"))->text(),
            QStringLiteral("Stop Session?"));
        QCOMPARE(open->findChild<QPushButton*>(QStringLiteral("stopDialogConfirm"))->text(),
            QStringLiteral("STOP SESSION"));
        rig.answer(QStringLiteral("stopDialog"), true);
        QVERIFY(waitUntil([&] { return rig.shown(QStringLiteral("matchCompleteBanner")); }, 1000));
        const auto* text = rig.screen->findChild<QLabel*>(QStringLiteral("matchCompleteText"));
        // Just the fixed beginning is compared, so the test does not depend on the result that
        // follows the dash.
        QVERIFY(text->text().startsWith(QStringLiteral("MATCH COMPLETE \u2014 ")));
        QVERIFY(rig.shown(QStringLiteral("viewResultsButton")));
        rig.press(QStringLiteral("viewResultsButton"));
        QCOMPARE(rig.link.state().endStage, EndStage::review);
    }

    void backAsksBeforeItDisconnects()
    {
        ScreenRig rig;
        QVERIFY(rig.ready);
        rig.startMatch(MatchPhase::match);
        rig.press(QStringLiteral("standalone_back"));
        rig.answer(QStringLiteral("disconnectDialog"), false);
        // A cancelled question must leave the lane connected. The same button is then pressed
        // again, so the refusal must not block a second try either.
        QCOMPARE(rig.disconnected, 0);
        rig.press(QStringLiteral("standalone_back"));
        rig.answer(QStringLiteral("disconnectDialog"), true);
        QVERIFY(waitUntil([&] { return rig.disconnected == 1; }, 1000));
        QCOMPARE(rig.link.state().mode, DisplayMode::waiting);
    }

    void blackBoxSyncTellsWhatTheTargetSays_data()
    {
        QTest::addColumn<bool>("answers");
        QTest::addColumn<QString>("text");
        QTest::newRow("in sync") << true
                                 << QStringLiteral(
                                        "Black Box: in sync \u2014 target archive matches this session");
        QTest::newRow("silent") << false << QStringLiteral("Black Box: target not responding");
    }

    void blackBoxSyncTellsWhatTheTargetSays()
    {
        QFETCH(bool, answers);
        QFETCH(QString, text);
        ScreenRig rig;
        QVERIFY(rig.ready);
        QVERIFY(rig.startBlackBoxMatch());
        // The button shows once the target has armed its Black Box.
        QVERIFY(waitUntil([&] { return rig.shown(QStringLiteral("standalone_black_box_sync")); }));
        // A target that stops answering its Black Box commands.
        rig.link.target.setBlackBoxMode(answers);
        // The press comes after the target's mode was set, so the check meets a target that
        // answers in one row and one that keeps silent in the other. The match itself was armed in
        // both.
        rig.press(QStringLiteral("standalone_black_box_sync"));
        // A silent target is given up after the Black Box's reply time.
        QVERIFY(waitUntil([&] { return rig.snack() == text; }, ScreenRig::timing().blackBox.replyMs + 5000));
        QCOMPARE(tarvex::shell::SnackBarMessenger::of(rig.screen.get())->durationMs(), 3000);
    }

    void stopAndSaveWritesAPracticeSnapshot()
    {
        ScreenRig rig;
        QVERIFY(rig.ready);
        rig.startMatch(MatchPhase::match, true);
        rig.fire(12);
        // The size is taken before the stop, while the practice view is still up, to be compared
        // with the saved picture further down.
        const QSize boundary = rig.screen->captureBoundary()->size();
        rig.press(QStringLiteral("standalone_stop"));
        auto* open = rig.dialog(QStringLiteral("stopDialog"));
        QVERIFY(open != nullptr);
        QCOMPARE(open->findChild<QLabel*>(QStringLiteral("stopDialogTitle"))->text(),
            QStringLiteral("Stop Practice?"));
        rig.answer(QStringLiteral("stopDialog"), true);
        // One save makes two files, a PDF and a PNG, so waiting for a count of two avoids reading
        // the folder between them.
        QVERIFY(waitUntil([&] { return rig.snapshotFiles().size() == 2; }, 3000));
        QVERIFY(waitUntil([&] { return !rig.link.service->localPracticeRunning(); }, 1000));
        const QStringList files = rig.snapshotFiles();
        QVERIFY(files.at(0).endsWith(QStringLiteral("_anna_maria.pdf")));
        QVERIFY(files.at(1).endsWith(QStringLiteral("_anna_maria.png")));
        // Comparing the length closes what endsWith leaves open: 15 characters of date and time
        // plus the 15 of "_anna_maria.pdf" make 30, so nothing else, such as a counter, can stand
        // between the stamp and the name.
        QCOMPARE(files.at(0).size(), QStringLiteral("yyyyMMdd_HHmmss_anna_maria.pdf").size());
        QVERIFY(waitUntil(
            [&] { return rig.snack() == QStringLiteral("Practice saved \u2192 ") + files.at(0); }, 1000));
        const QString folder = QDir::homePath() + QStringLiteral("/Documents/Tarvex/PracticeSnapshots/");
        const QImage png(folder + files.at(1));
        // The target is captured at twice its size on screen: a boundary of 400x300 has to give a
        // picture of 800x600.
        QCOMPARE(png.size(), boundary * 2);

        QFile pdfFile(folder + files.at(0));
        QVERIFY(pdfFile.open(QIODevice::ReadOnly));
        const tarvex::test::PdfProbe probe = tarvex::test::PdfProbe::read(pdfFile.readAll());
        QVERIFY(probe.valid);
        QCOMPARE(probe.pageCount(), 1);
        // An A4 page measured in points: 210 mm / 25.4 x 72 is 595.28 and 297 mm gives 841.89,
        // which round to 595 and 842.
        QCOMPARE(qRound(probe.pageSizes.first().width()), 595);
        QCOMPARE(qRound(probe.pageSizes.first().height()), 842);
        const QStringList texts = probe.texts(0);
        for (const QString& expected :
            { QStringLiteral("Anna Maria"), QStringLiteral("Shots"), QStringLiteral("Best series"),
                QStringLiteral("Practice \u2014 not an official session.") }) {
            QVERIFY2(texts.contains(expected), qPrintable(expected + " in " + texts.join('|')));
        }
        QVERIFY(!probe.embedsFonts);
        const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
        // A second opinion from an independent reader, where the machine has one. Without the tool
        // this block is skipped and the checks of the probe above stand alone.
        if (!pdfinfo.isEmpty()) {
            QProcess info;
            info.start(pdfinfo, { folder + files.at(0) });
            QVERIFY(info.waitForFinished(10000));
            const QString out = QString::fromUtf8(info.readAllStandardOutput());
            QVERIFY2(out.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(out));
            const QRegularExpressionMatch size
                = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+)")).match(out);
            QVERIFY2(size.hasMatch(), qPrintable(out));
            QCOMPARE(qRound(size.captured(1).toDouble()), 595);
            QCOMPARE(qRound(size.captured(2).toDouble()), 842);
        }
    }

    void fullViewHasNothingToCapture()
    {
        ScreenRig rig;
        QVERIFY(rig.ready);
        rig.startMatch(MatchPhase::match, true);
        rig.fire(2);
        rig.screen->stepView();
        rig.screen->stepView();
        QCOMPARE(rig.screen->view(), FocusMode::full);
        // The save is called on the screen itself instead of through the stop button, and it must
        // have ended when run() returns, as the next line checks without waiting.
        const auto done = tarvex::storage::test::run(rig.screen->savePracticeAndStop());
        QVERIFY(done->done);
        QCOMPARE(rig.snack(), QStringLiteral("Could not capture practice snapshot."));
        // A failed capture must not keep the practice going: the shooter gets the message, the
        // session ends, and no half-written pair of files stays behind.
        QVERIFY(!rig.link.service->localPracticeRunning());
        QVERIFY(rig.snapshotFiles().isEmpty());
    }

    void twoSavesInOneSecondKeepBoth()
    {
        ScreenRig rig;
        QVERIFY(rig.ready);
        rig.startMatch(MatchPhase::match, true);
        rig.fire(3);
        const PracticeSummary summary = practiceSummaryOf(rig.link.state());
        const QByteArray png = captureTargetPng(rig.screen->captureBoundary()).value_or(QByteArray());
        // One moment is used for both saves, so their time stamps cannot differ and the second
        // save has to find another name by itself. Taking the time twice would pass whenever a
        // second went by in between.
        const QDateTime at = QDateTime::currentDateTime();
        const SavedPracticeSnapshot first = savePracticeSnapshotFiles(summary, png, at);
        const SavedPracticeSnapshot second = savePracticeSnapshotFiles(summary, png, at);
        QVERIFY(first.pngPath != second.pngPath);
        // Two saves of two files each. With equal names the second pair would overwrite the first
        // and leave two.
        QCOMPARE(rig.snapshotFiles().size(), 4);
        QCOMPARE(summary.shots, 3);
        QCOMPARE(summary.shooterName, QStringLiteral("Anna Maria"));
    }

    void reviewHoldAndReshootBanner()
    {
        ScreenRig rig;
        QVERIFY(rig.ready);
        rig.startMatch(MatchPhase::match);
        // The relay line carries lane number 3 and the shot under review. Shot 4 is held although
        // no shot was fired here, so the number in the overlay must come from the message and not
        // from a count.
        rig.link.send({ relayLine("ZERO_REVIEW_HOLD", 3, "{\"shotNum\":4}") });
        QVERIFY(rig.link.state().zeroReviewActive);
        auto* overlay = rig.screen->findChild<ReviewStatusOverlay*>();
        QVERIFY(overlay->showsHold());
        QVERIFY(rig.shown(QStringLiteral("reviewRaiseHand")));
        // The raised hand is the kit's, painted in the hold's amber: the tablet's fonts drew the hand
        // character in colour or as an empty box.
        auto* hand = overlay->findChild<QLabel*>(QStringLiteral("reviewHandSign"));
        QVERIFY(hand != nullptr && hand->isVisible() && !hand->pixmap().isNull());
        QCOMPARE(hand->property("sign").toInt(), int(tarvex::shell::KitIcon::hand));
        QVERIFY2(tarvex::test::shownPictureCharacters(*overlay).isEmpty(),
            qPrintable(tarvex::test::shownPictureCharacters(*overlay).join(QLatin1Char('|'))));
        QCOMPARE(overlay->holdShotText(), QStringLiteral("Shot 4 under Range Officer review"));
        // The decision names no shot, yet the banner below says "shot 4": the number has to be
        // kept from the hold that came before.
        rig.link.send({ relayLine("ZERO_REVIEW_RESOLVED", 3, "{\"decision\":\"reshoot\"}") });
        QVERIFY(overlay->showsReshootBanner());
        QCOMPARE(
            overlay->bannerText(), QStringLiteral("RESHOOT GRANTED \u2014 shot 4, continue when instructed"));
        // The banner's time (shortened here) clears the outcome through the service.
        QVERIFY(waitUntil([&] { return !rig.link.state().zeroReviewDecision.has_value(); }, 1000));
        // No extra wait: once the decision is gone from the state, the overlay must already have
        // dropped its banner.
        QVERIFY(!overlay->showsReshootBanner());
    }

    void standaloneZeroAsksTheSharedDialog_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("recorded");
        // A reshoot throws the zero away and leaves no shot recorded; accepting it records one.
        QTest::newRow("reshoot") << QStringLiteral("zeroReviewReshoot") << 0;
        QTest::newRow("accept") << QStringLiteral("zeroReviewAccept") << 1;
    }

    void standaloneZeroAsksTheSharedDialog()
    {
        QFETCH(QString, button);
        QFETCH(int, recorded);
        ScreenRig rig;
        QVERIFY(rig.ready);
        // The service keeps the prompt, which may outlive the screen. QPointer turns to null when
        // the screen is destroyed, where a plain pointer would dangle.
        QPointer<LaneShootingScreen> screen(rig.screen.get());
        rig.link.service->zeroDecisionPrompt = [screen](ZeroReviewPrompt prompt) {
            return askLaneZeroDecision(screen.data(), std::move(prompt));
        };
        rig.startMatch(MatchPhase::match);
        // A shot far out at x = 60 whose N reading is 0 while E reads 12. It brings up the zero
        // dialog, and the tile for N has to be marked dead.
        rig.link.send({ "{\"x\":60,\"y\":0,\"ts\":1765000000000,\"N\":0,\"E\":12}\n" });
        tarvex::shell::ModalOverlay* open = rig.dialog(QStringLiteral("zeroReviewDialog"));
        QVERIFY(open != nullptr);
        QCOMPARE(open->findChild<QLabel*>(QStringLiteral("zeroScoreTitle"))->text(),
            QStringLiteral("ZERO SCORE \u2014 Shot 1"));
        QVERIFY(open->findChild<tarvex::solo::SensorReadingTile*>(QStringLiteral("sensorReadingTile_N"))
                    ->isDead());
        auto* pressed = open->findChild<QPushButton*>(button);
        // Clicked twice on purpose, as by an impatient finger. The second click must change
        // nothing: accepting still has to record one shot, not two.
        pressed->click();
        pressed->click();
        QVERIFY(waitUntil([&] { return !rig.link.service->soloReviewOpen(); }, 2000));
        spinFor(50);
        QCOMPARE(rig.link.state().matchShots.size(), recorded);
        // Takes the prompt back from the service before the test's screen goes away.
        rig.link.service->zeroDecisionPrompt = {};
    }

    void theScoreChipReadsOverThePaper_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("portrait tablet 600x960") << QSize(600, 960);
        QTest::newRow("portrait tablet 800x1280") << QSize(800, 1280);
    }

    // Before the first shot the whole face shows and the score chip lies on the white paper: its
    // total and count still read.
    void theScoreChipReadsOverThePaper()
    {
        QFETCH(QSize, size);
        ScreenRig rig(size);
        QVERIFY(rig.ready);
        rig.startMatch(MatchPhase::match);
        // No shot is fired, so there is no state to wait for; the pause just gives the screen time
        // to lay itself out.
        spinFor(100);
        QWidget* chip = nullptr;
        for (QWidget* candidate : rig.screen->findChildren<QWidget*>(QStringLiteral("scoreChip"))) {
            if (candidate->isVisible()) {
                // Hidden bodies may have a chip of the same name, so the visible one is kept, and
                // the check below fails if there is none.
                chip = candidate;
            }
        }
        QVERIFY(chip != nullptr);
        QStringList faults;
        for (const tarvex::test::LayoutFault& fault : tarvex::test::readabilityFaults(*rig.screen)) {
            if (fault.widget && chip->isAncestorOf(fault.widget)) {
                faults << fault.kind + QStringLiteral(": ") + fault.detail;
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    void theReviewPiecesReadWholeAtEachSize_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("piece");
        // Four sizes times three pieces make twelve rows, named by piece and size, such as "hold
        // 460x900", so a failure tells at once which case broke.
        const QList<QSize> sizes { { 460, 900 }, { 600, 960 }, { 800, 1280 }, { 1280, 800 } };
        for (const QSize size : sizes) {
            for (const char* piece : { "zero dialog", "hold", "reshoot banner" }) {
                const QString row = QStringLiteral("%1 %2x%3")
                                        .arg(QLatin1String(piece))
                                        .arg(size.width())
                                        .arg(size.height());
                QTest::newRow(qPrintable(row)) << size << QString::fromLatin1(piece);
            }
        }
    }

    // What the shooter reads while a 0.0 is decided: the tablet's own question, the range officer's
    // hold and the reshoot banner after it, each whole and readable at every tablet size.
    void theReviewPiecesReadWholeAtEachSize()
    {
        QFETCH(QSize, size);
        QFETCH(QString, piece);
        LaneShootingScreen::Options options;
        // Ten minutes, so the banner cannot run out while it is being measured. Being different
        // from the default, the value is not shortened by the rig.
        options.reshootBannerMs = 600000;
        ScreenRig rig(size, options);
        QVERIFY(rig.ready);
        QPointer<LaneShootingScreen> screen(rig.screen.get());
        rig.link.service->zeroDecisionPrompt = [screen](ZeroReviewPrompt prompt) {
            return askLaneZeroDecision(screen.data(), std::move(prompt));
        };
        rig.startMatch(MatchPhase::match);
        // Three recorded shots come first, so the zero that follows is the fourth, the same number
        // the relay lines below give.
        rig.fire(3);
        QVERIFY(waitUntil([&] { return rig.link.state().matchShots.size() == 3; }));
        QWidget* shown = nullptr;
        if (piece == QLatin1String("zero dialog")) {
            rig.link.send({ "{\"x\":60,\"y\":0,\"ts\":1765000000100,\"N\":0,\"E\":12}\n" });
            shown = rig.dialog(QStringLiteral("zeroReviewDialog"));
            QVERIFY(shown != nullptr);
            spinFor(50);
        } else {
            // The hold is sent for the reshoot case as well, because the decision needs a hold to
            // resolve.
            rig.link.send({ relayLine("ZERO_REVIEW_HOLD", 3, "{\"shotNum\":4}") });
            if (piece == QLatin1String("reshoot banner")) {
                rig.link.send({ relayLine("ZERO_REVIEW_RESOLVED", 3, "{\"decision\":\"reshoot\"}") });
            }
            auto* overlay = rig.screen->findChild<ReviewStatusOverlay*>();
            QVERIFY(overlay != nullptr);
            QVERIFY(piece == QLatin1String("hold") ? overlay->showsHold() : overlay->showsReshootBanner());
            shown = overlay;
        }
        QStringList faults;
        const auto collect = [&](const QList<tarvex::test::LayoutFault>& found) {
            for (const tarvex::test::LayoutFault& fault : found) {
                // Faults of the piece itself and of anything inside it count; those of the screen
                // around it belong to other tests.
                if (fault.widget && (fault.widget == shown || shown->isAncestorOf(fault.widget))) {
                    faults << fault.kind + QStringLiteral(": ") + fault.detail;
                }
            }
        };
        // Checked from the window down, since the dialog is looked up at the window too and need
        // not lie inside the screen.
        collect(tarvex::test::layoutFaults(*rig.screen->window()));
        collect(tarvex::test::readabilityFaults(*rig.screen->window()));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        rig.link.service->zeroDecisionPrompt = {};
    }

    void headbandOpensWindowsForOneFreshShot_data()
    {
        QTest::addColumn<qint64>("ageMs");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("windows");
        // The first two rows stand 100 ms to either side of five seconds, the age up to which a
        // shot opens a window. The third is fresh with 100 ms, but two shots arriving together
        // open none.
        QTest::newRow("4.9 s old") << qint64(4900) << 1 << 1;
        QTest::newRow("5.1 s old") << qint64(5100) << 1 << 0;
        QTest::newRow("two at once") << qint64(100) << 2 << 0;
    }

    void headbandOpensWindowsForOneFreshShot()
    {
        QFETCH(qint64, ageMs);
        QFETCH(int, count);
        QFETCH(int, windows);
        tarvex::test::SimulatedHeadband band;
        QList<qint64> opened;
        // Stands in for whatever uses a shot window: each call is noted, so the size of the list
        // tells how many windows were opened.
        band.service->setShotCallback([&opened](qint64 at) { opened.append(at); });
        QVERIFY(band.connect());
        LaneShootingScreen::Options options;
        // A plain pointer goes into the options, so the band has to outlive the screen. It is
        // declared before the rig and is therefore destroyed after it.
        options.headband = band.service.get();
        ScreenRig rig({ 1280, 800 }, options);
        QVERIFY(rig.ready);
        // With an empty store the live panel counts as visible and the shot review does not. That
        // is why the review is switched on by hand further down.
        QVERIFY(rig.screen->liveWidgetVisible());
        QVERIFY(!rig.screen->shotReviewVisible());
        rig.startMatch(MatchPhase::match);
        if (count == 1) {
            // The age is counted back from the link's own clock. Against the system time the 100
            // ms margin of the rows would depend on how fast the machine is.
            rig.fire(count, 0.2, rig.link.clockMs - ageMs);
        } else {
            // Several shots in one update, as a resume or a sync gives them.
            const qint64 at = rig.link.clockMs - ageMs;
            rig.link.service->updateDisplayState([at, count](DisplayState& s) {
                for (int i = 0; i < count; ++i) {
                    tarvex::training::Shot shot;
                    shot.timestamp = QDateTime::fromMSecsSinceEpoch(at);
                    s.matchShots.append(shot);
                }
            });
        }
        QCOMPARE(opened.size(), windows);

        // A dropped band in the middle of a replay hides both panels and leaves the store alone; its
        // return shows them again.
        rig.screen->setPanelVisibility(std::nullopt, true);
        // The call above passed no value for the live panel, which must leave it as it was, so
        // both panels are now expected.
        QVERIFY(rig.screen->livePanel() && rig.screen->shotReviewPanel());
        // Width, height, left and top come first in this list: 330, 400, 300, 120 has to come back
        // as QRect(300, 120, 330, 400) at the end.
        const QStringList layout { "330", "400", "300", "120", "-1" };
        rig.preferences.setStringList(tarvex::biometrics::ShotReviewPanel::kLayoutKey, layout);
        // Leaves a replay running when the link drops, so the panel is torn down in the middle of
        // its work.
        rig.screen->shotReviewPanel()->restartReplay();
        band.band->dropLink();
        QVERIFY(!rig.screen->liveWidgetVisible() && !rig.screen->shotReviewVisible());
        QVERIFY(rig.screen->livePanel() == nullptr && rig.screen->shotReviewPanel() == nullptr);
        // The panels are gone because the band is, not because the shooter closed them. The stored
        // wish has to stay true, or nothing would bring them back.
        QVERIFY(rig.preferences.getBool(QStringLiteral("vl_shot_review_visible")));
        band.band->options().inRange = true;
        // Nobody presses connect here: once the band is in range again the service must find it by
        // itself.
        QVERIFY(waitUntil([&] { return band.service->isBandConnected(); }, 4000));
        QVERIFY(rig.screen->liveWidgetVisible() && rig.screen->shotReviewVisible());
        QVERIFY(rig.screen->livePanel() && rig.screen->shotReviewPanel());
        // The review panel is a new object by now. It has to take its place from the stored
        // layout, and the line below checks that showing it did not write another one over it.
        QCOMPARE(rig.screen->shotReviewPanel()->geometry(), QRect(300, 120, 330, 400));
        QCOMPARE(rig.preferences.getStringList(tarvex::biometrics::ShotReviewPanel::kLayoutKey), layout);
    }

    void theVelorinButtonPairsTheBandAndItsSheetDisconnects()
    {
        tarvex::test::SimulatedHeadband band;
        LaneShootingScreen::Options options;
        options.headband = band.service.get();
        ScreenRig rig({ 1280, 800 }, options);
        QVERIFY(rig.ready);
        rig.startMatch(MatchPhase::match);
        auto* velorin = rig.screen->findChild<QAbstractButton*>(QStringLiteral("live_velorin_button"));
        QVERIFY(velorin && velorin->isVisible());
        QTest::mouseClick(velorin, Qt::LeftButton);
        QWidget* window = rig.screen->window();
        QPushButton* connect = nullptr;
        // The assignment inside the condition keeps the found button for the click below. The
        // index 0 is the first band in the list, and the button appears after the search has found
        // it.
        QVERIFY(waitUntil([&] { return (connect = window->findChild<QPushButton*>(QStringLiteral("headbandConnect_0"))) != nullptr; }));
        QTest::mouseClick(connect, Qt::LeftButton);
        QVERIFY(waitUntil([&] { return band.service->isBandConnected(); }, 4000));
        // The battery level comes after the connection, so it gets a wait of its own; the sheet's
        // text is compared with this 85 further down.
        QVERIFY(waitUntil([&] { return band.service->batteryLevel.value() == 85; }));

        // The same button now leads elsewhere: with a band connected it opens the sheet instead of
        // the list to pair from.
        QTest::mouseClick(velorin, Qt::LeftButton);
        tarvex::lane_display::HeadbandSheet* sheet = nullptr;
        QVERIFY(waitUntil([&] { return (sheet = window->findChild<tarvex::lane_display::HeadbandSheet*>()) != nullptr; }));
        QCOMPARE(sheet->findChild<QLabel*>(QStringLiteral("headbandSheetName"))->text(), QStringLiteral("Velrin-S01"));
        // The sheet's sign is the kit's painted head, not a brain character.
        auto* sign = sheet->findChild<QLabel*>(QStringLiteral("headbandSheetSign"));
        QVERIFY(sign != nullptr && sign->text().isEmpty() && !sign->pixmap().isNull());
        QCOMPARE(sheet->findChild<QLabel*>(QStringLiteral("headbandSheetBattery"))->text(),
            QStringLiteral("Connected · battery 85%"));
        // Each switch sets its own panel only.
        auto* review = sheet->findChild<QCheckBox*>(QStringLiteral("headbandSheetShotReview"));
        QVERIFY(!review->isChecked());
        review->click();
        QVERIFY(rig.screen->shotReviewVisible());
        QVERIFY(rig.screen->liveWidgetVisible());
        // Both panels float over the screen where the lane places them.
        QVERIFY(rig.screen->livePanel() && rig.screen->livePanel()->isVisible());
        QCOMPARE(rig.screen->livePanel()->pos(), QPoint(20, 100));
        QVERIFY(rig.screen->shotReviewPanel() && rig.screen->shotReviewPanel()->isVisible());
        QCOMPARE(rig.screen->shotReviewPanel()->geometry(), QRect(360, 100, 340, 420));
        // Each close button clears its own flag only.
        QTest::mouseClick(rig.screen->shotReviewPanel()->findChild<QToolButton*>(QStringLiteral("panelCloseButton")),
            Qt::LeftButton);
        // The flag and the panel are checked apart: the panel has to disappear altogether, while
        // the live panel next to it stays.
        QVERIFY(waitUntil([&] { return rig.screen->shotReviewPanel() == nullptr; }));
        QVERIFY(!rig.screen->shotReviewVisible());
        QVERIFY(rig.screen->liveWidgetVisible());
        QVERIFY(rig.screen->livePanel() != nullptr);
        QTest::mouseClick(
            rig.screen->livePanel()->findChild<QToolButton*>(QStringLiteral("panelCloseButton")), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return rig.screen->livePanel() == nullptr; }));
        QVERIFY(!rig.screen->liveWidgetVisible());
        // The fallback is true, so a false can come only from the store. This proves that closing
        // a panel was saved and not merely left unset.
        QVERIFY(!rig.preferences.getBool(QStringLiteral("vl_live_widget_visible"), true));
        QVERIFY(!rig.preferences.getBool(QStringLiteral("vl_shot_review_visible"), true));
        // Looked up again instead of reusing the earlier pointer, so the test notices if the sheet
        // has gone since it was opened.
        sheet = window->findChild<tarvex::lane_display::HeadbandSheet*>();
        QVERIFY(sheet);
        QTest::mouseClick(sheet->findChild<QPushButton*>(QStringLiteral("headbandSheetDisconnect")), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return band.service->connectionState.value() == tarvex::biometrics::VelorinConnectionState::disconnected; }));
        // A disconnect that was asked for must not arm a reconnect, in contrast to the dropped
        // link in the test before, which has to come back by itself.
        QVERIFY(!band.service->reconnectArmed());
    }

    void badStateDrawsWithoutACrash()
    {
        ScreenRig rig;
        QVERIFY(rig.ready);
        rig.link.service->updateDisplayState([](DisplayState& s) {
            // An event and a session type with unknown names, and below them a shot at infinite
            // coordinates. They are put straight into the state, past any check made on incoming
            // lines.
            s.event = EventConfig { QStringLiteral("noSuchEvent"), {}, 10, {} };
            s.session = SessionTypeConfig { QStringLiteral("noSuchMode"), {}, 60, 10, 900, 4500 };
            tarvex::training::Shot wild;
            wild.x = qInf();
            wild.y = -qInf();
            wild.score = 0;
            s.matchShots.append(wild);
            s.phase = MatchPhase::match;
        });
        // An unknown event falls back to the 10 m air rifle, so the painters still have a target
        // face to draw.
        QCOMPARE(rig.link.state().displayEventType(), tarvex::training::EventType::airRifle10m);
        QImage picture(rig.screen->size(), QImage::Format_ARGB32);
        // render() makes the painting happen inside the test. The image is neither filled nor
        // compared, because getting through the drawing is the whole point.
        rig.screen->render(&picture);
        // The state is emptied under a screen that has just drawn it, and the second render shows
        // whether anything still counts on the old shots.
        rig.link.service->resetDisplayState();
        rig.screen->render(&picture);
        QCOMPARE(currentBody(*rig.screen), QStringLiteral("desktopBody"));
    }

    void closingMidwayLeavesNoLateCall()
    {
        ScreenRig rig;
        QVERIFY(rig.ready);
        rig.startMatch(MatchPhase::match, true);
        rig.fire(2);
        // The takeover countdown: the hook goes with the screen.
        rig.link.send({ relayLine("SESSION_CONFIG", 3,
            "{\"shooter\":{\"name\":\"Coach Pick\"},\"sessionType\":{\"type\":\"match60\"}}") });
        // start() hands the save back while it may still be running, unlike run(), so the screen
        // can be destroyed before it ends.
        const auto save = tarvex::storage::test::start(rig.screen->savePracticeAndStop());
        rig.screen.reset();
        // The service outlives the screen, so a hook left in place would call into a destroyed
        // object at the next takeover.
        QVERIFY(!rig.link.service->practiceSnapshotHook);
        // The save has to run to its end without the screen, and the practice must be stopped as
        // well; otherwise the lane would stay busy with nobody left to end it.
        QVERIFY(waitUntil([&] { return save->done; }, 2000));
        QVERIFY(!rig.link.service->localPracticeRunning());
        // Gives late timers and queued calls time to fire while the rig still stands. One that
        // reached for the destroyed screen would do so here, inside this test.
        spinFor(200);
    }

    void closingDuringBlackBoxCheckIsQuiet()
    {
        ScreenRig rig;
        QVERIFY(rig.ready);
        QVERIFY(rig.startBlackBoxMatch());
        // The target falls silent after the arming, so the check is bound to be still waiting for
        // an answer when the screen is destroyed.
        rig.link.target.setBlackBoxMode(false);
        const auto check = tarvex::storage::test::start(rig.screen->runBlackBoxCheck());
        rig.screen.reset();
        // The check ends when the silent target's reply time runs out.
        QVERIFY(waitUntil([&] { return check->done; }, ScreenRig::timing().blackBox.replyMs + 5000));
    }
};

// The test class has Q_OBJECT and is declared in a .cpp, so its generated .moc has to be included
// here, after the class, for the slots to be found.
TARVEX_TEST_MAIN(tst_LaneShootingScreen)
#include "tst_lane_shooting_screen.moc"
