/*
 * Takes one TV through its whole life in a hall by starting the tarvex executable three times in
 * the same home directory with the same driver name. The first run links the TV to a controller
 * and opens the finals screen, the second must return there by itself and then leaves the TV role,
 * and the third must start at the door chooser. The controller runs inside the test process, so
 * its log lines can be checked directly. What the app stored is read from its database and
 * preferences file while no run is open, and every run relies on what the one before it left
 * behind.
 */
#include "range/display_link/ws_server.h"
#include "shell/controller_pin.h"
#include "tests/e2e/tv_road_rig.h"
#include "tests/support/app_process.h"
#include "tests/support/discovery_responder.h"
#include "tests/support/event_loop.h"
#include "tests/support/log_capture.h"

#include <QDirIterator>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <SQLiteCpp/SQLiteCpp.h>

#include "tests/support/test_runner.h"

using tarvex::Json;
using tarvex::test::AppProcess;
using tarvex::test::openTvSetup;
using tarvex::test::TvRoadController;
using tarvex::test::tvRoadTail;
using tarvex::test::waitUntil;

namespace
{

// The hall's controller on a loopback address of its own, so the TV's fixed port 11090 meets no
// other test's server.
const QString kTvRoadHost = QStringLiteral("127.0.0.48");

// The random part keeps parallel or repeated runs from sharing a driver name. The test calls this
// once and gives the result to all three launches.
QString tvRoadDriver()
{
    return QStringLiteral("tarvex-tv-display-") + QUuid::createUuid().toString(QUuid::Id128);
}

// Searches the whole tree below the home, so the test does not depend on the directory the app
// picks. Without QDir::Hidden the iterator would not enter dot directories such as .config. The
// first match wins, and an absent database gives nullopt rather than an empty path.
std::optional<QString> tvRoadDatabase(const QString& home)
{
    QDirIterator found(
        home, { QStringLiteral("tarvex.db") }, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    if (!found.hasNext()) {
        return std::nullopt;
    }
    return found.next();
}

} // namespace

class tst_TvDisplayRoad : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aNewTvFindsItsControllerShowsTheFinalAndLeavesItsRole()
    {
        // Declared before the controller, so it is already capturing when the controller starts.
        tarvex::test::LogCapture log;
        TvRoadController controller(kTvRoadHost, 10, "tv-road");
        QVERIFY(controller.listening);
        QTemporaryDir home;
        const QString driver = tvRoadDriver();
        {
            AppProcess app(home.path(), driver);
            QVERIFY(app.connectDriver());
            QVERIFY2(openTvSetup(app), qPrintable(tvRoadTail(app)));
            QVERIFY(!app.shown(QStringLiteral("notAvailablePage")));
            // The entry appears in the list before any address is typed, so this proves that
            // discovery found the controller.
            QVERIFY2(app.waitShown(QStringLiteral("ctrl_127.0.0.48_11090")), qPrintable(tvRoadTail(app)));
            QVERIFY(app.click(QStringLiteral("tv_number_5")));
            QCOMPARE(app.text(QStringLiteral("tv_selected_number")), QStringLiteral("TV #5"));
            // The typed address of the listed controller: other tests' controllers may answer too.
            QVERIFY(app.click(QStringLiteral("controllerManualToggle")));
            QVERIFY(app.waitShown(QStringLiteral("controllerManualField")));
            QVERIFY(app.type(QStringLiteral("controllerManualField"), kTvRoadHost));
            QVERIFY(app.click(QStringLiteral("controllerManualConnect")));
            QVERIFY2(app.waitShown(QStringLiteral("tv_card_finals")), qPrintable(tvRoadTail(app)));
            // No wait is needed: the finals card shows after the link is up, and by then the
            // controller must have logged the registration.
            QVERIFY(log.contains(QStringLiteral("[WS Server] TV registered: TV Display #5")));
            QVERIFY(app.click(QStringLiteral("tv_card_finals")));
            QVERIFY2(app.waitShown(QStringLiteral("tv_finals_waiting")), qPrintable(tvRoadTail(app)));
            QCOMPARE(app.text(QStringLiteral("tv_finals_waiting")),
                QStringLiteral("Waiting for the final to begin…"));
            QVERIFY(app.closeAndWait());
        }
        const std::optional<QString> db = tvRoadDatabase(home.path());
        QVERIFY(db.has_value());
        // Kept in a variable because the check after the second run compares the stored text with
        // this exact string.
        const std::string pin = tarvex::shell::saltControllerPin(QStringLiteral("4711")).toStdString();
        {
            // Plants settings between two runs, with the app closed, so that the final check can
            // tell whether leaving the role overwrote them. The update has no WHERE clause, so a
            // change count of 1 also proves that the table holds a single row.
            SQLite::Database sql(db->toStdString(), SQLite::OPEN_READWRITE);
            SQLite::Statement update(sql,
                "UPDATE app_settings SET controller_pin = ?, finals_confirm_gate_enabled = 0, "
                "finals_ld_standings_enabled = 0, finals_champion_hold_seconds = 9");
            update.bind(1, pin);
            QCOMPARE(update.exec(), 1);
        }

