/*
 * Opens the target admin sheet from a connected practice and checks its tests, its password gates
 * and the settings a deployment has to supply. Each step is judged by what the user sees, what the
 * practice log says and which lines the fake target received. Gated tools first ask for a
 * password, and the factory reset also needs a guard number from the preference file and a final
 * confirmation. One test starts no application and instead runs the README's setup script against
 * the preference file.
 */
#include "target_maintenance_app.h"

#include "platform/app_logger.h"
#include "shell/ui/app_dialog.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/readable_text.h"
#include "solo/views/solo_maintenance_tools.h"
#include "target/connection/keychain_secret_store.h"
#include "target/console/maintenance_password.h"
#include "tests/support/drawn_contrast.h"
#include "tests/support/picture_characters.h"
#include "tests/support/test_paths.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>

namespace tst_target_admin_from_start
{
// The tree's test helpers, not a module's own test namespace seen through a "using namespace".
namespace test = ::tarvex::test;

using namespace tarvex;
using namespace tarvex::test;

class TstTargetAdminFromStart : public QObject
{
    Q_OBJECT

    // From the start screen to the admin sheet of a connected practice.
    QWidget* openSheet(SoloTrainerApp& app, solo::HomeScreen*& screen)
    {
        // The guest's own LED level tells the screen's re-confirmations from the sheet's tests.
        screen = startSyncedPractice(app, [](players::Player& guest) {
            shell::HardwarePreferences hardware;
            hardware.ledBrightness = 40;
            guest.hardwarePreferences = hardware.toColumn();
        });
        // Failures are handed back as null for the calling test to check, because QVERIFY leaves
        // with a plain return that a function with a return value cannot use. The screen is passed
        // out by reference even when the sheet does not open.
        if (screen == nullptr) {
            return nullptr;
        }
        // Cleared before the sheet opens, so that what the sheet itself asks for on opening is
        // still counted by the tests.
        app.target.clearReceived();
        if (!app.clickWhenShown(QStringLiteral("systemButton"))) {
            return nullptr;
        }
        return test::shownOverlayContent(app.shown(), QStringLiteral("targetAdminSheet"));
    }

private Q_SLOTS:
    // The guard is reached through a function and is not part of the application object, so it
    // would carry wrong passwords from one test to the next. A fresh one before each test keeps
    // the order of the tests from mattering.
    void init() { shell::attemptGuard() = shell::AttemptGuard(); }
    void cleanup() { test::endSoloTrainerApp(); }

