#include "players/athlete_choice.h"
#include "players/built_in_players.h"
#include "players/player_timing_preset.h"
#include "tests/support/test_home.h"

#include <QTest>

#include <memory>
#include "tests/support/test_runner.h"

// Json has no QTest printer; compare the text forms.
#define QCOMPARE_JSON(actual, expected) QCOMPARE(tarvex::jsonText(actual), tarvex::jsonText(expected))

using namespace tarvex::players;
using tarvex::Json;
using tarvex::training::EventType;
using tarvex::training::MatchMode;

class tst_BuiltInPlayers : public QObject
{
    Q_OBJECT

    std::unique_ptr<tarvex::test::TestHome> m_home;

private Q_SLOTS:
    void init() { m_home = std::make_unique<tarvex::test::TestHome>(); }
    void cleanup() { m_home.reset(); }

    void guestTakesThePinItIsGiven()
    {
        const QDateTime created(QDate(2025, 4, 1), QTime(8, 0));
        const Player guest = guestPlayer(QStringLiteral("8080"), created);
        QCOMPARE(guest.id, QStringLiteral("builtin-guest"));
        QCOMPARE(guest.pin, QStringLiteral("8080"));

        const Json row = guest.toMap();
        QCOMPARE_JSON(row["name"], Json("Guest"));
        QCOMPARE_JSON(row["age"], Json(25));
        QCOMPARE_JSON(row["isAirPistol"], Json(0));
        QCOMPARE_JSON(row["eventType"], Json("airRifle10m"));
        QCOMPARE_JSON(row["additionalEventTypes"], Json("airPistol10m"));
        QCOMPARE_JSON(row["gender"], Json("male"));
        QCOMPARE_JSON(row["createdAt"], Json("2025-04-01T08:00:00.000"));
        QCOMPARE_JSON(row["lastActive"], row["createdAt"]);
        QCOMPARE_JSON(row["totalSessions"], Json(0));
        QCOMPARE_JSON(row["profileVersion"], Json(1));
        QVERIFY(row["hardwarePreferences"].is_null());
        QVERIFY(row["trainingPreferences"].is_null());
    }

    void recognisesBuiltInIds_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("builtIn");
        QTest::newRow("guest") << "builtin-guest" << true;
        for (const QString& id : retiredBuiltInPlayerIds()) {
            QTest::newRow(qPrintable(id)) << id << true;
        }
        QTest::newRow("ordinary") << "1700000000000" << false;
        QTest::newRow("prefix only") << "builtin-m-" << false;
        QTest::newRow("empty") << "" << false;
    }
    void recognisesBuiltInIds()
    {
        QFETCH(QString, id);
        QFETCH(bool, builtIn);
        QCOMPARE(isBuiltInPlayerId(id), builtIn);
    }

    void retiredIdsAreFiveMenAndFiveWomen()
    {
        int men = 0;
        int women = 0;
        for (const QString& id : retiredBuiltInPlayerIds()) {
            men += id.startsWith(QStringLiteral("builtin-m-")) ? 1 : 0;
            women += id.startsWith(QStringLiteral("builtin-w-")) ? 1 : 0;
        }
        QCOMPARE(men, 5);
        QCOMPARE(women, 5);
    }

    void choicesCompareByTheirIds()
    {
        const Player player = guestPlayer(QStringLiteral("0000"));
        QCOMPARE(AthleteChoice::player(player), AthleteChoice::guest());
        QCOMPARE(AthleteChoice::guest().id(), kGuestPlayerId);
        const AthleteChoice local
            = AthleteChoice::local(TabletPlayer { .id = QStringLiteral("t1"), .name = QStringLiteral("T") });
        QCOMPARE(local.id(), QStringLiteral("t1"));
        QVERIFY(local.localProfile());
        QVERIFY(!local.databasePlayer());
        QVERIFY(local != AthleteChoice::guest());
        QCOMPARE(qHash(local), qHash(QStringLiteral("t1")));
    }

    void presetsCarryThePlayer()
    {
        Player prone {
            .name = QStringLiteral("P"), .pin = QStringLiteral("1"), .eventType = EventType::rifleProne50m
        };
        const auto finals = timingPresetForPlayer(MatchMode::finals, prone);
        QCOMPARE(finals.mode, MatchMode::match60);
        QCOMPARE(finals.shotCount, 60);
        QCOMPARE(finals.matchDuration, std::chrono::minutes(50));
        QVERIFY(finals.player);
        QCOMPARE(finals.player->id, prone.id);

        Player standard = prone;
        standard.eventType = EventType::standardPistol25m;
        const auto standardFinals = timingPresetForPlayer(MatchMode::finals, standard);
        QCOMPARE(standardFinals.mode, MatchMode::finals);
        QCOMPARE(standardFinals.shotCount, 20);
        QCOMPARE(standardFinals.matchDuration, std::chrono::minutes(60));

        const auto nobody = timingPresetForPlayer(MatchMode::match40, std::nullopt);
        QCOMPARE(nobody.shotCount, 40);
        QCOMPARE(nobody.matchDuration, std::chrono::minutes(50));
        QVERIFY(!nobody.eventType);
        QVERIFY(!nobody.player);
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_BuiltInPlayers)
#include "tst_built_in_players.moc"
