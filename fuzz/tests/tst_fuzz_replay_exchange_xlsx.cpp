/*
 * Runs the exchange_xlsx fuzz target over its stored corpus files, one Qt Test row per file, with
 * both slots naming the same target.
 */
#include "corpus_replay.h"

#include <QObject>
#include <QTest>

#include "tests/support/test_runner.h"

class tst_FuzzReplayExchangeXlsx : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void replaysEveryCorpusFile_data() { tarvex::fuzz::test::addCorpusRows(QStringLiteral("exchange_xlsx")); }
    void replaysEveryCorpusFile() { tarvex::fuzz::test::replayCorpusRow(QStringLiteral("exchange_xlsx")); }
};

TARVEX_TEST_GUILESS_MAIN(tst_FuzzReplayExchangeXlsx)
#include "tst_fuzz_replay_exchange_xlsx.moc"
