#include "target_maintenance_app.h"

#include "shell/ui/icon_kit.h"
#include "target/calibration/ui/calibration_face_view.h"
#include "target/calibration/ui/calibration_wizard.h"

#include <QAction>
#include <QCheckBox>
#include <QFontInfo>
#include <QLabel>
#include <QToolButton>

#include "tests/support/picture_characters.h"
#include "tests/support/popped_menu.h"
#include "tests/support/test_registry.h"

namespace tst_calibration_from_start
{
// The tree's test helpers, not a module's own test namespace seen through a "using namespace".
namespace test = ::tarvex::test;

using namespace tarvex;
using namespace tarvex::test;
using target::calibration::CalibrationFaceView;
using target::calibration::CalibrationWizard;
using target::console::TargetConsole;

class TstCalibrationFromStart : public QObject
{
    Q_OBJECT

    static bool openAdminPanel(SoloTrainerApp& app, TargetConsole* console)
    {
        console->findChild<QAction*>(QStringLiteral("admin"))->trigger();
        return enterPassword(app.shown(), maintenancePasswords().value(QStringLiteral("console_admin_password")))
            && test::shownOverlayContent(app.shown(), QStringLiteral("consoleAdminPanel")) != nullptr;
    }

    // From the start screen through the console's admin panel to the wizard.
    static CalibrationWizard* openWizard(SoloTrainerApp& app, solo::HomeScreen*& screen)
    {
        installSecretStore(true);
        TargetConsole* console = openConsoleFromStart(app, screen);
        if (console == nullptr || !openAdminPanel(app, console)
            || !pressShown(app.shown(), QStringLiteral("adminCalibrateTarget"))) {
            return nullptr;
        }
        CalibrationWizard* wizard = nullptr;
        waitUntil([&] { return (wizard = qobject_cast<CalibrationWizard*>(app.nav->top())) != nullptr; });
        return wizard;
    }

    static CalibrationFaceView* face(CalibrationWizard* wizard)
    {
        CalibrationFaceView* view = wizard->findChild<CalibrationFaceView*>(QStringLiteral("calibrationFace"));
        return view != nullptr && view->isVisible() ? view : nullptr;
    }

    // The kit's sign drawn before a wizard line, as the line's sign label shows it; none when the
    // line has no sign or it is not shown.
    static QImage shownSign(QWidget* root, const QString& name)
    {
        for (QLabel* label : root->findChildren<QLabel*>(name + QStringLiteral("Sign"))) {
            if (label->isVisible() && label->text().isEmpty()) {
                return label->pixmap().toImage();
            }
        }
        return {};
    }

    static QImage kitSign(shell::KitIcon sign, const QColor& ink)
    {
        return shell::kitIcon(sign, ink, 16).pixmap(16, 16).toImage();
    }

    static QString shownText(QWidget* root, const QString& name)
    {
        for (QLabel* label : root->findChildren<QLabel*>(name)) {
            if (label->isVisible()) {
                return label->text();
            }
        }
        return {};
    }

    // A shot the fake target reports at a wizard-frame position (the link turns y downward).
    static void report(SoloTrainerApp& app, QPointF at) { app.target.sendShot(at.x(), -at.y()); }

private Q_SLOTS:
    void init() { shell::attemptGuard() = shell::AttemptGuard(); }
    void cleanup()
    {
        forgetStoredSessions();
        test::endSoloTrainerApp();
    }

