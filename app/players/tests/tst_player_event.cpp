/*
 * Checks how a PlayerEvent is read from a database row held as Json, written back to one,
 * compared, hashed and printed. The tests build rows from literal text and call fromMap and toMap
 * directly, with no database in between. Reading is lenient about absent fields and strict about a
 * player id of the wrong type.
 */
#include "players/player_event.h"
#include "tests/support/test_home.h"
#include "training/record_error.h"

#include <QTest>

#include "tests/support/test_runner.h"
#include <memory>

using namespace tarvex::players;
using tarvex::Json;
using tarvex::training::EventType;

class tst_PlayerEvent : public QObject
{
    Q_OBJECT

    std::unique_ptr<tarvex::test::TestHome> m_home;

private Q_SLOTS:
    void init() { m_home = std::make_unique<tarvex::test::TestHome>(); }
    void cleanup() { m_home.reset(); }

    void readsRows()
    {
        // The row holds numbers as a database may return them: isPrimary as the integer 1 and
        // totalSessions as the real 2.0, which must come out as true and the integer 2.
        const PlayerEvent event = PlayerEvent::fromMap(tarvex::parseJson(QByteArray(R"({
            "id": 7, "playerId": "p1", "eventType": "rifle3P50m", "isPrimary": 1, "bestScore": 571,
            "avgScore": 565.8, "totalSessions": 2.0, "addedAt": "2025-01-01T09:00:00.000",
            "lastUsedAt": "2025-02-01T09:00:00.000"
        })")));
        QCOMPARE(event.id, std::optional<qint64>(7));
        QCOMPARE(event.eventType, EventType::rifle3P50m);
        QVERIFY(event.isPrimary);
        QCOMPARE(event.bestScore, 571.0);
        QCOMPARE(event.avgScore, 565.8);
        QCOMPARE(event.totalSessions, 2);
        QCOMPARE(event.addedAt, QDateTime(QDate(2025, 1, 1), QTime(9, 0)));
        QCOMPARE(event.lastUsedAt, std::optional(QDateTime(QDate(2025, 2, 1), QTime(9, 0))));
        QCOMPARE(PlayerEvent::fromMap(event.toMap()).lastUsedAt, event.lastUsedAt);
    }

    void writesColumnsInRowOrderWithIdOnlyWhenSet()
    {
        PlayerEvent event { .playerId = QStringLiteral("p1"), .eventType = EventType::rifleProne50m };
        const tarvex::Json fresh = event.toMap();
        // Collects the keys in the order the object yields them, so the comparison checks column
        // order as well as presence.
        QStringList keys;
        for (auto it = fresh.begin(); it != fresh.end(); ++it) {
            keys << QString::fromStdString(it.key());
        }
        const QStringList columns { QStringLiteral("playerId"), QStringLiteral("eventType"),
            QStringLiteral("isPrimary"), QStringLiteral("bestScore"), QStringLiteral("avgScore"),
            QStringLiteral("totalSessions"), QStringLiteral("addedAt"), QStringLiteral("lastUsedAt") };
        QCOMPARE(keys, columns);
        QVERIFY(fresh["eventType"] == tarvex::Json("rifleProne50m"));
        QVERIFY(fresh["isPrimary"] == tarvex::Json(0));
        // An unset lastUsedAt is written as an explicit null, while an unset id leaves no key at
        // all.
        QVERIFY(fresh["lastUsedAt"].is_null());
        event.id = 12;
        const tarvex::Json row = event.toMap();
        // Once set, the id comes before the other columns instead of being appended.
        QCOMPARE(QString::fromStdString(row.begin().key()), QStringLiteral("id"));
        QVERIFY(row["id"] == tarvex::Json(12));
    }

    void readsSparseRowsWithDefaults()
    {
        // A missing addedAt becomes the current time. Taking the time before the read gives a
        // lower bound that holds however long the read takes.
        const QDateTime before = QDateTime::currentDateTime();
        const PlayerEvent event = PlayerEvent::fromMap(tarvex::parseJson(
            QByteArray(R"({"playerId": "p1", "eventType": "archery", "isPrimary": true})")));
        QVERIFY(!event.id);
        QCOMPARE(event.eventType, EventType::airPistol10m);
        // The row says true, but only the number form counts here: a JSON boolean reads as not
        // primary. In the same way the unknown event "archery" falls back to air pistol without an
        // error.
        QVERIFY(!event.isPrimary);
        QCOMPARE(event.bestScore, 0.0);
        QCOMPARE(event.totalSessions, 0);
        QVERIFY(event.addedAt >= before);
        QVERIFY(!event.lastUsedAt);

        // A playerId that is a number is not converted to text; the read throws.
        QVERIFY_THROWS_EXCEPTION(tarvex::training::RecordError,
            PlayerEvent::fromMap(tarvex::parseJson(QByteArray(R"({"playerId": 4})"))));
    }

    void equalsByPlayerAndEvent()
    {
        const PlayerEvent a {
            .id = 1, .playerId = QStringLiteral("p"), .eventType = EventType::airRifle10m, .totalSessions = 3
        };
        // The copy differs in id and best score and must still be equal, as player and event alone
        // decide. The hashes have to agree too, because QHash and QSet rely on equal values having
        // equal hashes.
        PlayerEvent b = a;
        b.id = 2;
        b.bestScore = 600;
        QCOMPARE(a, b);
        QCOMPARE(qHash(a), qHash(b));
        b.eventType = EventType::airPistol10m;
        QVERIFY(a != b);
    }

    void formatsText()
    {
        const PlayerEvent event {
            .playerId = QStringLiteral("p9"), .eventType = EventType::centreFire25m, .totalSessions = 4
        };
        // The text carries the event's display name, not the enum's name centreFire25m.
        QCOMPARE(event.toString(),
            QStringLiteral("PlayerEvent(playerId: p9, event: 25m Centre Fire Pistol, sessions: 4)"));
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_PlayerEvent)
#include "tst_player_event.moc"
