/*
 * Drives the target controls bar as a user would, against fake targets on loopback addresses and a
 * real controller, and checks labels, visibility, dialogs and the lines the targets receive.
 * BarWindow builds the whole setup and stands in for the bar's host: the host callbacks read and
 * change its plain fields. Tests usually go scanNow(), connectAll(), startSession(), since lanes
 * exist only after connecting and a session needs its lane. After changing a field or a lane, a
 * test calls refresh() before looking at the bar. Results that arrive through the event loop are
 * awaited with waitUntil, not compared at once.
 */
#include "range/controller/tests/controller_fixture.h"
#include "range/dashboard/ui/lane_test_toolbar.h"
#include "range/dashboard/ui/target_controls_bar.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/snack_bar_messenger.h"
#include "target/connection/manual_entry_password.h"
#include "target/connection/tests/loopback_scan.h"
#include "target/ui/connection/add_device_dialog.h"
#include "target/ui/connection/connection_mode_badge.h"
#include "tests/support/event_loop.h"
#include "tests/support/memory_secret_store.h"
#include "tests/support/picture_characters.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include "tests/support/test_runner.h"

using namespace tarvex::range;
using namespace tarvex::range::test;
using tarvex::Json;
using tarvex::target::ConnectionModeBadge;
using tarvex::target::ManualEntryPassword;
using tarvex::target::test::LoopbackScan;
using tarvex::test::FakeTarget;
using tarvex::test::MemorySecretStore;
using tarvex::test::waitUntil;

namespace
{

// A window whose slot holds the bar, over a controller and a scan of fake
// targets on 127.0.0.2 and up named "Lane 01" and up.
struct BarWindow {
    // Declared first so that it is destroyed last: the scan lives in it and the controller is
    // built over it.
    LoopbackScan scanHome;
    tarvex::target::NetworkScan* scan = nullptr;
    // Held by pointer because it can be built only after the constructor has added the fake
    // targets.
    std::unique_ptr<ControllerFixture> controller;
    // Must stay above manualEntry, which takes a reference to it while the members are being
    // initialised.
    MemorySecretStore secrets;
    ManualEntryPassword manualEntry { secrets };
    QWidget window;
    QWidget* slot = nullptr;
    TargetControlsBar* bar = nullptr;
    // The host's side of the selection. Tests set these directly and the bar sees them through the
    // callbacks at its next refresh.
    QSet<int> selectedLanes;
    QSet<QString> selectedTargetIps;
    bool expanded = true;
    bool autoZoom = true;
    // How often the bar asked its host to stop lanes. The callback only counts, so no lane really
    // stops.
    int stops = 0;

