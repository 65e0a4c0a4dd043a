/*
 * Runs the lane_display_networked fuzz target over its stored corpus, one Qt Test row per file;
 * the data slot lists the files and the other slot replays them.
 */
#include "corpus_replay.h"

#include <QObject>
#include <QTest>

#include "tests/support/test_runner.h"

class tst_FuzzReplayLaneDisplayNetworked : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void replaysEveryCorpusFile_data()
    {
        tarvex::fuzz::test::addCorpusRows(QStringLiteral("lane_display_networked"));
    }
    void replaysEveryCorpusFile()
    {
        tarvex::fuzz::test::replayCorpusRow(QStringLiteral("lane_display_networked"));
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_FuzzReplayLaneDisplayNetworked)
#include "tst_fuzz_replay_lane_display_networked.moc"
