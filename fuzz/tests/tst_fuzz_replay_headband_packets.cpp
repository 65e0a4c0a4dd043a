/*
 * Runs the headband_packets fuzz target over its stored corpus, one Qt Test row per file; the data
 * slot lists the files, the other replays them.
 */
#include "corpus_replay.h"

#include <QObject>
#include <QTest>

#include "tests/support/test_runner.h"

class tst_FuzzReplayHeadbandPackets : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void replaysEveryCorpusFile_data() { tarvex::fuzz::test::addCorpusRows(QStringLiteral("headband_packets")); }
    void replaysEveryCorpusFile() { tarvex::fuzz::test::replayCorpusRow(QStringLiteral("headband_packets")); }
};

TARVEX_TEST_GUILESS_MAIN(tst_FuzzReplayHeadbandPackets)
#include "tst_fuzz_replay_headband_packets.moc"
