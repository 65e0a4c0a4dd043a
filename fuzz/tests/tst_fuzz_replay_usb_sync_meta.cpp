/*
 * Runs the usb_sync_meta fuzz target over its stored corpus files, one Qt Test row per file, with
 * both slots naming the same target.
 */
#include "corpus_replay.h"

#include <QObject>
#include <QTest>

#include "tests/support/test_runner.h"

class tst_FuzzReplayUsbSyncMeta : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void replaysEveryCorpusFile_data() { tarvex::fuzz::test::addCorpusRows(QStringLiteral("usb_sync_meta")); }
    void replaysEveryCorpusFile() { tarvex::fuzz::test::replayCorpusRow(QStringLiteral("usb_sync_meta")); }
};

TARVEX_TEST_GUILESS_MAIN(tst_FuzzReplayUsbSyncMeta)
#include "tst_fuzz_replay_usb_sync_meta.moc"
