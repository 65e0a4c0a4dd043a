/*
 * Starts the application in a SimulationRun, opens the range dashboard and collects the texts
 * whose contrast is too low, first on the bare dashboard and then with the players panel open.
 * Both looks add to one list that is checked once at the end, so a failure reports the findings
 * from both states and both sizes together. The run is ended in cleanup(), also when a check has
 * left the test early.
 */
#include "range_dashboard_road.h"

#include "tests/support/test_runner.h"
#include "tests/support/test_registry.h"
#include "tests/support/window_contrast.h"

namespace tst_range_dashboard_contrast_from_start
{

using namespace tarvex;
using namespace tarvex::test;

class TstRangeDashboardContrastFromStart : public QObject
{
    Q_OBJECT

    static QStringList lowContrastAt(AppWindow& app, const QString& what)
    {
        // Gives the layout and painting time to settle after a resize, so the colours are read
        // from the finished view.
        spinFor(350);
        QStringList found;
        for (const QString& text : lowContrastTexts(app.window)) {
            found << QStringLiteral("%1 at %2 x %3: %4")
                         .arg(what)
                         .arg(app.window.width())
                         .arg(app.window.height())
                         .arg(text);
        }
        return found;
    }

private Q_SLOTS:
    void cleanup() { SimulationRun::end(); }

    // Every text of the range door's dashboard, with no lane yet and with its PLAYERS panel open,
    // stands out from its own face at 4.5 : 1 at both desktop sizes. The road runs once a process:
    // the window is resized between the looks.
    void theDashboardAndItsPlayersPanelReadAtFourAndAHalfToOne()
    {
        using namespace tarvex::shell;
        SimulationRun run;
        range::registerRangeDashboard(
            run.app.routes.roles, tarvex::test::registry(), run.dashboardPages);
        Navigator* nav = run.start();
        QVERIFY(nav != nullptr);
        AppWindow& app = run.app;
        app.window.resize(1280, 800);
        makePlayers({ "Ada Vance", "Bo Lind" });
        range::RangeDashboardScreen* dashboard = openRangeDashboard(app, nav);
        QVERIFY(dashboard != nullptr);
        QStringList found;
        const QList<QSize> sizes { QSize(1280, 800), QSize(1920, 1080) };
        for (const QSize desktop : sizes) {
            app.window.resize(desktop);
            // A window system may apply a resize late; measuring at once could look at the former
            // size twice.
            QVERIFY(waitUntil([&] { return app.window.size() == desktop; }));
            found << lowContrastAt(app, QStringLiteral("dashboard"));
        }
        // Back to the smaller size first, so the panel opens at 1280 x 800 and then goes through
        // the same two sizes as the dashboard did.
        app.window.resize(sizes.first());
        QVERIFY(waitUntil([&] { return app.window.size() == sizes.first(); }));
        QVERIFY(openPlayersPanel(app, dashboard) != nullptr);
        for (const QSize desktop : sizes) {
            app.window.resize(desktop);
            QVERIFY(waitUntil([&] { return app.window.size() == desktop; }));
            found << lowContrastAt(app, QStringLiteral("players panel"));
        }
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    }
};

TARVEX_TEST_MAIN(TstRangeDashboardContrastFromStart)
} // namespace tst_range_dashboard_contrast_from_start
#include "tst_range_dashboard_contrast_from_start.moc"
