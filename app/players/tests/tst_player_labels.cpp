/*
 * Checks the texts and numbers derived from a Player, an event or a match mode: short labels, age
 * categories, full titles, training time and planned shots. The table-driven tests pair a _data()
 * slot, which lists rows, with a slot of the same base name that Qt Test runs once per row.
 * Players are built in memory by one helper, and a fixed date stands in for today, so results do
 * not depend on the clock.
 */
#include "players/player_labels.h"
#include "training/match_mode_titles.h"

#include <QTest>

#include "tests/support/test_runner.h"

// Makes Player known to Qt's meta-type system, through which addColumn and QFETCH pass it in
// categoryLabel.
Q_DECLARE_METATYPE(tarvex::players::Player)
using namespace tarvex::players;
using tarvex::training::EventType;
using tarvex::training::MatchMode;

namespace
{

// Lies before a 31 December birthday, which lets the tests tell age by calendar year from age in
// full years. Moving it shifts the expected categories.
const QDate kLabelsToday(2024, 6, 15);

// Fields without a parameter keep their defaults; a test that needs one, such as age or
// totalTrainingTime, sets it on the returned copy.
Player labelPlayer(
    std::optional<EventType> event, bool male, std::optional<QDate> dob, bool airPistol = false)
{
    Player player { .id = QStringLiteral("p1"), .name = QStringLiteral("Someone") };
    player.eventType = event;
    player.isMale = male;
    player.dob = dob;
    player.isAirPistol = airPistol;
    return player;
}

} // namespace

