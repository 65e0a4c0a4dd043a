/*
 * Pins the wording, distances and age bands that the competition label functions return, and what
 * a player search matches. Two of the tests are driven by tables: Qt Test runs the slot ending in
 * _data first, then calls its namesake once for each row, handing values over by column name. The
 * other two call the functions directly. No state passes between the tests, so each can be run
 * alone.
 */
#include "competition/competition_labels.h"
#include "training/stored_names.h"

#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex::competition;
using tarvex::training::EventType;
using tarvex::training::MatchMode;

class tst_EventLabels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Values are streamed in the order of the addColumn calls and must have the column's type; Qt
    // Test turns the plain string literals into QString. Nothing walks the enumeration, so a new
    // event type is covered only once a row is added by hand.
    void eventTypesHaveTheirRangeWeaponAndDiscipline_data()
    {
        QTest::addColumn<EventType>("type");
        QTest::addColumn<int>("distance");
        QTest::addColumn<QString>("weapon");
        QTest::addColumn<QString>("discipline");
        QTest::newRow("air pistol") << EventType::airPistol10m << 10 << "Pistol"
                                    << "Air Pistol";
        QTest::newRow("air rifle") << EventType::airRifle10m << 10 << "Rifle"
                                   << "Air Rifle";
        QTest::newRow("sports pistol") << EventType::sportsPistol25m << 25 << "Pistol"
                                       << "Sports Pistol";
        QTest::newRow("standard pistol") << EventType::standardPistol25m << 25 << "Pistol"
                                         << "Standard Pistol";
        QTest::newRow("centre fire") << EventType::centreFire25m << 25 << "Pistol"
                                     << "Centre Fire Pistol";
        QTest::newRow("rapid fire") << EventType::rapidFire25m << 25 << "Pistol"
                                    << "Rapid Fire Pistol";
        QTest::newRow("prone") << EventType::rifleProne50m << 50 << "Rifle"
                               << "Rifle Prone";
        QTest::newRow("3P") << EventType::rifle3P50m << 50 << "Rifle"
                            << "Rifle 3P";
        QTest::newRow("free pistol") << EventType::freePistol50m << 50 << "Pistol"
                                     << "Free Pistol";
    }

    void eventTypesHaveTheirRangeWeaponAndDiscipline()
    {
        QFETCH(EventType, type);
        QFETCH(int, distance);
        QFETCH(QString, weapon);
        QFETCH(QString, discipline);
        QCOMPARE(eventDistance(type), distance);
        QCOMPARE(eventWeaponLabel(type), weapon);
        QCOMPARE(disciplineLabel(type), discipline);
    }

    void categoriesRuleSetsAndGendersReadAsShown()
    {
        // The enumerator open reads as Senior, so a label cannot be derived from the enumerator's
        // name; seniorMasters is a separate category.
        QCOMPARE(categoryLabel(ParticipantCategory::open), QStringLiteral("Senior"));
        QCOMPARE(categoryLabel(ParticipantCategory::subYouth), QStringLiteral("Sub Youth"));
        QCOMPARE(categoryLabel(ParticipantCategory::services), QStringLiteral("Services"));
        QCOMPARE(ruleSetLabel(RuleSet::nr), QStringLiteral("NR"));
        QCOMPARE(genderLabel(Gender::women), QStringLiteral("Women"));
        QCOMPARE(matchTypeLabel(MatchMode::match40), QStringLiteral("40 Shot Match"));
    }

    // The rows sit on both sides of each band's edge: 16 is sub youth and 17 youth, 21 junior and
    // 22 open, 69 senior masters and 70 super masters. A limit moved by one year therefore fails a
    // row named after the age.
    void ageCategoriesFollowTheCalendarAge_data()
    {
        QTest::addColumn<int>("age");
        QTest::addColumn<ParticipantCategory>("category");
        for (const auto& [age, category] : std::initializer_list<std::pair<int, ParticipantCategory>> {
                 { 16, ParticipantCategory::subYouth }, { 17, ParticipantCategory::youth },
                 { 18, ParticipantCategory::youth }, { 19, ParticipantCategory::junior },
                 { 21, ParticipantCategory::junior }, { 22, ParticipantCategory::open },
                 { 44, ParticipantCategory::open }, { 45, ParticipantCategory::masters },
                 { 59, ParticipantCategory::masters }, { 60, ParticipantCategory::seniorMasters },
                 { 69, ParticipantCategory::seniorMasters }, { 70, ParticipantCategory::superMasters } }) {
            QTest::addRow("%d", age) << age << category;
        }
    }

    void ageCategoriesFollowTheCalendarAge()
    {
        QFETCH(int, age);
        QFETCH(ParticipantCategory, category);
        QCOMPARE(categoryForAge(age), category);
    }

    void playerSearchAndLabel()
    {
        CompPlayer p = newCompPlayer(QStringLiteral("c1"), QStringLiteral("Asha Rao"));
        p.club = QStringLiteral("Delhi Rifle Club");
        p.bibNumber = 112;
        p.isMale = false;
        p.dob = QDateTime(QDate(2010, 6, 1), QTime(0, 0));
        // The digits match inside the bib number: 12 is part of 112, while 13 below is not.
        QVERIFY(matchesPlayerSearch(p, QStringLiteral("12")));
        QVERIFY(matchesPlayerSearch(p, QStringLiteral("RIFLE")));
        QVERIFY(matchesPlayerSearch(p, QStringLiteral("asha")));
        // The text is not trimmed.
        QVERIFY(!matchesPlayerSearch(p, QStringLiteral("rao ")));
        QVERIFY(!matchesPlayerSearch(p, QStringLiteral("13")));
        // 2026 less the birth year 2010 makes 16, the last sub youth age in the table above.
        QCOMPARE(genderCategoryLabel(p, 2026), QStringLiteral("Women Sub Youth"));
        p.isPara = true;
        // The para flag replaces the age category instead of adding to it, so Sub Youth goes
        // although the birth date is unchanged.
        QCOMPARE(genderCategoryLabel(p, 2026), QStringLiteral("Women Para"));
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_EventLabels)
#include "tst_event_labels.moc"
