/*
 * Runs the password gate against an in-memory secret store and a guard whose clock the test
 * supplies, then checks the console's texts and number commands. Each gate test builds its own
 * store and guard, so no count of wrong entries carries over. QCoro::waitFor runs each check to
 * its end before the next begins, which makes the number of counted failures exact.
 */
#include "target/console/maintenance_password.h"
#include "target/console/maintenance_texts.h"

#include "shell/attempt_guard.h"
#include "tests/support/memory_secret_store.h"
#include "tests/support/test_runner.h"

#include <QCoroTask>
#include <QTest>

using namespace tarvex;
using namespace tarvex::target::console;

class tst_MaintenancePassword : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void entriesAreComparedExactly_data()
    {
        QTest::addColumn<bool>("provisioned");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");

        QTest::newRow("the stored password") << true << QStringLiteral("Se7en!pw") << true;
        QTest::newRow("another case") << true << QStringLiteral("se7en!pw") << false;
        QTest::newRow("a trailing space") << true << QStringLiteral("Se7en!pw ") << false;
        QTest::newRow("a prefix") << true << QStringLiteral("Se7en") << false;
        // An empty entry against a stored password is simply wrong, whereas in the next row there
        // is nothing to compare with and the verdict must say so.
        QTest::newRow("empty") << true << QString() << false;
        QTest::newRow("nothing provisioned, empty entry") << false << QString() << false;
        QTest::newRow("nothing provisioned, any entry") << false << QStringLiteral("Se7en!pw") << false;
    }

    void entriesAreComparedExactly()
    {
        QFETCH(bool, provisioned);
        QFETCH(QString, typed);
        QFETCH(bool, accepted);

        test::MemorySecretStore secrets;
        if (provisioned) {
            // The key is spelled out instead of taken from secretKey, so a change to the name that
            // deployments use fails here.
            secrets.values.insert(QStringLiteral("target_admin_password"), QStringLiteral("Se7en!pw"));
        }
        // The clock stands still at 0; these tests need no time to pass.
        shell::AttemptGuard guard([] { return qint64(0); });
        MaintenancePassword password(MaintenancePasswordKind::targetAdmin, secrets, guard);
        const PasswordVerdict verdict = QCoro::waitFor(password.check(typed));
        QCOMPARE(verdict.accepted, accepted);
        QVERIFY(!verdict.refusal.has_value());
        // Tells a wrong entry apart from a missing password: both are refused, but only the second
        // sets notProvisioned.
        QCOMPARE(verdict.notProvisioned, !provisioned);
    }

    void eachPasswordHasItsOwnKeyAndCount()
    {
        test::MemorySecretStore secrets;
        secrets.values.insert(QStringLiteral("console_admin_password"), QStringLiteral("console"));
        secrets.values.insert(QStringLiteral("motor_power_password"), QStringLiteral("motor"));
        secrets.values.insert(QStringLiteral("dev_tool_password"), QStringLiteral("dev"));
        // The three gates share one guard, so only their attempt keys keep the counts apart.
        shell::AttemptGuard guard([] { return qint64(0); });
        MaintenancePassword console(MaintenancePasswordKind::consoleAdmin, secrets, guard);
        MaintenancePassword motor(MaintenancePasswordKind::motorPower, secrets, guard);
        MaintenancePassword dev(MaintenancePasswordKind::devTool, secrets, guard);
        QVERIFY(QCoro::waitFor(console.check(QStringLiteral("console"))).accepted);
        // The motor password is stored, but under another key, so the console gate refuses it and
        // counts a first failure.
        QVERIFY(!QCoro::waitFor(console.check(QStringLiteral("motor"))).accepted);
        QVERIFY(QCoro::waitFor(motor.check(QStringLiteral("motor"))).accepted);
        QVERIFY(QCoro::waitFor(dev.check(QStringLiteral("dev"))).accepted);
        // With the failure above, the fourth pass brings the console count to five, and the guard
        // already refuses the fifth pass. The right password is then refused too, while the motor
        // gate still opens.
        for (int i = 0; i < 5; ++i) {
            QCoro::waitFor(console.check(QStringLiteral("wrong")));
        }
        QVERIFY(QCoro::waitFor(console.check(QStringLiteral("console"))).refusal.has_value());
        QVERIFY(QCoro::waitFor(motor.check(QStringLiteral("motor"))).accepted);
    }

    void wrongEntriesInARowAreHeldOff()
    {
        test::MemorySecretStore secrets;
        secrets.values.insert(QStringLiteral("console_admin_password"), QStringLiteral("right"));
        qint64 now = 1000;
        // The guard reads the time through a reference, so moving now later in the test moves its
        // clock.
        shell::AttemptGuard guard([&now] { return now; });
        MaintenancePassword password(MaintenancePasswordKind::consoleAdmin, secrets, guard);
        // All five wrong entries are still compared, hence no refusal text; the hold begins with
        // the entry after them.
        for (int i = 0; i < 5; ++i) {
            const PasswordVerdict verdict = QCoro::waitFor(password.check(QStringLiteral("wrong")));
            QVERIFY(!verdict.accepted);
            QVERIFY(!verdict.refusal.has_value());
        }
        // Even the right password is turned away during the hold, because the guard is asked
        // before the store is read.
        const PasswordVerdict held = QCoro::waitFor(password.check(QStringLiteral("right")));
        QVERIFY(!held.accepted);
        QCOMPARE(held.refusal, std::optional<QString>(QStringLiteral("Too many attempts — try again in 30 s")));
        // The clock counts milliseconds: it goes from 1000 to 31000, exactly the 30 s named in the
        // text, and the hold must be over at that moment.
        now += 30'000;
        QVERIFY(QCoro::waitFor(password.check(QStringLiteral("right"))).accepted);
    }

    // 999 and 1000 sit on either side of the first comma, and 1234567 needs two.
    void shotCountIsGroupedInThrees_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << qint64(0) << QStringLiteral("0");
        QTest::newRow("999") << qint64(999) << QStringLiteral("999");
        QTest::newRow("1000") << qint64(1000) << QStringLiteral("1,000");
        QTest::newRow("12345") << qint64(12345) << QStringLiteral("12,345");
        QTest::newRow("1234567") << qint64(1234567) << QStringLiteral("1,234,567");
    }

    void shotCountIsGroupedInThrees()
    {
        QFETCH(qint64, count);
        QFETCH(QString, text);
        QCOMPARE(formatShotCount(count), text);
    }

    void targetNamesByTheirIds()
    {
        // Id 0 has the plain name, 1 is padded to two digits, and 30 is the highest id with a lane
        // name.
        QCOMPARE(targetNameForId(0), QStringLiteral("TARVEX"));
        QCOMPARE(targetNameForId(1), QStringLiteral("LANE01"));
        QCOMPARE(targetNameForId(12), QStringLiteral("LANE12"));
        QCOMPARE(targetNameForId(30), QStringLiteral("LANE30"));
    }

    void typedValuesBecomeNumbersOnly_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("command"); // empty: refused

        // A whole value must appear as 12, without a decimal part.
        QTest::newRow("whole") << QStringLiteral("12") << QStringLiteral(R"({"ANGLE":12})");
        QTest::newRow("negative") << QStringLiteral("-3") << QStringLiteral(R"({"ANGLE":-3})");
        QTest::newRow("decimal") << QStringLiteral("12.5") << QStringLiteral(R"({"ANGLE":12.5})");
        QTest::newRow("blanks around") << QStringLiteral(" 7 ") << QStringLiteral(R"({"ANGLE":7})");
        QTest::newRow("decimal comma") << QStringLiteral("12,5") << QString();
        // Passed on as text, this entry would add a RESET key to the command; as it is not one
        // number, it is refused.
        QTest::newRow("a second key") << QStringLiteral(R"(1,"RESET":1)") << QString();
        QTest::newRow("text") << QStringLiteral("abc") << QString();
        QTest::newRow("empty") << QString() << QString();
        // The pattern allows no exponent, so this is refused before any conversion could overflow.
        QTest::newRow("exponent") << QStringLiteral("1e400") << QString();
        QTest::newRow("two numbers") << QStringLiteral("1 2") << QString();
    }

    void typedValuesBecomeNumbersOnly()
    {
        QFETCH(QString, typed);
        QFETCH(QString, command);
        const std::optional<double> value = parseCommandNumber(typed);
        // An empty command column stands for a refused entry, so a value must exist exactly when
        // the column has text.
        QCOMPARE(value.has_value(), !command.isEmpty());
        if (value) {
            QCOMPARE(jsonText(numberCommand(QStringLiteral("ANGLE"), *value)), command);
        }
    }
};

TARVEX_TEST_MAIN(tst_MaintenancePassword)
#include "tst_maintenance_password.moc"
