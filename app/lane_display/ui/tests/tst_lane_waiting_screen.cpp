/*
 * Drives the lane waiting screen with real display state services and checks what a shooter would
 * see or tap. Most tests build a rig, push state through the service with assign or configure,
 * open the screen and look up visible widgets by object name; others change the state after
 * opening, to check that the screen follows notifications. The tests for a tablet linked to its
 * own target use a standalone link and an environment with private preferences instead. Screens
 * are built on a service that has to outlive them, so declaration order in the rigs and tests
 * matters, and the service is disposed while its screen still exists.
 */
#include "biometrics/ui/pulsing_status_icon.h"
#include "lane_display/display_state_service.h"
#include "lane_display/tests/display_link_fixture.h"
#include "lane_display/ui/lane_waiting_screen.h"
#include "lane_display/ui/offline_practice_picker.h"
#include "lane_display/ui/practice_snapshots_screen.h"
#include "lane_display/ui/standalone_panel.h"
#include "platform/preference_store.h"
#include "shell/ui/navigator.h"
#include "target/ui/zoomable_target_view.h"
#include "tests/support/drawn_contrast.h"
#include "tests/support/event_loop.h"
#include "tests/support/layout_check.h"
#include "tests/support/picture_characters.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex::lane_display;
using tarvex::test::waitUntil;

namespace
{

// A service, its environment and at most one screen. The default offer wait of 3600000 ms is one
// hour, so the practice button stays out of tests that do not ask for it; a test that wants it
// passes a short wait instead.
struct WaitingRig {
    explicit WaitingRig(int offerMs = 3600000)
    {
        // Settings is the writable handle and environment the one given to screens. Both refer to
        // the same object, so a test can still change settings before it builds a screen.
        settings->practiceOfferMs = offerMs;
        environment = settings;
    }
    // Disposes the service while the screen is still alive. The members then go in reverse order
    // of declaration, which destroys the screen before the service and environment it was built
    // on.
    ~WaitingRig() { service.dispose(); }

    // Builds the screen from the state the service holds at that moment, so assign and configure
    // may come before or after it. The lookups below dereference the screen and need this call
    // first. A second call would replace the screen.
    LaneWaitingScreen* open()
    {
        LaneWaitingScreen::Actions actions;
        // The handlers capture the rig by address. That holds because the rig can be neither
        // copied nor moved.
        actions.onDisconnect = [this] { ++disconnects; };
        actions.onOpenAcademy = [this] { ++academies; };
        screen = std::make_unique<LaneWaitingScreen>(service, environment, std::move(actions));
        screen->resize(1000, 760);
        screen->show();
        return screen.get();
    }

    // Returns the first visible widget of that name and type, or null. The screen keeps a layout
    // for each width, so a name can occur more than once, and hidden copies have to be skipped.
    // Tests also use the null result to prove that something is not on show.
    template <typename T = QLabel> T* shown(const QString& name) const
    {
        for (T* widget : screen->findChildren<T*>(name)) {
            if (widget->isVisible()) {
                return widget;
            }
        }
        return nullptr;
    }
    // Gives an empty string when no such label is visible, so a comparison with empty text passes
    // both for a missing label and for a blank one.
    QString textOf(const QString& name) const
    {
        QLabel* label = shown(name);
        return label ? label->text() : QString();
    }

    // Puts the display into waiting mode with a connection. Since it sets the mode, it has to come
    // before configure when a test needs both; the other way round the display would end up
    // waiting again. The target name is LANE05 whatever lane is passed.
    void assign(int lane, const QString& version)
    {
        service.updateDisplayState([&](DisplayState& s) {
            s.mode = DisplayMode::waiting;
            s.connection = DisplayConnectionInfo { QStringLiteral("127.0.0.5"), 10901,
                QStringLiteral("LANE05"), lane, version };
        });
    }

