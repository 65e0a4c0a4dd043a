/*
 * Runs the training_db fuzz target over its stored corpus files, one Qt Test row per file, with
 * both slots sharing the name.
 */
#include "corpus_replay.h"

#include <QObject>
#include <QTest>

#include "tests/support/test_runner.h"

class tst_FuzzReplayTrainingDb : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void replaysEveryCorpusFile_data() { tarvex::fuzz::test::addCorpusRows(QStringLiteral("training_db")); }
    void replaysEveryCorpusFile() { tarvex::fuzz::test::replayCorpusRow(QStringLiteral("training_db")); }
};

TARVEX_TEST_GUILESS_MAIN(tst_FuzzReplayTrainingDb)
#include "tst_fuzz_replay_training_db.moc"
