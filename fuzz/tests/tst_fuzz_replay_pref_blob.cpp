/*
 * Runs the pref_blob fuzz target over its stored corpus files, one Qt Test row per file, with both
 * slots sharing the name.
 */
#include "corpus_replay.h"

#include <QObject>
#include <QTest>

#include "tests/support/test_runner.h"

class tst_FuzzReplayPrefBlob : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void replaysEveryCorpusFile_data() { tarvex::fuzz::test::addCorpusRows(QStringLiteral("pref_blob")); }
    void replaysEveryCorpusFile() { tarvex::fuzz::test::replayCorpusRow(QStringLiteral("pref_blob")); }
};

TARVEX_TEST_GUILESS_MAIN(tst_FuzzReplayPrefBlob)
#include "tst_fuzz_replay_pref_blob.moc"
