/*
 * Runs the web_listing fuzz target over its stored corpus files, one Qt Test row per file, with
 * both slots sharing the name.
 */
#include "corpus_replay.h"

#include <QObject>
#include <QTest>

#include "tests/support/test_runner.h"

class tst_FuzzReplayWebListing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void replaysEveryCorpusFile_data() { tarvex::fuzz::test::addCorpusRows(QStringLiteral("web_listing")); }
    void replaysEveryCorpusFile() { tarvex::fuzz::test::replayCorpusRow(QStringLiteral("web_listing")); }
};

TARVEX_TEST_GUILESS_MAIN(tst_FuzzReplayWebListing)
#include "tst_fuzz_replay_web_listing.moc"
