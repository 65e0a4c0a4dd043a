/*
 * Runs the method_codec fuzz target over its stored corpus files, one Qt Test row per file, with
 * both slots naming the same target.
 */
#include "corpus_replay.h"

#include <QObject>
#include <QTest>

#include "tests/support/test_runner.h"

class tst_FuzzReplayMethodCodec : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void replaysEveryCorpusFile_data() { tarvex::fuzz::test::addCorpusRows(QStringLiteral("method_codec")); }
    void replaysEveryCorpusFile() { tarvex::fuzz::test::replayCorpusRow(QStringLiteral("method_codec")); }
};

TARVEX_TEST_GUILESS_MAIN(tst_FuzzReplayMethodCodec)
#include "tst_fuzz_replay_method_codec.moc"
