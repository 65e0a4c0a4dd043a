/*
 * Runs the comp_replies fuzz target over its stored corpus files, one Qt Test row per file, with
 * both slots naming the same target.
 */
#include "corpus_replay.h"

#include <QObject>
#include <QTest>

#include "tests/support/test_runner.h"

class tst_FuzzReplayCompReplies : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void replaysEveryCorpusFile_data() { tarvex::fuzz::test::addCorpusRows(QStringLiteral("comp_replies")); }
    void replaysEveryCorpusFile() { tarvex::fuzz::test::replayCorpusRow(QStringLiteral("comp_replies")); }
};

TARVEX_TEST_GUILESS_MAIN(tst_FuzzReplayCompReplies)
#include "tst_fuzz_replay_comp_replies.moc"