    void marksOnTheFaceBecomeTheSensorAndDopplerCommands()
    {
        SoloTrainerApp app;
        solo::HomeScreen* screen = nullptr;
        CalibrationWizard* wizard = openWizard(app, screen);
        QVERIFY(wizard != nullptr);
        QCOMPARE(wizard->findChild<QLabel*>(QStringLiteral("calibrationStepLabel"))->text(), QStringLiteral("Step 1 of 4"));
        Json echo = FakeTarget::defaultEchoReply();
        echo["DOPPLER"] = 55.0;
        app.target.sendJson(echo);
        QVERIFY(waitUntil([&] {
            return screen->controller().connection()->deviceInfo()
                && screen->controller().connection()->deviceInfo()->doppler == std::optional<double>(55.0);
        }));
        wizard->findChild<QCheckBox*>(QStringLiteral("calibrationIncludeDoppler"))->setChecked(true);
        QVERIFY(waitUntil([&] { return shownText(wizard, QStringLiteral("calibrationCurrentDoppler")) == QStringLiteral("Current DOPPLER: 55.0"); }));
        app.target.clearReceived();
        QVERIFY(pressShown(*wizard, QStringLiteral("calibrationStart")));
        QVERIFY(waitUntil([&] { return app.target.countReceived(QStringLiteral(R"({"INIT":1})")) == 1; }));
        QVERIFY(waitUntil([&] { return shownSnackText(wizard) == QStringLiteral("Previous calibration reset. Fire shot 1 when ready."); }));
        QCOMPARE(wizard->step(), 1);
        QCOMPARE(shownText(wizard, QStringLiteral("calibrationPhaseBadge")), QStringLiteral("Phase 1: Sensor Calibration"));
        QCOMPARE(shownText(wizard, QStringLiteral("calibrationAimText")), QStringLiteral("Aim at TOP-LEFT area"));

        // Each hole is where a whole pixel of the face lies; the target reports it 1 mm to the left
        // (the centre's error, so the sensors agree) and, in the white ring, 1 mm further out.
        CalibrationFaceView* view = nullptr;
        QVERIFY(waitUntil([&] { return (view = face(wizard)) != nullptr; }));
        const QList<QPointF> aims { { -30, -30 }, { 30, -30 }, { 30, 30 }, { -30, 30 }, { 0, 0 }, { 0, -50 }, { 50, 0 },
            { 0, 50 }, { -50, 0 } };
        QList<QPoint> taps;
        QList<QPointF> holes;
        for (qsizetype i = 0; i < aims.size(); ++i) {
            QPointF hole = view->millimetresAt(view->pixelsAt(aims[i].x(), aims[i].y()).toPoint());
            taps.append(view->pixelsAt(hole.x(), hole.y()).toPoint());
            holes.append(hole);
        }
        // The white-ring holes read further out, measured from the corrected centre, by what makes
        // the Part's case exact: +1.0 mm at a 50.0 mm radius is +4.0, so at the holes' mean radius g
        // the reading is 4 * (g / 100)^2 mm out.
        double meanRadius = 0.0;
        for (qsizetype i = 5; i < aims.size(); ++i) {
            meanRadius += std::hypot(holes[i].x(), holes[i].y()) / 4.0;
        }
        const double radialError = 4.0 * (meanRadius / 100.0) * (meanRadius / 100.0);
        for (qsizetype i = 0; i < aims.size(); ++i) {
            QPointF reported = holes[i] - QPointF(1.0, 0.0);
            if (i >= 5) {
                const double radius = std::hypot(holes[i].x(), holes[i].y());
                // The same bias as every other shot: the centre's correction carries it back.
                reported = holes[i] * ((radius + radialError) / radius) - QPointF(1.0, 0.0);
            }
            report(app, reported);
            QVERIFY(waitUntil([&] { return wizard->capture().shotsReceived() == i + 1; }));
        }
        QCOMPARE(shownText(wizard, QStringLiteral("calibrationShotHeading")), QStringLiteral("All 9 shots received!"));
        QVERIFY(shownText(wizard, QStringLiteral("calibrationShotRow1")).contains(QStringLiteral("1. Top-Left: (")));
        // A received shot's tick is the kit's painted sign in its phase's colour: green for the
        // sensor shots, purple for the white-ring ones.
        QVERIFY(shownText(wizard, QStringLiteral("calibrationShotRow1")).startsWith(QStringLiteral("1. ")));
        QCOMPARE(shownSign(wizard, QStringLiteral("calibrationShotRow1")),
            kitSign(shell::KitIcon::check, QColor(0x2E, 0x7D, 0x32)));
        QCOMPARE(shownSign(wizard, QStringLiteral("calibrationShotRow6")),
            kitSign(shell::KitIcon::check, QColor(0x7B, 0x1F, 0xA2)));
        QVERIFY2(test::shownPictureCharacters(*wizard).isEmpty(),
            qPrintable(test::shownPictureCharacters(*wizard).join(QLatin1Char('|'))));
        // A tenth shot changes nothing.
        report(app, { 5, 5 });
        test::spinFor(150);
        QCOMPARE(wizard->capture().shotsReceived(), 9);

        QVERIFY(pressShown(*wizard, QStringLiteral("calibrationNextMark")));
        QCOMPARE(wizard->step(), 2);
        for (qsizetype i = 0; i < aims.size(); ++i) {
            QVERIFY(waitUntil([&] { return (view = face(wizard)) != nullptr; }));
            QTest::mouseClick(view, Qt::LeftButton, {}, taps[i]);
            QVERIFY(waitUntil([&] { return wizard->capture().shots()[i].isMarked(); }));
            if (i == 0) {
                const double before = *wizard->capture().shots()[0].markedX;
                QVERIFY(pressShown(*wizard, QStringLiteral("calibrationNudgeRight")));
                QVERIFY(waitUntil([&] { return std::abs(*wizard->capture().shots()[0].markedX - before - 0.1) < 1e-9; }));
                QVERIFY(pressShown(*wizard, QStringLiteral("calibrationNudgeLeft")));
                QVERIFY(waitUntil([&] { return std::abs(*wizard->capture().shots()[0].markedX - before) < 1e-9; }));
            }
            if (i < aims.size() - 1) {
                QVERIFY(pressShown(*wizard, QStringLiteral("calibrationNextShot")));
            }
        }
        for (qsizetype i = 0; i < 5; ++i) {
            QVERIFY2(std::abs(wizard->capture().shots()[i].errorX() - 1.0) < 0.02, qPrintable(QString::number(i)));
            QVERIFY(std::abs(wizard->capture().shots()[i].errorY()) < 0.02);
        }
        QVERIFY(pressShown(*wizard, QStringLiteral("calibrationConfirmMarkings")));
        QVERIFY(pressShown(app.shown(), QStringLiteral("calibrationConfirmDialogConfirm")));
        QVERIFY(waitUntil([&] { return wizard->step() == 3; }));
        QVERIFY(shownText(wizard, QStringLiteral("calibrationSensorMessage")).contains(QStringLiteral("Global bias detected")));
        // The sensor verdict leads with the kit's painted warning (sensor by sensor) or tick, in its
        // box's colour; the adjusted Doppler keeps its plain arrows.
        const bool perSensor = wizard->capture().result()->sensorSpecific;
        QCOMPARE(shownSign(wizard, QStringLiteral("calibrationSensorMessage")),
            perSensor ? kitSign(shell::KitIcon::warning, QColor(0xEF, 0x6C, 0x00))
                      : kitSign(shell::KitIcon::check, QColor(0x2E, 0x7D, 0x32)));
        QVERIFY(shownText(wizard, QStringLiteral("calibrationDopplerMessage"))
                    .startsWith(QStringLiteral("\u21C5 ")));
        QVERIFY2(test::shownPictureCharacters(*wizard).isEmpty(),
            qPrintable(test::shownPictureCharacters(*wizard).join(QLatin1Char('|'))));

        app.target.clearReceived();
        QPointer<CalibrationWizard> alive(wizard);
        QVERIFY(pressShown(*wizard, QStringLiteral("calibrationApply")));
        // The solo screen re-confirms the player's hardware settings 2.5 s after the connect and may
        // do so amid the calibration commands (they are not locked against each other); a slow
        // machine puts that moment here.
        const auto calibrationLines = [&] {
            QStringList lines = app.target.receivedLines();
            lines.removeIf([](const QString& line) {
                return line.startsWith(QStringLiteral("{\"LED_BRIGHT\":"))
                    || line.startsWith(QStringLiteral("{\"PAPER_"))
                    || line.startsWith(QStringLiteral("{\"STEP_"));
            });
            return lines;
        };
        QVERIFY(waitUntil([&] { return calibrationLines().size() >= 9; }));
        QCOMPARE(calibrationLines().mid(0, 9),
            (QStringList { R"({"NORTH_X":-1})", R"({"NORTH_Y":1})", R"({"EAST_X":-1})", R"({"EAST_Y":1})",
                R"({"SOUTH_X":-1})", R"({"SOUTH_Y":1})", R"({"WEST_X":-1})", R"({"WEST_Y":1})", R"({"DOPPLER":59.0})" }));
        QVERIFY(waitUntil([&] { return alive.isNull() || app.nav->top() != alive; }));
        QVERIFY(waitUntil([&] { return shownSnackText(app.nav->top()) == QStringLiteral("Sensor and Doppler calibration applied"); }));

        // The sink went with the wizard: the next shot reaches the solo screen.
        QVERIFY(!screen->controller().state.lastShot.has_value() || screen->controller().state.lastShot->x != 7.0);
        report(app, { 7, 1 });
        QVERIFY(waitUntil([&] {
            return screen->controller().state.lastShot.has_value() && screen->controller().state.lastShot->x == 7.0;
        }));
    }

