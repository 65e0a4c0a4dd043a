/*
 * Measures the drawn contrast of a player row's small labels while the mouse button is held down
 * on the row. One player is made, the dashboard and its panel are opened, and the same press,
 * measure and release are repeated at each window size. The release ends each round without
 * choosing the player, so the panel is still there for the next size.
 */
#include "range_dashboard_road.h"

#include "tests/support/drawn_contrast.h"
#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

#include <QAbstractButton>
#include <QLabel>

namespace tst_range_players_panel_contrast_from_start
{

using namespace tarvex;
using namespace tarvex::test;

class TstRangePlayersPanelContrastFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { SimulationRun::end(); }

    // A player's row of the range dashboard's PLAYERS panel keeps its grey details ("AR 10m",
    // "M") readable at 4.5 : 1 while the officer presses it, at both desktop sizes.
    void aPressedPlayerRowKeepsItsDetailsReadable()
    {
        using namespace tarvex::shell;
        SimulationRun run;
        range::registerRangeDashboard(
            run.app.routes.roles, tarvex::test::registry(), run.dashboardPages);
        Navigator* nav = run.start();
        QVERIFY(nav != nullptr);
        AppWindow& app = run.app;
        app.window.resize(1280, 800);
        // The returned ids matter more than the name: a row's object name is the prefix
        // "pickerPlayer_" followed by the player's id.
        const QStringList ids = makePlayers({ "Ada Vance" });
        range::RangeDashboardScreen* dashboard = openRangeDashboard(app, nav);
        QVERIFY(dashboard != nullptr);
        QVERIFY(openPlayersPanel(app, dashboard) != nullptr);
        QAbstractButton* row = nullptr;
        QVERIFY(waitUntil([&] {
            row = app.window.findChild<QAbstractButton*>(QStringLiteral("pickerPlayer_") + ids.first());
            return row != nullptr && row->isVisible();
        }));
        for (const QSize desktop : { QSize(1280, 800), QSize(1920, 1080) }) {
            app.window.resize(desktop);
            QVERIFY(waitUntil([&] { return app.window.size() == desktop; }));
            // The row is searched for again after the resize, so a row rebuilt by the new layout
            // does not leave an old pointer in use.
            QVERIFY(waitUntil([&] {
                row = app.window.findChild<QAbstractButton*>(QStringLiteral("pickerPlayer_") + ids.first());
                return row != nullptr && row->isVisible();
            }));
            // Press only, with no release yet: the row has to stay down while both labels are
            // measured.
            QTest::mousePress(row, Qt::LeftButton);
            // Without this check a press that missed the row would let the test pass on the
            // colours of the row at rest.
            QVERIFY(row->isDown());
            for (const QString& name :
                { QStringLiteral("pickerPlayerEvent"), QStringLiteral("pickerPlayerGender") }) {
                auto* label = row->findChild<QLabel*>(name);
                QVERIFY(label != nullptr);
                // The label's area is given in the row's coordinates, because the row is the
                // widget whose drawing is measured. That way the pressed background counts along
                // with the text.
                const QRect text(label->mapTo(row, QPoint(0, 0)), label->size());
                const double contrast = drawnContrastWithin(*row, text);
                QVERIFY2(contrast >= 4.5,
                    qPrintable(QStringLiteral("%1 \"%2\" at %3:1").arg(name, label->text()).arg(contrast)));
            }
            // Let go beside the row: nothing is chosen.
            QTest::mouseRelease(row, Qt::LeftButton, {}, QPoint(-4, -4));
        }
    }
};

TARVEX_TEST_MAIN(TstRangePlayersPanelContrastFromStart)
} // namespace tst_range_players_panel_contrast_from_start
#include "tst_range_players_panel_contrast_from_start.moc"
