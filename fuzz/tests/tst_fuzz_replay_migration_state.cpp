/*
 * Runs the migration_state fuzz target over its stored corpus files, one Qt Test row per file,
 * with both slots naming the same target.
 */
#include "corpus_replay.h"

#include <QObject>
#include <QTest>

#include "tests/support/test_runner.h"

class tst_FuzzReplayMigrationState : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void replaysEveryCorpusFile_data() { tarvex::fuzz::test::addCorpusRows(QStringLiteral("migration_state")); }
    void replaysEveryCorpusFile() { tarvex::fuzz::test::replayCorpusRow(QStringLiteral("migration_state")); }
};

TARVEX_TEST_GUILESS_MAIN(tst_FuzzReplayMigrationState)
#include "tst_fuzz_replay_migration_state.moc"
