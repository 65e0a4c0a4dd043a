/*
 * Drives the target console page from the outside, as a user would, and checks each action both on
 * screen and in what a fake target receives. Nearly every case starts the whole trainer app,
 * installs the secret store, opens the console from the start screen and then finds widgets by
 * object name; the last one builds the page alone with fixed lines. Because messages and screen
 * changes arrive through the event loop, results are mostly polled with waitUntil. Received lines
 * are cleared just before an action so that a count of one belongs to it. The password attempt
 * guard outlives a case, so it is replaced before each one.
 */
#include "target_maintenance_app.h"

#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "target/console/ui/motor_power_dialog.h"
#include "tests/support/picture_characters.h"
#include "tests/support/popped_menu.h"

#include <QAction>
#include <QListView>
#include <QPointer>
#include <QToolButton>

#include <algorithm>

namespace tst_target_console_from_start
{
// The tree's test helpers, not a module's own test namespace seen through a "using namespace".
namespace test = ::tarvex::test;

using namespace tarvex;
using namespace tarvex::test;
using target::console::TargetConsole;

// The helpers return a value instead of checking it themselves: QVERIFY leaves just the function
// it stands in, so the check has to be in the test slot to end the case.
class TstTargetConsoleFromStart : public QObject
{
    Q_OBJECT

    static QStringList shownRows(TargetConsole* console)
    {
        // Reads the model behind the list view, not the console's own lines, so the result
        // reflects the shots-only switch and the text filter.
        QAbstractItemModel* rows = console->findChild<QListView*>(QStringLiteral("consoleLines"))->model();
        QStringList lines;
        for (int row = 0; row < rows->rowCount(); ++row) {
            lines << rows->index(row, 0).data(Qt::UserRole).toString();
        }
        return lines;
    }

    // Returns whether the field was emptied by the send, which the cases take as the sign that the
    // console accepted the text. Refused text stays in the field and gives false.
    static bool typeCommand(TargetConsole* console, const QString& text)
    {
        auto* field = console->findChild<QLineEdit*>(QStringLiteral("consoleCommandField"));
        field->setText(text);
        QTest::mouseClick(
            console->findChild<QPushButton*>(QStringLiteral("consoleSendButton")), Qt::LeftButton);
        return field->text().isEmpty();
    }

    // The order inside the && matters: the password has to be entered before the panel can be
    // looked for, and a failed entry skips the lookup.
    static bool openAdminPanel(SoloTrainerApp& app, TargetConsole* console)
    {
        console->findChild<QAction*>(QStringLiteral("admin"))->trigger();
        return enterPassword(
                   app.shown(), maintenancePasswords().value(QStringLiteral("console_admin_password")))
            && test::shownOverlayContent(app.shown(), QStringLiteral("consoleAdminPanel")) != nullptr;
    }

private Q_SLOTS:
    // Wrong entries counted in one case would otherwise carry over and could hold off the right
    // password in a later one.
    void init() { shell::attemptGuard() = shell::AttemptGuard(); }
    // Qt calls this after a failed case too, so the app is taken down even when a QVERIFY returned
    // early.
    void cleanup() { test::endSoloTrainerApp(); }