    // Lanes named in silent connect like the others but get no reply for COMP_END and COMP_CLEAR,
    // which is how a test makes one target fail a clear.
    explicit BarWindow(int targets, const QSet<int>& silent = {})
    {
        for (int lane = 1; lane <= targets; ++lane) {
            FakeTarget& target = scanHome.addTarget(QStringLiteral("127.0.0.%1").arg(lane + 1),
                QStringLiteral("Lane %1").arg(lane, 2, 10, QLatin1Char('0')));
            // Granting is the default here; a test that wants a refusal changes the mode before it
            // connects.
            target.setLockMode(FakeTarget::LockMode::grant);
            if (!silent.contains(lane)) {
                target.setReply(QStringLiteral("COMP_END"), Json { { "ACK", "COMP_END" }, { "OK", true } });
                target.setReply(
                    QStringLiteral("COMP_CLEAR"), Json { { "ACK", "COMP_CLEAR" }, { "OK", true } });
            }
        }
        scan = &scanHome.make();
        controller = std::make_unique<ControllerFixture>(fastControllerTiming(), scanHome);
        window.resize(1280, 400);
        auto* layout = new QVBoxLayout(&window);
        slot = new QWidget(&window);
        slot->setObjectName(QStringLiteral("targetControlsSlot"));
        layout->addStretch(1);
        layout->addWidget(slot);
        TargetControlsParts parts;
        parts.controller = controller->controller.get();
        parts.scan = scan;
        parts.manualEntry = &manualEntry;
        // Kept short so that a clear over several targets does not slow the test.
        parts.timing.clearGapMs = 10;
        // Long enough for a loaded machine's answering targets; only the silent one waits it out.
        parts.timing.clearAckTimeoutMs = 1500;
        // The LED test puts the brightness back after this delay, so a test can wait for both
        // lines in a moment.
        parts.testTiming.ledRestoreDelayMs = 200;
        // The callbacks capture this, so the bar must not be used once this object is gone.
        parts.host.selectedLanes = [this] { return selectedLanes; };
        parts.host.selectedTargetIps = [this] { return selectedTargetIps; };
        parts.host.toggleTargetSelection = [this](const QString& address) {
            // QSet::remove tells whether the address was there, so one call both deselects a
            // chosen target and detects one that still has to be added.
            if (!selectedTargetIps.remove(address)) {
                selectedTargetIps.insert(address);
            }
        };
        parts.host.toggleSelectAllTargets = [this](const QList<tarvex::target::DiscoveredDevice>& listed) {
            // Decided before the set is cleared. With 1 of 3 chosen the sizes differ, so all 3 are
            // inserted; with 3 of 3 they match and the set stays empty.
            const bool all = selectedTargetIps.size() == listed.size();
            selectedTargetIps.clear();
            for (const tarvex::target::DiscoveredDevice& device : listed) {
                if (!all) {
                    selectedTargetIps.insert(device.ip);
                }
            }
        };
        parts.host.clearSelectedTargetIps = [this] { selectedTargetIps.clear(); };
        parts.host.availableTargetsExpanded = [this] { return expanded; };
        parts.host.toggleAvailableTargetsExpanded = [this] { expanded = !expanded; };
        parts.host.autoZoom = [this] { return autoZoom; };
        parts.host.toggleAutoZoom = [this] { autoZoom = !autoZoom; };
        parts.host.stopTargetLanes = [this] { ++stops; };
        // The parts are moved in, so they cannot be read after this call; the pointers in them
        // refer to members of this object.
        bar = fillTargetControlsSlot(slot, std::move(parts));
        // Needed for the visibility checks: isVisible() is false for every child of a window that
        // is not shown.
        window.show();
    }

    ~BarWindow()
    {
        // The bar holds plain pointers to the controller, the scan and the manual entry, so it
        // goes before them. Left to the window, it would outlive the controller reset on the next
        // line.
        delete bar;
        controller.reset();
    }

    // Lanes count from 1, so lane 1 is the first target added. The number is not checked and must
    // lie within the count given to the constructor.
    FakeTarget& target(int lane)
    {
        auto it = scanHome.targets.begin();
        std::advance(it, lane - 1);
        return *it;
    }

    void scanNow()
    {
        run(scan->startScan());
        // Waits for as many devices as there are fakes, so it suits setups where each fake is
        // found or is still listed from an earlier scan. A failed QVERIFY returns from this
        // helper, not from the test that called it.
        QVERIFY(waitUntil([&] { return scan->devices().size() == qsizetype(scanHome.targets.size()); }));
        bar->refresh();
    }

