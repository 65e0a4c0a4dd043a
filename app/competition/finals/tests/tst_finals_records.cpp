/*
 * Checks how finals, entries and shots are turned from JSON rows into records and back. Three
 * helpers supply a valid row of each kind, and a test changes one or two keys of a fresh copy
 * before converting it, so the outcome can be put down to that change. Some values fall back to a
 * default, such as an unknown mode, while others make the whole conversion throw RecordError.
 * Further tests convert there and back and compare the outcome with the input. The tests share no
 * state, so their order does not matter.
 */
#include "competition/finals/finals_records.h"
#include "training/record_error.h"

#include <QTest>
#include <QUuid>

#include "tests/support/test_runner.h"

using namespace tarvex::finals;
using tarvex::Json;
using tarvex::training::RecordError;

namespace
{

// A row that converts without error. Tests overwrite or erase single keys in their own copy, so
// the values here must stay valid or the failure tests would throw for the wrong reason.
Json finalRow()
{
    return Json { { "id", "f1" }, { "competitionId", "c1" }, { "weapon", "airPistol10m" },
        { "mode", "fullAuto" }, { "announcementStyle", "tonesText" }, { "status", "running" },
        { "startedAt", 1767261600123 }, { "completedAt", nullptr }, { "winnerLane", nullptr },
        { "winnerName", nullptr }, { "snapshot", nullptr }, { "isLocked", 0 } };
}

// qualScore is written as the integer 631 although the record holds a real; realsComeFromAnyNumber
// depends on that. Both enumerations hold names other than their fallbacks, so a fallback would
// show.
Json entryRow()
{
    return Json { { "id", "e1" }, { "finalsId", "f1" }, { "playerId", nullptr }, { "name", "A. Finalist" },
        { "bib", 12 }, { "club", nullptr }, { "qualScore", 631 }, { "qualSource", "nrPaper" },
        { "startRank", 3 }, { "lane", 5 }, { "liveStatus", "eliminated" }, { "finalRank", 7 },
        { "finalTotal", 123.4 } };
}

// The two flags differ, 1 for isShootOff and 0 for flagged, so a conversion that mixed them up
// would fail the round trip.
Json shotRow()
{
    return Json { { "id", 9 }, { "finalsId", "f1" }, { "entryId", "e1" }, { "shotNo", 0 },
        { "stage", "shootOff" }, { "decimalScore", 10.4 }, { "x", 1.25 }, { "y", -0.5 }, { "isShootOff", 1 },
        { "flagged", 0 }, { "firedAt", 1767261600999 }, { "afterShot", 22 }, { "soRound", 2 } };
}

// A table cell's JSON text as the row value.
Json rowValue(const QString& text)
{
    return Json::parse(text.toStdString());
}

} // namespace

