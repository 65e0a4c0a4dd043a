/*
 * Saves lane templates through the service into an SQLite file in a fresh home, then reads them
 * back by listing or by direct SQL. The stored JSON is compared as exact text, which pins its key
 * order and the fields it leaves out. Where the service would not write the wanted rows, or would
 * write them one at a time, tests insert straight through m_db. Configs that cannot be read must
 * throw when parsed directly but are skipped when templates are listed.
 */
#include "range/lane_tools/practice_template_service.h"

#include "storage/database.h"
#include "storage/database_helper.h"
#include "storage/tests/task_runner.h"

#include <QTest>

#include <memory>

#include "tests/support/sqlite_tool.h"
#include "tests/support/test_home.h"
#include "tests/support/test_runner.h"

using namespace tarvex;
using range::PracticeTemplate;
using range::PracticeTemplateService;
using range::TemplateLaneEntry;
using storage::test::run;

namespace
{

// The four lanes differ in what they lack: lane 1 is complete, lane 2 has neither player nor
// event, lane 3 has no event and lane 4 no player. Tests that compare the stored JSON or the lane
// count depend on this list.
PracticeTemplate fourLaneTemplate(const QString& name)
{
    PracticeTemplate saved;
    saved.name = name;
    saved.createdAt = QDateTime(QDate(2026, 3, 7), QTime(9, 30));
    saved.lanes = {
        { 1, QStringLiteral("p1"), QStringLiteral("airRifle10m"), QStringLiteral("match60") },
        { 2, std::nullopt, std::nullopt, QStringLiteral("unlimited") },
        { 3, QStringLiteral("p3"), std::nullopt, QStringLiteral("match40") },
        { 4, std::nullopt, QStringLiteral("airPistol10m"), QStringLiteral("finals") },
    };
    return saved;
}

} // namespace

