/*
 * Checks the application logger by the files it leaves and the lines it prints: the form and order
 * of entries, rotation at a size limit, session data, and failures to create, write or read. The
 * logger is called through static functions, so init() and cleanup() reset it and renew the home
 * folder around each test to keep tests apart. A test either turns the event loop until the
 * entries are on disk or calls flush(), then reads the files back through linesOf() or
 * readBytes().
 */
#include "platform/app_logger.h"
#include "platform/paths.h"

#include "tests/support/event_loop.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_home.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <memory>
#include "tests/support/test_runner.h"

using tarvex::AppLogger;
using tarvex::Json;
using tarvex::LogLevel;

namespace
{

// Takes three or six digits after the seconds, so both 05.678 and 05.678901 match. It has no
// anchors; the tests that use it add ^ and $.
const QString kTimestamp = QStringLiteral(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}(\d{3})?)");

// A file that cannot be opened reads as empty, which lets waitUntil() poll a log that does not
// exist yet.
QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList linesOf(const QString& path)
{
    QString text = QString::fromUtf8(readBytes(path));
    // Drops just the newline that ends the last entry: "a\nb\n" gives two lines, while a further
    // blank line at the end would still count.
    if (text.endsWith(QLatin1Char('\n'))) {
        text.chop(1);
    }
    // Splitting an empty text would give one empty string, and a wait for the first line would
    // then end at once.
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

// A failed check in here returns from this helper only, by default; the calling test is marked as
// failed but runs on. The file is closed on return, so its full size is on disk for the logger to
// see.
void writeFileOfSize(const QString& path, qint64 size, char fill)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(QByteArray(size, fill)), size);
}

} // namespace

class tst_AppLogger : public QObject
{
    Q_OBJECT

private:
    // Set only between init() and cleanup(); the path helpers below dereference it and must not be
    // called outside that span.
    std::unique_ptr<tarvex::test::TestHome> m_home;

    QString logFolder() const { return m_home->filePath(QStringLiteral("Documents/Tarvex")); }
    QString appLog() const { return logFolder() + QStringLiteral("/app.log"); }
    QString sessionLog() const { return logFolder() + QStringLiteral("/session.log"); }

private Q_SLOTS:
    // Qt Test runs this before each test function and, for a test with data, before each row, so
    // every row starts with a new home.
    void init()
    {
        m_home = std::make_unique<tarvex::test::TestHome>();
        AppLogger::resetForTests();
    }

    void cleanup()
    {
        // Entries still pending go out while this test's home exists, so none is left to be
        // written during the next test.
        AppLogger::flush();
        AppLogger::resetForTests();
        m_home.reset();
    }

    void writesDefaultTagAndLevelOnTheEventLoop()
    {
        tarvex::test::LogCapture capture;
        AppLogger::log(QStringLiteral("Started"));

        // The caller returns before the disk is touched.
        QVERIFY(!QFile::exists(appLog()));
        // There is no flush() here: turning the event loop must be enough to bring the entry to
        // the file.
        QVERIFY(tarvex::test::waitUntil([&] { return !linesOf(appLog()).isEmpty(); }));

        const QStringList lines = linesOf(appLog());
        QCOMPARE(lines.size(), 1);
        const QRegularExpression form(
            QStringLiteral("^") + kTimestamp + QStringLiteral(" \u2139\uFE0F \\[APP\\] \\[INFO\\] Started$"));
        QVERIFY2(form.match(lines.first()).hasMatch(), qPrintable(lines.first()));
        // Looks for the file's line with its timestamp, so the printed and the written entry must
        // be the same text and not two made at different moments.
        QVERIFY(capture.contains(lines.first()));
        QCOMPARE(AppLogger::appLogPath(), appLog());
    }

    // `expected` is all that follows the timestamp, with its leading space. The platform values
    // rise by 100 a level, from 0 for debug to 400 for critical.
    void showsLevelEmojiAndLabel_data()
    {
        QTest::addColumn<LogLevel>("level");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("platformValue");
        QTest::newRow("debug") << LogLevel::debug << QStringLiteral(" \U0001F50D [HomeScreen] [DEBUG] m")
                               << QStringLiteral("LogLevel.debug") << 0;
        QTest::newRow("info") << LogLevel::info << QStringLiteral(" \u2139\uFE0F [HomeScreen] [INFO] m")
                              << QStringLiteral("LogLevel.info") << 100;
        QTest::newRow("warning") << LogLevel::warning
                                 << QStringLiteral(" \u26A0\uFE0F [HomeScreen] [WARNING] m")
                                 << QStringLiteral("LogLevel.warning") << 200;
        QTest::newRow("error") << LogLevel::error << QStringLiteral(" \u274C [HomeScreen] [ERROR] m")
                               << QStringLiteral("LogLevel.error") << 300;
        QTest::newRow("critical") << LogLevel::critical
                                  << QStringLiteral(" \U0001F480 [HomeScreen] [CRITICAL] m")
                                  << QStringLiteral("LogLevel.critical") << 400;
    }

