/*
 * Runs the data_pack fuzz target over its stored corpus files, one Qt Test row per file, with both
 * slots sharing the name.
 */
#include "corpus_replay.h"

#include <QObject>
#include <QTest>

#include "tests/support/test_runner.h"

class tst_FuzzReplayDataPack : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void replaysEveryCorpusFile_data() { tarvex::fuzz::test::addCorpusRows(QStringLiteral("data_pack")); }
    void replaysEveryCorpusFile() { tarvex::fuzz::test::replayCorpusRow(QStringLiteral("data_pack")); }
};

TARVEX_TEST_GUILESS_MAIN(tst_FuzzReplayDataPack)
#include "tst_fuzz_replay_data_pack.moc"
