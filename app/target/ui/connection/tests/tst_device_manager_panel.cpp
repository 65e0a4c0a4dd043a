/*
 * Drives the device manager panel in a shown window and compares its texts, geometry and effects
 * with fixed expectations. Each test builds its own Panel fixture, may add loopback targets and
 * run a scan, and then opens the panel below an anchor widget. What the panel triggers comes back
 * through recording callbacks: ran and sent collect it as text, and closed turns true when the
 * panel's task ends. Targets and scan results have to be prepared before open(), which hands the
 * scan and the repository to the panel.
 */
#include "shell/ui/modal_overlay.h"
#include "shell/ui/snack_bar_messenger.h"
#include "target/connection/tests/loopback_scan.h"
#include "target/tests/task_runner.h"
#include "target/ui/connection/anchored_panel.h"
#include "target/ui/connection/device_manager_panel.h"
#include "target/ui/connection/saved_device_card.h"
#include "target/ui/connection/target_wifi_section.h"
#include "tests/support/drawn_contrast.h"
#include "tests/support/event_loop.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include "tests/support/test_runner.h"

using namespace tarvex::target;
using tarvex::shell::SnackBarMessenger;
using tarvex::target::test::LoopbackScan;
using tarvex::target::test::runTask;
using tarvex::test::spinFor;
using tarvex::test::waitUntil;

namespace
{

// net is declared before window and so is destroyed after it: widgets owned by the window go away
// while the scan and the repository still exist.
struct Panel {
    LoopbackScan net;
    QWidget window;
    QWidget* anchor = nullptr;
    QStringList ran;
    QStringList sent;
    bool closed = false;

    Panel()
    {
        window.resize(1200, 800);
        anchor = new QWidget(&window);
        anchor->setGeometry(700, 20, 200, 40);
        // A child widget counts as visible only while its window is shown, and the deletion test
        // picks its dialog by isVisible().
        window.show();
    }

    // The lambdas capture this and append to its lists, so a Panel must stay where it was built
    // for as long as its panel can call them. Without a connection sendCommand stays unset.
    DeviceManagerActions actions(bool connected)
    {
        DeviceManagerActions a;
        a.connect = [this](const QString& address, int port) {
            ran.append(QStringLiteral("connect ") + address + QLatin1Char(':') + QString::number(port));
        };
        a.disconnect = [this] { ran.append(QStringLiteral("disconnect")); };
        a.scan = [this] { ran.append(QStringLiteral("scan")); };
        if (connected) {
            a.sendCommand = [this](const QString& text) { sent.append(text); };
        }
        return a;
    }

    // Starts the panel's coroutine without waiting for its end, then spins the event loop for the
    // spinner to go. closed is set later, when the coroutine finishes.
    DeviceManagerPanel* open(DeviceManagerLink link = {})
    {
        // A test that has already called make() keeps its scan and the devices found by it; the
        // others get a new scan here.
        if (!net.scan) {
            net.make();
        }
        QCoro::connect(openDeviceManagerPanel(anchor, *net.scan, net.repo, link, actions(link.connected)),
            &window, [this] { closed = true; });
        // The coroutine runs up to its first suspension inside the call above, so the panel can be
        // looked up straight away.
        DeviceManagerPanel* panel = window.findChild<DeviceManagerPanel*>();
        waitUntil([panel] { return !panel->showsSpinner(); });
        return panel;
    }

    QString snack() { return SnackBarMessenger::of(&window)->currentText(); }

    // A missing label gives an empty string instead of a crash, so a comparison with non-empty
    // text also proves that the label exists.
    QString labelText(QWidget* in, const char* name)
    {
        auto* label = in->findChild<QLabel*>(QString::fromLatin1(name));
        return label ? label->text() : QString();
    }
};

// The saved network and the connected flag are set separately, so a test can describe a target
// that knows a router but has not joined it.
DeviceInfoPtr info(const QString& address, std::optional<QString> name,
    std::optional<QString> ssid = std::nullopt, bool staConnected = false)
{
    auto i = std::make_shared<DeviceInfo>();
    i->connectionIp = address;
    i->name = std::move(name);
    i->staSsid = std::move(ssid);
    i->staConnected = staConnected;
    return i;
}

} // namespace