    void showsLevelEmojiAndLabel()
    {
        QFETCH(LogLevel, level);
        QFETCH(QString, expected);
        QFETCH(QString, text);
        QFETCH(int, platformValue);

        AppLogger::log(QStringLiteral("m"), QStringLiteral("HomeScreen"), level);
        AppLogger::flush();

        const QStringList lines = linesOf(appLog());
        QCOMPARE(lines.size(), 1);
        // The brackets around tag and level would be character classes in a pattern, so the
        // expected text is escaped. The anchors make sure nothing else is on the line.
        const QRegularExpression form(
            QStringLiteral("^") + kTimestamp + QRegularExpression::escape(expected) + QStringLiteral("$"));
        QVERIFY2(form.match(lines.first()).hasMatch(), qPrintable(lines.first()));
        QCOMPARE(tarvex::logLevelText(level), text);
        QCOMPARE(tarvex::logLevelPlatformValue(level), platformValue);
    }

    void writesErrorAndStackTraceBelowTheFirstLine()
    {
        AppLogger::log(QStringLiteral("Save failed"), QStringLiteral("CompetitionData"), LogLevel::error,
            QStringLiteral("disk full"), QStringLiteral("#0 save\n#1 main"));
        AppLogger::flush();

        const QStringList lines = linesOf(appLog());
        // One entry line, the error, the "StackTrace:" heading and two trace lines: the newline
        // inside the trace text makes two lines of it in the file.
        QCOMPARE(lines.size(), 5);
        QVERIFY(lines[0].endsWith(QStringLiteral(" \u274C [CompetitionData] [ERROR] Save failed")));
        QCOMPARE(lines[1], QStringLiteral("Error: disk full"));
        QCOMPARE(lines[2], QStringLiteral("StackTrace:"));
        QCOMPARE(lines[3], QStringLiteral("#0 save"));
        QCOMPARE(lines[4], QStringLiteral("#1 main"));
    }

