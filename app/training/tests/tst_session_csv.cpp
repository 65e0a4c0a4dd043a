/*
 * Checks the CSV text made from sessions, mostly byte for byte, since a changed quote, digit or
 * line end changes the file. Expected text comes from three sources: a golden file, cells written
 * out by hand, and describedLine(), which builds a line separately from sessionsCsv().
 * csvSession() makes the sessions, with shot times that agree with the stored duration so that
 * both ways of finding the minutes give the same number.
 */
#include "training/session_csv.h"

#include "platform/csv_field.h"
#include "tests/support/test_paths.h"
#include "training/match_mode_titles.h"

#include <QFile>
#include <QLocale>
#include <QTest>

#include <cmath>
#include <limits>

#include "tests/support/test_runner.h"

using namespace tarvex::training;
using namespace std::chrono_literals;

namespace
{

// Builds a session with one series. The name of the player is not part of it: sessionsCsv() gets
// names in a separate hash keyed by player id.
Session csvSession(const QString& id, const QString& player, MatchMode mode, TargetType target,
    const QString& status, const QDateTime& start, std::chrono::milliseconds duration, double whole,
    double decimal, int shots, int sighting)
{
    Session session;
    session.id = id;
    session.playerId = player;
    session.matchType = mode;
    session.targetType = target;
    session.status = status;
    session.startTime = start;
    session.duration = duration;
    session.totalScore = whole;
    session.totalDecimalScore = decimal;
    Series series;
    series.sessionId = id;
    // Shots spread over the whole duration, so that the first and the last are that far apart; a
    // single shot carries no time, which leaves the stored duration.
    for (int i = 0; i < shots; ++i) {
        Shot shot;
        // The last shot has i equal to shots - 1, so it falls exactly on start plus duration: six
        // shots over 6 min come 72 s apart. The test for two or more shots also keeps the divisor
        // above zero.
        shot.timestamp = shots >= 2 ? start.addMSecs(duration.count() * i / (shots - 1)) : QDateTime();
        series.shots << shot;
    }
    // Sighting shots carry no time here; they only raise the shot count of the line.
    for (int i = 0; i < sighting; ++i) {
        series.sightingShots << Shot {};
    }
    session.series = { series };
    return session;
}

// One line as the format describes it, field by field through the shared CSV cell and Qt's number
// texts: what the file's bytes must equal whatever way they are written.
QString describedLine(const Session& session, const QString& player)
{
    const QLatin1Char comma(',');
    int shots = 0;
    for (const Series& series : session.series) {
        shots += static_cast<int>(series.shots.size() + series.sightingShots.size());
    }
    // The minutes come from the stored duration, so this fits only sessions whose shots span that
    // duration or give no span, as csvSession() makes them. Division drops the rest: 59 min 59 s
    // gives 59. NaN is spelled out because QString::number would write "nan".
    return tarvex::csvTextField(session.id) + comma + tarvex::csvTextField(player) + comma
        + tarvex::csvTextField(matchModeTitle(session.matchType)) + comma
        + tarvex::csvTextField(valueName(session.targetType)) + comma + tarvex::csvTextField(session.status)
        + comma
        + tarvex::csvTextField(QLocale::c().toString(session.startTime, QStringLiteral("yyyy-MM-dd HH:mm")))
        + comma + QString::number(session.duration.count() / 60000) + comma
        + shortestDecimalText(session.totalScore) + comma
        + (std::isnan(session.totalDecimalScore) ? QStringLiteral("NaN")
                                                 : QString::number(session.totalDecimalScore, 'f', 2))
        + comma + QString::number(shots) + QLatin1Char('\n');
}

} // namespace

