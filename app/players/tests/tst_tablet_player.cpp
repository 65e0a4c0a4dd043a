/*
 * Checks how a tablet player is read from a JSON row: which defaults replace missing or unknown
 * values, that writing a player out and reading it back gives an equal one, and that a row without
 * its identity is refused.
 */
#include "players/tablet_player.h"
#include "tests/support/test_home.h"
#include "training/record_error.h"

#include <QTest>

#include <memory>
#include "tests/support/test_runner.h"

using namespace tarvex::players;
using tarvex::training::EventType;

class tst_TabletPlayer : public QObject
{
    Q_OBJECT

    std::unique_ptr<tarvex::test::TestHome> m_home;

private Q_SLOTS:
    void init() { m_home = std::make_unique<tarvex::test::TestHome>(); }
    void cleanup() { m_home.reset(); }

    void readsRows_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("male");
        QTest::addColumn<EventType>("event");
        QTest::newRow("full") << R"({"gender": "female", "eventType": "airPistol10m"})" << false
                              << EventType::airPistol10m;
        QTest::newRow("defaults") << "{}" << true << EventType::airRifle10m;
        // The match is exact: a capital M is not "male", while a missing gender is.
        QTest::newRow("Male is not male") << R"({"gender": "Male"})" << false << EventType::airRifle10m;
        QTest::newRow("unknown event") << R"({"eventType": "skeet"})" << true << EventType::airRifle10m;
    }
    void readsRows()
    {
        QFETCH(QString, json);
        QFETCH(bool, male);
        QFETCH(EventType, event);
        tarvex::Json row = tarvex::parseJson(json);
        // The data rows leave out the fields that do not vary; these are added here so that each
        // row is complete enough to be read.
        row["id"] = "t1";
        row["name"] = "Lane guest";
        row["createdAt"] = "2025-03-01T12:00:00.000";
        const TabletPlayer player = TabletPlayer::fromMap(row);
        QCOMPARE(player.isMale, male);
        QCOMPARE(player.eventType, event);
        QCOMPARE(player.createdAt, QDateTime(QDate(2025, 3, 1), QTime(12, 0)));
        QCOMPARE(TabletPlayer::fromMap(player.toMap()), player);
    }

    void rejectsRowsWithoutIdentity()
    {
        // This row has a name but neither id nor creation time.
        QVERIFY_THROWS_EXCEPTION(tarvex::training::RecordError,
            TabletPlayer::fromMap(tarvex::parseJson(QByteArray(R"({"name": "x"})"))));
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_TabletPlayer)
#include "tst_tablet_player.moc"