    // The sizes sit on both sides of the limit: a file of exactly the threshold stays and one byte
    // more moves it. `oldBackup` puts a .bak file there beforehand, and `moved` says whether the
    // log is expected to take its place.
    void rotatesOversizedFilesAtFirstUse_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("oldBackup");
        QTest::addColumn<bool>("moved");
        // A value streamed into a row must have exactly its column's type, so the limit is held as
        // qint64 and limit + 1 stays one.
        const qint64 limit = AppLogger::rotationThreshold;
        QTest::newRow("app at limit stays") << QStringLiteral("app.log") << limit << false << false;
        QTest::newRow("app at limit keeps old backup") << QStringLiteral("app.log") << limit << true << false;
        QTest::newRow("app above limit moves") << QStringLiteral("app.log") << limit + 1 << false << true;
        QTest::newRow("app above limit replaces backup")
            << QStringLiteral("app.log") << limit + 1 << true << true;
        QTest::newRow("session at limit stays") << QStringLiteral("session.log") << limit << false << false;
        QTest::newRow("session above limit replaces backup")
            << QStringLiteral("session.log") << limit + 1 << true << true;
    }

    void rotatesOversizedFilesAtFirstUse()
    {
        QFETCH(QString, file);
        QFETCH(qint64, size);
        QFETCH(bool, oldBackup);
        QFETCH(bool, moved);

        QVERIFY(QDir().mkpath(logFolder()));
        const QString path = logFolder() + QLatin1Char('/') + file;
        const QString backup = path + QStringLiteral(".bak");
        // The filler has no newline, so an entry appended to it continues the same line; the
        // checks below therefore look at bytes and not at lines.
        writeFileOfSize(path, size, 'x');
        if (oldBackup) {
            writeFileOfSize(backup, 3, 'o');
        }

        // A session entry goes to both logs, so this one call reaches whichever file the row
        // names.
        AppLogger::logSessionData(QString(), QStringLiteral("after start"));
        AppLogger::flush();

        const QByteArray current = readBytes(path);
        if (moved) {
            // The full size shows that the backup is the moved log and not the three bytes of the
            // older backup.
            QCOMPARE(QFileInfo(backup).size(), size);
            QVERIFY(readBytes(backup).startsWith("xxx"));
            // The new log must open with an entry's timestamp, whose year starts with these
            // digits, and not with filler.
            QVERIFY(current.startsWith(QByteArray("20")));
            QVERIFY(current.contains("[SESSION] [] after start"));
        } else {
            // Without a move the old bytes stay in front and the entry is added behind them; an
            // older backup is left as it was.
            QVERIFY(current.startsWith(QByteArray(size, 'x')));
            QVERIFY(current.size() > size);
            QCOMPARE(QFile::exists(backup), oldBackup);
            if (oldBackup) {
                QCOMPARE(readBytes(backup), QByteArray("ooo"));
            }
        }
    }

    void testsTheSizeOnlyOncePerProcess()
    {
        // This first entry creates the log and uses up the one size check, so the growth that
        // follows must go unnoticed.
        AppLogger::log(QStringLiteral("first"));
        AppLogger::flush();
        QFile file(appLog());
        QVERIFY(file.open(QIODevice::Append));
        file.write(QByteArray(AppLogger::rotationThreshold + 1, 'x'));
        file.close();

        AppLogger::log(QStringLiteral("second"));
        AppLogger::flush();

        QVERIFY(!QFile::exists(appLog() + QStringLiteral(".bak")));
        QVERIFY(readBytes(appLog()).endsWith("[APP] [INFO] second\n"));
    }

    // An empty session id still prints its brackets, and a call without data adds no "Data: " line
    // to either file.
    void writesSessionEntryWithoutDataToBothFiles()
    {
        AppLogger::logSessionData(QString(), QStringLiteral("No empty sessions found to clean"));
        AppLogger::flush();

        for (const QString& path : { sessionLog(), appLog() }) {
            const QStringList lines = linesOf(path);
            QCOMPARE(lines.size(), 1);
            QVERIFY(lines.first().contains(
                QStringLiteral(" \U0001F4CA [SESSION] [] No empty sessions found to clean")));
            QVERIFY(lines.first().endsWith(QStringLiteral("clean")));
            QVERIFY(!readBytes(path).contains("Data: "));
        }
    }

    // The map text has no quotes around keys or strings. The nested row's keys come as z, ok, v,
    // n, so a container that sorted them would print n first and fail.
    void writesSessionDataAsMapText_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("expected");
        QTest::newRow("counts") << QStringLiteral(R"({"deleted":3,"total":12})")
                                << QStringLiteral("Data: {deleted: 3, total: 12}");
        QTest::newRow("error text") << QStringLiteral(R"({"error":"disk full"})")
                                    << QStringLiteral("Data: {error: disk full}");
        QTest::newRow("nested, insertion order")
            << QStringLiteral(R"({"z":{"b":[1,"x"]},"ok":true,"v":1.5,"n":null})")
            << QStringLiteral("Data: {z: {b: [1, x]}, ok: true, v: 1.5, n: null}");
    }

    void writesSessionDataAsMapText()
    {
        QFETCH(QString, data);
        QFETCH(QString, expected);

        AppLogger::logSessionData(
            QStringLiteral("s-17"), QStringLiteral("MATCH_SHOT"), tarvex::parseJson(data));
        AppLogger::flush();

        const QStringList lines = linesOf(sessionLog());
        QCOMPARE(lines.size(), 2);
        const QRegularExpression form(QStringLiteral("^") + kTimestamp
            + QStringLiteral(" \U0001F4CA \\[SESSION\\] \\[s-17\\] MATCH_SHOT$"));
        QVERIFY2(form.match(lines[0]).hasMatch(), qPrintable(lines[0]));
        QCOMPARE(lines[1], expected);
        // app.log must hold the same two lines, timestamp included, so the entry has to be
        // formatted once for both files.
        QCOMPARE(linesOf(appLog()), lines);
    }

    void readsNothingWhenThereIsNoFile() { QCOMPARE(AppLogger::readAppLog(), QString()); }

    // Neither flush() nor the event loop runs between the two calls, so readAppLog() itself has to
    // bring in what is queued.
    void readsQueuedEntriesBack()
    {
        AppLogger::log(QStringLiteral("queued"), QStringLiteral("CONNECTION"));
        const QString text = AppLogger::readAppLog();
        QVERIFY(text.contains(QStringLiteral("[CONNECTION] [INFO] queued\n")));
    }

    // Every third call is a session entry: 0, 3, up to 297 make 100 of them, while app.log gets
    // all 300. The two kinds must not overtake each other in app.log.
    void keepsCallOrder()
    {
        for (int i = 0; i < 300; ++i) {
            if (i % 3 == 0) {
                AppLogger::logSessionData(QStringLiteral("s"), QStringLiteral("event %1").arg(i));
            } else {
                AppLogger::log(QStringLiteral("entry %1").arg(i));
            }
        }
        QVERIFY(tarvex::test::waitUntil([&] { return linesOf(appLog()).size() == 300; }));

        const QStringList appLines = linesOf(appLog());
        const QStringList sessionLines = linesOf(sessionLog());
        QCOMPARE(sessionLines.size(), 100);
        for (int i = 0; i < 300; ++i) {
            const QString expected
                = i % 3 == 0 ? QStringLiteral("] event %1").arg(i) : QStringLiteral("] entry %1").arg(i);
            // The "] " in front makes the comparison cover the whole message, from the end of the
            // level or session id.
            QVERIFY2(appLines[i].endsWith(expected), qPrintable(appLines[i]));
        }
        for (int i = 0; i < 100; ++i) {
            QVERIFY(sessionLines[i].endsWith(QStringLiteral("] event %1").arg(i * 3)));
        }
    }

    // When the folder cannot be made, entries must still be printed along with the reason, and
    // reading must give an empty text.
    void keepsPrintingWhenTheFolderCannotBeMade()
    {
        // A plain file where the log folder belongs: nothing can be created there.
        writeFileOfSize(logFolder(), 1, 'f');
        tarvex::test::LogCapture capture;

        AppLogger::log(QStringLiteral("still printed"), QStringLiteral("HomeScreen"), LogLevel::warning);
        AppLogger::logSessionData(QString(), QStringLiteral("Cleaned empty sessions"));
        AppLogger::flush();

        QVERIFY(capture.contains(QStringLiteral("[HomeScreen] [WARNING] still printed")));
        QVERIFY(capture.contains(QStringLiteral("[SESSION] [] Cleaned empty sessions")));
        QVERIFY(capture.contains(QStringLiteral("Failed to initialize logger: ")));
        QCOMPARE(AppLogger::readAppLog(), QString());
        QVERIFY(QFileInfo(logFolder()).isFile());

        // Nothing was set up, so the next entry tries again.
        QVERIFY(QFile::remove(logFolder()));
        AppLogger::log(QStringLiteral("after repair"));
        AppLogger::flush();
        // Only the new entry is there: the two logged while the folder was blocked were printed
        // but not kept for a later write.
        QCOMPARE(linesOf(appLog()).size(), 1);
    }

    void reportsWriteFailures_data()
    {
        QTest::addColumn<QString>("blocked");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("other");
        QTest::newRow("app.log") << QStringLiteral("app.log")
                                 << QStringLiteral("Failed to write to log file: ")
                                 << QStringLiteral("session.log");
        QTest::newRow("session.log") << QStringLiteral("session.log")
                                     << QStringLiteral("Failed to write to session log file: ")
                                     << QStringLiteral("app.log");
    }

    void reportsWriteFailures()
    {
        QFETCH(QString, blocked);
        QFETCH(QString, expected);
        QFETCH(QString, other);

        // A folder with the log's name makes opening that one file fail, while the log folder
        // around it is usable.
        QVERIFY(QDir().mkpath(logFolder() + QLatin1Char('/') + blocked));
        tarvex::test::LogCapture capture;

        AppLogger::logSessionData(QStringLiteral("s"), QStringLiteral("SAVE_STATE_ATTEMPT"));
        AppLogger::flush();

        // One entry gives one report, and the failure of one file does not keep the entry from the
        // other.
        QCOMPARE(capture.count(expected), 1);
        QCOMPARE(linesOf(logFolder() + QLatin1Char('/') + other).size(), 1);
    }

    // An unreadable log returns the same empty text as a missing one; the printed message is what
    // tells of the failure.
    void reportsReadFailure()
    {
        QVERIFY(QDir().mkpath(appLog()));
        tarvex::test::LogCapture capture;

        QCOMPARE(AppLogger::readAppLog(), QString());
        QVERIFY(capture.contains(QStringLiteral("Failed to read logs: ")));
    }
};

// The test class is declared in a .cpp file, so its moc output has to be included after it for the
// meta-object to be built in.
TARVEX_TEST_GUILESS_MAIN(tst_AppLogger)
#include "tst_app_logger.moc"
