/*
 * Runs the schedule_file_check fuzz target over its stored corpus, one Qt Test row per file; the
 * data slot lists the files and the other slot replays them.
 */
#include "corpus_replay.h"

#include <QObject>
#include <QTest>

#include "tests/support/test_runner.h"

class tst_FuzzReplayScheduleFileCheck : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void replaysEveryCorpusFile_data()
    {
        tarvex::fuzz::test::addCorpusRows(QStringLiteral("schedule_file_check"));
    }
    void replaysEveryCorpusFile()
    {
        tarvex::fuzz::test::replayCorpusRow(QStringLiteral("schedule_file_check"));
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_FuzzReplayScheduleFileCheck)
#include "tst_fuzz_replay_schedule_file_check.moc"