        // The first run logged the same registration line; left in place, it would satisfy the
        // wait below before the second run had linked.
        log.clear();
        {
            AppProcess again(home.path(), driver);
            QVERIFY(again.connectDriver());
            // Nothing is clicked before this: the screen has to come from the role and address
            // stored by the first run.
            QVERIFY2(again.waitShown(QStringLiteral("tv_finals_waiting")), qPrintable(tvRoadTail(again)));
            QVERIFY(!again.shown(QStringLiteral("tv_setup_title")));
            // Waits, unlike the first run, because the finals screen may show before the link is
            // up again.
            QVERIFY(waitUntil(
                [&] { return log.contains(QStringLiteral("[WS Server] TV registered: TV Display #5")); }));

            QVERIFY(again.click(QStringLiteral("tv_finals_waiting_back")));
            QVERIFY(again.waitShown(QStringLiteral("tv_back_to_setup")));
            // With the controller gone the setup screen waits for its handshake: time to leave the role.
            controller.stop();
            QVERIFY(again.click(QStringLiteral("tv_back_to_setup")));
            QVERIFY(again.waitShown(QStringLiteral("tv_switch_role")));
            QVERIFY(again.click(QStringLiteral("tv_switch_role")));
            QVERIFY2(again.waitShown(QStringLiteral("doorChooserDoor1")), qPrintable(tvRoadTail(again)));
            QVERIFY(again.closeAndWait());
        }
        {
            // Leaving the role must change app_mode to training and keep the four planted values,
            // for example the 9 hold seconds.
            SQLite::Database sql(db->toStdString(), SQLite::OPEN_READONLY);
            SQLite::Statement row(sql,
                "SELECT app_mode, controller_pin, finals_confirm_gate_enabled, finals_ld_standings_enabled, "
                "finals_champion_hold_seconds FROM app_settings");
            QVERIFY(row.executeStep());
            QCOMPARE(QString::fromStdString(row.getColumn(0).getString()), QStringLiteral("training"));
            QCOMPARE(row.getColumn(1).getString(), pin);
            QCOMPARE(row.getColumn(2).getInt(), 0);
            QCOMPARE(row.getColumn(3).getInt(), 0);
            QCOMPARE(row.getColumn(4).getInt(), 9);
        }
        // The TV number and controller address are read from the preferences file, not the
        // database, and both outlive the role.
        QSettings preferences(
            home.filePath(QStringLiteral(".config/tarvex/preferences.ini")), QSettings::IniFormat);
        QCOMPARE(preferences.value(QStringLiteral("tv_number")).toInt(), 5);
        QCOMPARE(preferences.value(QStringLiteral("tv_server_ip")).toString(), kTvRoadHost);

        // The saved address is still there, yet the app must not go back to the TV setup, since
        // the role was left.
        AppProcess third(home.path(), driver);
        QVERIFY(third.connectDriver());
        QVERIFY2(third.waitShown(QStringLiteral("doorChooserDoor1")), qPrintable(tvRoadTail(third)));
        QVERIFY(!third.shown(QStringLiteral("tv_setup_title")));
        QVERIFY(third.closeAndWait());
    }
};

TARVEX_TEST_MAIN(tst_TvDisplayRoad)
#include "tst_tv_display_road.moc"
