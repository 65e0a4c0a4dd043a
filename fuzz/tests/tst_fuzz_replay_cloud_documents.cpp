/*
 * Runs the cloud_documents fuzz target over its stored corpus, one Qt Test row per file; the data
 * slot lists the files, the other replays them.
 */
#include "corpus_replay.h"

#include <QObject>
#include <QTest>

#include "tests/support/test_runner.h"

class tst_FuzzReplayCloudDocuments : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void replaysEveryCorpusFile_data()
    {
        tarvex::fuzz::test::addCorpusRows(QStringLiteral("cloud_documents"));
    }
    void replaysEveryCorpusFile() { tarvex::fuzz::test::replayCorpusRow(QStringLiteral("cloud_documents")); }
};

TARVEX_TEST_GUILESS_MAIN(tst_FuzzReplayCloudDocuments)
#include "tst_fuzz_replay_cloud_documents.moc"
