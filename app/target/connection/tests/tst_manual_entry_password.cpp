/*
 * Checks which passwords ManualEntryPassword lets be set, and which typed strings then match the
 * one that was set. Each test run builds its own in-memory store, so nothing carries over from one
 * data row to the next. Comparing with an optional holding false demands a task that finished and
 * answered false, which a missing result would not satisfy.
 */
#include "tests/support/memory_secret_store.h"

#include "target/connection/manual_entry_password.h"
#include "target/tests/task_runner.h"

#include "tests/support/test_runner.h"
#include <QTest>

using namespace tarvex::target;
using tarvex::target::test::runTask;
using tarvex::test::MemorySecretStore;

class tst_ManualEntryPassword : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theManualEntryPasswordMatchesOnlyExactly_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("matches");
        QTest::newRow("exact") << "QX417" << true;
        // Each wrong row is a near miss of QX417, so trimming, folding case or comparing only a
        // prefix would break one of them.
        QTest::newRow("trailing space") << "QX417 " << false;
        QTest::newRow("other case") << "qx417" << false;
        QTest::newRow("prefix") << "QX41" << false;
        QTest::newRow("empty") << "" << false;
    }

    void theManualEntryPasswordMatchesOnlyExactly()
    {
        QFETCH(QString, typed);
        QFETCH(bool, matches);
        MemorySecretStore secrets;
        ManualEntryPassword password(secrets);
        QCOMPARE(runTask(password.set(QStringLiteral("QX417"))), std::optional<bool>(true));
        QCOMPARE(runTask(password.matches(typed)), std::optional<bool>(matches));
    }

    void withoutAPasswordSetNothingMatches()
    {
        MemorySecretStore secrets;
        ManualEntryPassword password(secrets);
        // With nothing stored, a null string must not count as equal to the absent password.
        QCOMPARE(runTask(password.matches(QString())), std::optional<bool>(false));
        QCOMPARE(runTask(password.matches(QStringLiteral("AB123"))), std::optional<bool>(false));
    }

    void onlyWellFormedPasswordsAreSet_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("accepted");
        // Length and order both count: AB1234 has one digit too many, and 123AB has the right
        // characters in the wrong order.
        QTest::newRow("two capitals, three digits") << "AB123" << true;
        QTest::newRow("small letters") << "ab123" << false;
        QTest::newRow("too long") << "AB1234" << false;
        QTest::newRow("digits first") << "123AB" << false;
    }

    void onlyWellFormedPasswordsAreSet()
    {
        QFETCH(QString, password);
        QFETCH(bool, accepted);
        MemorySecretStore secrets;
        ManualEntryPassword entry(secrets);
        QCOMPARE(runTask(entry.set(password)), std::optional<bool>(accepted));
        // A refused password must also leave no entry behind, so the store is looked at directly
        // and not only the returned value.
        QCOMPARE(secrets.values.contains(QString::fromLatin1(ManualEntryPassword::kSecretKey)), accepted);
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_ManualEntryPassword)
#include "tst_manual_entry_password.moc"
