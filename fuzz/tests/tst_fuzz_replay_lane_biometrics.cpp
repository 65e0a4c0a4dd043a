/*
 * Runs the lane_biometrics fuzz target over its stored corpus files, one Qt Test row per file,
 * with both slots naming the same target.
 */
#include "corpus_replay.h"

#include <QObject>
#include <QTest>

#include "tests/support/test_runner.h"

class tst_FuzzReplayLaneBiometrics : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void replaysEveryCorpusFile_data() { tarvex::fuzz::test::addCorpusRows(QStringLiteral("lane_biometrics")); }
    void replaysEveryCorpusFile() { tarvex::fuzz::test::replayCorpusRow(QStringLiteral("lane_biometrics")); }
};

TARVEX_TEST_GUILESS_MAIN(tst_FuzzReplayLaneBiometrics)
#include "tst_fuzz_replay_lane_biometrics.moc"