// Qt Test pairs a slot with the slot of the same name plus _data and runs it once for each row
// added there. Renaming one of the two without the other breaks the pairing.
class tst_FinalsRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row names the key to change, the JSON to store there and the name expected after the
    // round trip. Unreadable names give roAssist for the mode, both for the style and setup for
    // the status.
    void storedNamesReadBackOrFallBack_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("storedJson");
        QTest::addColumn<QString>("readAs");
        QTest::newRow("mode known") << "mode"
                                    << R"("fullAuto")"
                                    << "fullAuto";
        QTest::newRow("mode unknown") << "mode"
                                      << R"("autopilot")"
                                      << "roAssist";
        QTest::newRow("mode missing") << "mode"
                                      << "null"
                                      << "roAssist";
        // The form with the type name in front is what enumText produces. It is not accepted as a
        // stored name, so writing enumText output to a row would lose the value on reading.
        QTest::newRow("mode prefixed") << "mode"
                                       << R"("FinalsMode.fullAuto")"
                                       << "roAssist";
        QTest::newRow("style known") << "announcementStyle"
                                     << R"("ttsVoice")"
                                     << "ttsVoice";
        QTest::newRow("style unknown") << "announcementStyle"
                                       << R"("shout")"
                                       << "both";
        // A value of the wrong JSON type also falls back here, whereas a number as the weapon
        // makes the conversion throw.
        QTest::newRow("style number") << "announcementStyle"
                                      << "1"
                                      << "both";
        QTest::newRow("status complete") << "status"
                                         << R"("complete")"
                                         << "complete";
        QTest::newRow("status unknown") << "status"
                                        << R"("finished")"
                                        << "setup";
        // Names are matched with their case: "Running" is not running and reads as setup.
        QTest::newRow("status wrong case") << "status"
                                           << R"("Running")"
                                           << "setup";
    }

    void storedNamesReadBackOrFallBack()
    {
        QFETCH(QString, key);
        QFETCH(QString, storedJson);
        const Json stored = rowValue(storedJson);
        QFETCH(QString, readAs);
        Json row = finalRow();
        // A JSON null in the table stands for an absent key, so the key is erased rather than set
        // to null.
        if (stored.is_null()) {
            row.erase(key.toStdString());
        } else {
            row[key.toStdString()] = stored;
        }
        // The row goes through the record and back, so the comparison sees the name that would be
        // written after the fallback, not the text that came in.
        const Json back = finalToMap(finalFromMap(row));
        QCOMPARE(back.at(key.toStdString()).get<QString>(), readAs);
    }

    void entryEnumerationsFallBack_data()
    {
        QTest::addColumn<QString>("qualSource");
        QTest::addColumn<QString>("liveStatus");
        QTest::addColumn<QualSource>("source");
        QTest::addColumn<LiveStatus>("status");
        QTest::newRow("stored") << "nrPaper"
                                << "eliminated" << QualSource::nrPaper << LiveStatus::eliminated;
        // Both values are changed at once and each falls back separately: the source to
        // issfElectronic, the status to active.
        QTest::newRow("unknown") << "paper"
                                 << "out" << QualSource::issfElectronic << LiveStatus::active;
        QTest::newRow("empty") << ""
                               << "" << QualSource::issfElectronic << LiveStatus::active;
    }

    void entryEnumerationsFallBack()
    {
        QFETCH(QString, qualSource);
        QFETCH(QString, liveStatus);
        QFETCH(QualSource, source);
        QFETCH(LiveStatus, status);
        Json row = entryRow();
        row["qualSource"] = qualSource;
        row["liveStatus"] = liveStatus;
        const FinalsEntry entry = finalsEntryFromMap(row);
        QCOMPARE(entry.qualSource, source);
        QCOMPARE(entry.liveStatus, status);
    }

    // enumText puts the type name and a dot before the enumerator, while storedName gives the bare
    // enumerator. The bare form is the one that rows hold and fromStored reads.
    void textFormsNameTheEnumeration()
    {
        QCOMPARE(enumText(FinalsStage::series1), QStringLiteral("FinalsStage.series1"));
        QCOMPARE(enumText(FinalsCommand::timeExpired), QStringLiteral("FinalsCommand.timeExpired"));
        QCOMPARE(enumText(FinalsTone::warning), QStringLiteral("FinalsTone.warning"));
        QCOMPARE(storedName(FinalsStage::medalMatch), QStringLiteral("medalMatch"));
        // The engine dispatches on the declared order of the commands.
        QCOMPARE(static_cast<int>(FinalsCommand::timeExpired), 10);
        QCOMPARE(fromStored<FinalsStage>(u"shootOff"), FinalsStage::shootOff);
    }

    // Anything but the integer 1 reads as unlocked, and none of these values throws. The first two
    // rows share the JSON null, and the missing flag tells an absent key from a stored null.
    void lockReadsSetOnlyFromTheIntegerOne_data()
    {
        QTest::addColumn<QString>("storedJson");
        QTest::addColumn<bool>("missing");
        QTest::addColumn<bool>("locked");
        QTest::newRow("missing") << "null" << true << false;
        QTest::newRow("null") << "null" << false << false;
        QTest::newRow("zero") << "0" << false << false;
        QTest::newRow("one") << "1" << false << true;
        QTest::newRow("two") << "2" << false << false;
        QTest::newRow("text one") << R"("1")" << false << false;
        QTest::newRow("true") << "true" << false << false;
    }

    void lockReadsSetOnlyFromTheIntegerOne()
    {
        QFETCH(QString, storedJson);
        const Json stored = rowValue(storedJson);
        QFETCH(bool, missing);
        QFETCH(bool, locked);
        Json row = finalRow();
        if (missing) {
            row.erase("isLocked");
        } else {
            row["isLocked"] = stored;
        }
        QCOMPARE(finalFromMap(row).isLocked, locked);
    }

    // The record number picks the conversion: 0 for the final, 1 for the entry, 2 for the shot.
    // With remove set the key is erased and the JSON value is not used.
    void malformedRowsFailWhole_data()
    {
        QTest::addColumn<int>("record");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("valueJson");
        QTest::addColumn<bool>("remove");
        QTest::newRow("final id missing") << 0 << "id"
                                          << "null" << true;
        QTest::newRow("final weapon number") << 0 << "weapon"
                                             << "10" << false;
        QTest::newRow("final competition null") << 0 << "competitionId"
                                                << "null" << false;
        // Times are integers in milliseconds, so a date written as text is refused instead of
        // parsed.
        QTest::newRow("final startedAt text") << 0 << "startedAt"
                                              << R"("2026-01-01")" << false;
        QTest::newRow("entry name missing") << 1 << "name"
                                            << "null" << true;
        QTest::newRow("entry lane text") << 1 << "lane"
                                         << R"("5")" << false;
        // A fraction is refused and not cut down to 5, which would put the finalist on a lane
        // nobody chose.
        QTest::newRow("entry lane fraction") << 1 << "lane"
                                             << "5.5" << false;
        QTest::newRow("entry startRank missing") << 1 << "startRank"
                                                 << "null" << true;
        QTest::newRow("entry qualScore text") << 1 << "qualScore"
                                              << R"("631")" << false;
        QTest::newRow("shot stage missing") << 2 << "stage"
                                            << "null" << true;
        // The shot flags must be present, unlike isLocked of a final, where a missing key reads as
        // unlocked.
        QTest::newRow("shot isShootOff missing") << 2 << "isShootOff"
                                                 << "null" << true;
        QTest::newRow("shot flagged missing") << 2 << "flagged"
                                              << "null" << true;
        QTest::newRow("shot firedAt null") << 2 << "firedAt"
                                           << "null" << false;
        // An id may be left out of a shot, as shotWithoutIdCarriesNoIdKey shows, but one that is
        // present must be an integer.
        QTest::newRow("shot id real") << 2 << "id"
                                      << "1.5" << false;
    }

    void malformedRowsFailWhole()
    {
        QFETCH(int, record);
        QFETCH(QString, key);
        QFETCH(QString, valueJson);
        const Json value = rowValue(valueJson);
        QFETCH(bool, remove);
        Json row = record == 0 ? finalRow() : record == 1 ? entryRow() : shotRow();
        if (remove) {
            row.erase(key.toStdString());
        } else {
            row[key.toStdString()] = value;
        }
        // The casts to void give the three branches one common type. The conversions return
        // different records, so the conditional would not compile without them.
        QVERIFY_THROWS_EXCEPTION(RecordError,
            record == 0       ? (void)finalFromMap(row)
                : record == 1 ? (void)finalsEntryFromMap(row)
                              : (void)finalsShotFromMap(row));
    }

    // A whole number is accepted where the record holds a real, so 631 reads as 631.0. A null
    // becomes an empty optional, not zero.
    void realsComeFromAnyNumber()
    {
        const FinalsEntry entry = finalsEntryFromMap(entryRow());
        QCOMPARE(entry.qualScore, 631.0);
        QCOMPARE(entry.finalTotal, std::optional<double>(123.4));
        Json row = entryRow();
        row["finalTotal"] = nullptr;
        QVERIFY(!finalsEntryFromMap(row).finalTotal);
        QVERIFY(!finalsEntryFromMap(row).playerId);
    }

    void shootOffShotRoundTrips()
    {
        const FinalsShot shot = finalsShotFromMap(shotRow());
        QCOMPARE(shot.id, std::optional<qint64>(9));
        QCOMPARE(shot.shotNo, 0);
        QVERIFY(shot.isShootOff);
        QVERIFY(!shot.flagged);
        QCOMPARE(shot.afterShot, std::optional<int>(22));
        QCOMPARE(shot.soRound, std::optional<int>(2));
        // Comparing the text and not the values also tells 1 from 1.0 and 1 from true, so a flag
        // written back as a boolean would fail.
        QCOMPARE(finalsShotToMap(shot).dump(), shotRow().dump());
    }

    // An absent id leaves its key out, while an absent afterShot keeps its key with a null. Code
    // reading the map has to check for the id key before using it.
    void shotWithoutIdCarriesNoIdKey()
    {
        FinalsShot shot = finalsShotFromMap(shotRow());
        shot.id.reset();
        shot.afterShot.reset();
        shot.soRound.reset();
        const Json map = finalsShotToMap(shot);
        QVERIFY(!map.contains("id"));
        QVERIFY(map.at("afterShot").is_null());
        QVERIFY(map.at("isShootOff") == Json(1));
        QCOMPARE(finalsShotFromMap(map), shot);
    }

    // The times end in 123 and 456 milliseconds, so a conversion that went through whole seconds
    // would give 1767261600000 and fail.
    void timesRoundTripToTheMillisecond()
    {
        Final final = newFinal(QStringLiteral("c1"), QStringLiteral("airRifle10m"));
        final.startedAt = QDateTime::fromMSecsSinceEpoch(1767261600123);
        final.completedAt = QDateTime::fromMSecsSinceEpoch(1767262600456);
        const Json map = finalToMap(final);
        QVERIFY(map.at("startedAt") == Json(1767261600123));
        const Final back = finalFromMap(map);
        QCOMPARE(back.startedAt->toMSecsSinceEpoch(), 1767261600123);
        QCOMPARE(back, final);
    }

    void newRecordsCarryTheDefaults()
    {
        const Final final = newFinal(QStringLiteral("c1"), QStringLiteral("airPistol10m"));
        // 36 characters are the 32 hex digits and four dashes of a UUID without braces; with
        // braces it would be 38.
        QCOMPARE(final.id.size(), 36);
        QCOMPARE(QUuid::fromString(final.id).version(), QUuid::Random);
        QCOMPARE(final.status, FinalsStatus::setup);
        QCOMPARE(final.mode, FinalsMode::roAssist);
        QCOMPARE(final.announcementStyle, AnnouncementStyle::both);
        QVERIFY(!final.isLocked);
        const Json map = finalToMap(final);
        QVERIFY(map.at("isLocked") == Json(0));
        QVERIFY(map.at("snapshot").is_null());
        const FinalsEntry entry = newFinalsEntry(final.id, QStringLiteral("B"), QualSource::nrPaper);
        // The entry gets an id of its own and takes the final's id as the link to its parent.
        QVERIFY(entry.id != final.id);
        QCOMPARE(entry.liveStatus, LiveStatus::active);
        QCOMPARE(finalsEntryFromMap(finalsEntryToMap(entry)), entry);
    }
};

// The class is defined in a .cpp file and uses Q_OBJECT, so the moc output has to be included
// after it; linking fails without that.
TARVEX_TEST_GUILESS_MAIN(tst_FinalsRecords)
#include "tst_finals_records.moc"
