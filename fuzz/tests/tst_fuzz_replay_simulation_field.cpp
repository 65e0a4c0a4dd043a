/*
 * Runs the simulation_field fuzz target over its stored corpus, one Qt Test row per file; the data
 * slot lists the files, the other replays them.
 */
#include "corpus_replay.h"

#include <QObject>
#include <QTest>

#include "tests/support/test_runner.h"

class tst_FuzzReplaySimulationField : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void replaysEveryCorpusFile_data()
    {
        tarvex::fuzz::test::addCorpusRows(QStringLiteral("simulation_field"));
    }
    void replaysEveryCorpusFile() { tarvex::fuzz::test::replayCorpusRow(QStringLiteral("simulation_field")); }
};

TARVEX_TEST_GUILESS_MAIN(tst_FuzzReplaySimulationField)
#include "tst_fuzz_replay_simulation_field.moc"
