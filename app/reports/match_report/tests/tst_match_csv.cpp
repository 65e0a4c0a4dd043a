/*
 * Checks the match CSV from the inputs to the bytes on disk. Most cases start from one worked
 * example, change a few fields, build the text and the file name, save, and compare the returned
 * path or the content. The two generations are told apart by the last argument of the save call:
 * one keeps an existing file and picks a free name, the other replaces it. One case hands the file
 * to Python's csv module, so python3 must be on the path.
 */
#include "reports/match_report/match_csv.h"

#include "platform/download_files.h"
#include "platform/paths.h"
#include "tests/support/test_home.h"
#include "tests/support/test_runner.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

using namespace tarvex;
using namespace tarvex::match_report;

namespace
{

// The worked example: a guest practice on 15 November 2025 with one shot.
MatchCsvInputs workedExample()
{
    // The fields not set here keep their defaults and show up in the expected text: the zero match
    // duration as "0:00", and both 15 minute times as "15:00" although their flags are false.
    MatchCsvInputs inputs;
    inputs.sessionDate = QDateTime(QDate(2025, 11, 15), QTime(9, 5, 0));
    inputs.matchTypeLabel = QStringLiteral("Practice");
    inputs.playerName = QStringLiteral("Unknown");
    inputs.categoryText = QStringLiteral("Unknown");
    inputs.requiredShots = 999;
    training::Series series;
    training::Shot shot;
    shot.x = 1.25;
    shot.y = -0.5;
    shot.score = 10;
    shot.decimalScore = 10.4;
    shot.timestamp = QDateTime(QDate(2025, 11, 15), QTime(9, 7, 12));
    series.shots = { shot };
    inputs.series = { series };
    return inputs;
}

// The last two cells of the shot row are derived. The shot at 09:07:12 is 2:12 after the session's
// 09:05:00. Clock position 2 fits a y axis that grows downwards: (1.25, -0.5) then lies about 68
// degrees clockwise from 12 o'clock, and 68 / 30 is a little over 2.
const QByteArray kWorkedExampleBytes = QByteArray("\xEF\xBB\xBF")
    + "Match Information\n"
      "Date,2025-11-15 09:05:00\n"
      "Match Type,Practice\n"
      "Player Name,Unknown\n"
      "Player Category,Unknown\n"
      "Match Duration,0:00\n"
      "Required Shots,999\n"
      "Prep Time Included,false\n"
      "Sighting Time Included,false\n"
      "Prep Time,15:00\n"
      "Sighting Time,15:00\n"
      "\n"
      "Series,Shot Number,Score,Decimal Score,X,Y,Clock Position,Timestamp,Time from Start\n"
      "1,1,10,10.4,1.25,-0.5,2,2025-11-15 09:07:12,2:12\n";

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, so a missing export shows up as a failed
    // comparison.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TstMatchCsv : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void workedExampleIsWrittenByteForByteIntoDownloads()
    {
        test::TestHome home;
        const QString name = matchCsvFileName(QStringLiteral("Player"), QStringLiteral("AP10m"),
            QStringLiteral("Practice"), workedExample().sessionDate);
        QCOMPARE(name, QStringLiteral("Player-AP10m-Practice-15112025.csv"));
        const QString first = saveMatchCsvFile(matchCsvContent(workedExample()), name, true);
        QCOMPARE(first, downloadsDirectory() + QStringLiteral("/Player-AP10m-Practice-15112025.csv"));
        QCOMPARE(fileBytes(first), kWorkedExampleBytes);
        // Saving under the same name again must leave the first file alone and put the number
        // before the extension.
        const QString second = saveMatchCsvFile(matchCsvContent(workedExample()), name, true);
        QCOMPARE(second, downloadsDirectory() + QStringLiteral("/Player-AP10m-Practice-15112025 (1).csv"));
    }

    void pythonsCsvModuleReadsTheShotTableBack()
    {
        test::TestHome home;
        MatchCsvInputs inputs = workedExample();
        training::Series empty;
        training::Series third = inputs.series.first();
        third.shots.first().x = 0.0;
        third.shots.first().y = 0.0;
        third.shots.first().decimalScore = 9.0;
        // 75 minutes and 5 seconds after 09:05:00 is 10:20:05, and the time from start must read
        // "75:05" because minutes do not roll over into hours.
        third.shots.first().timestamp = inputs.sessionDate.addSecs(75 * 60 + 5);
        inputs.series = { inputs.series.first(), empty, third };
        const QString path = saveMatchCsvFile(matchCsvContent(inputs), QStringLiteral("read.csv"), true);
        QProcess python;
        python.start(QStringLiteral("python3"),
            { QStringLiteral("-c"),
                QStringLiteral("import csv,sys\n"
                               "rows=list(csv.reader(open(sys.argv[1],encoding='utf-8-sig',newline='')))\n"
                               "print(len(rows)); print('|'.join(rows[14]))"),
                path });
        // The wait is bounded, so a Python process that hangs fails the test after 20 seconds.
        QVERIFY(python.waitForFinished(20000));
        QCOMPARE(python.exitCode(), 0);
        const QStringList lines
            = QString::fromUtf8(python.readAllStandardOutput()).trimmed().split(QLatin1Char('\n'));
        // The 15 rows are 11 of match information, the blank line, the table header and two shots.
        // Python returns the blank line as an empty row, so index 14 is the last shot, the one of
        // series 3.
        QCOMPARE(lines.value(0), QStringLiteral("15"));
        // The empty second series keeps its number; the centre shot is at 3 o'clock.
        QCOMPARE(lines.value(1), QStringLiteral("3|1|10|9.0|0.0|0.0|3|2025-11-15 10:20:05|75:05"));
    }