    void theWizardStandsInTheLightThemeWithALegibleReset()
    {
        SoloTrainerApp app;
        solo::HomeScreen* screen = nullptr;
        CalibrationWizard* wizard = openWizard(app, screen);
        QVERIFY(wizard);
        auto* reset = wizard->findChild<QPushButton*>(QStringLiteral("calibrationResetFactory"));
        QVERIFY(reset && reset->isVisible() && reset->isEnabled());
        spinFor(300);
        const QImage drawn = app.shown().grab().toImage();
        const QColor ground = drawn.pixelColor(wizard->mapTo(&app.shown(), QPoint(wizard->width() / 2, wizard->height() - 4)));
        QVERIFY2(ground.lightness() > 200, qPrintable(ground.name()));
        // Outlined in red on that ground: inside the outline lies the ground, and the words are red.
        const QRect button(reset->mapTo(&app.shown(), QPoint(0, 0)), reset->size());
        QCOMPARE(drawn.pixelColor(button.left() + 4, button.top() + 4).name(), ground.name());
        int red = 0;
        for (int y = button.top() + 2; y < button.bottom() - 2; ++y) {
            for (int x = button.left() + 2; x < button.right() - 2; ++x) {
                const QColor c = drawn.pixelColor(x, y);
                red += c.red() > 150 && c.green() < 110 && c.blue() < 110;
            }
        }
        QVERIFY2(red > 20, qPrintable(QString::number(red)));

        // The preparation's tuning sign is large and the bar's title stands over the body text.
        const QFontInfo body(
            wizard->findChild<QLabel*>(QStringLiteral("calibrationRequirementConnected"))->font());
        // The connected target's tick is the kit's painted sign in the wizard's ink.
        QCOMPARE(shownText(wizard, QStringLiteral("calibrationRequirementConnected")),
            QStringLiteral("Target connected"));
        QCOMPARE(shownSign(wizard, QStringLiteral("calibrationRequirementConnected")),
            kitSign(shell::KitIcon::check, wizard->palette().color(QPalette::WindowText)));
        // The sign is the kit's painted gear in the wizard's ink, not a text glyph.
        const QLabel* signLabel = wizard->findChild<QLabel*>(QStringLiteral("calibrationWizardIcon"));
        QVERIFY(signLabel->text().isEmpty());
        const QImage sign = signLabel->pixmap().toImage();
        QVERIFY2(sign.height() >= 3 * body.pixelSize(),
            qPrintable(QStringLiteral("%1 px over %2 px").arg(sign.height()).arg(body.pixelSize())));
        QCOMPARE(sign,
            shell::kitIcon(shell::KitIcon::gear, wizard->palette().color(QPalette::WindowText), sign.width())
                .pixmap(sign.width(), sign.height())
                .toImage());
        const QLabel* title = nullptr;
        for (const QLabel* label : wizard->findChildren<QLabel*>()) {
            if (label->text() == QStringLiteral("Target Calibration")) {
                title = label;
            }
        }
        QVERIFY(title);
        const QFontInfo heading(title->font());
        QVERIFY2(heading.bold() && heading.pixelSize() > body.pixelSize(),
            qPrintable(QStringLiteral("%1 px over %2 px").arg(heading.pixelSize()).arg(body.pixelSize())));
    }