    void theAdminPanelSendsItsCommandsAndOnlyNumbers()
    {
        SoloTrainerApp app;
        installSecretStore(true);
        solo::HomeScreen* screen = nullptr;
        TargetConsole* console = openConsoleFromStart(app, screen);
        QVERIFY(console != nullptr);
        // Start-up traffic is dropped here, so the counts below cover what the panel sends.
        app.target.clearReceived();

        QVERIFY(openAdminPanel(app, console));
        QVERIFY(waitUntil([&] { return shownSnackText(console) == QStringLiteral("Admin mode activated"); }));
        // The right text alone would also pass with the snack hidden behind the open panel, so its
        // place in the stacking is checked as well.
        QVERIFY(snackDrawnOnTop(console));
        QVERIFY(pressShown(app.shown(), QStringLiteral("adminBackupSettings")));
        QVERIFY(waitUntil(
            [&] { return app.target.countReceived(QStringLiteral(R"({"NONVOL_BACKUP":0})")) == 1; }));

        // The panel is opened again through the password, and the pointer is taken after that, so
        // the lookups below work on the panel now on screen.
        QVERIFY(openAdminPanel(app, console));
        QWidget* panel = test::shownOverlayContent(app.shown(), QStringLiteral("consoleAdminPanel"));
        // The close and the calibration rows' sends are the kit's painted signs, no characters.
        for (const QString& name : { QStringLiteral("adminPanelClose"),
                 QStringLiteral("adminCalSend_NORTH_X"), QStringLiteral("adminCalSend_WEST_Y") }) {
            const auto* button = panel->findChild<QPushButton*>(name);
            QVERIFY2(
                button != nullptr && button->text().isEmpty() && !button->icon().isNull(), qPrintable(name));
        }
        QCOMPARE(test::shownPictureCharacters(*panel), QStringList());
        // The position in the list is what goes out: index 12 is sent as NAME_ID 12 and reported
        // back as LANE12. Reordering the entries would change which name the target gets.
        panel->findChild<QComboBox*>(QStringLiteral("adminTargetName"))->setCurrentIndex(12);
        QVERIFY(pressShown(app.shown(), QStringLiteral("adminPanelSetName")));
        QVERIFY(
            waitUntil([&] { return app.target.countReceived(QStringLiteral(R"({"NAME_ID":12})")) == 1; }));
        QVERIFY(waitUntil(
            [&] { return shownSnackText(console) == QStringLiteral("Target name changed to LANE12"); }));

        // Baseline for the refused entries: the number of received lines must be the same after
        // both of them.
        const qsizetype before = app.target.receivedLines().size();
        auto* angle = panel->findChild<QLineEdit*>(QStringLiteral("adminAngleField"));
        // Pasted unchecked into the message, the first text would give {"ANGLE":12,5}, which is
        // not JSON, and the second {"ANGLE":1,"RESET":1}, which is valid and carries an extra
        // command. Both must stop at the field with the error text.
        for (const QString& typed : { QStringLiteral("12,5"), QStringLiteral(R"(1,"RESET":1)") }) {
            angle->setText(typed);
            QVERIFY(pressShown(app.shown(), QStringLiteral("adminSetAngle")));
            QVERIFY(panel->findChild<QLabel*>(QStringLiteral("adminAngleError"))->isVisible());
            QCOMPARE(panel->findChild<QLabel*>(QStringLiteral("adminAngleError"))->text(),
                QStringLiteral("Enter a number"));
        }
        // A line that should not come cannot be waited for, so the event loop runs for 100 ms to
        // let a stray one arrive before the count is compared.
        test::spinFor(100);
        QCOMPARE(app.target.receivedLines().size(), before);
        angle->setText(QStringLiteral("12.5"));
        QVERIFY(pressShown(app.shown(), QStringLiteral("adminSetAngle")));
        QVERIFY(
            waitUntil([&] { return app.target.countReceived(QStringLiteral(R"({"ANGLE":12.5})")) == 1; }));
        // An accepted angle empties its field, and the value goes out as the bare number 12.5, not
        // as a quoted string.
        QVERIFY(angle->text().isEmpty());
        auto* north = panel->findChild<QLineEdit*>(QStringLiteral("adminCal_NORTH_X"));
        north->setText(QStringLiteral("-3"));
        QVERIFY(pressShown(app.shown(), QStringLiteral("adminCalSend_NORTH_X")));
        QVERIFY(
            waitUntil([&] { return app.target.countReceived(QStringLiteral(R"({"NORTH_X":-3})")) == 1; }));
        // Unlike the angle, a calibration value stays in its field after sending.
        QCOMPARE(north->text(), QStringLiteral("-3"));

        // Outside the match modes that allow it, calibration is refused.
        QVERIFY(pressShown(app.shown(), QStringLiteral("adminCalibrateTarget")));
        // The outcome is read from the navigation: the console is no longer its top entry.
        QVERIFY(waitUntil([&] { return app.nav->top() != console; }));
    }

