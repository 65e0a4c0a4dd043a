#include "app_services_reset.h"
#include "composition/composition_root.h"
#include "lane_display/ui/connection_indicators.h"
#include "lane_display/ui/display_main.h"
#include "lane_display/ui/lane_display_entry.h"
#include "lane_display/ui/lane_mode_views.h"
#include "platform/preference_store.h"
#include "platform/secret_store.h"
#include "shell/app_settings_repository.h"
#include "shell/application_services.h"
#include "shell/cloud_backend.h"
#include "shell/service_locator.h"
#include "shell/ui/app_root.h"
#include "shell/ui/door_chooser.h"
#include "shell/ui/mode_selection_screen.h"
#include "shell/ui/navigator.h"
#include "shell/ui/role_chooser_screen.h"
#include "shell/ui/snack_bar_messenger.h"
#include "target/connection/display_target.h"
#include "target/connection/manual_entry_password.h"
#include "target/ui/connection/target_connection_screen.h"
#include "tests/support/app_window.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_target.h"
#include "tests/support/log_capture.h"
#include "tests/support/memory_secret_store.h"
#include "tests/support/test_home.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>

#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

namespace tst_lane_direct_access_point_from_start
{

using namespace tarvex;
using tarvex::lane_display::DisplayMain;
using tarvex::lane_display::DisplayMainView;
using tarvex::test::waitUntil;

namespace
{

template <typename T> T* shown(QWidget& root, const QString& name)
{
    for (T* child : root.findChildren<T*>(name)) {
        if (child->isVisible()) {
            return child;
        }
    }
    return nullptr;
}

QPushButton* shownButtonText(QWidget& root, const QString& text)
{
    for (QPushButton* button : root.findChildren<QPushButton*>()) {
        if (button->isVisible() && button->text() == text) {
            return button;
        }
    }
    return nullptr;
}

// A fresh tablet: nothing stored, so Direct Mode dials the target's factory address, which the
// tests' loopback-only network refuses before any packet leaves the machine.
struct FreshTablet {
    explicit FreshTablet(QSize size)
        : app(size)
    {
        tarvex::test::registry().registerInstance<SecretStore>(secrets);
        lane_display::registerLaneDisplayScreens(app.routes.roles, tarvex::test::registry(), views);
    }
    ~FreshTablet()
    {
        // The role the run chose is the application's setting: the next case starts at the doors.
        if (root != nullptr) {
            QCoro::waitFor(
                shell::applicationSettingsRepository(tarvex::test::registry())->clearAppSettings());
        }
        tarvex::test::resetAppServices();
        shell::CloudBackend::resetForTests();
    }

    // From the start screen: range operations, LANE DISPLAY, then Direct Mode.
    DisplayMain* openDirectMode()
    {
        root = QCoro::waitFor(tarvex::composition::runApplication(
            tarvex::test::registry(), app.routes, app.host));
        if (root == nullptr) {
            return nullptr;
        }
        shell::Navigator* nav = root->navigator();
        if (!waitUntil(
                [&] { return qobject_cast<shell::ModeSelectionScreen*>(nav->top()) != nullptr; }, 15000)) {
            return nullptr;
        }
        static_cast<shell::ModeSelectionScreen*>(nav->top())->doorChooser()->chooseDoor(1);
        shell::RoleChooserScreen* roles = nullptr;
        if (!waitUntil(
                [&] { return (roles = qobject_cast<shell::RoleChooserScreen*>(nav->top())) != nullptr; },
                10000)) {
            return nullptr;
        }
        QTest::mouseClick(roles->cardViews().at(1), Qt::LeftButton);
        lane_display::ConnectionModeCard* direct = nullptr;
        if (!waitUntil(
                [&] {
                    return (direct = shown<lane_display::ConnectionModeCard>(
                                app.window, QStringLiteral("directModeCard")))
                        != nullptr;
                },
                10000)) {
            return nullptr;
        }
        QTest::mouseClick(direct, Qt::LeftButton, {}, direct->rect().center());
        DisplayMain* main = nullptr;
        waitUntil([&] { return (main = qobject_cast<DisplayMain*>(nav->top())) != nullptr; }, 10000);
        return main;
    }

    QString snack()
    {
        shell::SnackBarMessenger* messenger = shell::SnackBarMessenger::of(&app.window);
        return messenger && messenger->isShowing() ? messenger->currentText() : QString();
    }

