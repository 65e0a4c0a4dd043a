/*
 * Runs the echo_lines fuzz target over its stored corpus files, one Qt Test row per file, with
 * both slots sharing the name.
 */
#include "corpus_replay.h"

#include <QObject>
#include <QTest>

#include "tests/support/test_runner.h"

class tst_FuzzReplayEchoLines : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void replaysEveryCorpusFile_data() { tarvex::fuzz::test::addCorpusRows(QStringLiteral("echo_lines")); }
    void replaysEveryCorpusFile() { tarvex::fuzz::test::replayCorpusRow(QStringLiteral("echo_lines")); }
};

TARVEX_TEST_GUILESS_MAIN(tst_FuzzReplayEchoLines)
#include "tst_fuzz_replay_echo_lines.moc"
