#include "saved_simulations_app.h"

#include "shell/ui/icon_kit.h"
#include "tests/support/picture_characters.h"
#include "tests/support/test_runner.h"

namespace tst_simulation_cleanup_from_start
{
// The tree's test helpers, not a module's own test namespace seen through a "using namespace".
namespace test = ::tarvex::test;

using namespace tarvex;
using namespace tarvex::test;

class TstSimulationCleanupFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { test::SimulationRun::end(); }

    // Older saved pauses of an event are flagged and picked once nothing has written them for five
    // whole minutes; deletion goes by the run's group, row by row, and counts what failed.
    void theCleanupFlagsOrphansAndDeletesWholeRuns()
    {
        using namespace tarvex::test;
        SimulationRun run;
        QStringList ids;
        QString database;
        QVERIFY(startAtChooserWithTwoPlayers(run, &ids, &database));
        shell::Navigator* nav = run.nav;
        AppWindow& app = run.app;
        const QString paused = QStringLiteral(R"({"operator_status":"paused"})");
        QVERIFY(sqliteWrite(database,
            simRow("o1", ids[0], "grp_old", "arw_yog_q", 0, 0, isoAgo(270), paused)
                + simRow("n1", ids[0], "grp_new", "arw_yog_q", 0, 0, isoAgo(120), paused)
                + simRow("f1", ids[0], "grp_final", "arw_yog_f", 0, 0, isoAgo(3600), QString())
                + simRow("f2", ids[1], "grp_final", "arw_yog_f", 0, 0, isoAgo(3600), QString())
                + simRow("x1", ids[0], "grp_fail", "arw_yog_x", 0, 0, isoAgo(3600), QStringLiteral("{}"))
                + simRow("x2", ids[1], "grp_fail", "arw_yog_x", 0, 0, isoAgo(3600), QStringLiteral("{}"))
                + QStringLiteral("INSERT INTO series (id, sessionId, seriesIndex) VALUES ('sf1', 'f1', 0), ('sf2', 'f2', 0);"
                                 "INSERT INTO shots (seriesId, x, y, score, decimalScore, isInnerTen, timestamp, shotIndex) "
                                 "VALUES ('sf1', 0, 0, 10, 10.5, 1, 1, 0), ('sf2', 1, 1, 9, 9.4, 0, 2, 0);"
                                 "CREATE TRIGGER keep_x2 BEFORE DELETE ON sessions WHEN old.id = 'x2' "
                                 "BEGIN SELECT RAISE(ABORT, 'kept'); END;")));
        QVERIFY(clickWhenShown(nav->top(), QStringLiteral("simLoadPast")));
        auto* load = qobject_cast<simulation::ChampionshipSimLoadScreen*>(nav->top());
        QVERIFY(load != nullptr);
        QVERIFY(waitUntil([&] { return !load->isLoading(); }));
        load->findChild<QAction*>(QStringLiteral("simLoadCleanup"))->trigger();
        auto* cleanup = qobject_cast<simulation::CleanupPastMatchesScreen*>(nav->top());
        QVERIFY(cleanup != nullptr);
        QVERIFY(waitUntil([&] { return !cleanup->isLoading(); }));
        // The refresh is the kit's painted arrow, not a picture character.
        auto* refresh = cleanup->findChild<QPushButton*>(QStringLiteral("cleanupRefresh"));
        QVERIFY(refresh->text().isEmpty());
        QCOMPARE(refresh->icon().pixmap(24, 24).toImage(),
            shell::kitIcon(shell::KitIcon::refresh, Qt::white, 24).pixmap(24, 24).toImage());
        QVERIFY2(shownPictureCharacters(*cleanup).isEmpty(),
            qPrintable(shownPictureCharacters(*cleanup).join(QLatin1Char('|'))));

        // 4 minutes 30 seconds: flagged, still active, not picked. (At 4:59 a 2-core machine took the
        // second left between the write and the screen's read, and the row was five minutes old.)
        QWidget* old = cleanup->findChild<QWidget*>(QStringLiteral("cleanupRow_grp_old"));
        QVERIFY(old != nullptr);
        QVERIFY(old->findChild<QLabel*>(QStringLiteral("cleanupOrphanChip")) != nullptr);
        QVERIFY(old->findChild<QLabel*>(QStringLiteral("cleanupActiveChip")) != nullptr);
        QCOMPARE(text(cleanup, QStringLiteral("cleanupOrphanCount")), QStringLiteral("1 likely orphan flagged"));
        QVERIFY(!cleanup->selection().contains(QStringLiteral("grp_old")));
        QWidget* fresh = cleanup->findChild<QWidget*>(QStringLiteral("cleanupRow_grp_new"));
        QVERIFY(fresh->findChild<QLabel*>(QStringLiteral("cleanupActiveChip")) != nullptr);
        QVERIFY(!fresh->findChild<QCheckBox*>(QStringLiteral("cleanupCheck"))->isEnabled());
        QTest::mouseClick(static_cast<QPushButton*>(fresh), Qt::LeftButton);
        QVERIFY(!cleanup->selection().contains(QStringLiteral("grp_new")));

        // Five minutes: picked on the next load.
        QVERIFY(sqliteWrite(database, QStringLiteral("UPDATE sessions SET updatedAt = '%1' WHERE id = 'o1';").arg(isoAgo(301))));
        QVERIFY(clickWhenShown(cleanup, QStringLiteral("cleanupRefresh")));
        QVERIFY(waitUntil([&] { return !cleanup->isLoading(); }));
        QCOMPARE(cleanup->selection(), QSet<QString> { QStringLiteral("grp_old") });
        QVERIFY(clickWhenShown(cleanup, QStringLiteral("cleanupClear")));
        QVERIFY(cleanup->selection().isEmpty());
        QVERIFY(clickWhenShown(cleanup, QStringLiteral("cleanupSelectOrphans")));
        QCOMPARE(cleanup->selection(), QSet<QString> { QStringLiteral("grp_old") });
        QVERIFY(clickWhenShown(cleanup, QStringLiteral("cleanupClear")));

        // A run without a snapshot's session list and a run with a row that will not go.
        QVERIFY(clickWhenShown(cleanup, QStringLiteral("cleanupRow_grp_final")));
        QVERIFY(clickWhenShown(cleanup, QStringLiteral("cleanupRow_grp_fail")));
        QCOMPARE(pushButton(cleanup, QStringLiteral("cleanupDelete"))->text(), QStringLiteral("Delete 2 matches"));
        // The kit's bin in the words' ink on the orange, not the style's stock bin drawn dark on it.
        QCOMPARE(pushButton(cleanup, QStringLiteral("cleanupDelete"))->icon().pixmap(20, 20).toImage(),
            tarvex::shell::kitIcon(tarvex::shell::KitIcon::bin, QColor(0x0D, 0x11, 0x17), 20).pixmap(20, 20).toImage());
        QVERIFY(clickWhenShown(cleanup, QStringLiteral("cleanupDelete")));
        QWidget* ask = nullptr;
        QVERIFY(waitUntil([&] { return (ask = shownOverlayContent(app.window, QStringLiteral("cleanupDeleteDialog"))) != nullptr; }));
        QCOMPARE(text(ask, QStringLiteral("cleanupDeleteText")),
            QStringLiteral("Delete 2 matches? Shot history for these matches will be permanently lost. This cannot be undone."));
        QVERIFY(clickWhenShown(ask, QStringLiteral("cleanupDeleteConfirm")));
        QVERIFY(waitUntil([&] { return snackText(cleanup) == QStringLiteral("Deleted 2 matches  (1 session row failed)"); }, 15000));
        QVERIFY(waitUntil([&] { return !cleanup->isLoading() && cleanup->findChild<QWidget*>(QStringLiteral("cleanupRow_grp_old")) != nullptr; }));
        QCOMPARE(sqliteRead(database, QStringLiteral("SELECT COUNT(*) FROM sessions WHERE academy_session_group_id = 'grp_final'")), QStringLiteral("0"));
        QCOMPARE(sqliteRead(database, QStringLiteral("SELECT COUNT(*) FROM series WHERE sessionId IN ('f1', 'f2')")), QStringLiteral("0"));
        QCOMPARE(sqliteRead(database, QStringLiteral("SELECT COUNT(*) FROM shots WHERE seriesId IN ('sf1', 'sf2')")), QStringLiteral("0"));
        QCOMPARE(sqliteRead(database, QStringLiteral("SELECT group_concat(id) FROM sessions WHERE academy_session_group_id = 'grp_fail'")), QStringLiteral("x2"));
        QVERIFY(cleanup->findChild<QWidget*>(QStringLiteral("cleanupRow_grp_final")) == nullptr);
        QVERIFY(cleanup->findChild<QWidget*>(QStringLiteral("cleanupRow_grp_fail")) != nullptr);

        // Back on the load screen the list is read again.
        QVERIFY(clickWhenShown(cleanup, QStringLiteral("cleanupBack")));
        QVERIFY(waitUntil([&] { return nav->top() == load && !load->isLoading(); }));
        QVERIFY(loadScreenCard(load, "grp_old") != nullptr);
    }

};

TARVEX_TEST_MAIN(TstSimulationCleanupFromStart)
} // namespace tst_simulation_cleanup_from_start
#include "tst_simulation_cleanup_from_start.moc"