class tst_PracticeTemplateService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<test::TestHome>();
        m_helper = std::make_unique<storage::DatabaseHelper>(storage::StorageSettings { dbPath() });
        // Borrowed from the helper and not deleted here; it gives tests a way to write rows
        // without the service.
        m_db = *run(m_helper->database())->value;
        m_service = std::make_unique<PracticeTemplateService>(*m_helper);
    }
    // Releases in reverse order of creation, so the database is let go before the home that holds
    // its file.
    void cleanup()
    {
        m_service.reset();
        m_helper.reset();
        m_home.reset();
    }

    void storesCompactConfigWithKeysInOrderAndEveryRow()
    {
        const qint64 id = *run(m_service->saveTemplate(fourLaneTemplate(QStringLiteral("Tuesday"))))->value;
        // Missing lane fields are left out of the JSON rather than written as null. Lane 2 has
        // nothing but a session type and still gets its entry.
        QCOMPARE(test::sqliteRead(dbPath(),
                     QStringLiteral("SELECT configJson FROM practice_template WHERE id = %1").arg(id)),
            QStringLiteral(
                R"([{"laneNumber":1,"playerId":"p1","eventTypeName":"airRifle10m","sessionTypeName":"match60"},)"
                R"({"laneNumber":2,"sessionTypeName":"unlimited"},)"
                R"({"laneNumber":3,"playerId":"p3","sessionTypeName":"match40"},)"
                R"({"laneNumber":4,"eventTypeName":"airPistol10m","sessionTypeName":"finals"}])"));
        // SQLite answers IS NULL with 1 for true; a saved template counts as unused until it is
        // marked.
        QCOMPARE(
            test::sqliteRead(dbPath(), QStringLiteral("SELECT lastUsedAt IS NULL FROM practice_template")),
            QStringLiteral("1"));
        const QList<PracticeTemplate> listed = *run(m_service->listTemplates())->value;
        QCOMPARE(listed.size(), 1);
        // Lanes are compared by value, so a second template built with an empty name serves as the
        // expectation.
        QCOMPARE(listed.first().lanes, fourLaneTemplate(QString()).lanes);
        QCOMPARE(listed.first().id, std::optional<qint64>(id));
        QVERIFY(!listed.first().lastUsedAt);
    }

    // Newer was created a day later and leads at first. Marking Older as used must then lift it
    // above Newer, which has no last use, despite the older creation time.
    void aTemplateLoadedComesFirstNextTime()
    {
        PracticeTemplate older = fourLaneTemplate(QStringLiteral("Older"));
        PracticeTemplate newer = fourLaneTemplate(QStringLiteral("Newer"));
        newer.createdAt = older.createdAt.addDays(1);
        const qint64 olderId = *run(m_service->saveTemplate(older))->value;
        run(m_service->saveTemplate(newer));
        QCOMPARE(run(m_service->listTemplates())->value->first().name, QStringLiteral("Newer"));
        run(m_service->markTemplateUsed(olderId));
        const QList<PracticeTemplate> listed = *run(m_service->listTemplates())->value;
        QCOMPARE(listed.first().name, QStringLiteral("Older"));
        QVERIFY(listed.first().lastUsedAt.has_value());
    }

    void offersTheHundredLatestOnly()
    {
        // One transaction means one commit for 105 rows instead of 105. None of them has a last
        // use, so the creation times, one minute apart, decide the order.
        m_db->transaction([](storage::Database& db) {
            for (int i = 0; i < 105; ++i) {
                PracticeTemplate saved;
                saved.name = QStringLiteral("T%1").arg(i);
                saved.createdAt = QDateTime(QDate(2026, 1, 1), QTime(0, 0)).addSecs(i * 60);
                db.insert(QStringLiteral("practice_template"), saved.toMap());
            }
        });
        const QList<PracticeTemplate> listed = *run(m_service->listTemplates())->value;
        QCOMPARE(listed.size(), 100);
        // The list runs from T104 down to T5; the five oldest, T0 to T4, fall outside the limit of
        // 100.
        QCOMPARE(listed.first().name, QStringLiteral("T104"));
        QCOMPARE(listed.last().name, QStringLiteral("T5"));
    }

    void savingWithAnIdUpdatesThatRow()
    {
        PracticeTemplate saved = fourLaneTemplate(QStringLiteral("First"));
        // The first save has no id and inserts. Keeping the returned id in the struct is what
        // turns the next save into an update.
        saved.id = *run(m_service->saveTemplate(saved))->value;
        saved.name = QStringLiteral("Renamed");
        saved.lanes.removeLast();
        QCOMPARE(*run(m_service->saveTemplate(saved))->value, *saved.id);
        // Count and name come in one string: with a single row the name can be no other than that
        // row's, and a second insert would show as 2.
        QCOMPARE(test::sqliteRead(
                     dbPath(), QStringLiteral("SELECT COUNT(*) || ' ' || name FROM practice_template")),
            QStringLiteral("1 Renamed"));
        QCOMPARE(run(m_service->listTemplates())->value->first().lanes.size(), 3);
    }

    // Without an id the key is absent, so an insert lets the database choose one. The last use is
    // written as null instead, unlike the missing fields of a lane entry.
    void rowMapLeavesOutAMissingIdAndWritesNullLastUse()
    {
        PracticeTemplate saved = fourLaneTemplate(QStringLiteral("Map"));
        Json map = saved.toMap();
        QVERIFY(!map.contains("id"));
        QVERIFY(map.contains("lastUsedAt") && map["lastUsedAt"].is_null());
        saved.id = 7;
        map = saved.toMap();
        // The id leads the map when present, ahead of the other columns.
        QCOMPARE(map.begin().key(), std::string("id"));
        const PracticeTemplate back = PracticeTemplate::fromMap(map);
        QCOMPARE(back.lanes, saved.lanes);
        QCOMPARE(back.createdAt, saved.createdAt);
    }

    // Covers text that is not JSON, a wrong outer type, a missing lane number and fields of the
    // wrong type. Numbers written as text are not converted.
    void refusesConfigItCannotRead_data()
    {
        QTest::addColumn<QString>("config");
        QTest::newRow("not json") << QStringLiteral("[{");
        QTest::newRow("an object, not an array") << QStringLiteral(R"({"laneNumber":1})");
        QTest::newRow("entry without laneNumber") << QStringLiteral(R"([{"playerId":"p1"}])");
        QTest::newRow("laneNumber as text") << QStringLiteral(R"([{"laneNumber":"1"}])");
        QTest::newRow("playerId as number") << QStringLiteral(R"([{"laneNumber":1,"playerId":5}])");
        // 99999999999 is a valid JSON integer but exceeds 2147483647, the largest 32-bit int, so
        // it must be refused rather than cut down to some other lane number.
        QTest::newRow("laneNumber beyond int") << QStringLiteral(R"([{"laneNumber":99999999999}])");
    }
    void refusesConfigItCannotRead()
    {
        QFETCH(QString, config);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, range::parseTemplateConfigJson(config));
    }

    void listingSkipsARowItCannotRead()
    {
        // Written directly to the table because the config is a lone brace. Its name and creation
        // time are readable, so the config alone makes the row fail.
        m_db->insert(QStringLiteral("practice_template"),
            Json { { "name", "Broken" }, { "configJson", "{" }, { "createdAt", "2026-01-01T00:00:00" } });
        run(m_service->saveTemplate(fourLaneTemplate(QStringLiteral("Good"))));
        const QList<PracticeTemplate> listed = *run(m_service->listTemplates())->value;
        // One bad row must not make the whole listing fail; the good template still comes through.
        QCOMPARE(listed.size(), 1);
        QCOMPARE(listed.first().name, QStringLiteral("Good"));
    }

private:
    QString dbPath() const { return m_home->filePath(QStringLiteral("tarvex.db")); }

    std::unique_ptr<test::TestHome> m_home;
    std::unique_ptr<storage::DatabaseHelper> m_helper;
    storage::Database* m_db = nullptr;
    std::unique_ptr<PracticeTemplateService> m_service;
};

TARVEX_TEST_MAIN(tst_PracticeTemplateService)
#include "tst_practice_template_service.moc"
