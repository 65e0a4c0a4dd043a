/*
 * Checks the move of older preference keys to new names and of the stored account links to
 * database rows. Each test gets its own home directory with a preference file and a database
 * holding an empty account_player_link table; it fills the old keys, runs the migrator and reads
 * back store, table and log. Values already present under the new name or in the table win over
 * the old ones. Old keys stay in place, so a second run has to notice that the work is done.
 */
#include "platform/preference_store.h"
#include "platform/startup_log.h"
#include "shell/prefs_migrator.h"
#include "storage/database.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_home.h"
#include "tests/support/test_runner.h"

#include <QTest>

using tarvex::PreferenceStore;
using tarvex::shell::PrefsMigrator;
using tarvex::shell::PrefsValueKind;
using tarvex::shell::RenameOutcome;
using tarvex::storage::Database;

// Lets the outcome enum be used as a table column and fetched by QFETCH.
Q_DECLARE_METATYPE(tarvex::shell::RenameOutcome)

class tst_PrefsMigrator : public QObject
{
    Q_OBJECT

private:
    // Declared before the store and the database, whose files lie inside it, so that it is also
    // destroyed after them.
    std::unique_ptr<tarvex::test::TestHome> m_home;
    std::unique_ptr<PreferenceStore> m_store;
    std::unique_ptr<Database> m_db;

