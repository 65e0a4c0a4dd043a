/*
 * Keeps the players panel open while the window shrinks, grows and shrinks again, and checks its
 * place against the button after each step. The expected place is worked out anew from the
 * button's current geometry, so the test holds no fixed coordinates for the panel. Each check is
 * polled until the layout settles, and the last fault found is kept for the failure message.
 */
#include "desk_registers.h"
#include "range_dashboard_road.h"

#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

#include <QAbstractButton>

#include <algorithm>

namespace tst_range_players_panel_resize_from_start
{

using namespace tarvex;
using namespace tarvex::test;

class TstRangePlayersPanelResizeFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { SimulationRun::end(); }

    // Left open while the window changes size, the panel hangs under the PLAYERS button as the bar
    // lays it out anew, never in the window's corner, and stays inside the window.
    void thePlayersPanelFollowsItsButtonWhenTheWindowChangesSize()
    {
        using namespace tarvex::shell;
        SimulationRun run;
        range::registerRangeDashboard(
            run.app.routes.roles, tarvex::test::registry(), tarvex::test::noDashboardPages);
        Navigator* nav = run.start();
        QVERIFY(nav != nullptr);
        AppWindow& app = run.app;
        app.window.resize(1920, 1080);
        makePlayers({ "Ada Vance", "Bo Lind" });
        range::RangeDashboardScreen* dashboard = openRangeDashboard(app, nav);
        QVERIFY(dashboard != nullptr);
        const auto button = [&] { return playersButton(dashboard); };
        QWidget* panel = openPlayersPanel(app, dashboard);
        QVERIFY(panel != nullptr);
        // Returns an empty string when the panel is in place, otherwise the reason it is not.
        // Everything is mapped to window coordinates first, so button and panel can be compared.
        const auto misplaced = [&]() -> QString {
            QAbstractButton* players = button();
            if (players == nullptr || !players->isVisible()) {
                return QStringLiteral("no PLAYERS button");
            }
            const QRect under(players->mapTo(&app.window, QPoint(0, 0)), players->size());
            const QRect place(panel->mapTo(&app.window, QPoint(0, 0)), panel->size());
            // The panel starts 100 px left of the button's centre, held inside the window: a
            // button at 900 and 120 wide gives 900 + 60 - 100 = 860. The inner max keeps the upper
            // bound from going below 0 when the panel is wider than the window, which std::clamp
            // does not allow.
            const int left = std::clamp(
                under.left() + under.width() / 2 - 100, 0, std::max(0, app.window.width() - place.width()));
            // QRect::bottom() is the last row inside the button, so adding 9 leaves 8 free rows: a
            // button from 10 and 40 high ends at 49, and the panel starts at 58.
            if (place.topLeft() != QPoint(left, under.bottom() + 9)) {
                return QStringLiteral("panel at %1,%2, button at %3,%4")
                    .arg(place.left())
                    .arg(place.top())
                    .arg(under.left())
                    .arg(under.top());
            }
            // The corner can be right while the panel still runs past the lower edge, so the whole
            // rectangle is checked too.
            if (!app.window.rect().contains(place)) {
                return QStringLiteral("panel outside the window");
            }
            return {};
        };
        // The window starts at 1920 x 1080, so each of the three steps is a real change of size,
        // and shrinking is tried twice.
        for (const QSize size : { QSize(1280, 800), QSize(1920, 1080), QSize(1280, 800) }) {
            // Asked once: the bar laid out for 1920 must not hold the window wider than it is made.
            app.window.resize(size);
            QVERIFY2(waitUntil([&] { return app.window.size() == size; }),
                qPrintable(
                    QStringLiteral("window %1 x %2").arg(app.window.width()).arg(app.window.height())));
            QString fault;
            QVERIFY2(waitUntil([&] { return (fault = misplaced()).isEmpty(); }),
                qPrintable(QStringLiteral("%1 at %2 x %3").arg(fault).arg(size.width()).arg(size.height())));
        }
    }
};

TARVEX_TEST_MAIN(TstRangePlayersPanelResizeFromStart)
} // namespace tst_range_players_panel_resize_from_start
#include "tst_range_players_panel_resize_from_start.moc"