    // Follows the dialog through its states: a starting value before any echo, then the target's
    // value, then the user's own once the slider has moved, and last the send.
    void motorPowerFollowsTheTargetUntilTheSliderMoves()
    {
        SoloTrainerApp app;
        installSecretStore(true);
        solo::HomeScreen* screen = nullptr;
        TargetConsole* console = openConsoleFromStart(app, screen);
        QVERIFY(console != nullptr);
        // The bar's motor, copy and settings actions carry painted speedometer, copy and gear signs
        // in the page's ink, with their tooltips; emoji and text glyphs drew as small coloured
        // pictures or in the font's own weight there.
        const QList<std::pair<QString, shell::KitIcon>> barSigns { { QStringLiteral("consoleMotorPower"),
                                                                       shell::KitIcon::speedometer },
            { QStringLiteral("consoleCopy"), shell::KitIcon::copy },
            { QStringLiteral("consoleSettings"), shell::KitIcon::gear } };
        for (const auto& [name, sign] : barSigns) {
            auto* action = console->findChild<QAbstractButton*>(name);
            QVERIFY(action && action->text().isEmpty());
            // QIcon has no comparison of its own, so both icons are rendered at the button's icon
            // size and compared pixel by pixel. A different sign, colour or size fails.
            QCOMPARE(action->icon().pixmap(action->iconSize()).toImage(),
                shell::kitIcon(sign, shell::palette::text, action->iconSize().width())
                    .pixmap(action->iconSize())
                    .toImage());
        }
        QCOMPARE(console->findChild<QPushButton*>(QStringLiteral("consoleCopy"))->toolTip(),
            QStringLiteral("Copy all console output"));
        // Without an automatic reply the dialog stays in its waiting state until the case sends an
        // echo itself; a prompt answer could replace the waiting text before it is read.
        app.target.setEchoReply(std::nullopt);
        app.target.clearReceived();
        QTest::mouseClick(
            console->findChild<QPushButton*>(QStringLiteral("consoleMotorPower")), Qt::LeftButton);
        QVERIFY(
            enterPassword(app.shown(), maintenancePasswords().value(QStringLiteral("motor_power_password"))));
        // The cast gives null both when no such overlay is shown and when it is of another type,
        // so the one check below covers both.
        auto* dialog = qobject_cast<target::console::MotorPowerDialog*>(
            test::shownOverlayContent(app.shown(), QStringLiteral("motorPowerDialog")));
        QVERIFY(dialog != nullptr);
        auto* line = dialog->findChild<QLabel*>(QStringLiteral("motorPowerTarget"));
        QCOMPARE(line->text(), QStringLiteral("Waiting for Target (ECHO)..."));
        // 3 is what the dialog holds until the target has reported a value.
        QCOMPARE(dialog->value(), 3);
        // The value stands out in large bold type over the line below it.
        const QFontInfo figure(dialog->findChild<QLabel*>(QStringLiteral("motorPowerValue"))->font());
        // QFontInfo tells the size really used, in pixels, even where a font was set in points and
        // QFont would answer -1. With a 14 px line the figure must be at least 28 px.
        const QFontInfo body(line->font());
        QVERIFY2(figure.bold() && figure.pixelSize() >= 2 * body.pixelSize(),
            qPrintable(QStringLiteral("%1 px over %2 px").arg(figure.pixelSize()).arg(body.pixelSize())));
        // Opening the dialog asks the target for its state by itself, once.
        QVERIFY(waitUntil([&] { return app.target.countReceived(QStringLiteral(R"({"ECHO":1})")) == 1; }));

        // Starts from the usual reply and changes just the motor value, so the rest of the message
        // is what the console normally gets.
        Json echo = FakeTarget::defaultEchoReply();
        echo["MOTOR_PWM"] = 55;
        app.target.sendJson(echo);
        QVERIFY(waitUntil([&] { return line->text() == QStringLiteral("Current on Target: 55%"); }));
        QCOMPARE(dialog->value(), 55);
        // A value set from code counts as a move of the slider. When the next echo says 60, the
        // line follows but the dialog keeps 40. The line is waited for first, because it proves
        // the echo was handled before the value is compared.
        dialog->slider()->setValue(40);
        echo["MOTOR_PWM"] = 60;
        app.target.sendJson(echo);
        QVERIFY(waitUntil([&] { return line->text() == QStringLiteral("Current on Target: 60%"); }));
        QCOMPARE(dialog->value(), 40);
        app.target.clearReceived();
        QVERIFY(pressShown(app.shown(), QStringLiteral("motorPowerSend")));
        // More lines may follow, so at least two are awaited and the first two compared. The
        // setting has to precede the echo request, so that the target's answer can already reflect
        // the new power.
        QVERIFY(waitUntil([&] { return app.target.receivedLines().size() >= 2; }));
        QCOMPARE(app.target.receivedLines().mid(0, 2),
            (QStringList { QStringLiteral(R"({"MOTOR_PWM":40})"), QStringLiteral(R"({"ECHO":1})") }));
        QVERIFY(
            waitUntil([&] { return shownSnackText(console) == QStringLiteral("Motor power set to 40%"); }));
    }

