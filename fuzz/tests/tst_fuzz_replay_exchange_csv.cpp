/*
 * Runs the exchange_csv fuzz target over its stored corpus files, one Qt Test row per file, with
 * both slots naming the same target.
 */
#include "corpus_replay.h"

#include <QObject>
#include <QTest>

#include "tests/support/test_runner.h"

class tst_FuzzReplayExchangeCsv : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void replaysEveryCorpusFile_data() { tarvex::fuzz::test::addCorpusRows(QStringLiteral("exchange_csv")); }
    void replaysEveryCorpusFile() { tarvex::fuzz::test::replayCorpusRow(QStringLiteral("exchange_csv")); }
};

TARVEX_TEST_GUILESS_MAIN(tst_FuzzReplayExchangeCsv)
#include "tst_fuzz_replay_exchange_csv.moc"