    // Switches to configured mode and leaves the connection as it was, so without an earlier
    // assign the display has a configured session but no lane.
    void configure(const QString& event)
    {
        service.updateDisplayState([&](DisplayState& s) {
            s.mode = DisplayMode::configured;
            ShooterConfig shooter;
            shooter.name = QStringLiteral("Asha Verma");
            s.shooter = shooter;
            // The event's identifier and its display name are separate: the first selects the
            // target face, the second is the text expected on the event chip.
            s.event = EventConfig { event, QStringLiteral("Mystery Event"), 10, QString() };
            SessionTypeConfig session;
            session.name = QStringLiteral("Match 60");
            s.session = session;
        });
    }

    DisplayStateService service;
    std::shared_ptr<LaneDisplayEnvironment> settings = std::make_shared<LaneDisplayEnvironment>();
    LaneDisplayEnvironmentPtr environment;
    std::unique_ptr<LaneWaitingScreen> screen;
    int disconnects = 0;
    int academies = 0;
};

// A tablet linked to its own target, with its preferences in a home of its own and no practice
// profiles.
struct AloneTablet {
    test::StandaloneLink alone;
    // Declared ahead of the preferences because their file path is built from this folder, and
    // removed only after they are gone.
    QTemporaryDir home;
    tarvex::PreferenceStore preferences { home.filePath(QStringLiteral("prefs.ini")) };
    // Built by a lambda that runs during construction, once the preferences exist. The environment
    // keeps a plain pointer to them, so a screen using it must be destroyed before the tablet,
    // which is why tests declare the tablet first.
    std::shared_ptr<LaneDisplayEnvironment> env = [this] {
        auto made = std::make_shared<LaneDisplayEnvironment>();
        made->preferences = &preferences;
        made->practiceProfiles = [] { return PracticeProfileSources {}; };
        return made;
    }();
};

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data supplies the rows for the test
// of the same name, which then runs once for each row.
class tst_LaneWaitingScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void withoutALaneItSaysLaneDisplay()
    {
        WaitingRig rig;
        rig.open();
        QCOMPARE(rig.screen->titleText(), QStringLiteral("LANE DISPLAY"));
        QVERIFY(!rig.shown(QStringLiteral("waitingLaneBadge")));
        QVERIFY(!rig.shown(QStringLiteral("waitingTargetName")));
        QCOMPARE(
            rig.textOf(QStringLiteral("waitingStatusTitle")), QStringLiteral("Connecting to Controller"));
        QCOMPARE(rig.screen->chipText(), QStringLiteral("Waiting for Controller"));
        QVERIFY(rig.shown<QPushButton>(QStringLiteral("waitingRetry")));
        // No connection was ever set, so the configured view has no lane number to show and its
        // badge falls back to 0.
        rig.configure(QStringLiteral("airRifle10m"));
        QCOMPARE(rig.textOf(QStringLiteral("waitingConfiguredBadge")), QStringLiteral("LANE 0"));
    }