    void aLostLinkWhileMarkingAsksOnceAndGoesBackToPreparation()
    {
        SoloTrainerApp app;
        solo::HomeScreen* screen = nullptr;
        CalibrationWizard* wizard = openWizard(app, screen);
        QVERIFY(wizard != nullptr);
        QVERIFY(pressShown(*wizard, QStringLiteral("calibrationStart")));
        for (int i = 0; i < 5; ++i) {
            report(app, { i * 2.0, i * 3.0 });
            QVERIFY(waitUntil([&] { return wizard->capture().shotsReceived() == i + 1; }));
        }
        QVERIFY(pressShown(*wizard, QStringLiteral("calibrationNextMark")));
        QVERIFY(!wizard->findChild<QPushButton*>(QStringLiteral("calibrationPreviousShot"))->isEnabled());
        QVERIFY(!wizard->findChild<QPushButton*>(QStringLiteral("calibrationConfirmMarkings"))->isEnabled());
        app.target.refuseConnections(true);
        app.target.closeClient();
        QVERIFY(waitUntil([&] { return test::shownOverlayContent(app.shown(), QStringLiteral("calibrationDisconnectDialog")) != nullptr; }, 8000));
        test::spinFor(300);
        int dialogs = 0;
        for (QWidget* content : app.shown().findChildren<QWidget*>(QStringLiteral("calibrationDisconnectDialog"))) {
            dialogs += content->isVisible() ? 1 : 0;
        }
        QCOMPARE(dialogs, 1);
        QVERIFY(pressShown(app.shown(), QStringLiteral("calibrationBackToPreparation")));
        QVERIFY(waitUntil([&] { return wizard->step() == 0; }));
        QCOMPARE(wizard->capture().shotsReceived(), 0);
        QVERIFY(pressShown(*wizard, QStringLiteral("calibrationBack")));
        QVERIFY(waitUntil([&] { return qobject_cast<CalibrationWizard*>(app.nav->top()) == nullptr; }));
    }