    // Finds hidden buttons too, which lets tests assert that a control is not visible. It gives
    // null when no button has that name.
    QPushButton* control(const char* name) const
    {
        return bar->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    QString title() const { return bar->findChild<QLabel*>(QStringLiteral("targetControlsTitle"))->text(); }
    QString snack() { return tarvex::shell::SnackBarMessenger::of(&window)->currentText(); }
    // The shown one: a closed dialog lingers hidden until it is deleted.
    template <typename T = QWidget> T* find(const QString& name) const
    {
        // Searches below the window rather than the bar, so it also reaches dialogs opened over
        // it. Null means that nothing with the name is on screen, and tests use that to check that
        // a dialog has closed or never opened.
        for (T* widget : window.findChildren<T*>(name)) {
            if (widget->isVisible()) {
                return widget;
            }
        }
        return nullptr;
    }
    bool waitFor(const QString& name) const
    {
        return waitUntil([&] { return find(name) != nullptr; });
    }
    void connectAll()
    {
        // Tests call this with nothing selected, in which case the button connects every listed
        // target.
        control("connectAllButton")->click();
        QVERIFY(waitUntil(
            [&] { return controller->lanes.getConnectedLanes().size() == int(scanHome.targets.size()); }));
        // The lanes can all be connected while the action is still finishing, so its end is
        // awaited as well before the bar is read.
        QVERIFY(waitUntil([&] { return !bar->actions().connectInProgress(); }));
        bar->refresh();
    }
    // The lane must exist already, so connectAll() comes first. It is configured before it is
    // started and begins in the sighting phase, which is what brings up the pause and skip
    // controls.
    void startSession(int lane)
    {
        tarvex::players::Player shooter;
        shooter.name = QStringLiteral("Shooter %1").arg(lane);
        controller->lanes.configureLane(lane, shooter, tarvex::training::EventType::airRifle10m,
            SessionType::unlimited, RuleSet::issf, true);
        controller->lanes.startLaneSession(lane, tarvex::training::MatchPhase::sighting);
        bar->refresh();
    }
};

} // namespace

// Qt Test runs the private slots in the order of their declaration. Tests build their own fixture,
// so lanes, selections and secrets do not carry over from one to the next.
class tst_TargetControlsBar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void availableTargetsAreListedAsCards()
    {
        BarWindow w(3);
        QCOMPARE(w.title(), QStringLiteral("TARGET CONTROLS"));
        // Before a scan there is nothing to connect to, so the button is greyed and the title is
        // the general one.
        QVERIFY(!w.control("connectAllButton")->isEnabled());
        w.scanNow();
        QCOMPARE(w.title(), QStringLiteral("AVAILABLE TARGETS"));
        QCOMPARE(
            w.bar->findChild<QLabel*>(QStringLiteral("availableTargetsCount"))->text(), QStringLiteral("3"));
        // Index 1 is the second target, lane 2, in the checks that follow.
        const QList<TargetCard*> cards = w.bar->targetCards();
        QCOMPARE(cards.size(), 3);
        QCOMPARE(
            cards[1]->findChild<QLabel*>(QStringLiteral("targetCardNumber"))->text(), QStringLiteral("02"));
        QCOMPARE(
            cards[1]->findChild<QLabel*>(QStringLiteral("targetCardLane"))->text(), QStringLiteral("LANE 2"));
        QCOMPARE(cards[1]->badge()->toolTip(), QStringLiteral("Range Network"));
        QCOMPARE(cards[1]->badge()->labelText(), QStringLiteral("RANGE"));

        // The card's box is the kit's, empty until the card is chosen, then ticked.
        const auto boxOf = [&w](int i) {
            // Gives the sign number only when the label shows a picture and no text; -1 matches no
            // expected sign, so a text tick fails the comparison. The card is looked up again at
            // each call, as a refresh may have replaced it.
            auto* box = w.bar->targetCards()[i]->findChild<QLabel*>(QStringLiteral("targetCardCheck"));
            return box->text().isEmpty() && !box->pixmap().isNull() ? box->property("sign").toInt() : -1;
        };
        QCOMPARE(boxOf(1), int(tarvex::shell::KitIcon::checkBoxEmpty));
        QVERIFY2(tarvex::test::shownPictureCharacters(*w.bar).isEmpty(),
            qPrintable(tarvex::test::shownPictureCharacters(*w.bar).join(QLatin1Char('|'))));

        // A tap on the card selects it; the connect control follows the selection.
        QTest::mouseClick(cards[1], Qt::LeftButton, {}, QPoint(10, 10));
        w.bar->refresh();
        QVERIFY(w.bar->targetCards()[1]->isSelected());
        QCOMPARE(boxOf(1), int(tarvex::shell::KitIcon::checkBox));
        QCOMPARE(boxOf(0), int(tarvex::shell::KitIcon::checkBoxEmpty));
        QCOMPARE(w.control("connectAllButton")->text(), QStringLiteral("Connect (1)"));
        auto* selectAll = w.bar->findChild<QPushButton*>(QStringLiteral("selectAllTargetsButton"));
        QCOMPARE(selectAll->text(), QStringLiteral("Select All"));
        // One of three is chosen here, so this fills the selection instead of clearing it.
        selectAll->click();
        w.bar->refresh();
        QCOMPARE(selectAll->text(), QStringLiteral("Deselect All"));
        QCOMPARE(w.control("connectAllButton")->text(), QStringLiteral("Connect (3)"));

