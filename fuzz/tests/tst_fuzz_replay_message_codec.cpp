/*
 * Runs the message_codec fuzz target over its stored corpus files, one Qt Test row per file, with
 * both slots naming the same target.
 */
#include "corpus_replay.h"

#include <QObject>
#include <QTest>

#include "tests/support/test_runner.h"

class tst_FuzzReplayMessageCodec : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void replaysEveryCorpusFile_data() { tarvex::fuzz::test::addCorpusRows(QStringLiteral("message_codec")); }
    void replaysEveryCorpusFile() { tarvex::fuzz::test::replayCorpusRow(QStringLiteral("message_codec")); }
};

TARVEX_TEST_GUILESS_MAIN(tst_FuzzReplayMessageCodec)
#include "tst_fuzz_replay_message_codec.moc"
