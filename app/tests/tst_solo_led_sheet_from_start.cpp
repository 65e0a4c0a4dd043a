#include "solo_target_setup_app.h"

using namespace tarvex;
using namespace tarvex::test;

class TstSoloLedSheetFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { test::endSoloTrainerApp(); }

    void theLedSheetSendsNinetyNineForMaxAndStoresAHundred()
    {
        SoloTrainerApp app;
        solo::HomeScreen* screen = app.startConnectedPractice();
        QVERIFY(screen != nullptr);
        QVERIFY(app.clickWhenShown(QStringLiteral("ledButton")));
        QWidget* max = test::shownOverlayContent(app.shown(), QStringLiteral("ledLevelMax"));
        QVERIFY(max != nullptr);
        app.target.clearReceived();
        QTest::mouseClick(static_cast<QPushButton*>(max), Qt::LeftButton);
        QVERIFY(
            waitUntil([&] { return app.target.countReceived(QStringLiteral("{\"LED_BRIGHT\":99}")) == 1; }));
        QVERIFY(
            waitUntil([&] { return logCount(*screen, QStringLiteral("LED brightness saved: 100%")) == 1; }));
        QVERIFY(logIndex(*screen, QStringLiteral(">> LED_BRIGHT:99")) >= 0);
        QVERIFY(logIndex(*screen, QStringLiteral(">> LED_BRIGHT:99"))
            < logIndex(*screen, QStringLiteral("LED brightness saved: 100%")));
        QCOMPARE(PreferenceStore().getInt(QStringLiteral("led_brightness"), 0), 100);
        QVERIFY(waitUntil([] {
            return shell::HardwarePreferences::fromColumn(
                       Json(storedGuest(QStringLiteral("hardwarePreferences")).toStdString()))
                       .ledBrightness
                == 100;
        }));

        // Without a target the controls cannot be used and nothing is stored.
        test::overlayHolding(max)->dismiss();
        QCoro::waitFor(screen->controller().connection()->disconnect());
        QVERIFY(waitUntil([&] { return !screen->controller().state.isConnected; }));
        PreferenceStore().setInt(QStringLiteral("led_brightness"), 40);
        QVERIFY(app.clickWhenShown(QStringLiteral("ledButton")));
        QWidget* low = nullptr;
        QVERIFY(waitUntil([&] {
            low = test::shownOverlayContent(app.shown(), QStringLiteral("ledLevelLow"));
            return low != nullptr && low != max;
        }));
        QVERIFY(!low->isEnabled());
        QVERIFY(!low->parentWidget()->findChild<QSlider*>(QStringLiteral("ledLevelSlider"))->isEnabled());
        QCOMPARE(PreferenceStore().getInt(QStringLiteral("led_brightness"), 0), 40);
    }

    void eachSheetStandsOnItsOwnSurface_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("sheet");
        QTest::newRow("LED") << QStringLiteral("ledButton") << QStringLiteral("soloLedSheet");
        QTest::newRow("Paper") << QStringLiteral("paperButton") << QStringLiteral("paperControlsDialog");
        QTest::newRow("Training") << QStringLiteral("trainingButton") << QStringLiteral("trainingControlsScreen");
        QTest::newRow("System") << QStringLiteral("systemButton") << QStringLiteral("targetAdminSheet");
    }

    // The sheet's own surface lies under its title and controls, not the dimmed face behind it.
    void eachSheetStandsOnItsOwnSurface()
    {
        QFETCH(QString, button);
        QFETCH(QString, sheet);
        SoloTrainerApp app;
        solo::HomeScreen* screen = app.startConnectedPractice();
        QVERIFY(screen != nullptr);
        QVERIFY(app.clickWhenShown(button));
        QWidget* content = test::shownOverlayContent(app.shown(), sheet);
        QVERIFY(content != nullptr);
        test::spinFor(100);
        const QColor surface = content->palette().color(QPalette::Window);
        const QImage drawn = app.shown().grab().toImage();
        for (const QPoint& at : { QPoint(3, 3), QPoint(content->width() - 4, 3), QPoint(3, content->height() / 2) }) {
            const QPoint inWindow = content->mapTo(&app.shown(), at);
            QCOMPARE(drawn.pixelColor(inWindow).name(), surface.name());
        }
    }
};

TARVEX_TEST_MAIN(TstSoloLedSheetFromStart)
#include "tst_solo_led_sheet_from_start.moc"
