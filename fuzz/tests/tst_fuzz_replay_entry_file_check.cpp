/*
 * Runs the entry_file_check fuzz target over its stored corpus, one Qt Test row per file; the data
 * slot lists the files, the other replays them.
 */
#include "corpus_replay.h"

#include <QObject>
#include <QTest>

#include "tests/support/test_runner.h"

class tst_FuzzReplayEntryFileCheck : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void replaysEveryCorpusFile_data()
    {
        tarvex::fuzz::test::addCorpusRows(QStringLiteral("entry_file_check"));
    }
    void replaysEveryCorpusFile() { tarvex::fuzz::test::replayCorpusRow(QStringLiteral("entry_file_check")); }
};

TARVEX_TEST_GUILESS_MAIN(tst_FuzzReplayEntryFileCheck)
#include "tst_fuzz_replay_entry_file_check.moc"
