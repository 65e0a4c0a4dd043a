/*
 * Runs the challenge_rows fuzz target over its stored corpus files, one Qt Test row per file, with
 * both slots naming the same target.
 */
#include "corpus_replay.h"

#include <QObject>
#include <QTest>

#include "tests/support/test_runner.h"

class tst_FuzzReplayChallengeRows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void replaysEveryCorpusFile_data() { tarvex::fuzz::test::addCorpusRows(QStringLiteral("challenge_rows")); }
    void replaysEveryCorpusFile() { tarvex::fuzz::test::replayCorpusRow(QStringLiteral("challenge_rows")); }
};

TARVEX_TEST_GUILESS_MAIN(tst_FuzzReplayChallengeRows)
#include "tst_fuzz_replay_challenge_rows.moc"