    // The shots fired for the wizard measure the target: the practice behind it keeps none of them,
    // so the next practice has nothing to offer for resuming.
    void calibrationShotsStayOutOfThePracticeBehindTheWizard()
    {
        SoloTrainerApp app;
        solo::HomeScreen* screen = nullptr;
        CalibrationWizard* wizard = openWizard(app, screen);
        QVERIFY(wizard != nullptr);
        const QString practice = screen->controller().state.sessionId;
        QVERIFY(pressShown(*wizard, QStringLiteral("calibrationStart")));
        for (int i = 0; i < 5; ++i) {
            report(app, { i * 2.0, i * 3.0 });
            QVERIFY(waitUntil([&] { return wizard->capture().shotsReceived() == i + 1; }));
        }
        test::spinFor(200);
        QCOMPARE(screen->controller().match().allShotCount(), 0);
        storage::Database& db
            = *QCoro::waitFor(tarvex::test::registry().lookup<storage::DatabaseHelper>()->database());
        QCOMPARE(db.queryValue(QStringLiteral("SELECT COUNT(*) FROM shots")).get<int>(), 0);

        QVERIFY(pressShown(*wizard, QStringLiteral("calibrationBack")));
        TargetConsole* console = nullptr;
        QVERIFY(waitUntil([&] { return (console = qobject_cast<TargetConsole*>(app.nav->top())) != nullptr; }));
        // The console's settings menu stands on a panel of its own.
        const test::PoppedMenu settings = test::popMenu(console->findChild<QToolButton*>(QStringLiteral("consoleSettings")));
        QVERIFY(settings.opened);
        QCOMPARE(settings.opaqueShare(), 1.0);
        QVERIFY(pressShown(*console, QStringLiteral("consoleBack")));
        QVERIFY(waitUntil([&] { return app.nav->top() == screen; }));
        QCOMPARE(screen->controller().match().allShotCount(), 0);
        QCOMPARE(screen->controller().state.sessionId, practice);

        // With the wizard gone, a shot is the practice's again.
        app.target.sendShot(1.0, 1.0);
        QVERIFY(waitUntil([&] { return screen->controller().match().allShotCount() == 1; }));
    }

    void calibrationIsRefusedOutsidePractice()
    {
        SoloTrainerApp app;
        installSecretStore(true);
        MatchSelectorScreen* home = app.openSoloHome();
        QVERIFY(home != nullptr);
        QVERIFY(app.chooseInModeDialog(*home, MatchMode::match60, QStringLiteral("matchModeDialogStart")));
        solo::HomeScreen* screen = app.soloScreen();
        QVERIFY(screen != nullptr);
        QVERIFY(waitUntil([&] { return screen->controller().state.isConnected; }, 10000));
        QVERIFY(app.clickWhenShown(QStringLiteral("systemButton")));
        QVERIFY(pressShown(app.shown(), QStringLiteral("adminCommandConsole")));
        QVERIFY(enterPassword(app.shown(), maintenancePasswords().value(QStringLiteral("target_admin_password"))));
        TargetConsole* console = nullptr;
        QVERIFY(waitUntil([&] { return (console = qobject_cast<TargetConsole*>(app.nav->top())) != nullptr; }));
        QVERIFY(openAdminPanel(app, console));
        QVERIFY(pressShown(app.shown(), QStringLiteral("adminCalibrateTarget")));
        QVERIFY(waitUntil([&] { return shownSnackText(console) == QStringLiteral("Calibration is only available in Practice mode"); }));
        QCOMPARE(app.nav->top(), console);
    }
};

TARVEX_TEST_MAIN(TstCalibrationFromStart)
} // namespace tst_calibration_from_start
#include "tst_calibration_from_start.moc"
