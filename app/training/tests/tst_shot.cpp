/*
 * Fixes how a Shot is written to its several JSON forms and how Shot::fromMap reads one back. The
 * writing tests build on one filled-in sample and compare keys, value types and text, so a renamed
 * key or a flag that changes from number to boolean is caught. The reading tests feed in
 * hand-written JSON and settle which odd values are accepted, which fall back for that field alone
 * and which cost the whole shot.
 */
#include "tests/support/log_capture.h"
#include "tests/support/test_home.h"
#include "training/record_values.h"
#include "training/shot.h"

#include <QTest>

#include <memory>
#include "tests/support/test_runner.h"

// Json has no QTest printer; compare the text forms.
#define QCOMPARE_JSON(actual, expected) QCOMPARE(tarvex::jsonText(actual), tarvex::jsonText(expected))

using namespace tarvex::training;
using tarvex::Json;

class tst_Shot : public QObject
{
    Q_OBJECT

    std::unique_ptr<tarvex::test::TestHome> m_home;

    // Type and index are neither match nor 0, the values the general form reads back as, so a form
    // that loses them can be told from one that keeps them. Both times carry milliseconds, so
    // cutting to whole seconds would show as well.
    static Shot sample()
    {
        Shot shot;
        shot.x = 1.25;
        shot.y = -3.5;
        shot.score = 9;
        shot.decimalScore = 9.7;
        shot.isInnerTen = false;
        shot.timestamp = QDateTime(QDate(2025, 3, 4), QTime(9, 15, 2, 123));
        shot.type = ShotType::sighting;
        shot.index = 4;
        shot.radius = 3.72;
        shot.angle = 290.0;
        shot.miss = true;
        shot.wasUndone = true;
        shot.undoTimestamp = QDateTime(QDate(2025, 3, 4), QTime(9, 16, 0, 5));
        shot.undoReason = QStringLiteral("cross fire");
        shot.originalScore = 10.1;
        return shot;
    }

private Q_SLOTS:
    void init() { m_home = std::make_unique<tarvex::test::TestHome>(); }
    void cleanup() { m_home.reset(); }

    void writesGeneralFormInOrder()
    {
        const Json map = sample().toMap();
        QStringList keys;
        // The items come in the object's own order, so comparing the lists checks order as well as
        // names. An object that sorted its keys would begin with angle and fail.
        for (const auto& item : map.items()) {
            keys << QString::fromStdString(item.key());
        }
        QCOMPARE(keys,
            QStringList(
                { "x", "y", "score", "decimalScore", "isInnerTen", "timestamp", "type", "index", "radius",
                    "angle", "miss", "was_undone", "undo_timestamp", "undo_reason", "original_score" }));
        // The flags do not share one type: isInnerTen and was_undone are written as 0 or 1, miss
        // as true or false. Comparing text keeps 1 and true apart.
        QCOMPARE_JSON(map["isInnerTen"], Json(0));
        QCOMPARE_JSON(map["miss"], Json(true));
        QCOMPARE_JSON(map["was_undone"], Json(1));
        QCOMPARE_JSON(map["type"], Json("ShotType.sighting"));
        QCOMPARE(map["timestamp"].get<qint64>(), sample().timestamp.toMSecsSinceEpoch());
    }

    // The lanes' messages write the general form as text: the same bytes as the tree's dump, after
    // whatever the message holds before it.
    void writesGeneralFormTextAsTheTreeDumpsIt_data()
    {
        QTest::addColumn<Shot>("shot");
        QTest::newRow("undone, every field") << sample();
        QTest::newRow("defaults, nulls") << Shot {};
        Shot awkward = sample();
        // 0.1 + 0.2 needs 17 significant digits to survive, 1e-7 is small enough for exponent
        // form, and 10.0 is a whole number held in a double. The direct writer must format each
        // one just as dump does.
        awkward.x = 0.1 + 0.2;
        awkward.y = 1e-7;
        awkward.decimalScore = 10.0;
        awkward.isInnerTen = true;
        awkward.type = ShotType::match;
        // Covers a quote, a tab and a backslash, which JSON must escape, an accented letter, and a
        // character outside the 16-bit range that QString stores as two units.
        awkward.undoReason = QStringLiteral("said \"no\"\t\u00e9\U0001F3AF\\");
        awkward.originalScore.reset();
        QTest::newRow("awkward numbers and text") << awkward;
    }

