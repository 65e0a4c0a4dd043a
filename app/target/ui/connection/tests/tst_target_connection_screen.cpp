/*
 * Runs the connection screen and its controller against a fake tablet link, a loopback scan and
 * secrets kept in memory. Each test builds its own Tablet, sets what must be in place beforehand
 * (stored mode, password, link outcome) and then calls open(). From there it works the widgets,
 * mostly found by object name, or the screen's own openers, and reads the outcome from the
 * controller, the recorded link attempts, the preferences or the visible text. Most tests first
 * wait until the controller is no longer connecting, so that the attempt begun on opening does not
 * mix with what they do next.
 */
#include "platform/preference_store.h"
#include "shell/ui/snack_bar_messenger.h"
#include "target/connection/manual_entry_password.h"
#include "target/connection/tests/fake_tablet_link.h"
#include "target/connection/tests/loopback_scan.h"
#include "target/tests/task_runner.h"
#include "target/ui/connection/connection_mode_chip.h"
#include "target/ui/connection/target_connection_screen.h"
#include "tests/support/event_loop.h"
#include "tests/support/layout_check.h"
#include "tests/support/memory_secret_store.h"

#include "tests/support/test_runner.h"
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace tarvex::target;
using tarvex::PreferenceStore;
using tarvex::target::test::FakeTabletLink;
using tarvex::target::test::LoopbackScan;
using tarvex::target::test::runTask;
using tarvex::test::MemorySecretStore;
using tarvex::test::waitUntil;

namespace
{

// Everything one screen needs, declared in order of dependence: preferences takes its path from
// net, and manualEntry works on secrets. Members are destroyed in reverse order, so the window,
// and with it the screen it owns, goes before the link, the password and the preferences the
// screen was given.
struct Tablet {
    LoopbackScan net;
    PreferenceStore preferences { net.home.filePath(QStringLiteral("preferences.ini")) };
    MemorySecretStore secrets;
    ManualEntryPassword manualEntry { secrets };
    FakeTabletLink link;
    QWidget window;
    TargetConnectionScreen* screen = nullptr;
    int connected = 0;
    int back = 0;

    // Call it once per test, after the preferences, password and link outcome are set, because
    // opening the screen already puts the controller to work. The window is the screen's parent
    // and deletes it, so callers must not delete the returned pointer.
    TargetConnectionScreen* open()
    {
        if (!net.scan) {
            net.make();
        }
        window.resize(1000, 760);
        screen = new TargetConnectionScreen(
            link, *net.scan, preferences, manualEntry, [this] { ++connected; }, [this] { ++back; }, &window);
        // The window has no layout, so the screen is sized by hand; a test that resizes the window
        // later must repeat this line.
        screen->setGeometry(window.rect());
        window.show();
        waitUntil([this] { return screen->controller().isInitialised(); });
        return screen;
    }

    QString snack() { return tarvex::shell::SnackBarMessenger::of(&window)->currentText(); }

    // Finds a descendant of the window by object name, passes over hidden ones and returns null
    // when none is shown. Tests poll it for widgets that appear late and also use the null to
    // prove that a dialog is absent. The pointer lasts only as long as the widget, so look it up
    // again after the screen has changed.
    QWidget* visible(const char* name)
    {
        for (QWidget* w : window.findChildren<QWidget*>(QString::fromLatin1(name))) {
            if (w->isVisible()) {
                return w;
            }
        }
        return nullptr;
    }
};

} // namespace

