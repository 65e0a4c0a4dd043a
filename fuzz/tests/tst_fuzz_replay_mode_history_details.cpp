/*
 * Runs the mode_history_details fuzz target over its stored corpus, one Qt Test row per file; the
 * data slot lists the files and the other replays them.
 */
#include "corpus_replay.h"

#include <QObject>
#include <QTest>

#include "tests/support/test_runner.h"

class tst_FuzzReplayModeHistoryDetails : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void replaysEveryCorpusFile_data()
    {
        tarvex::fuzz::test::addCorpusRows(QStringLiteral("mode_history_details"));
    }
    void replaysEveryCorpusFile() { tarvex::fuzz::test::replayCorpusRow(QStringLiteral("mode_history_details")); }
};

TARVEX_TEST_GUILESS_MAIN(tst_FuzzReplayModeHistoryDetails)
#include "tst_fuzz_replay_mode_history_details.moc"
