/*
 * Runs the club_codes fuzz target over its stored corpus files, one Qt Test row per file, with
 * both slots naming the same target.
 */
#include "corpus_replay.h"

#include <QObject>
#include <QTest>

#include "tests/support/test_runner.h"

class tst_FuzzReplayClubCodes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void replaysEveryCorpusFile_data()
    {
        tarvex::fuzz::test::addCorpusRows(QStringLiteral("club_codes"));
    }
    void replaysEveryCorpusFile() { tarvex::fuzz::test::replayCorpusRow(QStringLiteral("club_codes")); }
};

TARVEX_TEST_GUILESS_MAIN(tst_FuzzReplayClubCodes)
#include "tst_fuzz_replay_club_codes.moc"
