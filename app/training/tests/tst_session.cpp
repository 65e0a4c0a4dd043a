/*
 * Turns one sample Session into its map, transfer and text forms and reads map rows back, checking
 * which values survive, which are cut and which rows are refused. sample() supplies the input for
 * the writing, equality and text tests, while row() parses hand-written JSON for the reading ones.
 * Qt Test runs init() before and cleanup() after each test, so no test sees another's TestHome.
 */
#include "tests/support/log_capture.h"
#include "tests/support/test_home.h"
#include "training/record_error.h"
#include "training/session.h"

#include <QTest>

#include <memory>
#include "tests/support/test_runner.h"

// Json has no QTest printer; compare the text forms.
#define QCOMPARE_JSON(actual, expected) QCOMPARE(tarvex::jsonText(actual), tarvex::jsonText(expected))

using namespace tarvex::training;
using tarvex::Json;

class tst_Session : public QObject
{
    Q_OBJECT

    std::unique_ptr<tarvex::test::TestHome> m_home;

    // Times and scores are picked so that lost precision shows: milliseconds in both dates, 999 ms
    // beyond a whole second in the duration, half a second in the remaining time.
    static Session sample()
    {
        Session session {
            .id = QStringLiteral("6f1c1d5e-2b7a-4e0b-9d7e-1b2a3c4d5e6f"),
            .playerId = QStringLiteral("1700000000000"),
            .matchType = MatchMode::finals,
            .targetType = TargetType::airRifle,
            .totalScore = 98.0,
            .totalDecimalScore = 102.3,
            .startTime = QDateTime(QDate(2025, 5, 6), QTime(14, 30, 0, 15)),
            .lastUpdated = QDateTime(QDate(2025, 5, 6), QTime(15, 1, 2, 3)),
            .duration = std::chrono::milliseconds(1'862'999),
            .includedPrepTime = false,
            .includedSightingTime = true,
            .currentPhase = MatchPhase::match,
            .remainingTime = std::chrono::milliseconds(61'500),
            .shotsRemaining = 14,
            .isPaused = true,
        };
        // The series has no session id of its own and holds five default shots;
        // writesTransferForm() relies on both.
        Series series { .id = QString(), .index = 0 };
        series.shots = QList<Shot>(5);
        session.series.append(series);
        return session;
    }

    static Json row(const char* text) { return tarvex::parseJson(QByteArray(text)); }

private Q_SLOTS:
    void init() { m_home = std::make_unique<tarvex::test::TestHome>(); }
    void cleanup() { m_home.reset(); }

    void writesMapFormInOrder()
    {
        const Json map = sample().toMap();
        QStringList keys;
        for (const auto& item : map.items()) {
            keys << QString::fromStdString(item.key());
        }
        // Lists compare by position, so a key that moves fails just like one that is missing.
        // There is no "series" key, which is why fromMap() takes the series as a second argument.
        QCOMPARE(keys,
            QStringList(
                { "id", "playerId", "matchType", "targetType", "status", "totalScore", "totalDecimalScore",
                    "startTime", "lastUpdated", "duration", "includedPrepTime", "includedSightingTime",
                    "currentPhase", "remainingTime", "shotsRemaining", "isPaused", "resumePoint" }));
        QCOMPARE_JSON(map["matchType"], Json("MatchMode.finals"));
        QCOMPARE_JSON(map["targetType"], Json("TargetType.airRifle"));
        QCOMPARE_JSON(map["status"], Json("in_progress"));
        QCOMPARE_JSON(map["startTime"], Json("2025-05-06T14:30:00.015"));
        // Stored durations are whole seconds, cut rather than rounded: 1'862'999 ms gives 1862,
        // not 1863, and 61'500 ms gives 61.
        QCOMPARE_JSON(map["duration"], Json(1862));
        QCOMPARE_JSON(map["remainingTime"], Json(61));
        QCOMPARE_JSON(map["currentPhase"], Json("MatchPhase.match"));
        // Flags are stored as the numbers 1 and 0, not as JSON booleans; readsRowsTolerantly()
        // shows that a boolean true is not read back as set.
        QCOMPARE_JSON(map["isPaused"], Json(1));
        QCOMPARE_JSON(map["includedPrepTime"], Json(0));
        // An unset resume point still writes its key, with null as the value.
        QVERIFY(map["resumePoint"].is_null());
        // 98.0 has to stay a floating-point number in the JSON even though it has no fraction.
        QVERIFY(map["totalScore"].is_number_float());
    }

    void mapFormRoundTrips()
    {
        const Session original = sample();
        const Session back = Session::fromMap(original.toMap(), original.series);
        // Equality ignores scores and series, so this passes even if those were lost; the checks
        // below therefore go field by field.
        QCOMPARE(back, original);
        QCOMPARE(back.targetType, original.targetType);
        QCOMPARE(back.totalDecimalScore, 102.3);
        QCOMPARE(back.startTime, original.startTime);
        QCOMPARE(back.lastUpdated, original.lastUpdated);
        // The round trip loses what the map cut off: 1'862'999 ms comes back as 1'862'000 ms, and
        // 61'500 ms as 61'000 ms.
        QCOMPARE(back.duration, std::chrono::milliseconds(1'862'000));
        QCOMPARE(back.remainingTime, std::chrono::milliseconds(61'000));
        QCOMPARE(back.currentPhase, MatchPhase::match);
        QCOMPARE(back.shotsRemaining, 14);
        QVERIFY(back.isPaused);
        QVERIFY(back.includedSightingTime);
        QVERIFY(!back.includedPrepTime);
        QCOMPARE(back.storedMatchType, std::optional<QString>(QStringLiteral("MatchMode.finals")));
        QCOMPARE(back.series.size(), 1);
    }

    void writesTransferForm()
    {
        const Session session = sample();
        const Json transfer = session.toTransferMap();
        QCOMPARE_JSON(transfer["eventType"], Json("airRifle10m"));
        // The transfer form swaps the words of this key: the map form has totalDecimalScore.
        QCOMPARE_JSON(transfer["decimalTotalScore"], Json(102.3));
        QCOMPARE(transfer["series"].size(), std::size_t(1));
        // A series without its own session id carries the session's; five shots complete a finals series.
        QCOMPARE_JSON(transfer["series"][0]["sessionId"], Json(session.id.toStdString()));
        QCOMPARE_JSON(transfer["series"][0]["isComplete"], Json(true));
        QCOMPARE(std::prev(transfer.end()).key(), std::string("series"));
    }

    void readsRowsTolerantly()
    {
        // Mixes numbers as text, a fraction, a boolean flag and a flag as text, and leaves out
        // target type, status, phase, last update and remaining time, so that each fallback shows.
        const Session session = Session::fromMap(row(R"({
            "id": "s1", "playerId": "p1", "matchType": "MatchMode.duel", "startTime": "2025-02-03T08:00:00.000",
            "totalScore": "512", "totalDecimalScore": 530, "decimalTotalScore": 999.9,
            "isPaused": "1", "includedPrepTime": true, "includedSightingTime": 1,
            "duration": 12.9, "shotsRemaining": "7"
        })"),
            {});
        // An unknown mode reads as practice, but its stored text is kept beside it, so the
        // original name is not lost.
        QCOMPARE(session.matchType, MatchMode::practice);
        QCOMPARE(session.storedMatchType, std::optional<QString>(QStringLiteral("MatchMode.duel")));
        QCOMPARE(session.targetType, TargetType::airPistol);
        QCOMPARE(session.status, QStringLiteral("in_progress"));
        QCOMPARE(session.currentPhase, MatchPhase::preparation);
        QCOMPARE(session.totalScore, 512.0);
        // The value comes from totalDecimalScore, an integer here, and not from the transfer
        // form's key, whose 999.9 is ignored.
        QCOMPARE(session.totalDecimalScore, 530.0);
        // Without a lastUpdated the start time stands in for it.
        QCOMPARE(session.lastUpdated, session.startTime);
        // Of the three flag forms in the row only the number 1 counts as set; the text "1" and the
        // boolean true both read as false, unlike the scores and shot count, which do accept text.
        QVERIFY(!session.isPaused);
        QVERIFY(!session.includedPrepTime);
        QVERIFY(session.includedSightingTime);
        // 12.9 is cut to 12 whole seconds before it becomes milliseconds.
        QCOMPARE(session.duration, std::chrono::milliseconds(12'000));
        QCOMPARE(session.remainingTime, std::chrono::milliseconds(0));
        QCOMPARE(session.shotsRemaining, 7);
    }

    void readsUnknownEnumerationsAsDefaults()
    {
        const Session session = Session::fromMap(row(R"({
            "id": "s1", "playerId": "p1", "matchType": "MatchMode.match40", "targetType": "TargetType.laser",
            "currentPhase": "MatchPhase.shootOff", "status": "complete", "startTime": "2025-02-03 08:00:00"
        })"),
            {});
        // A known mode next to an unknown target and phase shows that each falls back by itself.
        // The status is kept as it stands.
        QCOMPARE(session.matchType, MatchMode::match40);
        QCOMPARE(session.targetType, TargetType::airPistol);
        QCOMPARE(session.currentPhase, MatchPhase::preparation);
        QCOMPARE(session.status, QStringLiteral("complete"));
        // A space between date and time is read as well as the "T" that toMap() writes.
        QCOMPARE(session.startTime, QDateTime(QDate(2025, 2, 3), QTime(8, 0)));
    }

    void rejectsRowsWithoutIdentityOrStart_data()
    {
        QTest::addColumn<QString>("json");
        QTest::newRow("numeric id") << R"({"id": 5, "playerId": "p", "startTime": "2025-01-01T00:00:00"})";
        QTest::newRow("no player") << R"({"id": "s", "startTime": "2025-01-01T00:00:00"})";
        QTest::newRow("no start") << R"({"id": "s", "playerId": "p"})";
        // The start must be text; a number is refused, not taken as a time stamp.
        QTest::newRow("start as milliseconds")
            << R"({"id": "s", "playerId": "p", "startTime": 1700000000000})";
        // A missing lastUpdated falls back to the start, but one that is present and unreadable
        // rejects the row.
        QTest::newRow("bad last update")
            << R"({"id": "s", "playerId": "p", "startTime": "2025-01-01T00:00:00", "lastUpdated": "soon"})";
    }
    void rejectsRowsWithoutIdentityOrStart()
    {
        QFETCH(QString, json);
        // The capture has to exist before fromMap() runs, or the messages checked below would be
        // missed. Two empty series are passed so that the logged count is known.
        tarvex::test::LogCapture log;
        QVERIFY_THROWS_EXCEPTION(RecordError, Session::fromMap(tarvex::parseJson(json), QList<Series>(2)));
        QVERIFY(log.contains(QStringLiteral("Creating Session from map:")));
        QVERIFY(log.contains(QStringLiteral("Error creating Session from map: ")));
        QVERIFY(log.contains(QStringLiteral("Map contents: ")));
        QVERIFY(log.contains(QStringLiteral("Series count: 2")));
    }

    void equalsOnIdentityOnly()
    {
        Session a = sample();
        Session b = sample();
        b.totalDecimalScore = 12.0;
        b.series.clear();
        QCOMPARE(a, b);
        // Sessions that compare equal must hash alike, or QHash and QSet would hold both.
        QCOMPARE(qHash(a), qHash(b));
        // Status and match type do take part in equality, unlike the score and series changed
        // above.
        b.status = kSessionComplete;
        QVERIFY(a != b);
        Session c = sample();
        c.matchType = MatchMode::match60;
        QVERIFY(a != c);
    }

    void formatsText()
    {
        Session session = sample();
        session.matchType = MatchMode::match60;
        QCOMPARE(session.toString(),
            QStringLiteral("Session(id: 6f1c1d5e-2b7a-4e0b-9d7e-1b2a3c4d5e6f, "
                           "player: 1700000000000, type: MatchMode.match60, score: 102.3)"));
        // The score keeps one decimal even at zero.
        session.totalDecimalScore = 0;
        QVERIFY(session.toString().endsWith(QStringLiteral("score: 0.0)")));
    }

    void newSessionsTakeRandomIds()
    {
        const Session a { .playerId = QStringLiteral("p") };
        const Session b { .playerId = QStringLiteral("p") };
        // 36 characters is a UUID with hyphens and without braces; with braces it would be 38.
        QCOMPARE(a.id.size(), 36);
        QVERIFY(a.id != b.id);
        QCOMPARE(QUuid::fromString(a.id).version(), QUuid::Random);
        QCOMPARE(a.status, kSessionInProgress);
        QVERIFY(!a.isPaused);
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_Session)
#include "tst_session.moc"
