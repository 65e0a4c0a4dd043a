/*
 * Runs the tv_messages fuzz target over its stored corpus files, one Qt Test row per file, with
 * both slots sharing the name.
 */
#include "corpus_replay.h"

#include <QObject>
#include <QTest>

#include "tests/support/test_runner.h"

class tst_FuzzReplayTvMessages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void replaysEveryCorpusFile_data() { tarvex::fuzz::test::addCorpusRows(QStringLiteral("tv_messages")); }
    void replaysEveryCorpusFile() { tarvex::fuzz::test::replayCorpusRow(QStringLiteral("tv_messages")); }
};

TARVEX_TEST_GUILESS_MAIN(tst_FuzzReplayTvMessages)
#include "tst_fuzz_replay_tv_messages.moc"