class tst_PlayerLabels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void categoryLabel_data()
    {
        QTest::addColumn<Player>("player");
        QTest::addColumn<QString>("label");
        // No birth date is given, so the label ends after M with no category.
        QTest::newRow("senior man air pistol") << labelPlayer(EventType::airPistol10m, true, {}) << "AP 10mM";
        // 2024 - 2004 = 20 gives Junior, which follows the W without a space.
        QTest::newRow("junior woman air rifle")
            << labelPlayer(EventType::airRifle10m, false, QDate(2004, 1, 1)) << "AR 10mWJunior";
        // With no event the label has no distance, and the pistol flag picks AP over AR. 2024 -
        // 1974 = 50 gives Masters.
        QTest::newRow("masters man, no event, pistol flag")
            << labelPlayer(std::nullopt, true, QDate(1974, 3, 3), true) << "APMMasters";
        QTest::newRow("woman without birth date")
            << labelPlayer(EventType::airRifle10m, false, {}) << "AR 10mW";
        QTest::newRow("no event, rifle") << labelPlayer(std::nullopt, false, {}) << "ARW";
    }
    void categoryLabel()
    {
        QFETCH(Player, player);
        QFETCH(QString, label);
        QCOMPARE(playerCategoryLabel(player, kLabelsToday), label);
    }

    void ageCategoryBounds_data()
    {
        QTest::addColumn<int>("years");
        QTest::addColumn<QString>("category");
        // Most rows sit on a limit between two categories: 59/60, 44/45, 21/22 and 16/17.
        QTest::newRow("70") << 70 << "Super Masters";
        QTest::newRow("60") << 60 << "Senior Masters";
        QTest::newRow("59") << 59 << "Masters";
        QTest::newRow("45") << 45 << "Masters";
        QTest::newRow("44") << 44 << "Senior";
        QTest::newRow("22") << 22 << "Senior";
        QTest::newRow("21") << 21 << "Junior";
        QTest::newRow("18") << 18 << "Youth";
        QTest::newRow("17") << 17 << "Youth";
        QTest::newRow("16") << 16 << "Sub Youth";
    }
    void ageCategoryBounds()
    {
        QFETCH(int, years);
        QFETCH(QString, category);
        // A birthday on 31 December shows that the birth year alone counts. For 60 the player is
        // born in 1964 and turns 60 on the last day of 2024, yet is Senior Masters for the whole
        // year.
        const Player player = labelPlayer(EventType::airRifle10m, true, QDate(2024 - years, 12, 31));
        QCOMPARE(ageCategoryFor(player, 2024), category);
    }

    void fullTitle()
    {
        // 2024 - 2010 = 14, which is Sub Youth.
        const Player woman = labelPlayer(EventType::sportsPistol25m, false, QDate(2010, 2, 2));
        QCOMPARE(eventFullName(woman, kLabelsToday), QStringLiteral("Women Sub Youth 25m Sports Pistol"));
        // Without a birth date the category is Senior, which the full title spells out. Without an
        // event the title names the weapon but no distance.
        QCOMPARE(eventFullName(labelPlayer(std::nullopt, true, {}), kLabelsToday),
            QStringLiteral("Men Senior Air Rifle"));
    }

    // Category and age count differently. The category takes 2024 - 2006 = 18, while playerAge
    // counts birthdays reached: 17 on 15 June, and 18 on 31 December itself.
    void decemberBirthdayIsYouthButStillSeventeen()
    {
        const Player player = labelPlayer(EventType::airRifle10m, true, QDate(2006, 12, 31));
        QCOMPARE(ageCategory(player, kLabelsToday), QStringLiteral("Youth"));
        QCOMPARE(playerAge(player, kLabelsToday), 17);
        QCOMPARE(playerAge(player, QDate(2024, 12, 31)), 18);
        Player noDob = labelPlayer(EventType::airRifle10m, true, {});
        // The stored age is the fallback when there is no birth date to compute from.
        noDob.age = 33;
        QCOMPARE(playerAge(noDob, kLabelsToday), 33);
    }

    void trainingTime_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << "0h 0m";
        QTest::newRow("59") << 59 << "0h 59m";
        QTest::newRow("60") << 60 << "1h 0m";
        // 125 = 2 * 60 + 5; the minutes are not padded with a zero.
        QTest::newRow("125") << 125 << "2h 5m";
    }
    void trainingTime()
    {
        QFETCH(int, minutes);
        QFETCH(QString, text);
        Player player = labelPlayer(EventType::airRifle10m, true, {});
        player.totalTrainingTime = minutes;
        QCOMPARE(formatTrainingTime(player), text);
    }

    void modeTitlesAndShotCounts_data()
    {
        QTest::addColumn<MatchMode>("mode");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("shots");
        // Practice also gets a number, 999, so a caller of plannedShotCount has no empty case to
        // handle.
        QTest::newRow("practice") << MatchMode::practice << "Practice" << 999;
        QTest::newRow("match60") << MatchMode::match60 << "60 Shot Match" << 60;
        QTest::newRow("match40") << MatchMode::match40 << "40 Shot Match" << 40;
        QTest::newRow("finals") << MatchMode::finals << "Finals" << 24;
        QTest::newRow("txAcademy") << MatchMode::txAcademy << "Tarvex Academy" << 60;
        QTest::newRow("catchMe") << MatchMode::catchMe << "Zirav Ov If You Can" << 60;
        QTest::newRow("txSpread") << MatchMode::txSpread << "DI Vedevu" << 60;
        QTest::newRow("shadowMatch") << MatchMode::shadowMatch << "Vidovu Rizod" << 60;
        QTest::newRow("championshipSim") << MatchMode::championshipSim << "Championship Sim" << 60;
        QTest::newRow("txFinalsComp") << MatchMode::txFinalsComp << "TX Finals" << 24;
        QTest::newRow("rankMe") << MatchMode::rankMe << "Zive Da" << 60;
        QTest::newRow("shadowFinals") << MatchMode::shadowFinals << "Rizuro Vorize" << 24;
    }
    void modeTitlesAndShotCounts()
    {
        QFETCH(MatchMode, mode);
        QFETCH(QString, title);
        QFETCH(int, shots);
        // The players and training namespaces each have a matchModeTitle, so the calls are
        // qualified. Both must return the same text; a title changed in just one of them fails
        // here.
        QCOMPARE(tarvex::players::matchModeTitle(mode), title);
        QCOMPARE(tarvex::training::matchModeTitle(mode), title);
        QCOMPARE(tarvex::players::plannedShotCount(mode), shots);
    }

    void eventLookups()
    {
        QCOMPARE(eventShortCode(EventType::rifle3P50m), QStringLiteral("R 50m 3P"));
        QCOMPARE(eventTypeDisplayName(EventType::centreFire25m), QStringLiteral("25m Centre Fire Pistol"));
        QCOMPARE(eventDistance(EventType::freePistol50m), 50);
    }
};

TARVEX_TEST_APPLESS_MAIN(tst_PlayerLabels)
#include "tst_player_labels.moc"
