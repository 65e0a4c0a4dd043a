/*
 * Runs the competition_records fuzz target over its stored corpus, one Qt Test row per file; the
 * data slot lists the files and the other slot replays them.
 */
#include "corpus_replay.h"

#include <QObject>
#include <QTest>

#include "tests/support/test_runner.h"

class tst_FuzzReplayCompetitionRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void replaysEveryCorpusFile_data()
    {
        tarvex::fuzz::test::addCorpusRows(QStringLiteral("competition_records"));
    }
    void replaysEveryCorpusFile()
    {
        tarvex::fuzz::test::replayCorpusRow(QStringLiteral("competition_records"));
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_FuzzReplayCompetitionRecords)
#include "tst_fuzz_replay_competition_records.moc"
