/*
 * Runs the auth_replies fuzz target over its stored corpus files, one Qt Test row per file, with
 * both slots naming the same target.
 */
#include "corpus_replay.h"

#include <QObject>
#include <QTest>

#include "tests/support/test_runner.h"

class tst_FuzzReplayAuthReplies : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void replaysEveryCorpusFile_data() { tarvex::fuzz::test::addCorpusRows(QStringLiteral("auth_replies")); }
    void replaysEveryCorpusFile() { tarvex::fuzz::test::replayCorpusRow(QStringLiteral("auth_replies")); }
};

TARVEX_TEST_GUILESS_MAIN(tst_FuzzReplayAuthReplies)
#include "tst_fuzz_replay_auth_replies.moc"