        // Collapsing keeps the header and the controls.
        w.bar->findChild<QPushButton*>(QStringLiteral("availableTargetsChevron"))->click();
        // The callback has flipped expanded to false; the list is hidden, not removed, so it can
        // still be found by name.
        QVERIFY(!w.bar->findChild<QWidget*>(QStringLiteral("availableTargetsList"))->isVisible());
        QVERIFY(w.control("connectAllButton")->isVisible());
    }

    // A target that stopped stays listed after a scan whose probe it did not answer, marked, and its
    // CONNECT says that it only tries once more; one that answers again is shown as before.
    void aStoppedTargetIsListedAsNotAnswering()
    {
        BarWindow w(3);
        w.scanNow();
        // Fetches the card at each use, because a scan may put a new widget in its place and a
        // kept pointer would dangle.
        const auto card = [&w](int index) { return w.bar->targetCards().at(index); };
        QVERIFY(card(1)->isAnswering());
        QCOMPARE(card(1)->connectButton()->text(), QStringLiteral("CONNECT"));

        // Lane 2 is silenced both ways, to connections and in its announcements, so that the next
        // scan hears nothing from it.
        w.target(2).refuseConnections();
        w.target(2).setAnnounce(std::nullopt);
        // Goes through the button, not scanNow(): the stopped target stays listed, so a wait for
        // three devices would be met before the scan had done anything.
        w.control("scanButton")->click();
        QVERIFY(waitUntil([&w] { return w.scan->status() == tarvex::target::ScanStatus::completed; }, 15000));
        QVERIFY(waitUntil([&] { return w.bar->targetCards().size() == 3 && !card(1)->isAnswering(); }));
        // A card made anew is shown on the next turn of the loop.
        QVERIFY(waitUntil([&] {
            return card(1)->findChild<QLabel*>(QStringLiteral("targetCardNotAnswering"))->isVisible();
        }));
        QCOMPARE(card(1)->connectButton()->text(), QStringLiteral("TRY CONNECT"));
        QVERIFY(!card(1)->connectButton()->toolTip().isEmpty());
        // The neighbours must keep their state: one silent target does not mark the others.
        QVERIFY(card(0)->isAnswering() && card(2)->isAnswering());
        // isVisibleTo asks whether the label itself is hidden within the card, so the result does
        // not depend on whether the card is on screen yet.
        QVERIFY(!card(0)->findChild<QLabel*>(QStringLiteral("targetCardNotAnswering"))->isVisibleTo(card(0)));

        // Only connections are allowed again. The announcement stays off, so answering the probe
        // is enough to restore the card.
        w.target(2).refuseConnections(false);
        w.scanNow();
        // The list held three devices all along, so the count awaited in scanNow() proves nothing
        // here; this wait does.
        QVERIFY(waitUntil([&] { return card(1)->isAnswering(); }));
        QCOMPARE(card(1)->connectButton()->text(), QStringLiteral("CONNECT"));
    }

    void connectAllMakesOneLanePerTarget()
    {
        BarWindow w(3);
        w.scanNow();
        w.connectAll();
        // Connected targets leave the available list, so the title falls back and no cards remain.
        QCOMPARE(w.title(), QStringLiteral("TARGET CONTROLS"));
        QVERIFY(w.bar->targetCards().isEmpty());
        QVERIFY(waitUntil([&] { return w.snack() == QLatin1String("Connected to 3 targets"); }));
        for (int lane = 1; lane <= 3; ++lane) {
            // Asks the fake itself, so a lane that only looks connected on this side would not
            // pass.
            QVERIFY(w.target(lane).isLocked());
        }
    }

