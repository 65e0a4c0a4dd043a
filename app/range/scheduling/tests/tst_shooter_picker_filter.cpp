/*
 * Checks how the shooter picker narrows a list of shooters by weapon, relay, search text, rule set
 * and category, and how it words its labels. The tests build ShooterPickerInputs in memory, set
 * fields of a ShooterPickerFilter and compare what visibleShooters lets through. Two of them are
 * table driven: the slot ending in _data supplies the rows and its namesake runs once per row. The
 * helpers pickerShooter and namesOf keep the inputs and expected results down to plain names.
 */
#include "competition/competition_labels.h"
#include "range/scheduling/shooter_picker_filter.h"

#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex::competition;
using namespace tarvex::range::contest;
using tarvex::training::EventType;

namespace
{

// The name doubles as the player id, so the per-player hashes in these tests can be keyed by name,
// and names must differ within a test. Relay 3 gives relayId "r3" and relayNumber 3. A lane passed
// without a relay is dropped.
MovableShooter pickerShooter(const QString& name, std::optional<int> bib,
    std::optional<int> relay = std::nullopt, std::optional<int> lane = std::nullopt)
{
    MovableShooter shooter;
    shooter.player.id = name;
    shooter.player.name = name;
    shooter.player.bibNumber = bib;
    if (relay) {
        shooter.relayId = QStringLiteral("r%1").arg(*relay);
        shooter.relayNumber = relay;
        shooter.laneNumber = lane;
    }
    return shooter;
}

// Keeps the list's order, so a comparison with the result checks the order of the shooters as well
// as which ones are there.
QStringList namesOf(const QList<MovableShooter>& shooters)
{
    QStringList names;
    for (const MovableShooter& shooter : shooters) {
        names.append(shooter.player.name);
    }
    return names;
}

} // namespace

