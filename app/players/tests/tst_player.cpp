#include "players/player.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_home.h"
#include "training/record_error.h"

#include <QTest>

#include <memory>
#include "tests/support/test_runner.h"

// Json has no QTest printer; compare the text forms.
#define QCOMPARE_JSON(actual, expected) QCOMPARE(tarvex::jsonText(actual), tarvex::jsonText(expected))

using namespace tarvex::players;
using tarvex::Json;
using tarvex::training::EventType;
using tarvex::training::RecordError;

namespace
{

// The smallest row the reader accepts.
Json minimalRow()
{
    Json row = Json::object();
    row["id"] = "1700000000000";
    row["name"] = "Mira Holt";
    row["pin"] = "4711";
    row["createdAt"] = "2024-06-01T10:00:00.000";
    row["updatedAt"] = "2024-06-02T11:00:00.000";
    return row;
}

QList<EventType> events(std::initializer_list<EventType> list)
{
    return QList<EventType>(list);
}

} // namespace

class tst_Player : public QObject
{
    Q_OBJECT

    std::unique_ptr<tarvex::test::TestHome> m_home;

private Q_SLOTS:
    void init() { m_home = std::make_unique<tarvex::test::TestHome>(); }
    void cleanup() { m_home.reset(); }

    void fullRowRoundTrips()
    {
        Player player {
            .id = QStringLiteral("1700000000123"),
            .name = QStringLiteral("Mira Holt"),
            .age = 31,
            .isAirPistol = true,
            .isMale = false,
            .photoPath = QStringLiteral("/photos/mira.png"),
            .lastActive = QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5, 6)),
            .createdAt = QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5, 6)),
            .totalSessions = 12,
            .bestScore = 571.25,
            .averageScore = 560.5,
            .totalTrainingTime = 3600,
            .pin = QStringLiteral("0042"),
            .trainingPreferences = QStringLiteral(R"({"v":2,"pro":{"enableTimer":true}})"),
            .announcementPreferences = QStringLiteral("{broken"),
            .eventType = EventType::rapidFire25m,
            .additionalEventTypes = events({ EventType::airPistol10m, EventType::freePistol50m }),
        };
        player.isRightHanded = false;
        player.undo_system_enabled = true;
        player.undo_system_enabled_date = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000);
        player.undo_system_reason = QStringLiteral("coach");
        player.dob = QDate(1994, 7, 30);
        player.email = QStringLiteral("mira@example.org");
        player.club = QStringLiteral("Northside");
        player.country = QStringLiteral("Elbonia");
        player.profileVersion = 2;

        const Json row = player.toMap();
        QCOMPARE_JSON(row["gender"], Json("female"));
        QCOMPARE_JSON(row["eventType"], Json("rapidFire25m"));
        QCOMPARE_JSON(row["additionalEventTypes"], Json("airPistol10m,freePistol50m"));
        QCOMPARE_JSON(row["dob"], Json("1994-07-30T00:00:00.000"));
        QCOMPARE_JSON(row["undo_system_enabled_date"], Json(1'700'000'000'000));
        QCOMPARE_JSON(row["hardwarePreferences"],
            Json(
                R"({"ledBrightness":0,"paperTime":500,"stepTime":15,"stepCount":1,"paperEco":0,"useBirchPaper":false})"));
        QVERIFY(!row.contains("events"));
        QVERIFY(!row.contains("isBuiltIn"));

        const Player back = Player::fromMap(row);
        Json a = back.toMap();
        Json b = row;
        a.erase("updatedAt");
        b.erase("updatedAt");
        QCOMPARE_JSON(a, b);
        QCOMPARE(back.announcementPreferences, QStringLiteral("{broken"));
    }

    void writesColumnsInOrder()
    {
        const Json row = Player { .name = QStringLiteral("A"), .pin = QStringLiteral("1") }.toMap();
        QStringList keys;
        for (const auto& item : row.items()) {
            keys << QString::fromStdString(item.key());
        }
        QCOMPARE(keys,
            QStringList({ "id", "name", "age", "isAirPistol", "eventType", "additionalEventTypes", "gender",
                "photoPath", "avatarId", "lastActive", "createdAt", "updatedAt", "totalSessions", "bestScore",
                "averageScore", "totalTrainingTime", "pin", "trainingPreferences", "announcementPreferences",
                "hardwarePreferences", "isRightHanded", "undo_system_enabled", "undo_system_enabled_date",
                "undo_system_reason", "dob", "mobile", "email", "club", "district", "state", "country",
                "coachName", "profileVersion" }));
        QVERIFY(row["eventType"].is_null());
        QCOMPARE_JSON(row["additionalEventTypes"], Json(""));
        QVERIFY(row["trainingPreferences"].is_null());
    }

    void readsAges_data()
    {
        QTest::addColumn<QString>("age");
        QTest::addColumn<int>("expected");
        QTest::newRow("7") << "7" << 25;
        QTest::newRow("8") << "8" << 8;
        QTest::newRow("100") << "100" << 100;
        QTest::newRow("101") << "101" << 25;
        QTest::newRow("real") << "40.9" << 40;
        QTest::newRow("null") << "null" << 25;
    }
    void readsAges()
    {
        QFETCH(QString, age);
        QFETCH(int, expected);
        Json row = minimalRow();
        row["age"] = tarvex::parseJson(age);
        QCOMPARE(Player::fromMap(row).age, expected);
    }

    void readsGender_data()
    {
        QTest::addColumn<QString>("members");
        QTest::addColumn<bool>("male");
        QTest::newRow("Male") << R"({"gender": "Male"})" << true;
        QTest::newRow("male") << R"({"gender": "male"})" << true;
        QTest::newRow("integer 1") << R"({"gender": 1})" << true;
        QTest::newRow("female") << R"({"gender": "female"})" << false;
        QTest::newRow("other text") << R"({"gender": "m"})" << false;
        QTest::newRow("empty") << R"({"gender": ""})" << false;
        QTest::newRow("null") << R"({"gender": null})" << false;
        QTest::newRow("neither key") << "{}" << true;
        QTest::newRow("isMale wins") << R"({"isMale": 0, "gender": "male"})" << false;
        QTest::newRow("isMale 1") << R"({"isMale": 1, "gender": "female"})" << true;
    }
    void readsGender()
    {
        QFETCH(QString, members);
        QFETCH(bool, male);
        Json row = minimalRow();
        row.update(tarvex::parseJson(members));
        QCOMPARE(Player::fromMap(row).isMale, male);
    }

    void readsEvents_data()
    {
        QTest::addColumn<QString>("members");
        QTest::addColumn<EventType>("primary");
        QTest::addColumn<QList<EventType>>("additional");
        QTest::newRow("no event, pistol flag")
            << R"({"eventType": null, "isAirPistol": 1})" << EventType::airPistol10m << QList<EventType>();
        QTest::newRow("no event, rifle")
            << R"({"eventType": null, "isAirPistol": 0})" << EventType::airRifle10m << QList<EventType>();
        QTest::newRow("unknown event, pistol flag")
            << R"({"eventType": "trap", "isAirPistol": 1})" << EventType::airPistol10m << QList<EventType>();
        QTest::newRow("blanks, empty part, repeat")
            << R"({"eventType": "rifleProne50m", "additionalEventTypes": " airPistol10m ,, airPistol10m,airRifle10m"})"
            << EventType::rifleProne50m << events({ EventType::airPistol10m, EventType::airRifle10m });
        QTest::newRow("unknown additional")
            << R"({"eventType": "rifleProne50m", "additionalEventTypes": "skeet,airRifle10m"})"
            << EventType::rifleProne50m << events({ EventType::airPistol10m, EventType::airRifle10m });
        QTest::newRow("empty additional") << R"({"eventType": "airRifle10m", "additionalEventTypes": ""})"
                                          << EventType::airRifle10m << QList<EventType>();
    }
    void readsEvents()
    {
        QFETCH(QString, members);
        QFETCH(EventType, primary);
        QFETCH(QList<EventType>, additional);
        Json row = minimalRow();
        row.update(tarvex::parseJson(members));
        const Player player = Player::fromMap(row);
        QCOMPARE(player.eventType, std::optional(primary));
        QCOMPARE(player.additionalEventTypes, additional);
    }

    void readsDates()
    {
        Json row = minimalRow();
        const Player fromUpdated = Player::fromMap(row);
        QCOMPARE(fromUpdated.lastActive, QDateTime(QDate(2024, 6, 2), QTime(11, 0)));
        QCOMPARE(fromUpdated.createdAt, QDateTime(QDate(2024, 6, 1), QTime(10, 0)));

        tarvex::test::LogCapture log;
        row["createdAt"] = "the first of June";
        row["lastActive"] = "";
        row["dob"] = "not a date";
        const QDateTime before = QDateTime::currentDateTime();
        const Player unreadable = Player::fromMap(row);
        QVERIFY(unreadable.createdAt >= before);
        QVERIFY(unreadable.lastActive >= before);
        QVERIFY(!unreadable.dob);
        QVERIFY(log.contains(QStringLiteral("Error parsing date: the first of June")));

        row["dob"] = "2001-02-03";
        QCOMPARE(Player::fromMap(row).dob, std::optional(QDate(2001, 2, 3)));
        row["dob"] = "2001-02-03T00:00:00.000";
        QCOMPARE(Player::fromMap(row).dob, std::optional(QDate(2001, 2, 3)));
    }

    void readsDefaultsForMissingColumns()
    {
        const Player player = Player::fromMap(minimalRow());
        QCOMPARE(player.age, 25);
        QVERIFY(!player.isAirPistol);
        QVERIFY(player.isRightHanded);
        QVERIFY(!player.undo_system_enabled);
        QCOMPARE(player.totalSessions, 0);
        QCOMPARE(player.bestScore, 0.0);
        QCOMPARE(player.profileVersion, 0);
        QVERIFY(player.events.isEmpty());
        QVERIFY(!player.selectedEventType);
        QVERIFY(player.trainingPreferences.isEmpty());
        // A stored row without hardware preferences stays without (the column
        // defaults), rather than taking the new-player defaults of its event.
        QVERIFY(player.hardwarePreferences.isEmpty());
        QVERIFY(player.toMap()["hardwarePreferences"].is_null());
    }

    void readsHardwareColumnTolerantly()
    {
        tarvex::test::LogCapture log;
        Json row = minimalRow();
        row["hardwarePreferences"] = Json::object({ { "ledBrightness", 80 } });
        QVERIFY(Player::fromMap(row).hardwarePreferences.isEmpty());
        QVERIFY(log.contains(QStringLiteral("Error parsing hardware preferences: ")));

        row["hardwarePreferences"] = R"({"ledBrightness": 80.9})";
        QCOMPARE(Player::fromMap(row).hardwarePreferences, QStringLiteral(R"({"ledBrightness": 80.9})"));
    }

    void keepsEnvelopeColumnsVerbatim()
    {
        Json row = minimalRow();
        row["trainingPreferences"] = "  {\"enableTimer\": true}  ";
        row["announcementPreferences"] = Json::object({ { "v", 2 } });
        const Player player = Player::fromMap(row);
        QCOMPARE(player.trainingPreferences, QStringLiteral("  {\"enableTimer\": true}  "));
        QCOMPARE(player.announcementPreferences, QStringLiteral(R"({"v":2})"));
        QCOMPARE_JSON(player.toMap()["trainingPreferences"], row["trainingPreferences"]);
    }

    void rejectsUnreadableRows_data()
    {
        QTest::addColumn<QString>("members");
        QTest::addColumn<QString>("message");
        QTest::newRow("no pin") << R"({"pin": null})"
                                << "PIN is mandatory for all players";
        QTest::newRow("empty pin") << R"({"pin": ""})"
                                   << "PIN is mandatory for all players";
        QTest::newRow("numeric pin") << R"({"pin": 1234})"
                                     << "pin";
        QTest::newRow("no id") << R"({"id": null})"
                               << "id";
        QTest::newRow("numeric name") << R"({"name": 7})"
                                      << "name";
        QTest::newRow("text age") << R"({"age": "30"})"
                                  << "age";
        QTest::newRow("list events") << R"({"additionalEventTypes": ["airPistol10m"]})"
                                     << "additionalEventTypes";
        QTest::newRow("numeric club") << R"({"club": 3})"
                                      << "club";
    }
    void rejectsUnreadableRows()
    {
        QFETCH(QString, members);
        QFETCH(QString, message);
        Json row = minimalRow();
        row.update(tarvex::parseJson(members));
        tarvex::test::LogCapture log;
        try {
            Player::fromMap(row);
            QFAIL("the row was read");
        } catch (const RecordError& e) {
            QVERIFY2(e.message().contains(message), qPrintable(e.message()));
        }
        QVERIFY(log.contains(QStringLiteral("Error in Player.fromMap: ")));
        QVERIFY(log.contains(QStringLiteral("Stack trace: ")));
        QVERIFY(log.contains(QStringLiteral("Problematic data: ")));
        QVERIFY(!log.contains(QStringLiteral("4711")));
    }

    void newPlayersTakeHardwareDefaultsOfTheirEvent_data()
    {
        QTest::addColumn<std::optional<EventType>>("event");
        QTest::addColumn<bool>("isAirPistol");
        QTest::addColumn<int>("led");
        QTest::addColumn<int>("paperTime");
        QTest::newRow("air pistol") << std::optional(EventType::airPistol10m) << false << 75 << 200;
        QTest::newRow("air rifle") << std::optional(EventType::airRifle10m) << true << 75 << 100;
        QTest::newRow("prone") << std::optional(EventType::rifleProne50m) << false << 0 << 200;
        QTest::newRow("3 positions") << std::optional(EventType::rifle3P50m) << false << 0 << 200;
        QTest::newRow("rapid fire") << std::optional(EventType::rapidFire25m) << false << 0 << 500;
        QTest::newRow("free pistol") << std::optional(EventType::freePistol50m) << false << 0 << 500;
        QTest::newRow("no event, pistol flag") << std::optional<EventType>() << true << 75 << 200;
        QTest::newRow("no event, rifle") << std::optional<EventType>() << false << 75 << 100;
    }
    void newPlayersTakeHardwareDefaultsOfTheirEvent()
    {
        QFETCH(std::optional<EventType>, event);
        QFETCH(bool, isAirPistol);
        QFETCH(int, led);
        QFETCH(int, paperTime);
        const Player player { .name = QStringLiteral("N"),
            .isAirPistol = isAirPistol,
            .pin = QStringLiteral("1"),
            .eventType = event };
        const Json expected = Json::object({ { "ledBrightness", led }, { "paperTime", paperTime },
            { "stepTime", 15 }, { "stepCount", 1 }, { "paperEco", 0 }, { "useBirchPaper", false } });
        QCOMPARE_JSON(tarvex::parseJson(player.hardwarePreferences), expected);
    }

    void derivesEvents()
    {
        Player player {
            .name = QStringLiteral("E"), .pin = QStringLiteral("1"), .eventType = EventType::airRifle10m
        };
        player.additionalEventTypes = events({ EventType::rapidFire25m, EventType::airRifle10m });
        QCOMPARE(primaryEventType(player), EventType::airRifle10m);
        QCOMPARE(playerEventTypes(player), events({ EventType::airRifle10m, EventType::rapidFire25m }));
        QCOMPARE(storedEventTypes(player), events({ EventType::airRifle10m, EventType::rapidFire25m }));
        QVERIFY(playsAtDistance(player, 25));
        QVERIFY(playsAtDistance(player, 10));
        QVERIFY(!playsAtDistance(player, 50));

        player.events = { PlayerEvent { .playerId = player.id, .eventType = EventType::rifleProne50m },
            PlayerEvent { .playerId = player.id, .eventType = EventType::airRifle10m } };
        QCOMPARE(primaryEventType(player), EventType::rifleProne50m);
        QCOMPARE(playerEventTypes(player),
            events({ EventType::airRifle10m, EventType::rifleProne50m, EventType::rapidFire25m }));
        // With events the additional list is not what the repository keeps in step.
        QCOMPARE(storedEventTypes(player), events({ EventType::airRifle10m, EventType::rifleProne50m }));
        QVERIFY(playsAtDistance(player, 50));

        player.selectedEventType = EventType::rapidFire25m;
        QCOMPARE(primaryEventType(player), EventType::rapidFire25m);

        const Player legacy { .name = QStringLiteral("L"), .isAirPistol = true, .pin = QStringLiteral("1") };
        QCOMPARE(primaryEventType(legacy), EventType::airPistol10m);
        QVERIFY(playerEventTypes(legacy).isEmpty());
    }

    void equalsById()
    {
        Player a { .id = QStringLiteral("x"), .name = QStringLiteral("A"), .pin = QStringLiteral("1") };
        Player b = a;
        b.name = QStringLiteral("B");
        b.totalSessions = 9;
        QCOMPARE(a, b);
        QCOMPARE(qHash(a), qHash(b));
        b.id = QStringLiteral("y");
        QVERIFY(a != b);
    }

    void newPlayersInTheSameMillisecondGetDistinctIds()
    {
        QSet<QString> ids;
        for (int i = 0; i < 20; ++i) {
            ids.insert(Player { .name = QStringLiteral("P") }.id);
        }
        QCOMPARE(ids.size(), 20);
    }

    void masksPins()
    {
        const Json masked = maskedPin(minimalRow());
        QCOMPARE_JSON(masked["pin"], Json("****"));
        QCOMPARE_JSON(masked["name"], Json("Mira Holt"));
        QCOMPARE(maskedPin(Json::object({ { "name", "x" } })).contains("pin"), false);
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_Player)
#include "tst_player.moc"
