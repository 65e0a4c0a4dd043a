/*
 * Runs the console_lines fuzz target over its stored corpus, one Qt Test row per file; the data
 * slot lists the files, the other replays them.
 */
#include "corpus_replay.h"

#include <QObject>
#include <QTest>

#include "tests/support/test_runner.h"

class tst_FuzzReplayConsoleLines : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void replaysEveryCorpusFile_data()
    {
        tarvex::fuzz::test::addCorpusRows(QStringLiteral("console_lines"));
    }
    void replaysEveryCorpusFile() { tarvex::fuzz::test::replayCorpusRow(QStringLiteral("console_lines")); }
};

TARVEX_TEST_GUILESS_MAIN(tst_FuzzReplayConsoleLines)
#include "tst_fuzz_replay_console_lines.moc"
