/*
 * Checks the exact JSON text of the hardware commands, the order of the stop lists and the order
 * in which the stamina range rules apply. Commands are compared as dumped text, not as objects, so
 * a changed key order fails as surely as a changed value. The LED and stamina tests each take
 * their rows from the _data slot of the same name, which Qt Test runs first.
 */
#include "target/setup/hardware_commands.h"

#include "tests/support/test_runner.h"
#include <QTest>

using namespace tarvex::target;
using tarvex::Json;

namespace
{

// Keeps one line per command, so a failed comparison points at the first command that differs.
QStringList dumped(const QList<Json>& commands)
{
    QStringList lines;
    for (const Json& command : commands) {
        lines << QString::fromStdString(command.dump());
    }
    return lines;
}

} // namespace

class tst_HardwareCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void paperFormsKeepTheirKeyOrder()
    {
        QCOMPARE(QString::fromStdString(stepperPaperCommand(15, 1).dump()),
            QStringLiteral("{\"PAPER_TIME\":0,\"STEP_TIME\":15,\"STEP_COUNT\":1}"));
        QCOMPARE(
            QString::fromStdString(dcMotorPaperCommand(200).dump()), QStringLiteral("{\"PAPER_TIME\":200}"));
        // Rest and fire differ (20 and 12), so swapping them would show. The one alert value is
        // expected under both warning keys.
        QCOMPARE(QString::fromStdString(rhythmStartCommand(1, 20, 12).dump()),
            QStringLiteral("{\"TABATA_WARN_ON\":1,\"TABATA_WARN_OFF\":1,\"TABATA_ON\":12,\"TABATA_REST\":20,"
                           "\"TABATA_ENABLE\":1}"));
        // Unlike the rhythm command, the alert time is expected only under TABATA_WARN_ON, with
        // TABATA_WARN_OFF at 0.
        QCOMPARE(QString::fromStdString(staminaStartCommand(10, 1, 15, 5).dump()),
            QStringLiteral(
                "{\"STAMINA_HOLD_TIME\":10,\"TABATA_WARN_ON\":1,\"TABATA_WARN_OFF\":0,\"TABATA_ON\":5,"
                "\"TABATA_REST\":15,\"STAMINA_ENABLE\":1}"));
        QCOMPARE(QString::fromStdString(wiredOnlyCommand(true).dump()),
            QStringLiteral("{\"ETH_EXCLUSIVE\":true}"));
    }

    void ledLevelsOfHundredGoOutAsNinetyNine_data()
    {
        // The column names must match the QFETCH names in the test. The rows 99 and 100 sit on
        // both sides of the limit and give the same value.
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("value");
        QTest::newRow("off") << 0 << 0;
        QTest::newRow("99") << 99 << 99;
        QTest::newRow("max") << 100 << 99;
    }

    void ledLevelsOfHundredGoOutAsNinetyNine()
    {
        QFETCH(int, level);
        QFETCH(int, value);
        QCOMPARE(ledCommandValue(level), value);
    }

    void stopListsGoInTheirOrder()
    {
        QCOMPARE(dumped(allTrainingModesOffCommands()),
            QStringList({ "{\"TABATA_ENABLE\":0}", "{\"TABATA_WARN_ON\":0}", "{\"TABATA_WARN_OFF\":0}",
                "{\"TABATA_ON\":0}", "{\"TABATA_REST\":0}", "{\"STAMINA_ENABLE\":0}",
                "{\"STAMINA_HOLD_TIME\":0}", "{\"FOLLOW_THROUGH\":0}" }));
        QCOMPARE(dumped(staminaStopCommands()),
            QStringList({ "{\"STAMINA_ENABLE\":0}", "{\"STAMINA_HOLD_TIME\":0}", "{\"TABATA_WARN_ON\":0}",
                "{\"TABATA_WARN_OFF\":0}", "{\"TABATA_ON\":0}", "{\"TABATA_REST\":0}" }));
        // Only the length is checked here, so a changed key or order in this list would not fail
        // the test.
        QCOMPARE(rhythmStopCommands().size(), 5);
    }

    void staminaRangeRulesApplyInOrder_data()
    {
        QTest::addColumn<QList<int>>("values");
        QTest::addColumn<QString>("message");
        // Values are in the order min hold, max hold, step, fire, rest. Both holds break their
        // rules here, and the message must be the one for the min hold.
        QTest::newRow("zeros: first rule")
            << QList<int> { 0, 0, 1, 5, 15 } << "Min hold must be greater than 0";
        // A max of 0 is also below the min of 10, so this row shows that the positive checks come
        // before the comparison of the two.
        QTest::newRow("max") << QList<int> { 10, 0, 1, 5, 15 } << "Max hold must be greater than 0";
        QTest::newRow("step") << QList<int> { 10, 30, 0, 5, 15 } << "Step must be greater than 0";
        QTest::newRow("fire") << QList<int> { 10, 30, 1, 0, 15 } << "Fire time must be greater than 0";
        QTest::newRow("rest") << QList<int> { 10, 30, 1, 5, 0 } << "Rest time must be greater than 0";
        // The range is 0, so the step of 1 would be refused as well; the rule on equal holds has
        // to speak first.
        QTest::newRow("equal") << QList<int> { 30, 30, 1, 5, 15 }
                               << "Min hold (30) must be less than Max hold (30)";
        // The range is 30 - 10 = 20, which is less than the step of 25. The next row sets the step
        // to exactly 20, the largest that still passes.
        QTest::newRow("step over range")
            << QList<int> { 10, 30, 25, 5, 15 } << "Step (25) must be <= range (20)";
        QTest::newRow("step equal to range passes") << QList<int> { 10, 30, 20, 5, 15 } << QString();
    }

    void staminaRangeRulesApplyInOrder()
    {
        QFETCH(QList<int>, values);
        QFETCH(QString, message);
        const std::optional<QString> got
            = validateStaminaRange(values[0], values[1], values[2], values[3], values[4]);
        // A pass gives no message, which value_or turns into the empty text expected by the last
        // row.
        QCOMPARE(got.value_or(QString()), message);
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_HardwareCommands)
#include "tst_hardware_commands.moc"
