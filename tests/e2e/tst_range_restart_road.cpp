#include "tests/support/app_process.h"
#include "tests/support/event_loop.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <QDirIterator>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include "tests/support/test_runner.h"

using tarvex::test::AppProcess;

namespace
{

QString restartDriver()
{
    return QStringLiteral("tarvex-range-restart-") + QUuid::createUuid().toString(QUuid::Id128);
}

QString restartLogTail(AppProcess& app)
{
    const QStringList lines = app.logLines();
    QStringList tail;
    for (const QString& line : lines.mid(std::max<qsizetype>(0, lines.size() - 8))) {
        tail.append(line.left(140));
    }
    return tail.join(QLatin1Char('\n'));
}

QString databaseOf(const QString& home)
{
    QDirIterator found(
        home, { QStringLiteral("tarvex.db") }, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    return found.hasNext() ? found.next() : QString();
}

QString storedSettings(const QString& home)
{
    const QString path = databaseOf(home);
    if (path.isEmpty()) {
        return {};
    }
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READONLY);
    SQLite::Statement row(
        db, "SELECT app_mode || ' ' || range_type || ' ' || (length(controller_pin) > 0) FROM app_settings");
    return row.executeStep() ? QString::fromStdString(row.getColumn(0).getString()) : QString();
}

QString relayStatus(const QString& home)
{
    SQLite::Database db(databaseOf(home).toStdString(), SQLite::OPEN_READONLY);
    SQLite::Statement row(db, "SELECT status FROM relays WHERE id = 'relay-1'");
    return row.executeStep() ? QString::fromStdString(row.getColumn(0).getString()) : QString();
}

// The first start of a range controller on a 25 m range with PIN 5093, up to its range-use chooser.
bool setUpController(AppProcess& app)
{
    return app.connectDriver() && app.waitShown(QStringLiteral("doorChooserDoor1"))
        && app.click(QStringLiteral("doorChooserDoor1")) && app.waitShown(QStringLiteral("roleCard0"))
        && app.click(QStringLiteral("roleCard0")) && app.waitShown(QStringLiteral("rangeTypeCard_range25m"))
        && app.click(QStringLiteral("rangeTypeCard_range25m"))
        && app.click(QStringLiteral("rangeTypeContinue"))
        && app.waitShown(QStringLiteral("controllerPinSetupDialog"))
        && app.type(QStringLiteral("controllerPinField"), QStringLiteral("5093"))
        && app.type(QStringLiteral("controllerPinConfirm"), QStringLiteral("5093"))
        && app.click(QStringLiteral("controllerPinSet")) && app.waitShown(QStringLiteral("rangeUseChooser"));
}

} // namespace

