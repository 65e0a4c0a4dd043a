/*
 * Runs the display_relay fuzz target over its stored corpus files, one Qt Test row per file, with
 * both slots naming the same target.
 */
#include "corpus_replay.h"

#include <QObject>
#include <QTest>

#include "tests/support/test_runner.h"

class tst_FuzzReplayDisplayRelay : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void replaysEveryCorpusFile_data() { tarvex::fuzz::test::addCorpusRows(QStringLiteral("display_relay")); }
    void replaysEveryCorpusFile() { tarvex::fuzz::test::replayCorpusRow(QStringLiteral("display_relay")); }
};

TARVEX_TEST_GUILESS_MAIN(tst_FuzzReplayDisplayRelay)
#include "tst_fuzz_replay_display_relay.moc"