    // Each row names a tool button, the kit sign it must draw and the colour it takes once a lane
    // can be tested. The sign travels as an int and is cast back in the test.
    void theLaneTestToolbarDrawsTheKitsSigns_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("sign");
        QTest::addColumn<QColor>("ink");
        QTest::newRow("led") << QStringLiteral("testLedButton") << int(shell::KitIcon::lightbulb)
                             << QColor(0xFF, 0x98, 0x00);
        QTest::newRow("paper") << QStringLiteral("testPaperButton") << int(shell::KitIcon::page)
                               << QColor(0xFF, 0x98, 0x00);
        QTest::newRow("brightness") << QStringLiteral("brightnessButton") << int(shell::KitIcon::stars)
                                    << QColor(0x58, 0xA6, 0xFF);
        QTest::newRow("motor") << QStringLiteral("motorSettingsButton") << int(shell::KitIcon::tools)
                               << QColor(0xFF, 0x98, 0x00);
    }

    // Uses the toolbar alone, without a bar or targets. The lane exists from the start but is not
    // connected, so the test can see the buttons in both states.
    void theLaneTestToolbarDrawsTheKitsSigns()
    {
        QFETCH(QString, button);
        QFETCH(int, sign);
        QFETCH(QColor, ink);
        ControllerFixture fixture;
        fixture.lanes.addOrUpdateLane(1);
        bool connected = false;
        // The toolbar gets a way to make a runner, and the runner asks for its lanes through the
        // inner callback. Both capture by reference, so flipping connected later changes the
        // answer.
        LaneTestToolbar toolbar(fixture.lanes, [&] {
            return TargetTestRunner(
                *fixture.controller,
                [&] { return connected ? fixture.lanes.allLanes() : QList<LaneState>(); }, false);
        });
        toolbar.resize(400, 60);
        toolbar.show();
        QToolButton* tool = toolbar.button(button);
        QVERIFY(tool != nullptr);
        // Renders the icon to pixels, so sign and colour are compared together with a kit icon
        // drawn at the same size.
        const auto drawn = [tool] { return tool->icon().pixmap(QSize(24, 24)).toImage(); };
        // Greyed while no lane can be tested, in its own colour once one can; never a picture character.
        QVERIFY(tool->text().isEmpty());
        QCOMPARE(drawn(),
            shell::kitIcon(static_cast<shell::KitIcon>(sign), QColor(0x6E, 0x76, 0x81), 24)
                .pixmap(QSize(24, 24))
                .toImage());
        // Set before the lane changes, so that the runner already offers the lane when the toolbar
        // reacts to it.
        connected = true;
        fixture.lanes.setLaneConnected(1, true);
        QVERIFY(tarvex::test::waitUntil([&] { return toolbar.isToolbarEnabled(); }));
        QCOMPARE(drawn(),
            shell::kitIcon(static_cast<shell::KitIcon>(sign), ink, 24).pixmap(QSize(24, 24)).toImage());
        QVERIFY2(tarvex::test::shownPictureCharacters(toolbar).isEmpty(),
            qPrintable(tarvex::test::shownPictureCharacters(toolbar).join(QLatin1Char('|'))));
    }

    void controlsFollowTheModeTheLanesAndTheSelection()
    {
        BarWindow w(2);
        // With no lanes there is nothing to stop or select; the LED test stays in view but greyed.
        QVERIFY(!w.control("stopAllButton")->isVisible());
        QVERIFY(!w.control("selectAllLanesButton")->isVisible());
        QVERIFY(!w.control("testLedButton")->isEnabled());
        w.scanNow();
        w.connectAll();
        QVERIFY(w.control("stopAllButton")->isVisible());
        QVERIFY(w.control("quickStartAllButton")->isVisible());
        // Not wired: drawn greyed.
        QVERIFY(!w.control("quickStartAllButton")->isEnabled());
        // Both lanes are connected but idle, so there is nothing to pause yet.
        QVERIFY(!w.control("pauseAllButton")->isVisible());
        QVERIFY(w.control("testLedButton")->isEnabled());

        // Lane 2 alone gets a session, which gives the selection checks below one live and one
        // idle lane.
        w.startSession(2);
        QVERIFY(w.control("pauseAllButton")->isVisible());
        QVERIFY(w.control("skipSightAllButton")->isVisible());
        QVERIFY(!w.control("resumeAllButton")->isVisible());

        w.selectedLanes = { 1, 2 };
        w.bar->refresh();
        // The labels count the selected lanes, here two. Skip Sight All keeps its plain label even
        // so.
        QCOMPARE(w.control("testLedButton")->text(), QStringLiteral("Test LED (2)"));
        QCOMPARE(w.control("stopAllButton")->text(), QStringLiteral("Stop All (2)"));
        QCOMPARE(w.control("skipSightAllButton")->text(), QStringLiteral("Skip Sight All"));
        QCOMPARE(w.control("selectAllLanesButton")->text(), QStringLiteral("Clear (2)"));
        // Only the selected lanes count: lane 1 alone has nothing to pause.
        w.selectedLanes = { 1 };
        w.bar->refresh();
        QVERIFY(!w.control("pauseAllButton")->isVisible());

        // The click reaches the host callback, which the counter records once.
        w.control("stopAllButton")->click();
        QCOMPARE(w.stops, 1);
        // The label names the mode in force, not the one a click leads to: true reads Auto Zoom,
        // and after the toggle false reads Manual Zoom.
        QCOMPARE(w.control("zoomButton")->text(), QStringLiteral("Auto Zoom"));
        w.control("zoomButton")->click();
        w.bar->refresh();
        QCOMPARE(w.control("zoomButton")->text(), QStringLiteral("Manual Zoom"));

        // A relay covering both lanes takes away the practice controls, although the lanes stay
        // connected. The LED test remains.
        w.controller->controller->setCompetitionContext(competitionRelayOn({ 1, 2 }));
        w.bar->refresh();
        QVERIFY(!w.control("stopAllButton")->isVisible());
        QVERIFY(!w.control("clearShotsButton")->isVisible());
        QVERIFY(!w.control("quickStartAllButton")->isVisible());
        QVERIFY(w.control("testLedButton")->isVisible());
    }

    void everyControlWearsItsOwnSign()
    {
        // A practice range with a lane shooting its sighters shows the most controls at once; the
        // zoom and scan controls are also seen in their other state.
        BarWindow w(2);
        w.scanNow();
        w.connectAll();
        w.startSession(2);
        w.bar->refresh();
        // Fixed size and format, so that two images differ only by what is drawn in them.
        const auto signOf = [](QPushButton* button) {
            return button->icon().pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32);
        };
        QList<QImage> signs;
        QStringList names;
        for (QPushButton* button : w.slot->findChildren<QPushButton*>()) {
            // Passes over buttons that are hidden, unnamed or without an icon, as they have no
            // sign to compare.
            if (!button->isVisible() || button->objectName().isEmpty() || button->icon().isNull()) {
                continue;
            }
            signs.append(signOf(button));
            names.append(button->text());
        }
        // Set directly, not by a click, then the zoom button is taken a second time with its other
        // sign.
        w.autoZoom = false;
        w.bar->refresh();
        signs.append(signOf(w.control("zoomButton")));
        names.append(w.control("zoomButton")->text());
        // Proves that the session controls were really on show; without them the comparison could
        // pass on too few buttons.
        QVERIFY(names.contains(QStringLiteral("Pause All")) && names.contains(QStringLiteral("Skip Sight All")));
        QVERIFY(names.size() >= 13);
        // The shape alone: the red controls draw their sign in red.
        const auto alpha = [](const QImage& image) { return image.convertToFormat(QImage::Format_Alpha8); };
        // Compares each pair once, as b starts after a: 13 signs make 78 comparisons.
        for (qsizetype a = 0; a < signs.size(); ++a) {
            for (qsizetype b = a + 1; b < signs.size(); ++b) {
                QVERIFY2(alpha(signs[a]) != alpha(signs[b]),
                    qPrintable(QStringLiteral("%1 and %2 wear the same sign").arg(names[a], names[b])));
            }
        }
    }

    void ledTestOnALiveLaneAsksFirst()
    {
        BarWindow w(3);
        w.scanNow();
        w.connectAll();
        // Only lane 3 is live, so the question must name L3 although the test would go to all
        // three lanes.
        w.startSession(3);
        w.control("testLedButton")->click();
        QVERIFY(w.waitFor(QStringLiteral("liveSessionDialog")));
        QCOMPARE(w.find<QLabel>(QStringLiteral("liveSessionText"))->text(),
            QStringLiteral("L3 is mid-string. Run LED test anyway?"));
        QCOMPARE(
            w.find<QPushButton>(QStringLiteral("liveSessionRun"))->text(), QStringLiteral("RUN LED TEST"));
        // Nothing may be sent while the question is open.
        QCOMPARE(w.target(3).countReceived(QStringLiteral("{\"TEST\":14}")), 0);
        w.find<QPushButton>(QStringLiteral("liveSessionRun"))->click();
        QVERIFY(waitUntil([&] { return w.target(3).countReceived(QStringLiteral("{\"TEST\":14}")) == 1; }));
        QVERIFY(waitUntil([&] { return w.snack() == QLatin1String("LED test sent to 3 targets"); }));
        // The brightness line follows the test after the restore delay set in the fixture.
        QVERIFY(
            waitUntil([&] { return w.target(3).countReceived(QStringLiteral("{\"LED_BRIGHT\":75}")) == 1; }));
        // indexOf gives -1 for a missing line, which would count as earlier; the two waits above
        // have already shown that both lines arrived.
        const QStringList lines = w.target(3).receivedLines();
        QVERIFY(lines.indexOf(QStringLiteral("{\"TEST\":14}"))
            < lines.indexOf(QStringLiteral("{\"LED_BRIGHT\":75}")));
    }

    void paperTestCancelledOnALiveLaneSendsNothing()
    {
        BarWindow w(2);
        w.scanNow();
        w.connectAll();
        // Lane 1 is live and lane 2 idle, so both sides of a cancelled run can be checked.
        w.startSession(1);
        w.control("testPaperButton")->click();
        QVERIFY(w.waitFor(QStringLiteral("liveSessionDialog")));
        QCOMPARE(w.find<QLabel>(QStringLiteral("liveSessionTitle"))->text(),
            QStringLiteral("paper test during a live session?"));
        w.find<QPushButton>(QStringLiteral("liveSessionCancel"))->click();
        // An absence cannot be waited for, so the loop runs for 100 ms to let any line sent by
        // mistake arrive.
        tarvex::test::spinFor(100);
        QCOMPARE(w.target(1).countReceived(QStringLiteral("{\"TEST\":6}")), 0);
        QCOMPARE(w.target(2).countReceived(QStringLiteral("{\"TEST\":6}")), 0);
    }

    void clearShotsAsksThenReportsEveryTarget()
    {
        // Lane 2 never acknowledges the clear. Lanes 1 and 3 do, which gives the 2 cleared and 1
        // failed in the final message.
        BarWindow w(3, { 2 });
        w.scanNow();
        w.connectAll();
        w.control("clearShotsButton")->click();
        QVERIFY(w.waitFor(QStringLiteral("clearSavedShotsDialog")));
        QCOMPARE(w.find<QLabel>(QStringLiteral("clearSavedShotsText"))->text(),
            QStringLiteral(
                "This will delete ALL saved shots and session data from every connected target.\n\n"
                "This cannot be undone."));
        w.find<QPushButton>(QStringLiteral("clearSavedShotsConfirm"))->click();
        QVERIFY(waitUntil([&] { return w.snack() == QLatin1String("Cleared 2, failed 1 target"); }));
    }

    void refusedLockShowsConnectionFailed()
    {
        BarWindow w(1);
        // Replaces the grant set by the constructor, and must come before the connect click.
        w.target(1).setLockMode(FakeTarget::LockMode::refuse);
        w.scanNow();
        w.bar->targetCards().value(0)->connectButton()->click();
        QVERIFY(w.waitFor(QStringLiteral("connectionFailedDialog")));
        QVERIFY(w.find<QLabel>(QStringLiteral("connectionFailedText"))
                    ->text()
                    .startsWith(QStringLiteral("Target still locked by the previous session.")));
        // The failure is told in the dialog alone, with no snack bar message beside it.
        QVERIFY(w.snack().isEmpty());
        w.find<QPushButton>(QStringLiteral("connectionFailedOk"))->click();
        QVERIFY(waitUntil([&] { return w.find(QStringLiteral("connectionFailedDialog")) == nullptr; }));
    }

    void manualEntryAddsAnAvailableTarget()
    {
        // Starts with no fake targets, so the one card seen at the end can only come from the
        // manual entry.
        BarWindow w(0);
        // An empty result counts as a failure, so the test goes on only if the password was really
        // stored.
        QVERIFY(run(w.manualEntry.set(QStringLiteral("RO482")))->value.value_or(false));
        const auto typePassword = [&](const QString& text) {
            w.control("addManualButton")->click();
            QVERIFY(w.waitFor(QStringLiteral("advancedAccessDialog")));
            w.find<QLineEdit>(QStringLiteral("advancedAccessPassword"))->setText(text);
            w.find<QPushButton>(QStringLiteral("advancedAccessSubmit"))->click();
        };
        // The same letters in lower case are refused, so the comparison minds case.
        typePassword(QStringLiteral("ro482"));
        QVERIFY(waitUntil([&] { return w.snack() == QLatin1String("Incorrect password"); }));
        QVERIFY(w.find(QStringLiteral("addDeviceDialog")) == nullptr);

        typePassword(QStringLiteral("RO482"));
        QVERIFY(w.waitFor(QStringLiteral("addDeviceDialog")));
        auto* dialog = w.find<tarvex::target::AddDeviceDialog>(QStringLiteral("addDeviceDialog"));
        // 256 is beyond the range of an address part. The dialog stays open with its error, so the
        // next lines correct the same field and submit again.
        dialog->addressField()->setText(QStringLiteral("192.168.1.256"));
        dialog->submit();
        QCOMPARE(dialog->errorText(), QStringLiteral("Invalid IP address format"));
        dialog->addressField()->setText(QStringLiteral("127.0.0.9"));
        dialog->nameField()->setText(QStringLiteral("Lane 08"));
        dialog->submit();
        QVERIFY(waitUntil([&] { return w.bar->targetCards().size() == 1; }));
        TargetCard* card = w.bar->targetCards()[0];
        QCOMPARE(card->device().ip, QStringLiteral("127.0.0.9"));
        // The card shows 08 from the name that was typed, not the 9 that ends the address.
        QCOMPARE(card->findChild<QLabel*>(QStringLiteral("targetCardNumber"))->text(), QStringLiteral("08"));
        QVERIFY(!card->badge()->isEmpty());
        QCOMPARE(card->badge()->toolTip(), QStringLiteral("Range Network"));
    }

    // Last: the wrong-password limit holds for the whole process.
    void sixthWrongPasswordInARowIsRefused()
    {
        BarWindow w(0);
        QVERIFY(run(w.manualEntry.set(QStringLiteral("RO482")))->value.value_or(false));
        // Rounds 0 to 4 type a wrong password and round 5 the right one, so the last refusal comes
        // from the limit and not from the password.
        for (int i = 0; i < 6; ++i) {
            w.control("addManualButton")->click();
            QVERIFY(w.waitFor(QStringLiteral("advancedAccessDialog")));
            w.find<QLineEdit>(QStringLiteral("advancedAccessPassword"))
                ->setText(i < 5 ? QStringLiteral("XX000") : QStringLiteral("RO482"));
            w.find<QPushButton>(QStringLiteral("advancedAccessSubmit"))->click();
            // Waits until the old dialog is gone, so that the next round cannot find it in place
            // of its own.
            QVERIFY(waitUntil([&] { return w.find(QStringLiteral("advancedAccessDialog")) == nullptr; }));
            QVERIFY(waitUntil([&] { return !w.snack().isEmpty(); }));
            if (i < 5) {
                QCOMPARE(w.snack(), QStringLiteral("Incorrect password"));
                // Clears the message, or the next round's wait for a snack would be met at once by
                // this one.
                tarvex::shell::SnackBarMessenger::of(&w.window)->hideCurrent();
            }
        }
        // Only the beginning is compared, since the time left varies from run to run.
        QVERIFY(w.snack().startsWith(QStringLiteral("Too many attempts — try again in ")));
        QVERIFY(w.find(QStringLiteral("addDeviceDialog")) == nullptr);
    }
};

// The test class is declared in a .cpp with Q_OBJECT, so its moc file has to be included below the
// class for the program to link.
TARVEX_TEST_MAIN(tst_TargetControlsBar)

#include "tst_target_controls_bar.moc"
