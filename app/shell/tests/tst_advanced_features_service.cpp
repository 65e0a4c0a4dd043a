/*
 * Checks the rate-limited unlock of the advanced features against a real preference file and
 * database in a temporary home. Each service from makeService stands for one run of the app: a new
 * one on the same m_prefs sees the stored attempts but none of the earlier object's memory. Time
 * is the plain field m_now, which the tests move by hand. Results are checked from several sides:
 * the answer, the stored keys, the log lines and the rows in the activation table.
 */
#include "platform/preference_store.h"
#include "shell/advanced_features_service.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "storage/tests/task_runner.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_home.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <stdexcept>
#include "tests/support/test_runner.h"

using tarvex::Json;
using tarvex::PreferenceStore;
using tarvex::shell::AdvancedFeaturesService;
using tarvex::storage::Database;
using tarvex::storage::DatabaseHelper;
using tarvex::storage::StorageSettings;
using tarvex::storage::test::run;
using tarvex::test::LogCapture;

namespace
{

// Milliseconds since the epoch, the unit of the service's clock. A fixed start lets the tests
// compare stored times exactly.
constexpr qint64 kStart = 1'700'000'000'000;
constexpr qint64 kMinute = 60 * 1000;

} // namespace

// Declared in a .cpp file with Q_OBJECT, so the .moc include at the end is needed to bring in its
// meta-object code.
class tst_AdvancedFeaturesService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void firstUnlockCountsStoresAndLogs();
    void fourthUnlockWithinTheHourIsRefused();
    void anHourAfterTheLastAttemptTheCountStartsAgain();
    void everyStartIsLocked();
    void unlockingTwiceInOneRunCountsOnce();
    // Qt Test pairs this slot with the test of the same name without "_data" and runs that test
    // once for each row.
    void remainingAttemptsStayWithinRange_data();
    void remainingAttemptsStayWithinRange();
    void unreadableStoreBlocksTheUnlock();
    void failedAuditRowDoesNotStopTheUnlock();

private:
    std::unique_ptr<AdvancedFeaturesService> makeService(AdvancedFeaturesService::DatabaseSource source = {});
    QList<Json> activationRows();

    // Declared before m_helper so that it is destroyed after it, the same order that cleanup
    // keeps.
    std::unique_ptr<tarvex::test::TestHome> m_home;
    std::unique_ptr<DatabaseHelper> m_helper;
    QString m_prefs;
    qint64 m_now = kStart;
};

// Qt Test calls this before each test function and each data row, so stored attempts and the moved
// clock do not leak from one case to the next.
void tst_AdvancedFeaturesService::init()
{
    m_home = std::make_unique<tarvex::test::TestHome>();
    m_helper
        = std::make_unique<DatabaseHelper>(StorageSettings { m_home->filePath(QStringLiteral("tarvex.db")) });
    m_prefs = m_home->filePath(QStringLiteral("prefs.ini"));
    m_now = kStart;
}

void tst_AdvancedFeaturesService::cleanup()
{
    // The helper goes first because its database file lies in the home folder.
    m_helper.reset();
    m_home.reset();
}

// Without a source the service uses the test's own database. The path in m_prefs is handed over
// here, so a test that changes it must do so before this call. The clock reads m_now each time it
// is called, so moving the time also reaches a service that already exists.
std::unique_ptr<AdvancedFeaturesService> tst_AdvancedFeaturesService::makeService(
    AdvancedFeaturesService::DatabaseSource source)
{
    if (!source) {
        source = [this] { return m_helper->database(); };
    }
    return std::make_unique<AdvancedFeaturesService>(m_prefs, std::move(source), [this] { return m_now; });
}

QList<Json> tst_AdvancedFeaturesService::activationRows()
{
    auto opened = run(m_helper->database());
    Database* db = opened->value.value_or(nullptr);
    // The table may not exist before something has been logged; that counts as no rows instead of
    // failing the query.
    if (db == nullptr || !db->tableExists(QStringLiteral("feature_activation_log"))) {
        return {};
    }
    return db->rawQuery(QStringLiteral("SELECT * FROM feature_activation_log ORDER BY timestamp"));
}