    void writesGeneralFormTextAsTheTreeDumpsIt()
    {
        QFETCH(Shot, shot);
        std::string text = R"({"shot":)";
        shot.appendMapText(text);
        QCOMPARE(QString::fromStdString(text), QString::fromStdString(R"({"shot":)" + shot.toMap().dump()));
    }

    // This form has to keep everything, including the sighting type and index 4 that the general
    // form loses in the next test.
    void storedListFormRoundTrips()
    {
        const Shot shot = sample();
        QCOMPARE(Shot::fromMap(shot.toStoredListMap()), shot);
    }

    // The general form writes type and index, while the reading tests below supply shotType and
    // shotIndex. Sighting shot 4 therefore comes back as match shot 0, with its other values, such
    // as the 9.7, still read.
    void generalFormReadsBackAsMatchShotAtIndexZero()
    {
        const Shot back = Shot::fromMap(sample().toMap());
        QCOMPARE(back.type, ShotType::match);
        QCOMPARE(back.index, 0);
        QCOMPARE(back.decimalScore, 9.7);
    }

    void writesTransferAndRowForms()
    {
        const Json transfer = sample().toTransferMap();
        // Here the time is ISO text with milliseconds and no zone, and isInnerTen is a real
        // boolean, where the general form has an integer for each.
        QCOMPARE_JSON(transfer["timestamp"], Json("2025-03-04T09:15:02.123"));
        QCOMPARE_JSON(transfer["isInnerTen"], Json(false));
        QVERIFY(transfer["focusLevel"].is_null());
        QCOMPARE_JSON(transfer["eyeBlinkDetected"], Json(false));

        const Json row = sample().toRow(QStringLiteral("series-1"));
        // The series id must be the first key. The row names the index shotIndex and leaves the
        // type out altogether.
        QCOMPARE(row.begin().key(), std::string("seriesId"));
        QCOMPARE_JSON(row["shotIndex"], Json(4));
        QVERIFY(!row.contains("type"));
        QCOMPARE(row["undo_timestamp"].get<qint64>(), sample().undoTimestamp->toMSecsSinceEpoch());
    }

    void readsTimestamps_data()
    {
        // Built in local time. The ISO texts below name no zone, so they equal this value only if
        // the reader takes them as local time too.
        const QDateTime when(QDate(2024, 11, 2), QTime(18, 40, 7, 250));
        QTest::addColumn<QString>("json");
        QTest::addColumn<QDateTime>("expected");
        QTest::newRow("integer milliseconds")
            << QStringLiteral(R"({"timestamp": %1})").arg(when.toMSecsSinceEpoch()) << when;
        QTest::newRow("ISO text") << R"({"timestamp": "2024-11-02T18:40:07.250"})" << when;
        // QDateTime holds milliseconds, so .250123 must be read as .250 and not be refused.
        QTest::newRow("ISO text with microseconds")
            << R"({"timestamp": "2024-11-02T18:40:07.250123"})" << when;
        QTest::newRow("digits as text")
            << QStringLiteral(R"({"timestamp": "%1"})").arg(when.toMSecsSinceEpoch()) << when;
    }
    void readsTimestamps()
    {
        QFETCH(QString, json);
        QFETCH(QDateTime, expected);
        QCOMPARE(Shot::fromMap(tarvex::parseJson(json)).timestamp, expected);
    }