    // Returns the newest startup line with the migrator tag, cut so that it starts at the tag, or
    // an empty string if there is none. Other messages carry the same tag, so this relies on the
    // summary being logged last.
    QString lastSummary() const
    {
        const QStringList lines = tarvex::startupLogLines().filter(QStringLiteral("[PrefsMigrator] "));
        return lines.isEmpty() ? QString() : lines.last().mid(lines.last().indexOf(QLatin1String("[PrefsMigrator] ")));
    }

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<tarvex::test::TestHome>();
        // The startup lines are shared by the whole process. Without the reset, lines from an
        // earlier test would disturb the check for exactly one message.
        tarvex::resetStartupTraceForTests();
        m_store = std::make_unique<PreferenceStore>(m_home->filePath(QStringLiteral("prefs.ini")));
        m_db = std::make_unique<Database>(m_home->filePath(QStringLiteral("tarvex.db")));
        m_db->execute(QStringLiteral("CREATE TABLE account_player_link (uid TEXT PRIMARY KEY, player_id TEXT NOT NULL, last_synced_at INTEGER)"));
    }

    void cleanup()
    {
        // The database and the store go first because their files are inside the home that is
        // removed last.
        m_db.reset();
        m_store.reset();
        m_home.reset();
    }

    void renamesAKeyByItsOutcome_data()
    {
        QTest::addColumn<QString>("oldValue");
        QTest::addColumn<QString>("newValue");
        // 0 selects a boolean key; the other value used here, 1, selects a text key.
        QTest::addColumn<int>("kind");
        QTest::addColumn<RenameOutcome>("outcome");
        QTest::addColumn<QString>("after");
        QTest::newRow("old key only") << "true" << QString() << 0 << RenameOutcome::written << "true";
        QTest::newRow("both keys: this edition wins") << "true" << "false" << 0 << RenameOutcome::skippedProWins << "false";
        // "maybe" cannot be read as a boolean, so nothing is written and the new key stays empty.
        QTest::newRow("boolean key holding text") << "maybe" << QString() << 0 << RenameOutcome::typeMismatch << QString();
        QTest::newRow("text key") << "AA:BB" << QString() << 1 << RenameOutcome::written << "AA:BB";
        QTest::newRow("no old key") << QString() << QString() << 1 << RenameOutcome::noTrainingValue << QString();
    }

    void renamesAKeyByItsOutcome()
    {
        QFETCH(QString, oldValue);
        QFETCH(QString, newValue);
        QFETCH(int, kind);
        QFETCH(RenameOutcome, outcome);
        QFETCH(QString, after);
        // An empty column means that the key is not set at all, which differs from storing an
        // empty text.
        if (!oldValue.isEmpty()) {
            m_store->setString(QStringLiteral("old_key"), oldValue);
        }
        if (!newValue.isEmpty()) {
            m_store->setString(QStringLiteral("new_key"), newValue);
        }
        tarvex::test::LogCapture capture;
        PrefsMigrator migrator(*m_store);
        QCOMPARE(migrator.renameKey(QStringLiteral("old_key"), QStringLiteral("new_key"),
                     kind == 0 ? PrefsValueKind::boolValue : PrefsValueKind::stringValue),
            outcome);
        QCOMPARE(m_store->getString(QStringLiteral("new_key")), after);
        // The old key keeps its value for each outcome, including a successful rename.
        QCOMPARE(m_store->getString(QStringLiteral("old_key")), oldValue);
        // Works in both directions: the message must appear for a type mismatch and must be
        // missing for the other outcomes.
        QCOMPARE(capture.contains(QStringLiteral("reporting as a type mismatch, not a Pro-wins skip")), outcome == RenameOutcome::typeMismatch);
    }

    void accountLinksBecomeRowsOnce()
    {
        m_store->setString(QStringLiteral("velorin_ecg_auto"), QStringLiteral("true"));
        m_store->setString(QStringLiteral("sta_setup_pwd"), QStringLiteral("hunter2"));
        m_store->setBool(QStringLiteral("handedness_asked_7"), true);
        m_store->setBool(QStringLiteral("handedness_asked_12"), true);
        // Four links with different fates: uid-a is new and gets inserted, uid-b meets the row
        // added below and is skipped, uid-c has no playerId and uid-d is a number. The last two
        // are in neither count, hence 1 inserted and 1 skipped.
        m_store->setString(QStringLiteral("account_links"),
            QStringLiteral(R"({"uid-a":{"playerId":"p1","lastSynced":1700000000000},"uid-b":{"playerId":"p2","lastSynced":1.5},"uid-c":{"lastSynced":3},"uid-d":7})"));
        m_db->execute(QStringLiteral("INSERT INTO account_player_link VALUES ('uid-b', 'mine', NULL)"));

        PrefsMigrator migrator(*m_store);
        const auto first = migrator.migratePreferences(*m_db);
        QCOMPARE(first.renamed.value(QStringLiteral("velorin_ecg_auto")), QStringLiteral("vl_ecg_auto_enable"));
        QCOMPARE(first.accountLinksInserted, 1);
        // The time is in milliseconds and far beyond 32 bits, so it is read back as a 64-bit
        // integer.
        QCOMPARE(m_db->queryValue(QStringLiteral("SELECT last_synced_at FROM account_player_link WHERE uid = 'uid-a'")).get<qint64>(), 1700000000000);
        QCOMPARE(m_db->queryValue(QStringLiteral("SELECT player_id FROM account_player_link WHERE uid = 'uid-b'")).get<QString>(), QStringLiteral("mine"));
        QCOMPARE(lastSummary(),
            QStringLiteral("[PrefsMigrator] 1 renamed, 0 skipped (Pro-wins), 0 type-mismatched, 1/12 same-name keys present, 2 "
                           "handedness_asked_* player(s), account_links: 1 inserted / 1 skipped (Pro-wins)"));
        // The summary may count the setup key as present, but its value must not show up in any
        // startup line.
        QVERIFY(!tarvex::startupLogLines().join(QLatin1Char('\n')).contains(QLatin1String("hunter2")));

        // The old key is still there and the new one now exists, so the rename turns into a skip.
        // uid-a has a row by now and joins uid-b, which makes 0 inserted and 2 skipped.
        const auto second = migrator.migratePreferences(*m_db);
        QVERIFY(second.renamed.isEmpty());
        QCOMPARE(second.skippedProWins.size(), 1);
        QCOMPARE(second.accountLinksInserted, 0);
        QVERIFY(lastSummary().endsWith(QLatin1String("account_links: 0 inserted / 2 skipped (Pro-wins)")));
    }

    // An array is valid JSON but has no uid keys to read. It is reported as malformed, logged once
    // and noted in the summary, and the table stays empty.
    void anArrayOfLinksIsMalformed()
    {
        m_store->setString(QStringLiteral("account_links"), QStringLiteral(R"([{"playerId":"p1"}])"));
        const auto report = PrefsMigrator(*m_store).migratePreferences(*m_db);
        QVERIFY(report.accountLinksMalformed);
        QVERIFY(tarvex::startupLogLines().filter(QStringLiteral("[PrefsMigrator] account_links is not a JSON object — skipping")).size() == 1);
        QVERIFY(lastSummary().endsWith(QStringLiteral(" — malformed JSON")));
        QCOMPARE(m_db->queryValue(QStringLiteral("SELECT COUNT(*) FROM account_player_link")).get<qint64>(), 0);
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_PrefsMigrator)
#include "tst_prefs_migrator.moc"
