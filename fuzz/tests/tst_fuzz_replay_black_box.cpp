/*
 * Runs the black_box fuzz target over its stored corpus files, one Qt Test row per file, with both
 * slots sharing the name.
 */
#include "corpus_replay.h"

#include <QObject>
#include <QTest>

#include "tests/support/test_runner.h"

class tst_FuzzReplayBlackBox : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void replaysEveryCorpusFile_data() { tarvex::fuzz::test::addCorpusRows(QStringLiteral("black_box")); }
    void replaysEveryCorpusFile() { tarvex::fuzz::test::replayCorpusRow(QStringLiteral("black_box")); }
};

TARVEX_TEST_GUILESS_MAIN(tst_FuzzReplayBlackBox)
#include "tst_fuzz_replay_black_box.moc"
