/*
 * Loads the resume list for one player and match mode from a database of sessions that have lost
 * their series, and checks which sessions come back, in what order, and what is logged on the way.
 * The list tests insert the damaged sessions through the store, open a log capture and only then
 * run the load, so the lines compared belong to the load. A separate data-driven test covers how a
 * stored mode text is turned back into a mode.
 */
#include "platform/app_logger.h"
#include "session_fixture.h"
#include "storage/tests/fixture_rows.h"
#include "tests/support/log_capture.h"
#include "training/session_reader.h"
#include "training/session_resume_list.h"

#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::training;
using namespace tarvex::training::test;

namespace
{

// A session saved with no series at all, as a crash between the row and its series leaves it.
void insertBareSession(
    SessionFixture& f, const QString& id, const QString& player, MatchMode mode, const QDateTime& start)
{
    Session session;
    session.id = id;
    session.playerId = player;
    session.matchType = mode;
    session.startTime = start;
    QVERIFY(!run(f.store->saveSessionCritical(session))->error);
    // Removes whatever series rows the save wrote under this id, so that only the session row
    // stays.
    f.db->execute(QStringLiteral("DELETE FROM series WHERE sessionId = ?"), { id });
}

// The session-data lines in the order they were printed.
QStringList sessionLines(const tarvex::test::LogCapture& log)
{
    QStringList lines;
    for (const QString& line : log.lines()) {
        if (line.contains(QStringLiteral("[SESSION]"))) {
            // The message is what follows the second "] ", cut at its first line break: "[a] [b]
            // text" gives "text".
            lines << line.section(QStringLiteral("] "), 2).section(QLatin1Char('\n'), 0, 0);
        }
    }
    return lines;
}

} // namespace

class tst_SessionResumeList : public QObject
{
    Q_OBJECT

    std::unique_ptr<SessionFixture> f;
    // Built on the store inside f and so declared after it: members are destroyed in reverse
    // order, which takes the reader down first, as cleanup() does by hand.
    std::unique_ptr<SessionReader> reader;

private Q_SLOTS:
    void init()
    {
        AppLogger::resetForTests();
        f = std::make_unique<SessionFixture>();
        QVERIFY(f->db);
        reader = std::make_unique<SessionReader>(*f->store);
        storage::test::insertPlayer(*f->db, QStringLiteral("p1"));
        storage::test::insertPlayer(*f->db, QStringLiteral("p2"));
    }
    void cleanup()
    {
        reader.reset();
        f.reset();
        AppLogger::resetForTests();
    }

    // "old" is inserted before "new", so a list in insertion order would fail, and "other" differs
    // from "old" only in id and mode.
    void sessionWithoutSeriesIsListedNewestFirst()
    {
        const QDateTime t0(QDate(2024, 3, 5), QTime(9, 7));
        insertBareSession(*f, QStringLiteral("old"), QStringLiteral("p1"), MatchMode::match60, t0);
        insertBareSession(*f, QStringLiteral("new"), QStringLiteral("p1"), MatchMode::match60, t0.addDays(1));
        insertBareSession(*f, QStringLiteral("other"), QStringLiteral("p1"), MatchMode::match40, t0);
        tarvex::test::LogCapture log;
        const ResumeListResult result
            = *run(loadSessionsForResume(*reader, QStringLiteral("p1"), MatchMode::match60))->value;
        QVERIFY(!result.error);
        QCOMPARE(result.sessions.size(), 2);
        QCOMPARE(result.sessions[0].id, QStringLiteral("new"));
        QCOMPARE(result.sessions[1].id, QStringLiteral("old"));
        QCOMPARE(sessionLines(log),
            QStringList({ QStringLiteral("Loading all sessions for resume"),
                QStringLiteral("Loaded 2 sessions for resume") }));
        // sessionLines() returns bare messages, so the data printed with them is looked up in the
        // whole log.
        QVERIFY(log.contains(QStringLiteral("{playerId: p1, matchType: MatchMode.match60}")));
    }

    // Each session meets half of the request: p1-40 has the right player, p2-60 the right mode.
    void playerWithOtherModesOnlyGetsAnEmptyList()
    {
        const QDateTime t0(QDate(2024, 3, 5), QTime(9, 7));
        // Both have no series, so both recovery passes repair them; neither is shown.
        insertBareSession(*f, QStringLiteral("p1-40"), QStringLiteral("p1"), MatchMode::match40, t0);
        insertBareSession(*f, QStringLiteral("p2-60"), QStringLiteral("p2"), MatchMode::match60, t0);
        tarvex::test::LogCapture log;
        const ResumeListResult result
            = *run(loadSessionsForResume(*reader, QStringLiteral("p1"), MatchMode::match60))->value;
        QVERIFY(!result.error);
        QVERIFY(result.sessions.isEmpty());
        // The list is exact and ordered: recovery starts only once the load has come back with 0
        // sessions, and its own count covers just those that fit player and mode.
        QCOMPARE(sessionLines(log),
            QStringList({ QStringLiteral("Loading all sessions for resume"),
                QStringLiteral("Loaded 0 sessions for resume"),
                QStringLiteral("No sessions found for resume, triggering recovery"),
                QStringLiteral("Recovery found 0 relevant sessions") }));
        // This message is not among those of sessionLines(), hence the separate check.
        QVERIFY(log.contains(QStringLiteral("No sessions found, attempting recovery...")));
        // The recovery did repair them: series of their modes.
        QCOMPARE(f->db->queryValue(QStringLiteral("SELECT COUNT(*) FROM series WHERE sessionId = 'p1-40'"))
                     .get<qint64>(),
            4);
    }

    void storedModeTextsReadByStoredName_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("mode");
        QTest::newRow("stored") << "MatchMode.rankMe" << int(MatchMode::rankMe);
        // practice is the fallback: a mode name without its "MatchMode." prefix is treated like an
        // unknown or empty text.
        QTest::newRow("bare name") << "rankMe" << int(MatchMode::practice);
        QTest::newRow("unknown") << "MatchMode.nothing" << int(MatchMode::practice);
        QTest::newRow("empty") << "" << int(MatchMode::practice);
    }
    void storedModeTextsReadByStoredName()
    {
        QFETCH(QString, text);
        QFETCH(int, mode);
        QCOMPARE(int(matchModeOfStoredText(text)), mode);
    }
};

TARVEX_TEST_MAIN(tst_SessionResumeList)
#include "tst_session_resume_list.moc"
