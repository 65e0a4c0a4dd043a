/*
 * Checks the application's root view in two ways: through a complete start without a cloud
 * connection, and by building the root directly with chosen arguments. The complete start is
 * judged by the log, the startup trace, the page on top and the reply to a quit question sent from
 * the host's side. The direct builds cover the migration message, its absence, and named pages
 * that can be opened and closed again. Messages are tied to the first drawn frame, so those tests
 * show the window and wait for that frame before they look.
 */
#include "composition/composition_root.h"
#include "app_services_reset.h"
#include "channel/messenger_link.h"
#include "channel/method_channel.h"
#include "platform/startup_log.h"
#include "shell/application_services.h"
#include "shell/cloud_backend.h"
#include "shell/service_locator.h"
#include "shell/ui/app_root.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/launch_screen.h"
#include "shell/ui/navigator.h"
#include "shell/ui/snack_bar_messenger.h"
#include "tests/support/app_window.h"
#include "tests/support/event_loop.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_home.h"

#include <QApplication>
#include <QCoroTask>
#include <QLabel>
#include <QMainWindow>
#include <QTest>
#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

namespace tst_app_root
{
// The tree's test helpers, not a module's own test namespace seen through a "using namespace".
namespace test = ::tarvex::test;

using namespace tarvex;
using namespace tarvex::shell;

namespace
{

// The settings repository the application's root is handed.
std::shared_ptr<AppSettingsRepository> registeredSettings()
{
    // Looked up anew on each call, so no test holds on to a repository from before the last
    // cleanup.
    return applicationSettingsRepository(tarvex::test::registry());
}

} // namespace

class tst_AppRoot : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs after each test, also after one that an assertion ended early, so the services of one
    // start don't reach the next.
    void cleanup()
    {
        tarvex::test::resetAppServices();
        CloudBackend::resetForTests();
    }

    void offlineStartReachesTheRootView()
    {
        test::TestHome home;
        // The capture has to exist before the application starts, because the lines checked below
        // are written during the start.
        test::LogCapture capture;
        test::AppWindow app(QSize(800, 600));
        QMainWindow& window = app.window;
        channel::HostInterface& host = app.host;
        AppRoot* root = QCoro::waitFor(tarvex::composition::runApplication(tarvex::test::registry(), app.routes, host));

        QVERIFY(root != nullptr);
        // The root view's navigator carries the routes handed in; the start put the controller's
        // teardown among them.
        QCOMPARE(&root->navigator()->shellRoutes(), &app.routes);
        QVERIFY(app.routes.controllerTeardown);
        QCOMPARE(window.windowTitle(), QStringLiteral("Tarvex Quillon"));
        QVERIFY(qobject_cast<LaunchScreen*>(root->navigator()->top()) != nullptr);
        // The text stops after the colon, which leaves the reason for the failure open.
        QVERIFY(capture.contains(QStringLiteral("[main] Firebase init failed (continuing offline-only): ")));
        QVERIFY(capture.contains(
            QStringLiteral("[ServiceLocator] Firebase not initialized — auth/cloud disabled")));
        QVERIFY(capture.contains(QStringLiteral("[ServiceLocator] All services initialized")));
        // Joining the lines allows a search for part of a line; contains on the list itself would
        // need a whole line to match.
        QVERIFY(startupTrace()
                    .join(QLatin1Char('\n'))
                    .contains(QStringLiteral("[FirebaseConfigGuard] Firebase init failed: ")));
        QVERIFY(test::waitUntil([root] { return root->firstFrameDrawn(); }));

        // The root answers the host's quit question over the real channel.
        channel::MethodChannel lifecycle(QString::fromLatin1(channel::kLifecycleChannel), app.link.hostSide());
        // The lambda is a coroutine that uses its captured reference after suspending. That works
        // because waitFor blocks within the same expression, so the temporary lambda outlives the
        // task.
        const bool answered = QCoro::waitFor([&lifecycle]() -> QCoro::Task<bool> {
            const channel::MethodResult reply
                = co_await lifecycle.invokeMethodAsync(QStringLiteral("appWillTerminate"));
            co_return reply.isSuccess();
        }());
        QVERIFY(answered);
    }

    void migrationSummaryShowsOnceAfterTheFirstFrame()
    {
        test::TestHome home;
        // Declared before the area on purpose of lifetime: locals are destroyed in reverse, so the
        // area and the root inside it go before the routes the root refers to.
        shell::ShellRoutes routes;
        QWidget area;
        area.resize(800, 600);
        auto* root = new AppRoot(QStringLiteral("Training data migrated — 3 players, 12 sessions"), nullptr,
            registeredSettings(), routes, &area);
        root->resize(800, 600);
        // Nothing may show yet, as no frame has been drawn; the same question is asked again after
        // the wait below, with the opposite answer.
        QVERIFY(!root->messenger()->isShowing());
        area.show();
        QVERIFY(test::waitUntil([root] { return root->firstFrameDrawn(); }));
        QVERIFY(root->messenger()->isShowing());
        QCOMPARE(root->messenger()->currentText(),
            QStringLiteral("Training data migrated — 3 players, 12 sessions"));
        QCOMPARE(root->messenger()->durationMs(), 6000);
        QCOMPARE(root->messenger()->background(), palette::success);
    }

    void noSummaryShowsNothing()
    {
        test::TestHome home;
        shell::ShellRoutes routes;
        QWidget area;
        auto* root = new AppRoot(std::nullopt, nullptr, registeredSettings(), routes, &area);
        area.show();
        // Waiting for the first frame gives the check its meaning, since before that moment no
        // message would show even with a summary.
        QVERIFY(test::waitUntil([root] { return root->firstFrameDrawn(); }));
        QVERIFY(!root->messenger()->isShowing());
    }

    void namedRoutesOpenPagesThatSayTheyAreNotAvailable()
    {
        test::TestHome home;
        shell::ShellRoutes routes;
        QWidget area;
        auto* root = new AppRoot(std::nullopt, nullptr, registeredSettings(), routes, &area);
        // The area is never shown here; opening and closing pages doesn't depend on drawing. The
        // depth of 2 is the root page plus the one just pushed.
        QVERIFY(root->navigator()->pushNamed(QStringLiteral("/login")));
        QCOMPARE(root->navigator()->depth(), 2);
        auto* text = root->navigator()->top()->findChild<QLabel*>(QStringLiteral("notAvailableText"));
        QVERIFY(text != nullptr);
        QVERIFY(text->text().endsWith(QStringLiteral("is not available yet.")));
        QVERIFY(root->navigator()->pop());
        // The first pop removes the pushed page, the second finds only the root page and must
        // refuse, so the navigator is never left empty.
        QVERIFY(!root->navigator()->pop());
    }
};

TARVEX_TEST_MAIN(tst_AppRoot)
} // namespace tst_app_root
#include "tst_app_root.moc"
