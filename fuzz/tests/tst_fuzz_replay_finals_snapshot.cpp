/*
 * Runs the finals_snapshot fuzz target over its stored corpus, one Qt Test row per file; the data
 * slot lists the files, the other replays them.
 */
#include "corpus_replay.h"

#include <QObject>
#include <QTest>

#include "tests/support/test_runner.h"

class tst_FuzzReplayFinalsSnapshot : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void replaysEveryCorpusFile_data()
    {
        tarvex::fuzz::test::addCorpusRows(QStringLiteral("finals_snapshot"));
    }
    void replaysEveryCorpusFile() { tarvex::fuzz::test::replayCorpusRow(QStringLiteral("finals_snapshot")); }
};

TARVEX_TEST_GUILESS_MAIN(tst_FuzzReplayFinalsSnapshot)
#include "tst_fuzz_replay_finals_snapshot.moc"