    // The version is split at its dashes and only the last part is displayed: "TX10.9 - board 4 -
    // 2.5.1" gives "2.5.1", while text without a separator is kept whole.
    void theVersionShowsItsLastPart_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("shown");
        QTest::newRow("three parts") << "TX10.9 - board 4 - 2.5.1"
                                     << "2.5.1";
        QTest::newRow("one part") << "2.5.1"
                                  << "2.5.1";
        QTest::newRow("none") << ""
                              << "";
    }
    void theVersionShowsItsLastPart()
    {
        QFETCH(QString, version);
        QFETCH(QString, shown);
        WaitingRig rig;
        rig.assign(5, version);
        rig.open();
        QCOMPARE(rig.screen->titleText(), QStringLiteral("LANE 5"));
        QCOMPARE(rig.textOf(QStringLiteral("waitingLaneBadge")), QStringLiteral("LANE 5"));
        QCOMPARE(rig.textOf(QStringLiteral("waitingTargetName")), QStringLiteral("LANE05"));
        QCOMPARE(rig.textOf(QStringLiteral("waitingTargetVersion")), shown);
    }

    void aVerifiedControllerWaitsForTheSession()
    {
        WaitingRig rig;
        rig.assign(5, {});
        rig.open();
        // The change arrives after the screen is open, so the new title, text and chip, and the
        // vanished retry button, come from the notification and not from the first build.
        rig.service.updateDisplayState([](DisplayState& s) { s.controllerVerified = true; });
        QCOMPARE(rig.textOf(QStringLiteral("waitingStatusTitle")), QStringLiteral("Waiting for Session"));
        QCOMPARE(rig.textOf(QStringLiteral("waitingStatusText")),
            QStringLiteral("Range Controller will configure this display"));
        QCOMPARE(rig.screen->chipText(), QStringLiteral("Controller Connected"));
        QVERIFY(!rig.shown<QPushButton>(QStringLiteral("waitingRetry")));
    }

    void theStatusIconBreathesWhileSomethingIsAwaited()
    {
        WaitingRig rig;
        rig.assign(5, {});
        rig.open();
        using tarvex::biometrics::PulsingStatusIcon;
        auto* connecting = rig.shown<PulsingStatusIcon>(QStringLiteral("waitingStatusIcon"));
        QVERIFY(connecting);
        QCOMPARE(connecting->sign(), tarvex::shell::KitIcon::accessPoint);
        QCOMPARE(connecting->sizeHint(), QSize(80, 80));
        rig.service.updateDisplayState([](DisplayState& s) { s.controllerVerified = true; });
        // Looked up afresh, because the change of state may have put another widget in place of
        // the connecting icon.
        auto* waiting = rig.shown<PulsingStatusIcon>(QStringLiteral("waitingStatusIcon"));
        QVERIFY(waiting);
        QCOMPARE(waiting->sign(), tarvex::shell::KitIcon::hourglass);
        // The scale can be read at any point of the pulse, so only its range is fixed. Movement is
        // proved by a later reading more than 0.01 away: from 0.90, a value of 0.88 or 0.92 will
        // do, within two seconds.
        const double first = waiting->scale();
        QVERIFY(first >= 0.8 && first <= 1.0);
        QVERIFY(tarvex::test::waitUntil([&] { return std::abs(waiting->scale() - first) > 0.01; }, 2000));
    }

    // An event identifier that is not recognised still gets a preview, using the 10 m air rifle
    // face, while the chip keeps the event's own display name.
    void anUnknownEventPreviewsTheAirRifleFace()
    {
        WaitingRig rig;
        rig.assign(5, {});
        rig.configure(QStringLiteral("noSuchEvent"));
        rig.open();
        QVERIFY(rig.shown<tarvex::target::ZoomableTargetView>(QStringLiteral("waitingPreview")));
        QCOMPARE(rig.service.state().displayEventType(), tarvex::training::EventType::airRifle10m);
        QCOMPARE(rig.textOf(QStringLiteral("waitingShooterName")), QStringLiteral("Asha Verma"));
        QCOMPARE(rig.textOf(QStringLiteral("waitingEventChip")), QStringLiteral("Mystery Event"));
        QCOMPARE(rig.textOf(QStringLiteral("waitingModeChip")), QStringLiteral("Match 60"));
        QCOMPARE(rig.textOf(QStringLiteral("waitingForStart")), QStringLiteral("Waiting for session start"));
    }

    void practiceIsOfferedOnceTheWaitHasPassedAndStays()
    {
        WaitingRig rig(80);
        rig.assign(5, {});
        rig.open();
        rig.configure(QStringLiteral("airRifle10m"));
        // Checked straight after configuring, before waitUntil gives the 80 ms time to pass.
        QVERIFY(!rig.shown<QPushButton>(QStringLiteral("waitingPractice")));
        QVERIFY(
            waitUntil([&] { return rig.shown<QPushButton>(QStringLiteral("waitingPractice")) != nullptr; }));
        // Later notifications keep it.
        rig.service.updateDisplayState([](DisplayState& s) { s.controllerVerified = true; });
        QVERIFY(rig.shown<QPushButton>(QStringLiteral("waitingPractice")));
    }

    void aTabletAloneOffersItsOwnSession()
    {
        AloneTablet tablet;
        QVERIFY(tablet.alone.connected);
        test::StandaloneLink& alone = tablet.alone;
        const std::shared_ptr<LaneDisplayEnvironment>& env = tablet.env;
        int academies = 0;
        LaneWaitingScreen::Actions actions;
        actions.onOpenAcademy = [&] { ++academies; };
        LaneWaitingScreen screen(*alone.link.service, env, std::move(actions));
        screen.resize(1000, 760);
        screen.show();
        // Searches by name alone, whatever the widget type. The cast on the null result is needed
        // because both returns of the lambda must have the same type.
        auto visible = [&](const QString& name) {
            for (QWidget* widget : screen.findChildren<QWidget*>(name)) {
                if (widget->isVisible()) {
                    return widget;
                }
            }
            return static_cast<QWidget*>(nullptr);
        };
        auto* title = qobject_cast<QLabel*>(visible(QStringLiteral("waitingStatusTitle")));
        QVERIFY(title);
        QCOMPARE(title->text(), QStringLiteral("Connected to Target"));
        QVERIFY(!visible(QStringLiteral("waitingRetry")));
        QWidget* panel = visible(QStringLiteral("standalonePanel"));
        QVERIFY(panel);
        // Another notification keeps the practice setup and what was chosen in it.
        alone.link.service->updateDisplayState([](DisplayState& s) { s.syncInProgress = !s.syncInProgress; });
        QCOMPARE(visible(QStringLiteral("standalonePanel")), panel);
        auto* academy = qobject_cast<QPushButton*>(visible(QStringLiteral("standalone_open_academy")));
        QVERIFY(academy);
        QVERIFY(academy->text().contains(QStringLiteral("TX ACADEMY")));
        academy->click();
        QCOMPARE(academies, 1);
        alone.link.service->dispose();
    }

    void theDurationStepsShowTheirSignsAtEachSize_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("narrow window 460x900") << QSize(460, 900);
        QTest::newRow("portrait tablet 600x960") << QSize(600, 960);
        QTest::newRow("portrait tablet 800x1280") << QSize(800, 1280);
        QTest::newRow("desktop 1280x800") << QSize(1280, 800);
    }

    // A shooter alone on the lane picks a 60-shot match: the minus and plus beside each duration
    // show their signs and a tap on the plus lengthens the sighting.
    void theDurationStepsShowTheirSignsAtEachSize()
    {
        QFETCH(QSize, size);
        AloneTablet tablet;
        QVERIFY(tablet.alone.connected);
        test::StandaloneLink& alone = tablet.alone;
        const std::shared_ptr<LaneDisplayEnvironment>& env = tablet.env;
        LaneWaitingScreen screen(*alone.link.service, env, LaneWaitingScreen::Actions {});
        screen.resize(size);
        screen.show();
        // The panel the shooter sees (the screen keeps one a layout for each width).
        StandalonePanel* panel = nullptr;
        // Waits for a visible panel, since the copies for other widths exist but are hidden.
        QVERIFY(waitUntil([&] {
            for (auto* shown : screen.findChildren<StandalonePanel*>()) {
                if (shown->isVisible()) {
                    panel = shown;
                }
            }
            return panel != nullptr;
        }));
        // The mode list is read only after loading has finished.
        QVERIFY(waitUntil([&] { return !panel->loading(); }));
        auto* modeChoice = panel->findChild<QComboBox*>(QStringLiteral("standaloneMode"));
        const int match60 = modeChoice->findText(QStringLiteral("60-Shot Match (sighting + match)"));
        QVERIFY(match60 >= 0);
        modeChoice->setCurrentIndex(match60);
        // Setting the index from code does not emit activated, which Qt sends only for a user's
        // choice, so the test emits it to act as a tap would.
        Q_EMIT modeChoice->activated(match60);
        QVERIFY(waitUntil(
            [&] { return panel->findChild<QPushButton*>(QStringLiteral("sightingMore")) != nullptr; }));
        // Lets the newly added duration rows be laid out before they are measured.
        tarvex::test::spinFor(50);
        QStringList faults;
        const auto collect = [&](const QList<tarvex::test::LayoutFault>& found) {
            for (const tarvex::test::LayoutFault& fault : found) {
                // Only the step buttons matter here, so faults are kept when the widget's name
                // ends in Less or More: sightingMore counts, sightingValue does not. A fault may
                // carry no widget, hence the null test first.
                if (fault.widget
                    && fault.widget->objectName().contains(
                        QRegularExpression(QStringLiteral("(Less|More)$")))) {
                    faults << fault.kind + QStringLiteral(": ") + fault.detail;
                }
            }
        };
        collect(tarvex::test::layoutFaults(screen));
        collect(tarvex::test::readabilityFaults(screen));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        QPushButton* more = nullptr;
        // The earlier wait showed only that the button exists in the panel; a click needs the one
        // that is visible.
        QVERIFY(waitUntil([&] {
            for (auto* button : screen.findChildren<QPushButton*>(QStringLiteral("sightingMore"))) {
                if (button->isVisible()) {
                    more = button;
                }
            }
            return more != nullptr;
        }));
        QTest::mouseClick(more, Qt::LeftButton);
        // One click must give exactly 16 min, so this expectation depends on both the starting
        // length of the sighting and the size of a step.
        QVERIFY(waitUntil([&] {
            for (auto* value : screen.findChildren<QLabel*>(QStringLiteral("sightingValue"))) {
                if (value->isVisible() && value->text() == QStringLiteral("16 min")) {
                    return true;
                }
            }
            return false;
        }));
        alone.link.service->dispose();
    }

    // The bar's snapshots button, the retry, the status sign, the Ready chip and the alone tablet's
    // TX ACADEMY are the kit's painted signs, each reading on its face: the tablet's fonts drew the
    // picture characters in the emoji face's colours or as empty boxes.
    void theWaitingScreensSignsAreTheKits()
    {
        // Measured as the screen draws the part, its face behind it included.
        const auto readsOn = [](QWidget& part) {
            QWidget* window = part.window();
            const QRect area(part.mapTo(window, QPoint(0, 0)), part.size());
            return tarvex::test::pictureContrastWithin(
                window->grab(area).toImage(), QRect(QPoint(0, 0), area.size()));
        };
        WaitingRig rig;
        rig.open();
        auto* snapshots = rig.screen->findChild<QAbstractButton*>(QStringLiteral("waitingSnapshots"));
        QVERIFY(snapshots->text().isEmpty());
        QVERIFY(!snapshots->icon().isNull());
        QVERIFY(readsOn(*snapshots) >= 4.5);
        auto* retry = rig.shown<QPushButton>(QStringLiteral("waitingRetry"));
        QVERIFY(retry);
        QCOMPARE(retry->text(), QStringLiteral("RETRY CONNECTION"));
        QVERIFY(!retry->icon().isNull());
        QVERIFY2(readsOn(*retry) >= 4.5, qPrintable(QString::number(readsOn(*retry))));
        QVERIFY2(tarvex::test::shownPictureCharacters(*rig.screen).isEmpty(),
            qPrintable(tarvex::test::shownPictureCharacters(*rig.screen).join(QLatin1Char('|'))));

        // Assign goes first so that the display ends in configured mode, where the Ready chip
        // appears.
        rig.assign(5, {});
        rig.configure(QStringLiteral("airRifle10m"));
        QVERIFY(waitUntil([&] { return rig.shown<QWidget>(QStringLiteral("waitingReady")) != nullptr; }));
        QWidget* ready = rig.shown<QWidget>(QStringLiteral("waitingReady"));
        auto* check = ready->findChild<QLabel*>(QStringLiteral("waitingReadySign"));
        QVERIFY(check != nullptr && !check->pixmap().isNull());
        QCOMPARE(
            ready->findChild<QLabel*>(QStringLiteral("waitingReadyText"))->text(), QStringLiteral("Ready"));
        // Gives the chip time to settle into its layout before its pixels are measured.
        tarvex::test::spinFor(30);
        QVERIFY2(readsOn(*ready) >= 4.5, qPrintable(QString::number(readsOn(*ready))));
        QVERIFY2(tarvex::test::shownPictureCharacters(*rig.screen).isEmpty(),
            qPrintable(tarvex::test::shownPictureCharacters(*rig.screen).join(QLatin1Char('|'))));

        AloneTablet tablet;
        QVERIFY(tablet.alone.connected);
        LaneWaitingScreen alone(*tablet.alone.link.service, tablet.env, LaneWaitingScreen::Actions {});
        alone.resize(1000, 760);
        alone.show();
        QLabel* sign = nullptr;
        QPushButton* academy = nullptr;
        // Each loop keeps the last visible match and leaves an earlier find alone when a copy is
        // hidden. Both widgets must be found before the wait ends.
        QVERIFY(waitUntil([&] {
            for (auto* one : alone.findChildren<QLabel*>(QStringLiteral("waitingStatusIcon"))) {
                sign = one->isVisible() ? one : sign;
            }
            for (auto* one : alone.findChildren<QPushButton*>(QStringLiteral("standalone_open_academy"))) {
                academy = one->isVisible() ? one : academy;
            }
            return sign != nullptr && academy != nullptr;
        }));
        // An empty text together with a pixmap shows that the sign is painted and not drawn as a
        // character from a font.
        QVERIFY(sign->text().isEmpty());
        QVERIFY(!sign->pixmap().isNull());
        QVERIFY(readsOn(*sign) >= 4.5);
        QCOMPARE(academy->text(), QStringLiteral("TX ACADEMY"));
        QVERIFY(!academy->icon().isNull());
        QVERIFY(readsOn(*academy) >= 4.5);
        tablet.alone.link.service->dispose();
    }

    void theSnapshotsButtonOpensTheList()
    {
        WaitingRig rig;
        QTemporaryDir folder;
        // Set before the screen is built; the screen sees it through the environment, which shares
        // this object.
        rig.settings->snapshotsFolder = folder.path();
        tarvex::shell::Navigator navigator;
        LaneWaitingScreen::Actions actions;
        // Built by hand instead of with open, because the list is expected on top of the navigator
        // that holds this screen. The rig's own screen stays null, so its lookups cannot be used
        // in this test.
        auto* screen = new LaneWaitingScreen(rig.service, rig.environment, std::move(actions));
        navigator.push(screen);
        navigator.resize(1000, 760);
        navigator.show();
        auto* button = screen->findChild<QAbstractButton*>(QStringLiteral("waitingSnapshots"));
        QVERIFY(button);
        QCOMPARE(button->toolTip(), QStringLiteral("Practice Snapshots"));
        button->click();
        QVERIFY(
            waitUntil([&] { return qobject_cast<PracticeSnapshotsScreen*>(navigator.top()) != nullptr; }));
    }

    // The back button must call the disconnect handler exactly once for a single click.
    void backDisconnects()
    {
        WaitingRig rig;
        rig.open();
        auto* back = rig.screen->findChild<QAbstractButton*>(QStringLiteral("waitingBack"));
        QVERIFY(back);
        back->click();
        QCOMPARE(rig.disconnects, 1);
    }
};

// The moc file is included after this because the class with Q_OBJECT is defined in a source file
// and not in a header.
TARVEX_TEST_MAIN(tst_LaneWaitingScreen)
#include "tst_lane_waiting_screen.moc"