class tst_RangeRestartRoad : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aStoppedControllerStartsAgainOnItsRangeAndPin_data()
    {
        QTest::addColumn<bool>("killed");
        QTest::newRow("killed (kill -9)") << true;
        QTest::newRow("quit") << false;
    }

    // A set-up range controller comes back on its stored range type and PIN, whether it was
    // quit or killed: no set-up question again, the range's own dashboard behind Practice.
    void aStoppedControllerStartsAgainOnItsRangeAndPin()
    {
        QFETCH(bool, killed);
        QTemporaryDir home;
        {
            AppProcess app(home.path(), restartDriver());
            QVERIFY2(setUpController(app), qPrintable(restartLogTail(app)));
            if (killed) {
                app.killHard();
            } else {
                QVERIFY(app.closeAndWait());
            }
            QVERIFY(!app.isRunning());
        }
        QCOMPARE(storedSettings(home.path()), QStringLiteral("controller range25m 1"));

        AppProcess again(home.path(), restartDriver());
        QVERIFY(again.connectDriver());
        QVERIFY2(again.waitShown(QStringLiteral("rangeUseChooser")), qPrintable(restartLogTail(again)));
        QVERIFY(!again.shown(QStringLiteral("rangeTypeScreen")));
        QVERIFY(!again.shown(QStringLiteral("controllerPinEntryDialog")));
        QVERIFY(!again.shown(QStringLiteral("controllerPinSetupDialog")));
        // Nothing was running: nothing is offered.
        tarvex::test::spinFor(300);
        QVERIFY(!again.shown(QStringLiteral("finalsListScreen")));
        QVERIFY(!again.shown(QStringLiteral("resumeTitle")));
        QVERIFY(again.click(QStringLiteral("rangeUseCard0")));
        QVERIFY2(again.waitShown(QStringLiteral("dashboardTitle")), qPrintable(restartLogTail(again)));
        QCOMPARE(again.text(QStringLiteral("dashboardTitle")), QStringLiteral("25M RANGE DASHBOARD"));
        QVERIFY(again.closeAndWait());
        QCOMPARE(storedSettings(home.path()), QStringLiteral("controller range25m 1"));
    }

    // A final that was running when the controller was killed is offered as it comes back: its
    // finals list opens over the range-use chooser (over the door choice once Home locked the
    // controller), where the final resumes.
    void aFinalRunningAtTheKillIsOfferedAtTheRestart_data()
    {
        QTest::addColumn<bool>("leftHome");
        QTest::newRow("on the range-use choice") << false;
        // Home locks the controller: the next start opens at the door choice, behind the PIN.
        QTest::newRow("after Home") << true;
    }

    void aFinalRunningAtTheKillIsOfferedAtTheRestart()
    {
        QFETCH(bool, leftHome);
        QTemporaryDir home;
        {
            AppProcess app(home.path(), restartDriver());
            QVERIFY2(setUpController(app), qPrintable(restartLogTail(app)));
            if (leftHome) {
                QVERIFY(app.click(QStringLiteral("rangeUseHome")));
                QVERIFY(app.waitShown(QStringLiteral("doorChooserDoor1")));
            }
            app.killHard();
        }
        {
            SQLite::Database db(databaseOf(home.path()).toStdString(), SQLite::OPEN_READWRITE);
            db.exec("INSERT INTO competitions (id, name, startDate, createdAt, updatedAt) VALUES ('cup-1', "
                    "'Autumn Cup', '2026-12-19', '2026-12-19T08:00:00', '2026-12-19T08:00:00')");
            db.exec("INSERT INTO finals (id, competitionId, weapon, status, startedAt, snapshot) VALUES "
                    "('final-1', 'cup-1', 'airRifle10m', 'running', 1766131200000, '{}')");
        }
        AppProcess again(home.path(), restartDriver());
        QVERIFY(again.connectDriver());
        QVERIFY2(again.waitShown(QStringLiteral("finalsListScreen")), qPrintable(restartLogTail(again)));
        QVERIFY(again.waitShown(QStringLiteral("finalCard_airRifle10m")));
        QVERIFY(!again.shown(QStringLiteral("rangeTypeScreen")));
        QVERIFY(again.closeAndWait());
    }

    // A relay that was shooting when the controller was killed is offered as it comes back: the relay
    // run opens over the range-use chooser (over the door choice once Home locked the controller) and
    // asks to resume it, on the stored range and PIN.
    void aRelayRunningAtTheKillIsOfferedAtTheRestart_data()
    {
        QTest::addColumn<bool>("leftHome");
        QTest::newRow("on the range-use choice") << false;
        // Home locks the controller: the next start opens at the door choice, behind the PIN.
        QTest::newRow("after Home") << true;
    }

    void aRelayRunningAtTheKillIsOfferedAtTheRestart()
    {
        QFETCH(bool, leftHome);
        QTemporaryDir home;
        {
            AppProcess app(home.path(), restartDriver());
            QVERIFY2(setUpController(app), qPrintable(restartLogTail(app)));
            if (leftHome) {
                QVERIFY(app.click(QStringLiteral("rangeUseHome")));
                QVERIFY(app.waitShown(QStringLiteral("doorChooserDoor1")));
            }
            app.killHard();
        }
        {
            SQLite::Database db(databaseOf(home.path()).toStdString(), SQLite::OPEN_READWRITE);
            db.exec("INSERT INTO competitions (id, name, startDate, createdAt, updatedAt) VALUES ('cup-1', "
                    "'Autumn Cup', '2026-12-19', '2026-12-19T08:00:00', '2026-12-19T08:00:00')");
            db.exec("INSERT INTO relay_groups (id, competitionId, eventType, name) VALUES ('group-1', 'cup-1', "
                    "'airRifle10m', 'Air Rifle')");
            db.exec("INSERT INTO relays (id, relayGroupId, relayNumber, status, targetCount, startedAt) VALUES "
                    "('relay-1', 'group-1', 2, 'active', 4, '2026-12-19T09:00:00')");
        }
        AppProcess again(home.path(), restartDriver());
        QVERIFY(again.connectDriver());
        QVERIFY2(again.waitShown(QStringLiteral("resumeTitle")), qPrintable(restartLogTail(again)));
        QCOMPARE(again.text(QStringLiteral("resumeTitle")), QStringLiteral("Resume Competition?"));
        QCOMPARE(again.text(QStringLiteral("resumeCompetition")), QStringLiteral("Competition: Autumn Cup"));
        QCOMPARE(again.text(QStringLiteral("resumeRelay")), QStringLiteral("Relay: #2"));
        QVERIFY(!again.shown(QStringLiteral("rangeTypeScreen")));
        QVERIFY(!again.shown(QStringLiteral("controllerPinEntryDialog")));
        // Starting fresh ends the relay and leaves the relay run, over the chooser of the stored range.
        QVERIFY(again.click(QStringLiteral("startFreshButton")));
        QVERIFY(tarvex::test::waitUntil([&home] { return relayStatus(home.path()) == QLatin1String("completed"); }));
        QVERIFY(again.closeAndWait());
        QCOMPARE(storedSettings(home.path()), QStringLiteral("controller range25m 1"));
    }
};

TARVEX_TEST_MAIN(tst_RangeRestartRoad)
#include "tst_range_restart_road.moc"
