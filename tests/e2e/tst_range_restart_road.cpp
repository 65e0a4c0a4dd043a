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

QString storedSettings(const QString& home)
{
    QDirIterator found(
        home, { QStringLiteral("tarvex.db") }, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    if (!found.hasNext()) {
        return {};
    }
    SQLite::Database db(found.next().toStdString(), SQLite::OPEN_READONLY);
    SQLite::Statement row(
        db, "SELECT app_mode || ' ' || range_type || ' ' || (length(controller_pin) > 0) FROM app_settings");
    return row.executeStep() ? QString::fromStdString(row.getColumn(0).getString()) : QString();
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
            QVERIFY(app.connectDriver());
            QVERIFY(app.waitShown(QStringLiteral("doorChooserDoor1")));
            QVERIFY(app.click(QStringLiteral("doorChooserDoor1")));
            QVERIFY(app.waitShown(QStringLiteral("roleCard0")));
            QVERIFY(app.click(QStringLiteral("roleCard0")));
            QVERIFY2(
                app.waitShown(QStringLiteral("rangeTypeCard_range25m")), qPrintable(restartLogTail(app)));
            QVERIFY(app.click(QStringLiteral("rangeTypeCard_range25m")));
            QVERIFY(app.click(QStringLiteral("rangeTypeContinue")));
            QVERIFY(app.waitShown(QStringLiteral("controllerPinSetupDialog")));
            QVERIFY(app.type(QStringLiteral("controllerPinField"), QStringLiteral("5093")));
            QVERIFY(app.type(QStringLiteral("controllerPinConfirm"), QStringLiteral("5093")));
            QVERIFY(app.click(QStringLiteral("controllerPinSet")));
            QVERIFY2(app.waitShown(QStringLiteral("rangeUseChooser")), qPrintable(restartLogTail(app)));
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
        QVERIFY(again.click(QStringLiteral("rangeUseCard0")));
        QVERIFY2(again.waitShown(QStringLiteral("dashboardTitle")), qPrintable(restartLogTail(again)));
        QCOMPARE(again.text(QStringLiteral("dashboardTitle")), QStringLiteral("25M RANGE DASHBOARD"));
        QVERIFY(again.closeAndWait());
        QCOMPARE(storedSettings(home.path()), QStringLiteral("controller range25m 1"));
    }
};

TARVEX_TEST_MAIN(tst_RangeRestartRoad)
#include "tst_range_restart_road.moc"
