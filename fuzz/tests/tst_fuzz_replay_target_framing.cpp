/*
 * Runs the target_framing fuzz target over its stored corpus files, one Qt Test row per file, with
 * both slots naming the same target.
 */
#include "corpus_replay.h"

#include <QObject>
#include <QTest>

#include "tests/support/test_runner.h"

class tst_FuzzReplayTargetFraming : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void replaysEveryCorpusFile_data() { tarvex::fuzz::test::addCorpusRows(QStringLiteral("target_framing")); }
    void replaysEveryCorpusFile() { tarvex::fuzz::test::replayCorpusRow(QStringLiteral("target_framing")); }
};

TARVEX_TEST_GUILESS_MAIN(tst_FuzzReplayTargetFraming)
#include "tst_fuzz_replay_target_framing.moc"