void tst_AdvancedFeaturesService::firstUnlockCountsStoresAndLogs()
{
    auto service = makeService();
    // The spy and the log capture must exist before the unlock, or they would miss what it emits.
    QSignalSpy unlocked(service.get(), &AdvancedFeaturesService::unlockedChanged);
    LogCapture log;

    auto result = run(service->unlockAdvancedFeatures());
    QVERIFY(result->done);
    QCOMPARE(result->value, std::optional<bool>(true));
    QVERIFY(service->isUnlocked());
    QCOMPARE(service->unlockTime(), std::optional<QDateTime>(QDateTime::fromMSecsSinceEpoch(kStart)));
    QCOMPARE(unlocked.count(), 1);

    // A separate store on the same file shows what was really saved, not what the service
    // remembers.
    PreferenceStore store(m_prefs);
    QCOMPARE(store.getInt(QStringLiteral("advanced_features_attempts")), 1);
    QCOMPARE(store.getInt64(QStringLiteral("advanced_features_last_attempt")), kStart);
    QCOMPARE(store.getBool(QStringLiteral("advanced_features_unlocked")), true);
    QCOMPARE(store.getInt64(QStringLiteral("advanced_features_unlock_time")), kStart);

    const QList<Json> rows = activationRows();
    QCOMPARE(rows.size(), 1);
    // The row's id is the clock's milliseconds written as text.
    QCOMPARE(rows.first()["id"].get<QString>(), QString::number(kStart));
    QCOMPARE(rows.first()["feature_name"].get<QString>(), QStringLiteral("shot_correction_system"));
    QVERIFY(rows.first()["player_id"].is_null());
    QCOMPARE(rows.first()["activation_type"].get<QString>(), QStringLiteral("app_unlock"));
    QCOMPARE(rows.first()["timestamp"].get<qint64>(), kStart);
    QCOMPARE(rows.first()["reason"].get<QString>(), QStringLiteral("LED long-press activation"));
    QVERIFY(rows.first()["device_id"].is_null());

    QVERIFY(log.contains(
        QStringLiteral("[AdvancedFeatures] [INFO] Unlock attempt recorded - Total attempts: 1")));
    QVERIFY(log.contains(QStringLiteral("[AdvancedFeatures] [INFO] Activation logged to database")));
    QVERIFY(
        log.contains(QStringLiteral("[AdvancedFeatures] [INFO] ✅ Advanced features unlocked successfully")));
}

void tst_AdvancedFeaturesService::fourthUnlockWithinTheHourIsRefused()
{
    // Unlocks happen at 0, 10 and 20 minutes, each in a new service because a repeat in the same
    // one is not counted. The fourth try comes at 30 minutes, 10 after the last attempt, with 3 of
    // 3 used. The variable is run_ because the name run would hide the function called in the
    // loop.
    for (int run_ = 0; run_ < 3; ++run_) {
        auto service = makeService();
        QCOMPARE(run(service->unlockAdvancedFeatures())->value, std::optional<bool>(true));
        m_now += 10 * kMinute;
    }
    auto fourth = makeService();
    LogCapture log;
    QCOMPARE(run(fourth->canAttemptUnlock())->value, std::optional<bool>(false));
    QCOMPARE(run(fourth->remainingUnlockAttempts())->value, std::optional<int>(0));
    QCOMPARE(run(fourth->unlockAdvancedFeatures())->value, std::optional<bool>(false));
    QVERIFY(!fourth->isUnlocked());
    QVERIFY(log.contains(QStringLiteral(
        "[AdvancedFeatures] [WARNING] Unlock blocked by rate limiting - Attempts remaining: 0")));
    // A refused try neither raises the count nor adds a row.
    QCOMPARE(PreferenceStore(m_prefs).getInt(QStringLiteral("advanced_features_attempts")), 3);
    QCOMPARE(activationRows().size(), 3);
}

void tst_AdvancedFeaturesService::anHourAfterTheLastAttemptTheCountStartsAgain()
{
    {
        // The inner block ends the store's life before the service opens the same file.
        PreferenceStore store(m_prefs);
        store.setInt(QStringLiteral("advanced_features_attempts"), 3);
        store.setInt64(QStringLiteral("advanced_features_last_attempt"), kStart);
    }
    auto service = makeService();
    // One millisecond short of the hour, 3,599,999 ms after the last attempt, is still refused;
    // exactly 3,600,000 ms is allowed.
    m_now = kStart + 60 * kMinute - 1;
    QCOMPARE(run(service->canAttemptUnlock())->value, std::optional<bool>(false));
    m_now = kStart + 60 * kMinute;
    QCOMPARE(run(service->canAttemptUnlock())->value, std::optional<bool>(true));
    // The check itself writes the reset. The default of -1 tells a stored 0 from a key that was
    // removed.
    QCOMPARE(PreferenceStore(m_prefs).getInt(QStringLiteral("advanced_features_attempts"), -1), 0);
    QCOMPARE(run(service->remainingUnlockAttempts())->value, std::optional<int>(3));
}

