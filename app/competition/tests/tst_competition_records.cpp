/*
 * Checks how competition records are read from and written to stored rows, and the labels,
 * categories and day lists derived from them. Most tests start from a valid row built by a helper,
 * change or remove one field and compare what the reader makes of it. Two kinds of outcome are
 * told apart: some unreadable fields fall back to a default or stay unset, while others raise
 * RecordError. The larger tables sit in _data functions, which QtTest runs before the test of the
 * same name.
 */
#include "competition/competition_labels.h"
#include "competition/competition_records.h"
#include "training/record_error.h"

#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex::competition;
using tarvex::Json;
using tarvex::training::EventType;
using tarvex::training::MatchMode;
using tarvex::training::RecordError;

namespace
{

// The match type, rule set and event type all differ from the values the reader falls back to
// (match60, issf, airPistol10m), so a fallback shows up in the result. The round trip below also
// compares against this row, so it must hold exactly the keys and value types that compEventToMap
// writes.
Json eventRow()
{
    return Json { { "id", "e1" }, { "competitionId", "c1" }, { "eventType", "airRifle10m" },
        { "matchType", "match40" }, { "gender", "women" }, { "participantCategory", "junior" },
        { "ruleSet", "nr" }, { "matchNumber", "3" }, { "finalsEnabled", 1 }, { "status", "active" },
        { "createdAt", "2026-03-01T09:30:00.000" } };
}

// Holds no optional field such as endDate or rangeOfficers; tests add those they need.
Json competitionRow()
{
    return Json { { "id", "c1" }, { "name", "Spring Open" }, { "startDate", "2026-03-01T09:30:00.000" },
        { "createdAt", "2026-01-01T00:00:00.000" }, { "updatedAt", "2026-01-01T00:00:00.000" } };
}

// Sets every part that a label can show, including the match number.
CompEvent juniorWomen()
{
    CompEvent event = newCompEvent(QStringLiteral("c1"), EventType::airRifle10m, MatchMode::match60,
        Gender::women, ParticipantCategory::junior, RuleSet::nr);
    event.matchNumber = QStringLiteral("3");
    return event;
}

} // namespace

