/*
 * Runs ErrorReport::generateErrorReport against fixed sources and compares the text file it saves.
 * Clock, version, platform, target, log and zero-shot rows are all supplied through
 * ErrorReportSources, so the expected text can be spelled out exactly. Each test builds its
 * sources with fixedSources(), runs the coroutine to its end through generate(), and reads the
 * file back with savedText(). The query that picks the zero-shot rows is tested separately on a
 * small database.
 */
#include "app/storage/tests/task_runner.h"
#include "shell/error_report.h"
#include "storage/database.h"
#include "tests/support/test_home.h"
#include "tests/support/test_runner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using tarvex::Json;
using tarvex::shell::AppVersionInfo;
using tarvex::shell::ErrorReport;
using tarvex::shell::ErrorReportSources;
using tarvex::shell::ErrorReportTarget;

namespace
{

// The date goes into the file name and date plus time into the title line, so changing this means
// changing the expected strings too.
const QDateTime kReportNow(QDate(2025, 3, 4), QTime(9, 5, 7));

ErrorReportSources fixedSources(std::optional<ErrorReportTarget> target, QString log, QList<Json> rows)
{
    ErrorReportSources sources;
    sources.clock = [] { return kReportNow; };
    sources.version = []() -> QCoro::Task<AppVersionInfo> { co_return AppVersionInfo { QStringLiteral("1.4.0"), QStringLiteral("27") }; };
    sources.platform = [] { return QStringLiteral("linux 12"); };
    sources.target = [target] { return target; };
    sources.appLog = [log] { return log; };
    // The coroutine reads rows from the lambda object, not from its own frame, so the sources must
    // outlive the task.
    sources.zeroReviews = [rows]() -> QCoro::Task<QList<Json>> { co_return rows; };
    return sources;
}

QString savedText(const tarvex::shell::ExportResult& result)
{
    QFile file(result.path);
    // An unreadable file gives an empty string, which then fails the comparison in the calling
    // test.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

class tst_ErrorReport : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<tarvex::test::TestHome> m_home;

    tarvex::shell::ExportResult generate(const ErrorReportSources& sources)
    {
        auto run = tarvex::storage::test::run(ErrorReport::generateErrorReport(sources));
        // A run without a value becomes an empty result, so a failure shows up as a wrong file
        // name or text.
        return run->value.value_or(tarvex::shell::ExportResult {});
    }

private Q_SLOTS:
    // A fresh home for each test matters because all reports carry the same date, and a leftover
    // one would change the numbered name expected in the overwrite test.
    void init() { m_home = std::make_unique<tarvex::test::TestHome>(); }
    void cleanup() { m_home.reset(); }

    void aReportWithoutTargetOrEvents()
    {
        const auto result = generate(fixedSources(std::nullopt, QStringLiteral("[12:00] [APP] started\n"), {}));
        QCOMPARE(result.fileName, QStringLiteral("Tarvex-ErrorReport-2025-03-04.txt"));
        // The single log line is tagged APP, so the connections section must still say that
        // nothing was recorded.
        QCOMPARE(savedText(result),
            QStringLiteral("TARVEX ERROR REPORT — 2025-03-04 09:05:07\n\n==== APP ====\nversion: 1.4.0+27\nplatform: linux 12\n\n"
                           "==== TARGET ====\ntarget: never connected\n\n==== CONNECTIONS ====\nno connection events recorded\n\n"
                           "==== ZERO SHOTS ====\nno zero-score events recorded\n"));
    }

    void aReportWithTargetConnectionsAndZeroShots()
    {
        // Four lines, oldest first: the three tagged CONNECTION must come out newest first, and
        // the APP line must be dropped.
        const QString log = QStringLiteral("[09:00:01] [CONNECTION] connected 10.0.0.5\n[09:00:02] [APP] idle\n"
                                           "[09:01:00] [CONNECTION] lost\n[09:02:00] [CONNECTION] reconnected\n");
        // The null sensorE and tempC must print as dashes. heldTs is made from local time, so the
        // expected 08:00:00 holds in any time zone.
        Json sighting = Json { { "heldTs", QDateTime(QDate(2025, 3, 4), QTime(8, 0, 0)).toMSecsSinceEpoch() }, { "isSighting", 1 },
            { "eventType", "airRifle10m" }, { "shotNumber", 3 }, { "decision", "ACCEPTED" }, { "sensorN", 12 }, { "sensorE", nullptr },
            { "sensorS", 9 }, { "sensorW", 11 }, { "tempC", nullptr }, { "paperMode", "Birch" }, { "stepTime", 40 }, { "stepCount", 2 } };
        // Without stepTime and stepCount the line ends after the paper part, and there "Oak" is
        // expected as a dash.
        Json match = Json { { "heldTs", nullptr }, { "isSighting", 0 }, { "eventType", "airPistol10m" }, { "shotNumber", 1 },
            { "decision", "VOIDED" }, { "sensorN", 1 }, { "sensorE", 2 }, { "sensorS", 3 }, { "sensorW", 4 }, { "tempC", 21.5 },
            { "paperMode", "Oak" } };
        const auto result = generate(fixedSources(ErrorReportTarget { 4, QStringLiteral("v2.3.1 (build 88)") }, log, { sighting, match }));
        const QStringList lines = savedText(result).split(QLatin1Char('\n'));
        QVERIFY(lines.contains(QStringLiteral("model: Birch Score")));
        QVERIFY(lines.contains(QStringLiteral("firmware: v2.3.1 (build 88)")));
        const qsizetype connections = lines.indexOf(QStringLiteral("==== CONNECTIONS ===="));
        QCOMPARE(lines.mid(connections + 1, 3),
            QStringList({ QStringLiteral("[09:02:00] [CONNECTION] reconnected"), QStringLiteral("[09:01:00] [CONNECTION] lost"),
                QStringLiteral("[09:00:01] [CONNECTION] connected 10.0.0.5") }));
        const qsizetype zero = lines.indexOf(QStringLiteral("==== ZERO SHOTS ===="));
        // value() gives an empty string past the end, so a missing line fails the comparison
        // instead of reading out of range.
        QCOMPARE(lines.value(zero + 1),
            QStringLiteral("2025-03-04 08:00:00 · airRifle10m · shot 3 (sighting) · ACCEPTED · N 12 / E — / S 9 / W 11 · —°C · paper Birch · 40 step / 2 count"));
        // Only the end is compared, which leaves the text printed for the null heldTs unchecked.
        QVERIFY(lines.value(zero + 2).endsWith(QStringLiteral(" · shot 1 (match) · VOIDED · N 1 / E 2 / S 3 / W 4 · 21.5°C · paper —")));
        // Model number 9 maps to the same name as number 4 above.
        QCOMPARE(ErrorReport::targetModelName(9), QStringLiteral("Birch Score"));
    }

    void onlySoloReviewsAreListed()
    {
        tarvex::storage::Database db(m_home->filePath(QStringLiteral("reviews.db")));
        db.execute(QStringLiteral("CREATE TABLE zero_review_log (id INTEGER PRIMARY KEY, mode TEXT, lane INTEGER, heldTs INTEGER, shotNumber INTEGER)"));
        // The lane row has the latest heldTs, so it would come first if the mode were not
        // filtered. The solo rows are stored as 100 then 200 and must return as 200 then 100, that
        // is shot 3 before shot 1.
        db.execute(QStringLiteral("INSERT INTO zero_review_log VALUES (1, 'solo', 0, 100, 1), (2, 'lane', 3, 300, 2), (3, 'solo', 0, 200, 3)"));
        const QList<Json> rows = ErrorReport::loadSoloZeroReviews(db);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0]["shotNumber"].get<int>(), 3);
        QCOMPARE(rows[1]["shotNumber"].get<int>(), 1);
    }

    void aSecondReportOfTheDayDoesNotOverwriteTheFirst()
    {
        const auto first = generate(fixedSources(std::nullopt, {}, {}));
        ErrorReportSources failing = fixedSources(std::nullopt, {}, {});
        // The co_return is never reached, but it makes the lambda a coroutine, so the exception is
        // kept in the task and appears when the task is awaited.
        failing.version = []() -> QCoro::Task<AppVersionInfo> { throw std::runtime_error("no package"); co_return AppVersionInfo {}; };
        const auto second = generate(failing);
        QCOMPARE(QFileInfo(first.path).fileName(), QStringLiteral("Tarvex-ErrorReport-2025-03-04.txt"));
        // The number is added to the path on disk, while fileName keeps the plain name.
        QCOMPARE(QFileInfo(second.path).fileName(), QStringLiteral("Tarvex-ErrorReport-2025-03-04 (1).txt"));
        QCOMPARE(second.fileName, QStringLiteral("Tarvex-ErrorReport-2025-03-04.txt"));
        // A version lookup that throws must not stop the report; the field reads "unknown"
        // instead.
        QVERIFY(savedText(second).contains(QLatin1String("\nversion: unknown\n")));
        QVERIFY(QFile::exists(first.path));
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_ErrorReport)
#include "tst_error_report.moc"
