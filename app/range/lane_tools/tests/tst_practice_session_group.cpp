/*
 * Runs the group service against an SQLite file in a fresh home for each test, with m_now as the
 * service's clock. Tests move m_now between calls to land inside or outside the joining window,
 * then check the outcome through returned ids, the captured log and direct SQL reads. The map form
 * and the default name are checked on plain values. Service calls are tasks, and run drives each
 * one to its result before the next step.
 */
#include "range/lane_tools/practice_session_group.h"

#include "storage/database.h"
#include "storage/database_helper.h"
#include "storage/tests/task_runner.h"

#include <QTest>

#include <memory>

#include "tests/support/log_capture.h"
#include "tests/support/sqlite_tool.h"
#include "tests/support/test_home.h"
#include "tests/support/test_runner.h"

using namespace tarvex;
using range::PracticeSessionGroup;
using range::PracticeSessionGroupService;
using storage::test::run;

class tst_PracticeSessionGroup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each test, and before each data row too, so rows never see groups
    // left by an earlier one.
    void init()
    {
        m_home = std::make_unique<test::TestHome>();
        m_helper = std::make_unique<storage::DatabaseHelper>(storage::StorageSettings { dbPath() });
        run(m_helper->database());
        m_now = QDateTime(QDate(2026, 3, 3), QTime(14, 5));
        // The lambda reads m_now when the service asks for the time, so a test can move the clock
        // after the service is built.
        m_service = std::make_unique<PracticeSessionGroupService>(*m_helper, [this] { return m_now; });
    }
    // Takes things down in the reverse of init: the service was built on the helper, and the
    // helper's database file lies inside the home.
    void cleanup()
    {
        m_service.reset();
        m_helper.reset();
        m_home.reset();
    }

    void namesAGroupAfterItsStart_data()
    {
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<QString>("name");
        QTest::newRow("afternoon") << QDateTime(QDate(2026, 3, 3), QTime(14, 5))
                                   << QStringLiteral("2026-03-03 14:05 Group");
        // Seconds are dropped, not rounded: 09:05:59 still gives 09:05. The hour keeps its leading
        // zero.
        QTest::newRow("morning") << QDateTime(QDate(2026, 12, 15), QTime(9, 5, 59))
                                 << QStringLiteral("2026-12-15 09:05 Group");
        QTest::newRow("midnight on new year")
            << QDateTime(QDate(2027, 1, 1), QTime(0, 0)) << QStringLiteral("2027-01-01 00:00 Group");
    }
    void namesAGroupAfterItsStart()
    {
        QFETCH(QDateTime, time);
        QFETCH(QString, name);
        QCOMPARE(range::defaultGroupName(time), name);
    }

    // The limit itself belongs to the window: a start 120 s later joins, one 130 s later opens a
    // new group.
    void startsWithinTwoMinutesJoinTheOpenGroup_data()
    {
        QTest::addColumn<int>("secondsLater");
        QTest::addColumn<bool>("joined");
        QTest::newRow("90 s") << 90 << true;
        QTest::newRow("120 s") << 120 << true;
        QTest::newRow("130 s") << 130 << false;
    }
    void startsWithinTwoMinutesJoinTheOpenGroup()
    {
        QFETCH(int, secondsLater);
        QFETCH(bool, joined);
        // Capturing has to begin before the first call, because the line about creating the group
        // is checked as well.
        test::LogCapture log;
        const qint64 first = *run(m_service->joinOrCreateGroup())->value;
        m_now = m_now.addSecs(secondsLater);
        const qint64 second = *run(m_service->joinOrCreateGroup())->value;
        QCOMPARE(first == second, joined);
        // Reads the table itself, so a join that returned the old id but still inserted a row
        // would be noticed.
        QCOMPARE(test::sqliteRead(dbPath(), QStringLiteral("SELECT COUNT(*) FROM practice_session_group")),
            joined ? QStringLiteral("1") : QStringLiteral("2"));
        QVERIFY(log.contains(
            QStringLiteral("[PracticeGroup] Created group #%1 \"2026-03-03 14:05 Group\"").arg(first)));
        // Past the window this line must be absent, so the same check covers both outcomes.
        QCOMPARE(
            log.contains(QStringLiteral("[PracticeGroup] Joined existing group #%1").arg(first)), joined);
    }

    // The second start comes 40 s after the first, well inside two minutes, so the closing alone
    // keeps it out of the group.
    void aClosedGroupIsNeverJoined()
    {
        const qint64 first = *run(m_service->joinOrCreateGroup())->value;
        m_now = m_now.addSecs(30);
        test::LogCapture log;
        run(m_service->closeGroup(first));
        run(m_service->closeGroup(first));
        // Closing a group that is already closed still succeeds and writes its log line again.
        QCOMPARE(log.count(QStringLiteral("[PracticeGroup] Closed group #%1").arg(first)), 2);
        // Times are stored as ISO text with milliseconds and without a zone, here 30 s after the
        // start at 14:05.
        QCOMPARE(test::sqliteRead(dbPath(),
                     QStringLiteral("SELECT endTime FROM practice_session_group WHERE id = %1").arg(first)),
            QStringLiteral("2026-03-03T14:05:30.000"));
        m_now = m_now.addSecs(10);
        const qint64 second = *run(m_service->joinOrCreateGroup())->value;
        QVERIFY(second != first);
        // The second close leaves the first end time as it was.
        QCOMPARE(run(m_service->getGroup(first))->value->value().endTime,
            std::optional(QDateTime(QDate(2026, 3, 3), QTime(14, 5, 30))));
    }

    void readsBackWhatItWrote()
    {
        const qint64 id = *run(m_service->createGroup(m_now))->value;
        // Two layers: the task's result holds an optional, and that optional is empty when no row
        // has the id.
        const std::optional<PracticeSessionGroup> group = *run(m_service->getGroup(id))->value;
        QVERIFY(group);
        QCOMPARE(group->id, std::optional<qint64>(id));
        QCOMPARE(group->name, std::optional(QStringLiteral("2026-03-03 14:05 Group")));
        QCOMPARE(group->startTime, m_now);
        QVERIFY(!group->endTime && !group->coachName && !group->livePin && !group->templateId);
        // An unknown id is not an error; the result has a value, and the value is an empty
        // optional.
        QVERIFY(!run(m_service->getGroup(id + 1))->value->has_value());
    }

    // A missing id is left out of the map, while other missing fields are written as null. The
    // dump is compared as text, so the order of the keys matters too.
    void mapFormHasTheColumnsInOrder()
    {
        PracticeSessionGroup group;
        group.startTime = m_now;
        group.createdAt = m_now;
        group.livePin = QStringLiteral("1234");
        const Json map = group.toMap();
        QCOMPARE(QString::fromStdString(map.dump()),
            QStringLiteral(
                R"({"name":null,"startTime":"2026-03-03T14:05:00.000","endTime":null,"coachName":null,)"
                R"("notes":null,"livePin":"1234","templateId":null,"createdAt":"2026-03-03T14:05:00.000"})"));
        // Once set, the id goes in front of the other columns.
        group.id = 4;
        QCOMPARE(group.toMap().begin().key(), std::string("id"));
        QCOMPARE(PracticeSessionGroup::fromMap(group.toMap()).livePin, group.livePin);
    }

    // Each row breaks one thing and keeps the rest readable: a required time that is absent, a
    // time that does not parse, and two fields of the wrong JSON type.
    void refusesRowsItCannotRead_data()
    {
        QTest::addColumn<QString>("row");
        QTest::newRow("no start") << QStringLiteral(R"({"createdAt":"2026-03-03T14:05:00"})");
        QTest::newRow("start not a time")
            << QStringLiteral(R"({"startTime":"soon","createdAt":"2026-03-03T14:05:00"})");
        QTest::newRow("name as a number") << QStringLiteral(
            R"({"name":5,"startTime":"2026-03-03T14:05:00","createdAt":"2026-03-03T14:05:00"})");
        QTest::newRow("template as text") << QStringLiteral(
            R"({"templateId":"3","startTime":"2026-03-03T14:05:00","createdAt":"2026-03-03T14:05:00"})");
    }
    // fromMap has to report all of these as std::runtime_error; an exception of an unrelated type
    // would fail the test.
    void refusesRowsItCannotRead()
    {
        QFETCH(QString, row);
        QVERIFY_THROWS_EXCEPTION(
            std::runtime_error, PracticeSessionGroup::fromMap(Json::parse(row.toStdString())));
    }

private:
    // Needs m_home, so init creates the home before it asks for the path.
    QString dbPath() const { return m_home->filePath(QStringLiteral("tarvex.db")); }

    std::unique_ptr<test::TestHome> m_home;
    std::unique_ptr<storage::DatabaseHelper> m_helper;
    QDateTime m_now;
    std::unique_ptr<PracticeSessionGroupService> m_service;
};

TARVEX_TEST_MAIN(tst_PracticeSessionGroup)
#include "tst_practice_session_group.moc"
