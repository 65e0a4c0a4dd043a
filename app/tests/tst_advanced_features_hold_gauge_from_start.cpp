#include "target_maintenance_app.h"
#include "lane_display/ui/lane_mode_views.h"
#include "shell/service_locator.h"

#include "modes/academy/ui/academy_screen_registration.h"
#include "modes/academy/ui/advanced_features_hold_gauge.h"
#include "shell/advanced_features_service.h"
#include "shell/ui/snack_bar_messenger.h"
#include "tests/support/sqlite_tool.h"
#include "tests/support/test_registry.h"

namespace tst_advanced_features_hold_gauge_from_start
{
// The tree's test helpers, not a module's own test namespace seen through a "using namespace".
namespace test = ::tarvex::test;

using namespace tarvex;
using namespace tarvex::test;
using academy::AdvancedFeaturesHoldGauge;

class TstAdvancedFeaturesHoldGaugeFromStart : public QObject
{
    Q_OBJECT

    // Pressed until the ring shows at least the share, then lifted.
    static bool holdTo(AdvancedFeaturesHoldGauge* gauge, double share)
    {
        QTest::mousePress(gauge, Qt::LeftButton);
        const bool reached = waitUntil([&] { return gauge->holding() && gauge->progress() >= share; }, 15000);
        QTest::mouseRelease(gauge, Qt::LeftButton);
        return reached;
    }

    static QString shownSnackText(solo::HomeScreen* screen)
    {
        shell::SnackBarMessenger* messenger = shell::SnackBarMessenger::of(screen);
        return messenger != nullptr ? messenger->currentText() : QString();
    }

private Q_SLOTS:
    void cleanup()
    {
        test::endSoloTrainerApp();
    }

    // The lightbulb of the title bar: early releases say how long is left, a hold past the hour's
    // three attempts is refused, a full hold opens the unlock dialog whose unlock is logged, and
    // afterwards a long press goes straight to the developer tools.
    void aTenSecondHoldUnlocksTheAdvancedFeatures()
    {
        SoloTrainerApp app;
        installSecretStore(true);
        // No lane runs here: the lane Academy goes into views nobody reads.
        lane_display::LaneModeViews laneViews;
        academy::registerAcademyScreens(tarvex::test::registry(), laneViews, app.pages);
        academy::installAdvancedFeaturesGauge(app.engines);
        solo::HomeScreen* screen = app.startConnectedPractice();
        QVERIFY(screen != nullptr);
        auto* gauge
            = screen->findChild<AdvancedFeaturesHoldGauge*>(QStringLiteral("advancedFeaturesHoldGauge"));
        QVERIFY(gauge != nullptr);
        QVERIFY(gauge->isVisible());
        shell::AdvancedFeaturesService& service = (*tarvex::test::registry().lookup<tarvex::shell::AdvancedFeaturesService>());
        QVERIFY(!service.isUnlocked());

        QVERIFY(holdTo(gauge, 0.65));
        QVERIFY(!gauge->holding());
        QCOMPARE(gauge->progress(), 0.0);
        QVERIFY(waitUntil([&] {
            return shownSnackText(screen)
                == QStringLiteral("Hold for 3 more seconds to unlock advanced features...");
        }));
        QVERIFY(holdTo(gauge, 0.95));
        QVERIFY(waitUntil([&] {
            return shownSnackText(screen)
                == QStringLiteral("Hold for 0 more seconds to unlock advanced features...");
        }));

        // Three attempts within the hour already: the service refuses the fourth.
        for (int i = 0; i < shell::AdvancedFeaturesService::kMaxAttempts; ++i) {
            QCoro::waitFor(service.recordUnlockAttempt());
        }
        QTest::mousePress(gauge, Qt::LeftButton);
        QVERIFY(waitUntil(
            [&] { return shownSnackText(screen).startsWith(QStringLiteral("Too many unlock attempts.")); },
            15000));
        // The ring stays full until the finger is lifted, and the lift says nothing more.
        QVERIFY(gauge->holding());
        QCOMPARE(gauge->progress(), 1.0);
        QTest::mouseRelease(gauge, Qt::LeftButton);
        QVERIFY(!gauge->holding());
        QVERIFY(!app.shown().findChild<QWidget*>(QStringLiteral("advancedFeaturesDialog")));
        QVERIFY(!service.isUnlocked());

        {
            PreferenceStore preferences;
            preferences.setInt(QString::fromLatin1(shell::AdvancedFeaturesService::kAttemptsKey), 0);
            preferences.sync();
        }
        QVERIFY(holdTo(gauge, 1.0));
        QWidget* dialog = nullptr;
        QVERIFY(waitUntil([&] {
            dialog = app.shown().findChild<QWidget*>(QStringLiteral("advancedFeaturesDialog"));
            return dialog != nullptr && dialog->isVisible();
        }));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("advancedEnable")), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return service.isUnlocked(); }, 5000));
        const auto helper = tarvex::test::registry().lookup<storage::DatabaseHelper>();
        QCOMPARE(sqliteRead(QCoro::waitFor(helper->database())->path(),
                     QStringLiteral("SELECT feature_name || '|' || activation_type || '|' || reason FROM "
                                    "feature_activation_log")),
            QStringLiteral("shot_correction_system|app_unlock|LED long-press activation"));

        // Unlocked: a long press opens the developer tools' password prompt, and no ring is drawn.
        QTest::mousePress(gauge, Qt::LeftButton);
        QVERIFY(waitUntil([&] { return shownPasswordField(app.shown()) != nullptr; }, 5000));
        QVERIFY(!gauge->holding());
        QTest::mouseRelease(gauge, Qt::LeftButton);
        QVERIFY(!gauge->holding());
    }
};

TARVEX_TEST_MAIN(TstAdvancedFeaturesHoldGaugeFromStart)
} // namespace tst_advanced_features_hold_gauge_from_start
#include "tst_advanced_features_hold_gauge_from_start.moc"