void tst_AdvancedFeaturesService::everyStartIsLocked()
{
    {
        auto first = makeService();
        QCOMPARE(run(first->unlockAdvancedFeatures())->value, std::optional<bool>(true));
    }
    // The flag stays true in the file, yet the new service below starts locked: the stored value
    // does not restore the unlock.
    QVERIFY(PreferenceStore(m_prefs).getBool(QStringLiteral("advanced_features_unlocked")));
    auto restarted = makeService();
    QVERIFY(!restarted->isUnlocked());
    QVERIFY(!restarted->unlockTime());
    // One attempt of three is used, so unlocking again is allowed at the same moment.
    QCOMPARE(run(restarted->canAttemptUnlock())->value, std::optional<bool>(true));
}

void tst_AdvancedFeaturesService::unlockingTwiceInOneRunCountsOnce()
{
    auto service = makeService();
    QCOMPARE(run(service->unlockAdvancedFeatures())->value, std::optional<bool>(true));
    m_now += kMinute;
    LogCapture log;
    QCOMPARE(run(service->unlockAdvancedFeatures())->value, std::optional<bool>(true));
    QVERIFY(log.contains(QStringLiteral("Advanced features already unlocked")));
    // Two attempts would still be left, but a service that is already unlocked answers that no
    // attempt can be made.
    QCOMPARE(run(service->canAttemptUnlock())->value, std::optional<bool>(false));
    QCOMPARE(PreferenceStore(m_prefs).getInt(QStringLiteral("advanced_features_attempts")), 1);
    QCOMPARE(activationRows().size(), 1);
}

// The expected value is 3 minus the stored count, kept between 0 and 3: 7 gives -4 and becomes 0,
// -2 gives 5 and becomes 3.
void tst_AdvancedFeaturesService::remainingAttemptsStayWithinRange_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<bool>("present");
    QTest::addColumn<int>("remaining");
    QTest::newRow("missing") << 0 << false << 3;
    QTest::newRow("one") << 1 << true << 2;
    QTest::newRow("three") << 3 << true << 0;
    QTest::newRow("more than the limit") << 7 << true << 0;
    QTest::newRow("negative") << -2 << true << 3;
}

void tst_AdvancedFeaturesService::remainingAttemptsStayWithinRange()
{
    QFETCH(int, stored);
    QFETCH(bool, present);
    QFETCH(int, remaining);
    // For the "missing" row nothing is written, so its stored value of 0 is unused. No time of a
    // last attempt is stored in any row.
    if (present) {
        PreferenceStore(m_prefs).setInt(QStringLiteral("advanced_features_attempts"), stored);
    }
    auto service = makeService();
    QCOMPARE(run(service->remainingUnlockAttempts())->value, std::optional<int>(remaining));
}

void tst_AdvancedFeaturesService::unreadableStoreBlocksTheUnlock()
{
    // A folder where the preference file should be: nothing can be read or written.
    m_prefs = m_home->filePath(QStringLiteral("prefs-folder"));
    QVERIFY(QDir().mkpath(m_prefs));
    auto service = makeService();
    LogCapture log;
    QCOMPARE(run(service->canAttemptUnlock())->value, std::optional<bool>(false));
    QVERIFY(log.contains(QStringLiteral("[AdvancedFeatures] [ERROR] Error checking unlock attempts: ")));
    // An unreadable store counts as no attempts left, unlike a missing key, which leaves all
    // three.
    QCOMPARE(run(service->remainingUnlockAttempts())->value, std::optional<int>(0));
    QCOMPARE(run(service->unlockAdvancedFeatures())->value, std::optional<bool>(false));
    QVERIFY(!service->isUnlocked());
    // The database lies at a different path from the blocked preferences, so the refused unlock
    // should leave no row there.
    QVERIFY(activationRows().isEmpty());
}

void tst_AdvancedFeaturesService::failedAuditRowDoesNotStopTheUnlock()
{
    // The co_return is never reached, but it makes the lambda a coroutine, so the exception comes
    // out of the awaited task as it would from a failing database.
    auto service = makeService([]() -> QCoro::Task<Database*> {
        throw std::runtime_error("database is gone");
        co_return nullptr;
    });
    LogCapture log;
    QCOMPARE(run(service->unlockAdvancedFeatures())->value, std::optional<bool>(true));
    QVERIFY(service->isUnlocked());
    QVERIFY(log.contains(
        QStringLiteral("[AdvancedFeatures] [WARNING] Failed to log activation: database is gone")));
    // The attempt is still counted, so a broken audit log does not get round the limit.
    QCOMPARE(PreferenceStore(m_prefs).getInt(QStringLiteral("advanced_features_attempts")), 1);
}

TARVEX_TEST_GUILESS_MAIN(tst_AdvancedFeaturesService)
#include "tst_advanced_features_service.moc"
