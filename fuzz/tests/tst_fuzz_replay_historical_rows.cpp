/*
 * Runs the historical_rows fuzz target over its stored corpus, one Qt Test row per file; the data
 * slot lists the files, the other replays them.
 */
#include "corpus_replay.h"

#include <QObject>
#include <QTest>

#include "tests/support/test_runner.h"

class tst_FuzzReplayHistoricalRows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void replaysEveryCorpusFile_data()
    {
        tarvex::fuzz::test::addCorpusRows(QStringLiteral("historical_rows"));
    }
    void replaysEveryCorpusFile() { tarvex::fuzz::test::replayCorpusRow(QStringLiteral("historical_rows")); }
};

TARVEX_TEST_GUILESS_MAIN(tst_FuzzReplayHistoricalRows)
#include "tst_fuzz_replay_historical_rows.moc"