    // What the README tells a deployment to run files each password where the gates read it, and
    // its preference line gives the guard number the factory reset sends.
    void theReadmeProvisionsEachGateAndTheResetGuard()
    {
        test::TestHome home;
        QFile file(test::sourcePath(QStringLiteral("README.md")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString readme = QString::fromUtf8(file.readAll());
        const QString service = QString::fromLatin1(target::console::MaintenancePassword::kSecretService);
        // The gates and the key store each have a constant for the service name. They must be
        // equal, or a password filed as the README says would not be found.
        QCOMPARE(service, QString::fromLatin1(target::KeychainSecretStore::kDefaultService));
        using target::console::MaintenancePasswordKind;
        // Each kind has a key of its own, and the README must hold the full command for each. A
        // missing line is printed when the check fails.
        for (MaintenancePasswordKind kind :
            { MaintenancePasswordKind::targetAdmin, MaintenancePasswordKind::consoleAdmin,
                MaintenancePasswordKind::motorPower, MaintenancePasswordKind::devTool }) {
            const QString key = target::console::MaintenancePassword::secretKey(kind);
            const QString line
                = QStringLiteral("secret-tool store --label=\"Tarvex %1\" user %1 server %2 type plaintext")
                      .arg(key, service);
            QVERIFY2(readme.contains(line), qPrintable(line));
        }

        const QString guardKey = QString::fromLatin1(solo::kFactoryResetGuardKey);
        // indexOf() gives -1 when the text is missing, which the next check catches. The number
        // only has to be the README's example, as it is read back after the script has run.
        const qsizetype at = readme.indexOf(guardKey + QStringLiteral("=4711"));
        QVERIFY(at > 0);
        // The search goes backwards to the opening fence and forwards to the closing one, which
        // cuts out just the block that contains the guard line.
        const qsizetype start = readme.lastIndexOf(QStringLiteral("```sh\n"), at);
        const qsizetype end = readme.indexOf(QStringLiteral("```"), at);
        QVERIFY(start > 0 && end > at);
        // The opening fence and its line break are 6 characters. With start at 100 and end at 160
        // this takes 54 characters from 106 on.
        QString script = readme.mid(start + 6, end - start - 6);
        // Where this machine's preferences live: the README's ~/.config is the usual place.
        const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        // The script has to write where PreferenceStore reads, which need not be under the usual
        // path.
        script.replace(QStringLiteral("~/.config"), config);
        // The script runs once with no preference file and once with one that holds an old guard
        // number, a setting to be kept and a further section. A line merely added at the end would
        // land under [other] and leave the old number in force.
        for (const QString& before :
            { QString(),
                QStringLiteral("[General]\nconnection_mode=lan\n%1=1234\n\n[other]\na=1\n").arg(guardKey) }) {
            QFile::remove(PreferenceStore::defaultFilePath());
            if (!before.isEmpty()) {
                // QFile does not create missing directories, so the path is made first. The file
                // closes at the end of this block, which puts its text on disk before the shell
                // starts.
                QDir().mkpath(QFileInfo(PreferenceStore::defaultFilePath()).absolutePath());
                QFile seeded(PreferenceStore::defaultFilePath());
                QVERIFY(seeded.open(QIODevice::WriteOnly));
                seeded.write(before.toUtf8());
            }
            QProcess shell;
            shell.start(QStringLiteral("/bin/sh"), { QStringLiteral("-c"), script });
            // False also comes back when the shell could not be started, so the exit code is read
            // only for a process that has ended.
            QVERIFY(shell.waitForFinished(10000));
            QCOMPARE(shell.exitCode(), 0);
            // Comparing with an optional fails both for a wrong number and for none at all.
            QCOMPARE(solo::factoryResetGuardNumber(), std::optional<int>(4711));
            if (!before.isEmpty()) {
                QCOMPARE(
                    PreferenceStore().getString(QStringLiteral("connection_mode")), QStringLiteral("lan"));
            }
        }
        // The file goes away again, so the guard number does not stay behind.
        QFile::remove(PreferenceStore::defaultFilePath());
    }

    void theSheetTestsTheTargetAndOpensTheConsoleBehindItsPassword()
    {
        SoloTrainerApp app;
        // With true the gates find the passwords listed by maintenancePasswords(). The test that
        // passes false gets the notice that none has been set.
        installSecretStore(true);
        Json echo = FakeTarget::defaultEchoReply();
        // The reply is the usual echo with one value added, and it is set before the sheet opens
        // because the sheet asks for the total at once.
        echo["TOTAL_SHOTS"] = 12345;
        app.target.setReply(QStringLiteral("TOTAL_SHOTS"), echo);
        solo::HomeScreen* screen = nullptr;
        QWidget* sheet = openSheet(app, screen);
        QVERIFY(sheet != nullptr);
        QVERIFY(
            waitUntil([&] { return app.target.countReceived(QStringLiteral(R"({"TOTAL_SHOTS":0})")) == 1; }));
        auto* odometer = sheet->findChild<QLabel*>(QStringLiteral("shotOdometer"));
        QVERIFY(waitUntil([&] { return odometer->text() == QStringLiteral("Shot Odometer: 12,345"); }));

        QVERIFY(pressShown(app.shown(), QStringLiteral("adminTestPaper")));
        QVERIFY(waitUntil([&] { return app.target.countReceived(QStringLiteral(R"({"TEST":6})")) == 1; }));
        // One press writes two log entries: the raw command and its readable name.
        QCOMPARE(logCount(*screen, QStringLiteral(R"(Sent test command: {"TEST":6})")), 1);
        QCOMPARE(logCount(*screen, QStringLiteral("Sent command: Test Paper")), 1);

        // A wrong password: refused, nothing sent, the sheet stays.
        const qsizetype before = app.target.receivedLines().size();
        QVERIFY(pressShown(app.shown(), QStringLiteral("adminCommandConsole")));
        QVERIFY(enterPassword(app.shown(), QStringLiteral("C0nsole#92")));
        QVERIFY(waitUntil([&] { return shownSnackText(screen) == QStringLiteral("Incorrect password"); }));
        // The message belongs to the screen under the sheet, so being present is not enough: it
        // must also be drawn above the sheet to be seen.
        QVERIFY(snackDrawnOnTop(screen));
        test::spinFor(100);
        QCOMPARE(app.target.receivedLines().size(), before);
        QVERIFY(app.shown().findChild<QWidget*>(QStringLiteral("targetAdminSheet")) != nullptr);

        // The right one closes the sheet and opens the console.
        QVERIFY(pressShown(app.shown(), QStringLiteral("adminCommandConsole")));
        QVERIFY(enterPassword(
            app.shown(), maintenancePasswords().value(QStringLiteral("target_admin_password"))));
        // A null result means that the sheet is gone from the widget tree and not only hidden.
        QVERIFY(waitUntil(
            [&] { return app.shown().findChild<QWidget*>(QStringLiteral("targetAdminSheet")) == nullptr; }));
        target::console::TargetConsole* console = nullptr;
        // The assignment inside the condition keeps the console for the checks below. The cast
        // gives null for as long as another screen is on top.
        QVERIFY(waitUntil([&] {
            return (console = qobject_cast<target::console::TargetConsole*>(app.nav->top())) != nullptr;
        }));
        QVERIFY(console->lines().size() >= 2);
        // The console starts with the practice's log already in it, so the first lines of both are
        // the same.
        QCOMPARE(console->lines().first(), screen->controller().state.targetLog.lines().first());
    }

    void theLedTestFlashesThreeTimesAndEndsAtSeventyFive()
    {
        SoloTrainerApp app;
        installSecretStore(true);
        solo::HomeScreen* screen = nullptr;
        QVERIFY(openSheet(app, screen) != nullptr);
        // The clock notes each line with its time of arrival. It is set up before the press, so
        // that the first flash is not missed.
        LineClock clock(app.target);
        // The button leads with the kit's painted bulb, and its hourglass while the test runs.
        auto* led = app.shown().findChild<QPushButton*>(QStringLiteral("adminLedTest"));
        QVERIFY(led != nullptr);
        // QIcon has no comparison of its own, so both sides are drawn at 18 px and compared as
        // images.
        const auto drawn = [led](QIcon::Mode mode) { return led->icon().pixmap(18, 18, mode).toImage(); };
        const auto sign = [](shell::KitIcon icon, const QColor& ink) {
            return shell::kitIcon(icon, ink, 18).pixmap(18, 18).toImage();
        };
        QCOMPARE(led->text(), QStringLiteral("LED Test"));
        QCOMPARE(drawn(QIcon::Normal),
            sign(shell::KitIcon::lightbulb, shell::readableTextOn(shell::palette::primary)));
        // The signs on the sheet are painted icons, so its texts must hold no picture characters.
        // Any that are found are listed in the failure.
        const QStringList pictures = test::shownPictureCharacters(
            *app.shown().findChild<QWidget*>(QStringLiteral("targetAdminSheet")));
        QVERIFY2(pictures.isEmpty(), qPrintable(pictures.join(QLatin1Char('|'))));
        QVERIFY(pressShown(app.shown(), QStringLiteral("adminLedTest")));
        // The button is disabled for as long as the test runs, and that is also the sign that the
        // press has taken effect.
        QVERIFY(waitUntil([&] { return !led->isEnabled(); }));
        QCOMPARE(led->text(), QStringLiteral("Testing\u2026"));
        // While disabled, the button draws its icon in the disabled mode, so the expected
        // hourglass uses the ink for disabled text.
        QCOMPARE(drawn(QIcon::Disabled),
            sign(shell::KitIcon::hourglass, shell::disabledTextOn(shell::palette::border)));
        // The flashing alone takes over 3 seconds, hence the longer limit. This log entry marks
        // the end of the sequence.
        QVERIFY(waitUntil(
            [&] { return logCount(*screen, QStringLiteral(">> LED_BRIGHT:75 (test complete)")) == 1; },
            10000));
        QVERIFY(waitUntil([&] { return led->isEnabled(); }));
        QCOMPARE(led->text(), QStringLiteral("LED Test"));
        QCOMPARE(drawn(QIcon::Normal),
            sign(shell::KitIcon::lightbulb, shell::readableTextOn(shell::palette::primary)));
        const auto brightnessLines = [&] {
            QStringList lines;
            for (const auto& [ms, line] : clock.lines) {
                // The screen goes on confirming the guest's own level of 40 between the flashes.
                // Those lines are left out, or the sequence below would not match.
                if (line.contains(QStringLiteral("LED_BRIGHT"))
                    && line != QStringLiteral(R"({"LED_BRIGHT":40})")) {
                    lines << line;
                }
            }
            return lines;
        };
        // The log entry can appear before the last command has reached the target, so the lines
        // are awaited as well.
        QVERIFY(waitUntil([&] { return brightnessLines().size() >= 7; }));
        const QStringList brightness = brightnessLines();
        const QString off = QStringLiteral(R"({"LED_BRIGHT":0})");
        const QString on = QStringLiteral(R"({"LED_BRIGHT":75})");
        // Three pairs of off and on make six lines, and the closing 75 is the seventh, which is
        // why the list ends with two equal lines.
        QCOMPARE(brightness, (QStringList { off, on, off, on, off, on, on }));
        QCOMPARE(logCount(*screen, QStringLiteral("LED Test: flashing 0% \u2194 75% \u00D73")), 1);
        // From the first to the third off there are two full flashes, so 3000 ms means at least
        // 1500 ms for each on average.
        const QList<qint64> offTimes = clock.timesOf(off);
        QVERIFY2(offTimes.last() - offTimes.first() >= 3000,
            qPrintable(QString::number(offTimes.last() - offTimes.first())));
    }

    void targetNameAndFactoryResetFollowTheirGates()
    {
        SoloTrainerApp app;
        installSecretStore(true);
        // The number is stored as text but sent as a plain number: it arrives below as INIT with
        // 4321.
        PreferenceStore().setString(QString::fromLatin1(solo::kFactoryResetGuardKey), QStringLiteral("4321"));
        solo::HomeScreen* screen = nullptr;
        QVERIFY(openSheet(app, screen) != nullptr);
        const QString password = maintenancePasswords().value(QStringLiteral("target_admin_password"));

        QVERIFY(pressShown(app.shown(), QStringLiteral("adminSetTargetName")));
        QVERIFY(enterPassword(app.shown(), password));
        QComboBox* names = nullptr;
        QVERIFY(waitUntil([&] {
            return (names = app.shown().findChild<QComboBox*>(QStringLiteral("targetNameChoice"))) != nullptr;
        }));
        // The position in the list is the id that is sent: entry 0 is the default name, and
        // choosing position 12 sends NAME_ID 12.
        QCOMPARE(names->count(), 31);
        QCOMPARE(names->currentIndex(), 0);
        QCOMPARE(names->itemText(0), QStringLiteral("0 - TARVEX (Default)"));
        names->setCurrentIndex(12);
        QVERIFY(pressShown(app.shown(), QStringLiteral("setTargetNameConfirm")));
        QVERIFY(
            waitUntil([&] { return app.target.countReceived(QStringLiteral(R"({"NAME_ID":12})")) == 1; }));
        QCOMPARE(logCount(*screen, QStringLiteral("Sending NAME_ID command with value: 12")), 1);
        QWidget* sent = test::shownOverlayContent(app.shown(), QStringLiteral("targetNameSent"));
        QVERIFY(sent != nullptr);
        // Its bold line is drawn bold; the others read as written.
        for (QLabel* line : sent->findChildren<QLabel*>()) {
            const bool bold = line->text().startsWith(QStringLiteral("<b>"));
            // The format is set for each line and not left to QLabel, whose default guesses from
            // the text whether it is markup.
            QCOMPARE(line->textFormat(), bold ? Qt::RichText : Qt::PlainText);
        }
        QVERIFY(pressShown(app.shown(), QStringLiteral("targetNameSentOk")));

        // Cancelling the final confirmation sends nothing.
        QVERIFY(pressShown(app.shown(), QStringLiteral("adminFactoryReset")));
        {
            // The prompt's warning leads with the kit's painted warning sign in its red.
            QLabel* warning = nullptr;
            // The prompt is built after the press, so the label is looked up on each pass until it
            // is visible.
            QVERIFY(waitUntil([&] {
                warning = app.shown().findChild<QLabel*>(QStringLiteral("adminAuthenticationWarning"));
                return warning != nullptr && warning->isVisible();
            }));
            QCOMPARE(warning->text(),
                QStringLiteral("WARNING: This will reset all target settings to factory defaults!"));
            // The sign is a separate label next to the text and is found through their common
            // parent.
            auto* sign = warning->parentWidget()->findChild<QLabel*>(
                QStringLiteral("adminAuthenticationWarningSign"));
            QVERIFY(sign != nullptr && sign->isVisible() && sign->text().isEmpty());
            // The red is first adjusted to read on the dialog's background. The expected icon
            // needs the same adjusted ink, or the images would differ.
            const QColor ink
                = shell::readableInkOn(QColor(0xEF, 0x44, 0x44), shell::appDialogColours::background);
            QCOMPARE(sign->pixmap().toImage(),
                shell::kitIcon(shell::KitIcon::warning, ink, 18).pixmap(18, 18).toImage());
            QVERIFY2(test::shownPictureCharacters(*warning->parentWidget()).isEmpty(),
                qPrintable(test::shownPictureCharacters(*warning->parentWidget()).join(QLatin1Char('|'))));
        }
        QVERIFY(enterPassword(app.shown(), password));
        // After the cancel the reset starts over from the button, and the password is asked for
        // again.
        QVERIFY(pressShown(app.shown(), QStringLiteral("factoryResetFinalCancel")));
        QVERIFY(pressShown(app.shown(), QStringLiteral("adminFactoryReset")));
        QVERIFY(enterPassword(app.shown(), password));
        // The final, destructive answer is red and its words read on it.
        QAbstractButton* reset = nullptr;
        // The cancelled dialog's button can still exist under the same name, and a plain lookup
        // might return that one. Only a visible button is taken.
        QVERIFY(waitUntil([&] {
            for (QAbstractButton* shown :
                app.shown().findChildren<QAbstractButton*>(QStringLiteral("factoryResetFinalConfirm"))) {
                if (shown->isVisible()) {
                    reset = shown;
                }
            }
            return reset != nullptr;
        }));
        // The colour is read from the drawn button and not from its style, so it is what the user
        // really sees.
        const QImage resetFace = reset->grab().toImage();
        QCOMPARE(test::faceOf(test::pictureColoursWithin(resetFace, resetFace.rect())).name(),
            QStringLiteral("#d32f2f"));
        QVERIFY2(
            test::drawnContrast(*reset) >= 4.5, qPrintable(QString::number(test::drawnContrast(*reset))));
        QVERIFY(pressShown(app.shown(), QStringLiteral("factoryResetFinalConfirm")));
        // The command goes out only after the final confirmation and carries the guard number
        // stored at the start.
        QVERIFY(waitUntil([&] { return app.target.countReceived(QStringLiteral(R"({"INIT":4321})")) == 1; }));
        QVERIFY(test::shownOverlayContent(app.shown(), QStringLiteral("factoryResetSent")) != nullptr);
        QCOMPARE(logCount(*screen, QStringLiteral("Sent command: Factory Reset")), 1);
    }

    void withoutTheDeploymentsSettingsNothingPasses()
    {
        SoloTrainerApp app;
        installSecretStore(false);
        solo::HomeScreen* screen = nullptr;
        QVERIFY(openSheet(app, screen) != nullptr);
        // All three tools ask for the same password, so one missing entry closes each of them and
        // the notice is the same text for all.
        const QStringList gates { QStringLiteral("adminSetTargetName"), QStringLiteral("adminFactoryReset"),
            QStringLiteral("adminCommandConsole") };
        const QString provisioned = maintenancePasswords().value(QStringLiteral("target_admin_password"));
        const QString told
            = QStringLiteral("This installation has no password for this tool. A deployment sets it "
                             "in the system secret store: service \"tarvex\", key "
                             "\"target_admin_password\".");
        // The notice is looked for next to the visible password field. Null comes back when the
        // field, the notice or its visibility is missing, so the function can be polled while the
        // prompt is still being built.
        const auto shownNotice = [&app]() -> QLabel* {
            QLineEdit* field = shownPasswordField(app.shown());
            auto* notice = field
                ? field->parentWidget()->findChild<QLabel*>(QStringLiteral("adminPasswordNotice"))
                : nullptr;
            return notice && notice->isVisible() ? notice : nullptr;
        };
        app.target.clearReceived();
        // More entries than the guard lets through: none is a wrong password, so none is held off.
        for (int attempt = 0; attempt < 7; ++attempt) {
            // The remainder goes round the three tools, so the seventh entry is back at the first.
            // Entries 0 to 2 are empty and 3 to 6 use the password that would be right if it had
            // been set.
            QVERIFY(pressShown(app.shown(), gates[attempt % 3]));
            QVERIFY(enterPassword(app.shown(), attempt < 3 ? QString() : provisioned));
            QVERIFY(waitUntil([&] { return shownNotice() != nullptr && shownNotice()->text() == told; }));
            // The field is emptied after the attempt, and no snack message appears: the user is
            // told that no password is set, not that this one was wrong.
            QVERIFY(shownPasswordField(app.shown())->text().isEmpty());
            QVERIFY(shownSnackText(screen).isEmpty());
            QVERIFY(pressShown(app.shown(), QStringLiteral("adminPasswordCancel")));
            // The old prompt must be gone before the next round, or its field and notice could be
            // taken for those of the new one.
            QVERIFY(waitUntil([&] { return shownPasswordField(app.shown()) == nullptr; }));
        }
        // None of what lies behind the gates has opened: no list of names, no final question, and
        // the practice is still the top screen, so no console either.
        QVERIFY(app.shown().findChild<QComboBox*>(QStringLiteral("targetNameChoice")) == nullptr);
        QVERIFY(app.shown().findChild<QWidget*>(QStringLiteral("factoryResetFinal")) == nullptr);
        QCOMPARE(app.nav->top(), screen);
        // Other traffic may go on during the test, so the log need not be empty. Only the two
        // gated commands must be absent.
        for (const QString& line : app.target.receivedLines()) {
            QVERIFY2(!line.contains(QStringLiteral("NAME_ID")) && !line.contains(QStringLiteral("INIT")),
                qPrintable(line));
        }
    }

    void factoryResetWithoutTheGuardNumberSendsNothing()
    {
        SoloTrainerApp app;
        installSecretStore(true);
        solo::HomeScreen* screen = nullptr;
        QVERIFY(openSheet(app, screen) != nullptr);
        const QString password = maintenancePasswords().value(QStringLiteral("target_admin_password"));
        // The password is right and the prompt is passed, so the refusal that follows comes from
        // the missing guard number alone.
        QVERIFY(pressShown(app.shown(), QStringLiteral("adminFactoryReset")));
        QVERIFY(enterPassword(app.shown(), password));
        QVERIFY(waitUntil([&] {
            return shownSnackText(screen)
                == QStringLiteral("Factory reset is not configured on this installation.");
        }));
        QVERIFY(snackDrawnOnTop(screen));
        // The message is up by now. The extra 100 ms give a command sent after it time to arrive
        // before the lines are searched.
        test::spinFor(100);
        for (const QString& line : app.target.receivedLines()) {
            QVERIFY2(!line.contains(QStringLiteral("INIT")), qPrintable(line));
        }
        // Without the number the user is not even asked for the final confirmation.
        QVERIFY(app.shown().findChild<QWidget*>(QStringLiteral("factoryResetFinal")) == nullptr);

        // No typed password reached the logs or the preference file.
        AppLogger::flush();
        // The log was flushed first, so that entries still held in memory are searched too. A
        // failure prints the path of the file and not the password found in it.
        for (const QString& secret : maintenancePasswords()) {
            const QString holder = fileHolding(app.home.path(), secret);
            QVERIFY2(holder.isEmpty(), qPrintable(holder));
        }
    }
};

TARVEX_TEST_MAIN(TstTargetAdminFromStart)
} // namespace tst_target_admin_from_start
#include "tst_target_admin_from_start.moc"