    void theConsolePasswordIsHeldOffAfterFiveWrongEntries()
    {
        SoloTrainerApp app;
        installSecretStore(true);
        solo::HomeScreen* screen = nullptr;
        TargetConsole* console = openConsoleFromStart(app, screen);
        QVERIFY(console != nullptr);
        for (int attempt = 0; attempt < 5; ++attempt) {
            console->findChild<QAction*>(QStringLiteral("admin"))->trigger();
            // Each round types a different wrong text, from "not it 0" to "not it 4".
            QVERIFY(enterPassword(app.shown(), QStringLiteral("not it %1").arg(attempt)));
            QVERIFY(
                waitUntil([&] { return shownSnackText(console) == QStringLiteral("Incorrect password"); }));
            QVERIFY(snackDrawnOnTop(console));
            // The old prompt must be gone before the next round, or its field could be taken for
            // the new one.
            QVERIFY(waitUntil([&] { return shownPasswordField(app.shown()) == nullptr; }));
            // Every round shows the same words, so a snack left standing would satisfy the next
            // round's wait at once.
            shell::SnackBarMessenger::of(console)->hideCurrent();
        }
        // The sixth entry is the right password, which shows that the hold-off applies whatever is
        // typed.
        console->findChild<QAction*>(QStringLiteral("admin"))->trigger();
        QVERIFY(enterPassword(
            app.shown(), maintenancePasswords().value(QStringLiteral("console_admin_password"))));
        // The field is looked up afresh on every poll, as the prompt may be replaced meanwhile,
        // and the notice is searched beside it. Just the start of the text is compared because the
        // remaining time varies.
        QVERIFY(waitUntil([&] {
            QLineEdit* field = shownPasswordField(app.shown());
            auto* notice = field
                ? field->parentWidget()->findChild<QLabel*>(QStringLiteral("adminPasswordNotice"))
                : nullptr;
            return notice && notice->isVisible()
                && notice->text().startsWith(QStringLiteral("Too many attempts \u2014 try again in "));
        }));
        // findChild also finds hidden widgets, so this shows that the panel does not exist, not
        // merely that it is out of sight.
        QVERIFY(app.shown().findChild<QWidget*>(QStringLiteral("consoleAdminPanel")) == nullptr);
    }

    // Qt runs the case of the same name once per row, with init and cleanup around every run.
    void theSettingsMenuStandsOnItsOwnPanel_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280 x 800") << QSize(1280, 800);
        QTest::newRow("1920 x 1080") << QSize(1920, 1080);
    }