class tst_SessionCsv : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void twoSessionsMatchTheGoldenFile()
    {
        // The first session has two shots and one sighting shot, so its count is 3, and its
        // player's name holds a comma and needs quotes. The second has no entry in the names hash.
        const QList<Session> sessions {
            csvSession(QStringLiteral("sess-a"), QStringLiteral("p1"), MatchMode::match60,
                TargetType::airRifle, QStringLiteral("complete"),
                QDateTime(QDate(2024, 3, 5), QTime(9, 7, 40)), 59min + 59s, 540, 0, 2, 1),
            // Its player is gone.
            csvSession(QStringLiteral("sess-b"), QStringLiteral("p-gone"), MatchMode::practice,
                TargetType::airPistol, QStringLiteral("in_progress"),
                QDateTime(QDate(2024, 3, 6), QTime(18, 30)), 10min, 543.5, 561.24, 1, 0),
        };
        const QHash<QString, QString> names { { QStringLiteral("p1"), QStringLiteral("Rao, Asha") } };
        QFile golden(tarvex::test::testDataPath(QStringLiteral("practice_sessions.csv")));
        // Opened without QIODevice::Text, so line ends are compared as they are on disk.
        QVERIFY(golden.open(QIODevice::ReadOnly));
        QCOMPARE(sessionsCsv(sessions, names).toUtf8(), golden.readAll());
    }

    void textCellsAreGuardedAndQuoted_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("cell");
        // A leading = or @ would make a spreadsheet run the cell as a formula; the apostrophe in
        // front keeps it text.
        QTest::newRow("formula") << "=HYPERLINK(1)"
                                 << "'=HYPERLINK(1)";
        QTest::newRow("at") << "@SUM"
                            << "'@SUM";
        QTest::newRow("quotes doubled") << "The \"Ace\""
                                        << "\"The \"\"Ace\"\"\"";
        // The guard goes on before the quoting, so the apostrophe ends up inside the quotes.
        QTest::newRow("formula with comma") << "=A1,B1"
                                            << "\"'=A1,B1\"";
        QTest::newRow("line feed") << "Two\nLines"
                                   << "\"Two\nLines\"";
    }
    void textCellsAreGuardedAndQuoted()
    {
        QFETCH(QString, name);
        QFETCH(QString, cell);
        const Session session
            = csvSession(QStringLiteral("s"), QStringLiteral("p"), MatchMode::practice, TargetType::airPistol,
                QStringLiteral("complete"), QDateTime(QDate(2024, 1, 2), QTime(3, 4)), 0min, -5, -5, 0, 0);
        // Takes everything after the header, not just one line, because the name with a line feed
        // spreads its record over two. The final line feed stays in as well.
        const QString line
            = sessionsCsv({ session }, { { QStringLiteral("p"), name } }).section(QLatin1Char('\n'), 1);
        // The session id before the cell and the comma after it pin both ends, so extra characters
        // around the name would fail.
        QVERIFY2(line.startsWith(QStringLiteral("s,") + cell + QLatin1Char(',')), qPrintable(line));
        // Numbers are written as formatted, never guarded.
        QVERIFY2(line.endsWith(QStringLiteral(",0,-5.0,-5.00,0\n")), qPrintable(line));
    }

    void numbersKeepTheirForms_data()
    {
        QTest::addColumn<double>("whole");
        QTest::addColumn<double>("decimal");
        QTest::addColumn<QString>("tail");
        // The first number is written in its shortest form with at least one decimal, the second
        // with exactly two: 0.1 stays 0.1, while 9.876 becomes 9.88.
        QTest::newRow("whole") << 540.0 << 0.0 << "540.0,0.00";
        QTest::newRow("half") << 543.5 << 543.24 << "543.5,543.24";
        QTest::newRow("not a number") << 10.0 << std::numeric_limits<double>::quiet_NaN() << "10.0,NaN";
        QTest::newRow("shortest") << 0.1 << 9.876 << "0.1,9.88";
    }
    void numbersKeepTheirForms()
    {
        QFETCH(double, whole);
        QFETCH(double, decimal);
        QFETCH(QString, tail);
        const Session session = csvSession(QStringLiteral("s"), QStringLiteral("p"), MatchMode::practice,
            TargetType::airPistol, QStringLiteral("complete"), QDateTime(QDate(2024, 1, 2), QTime(3, 4)), 90s,
            whole, decimal, 0, 0);
        const QString line = sessionsCsv({ session }, {}).section(QLatin1Char('\n'), 1, 1);
        // The 90 s duration gives 1 minute, and the empty names hash gives Unknown.
        QCOMPARE(line,
            QStringLiteral("s,Unknown,Practice,airPistol,complete,2024-01-02 03:04,1,") + tail
                + QStringLiteral(",0"));
    }

    // Values at the edges of the number and date texts: halfway cents, which Qt rounds away from
    // zero, a negative zero, totals too large for plain digits, no start time, far years, names
    // beyond ASCII. Each line is the described one, byte for byte.
    void linesAreTheDescribedOnes_data()
    {
        QTest::addColumn<double>("whole");
        QTest::addColumn<double>("decimal");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("tail");
        const QDateTime day(QDate(2024, 1, 2), QTime(3, 4));
        const double infinity = std::numeric_limits<double>::infinity();
        // 0.125 is exact in binary, so it really lies halfway between 0.12 and 0.13. The same
        // holds for 540.625, 1156.625 and 0.375.
        QTest::newRow("halfway cent up") << 0.125 << 0.125 << day << "Asha"
                                         << "0.125,0.13,0";
        QTest::newRow("halfway cent") << 540.625 << 1156.625 << day << "Asha"
                                      << "540.625,1156.63,0";
        // The nearest double to 2.675 lies slightly below it, so this is no true halfway case and
        // goes down to 2.67.
        QTest::newRow("near halfway") << 2.675 << 2.675 << day << "Asha"
                                      << "2.675,2.67,0";
        QTest::newRow("three eighths") << 0.375 << 0.375 << day << "Asha"
                                       << "0.375,0.38,0";
        // The minus sign of a negative zero must not reach the file in either number.
        QTest::newRow("negative zero") << -0.0 << -0.0 << day << "Asha"
                                       << "0.0,0.00,0";
        QTest::newRow("negative") << -12.5 << -0.125 << day << "Asha"
                                  << "-12.5,-0.13,0";
        // An empty tail means no hand-written ending: the line is compared with describedLine()
        // only.
        QTest::newRow("large whole") << 1e16 << 1e16 << day << "Asha"
                                     << "";
        QTest::newRow("huge") << 1e300 << 1e22 << day << "Asha"
                              << "";
        QTest::newRow("infinite") << infinity << -infinity << day << "Asha"
                                  << "";
        QTest::newRow("no start") << 1.0 << 1.0 << QDateTime() << "Asha"
                                  << "";
        QTest::newRow("year 99") << 1.0 << 1.0 << QDateTime(QDate(99, 12, 31), QTime(23, 59)) << "Asha"
                                 << "";
        QTest::newRow("year 12000") << 1.0 << 1.0 << QDateTime(QDate(12000, 1, 1), QTime(0, 0)) << "Asha"
                                    << "";
        // Needs quoting and doubled quotes in a name whose characters take two and three bytes in
        // UTF-8.
        QTest::newRow("utf-8 name") << 1.0 << 1.0 << day << QStringLiteral("Zo\u00eb \u674e, \"A\"") << "";
        QTest::newRow("guarded utf-8") << 1.0 << 1.0 << day << QStringLiteral("-\u00c5sa") << "";
    }
    void durationRunsFromTheFirstShotToTheLast_data()
    {
        QTest::addColumn<int>("shots");
        QTest::addColumn<QString>("minutes");
        // Ten shots 5 min apart take 45 min, whatever the 50 the session stored; without a shot the
        // stored duration stands.
        QTest::newRow("shots") << 10 << QStringLiteral("45");
        QTest::newRow("no shot") << 0 << QStringLiteral("50");
    }

    void durationRunsFromTheFirstShotToTheLast()
    {
        QFETCH(int, shots);
        QFETCH(QString, minutes);
        const QDateTime start(QDate(2024, 3, 5), QTime(9, 0));
        // Made without shots, because csvSession() would spread them over the full 50 min; the
        // test adds its own below.
        Session session = csvSession(QStringLiteral("s"), QStringLiteral("p"), MatchMode::practice,
            TargetType::airRifle, QStringLiteral("complete"), start, 50min, 100, 104.0, 0, 0);
        for (int i = 0; i < shots; ++i) {
            Shot shot;
            // The first shot comes 2 min after the start, the tenth at 120 + 2700 s. Counting from
            // the start would give 47 min, so 45 shows that the first shot is where the time
            // begins.
            shot.timestamp = start.addSecs(120 + 300 * i);
            session.series.first().shots << shot;
        }
        // Splitting at commas works because no cell here is quoted. value() returns an empty text
        // for a missing line or cell, so a short output fails the comparison instead of reading
        // out of range.
        const QStringList line
            = sessionsCsv({ session }, {}).split(QLatin1Char('\n')).value(1).split(QLatin1Char(','));
        QCOMPARE(line.value(6), minutes);
    }

    void linesAreTheDescribedOnes()
    {
        QFETCH(double, whole);
        QFETCH(double, decimal);
        QFETCH(QDateTime, start);
        QFETCH(QString, name);
        QFETCH(QString, tail);
        const Session session = csvSession(QStringLiteral("s"), QStringLiteral("p"), MatchMode::match60,
            TargetType::airRifle, QStringLiteral("complete"), start, 61min, whole, decimal, 0, 0);
        const QByteArray bytes = sessionsCsv({ session }, { { QStringLiteral("p"), name } }).toUtf8();
        // The header is part of the comparison, and each line ends in a single line feed, the last
        // one included.
        QCOMPARE(bytes, (kSessionCsvHeader + QLatin1Char('\n') + describedLine(session, name)).toUtf8());
        QCOMPARE(sessionsCsv({ session }, { { QStringLiteral("p"), name } }), QString::fromUtf8(bytes));
        if (!tail.isEmpty()) {
            // The comma in front makes the first number match as a whole cell: without it, 0.125
            // would also match the end of 10.125.
            QVERIFY2(bytes.endsWith(("," + tail + "\n").toUtf8()), bytes.constData());
        }
    }

    // Many sessions of a few players and modes: every line is its own session's, names and titles
    // included.
    void everyLineIsItsSessions()
    {
        QList<Session> sessions;
        // Only p0 and p1 have names; every third session belongs to p2 and must read Unknown.
        const QHash<QString, QString> names { { QStringLiteral("p0"), QStringLiteral("Rao, Asha") },
            { QStringLiteral("p1"), QStringLiteral("=Ben") } };
        QString expected = kSessionCsvHeader + QLatin1Char('\n');
        for (int n = 0; n < 40; ++n) {
            const QString player = QStringLiteral("p%1").arg(n % 3);
            // n picks mode and target by different remainders, so all four pairs occur, and shot
            // counts run from 0 to 6. A value carried over from a neighbouring line would
            // therefore show. n also serves as the minute of the start time, so the loop must stay
            // below 60 for the time to be valid.
            const Session session = csvSession(QStringLiteral("s%1").arg(n), player,
                n % 2 == 0 ? MatchMode::practice : MatchMode::match60,
                n % 4 < 2 ? TargetType::airPistol : TargetType::airRifle, QStringLiteral("complete"),
                QDateTime(QDate(2024, 1, 1 + n % 28), QTime(n % 24, n)), std::chrono::minutes(n),
                500 + n * 0.125, 520 + n * 0.005, n % 7, n % 3);
            sessions.append(session);
            expected += describedLine(session, names.value(player, QStringLiteral("Unknown")));
        }
        QCOMPARE(sessionsCsv(sessions, names).toUtf8(), expected.toUtf8());
    }
};

TARVEX_TEST_APPLESS_MAIN(tst_SessionCsv)
#include "tst_session_csv.moc"