    void unreadableTimestampsAreNow_data()
    {
        QTest::addColumn<QString>("json");
        QTest::newRow("missing") << "{}";
        QTest::newRow("garbage text") << R"({"timestamp": "yesterday"})";
        // The number is whole but written as a real, and only an integer counts as milliseconds.
        QTest::newRow("real") << R"({"timestamp": 1.5e12})";
        QTest::newRow("null") << R"({"timestamp": null})";
    }
    void unreadableTimestampsAreNow()
    {
        QFETCH(QString, json);
        // The exact moment used as now cannot be known, so it is bracketed: not before this
        // reading and not after the one taken once fromMap has returned.
        const QDateTime before = QDateTime::currentDateTime();
        const Shot shot = Shot::fromMap(tarvex::parseJson(json));
        QVERIFY(shot.timestamp >= before);
        QVERIFY(shot.timestamp <= QDateTime::currentDateTime());
    }

    void readsValuesTolerantly()
    {
        const Shot shot = Shot::fromMap(tarvex::parseJson(QStringLiteral(R"({
            "x": "2.5", "y": 3, "score": 9.8, "decimalScore": "9.8", "radius": "far", "angle": null,
            "isInnerTen": true, "was_undone": "1", "miss": 1,
            "shotType": "ShotType.sighting", "shotIndex": "7",
            "undo_timestamp": "2024-01-01T00:00:00", "undo_reason": 42, "original_score": "10.4"
        })")));
        QCOMPARE(shot.x, 2.5);
        QCOMPARE(shot.y, 3.0);
        // A real score is cut, not rounded: 9.8 gives 9.
        QCOMPARE(shot.score, 9);
        QCOMPARE(shot.decimalScore, 9.8);
        // Text that is no number, like null for the angle below, gives 0.0 for that field and
        // leaves the rest of the shot intact.
        QCOMPARE(shot.radius, 0.0);
        QCOMPARE(shot.angle, 0.0);
        // Neither true nor the text "1" sets these two flags, while miss accepts the integer 1.
        QVERIFY(!shot.isInnerTen);
        QVERIFY(!shot.wasUndone);
        QVERIFY(shot.miss);
        QCOMPARE(shot.type, ShotType::sighting);
        QCOMPARE(shot.index, 7);
        // ISO text is accepted for timestamp but not for undo_timestamp, which stays unset instead
        // of falling back to now.
        QVERIFY(!shot.undoTimestamp);
        QCOMPARE(shot.undoReason, std::optional<QString>(QStringLiteral("42")));
        QCOMPARE(shot.originalScore, std::optional<double>(10.4));
    }

    // The counterpart of the test above: the integer 1 does set both flags, and miss takes true as
    // well as 1. The type may also come without its ShotType prefix, and a null or absent optional
    // stays unset.
    void readsFlagsOnlyFromIntegerOne()
    {
        const Shot shot = Shot::fromMap(tarvex::parseJson(QByteArray(
            R"({"isInnerTen": 1, "was_undone": 1, "miss": true, "shotType": "match", "original_score": null})")));
        QVERIFY(shot.isInnerTen);
        QVERIFY(shot.wasUndone);
        QVERIFY(shot.miss);
        QCOMPARE(shot.type, ShotType::match);
        QVERIFY(!shot.originalScore);
        QVERIFY(!shot.undoReason);
    }

    void unreadableMapGivesFallbackShot()
    {
        // Must exist before fromMap runs, because the messages are logged during that call.
        tarvex::test::LogCapture log;
        const Shot notAMap = Shot::fromMap(Json::array({ 1, 2 }));
        QVERIFY(log.contains(QStringLiteral("Error creating Shot from map: ")));
        QVERIFY(log.contains(QStringLiteral("Map contents: [1,2]")));
        QCOMPARE(notAMap.score, 0);
        QCOMPARE(notAMap.type, ShotType::match);

        // Without this the second check would pass on the message left by the first shot.
        log.clear();
        // A timestamp too large to be a date costs the whole shot, unlike the unreadable ones
        // above that become now: the score of 9 is readable, yet 0 comes back.
        const Shot beyondDates
            = Shot::fromMap(tarvex::parseJson(QByteArray(R"({"score": 9, "timestamp": 8640000000000001})")));
        QVERIFY(log.contains(QStringLiteral("Error creating Shot from map: ")));
        QCOMPARE(beyondDates.score, 0);
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_Shot)
#include "tst_shot.moc"