// Qt Test runs each private slot as a test of its own. Since the fixtures are local variables, no
// device, command or message carries over from one test to the next.
class tst_DeviceManagerPanel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void notConnectedAndNothingLive()
    {
        Panel p;
        DeviceManagerPanel* panel = p.open();
        QVERIFY(panel);
        QCOMPARE(p.labelText(panel, "deviceManagerTitle"), QStringLiteral("Not Connected"));
        QVERIFY(panel->findChild<QWidget*>(QStringLiteral("deviceManagerAccessPoint")));
        QVERIFY(!panel->wifiSection()->isEnabledForm());
        QCOMPARE(p.labelText(panel->wifiSection(), "wifiSectionSubtitle"),
            QStringLiteral("Connect to device first"));
        QVERIFY(panel->showsEmptyMessage());
        QCOMPARE(p.labelText(panel, "deviceManagerEmpty"),
            QStringLiteral("No live devices found\nScan network to discover devices"));
        // Opened under the anchor, right edges together.
        QCOMPARE(panel->geometry().right(), p.anchor->geometry().right());
        // QRect::bottom() is the last row inside the rectangle: the anchor starts at 20 and is 40
        // high, so bottom() is 59. Adding 1 gives the first row below it, 60, and the gap of 4
        // puts the panel's top at 64.
        QCOMPARE(panel->geometry().top(), p.anchor->geometry().bottom() + 1 + 4);
    }

    void theAccessPointRowConnectsAfterClosing()
    {
        Panel p;
        DeviceManagerPanel* panel = p.open();
        QWidget* row = panel->findChild<QWidget*>(QStringLiteral("deviceManagerAccessPoint"));
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(20, 10));
        // The action is read after the panel has closed. Comparing the whole list also shows that
        // no scan or disconnect was recorded up to then.
        QVERIFY(waitUntil([&] { return p.closed; }));
        QCOMPARE(p.ran, QStringList({ "connect 192.168.109.109:10901" }));
    }

    void connectedWithoutInformationUsesTheAddress()
    {
        Panel p;
        // link.info is left unset, so the card has no target name to show and the title expected
        // below must come from elsewhere in the link.
        DeviceManagerLink link;
        link.connected = true;
        link.address = QStringLiteral("10.109.109.112");
        DeviceManagerPanel* panel = p.open(link);
        QCOMPARE(p.labelText(panel, "deviceManagerTitle"), QStringLiteral("Connected"));
        QVERIFY(!panel->findChild<QLabel*>(QStringLiteral("deviceManagerSubtitle")));
        QCOMPARE(p.labelText(panel, "connectedCardTitle"), QStringLiteral("Lane012"));
        QCOMPARE(p.labelText(panel, "connectedCardBadge"), QStringLiteral("DIRECT"));
        QCOMPARE(p.labelText(panel, "connectedCardSubtitle"), QStringLiteral("DIRECT - Lane012"));
        // The mode reads on its colour.
        auto* badge = panel->findChild<QLabel*>(QStringLiteral("connectedCardBadge"));
        // The rectangle is cut by 6 at the sides and 3 at top and bottom, which keeps the badge's
        // edge out of the measurement. A failure prints the measured contrast.
        const double onMode = tarvex::test::drawnContrastWithin(*badge, badge->rect().adjusted(6, 3, -6, -3));
        QVERIFY2(onMode >= 4.5, qPrintable(QString::number(onMode)));
    }

    void aLiveSavedTargetIsListedAndItsMenuMasksTheAddress()
    {
        Panel p;
        p.net.addTarget(QStringLiteral("127.0.0.5"), QStringLiteral("Lane 5"));
        p.net.make();
        // The scan runs to its end before the panel opens, so the device is already live when the
        // cards are first built.
        runTask(p.net.scan->startScan());
        DeviceManagerPanel* panel = p.open();
        QCOMPARE(panel->sectionTitles(), QStringList({ "Discovered" }));
        QCOMPARE(panel->cards().size(), 1);
        QVERIFY(panel->cards().first()->isLive());

        // This is a copy, so it stays valid even if the panel replaces its cards while the menu is
        // open.
        SavedDevice device = panel->cards().first()->device();
        panel->openDeviceMenu(device);
        QWidget* sheet = p.window.findChild<QWidget*>(QStringLiteral("deviceMenuSheet"));
        QVERIFY(sheet);
        QCOMPARE(p.labelText(sheet, "deviceMenuAddress"), QStringLiteral("*.*.*.*"));
        QVERIFY(sheet->findChild<QWidget*>(QStringLiteral("deviceMenuToggleDefault")));
        QWidget* toggle = sheet->findChild<QWidget*>(QStringLiteral("deviceMenuToggleDefault"));
        QTest::mouseClick(toggle, Qt::LeftButton, {}, QPoint(20, 10));
        QVERIFY(waitUntil([&] { return p.snack() == QStringLiteral("Lane 5 added to defaults"); }));
        // The first dereference unwraps the task's result, the arrow the device found by the
        // lookup. The message alone would not prove that the flag was stored.
        QVERIFY((*runTask(p.net.repo.findByIp(QStringLiteral("127.0.0.5"))))->isDefault);
    }

    void deletingAsksFirstAndATapOutsideKeepsTheDevice()
    {
        Panel p;
        p.net.addTarget(QStringLiteral("127.0.0.5"), QStringLiteral("Lane 5"));
        p.net.make();
        runTask(p.net.scan->startScan());
        DeviceManagerPanel* panel = p.open();
        const SavedDevice device = panel->cards().first()->device();

        panel->confirmDeleteDevice(device);
        QWidget* dialog = p.window.findChild<QWidget*>(QStringLiteral("deleteDeviceDialog"));
        QVERIFY(dialog);
        QCOMPARE(
            p.labelText(dialog, "deleteDeviceText"), QStringLiteral("Remove Lane 5 from saved devices?"));
        // The dialog sits two levels below the overlay; the cast and the check after it catch a
        // change in that nesting before the click is sent.
        auto* overlay = qobject_cast<tarvex::shell::ModalOverlay*>(dialog->parentWidget()->parentWidget());
        QVERIFY(overlay);
        QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(2, 2));
        // Something that must not happen cannot be waited for, so a fixed pause gives an unwanted
        // deletion time to show up.
        spinFor(100);
        QVERIFY(runTask(p.net.repo.findByIp(QStringLiteral("127.0.0.5"))).value_or(std::nullopt).has_value());

        panel->confirmDeleteDevice(device);
        QWidget* again = nullptr;
        // The dismissed dialog may still be a child of the window under the same name. Picking a
        // visible one keeps the click below from going to the old dialog.
        QVERIFY(waitUntil([&] {
            for (QWidget* w : p.window.findChildren<QWidget*>(QStringLiteral("deleteDeviceDialog"))) {
                if (w->isVisible()) {
                    again = w;
                }
            }
            return again != nullptr;
        }));
        again->findChild<QPushButton*>(QStringLiteral("deleteDeviceConfirm"))->click();
        QVERIFY(waitUntil([&] {
            return !runTask(p.net.repo.findByIp(QStringLiteral("127.0.0.5"))).value_or(std::nullopt);
        }));
        // The panel's list is waited for separately, as it may follow the repository with a delay.
        QVERIFY(waitUntil([&] { return panel->showsEmptyMessage(); }));
    }

    void theWifiFormSendsOneLineAndCloses()
    {
        Panel p;
        DeviceManagerLink link;
        link.connected = true;
        link.address = QStringLiteral("192.168.109.109");
        // A saved network with the connected flag false is the case that must read "Saved, not
        // connected".
        link.info = info(
            QStringLiteral("192.168.109.109"), QStringLiteral("Lane 1"), QStringLiteral("Club"), false);
        DeviceManagerPanel* panel = p.open(link);
        TargetWifiSection* wifi = panel->wifiSection();
        QVERIFY(wifi->isEnabledForm());
        QVERIFY(!wifi->isExpanded());
        wifi->toggleExpanded();
        QCOMPARE(wifi->statusLine()->text(), QStringLiteral("Target Wi-Fi: Club"));
        QCOMPARE(wifi->statusWord()->text(), QStringLiteral("Saved, not connected"));
        QCOMPARE(wifi->passwordField()->echoMode(), QLineEdit::Password);

        // A name made of spaces counts as empty: the form warns and sends nothing.
        wifi->ssidField()->setText(QStringLiteral("   "));
        wifi->sendButton()->click();
        QCOMPARE(p.snack(), QStringLiteral("Please enter SSID"));
        QCOMPARE(SnackBarMessenger::of(&p.window)->background(), QColor(0xFF, 0x98, 0x00));
        QVERIFY(p.sent.isEmpty());

        // Outer spaces are dropped and the inner one is kept, so "  Range Net " is sent as "Range
        // Net". An empty password is accepted and goes out as an empty string.
        wifi->ssidField()->setText(QStringLiteral("  Range Net "));
        wifi->passwordField()->setText(QString());
        wifi->sendButton()->click();
        // Comparing the complete list proves that exactly one command was sent, and that the
        // rejected attempt left none behind.
        QCOMPARE(p.sent,
            QStringList({ QStringLiteral(R"({"STA_SSID":"Range Net","STA_PWD":"","STA_REBOOT":1})") }));
        QCOMPARE(
            p.snack(), QStringLiteral("WiFi config sent! Device will reboot and connect to \"Range Net\""));
        QVERIFY(waitUntil([&] { return p.closed; }));
    }

    void withoutTargetInformationTheFormStillSends()
    {
        Panel p;
        DeviceManagerLink link;
        link.connected = true;
        link.address = QStringLiteral("192.168.109.109");
        DeviceManagerPanel* panel = p.open(link);
        TargetWifiSection* wifi = panel->wifiSection();
        wifi->toggleExpanded();
        QCOMPARE(wifi->statusLine()->text(), QStringLiteral("Target Wi-Fi: not set"));
        QCOMPARE(wifi->statusWord()->text(), QStringLiteral("No router saved yet"));
        wifi->ssidField()->setText(QStringLiteral("Club"));
        // Unlike the network name, the password must keep its outer spaces, since they can be part
        // of it.
        wifi->passwordField()->setText(QStringLiteral(" pass word "));
        wifi->sendButton()->click();
        QCOMPARE(p.sent,
            QStringList({ QStringLiteral(R"({"STA_SSID":"Club","STA_PWD":" pass word ","STA_REBOOT":1})") }));
    }
};

// The Q_OBJECT class is defined in a source file, so its moc output has to be included after it;
// otherwise the meta-object code would be missing at link time.
TARVEX_TEST_MAIN(tst_DeviceManagerPanel)
#include "tst_device_manager_panel.moc"