    // The console's settings menu hides the traffic behind it and opens inside the window.
    void theSettingsMenuStandsOnItsOwnPanel()
    {
        QFETCH(QSize, size);
        SoloTrainerApp app(size);
        installSecretStore(true);
        solo::HomeScreen* screen = nullptr;
        TargetConsole* console = openConsoleFromStart(app, screen);
        QVERIFY(console != nullptr);
        // Makes sure the window really took the requested size; otherwise the row would test the
        // menu against another one.
        QCOMPARE(app.shown().size(), size);
        auto* settings = console->findChild<QToolButton*>(QStringLiteral("consoleSettings"));
        QVERIFY(settings != nullptr);
        QVERIFY(waitUntil([&] { return settings->isVisible(); }));
        const test::PoppedMenu menu = test::popMenu(settings);
        QVERIFY(menu.opened);
        // 1.0 is the full share: any see-through part would bring it below and let the lines
        // behind show.
        QCOMPARE(menu.opaqueShare(), 1.0);
        QVERIFY(!menu.texts.isEmpty());
        // The window is mapped to global coordinates to match the menu's geometry. Touching an
        // edge is allowed: in a 1280 wide window at x 0, a menu 300 wide may start at x 980 at
        // most.
        const QRect window(app.shown().mapToGlobal(QPoint(0, 0)), app.shown().size());
        QVERIFY2(window.contains(menu.geometry),
            qPrintable(QStringLiteral("menu %1,%2 %3 x %4 in a window %5 x %6")
                           .arg(menu.geometry.x())
                           .arg(menu.geometry.y())
                           .arg(menu.geometry.width())
                           .arg(menu.geometry.height())
                           .arg(window.width())
                           .arg(window.height())));
    }

