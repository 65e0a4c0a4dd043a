/*
 * Runs the practice_rows fuzz target over its stored corpus files, one Qt Test row per file, with
 * both slots naming the same target.
 */
#include "corpus_replay.h"

#include <QObject>
#include <QTest>

#include "tests/support/test_runner.h"

class tst_FuzzReplayPracticeRows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void replaysEveryCorpusFile_data() { tarvex::fuzz::test::addCorpusRows(QStringLiteral("practice_rows")); }
    void replaysEveryCorpusFile() { tarvex::fuzz::test::replayCorpusRow(QStringLiteral("practice_rows")); }
};

TARVEX_TEST_GUILESS_MAIN(tst_FuzzReplayPracticeRows)
#include "tst_fuzz_replay_practice_rows.moc"
