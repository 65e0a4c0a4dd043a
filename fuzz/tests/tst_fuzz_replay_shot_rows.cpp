/*
 * Runs the shot_rows fuzz target over its stored corpus files, one Qt Test row per file, with both
 * slots sharing the name.
 */
#include "corpus_replay.h"

#include <QObject>
#include <QTest>

#include "tests/support/test_runner.h"

class tst_FuzzReplayShotRows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void replaysEveryCorpusFile_data() { tarvex::fuzz::test::addCorpusRows(QStringLiteral("shot_rows")); }
    void replaysEveryCorpusFile() { tarvex::fuzz::test::replayCorpusRow(QStringLiteral("shot_rows")); }
};

TARVEX_TEST_GUILESS_MAIN(tst_FuzzReplayShotRows)
#include "tst_fuzz_replay_shot_rows.moc"
