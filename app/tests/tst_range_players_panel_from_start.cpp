#include "range_dashboard_road.h"

#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

#include <QAbstractButton>
#include <QLayout>
#include <QScrollArea>

namespace tst_range_players_panel_from_start
{

using namespace tarvex;
using namespace tarvex::test;

namespace
{

QRect inPanel(QWidget* panel, QWidget* widget)
{
    return QRect(widget->mapTo(panel, QPoint(0, 0)), widget->size());
}

// What is wrong with the open panel at this size: a row or the "Show All" button outside the
// panel's list, over one another, or lower than its texts need, or a player of ids without a row;
// empty when all is well.
QString panelFault(QWidget* panel, const QStringList& ids)
{
    auto* list = panel->findChild<QScrollArea*>(QStringLiteral("pickerList"));
    auto* showAll = panel->findChild<QAbstractButton*>(QStringLiteral("pickerShowAll"));
    if (list == nullptr || showAll == nullptr || !showAll->isVisible()) {
        return QStringLiteral("no list or no Show All");
    }
    const QRect viewport = inPanel(panel, list->viewport());
    const QRect flip = inPanel(panel, showAll);
    if (!viewport.contains(flip)) {
        return QStringLiteral("Show All outside the list");
    }
    QStringList seen;
    for (QWidget* row : panel->findChildren<QWidget*>()) {
        if (!row->objectName().startsWith(QStringLiteral("pickerPlayer_")) || !row->isVisible()) {
            continue;
        }
        seen.append(row->objectName().mid(QStringLiteral("pickerPlayer_").size()));
        const QRect place = inPanel(panel, row);
        if (!viewport.contains(place)) {
            return row->objectName() + QStringLiteral(" outside the list");
        }
        if (place.intersects(flip)) {
            return row->objectName() + QStringLiteral(" over Show All");
        }
        if (row->layout() != nullptr && row->height() < row->layout()->sizeHint().height()) {
            return row->objectName() + QStringLiteral(" cut");
        }
    }
    for (const QString& id : ids) {
        if (!seen.contains(id)) {
            return QStringLiteral("no row for ") + id;
        }
    }
    return {};
}

} // namespace

class TstRangePlayersPanelFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { SimulationRun::end(); }

    // The range dashboard's PLAYERS panel holds its header with "Show All" and every recent
    // player's row whole, one under the other, at both desktop sizes.
    void thePlayersPanelShowsEveryRowWhole()
    {
        using namespace tarvex::shell;
        SimulationRun run;
        range::registerRangeDashboard(
            run.app.routes.roles, tarvex::test::registry(), run.dashboardPages);
        Navigator* nav = run.start();
        QVERIFY(nav != nullptr);
        AppWindow& app = run.app;
        app.window.resize(1280, 800);
        const QStringList ids = makePlayers({ "Ada Vance", "Bo Lind", "Cy Marsh" });
        range::RangeDashboardScreen* dashboard = openRangeDashboard(app, nav);
        QVERIFY(dashboard != nullptr);
        QWidget* panel = openPlayersPanel(app, dashboard);
        QVERIFY(panel != nullptr);
        for (const QSize desktop : { QSize(1280, 800), QSize(1920, 1080) }) {
            app.window.resize(desktop);
            QVERIFY(waitUntil([&] { return app.window.size() == desktop; }));
            QString fault;
            QVERIFY2(waitUntil([&] { return (fault = panelFault(panel, ids)).isEmpty(); }),
                qPrintable(QStringLiteral("%1 at %2: panel %3 high").arg(fault).arg(desktop.width()).arg(panel->height())));
        }
    }
};

TARVEX_TEST_MAIN(TstRangePlayersPanelFromStart)
} // namespace tst_range_players_panel_from_start
#include "tst_range_players_panel_from_start.moc"
