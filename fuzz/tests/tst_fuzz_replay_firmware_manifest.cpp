/*
 * Runs the firmware_manifest fuzz target over its stored corpus, one Qt Test row per file; the
 * data slot lists the files and the other replays them.
 */
#include "corpus_replay.h"

#include <QObject>
#include <QTest>

#include "tests/support/test_runner.h"

class tst_FuzzReplayFirmwareManifest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void replaysEveryCorpusFile_data()
    {
        tarvex::fuzz::test::addCorpusRows(QStringLiteral("firmware_manifest"));
    }
    void replaysEveryCorpusFile() { tarvex::fuzz::test::replayCorpusRow(QStringLiteral("firmware_manifest")); }
};

TARVEX_TEST_GUILESS_MAIN(tst_FuzzReplayFirmwareManifest)
#include "tst_fuzz_replay_firmware_manifest.moc"
