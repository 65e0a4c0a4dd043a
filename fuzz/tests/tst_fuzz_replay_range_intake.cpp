/*
 * Runs the range_intake fuzz target over its stored corpus files, one Qt Test row per file, with
 * both slots naming the same target.
 */
#include "corpus_replay.h"

#include <QObject>
#include <QTest>

#include "tests/support/test_runner.h"

class tst_FuzzReplayRangeIntake : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void replaysEveryCorpusFile_data() { tarvex::fuzz::test::addCorpusRows(QStringLiteral("range_intake")); }
    void replaysEveryCorpusFile() { tarvex::fuzz::test::replayCorpusRow(QStringLiteral("range_intake")); }
};

TARVEX_TEST_GUILESS_MAIN(tst_FuzzReplayRangeIntake)
#include "tst_fuzz_replay_range_intake.moc"
