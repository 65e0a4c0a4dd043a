#include "composition/composition_root.h"
#include "channel/messenger_link.h"
#include "range/display_link/controller_display_link.h"
#include "range/registry/range_registry.h"
#include "shell/cloud_backend.h"
#include "shell/controller_session.h"
#include "shell/process_state.h"
#include "shell/service_locator.h"
#include "shell/ui/app_root.h"
#include "shell/ui/navigator.h"
#include "shell/ui/role_chooser_screen.h"
#include "tests/support/event_loop.h"
#include "tests/support/lane_tablet_client.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_home.h"
#include "tests/support/test_registry.h"
#include "tests/support/tv_test_client.h"

#include <QMainWindow>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>

#include "tests/support/app_window.h"
#include "tests/support/test_runner.h"

using namespace tarvex::range;
using tarvex::Json;

namespace
{

void useLoopbackDisplayLink()
{
    WsServerSettings settings;
    settings.bindAddress = QHostAddress::LocalHost;
    settings.port = 0;
    settings.discoveryPort = 0;
    setDisplayLinkSettings(settings);
}

} // namespace

class tst_DisplayLinkInApp : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        tarvex::shell::setControllerActive(false);
        tarvex::test::registry().reset();
        tarvex::shell::CloudBackend::resetForTests();
        setDisplayLinkSettings({});
    }

    void theControllerRoleStartsTheServerForRealClients()
    {
        tarvex::test::TestHome home;
        useLoopbackDisplayLink();
        tarvex::test::AppWindow app;
        tarvex::channel::HostInterface& host = app.host;
        tarvex::shell::AppRoot* root = QCoro::waitFor(tarvex::composition::runApplication(tarvex::test::registry(), app.routes, host));
        QVERIFY(root != nullptr);
        QVERIFY(runningDisplayLink() == nullptr);
        tarvex::shell::chooseRangeController(root->navigator()->top());
        ControllerDisplayLink* displayLink = runningDisplayLink();
        QVERIFY(displayLink != nullptr);
        QVERIFY(tarvex::test::waitUntil([&] { return displayLink->isWired(); }));
        const quint16 port = displayLink->server().port();
        QVERIFY(port != 0);
        tarvex::test::LaneTabletClient tablet(7, QStringLiteral("app-tablet"));
        QVERIFY(tablet.open(port));
        tablet.hello(0);
        QVERIFY(tablet.waitForType(QStringLiteral("lane_snapshot")) == 1);
        QNetworkAccessManager http;
        std::unique_ptr<QNetworkReply> reply(
            http.get(QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port)))));
        QVERIFY(tarvex::test::waitUntil([&] { return reply->isFinished(); }));
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        QVERIFY(reply->readAll().contains("Operations Monitor"));
        // The exit step releases the targets and then stops the server.
        QCoro::waitFor(releaseTargetsForExit());
        QVERIFY(tablet.waitClosed());
    }

    void endingTheControllerRoleLeavesCompetitionModeOnce()
    {
        tarvex::test::TestHome home;
        useLoopbackDisplayLink();
        tarvex::test::AppWindow app;
        tarvex::shell::AppRoot* root = QCoro::waitFor(tarvex::composition::runApplication(tarvex::test::registry(), app.routes, app.host));
        QVERIFY(root != nullptr);
        tarvex::shell::chooseRangeController(root->navigator()->top());
        ControllerDisplayLink* displayLink = runningDisplayLink();
        QVERIFY(displayLink != nullptr);
        QVERIFY(tarvex::test::waitUntil([&] { return displayLink->isWired(); }));
        tarvex::test::TvTestClient tv(QStringLiteral("tv-app"), QStringLiteral("Screen"));
        QVERIFY(tv.open(displayLink->server().port()));
        tv.hello(0);
        QVERIFY(tv.waitForType(QStringLiteral("role_assigned")) >= 0);

        tarvex::test::LogCapture log;
        // What the role chooser and the range use chooser run when the controller role ends.
        QCoro::waitFor(tarvex::shell::endControllerSession(root->navigator()->shellRoutes().controllerTeardown));
        QVERIFY(log.contains(QStringLiteral("[ControllerService] === RESET COMPLETE ===")));
        QCOMPARE(log.count(QStringLiteral("[RangeRegistry] Left the range session")), 1);
        QVERIFY(tv.waitForType(QStringLiteral("session_reset")) >= 0);
        QVERIFY(runningControllerService() == nullptr);
        QVERIFY(!tarvex::shell::controllerActive());

        QCoro::waitFor(leaveCompetitionMode(tarvex::test::registry()));
        QCOMPARE(log.count(QStringLiteral("[RangeRegistry] Left the range session")), 1);
        QCOMPARE(log.count(QStringLiteral("=== RESET FOR NEW SESSION ===")), 1);
    }
};

TARVEX_TEST_MAIN(tst_DisplayLinkInApp)
#include "tst_display_link_in_app.moc"