class tst_ShooterPickerFilter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void offersAWeaponRowOnlyForTwoWeapons()
    {
        ShooterPickerInputs inputs;
        inputs.shooters = { pickerShooter(QStringLiteral("A"), 1), pickerShooter(QStringLiteral("B"), 2) };
        inputs.eventTypesByPlayer = { { QStringLiteral("A"), { EventType::airRifle10m } },
            { QStringLiteral("B"), { EventType::airRifle10m } } };
        // Both shooters hold the same event type, so two registrations collapse into one option.
        QCOMPARE(shooterWeaponOptions(inputs).size(), 1);
        inputs.eventTypesByPlayer[QStringLiteral("B")] = { EventType::airRifle10m, EventType::airPistol10m };
        const QList<EventType> options = shooterWeaponOptions(inputs);
        // The pistol is expected first although B's list names the rifle first, so the options
        // don't follow the order of registration.
        QCOMPARE(options, (QList<EventType> { EventType::airPistol10m, EventType::airRifle10m }));
        ShooterPickerFilter filter;
        filter.weapon = EventType::airPistol10m;
        QCOMPARE(namesOf(visibleShooters(inputs, filter)), QStringList { QStringLiteral("B") });
    }

    void hidesShootersOnAPendingRelay()
    {
        ShooterPickerInputs inputs;
        // Shooters 1 to 5 sit on relay 3 and 6 to 12 on none, so the default filter leaves 12 - 5
        // = 7 visible.
        for (int i = 1; i <= 12; ++i) {
            inputs.shooters.append(pickerShooter(
                QStringLiteral("S%1").arg(i), i, i <= 5 ? std::optional<int>(3) : std::nullopt));
        }
        ShooterPickerFilter filter;
        QCOMPARE(visibleShooters(inputs, filter).size(), 7);
        QCOMPARE(assignedElsewhereLabel(hiddenElsewhereCount(inputs, filter)),
            QStringLiteral("Assigned elsewhere (5)"));
        filter.showAssignedElsewhere = true;
        QCOMPARE(visibleShooters(inputs, filter).size(), 12);
        // With the hidden ones shown the count falls to 0, and the label then drops its
        // parentheses instead of reading "(0)".
        QCOMPARE(assignedElsewhereLabel(hiddenElsewhereCount(inputs, filter)),
            QStringLiteral("Assigned elsewhere"));
    }

    void searchesByBibDigitsAndName_data()
    {
        // Column names and types have to match the QFETCH calls in searchesByBibDigitsAndName.
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("found");
        // The query is trimmed to "17", which is found inside bib 117 and inside the name "Team17
        // Guest"; that shooter has no bib, so only the name can match.
        QTest::newRow("blanks around a number") << " 17 " << QStringList { "Rahul", "Team17 Guest" };
        QTest::newRow("lower case finds capitals") << "meera" << QStringList { "MEERA" };
        QTest::newRow("blank finds all") << "   " << QStringList { "Rahul", "MEERA", "Team17 Guest" };
        QTest::newRow("nothing") << "zz" << QStringList {};
    }

    void searchesByBibDigitsAndName()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, found);
        ShooterPickerInputs inputs;
        inputs.shooters
            = { pickerShooter(QStringLiteral("Rahul"), 117), pickerShooter(QStringLiteral("MEERA"), 42),
                  pickerShooter(QStringLiteral("Team17 Guest"), std::nullopt) };
        ShooterPickerFilter filter;
        filter.query = query;
        QCOMPARE(namesOf(visibleShooters(inputs, filter)), found);
    }

    void subtitlesNameBibRelayAndLane_data()
    {
        // 0 stands for none.
        QTest::addColumn<int>("bib");
        QTest::addColumn<int>("relay");
        QTest::addColumn<int>("lane");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("bib and relay") << 42 << 3 << 0 << "BIB 42 - on Relay 3";
        QTest::newRow("with lane") << 42 << 3 << 6 << "BIB 42 - on Relay 3 - L6";
        QTest::newRow("relay without bib") << 0 << 3 << 6 << "on Relay 3 - L6";
        QTest::newRow("neither") << 0 << 0 << 0 << "";
    }

    void subtitlesNameBibRelayAndLane()
    {
        QFETCH(int, bib);
        QFETCH(int, relay);
        QFETCH(int, lane);
        QFETCH(QString, subtitle);
        // Turns the table's 0 into an absent value, because a row can't hold an empty optional in
        // an int column.
        const auto given = [](int value) { return value == 0 ? std::nullopt : std::optional<int>(value); };
        QCOMPARE(
            shooterPickerSubtitle(pickerShooter(QStringLiteral("X"), given(bib), given(relay), given(lane))),
            subtitle);
    }

    void filtersByRulesAndCategory()
    {
        ShooterPickerInputs inputs;
        // The category is worked out against this year: born in 2008 and 1990, the two turn 18 and
        // 36 in 2026 and land in different categories.
        inputs.referenceYear = 2026;
        MovableShooter junior = pickerShooter(QStringLiteral("Junior"), 1);
        junior.player.dob = QDateTime(QDate(2008, 5, 1), QTime(0, 0));
        MovableShooter senior = pickerShooter(QStringLiteral("Senior"), 2);
        senior.player.dob = QDateTime(QDate(1990, 5, 1), QTime(0, 0));
        inputs.shooters = { junior, senior };
        inputs.ruleSetsByPlayer = { { QStringLiteral("Junior"), { RuleSet::nr } },
            { QStringLiteral("Senior"), { RuleSet::issf, RuleSet::nr } } };
        // Both players hold nr, yet it appears once.
        QCOMPARE(shooterRuleOptions(inputs), (QList<RuleSet> { RuleSet::issf, RuleSet::nr }));
        const QList<ParticipantCategory> categories = shooterCategoryOptions(inputs);
        QCOMPARE(categories.size(), 2);
        ShooterPickerFilter filter;
        filter.ruleSet = RuleSet::issf;
        QCOMPARE(namesOf(visibleShooters(inputs, filter)), QStringList { QStringLiteral("Senior") });
        // The rule set has to be cleared first: Junior holds only nr, so a leftover issf would
        // hide the one shooter the category should find.
        filter.ruleSet.reset();
        // Uses the same year as inputs.referenceYear, so the filter's category and the one
        // computed for the inputs agree.
        filter.category = categoryForPlayer(junior.player, 2026);
        QCOMPARE(namesOf(visibleShooters(inputs, filter)), QStringList { QStringLiteral("Junior") });
    }
};

TARVEX_TEST_MAIN(tst_ShooterPickerFilter)
#include "tst_shooter_picker_filter.moc"
