#include "training/session_csv.h"

#include "tests/support/test_paths.h"

#include <QFile>
#include <QTest>

#include <cmath>
#include <limits>

#include "tests/support/test_runner.h"

using namespace tarvex::training;
using namespace std::chrono_literals;

namespace
{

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
    for (int i = 0; i < shots; ++i) {
        series.shots << Shot {};
    }
    for (int i = 0; i < sighting; ++i) {
        series.sightingShots << Shot {};
    }
    session.series = { series };
    return session;
}

} // namespace

class tst_SessionCsv : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void twoSessionsMatchTheGoldenFile()
    {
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
        QVERIFY(golden.open(QIODevice::ReadOnly));
        QCOMPARE(sessionsCsv(sessions, names).toUtf8(), golden.readAll());
    }

    void textCellsAreGuardedAndQuoted_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("cell");
        QTest::newRow("formula") << "=HYPERLINK(1)"
                                 << "'=HYPERLINK(1)";
        QTest::newRow("at") << "@SUM"
                            << "'@SUM";
        QTest::newRow("quotes doubled") << "The \"Ace\""
                                        << "\"The \"\"Ace\"\"\"";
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
        const QString line
            = sessionsCsv({ session }, { { QStringLiteral("p"), name } }).section(QLatin1Char('\n'), 1);
        QVERIFY2(line.startsWith(QStringLiteral("s,") + cell + QLatin1Char(',')), qPrintable(line));
        // Numbers are written as formatted, never guarded.
        QVERIFY2(line.endsWith(QStringLiteral(",0,-5.0,-5.00,0\n")), qPrintable(line));
    }

    void numbersKeepTheirForms_data()
    {
        QTest::addColumn<double>("whole");
        QTest::addColumn<double>("decimal");
        QTest::addColumn<QString>("tail");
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
        QCOMPARE(line,
            QStringLiteral("s,Unknown,Practice,airPistol,complete,2024-01-02 03:04,1,") + tail
                + QStringLiteral(",0"));
    }
};

TARVEX_TEST_APPLESS_MAIN(tst_SessionCsv)
#include "tst_session_csv.moc"
