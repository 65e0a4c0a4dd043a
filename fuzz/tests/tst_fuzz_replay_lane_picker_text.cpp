/*
 * Runs the lane_picker_text fuzz target over its stored corpus, one Qt Test row per file; the data
 * slot lists the files, the other replays them.
 */
#include "corpus_replay.h"

#include <QObject>
#include <QTest>

#include "tests/support/test_runner.h"

class tst_FuzzReplayLanePickerText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void replaysEveryCorpusFile_data()
    {
        tarvex::fuzz::test::addCorpusRows(QStringLiteral("lane_picker_text"));
    }
    void replaysEveryCorpusFile() { tarvex::fuzz::test::replayCorpusRow(QStringLiteral("lane_picker_text")); }
};

TARVEX_TEST_GUILESS_MAIN(tst_FuzzReplayLanePickerText)
#include "tst_fuzz_replay_lane_picker_text.moc"