    void formulaLikeTextIsGuardedAndPathsStayInTheirFolder()
    {
        test::TestHome home;
        MatchCsvInputs inputs = workedExample();
        inputs.playerName = QStringLiteral("=SUM(A1)");
        // The leading apostrophe keeps a spreadsheet from running the cell as a formula.
        QVERIFY(matchCsvContent(inputs).contains(QStringLiteral("\nPlayer Name,'=SUM(A1)\n")));
        const QString name = matchCsvFileName(QStringLiteral("a/../../x"), QStringLiteral("AR 10m:W"),
            QStringLiteral("60 Shot Match"), QDateTime(QDate(2025, 3, 5), QTime(10, 0)));
        QVERIFY(!name.contains(QLatin1Char('/')));
        QVERIFY(!name.contains(QLatin1Char(':')));
        // Day and month go into the name without padding, so 5 March 2025 becomes "532025".
        QVERIFY(name.endsWith(QStringLiteral("-60_Shot_Match-532025.csv")));
        const QString path = saveMatchCsvFile(matchCsvContent(inputs), name, true);
        // Comparing the parent folder catches a ".." that still acts as a path step, which the
        // checks on single characters would not show by themselves.
        QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(downloadsDirectory()).absoluteFilePath());
    }

    void firstGenerationWritesTarvexBelowDownloadsAndOverwrites()
    {
        test::TestHome home;
        // The folder has to exist first, because exportDirectory() picks Downloads/Tarvex only
        // when Downloads is there.
        QVERIFY(QDir().mkpath(home.filePath(QStringLiteral("Downloads"))));
        QCOMPARE(exportDirectory(), home.filePath(QStringLiteral("Downloads/Tarvex")));
        const QString path = saveMatchCsvFile(QStringLiteral("one\n"), QStringLiteral("same.csv"), false);
        QCOMPARE(path, home.filePath(QStringLiteral("Downloads/Tarvex/same.csv")));
        saveMatchCsvFile(QStringLiteral("two\n"), QStringLiteral("same.csv"), false);
        // Both the new content and the single directory entry are checked: the second save must
        // replace the file, not add a numbered one beside it.
        QCOMPARE(fileBytes(path), QByteArray("\xEF\xBB\xBFtwo\n"));
        QCOMPARE(QDir(home.filePath(QStringLiteral("Downloads/Tarvex"))).entryList(QDir::Files).size(), 1);
    }

    void anUnwritableDownloadsRaisesAndWritesNothing()
    {
        test::TestHome home;
        // Files where the Downloads folder and its fallback, the documents folder, would be.
        const QString downloads = downloadsDirectory();
        // Both places have to be blocked; with only Downloads blocked, the save could still
        // succeed in the documents folder. A plain file at the folder's path prevents a directory
        // of that name from being created.
        for (const QString& folder : { downloads, Paths::documents() }) {
            QDir(folder).removeRecursively();
            QFile blocker(folder);
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            blocker.close();
        }
        QVERIFY_THROWS_EXCEPTION(
            std::runtime_error, saveMatchCsvFile(QStringLiteral("x\n"), QStringLiteral("x.csv"), true));
        // The blocking file must still be there, which shows that the failed save did not swap it
        // for a folder.
        QVERIFY(QFileInfo(downloads).isFile());
    }

    void timesFromStart_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("text");
        QTest::newRow("75 minutes") << qint64(75 * 60000) << QStringLiteral("75:00");
        QTest::newRow("65 seconds") << qint64(65000) << QStringLiteral("1:05");
        // Part seconds are cut, not rounded: 999 ms stays at "0:00".
        QTest::newRow("almost a second") << qint64(999) << QStringLiteral("0:00");
    }
    void timesFromStart()
    {
        QFETCH(qint64, ms);
        QFETCH(QString, text);
        QCOMPARE(formatMinutesSeconds(std::chrono::milliseconds(ms)), text);
    }
};

TARVEX_TEST_MAIN(TstMatchCsv)
#include "tst_match_csv.moc"