class tst_TargetConnectionScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void directModeShowsTheDirectCardAndAnOfflineChip()
    {
        Tablet t;
        // This text has to reach the error card unchanged. No mode is stored in this test, so it
        // also pins direct as the mode used without a stored one.
        t.link.connectionError = QStringLiteral("No route to target");
        TargetConnectionScreen* screen = t.open();
        QVERIFY(waitUntil([&] { return !screen->controller().isConnecting(); }));
        QCOMPARE(screen->titleText(), QStringLiteral("Connect"));
        QVERIFY(screen->showsChip());
        QCOMPARE(screen->chip()->labelText(), QStringLiteral("OFFLINE"));
        QCOMPARE(screen->bodyKind(), QStringLiteral("direct"));
        QVERIFY(waitUntil([&] { return t.visible("directCardText") != nullptr; }));
        auto* text = qobject_cast<QLabel*>(t.visible("directCardText"));
        QVERIFY(text);
        QCOMPARE(text->text(),
            QStringLiteral(
                "Join the target Wi-Fi (TX10.9-LANExx), then tap Connect.\n192.168.109.109:10901"));
        QCOMPARE(screen->errorCardText(), QStringLiteral("No route to target"));
    }

    void rangeModeListsLanesAsTiles()
    {
        Tablet t;
        // The mode has to be stored before open(), where the screen is built on these preferences.
        t.preferences.setString(QStringLiteral("connection_mode"), QStringLiteral("range"));
        t.net.addTarget(QStringLiteral("127.0.0.2"), QStringLiteral("Lane 7"));
        t.net.addTarget(QStringLiteral("127.0.0.3"), QStringLiteral("LANE 112"));
        TargetConnectionScreen* screen = t.open();
        QCOMPARE(screen->titleText(), QStringLiteral("Select Lane"));
        // Waits for both the scan and any connection attempt to end, so the tiles are read from a
        // settled screen.
        QVERIFY(waitUntil(
            [&] { return !screen->controller().isScanning() && !screen->controller().isConnecting(); }));
        QCOMPARE(screen->bodyKind(), QStringLiteral("lanes"));
        // Titles are in upper case and a single-digit lane gets a leading zero: "Lane 7" becomes
        // "LANE 07", while "LANE 112" keeps its digits.
        QCOMPARE(screen->laneTitles(), QStringList({ "LANE 07", "LANE 112" }));
    }

    void nothingFoundOffersAnotherScan()
    {
        Tablet t;
        t.preferences.setString(QStringLiteral("connection_mode"), QStringLiteral("lan"));
        TargetConnectionScreen* screen = t.open();
        QVERIFY(waitUntil([&] { return !screen->controller().isScanning(); }));
        // The end of the scan and the appearance of the button are waited for separately, so a
        // failure tells which of the two did not happen.
        QVERIFY(waitUntil([&] { return t.visible("lanesScanAgainButton") != nullptr; }));
        auto* empty = qobject_cast<QLabel*>(t.visible("lanesEmptyText"));
        QVERIFY(empty);
        QCOMPARE(empty->text(), QStringLiteral("No lanes found"));
        QVERIFY(t.visible("lanesScanAgainButton"));
    }

    void theAdvancedCardNeedsThePassword()
    {
        Tablet t;
        // The password must exist before access is asked for; without one the screen shows a
        // message instead of the dialog.
        QVERIFY(*runTask(t.manualEntry.set(QStringLiteral("KT502"))));
        TargetConnectionScreen* screen = t.open();
        QVERIFY(waitUntil([&] { return !screen->controller().isConnecting(); }));

        screen->openAdvancedAccess();
        QWidget* dialog = t.visible("advancedAccessDialog");
        QVERIFY(dialog);
        // The same password in lower case must be refused, so the comparison has to respect case.
        dialog->findChild<QLineEdit*>(QStringLiteral("advancedAccessPassword"))
            ->setText(QStringLiteral("kt502"));
        dialog->findChild<QPushButton*>(QStringLiteral("advancedAccessSubmit"))->click();
        QVERIFY(waitUntil([&] { return t.snack() == QLatin1String("Incorrect password"); }));
        QVERIFY(!screen->showsAdvancedCard());

        screen->openAdvancedAccess();
        // The field is looked up again in the newly opened dialog; the pointer from the refused
        // try is not reused.
        QVERIFY(waitUntil([&] { return t.visible("advancedAccessDialog") != nullptr; }));
        auto* field = t.visible("advancedAccessDialog")
                          ->findChild<QLineEdit*>(QStringLiteral("advancedAccessPassword"));
        field->setText(QStringLiteral("KT502"));
        // Return in the field has to submit just as the button did in the refused try.
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(waitUntil([&] { return screen->showsAdvancedCard(); }));

        auto* address = screen->findChild<QLineEdit*>(QStringLiteral("manualAddressField"));
        auto* port = screen->findChild<QLineEdit*>(QStringLiteral("manualPortField"));
        QCOMPARE(address->text(), QStringLiteral("192.168.109.109"));
        // Spaces around the address must be dropped and an empty port must fall back to 10901, as
        // the recorded attempt below shows.
        address->setText(QStringLiteral(" 127.0.0.8 "));
        port->setText(QString());
        // Drops the attempt made on opening, so that first() below is the one caused by
        // manualConnect.
        t.link.attempts.clear();
        screen->findChild<QPushButton*>(QStringLiteral("manualConnect"))->click();
        QVERIFY(waitUntil([&] { return !t.link.attempts.isEmpty(); }));
        QCOMPARE(t.link.attempts.first(), qMakePair(QStringLiteral("127.0.0.8"), 10901));

        screen->findChild<QToolButton*>(QStringLiteral("advancedClose"))->click();
        QVERIFY(!screen->showsAdvancedCard());
    }

    // Before an operator has set the password, "Can't connect?" says where it is set; no dialog
    // asks for a password that cannot exist.
    void withoutAPasswordTheUserIsToldWhereToSetIt()
    {
        Tablet t;
        TargetConnectionScreen* screen = t.open();
        QVERIFY(waitUntil([&] { return !screen->controller().isConnecting(); }));
        QPushButton* help = nullptr;
        // The button is found by its visible text, so a change of wording makes this wait run out.
        // The search repeats until the button is shown.
        QVERIFY(waitUntil([&] {
            for (QPushButton* b : t.window.findChildren<QPushButton*>()) {
                if (b->isVisible() && b->text() == QLatin1String("Can't connect?")) {
                    help = b;
                }
            }
            return help != nullptr;
        }));
        help->click();
        QVERIFY(waitUntil([&] { return t.snack() == ManualEntryPassword::notSetText(); }));
        // Checked only after the message has appeared, when the press has been handled, so a
        // missing dialog is not just a late one.
        QVERIFY(t.visible("advancedAccessDialog") == nullptr);
        QVERIFY(!screen->showsAdvancedCard());
    }

    void theAdvancedCardSetsTheAccessPoint_data()
    {
        QTest::addColumn<QString>("typed");
        // The access point expected after saving: the trimmed entry when it is valid, and the
        // unchanged default when it is refused.
        QTest::addColumn<QString>("kept");
        QTest::addColumn<bool>("refused");
        QTest::newRow("loopback") << QStringLiteral("127.0.0.43") << QStringLiteral("127.0.0.43") << false;
        QTest::newRow("spaces around")
            << QStringLiteral(" 127.0.0.44 ") << QStringLiteral("127.0.0.44") << false;
        QTest::newRow("not an address")
            << QStringLiteral("999.1.1.1") << QStringLiteral("192.168.109.109") << true;
        QTest::newRow("empty") << QString() << QStringLiteral("192.168.109.109") << true;
    }

    // The password-opened Advanced Connection card keeps the target's access point: a valid address
    // is stored as display_access_point_ip and becomes the Direct card's and its CONNECT's; anything
    // else is refused on the error card and changes nothing.
    void theAdvancedCardSetsTheAccessPoint()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QFETCH(bool, refused);
        Tablet t;
        QVERIFY(*runTask(t.manualEntry.set(QStringLiteral("KT502"))));
        TargetConnectionScreen* screen = t.open();
        QVERIFY(waitUntil([&] { return !screen->controller().isConnecting(); }));
        screen->openAdvancedAccess();
        QVERIFY(waitUntil([&] { return t.visible("advancedAccessDialog") != nullptr; }));
        t.visible("advancedAccessDialog")
            ->findChild<QLineEdit*>(QStringLiteral("advancedAccessPassword"))
            ->setText(QStringLiteral("KT502"));
        t.visible("advancedAccessDialog")
            ->findChild<QPushButton*>(QStringLiteral("advancedAccessSubmit"))
            ->click();
        QVERIFY(waitUntil([&] { return screen->showsAdvancedCard(); }));

        QLineEdit* field = nullptr;
        // The cast passes null through, so the wait goes on while the field is not shown yet and
        // ends with a usable pointer.
        QVERIFY(waitUntil(
            [&] { return (field = qobject_cast<QLineEdit*>(t.visible("accessPointField"))) != nullptr; }));
        QCOMPARE(field->text(), QStringLiteral("192.168.109.109"));
        field->setText(typed);
        // From here on only a dial caused by the save may appear in the list, which both branches
        // below rely on.
        t.link.attempts.clear();
        qobject_cast<QPushButton*>(t.visible("accessPointSave"))->click();
        // Read without a wait: the controller must have taken or refused the value by the time
        // click() returns.
        QCOMPARE(screen->controller().accessPoint(), kept);
        // A saved access point is dialled at once; a refused one dials nothing.
        if (!refused) {
            QVERIFY(waitUntil([&] { return !t.link.attempts.isEmpty(); }));
            QCOMPARE(t.link.attempts.first(), qMakePair(kept, 10901));
            // Lets the dial started by the save finish before CONNECT is pressed further down.
            QVERIFY(waitUntil([&] { return !screen->controller().isConnecting(); }));
        } else {
            QVERIFY(t.link.attempts.isEmpty());
        }
        // A refused entry leaves the key without a value: the default shows in the controller but
        // is not written to the preferences.
        QCOMPARE(
            t.preferences.getString(QStringLiteral("display_access_point_ip")), refused ? QString() : kept);
        if (refused) {
            QVERIFY2(screen->errorCardText().contains(QStringLiteral("valid IPv4")),
                qPrintable(screen->errorCardText()));
        }
        QLabel* text = nullptr;
        QVERIFY(waitUntil(
            [&] { return (text = qobject_cast<QLabel*>(t.visible("directCardText"))) != nullptr; }));
        // Compares address and port in one go at the end of the text, so the "spaces around" row
        // also proves that the card shows the trimmed address.
        QVERIFY2(text->text().endsWith(kept + QStringLiteral(":10901")), qPrintable(text->text()));
        // The fake link opens no socket: a refused entry's CONNECT, aimed at the default access
        // point, is only recorded, never sent.
        t.link.attempts.clear();
        QPushButton* connectButton = nullptr;
        QVERIFY(waitUntil([&] {
            return (connectButton = qobject_cast<QPushButton*>(t.visible("directConnect"))) != nullptr;
        }));
        connectButton->click();
        QVERIFY(waitUntil([&] { return !t.link.attempts.isEmpty(); }));
        QCOMPARE(t.link.attempts.first(), qMakePair(kept, 10901));
    }

    void theModeDialogReadsWhole_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280 x 800") << QSize(1280, 800);
        QTest::newRow("1920 x 1080") << QSize(1920, 1080);
    }

    // Opened from the mode chip, each mode's title reads on one line and its explanation whole: the
    // dialog was narrower than the titles and its rows too short for the wrapped explanations.
    void theModeDialogReadsWhole()
    {
        QFETCH(QSize, size);
        Tablet t;
        TargetConnectionScreen* screen = t.open();
        // open() sets a size of its own, so the size under test can only be applied afterwards, to
        // the window and the screen both.
        t.window.resize(size);
        screen->setGeometry(t.window.rect());
        QVERIFY(waitUntil([&] { return !screen->controller().isConnecting(); }));
        QWidget* chip = t.visible("connectionModeChip");
        QVERIFY(chip);
        QTest::mouseClick(chip, Qt::LeftButton);
        QVERIFY(waitUntil([&] { return t.visible("connectionModeDialog") != nullptr; }));
        QWidget* dialog = t.visible("connectionModeDialog");
        // Gives the dialog time to settle its layout before its texts are measured.
        tarvex::test::spinFor(100);
        QStringList cut;
        for (const tarvex::test::LayoutFault& fault : tarvex::test::layoutFaults(t.window)) {
            // The check looks at the whole window, but only faults of widgets inside the dialog
            // count here. isAncestorOf is false for the dialog itself, and faults without a widget
            // are skipped.
            if (fault.widget && dialog->isAncestorOf(fault.widget)) {
                cut << fault.detail;
            }
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    }

    void theModeDialogSwitchesAndStoresTheMode()
    {
        Tablet t;
        TargetConnectionScreen* screen = t.open();
        QVERIFY(waitUntil([&] { return !screen->controller().isConnecting(); }));
        screen->openConnectionModeDialog();
        QWidget* dialog = t.visible("connectionModeDialog");
        QVERIFY(dialog);
        // The dialog marks the row of the mode in use through this property; with no mode stored,
        // that is the direct row.
        QVERIFY(dialog->findChild<QPushButton*>(QStringLiteral("connectionModeRow_DIRECT"))
                    ->property("current")
                    .toBool());
        dialog->findChild<QPushButton*>(QStringLiteral("connectionModeRow_LAN"))->click();
        QVERIFY(waitUntil([&] { return screen->controller().mode() == NetworkMode::lan; }));
        QCOMPARE(t.preferences.getString(QStringLiteral("connection_mode")), QStringLiteral("lan"));
        QCOMPARE(screen->titleText(), QStringLiteral("Select Lane"));
        // One switch must reset the link exactly once. The count runs from the start of the test,
        // so opening the screen or the dialog may not add to it.
        QCOMPARE(t.link.resets, 1);
    }

    void aSuccessfulConnectionCallsTheConnectedAction()
    {
        Tablet t;
        t.link.succeed = true;
        TargetConnectionScreen* screen = t.open();
        QVERIFY(waitUntil([&] { return t.connected == 1; }));
        // Not waited for: once the connected action has run, the connecting state must already be
        // over.
        QVERIFY(!screen->controller().isConnecting());
        // The back button must still call its action after a connection has been made.
        screen->findChild<QToolButton*>(QStringLiteral("targetConnectionBack"))->click();
        QCOMPARE(t.back, 1);
    }
};

TARVEX_TEST_MAIN(tst_TargetConnectionScreen)
#include "tst_target_connection_screen.moc"