    lane_display::LaneModeViews views;
    tarvex::test::TestHome home;
    tarvex::test::AppWindow app;
    std::shared_ptr<tarvex::test::MemorySecretStore> secrets
        = std::make_shared<tarvex::test::MemorySecretStore>();
    shell::AppRoot* root = nullptr;
};

} // namespace

class TstLaneDirectAccessPointFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aFailedFirstConnectionLeadsToTheAccessPoint_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("passwordSet");
        QTest::newRow("1280 x 800, no password yet") << QSize(1280, 800) << false;
        QTest::newRow("1280 x 800, password set") << QSize(1280, 800) << true;
        QTest::newRow("1920 x 1080, password set") << QSize(1920, 1080) << true;
    }

    // The factory address does not answer: the tablet stays on the target screen with the error
    // card (no "Connection Lost", which is for a link that was had), "Can't connect?" either says
    // where the manual entry password is set or, with it, opens the Advanced Connection card, and
    // SAVE ACCESS POINT dials the new address at once.
    void aFailedFirstConnectionLeadsToTheAccessPoint()
    {
        QFETCH(QSize, size);
        QFETCH(bool, passwordSet);
        // The target at its own access point, which always listens on the target port: on a loopback
        // address of this run's own, so that no other run meets it there.
        tarvex::test::FakeTarget target;
        bool listening = false;
        for (int attempt = 0; attempt < 20 && !listening; ++attempt) {
            const quint32 pick = QRandomGenerator::global()->bounded(1u, 0xFFFFFEu);
            listening = target.listen(10901,
                QStringLiteral("127.%1.%2.%3")
                    .arg((pick >> 16) & 0xFF)
                    .arg((pick >> 8) & 0xFF)
                    .arg(1 + (pick & 0xFF) % 254));
        }
        QVERIFY(listening);
        FreshTablet tablet(size);
        if (passwordSet) {
            // Set earlier by an operator in the range controller's settings.
            tablet.secrets->values.insert(
                QString::fromLatin1(target::ManualEntryPassword::kSecretKey), QStringLiteral("KT502"));
        }
        tarvex::test::LogCapture log;
        DisplayMain* main = tablet.openDirectMode();
        QVERIFY(main != nullptr);
        QWidget& window = tablet.app.window;

        // Both first dials (the screen's own and the start-up's a second later) fail.
        QVERIFY(waitUntil(
            [&] {
                return log.contains(
                    QStringLiteral("[DisplayMain] Direct (AP) auto-connect to 192.168.109.109:10901"));
            },
            5000));
        QVERIFY(waitUntil(
            [&] { return main->service().state().mode == lane_display::DisplayMode::error; }, 5000));
        tarvex::test::spinFor(200);
        QCOMPARE(main->shownView(), DisplayMainView::connection);
        QVERIFY(window.findChild<lane_display::ConnectionLostView*>() == nullptr);
        QVERIFY(shown<QWidget>(window, QStringLiteral("errorCard")) != nullptr);
        QLabel* error = shown<QLabel>(window, QStringLiteral("errorCardText"));
        QVERIFY(error != nullptr);
        QVERIFY2(error->text().contains(QStringLiteral("192.168.109.109")), qPrintable(error->text()));
        QPushButton* help = shownButtonText(window, QStringLiteral("Can't connect?"));
        QVERIFY(help != nullptr);
        QTest::mouseClick(help, Qt::LeftButton);

        if (!passwordSet) {
            QVERIFY2(waitUntil([&] { return tablet.snack() == target::ManualEntryPassword::notSetText(); }),
                qPrintable(tablet.snack()));
            QVERIFY(shown<QWidget>(window, QStringLiteral("advancedAccessDialog")) == nullptr);
            QVERIFY(shown<QWidget>(window, QStringLiteral("advancedCard")) == nullptr);
            return;
        }
        QWidget* dialog = nullptr;
        QVERIFY(waitUntil([&] {
            return (dialog = shown<QWidget>(window, QStringLiteral("advancedAccessDialog"))) != nullptr;
        }));
        auto* password = dialog->findChild<QLineEdit*>(QStringLiteral("advancedAccessPassword"));
        QVERIFY(password != nullptr);
        QTest::keyClicks(password, QStringLiteral("KT502"));
        QTest::keyClick(password, Qt::Key_Return);
        QLineEdit* accessPoint = nullptr;
        QVERIFY(waitUntil([&] {
            return (accessPoint = shown<QLineEdit>(window, QStringLiteral("accessPointField"))) != nullptr;
        }));
        QCOMPARE(accessPoint->text(), QStringLiteral("192.168.109.109"));
        accessPoint->selectAll();
        QTest::keyClicks(accessPoint, target.host());
        QPushButton* save = shown<QPushButton>(window, QStringLiteral("accessPointSave"));
        QVERIFY(save != nullptr);
        // Every control of the card in the window, at this size.
        QVERIFY(window.rect().contains(QRect(save->mapTo(&window, QPoint(0, 0)), save->size())));
        QTest::mouseClick(save, Qt::LeftButton);

        // Dialled at once: the target answers, and the tablet goes on to wait for its session.
        QVERIFY(waitUntil([&] { return target.hasClient(); }, 5000));
        target.sendRaw("{\"NAME\":\"LANE05\",\"VERSION\":\"2.5.1\"}\n");
        QVERIFY(waitUntil([&] { return main->shownView() == DisplayMainView::waiting; }, 10000));
        QCOMPARE(PreferenceStore().getString(QString::fromLatin1(target::display_target_keys::accessPoint)),
            target.host());
    }
};

TARVEX_TEST_MAIN(TstLaneDirectAccessPointFromStart)
} // namespace tst_lane_direct_access_point_from_start
#include "tst_lane_direct_access_point_from_start.moc"