class tst_CompetitionRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row gives a key, the JSON text to store under it and the name the field should then
    // read as.
    void storedFieldsReadByTheirExactRules_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("valueJson");
        QTest::addColumn<QString>("read");
        // Only a number equal to 1 switches finals on; a JSON true does not.
        QTest::newRow("finals flag as JSON true") << "finalsEnabled"
                                                  << "true"
                                                  << "false";
        QTest::newRow("finals flag as 1") << "finalsEnabled"
                                          << "1"
                                          << "true";
        // The comparison is by value, so a floating-point 1.0 counts as well.
        QTest::newRow("finals flag as 1.0") << "finalsEnabled"
                                            << "1.0"
                                            << "true";
        // Text is not converted to a number.
        QTest::newRow("finals flag as text") << "finalsEnabled"
                                             << "\"1\""
                                             << "false";
        // Names are matched with their case, so "NR" is unknown and falls back to issf.
        QTest::newRow("rule set in capitals") << "ruleSet"
                                              << "\"NR\""
                                              << "issf";
        // The prefix is not stripped, so the whole text is unknown and match60 is read.
        QTest::newRow("match type with its prefix") << "matchType"
                                                    << "\"MatchMode.match40\""
                                                    << "match60";
        QTest::newRow("bare match type") << "matchType"
                                         << "\"match40\""
                                         << "match40";
        // A display label is not a stored name. The row held airRifle10m before, so airPistol10m
        // can only come from the fallback.
        QTest::newRow("unknown event type") << "eventType"
                                            << "\"10m Air Rifle\""
                                            << "airPistol10m";
    }
    void storedFieldsReadByTheirExactRules()
    {
        QFETCH(QString, key);
        QFETCH(QString, valueJson);
        QFETCH(QString, read);
        Json row = eventRow();
        // Parsing the text keeps the JSON type, so 1 arrives as a number and "1" in quotes as a
        // string.
        row[key.toStdString()] = Json::parse(valueJson.toStdString());
        const CompEvent event = compEventFromMap(row);
        // Any key not named here is compared by the event type, so data for a further field needs
        // a branch of its own.
        const QString got = key == QLatin1String("finalsEnabled") ? (event.finalsEnabled ? "true" : "false")
            : key == QLatin1String("ruleSet")                     ? tarvex::training::valueName(event.ruleSet)
            : key == QLatin1String("matchType") ? tarvex::training::valueName(event.matchType)
                                                : tarvex::training::valueName(event.eventType);
        QCOMPARE(got, read);
    }

    // The accepted forms are "male", "Male" and the number 1. Everything else in the table, a
    // missing value included, reads as not male.
    void entrantGenderReadsMaleOnlyForItsThreeForms_data()
    {
        QTest::addColumn<QString>("valueJson");
        QTest::addColumn<bool>("male");
        QTest::newRow("male") << "\"male\"" << true;
        QTest::newRow("Male") << "\"Male\"" << true;
        QTest::newRow("1") << "1" << true;
        QTest::newRow("MALE") << "\"MALE\"" << false;
        QTest::newRow("female") << "\"female\"" << false;
        QTest::newRow("missing") << "" << false;
    }
    void entrantGenderReadsMaleOnlyForItsThreeForms()
    {
        QFETCH(QString, valueJson);
        QFETCH(bool, male);
        Json row { { "id", "p1" }, { "competitionId", "c1" }, { "name", "Ana" } };
        // Empty text stands for a missing key; it is not valid JSON and could not be parsed.
        if (!valueJson.isEmpty()) {
            row["gender"] = Json::parse(valueJson.toStdString());
        }
        QCOMPARE(compPlayerFromMap(row).isMale, male);
        // The defaults differ: a newly made player is male, a stored one without a gender is not.
        QVERIFY(newCompPlayer(QStringLiteral("c1"), QStringLiteral("Ben")).isMale);
    }

    void officialsListsDecodeNamesOnly_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("names");
        // Null and empty entries are skipped, and the names around them keep their order.
        QTest::newRow("names with gaps") << R"(["A",null,"","B"])" << QStringList { "A", "B" };
        QTest::newRow("empty array") << "[]" << QStringList {};
        QTest::newRow("empty text") << "" << QStringList {};
        // Text that is not a JSON array gives an empty list rather than an error.
        QTest::newRow("object") << "{}" << QStringList {};
        QTest::newRow("not JSON") << "A, B" << QStringList {};
    }
    void officialsListsDecodeNamesOnly()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, names);
        Json row = competitionRow();
        // The column holds the list as JSON text inside a string, so the reader has to parse it a
        // second time.
        row["rangeOfficers"] = stored;
        QCOMPARE(competitionFromMap(row).rangeOfficers, names);
        QCOMPARE(decodeNameList(Json()), QStringList {});
    }

    // A row without relayGroupId is still read if compEventId holds the group. With neither key
    // the relay has no group and the read raises.
    void relayTakesItsGroupFromTheOlderKey()
    {
        const Json old { { "id", "r1" }, { "compEventId", "g7" }, { "relayNumber", 2 } };
        QCOMPARE(relayFromMap(old).relayGroupId, QStringLiteral("g7"));
        QVERIFY_THROWS_EXCEPTION(RecordError, relayFromMap(Json { { "id", "r1" }, { "relayNumber", 2 } }));
    }

    // Each row names one field that competitionFromMap cannot do without.
    void requiredFieldsFailTheRead_data()
    {
        QTest::addColumn<QString>("drop");
        QTest::newRow("no name") << "name";
        QTest::newRow("no start date") << "startDate";
        QTest::newRow("no update time") << "updatedAt";
    }
    void requiredFieldsFailTheRead()
    {
        QFETCH(QString, drop);
        Json row = competitionRow();
        row.erase(drop.toStdString());
        QVERIFY_THROWS_EXCEPTION(RecordError, competitionFromMap(row));
        row = competitionRow();
        // A value of the wrong type is refused just like a missing one.
        row[drop.toStdString()] = 5;
        QVERIFY_THROWS_EXCEPTION(RecordError, competitionFromMap(row));
    }

    // The written text carries no zone. Reading also accepts a blank in place of the T, and a date
    // alone, which means midnight.
    void datesAreWrittenLocalWithMillisecondsAndReadLeniently()
    {
        const QDateTime start(QDate(2026, 3, 1), QTime(9, 30));
        const Competition competition = newCompetition(QStringLiteral("Open"), start);
        QCOMPARE(competitionToMap(competition)["startDate"].get<QString>(),
            QStringLiteral("2026-03-01T09:30:00.000"));
        QCOMPARE(parseCompDate(QStringLiteral("2026-03-01 09:30:00")), std::optional(start));
        QCOMPARE(parseCompDate(QStringLiteral("2026-03-01")),
            std::optional(QDateTime(QDate(2026, 3, 1), QTime(0, 0))));
        QVERIFY(!parseCompDate(QStringLiteral("yesterday")));
        // An unreadable date of birth is dropped and the player is still read.
        Json row { { "id", "p1" }, { "competitionId", "c1" }, { "name", "Ana" }, { "dob", "not a date" } };
        QVERIFY(!compPlayerFromMap(row).dob);
        Json bad = competitionRow();
        // An unreadable end date fails the whole read, although a row with no end date is fine.
        bad["endDate"] = "someday";
        QVERIFY_THROWS_EXCEPTION(RecordError, competitionFromMap(bad));
    }

    // Covers zero padding (7 milliseconds must give ".007"), years with three and five digits, a
    // time given in UTC and an invalid one.
    void dateTextsFollowTheLocalPattern_data()
    {
        QTest::addColumn<QDateTime>("time");
        QTest::newRow("morning") << QDateTime(QDate(2026, 3, 1), QTime(9, 30, 5, 7));
        QTest::newRow("midnight") << QDateTime(QDate(2026, 1, 1), QTime(0, 0));
        QTest::newRow("last millisecond") << QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59, 999));
        QTest::newRow("first four-digit year") << QDateTime(QDate(1000, 1, 1), QTime(12, 0));
        QTest::newRow("last four-digit year") << QDateTime(QDate(9999, 12, 31), QTime(1, 2, 3, 40));
        QTest::newRow("three-digit year") << QDateTime(QDate(999, 6, 15), QTime(8, 0));
        QTest::newRow("five-digit year") << QDateTime(QDate(12345, 6, 15), QTime(8, 0));
        QTest::newRow("given in UTC") << QDateTime(QDate(2026, 7, 4), QTime(22, 15, 1, 250), Qt::UTC);
        QTest::newRow("invalid") << QDateTime();
    }
    void dateTextsFollowTheLocalPattern()
    {
        QFETCH(QDateTime, time);
        // Qt's own formatting is the reference. Both sides convert to local time, so the UTC row
        // holds in whatever zone the test runs.
        QCOMPARE(compDateText(time), time.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")));
    }

    void recordsReadBackWhatTheyWrite()
    {
        const CompEvent event = compEventFromMap(eventRow());
        // Comparing the dumped text also catches a changed value type, such as finalsEnabled
        // written as true instead of 1.
        QCOMPARE(compEventToMap(event).dump(), eventRow().dump());
        Assignment assignment;
        assignment.relayId = QStringLiteral("r1");
        assignment.playerId = QStringLiteral("p1");
        assignment.laneNumber = 4;
        const Json map = assignmentToMap(assignment);
        // An unset id is left out of the map, not written as null.
        QVERIFY(!map.contains("id"));
        QVERIFY(!assignmentFromMap(map).eventType);
        Json unknown = map;
        unknown["eventType"] = "10m Air Rifle";
        // Unlike an event, an assignment with an unknown type gets no fallback. It stays unset,
        // and getRegistrationRows then uses the group's type.
        QVERIFY(!assignmentFromMap(unknown).eventType);
    }

    // Two calls in a row can fall within one millisecond, where the time alone would give equal
    // ids. For relays only the ending, built from the relay number, is checked.
    void idsDifferByTheirCounterWithinOneMillisecond()
    {
        QVERIFY(compEventIdNow() != compEventIdNow());
        QVERIFY(compPlayerIdNow() != compPlayerIdNow());
        const QString first = relayIdNow(QStringLiteral("g1"), 2);
        QVERIFY(first.endsWith(QStringLiteral("_R2")));
    }

    // The title puts together match number, gender, event, shot count, category and rule set; the
    // short label has the same parts abbreviated and in another order.
    void labelsOfEventsAndGroups()
    {
        CompEvent event = juniorWomen();
        QCOMPARE(compEventTitle(event), QStringLiteral("3 - Women's 10m Air Rifle 60 - Junior (NR)"));
        QCOMPARE(compEventShortLabel(event), QStringLiteral("3 AR 10m 60 W Jr NR"));
        QCOMPARE(textForm(event), QStringLiteral("CompEvent(3 AR 10m 60 W Jr NR)"));
        // With no match number the leading part disappears, and practice shows as 999. The open
        // category is left out of the title but appears as "Sr" in the short label.
        CompEvent open = newCompEvent(QStringLiteral("c1"), EventType::airPistol10m, MatchMode::practice,
            Gender::men, ParticipantCategory::open, RuleSet::issf);
        QCOMPARE(compEventTitle(open), QStringLiteral("Men's 10m Air Pistol 999 (ISSF)"));
        QCOMPARE(compEventShortLabel(open), QStringLiteral("AP 10m 999 M Sr ISSF"));

        // Without filters the name is just the event's label and "Relays". Each filter set
        // afterwards adds a part, in the order weapon, rule set, gender, para.
        RelayGroup group = newRelayGroup(QStringLiteral("c1"), QStringLiteral("airRifle10m"));
        QCOMPARE(relayGroupDisplayName(group), QStringLiteral("10m Air Rifle Relays"));
        group.filterWeapon = QStringLiteral("Rifle");
        group.filterRuleSet = QStringLiteral("issf");
        group.filterGender = QStringLiteral("men");
        group.filterIncludePara = true;
        QCOMPARE(
            relayGroupDisplayName(group), QStringLiteral("AR 10m · Air Rifle - ISSF - Men - Para Relays"));
        // The weapon is matched with its case: "rifle" is not "Rifle" and shows as Air Pistol. The
        // unknown event type still gives "AR 10m".
        group.filterWeapon = QStringLiteral("rifle");
        group.eventType = QStringLiteral("laser");
        QVERIFY(relayGroupDisplayName(group).startsWith(QStringLiteral("AR 10m · Air Pistol")));
        // A combined group shows its own name even when that is empty, and its filters no longer
        // count.
        group.name = QString();
        group.isCombined = true;
        QCOMPARE(relayGroupDisplayName(group), QString());
    }

    // Ages on both sides of the limits: youth covers 17 and 18, junior 19 to 21, open 22 to 44,
    // and masters begins at 45. An age of -1 means born the year after the competition and still
    // gives the youngest category.
    void categoriesAtTheAgeBoundaries_data()
    {
        QTest::addColumn<int>("age");
        QTest::addColumn<int>("category");
        QTest::newRow("22") << 22 << int(ParticipantCategory::open);
        QTest::newRow("21") << 21 << int(ParticipantCategory::junior);
        QTest::newRow("19") << 19 << int(ParticipantCategory::junior);
        QTest::newRow("18") << 18 << int(ParticipantCategory::youth);
        QTest::newRow("17") << 17 << int(ParticipantCategory::youth);
        QTest::newRow("16") << 16 << int(ParticipantCategory::subYouth);
        QTest::newRow("born after") << -1 << int(ParticipantCategory::subYouth);
        QTest::newRow("44") << 44 << int(ParticipantCategory::open);
        QTest::newRow("45") << 45 << int(ParticipantCategory::masters);
        QTest::newRow("60") << 60 << int(ParticipantCategory::seniorMasters);
        QTest::newRow("70") << 70 << int(ParticipantCategory::superMasters);
    }
    void categoriesAtTheAgeBoundaries()
    {
        QFETCH(int, age);
        QFETCH(int, category);
        CompPlayer player = newCompPlayer(QStringLiteral("c1"), QStringLiteral("Ana"));
        // December: the day of birth does not count.
        player.dob = QDateTime(QDate(2026 - age, 12, 31), QTime(0, 0));
        // For age 21 the birth date is 31 December 2005; 2026 - 2005 = 21 gives junior, though the
        // birthday falls on the year's last day.
        QCOMPARE(int(categoryForPlayer(player, 2026)), category);
        // Para outranks both the age category and the deaf flag.
        player.isPara = true;
        player.isDeaf = true;
        QCOMPARE(categoryForPlayer(player, 2026), ParticipantCategory::para);
    }

    // The count is the whole days from 1 March 09:00 to the end, plus one. Up to 3 March 08:00 is
    // 47 hours, one whole day, so 2; an hour later it is 48 hours, so 3. Twenty days would give 21
    // but stop at 10, and an end before the start still gives 1.
    void competitionDaysCountWholeDaysUpToTen_data()
    {
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<int>("count");
        QTest::newRow("to 3 March 08:00") << QDateTime(QDate(2026, 3, 3), QTime(8, 0)) << 2;
        QTest::newRow("to 3 March 09:00") << QDateTime(QDate(2026, 3, 3), QTime(9, 0)) << 3;
        QTest::newRow("20 days") << QDateTime(QDate(2026, 3, 21), QTime(9, 0)) << 10;
        QTest::newRow("before the start") << QDateTime(QDate(2026, 2, 1), QTime(9, 0)) << 1;
        QTest::newRow("no end") << QDateTime() << 1;
    }
    void competitionDaysCountWholeDaysUpToTen()
    {
        QFETCH(QDateTime, end);
        QFETCH(int, count);
        Competition competition
            = newCompetition(QStringLiteral("Open"), QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
        // An invalid time in the table means that no end date is set at all.
        if (end.isValid()) {
            competition.endDate = end;
        }
        const QList<CompetitionDay> days = competitionDays(competition);
        QCOMPARE(days.size(), count);
        // Days are numbered from 1, so the last number equals the count, and the first day keeps
        // the start's clock time.
        QCOMPARE(days.last().dayNumber, count);
        QCOMPARE(days.first().date, competition.startDate);
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_CompetitionRecords)
#include "tst_competition_records.moc"