    void theConsoleLeadsBackToTheSoloScreen_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("the back arrow") << false;
        QTest::newRow("Escape in the command field") << true;
    }

    void theConsoleLeadsBackToTheSoloScreen()
    {
        QFETCH(bool, escape);
        SoloTrainerApp app;
        installSecretStore(true);
        solo::HomeScreen* screen = nullptr;
        TargetConsole* console = openConsoleFromStart(app, screen);
        QVERIFY(console != nullptr);
        // The page may be deleted on leaving. QPointer turns null then, where the plain pointer
        // would dangle.
        QPointer<TargetConsole> page(console);
        if (escape) {
            auto* field = console->findChild<QLineEdit*>(QStringLiteral("consoleCommandField"));
            field->setFocus();
            QTest::keyClick(field, Qt::Key_Escape);
        } else {
            auto* back = console->findChild<QPushButton*>(QStringLiteral("consoleBack"));
            QVERIFY(back != nullptr && back->isVisible());
            QCOMPARE(back->toolTip(), QStringLiteral("Back"));
            QTest::mouseClick(back, Qt::LeftButton);
        }
        QVERIFY(waitUntil([&] { return app.nav->top() == screen; }));
        // Both endings are accepted: the page is destroyed, or it lives on but is off the
        // navigation stack. The null test comes first so that a destroyed page is not looked up.
        QVERIFY(page.isNull() || app.nav->indexOf(page) < 0);
        // The practice and its link go on under the page that was left.
        QVERIFY(screen->controller().state.isConnected);
        // Opening the sheet shows that the screen takes clicks again, beyond merely being on top.
        QVERIFY(app.clickWhenShown(QStringLiteral("systemButton")));
        QVERIFY(test::shownOverlayContent(app.shown(), QStringLiteral("targetAdminSheet")) != nullptr);
    }

    // Last of the started cases: a practice that took a shot leaves the next start waiting.
    void theConsoleShowsTheTrafficAndSendsTypedCommands()
    {
        SoloTrainerApp app;
        installSecretStore(true);
        solo::HomeScreen* screen = nullptr;
        TargetConsole* console = openConsoleFromStart(app, screen);
        QVERIFY(console != nullptr);
        // The send is the kit's painted arrow, no character.
        const auto* send = console->findChild<QPushButton*>(QStringLiteral("consoleSendButton"));
        QVERIFY(send->text().isEmpty() && !send->icon().isNull());
        QCOMPARE(send->toolTip(), QStringLiteral("Send Command"));
        QCOMPARE(test::shownPictureCharacters(*console), QStringList());

        app.target.sendShot(1.5, -2.0, Json { { "shot", 1 }, { "score", 10 }, { "decimalScore", 10.4 } });
        // The card is awaited first because first() needs a non-empty list; its score is awaited
        // separately, as it may be filled in later than the position.
        QVERIFY(waitUntil([&] { return console->shotCards().size() == 1; }));
        QVERIFY(waitUntil([&] { return console->shotCards().first().score.has_value(); }));
        QCOMPARE(console->shotCards().first().x, 1.5);
        QCOMPARE(console->findChild<QLabel*>(QStringLiteral("consoleShotCount"))->text(),
            QStringLiteral("1 shots"));
        QVERIFY(console->findChild<QWidget*>(QStringLiteral("consoleShotCard")) != nullptr);

        QTest::mouseClick(
            console->findChild<QPushButton*>(QStringLiteral("consoleConsoleTab")), Qt::LeftButton);
        // Nothing has been switched yet, so these rows show that the console tab starts with shot
        // lines alone.
        const QStringList shots = shownRows(console);
        QVERIFY(!shots.isEmpty());
        for (const QString& line : shots) {
            QVERIFY2(target::console::isShotRelated(line), qPrintable(line));
        }
        // Turns the shots-only view off; otherwise the text filter below would search among shot
        // lines and find no other traffic.
        QTest::mouseClick(
            console->findChild<QPushButton*>(QStringLiteral("consoleShotsOnly")), Qt::LeftButton);
        // The filter ignores case: "echo" has to match lines with ECHO too, so each row is lowered
        // before the check.
        console->findChild<QLineEdit*>(QStringLiteral("consoleFilter"))->setText(QStringLiteral("echo"));
        const QStringList echoes = shownRows(console);
        QVERIFY(!echoes.isEmpty());
        for (const QString& line : echoes) {
            QVERIFY2(line.toLower().contains(QStringLiteral("echo")), qPrintable(line));
        }

        app.target.clearReceived();
        // The text is typed with spaces around it and counted at the target without them.
        QVERIFY(typeCommand(console, QStringLiteral(R"(  {"TEST":14} )")));
        QVERIFY(waitUntil([&] { return app.target.countReceived(QStringLiteral(R"({"TEST":14})")) == 1; }));
        // [1,2] is well-formed JSON but not an object, so it is refused like broken text and stays
        // in the field, which makes typeCommand return false.
        QVERIFY(!typeCommand(console, QStringLiteral("[1,2]")));
        QVERIFY(shownSnackText(console).startsWith(QStringLiteral("Invalid JSON: ")));
        // Leaves JSON mode, so a bare word such as STATUS is accepted and sent as typed.
        QTest::mouseClick(
            console->findChild<QPushButton*>(QStringLiteral("consoleModeButton")), Qt::LeftButton);
        QVERIFY(typeCommand(console, QStringLiteral("STATUS")));
        QVERIFY(waitUntil([&] { return app.target.countReceived(QStringLiteral("STATUS")) == 1; }));
        // Traffic that arrives meanwhile (a keep-alive, a reply) may follow the sent line.
        QVERIFY(waitUntil([&] {
            const QStringList lines = console->lines();
            return std::any_of(lines.cbegin(), lines.cend(),
                [](const QString& line) { return line.endsWith(QStringLiteral("Sent command: STATUS")); });
        }));
    }

    void copyingReportsTheLinesAndCharacters()
    {
        test::TestHome home;
        auto actions = std::make_shared<shell::test::RecordingSystemActions>();
        test::AppWindow window(QSize(1280, 800));
        TargetConsole::Inputs inputs;
        inputs.actions = actions;
        inputs.initialLines = { QStringLiteral("a"), QStringLiteral("bc"), QStringLiteral("def") };
        auto* console = new TargetConsole(inputs);
        // The window takes ownership of the page here, so it is not deleted by hand.
        window.window.setCentralWidget(console);
        console->copyAllLines();
        // The recorded list has one entry, so the lines are copied in a single write. The reported
        // count includes the line breaks: 1 + 2 + 3 characters and 2 breaks make 8, with no break
        // after the last line.
        QCOMPARE(actions->clipboard, QStringList { QStringLiteral("a\nbc\ndef") });
        QCOMPARE(shownSnackText(console), QStringLiteral("Copied 3 lines (8 chars) to clipboard"));
    }
};

TARVEX_TEST_MAIN(TstTargetConsoleFromStart)
} // namespace tst_target_console_from_start
#include "tst_target_console_from_start.moc"
