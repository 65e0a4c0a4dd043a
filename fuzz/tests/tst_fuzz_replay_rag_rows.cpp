/*
 * Runs the rag_rows fuzz target over its stored corpus files, one Qt Test row per file, with both
 * slots sharing the name.
 */
#include "corpus_replay.h"

#include <QObject>
#include <QTest>

#include "tests/support/test_runner.h"

class tst_FuzzReplayRagRows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void replaysEveryCorpusFile_data() { tarvex::fuzz::test::addCorpusRows(QStringLiteral("rag_rows")); }
    void replaysEveryCorpusFile() { tarvex::fuzz::test::replayCorpusRow(QStringLiteral("rag_rows")); }
};

TARVEX_TEST_GUILESS_MAIN(tst_FuzzReplayRagRows)
#include "tst_fuzz_replay_rag_rows.moc"
