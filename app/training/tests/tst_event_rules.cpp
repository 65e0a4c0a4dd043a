/*
 * Pins the rules that depend on event, match mode and target type: stored names, series sizes,
 * target families, decimal display and display names. Two helpers drive the stored-name checks,
 * one looping over an enumeration's name table, the other choosing a reader by the enumeration's
 * name as text. Most of the other rules are tables whose rows hold the inputs and the expected
 * result. A change to a name, an enumerator's position or a fallback shows up here as a failed
 * comparison.
 */
#include "tests/support/test_home.h"
#include "training/discipline_enums.h"
#include "training/event_rules.h"
#include "training/event_type.h"
#include "training/match_mode.h"
#include "training/series.h"
#include "training/session_enums.h"

#include <QTest>

#include <functional>
#include <memory>
#include "tests/support/test_runner.h"

using namespace tarvex::training;

namespace
{

// Returns the stored forms that do not read back, so an empty list means success and a failed
// comparison holds the names at fault.
template <typename E> QStringList roundTripFailures()
{
    QStringList failures;
    // The values come from the name table, so an enumerator needs an entry there to be visited.
    for (E value : allValues<E>()) {
        const QString stored = toStoredName(value);
        // The first test alone can't prove the fallback value, because a failed read returns that
        // same value. The second has no fallback: a failed read gives nullopt, which differs from
        // the value. A name listed twice is caught too, since the search stops at the first match
        // and the later value reads back as the earlier one.
        if (fromStoredName<E>(stored) != value || tryFromValueName<E>(valueName(value)) != value) {
            failures << stored;
        }
    }
    return failures;
}

// Reads a stored name with the enumeration's reader and writes it back.
QString reread(const QString& enumeration, const QString& text)
{
    // The test rows carry the enumeration as text while the readers are templates chosen at
    // compile time, so this table links the two. It is built once, on the first call.
    static const QHash<QString, std::function<QString(const QString&)>> readers {
        { "EventType", [](const QString& t) { return toStoredName(fromStoredName<EventType>(t)); } },
        { "MatchMode", [](const QString& t) { return toStoredName(fromStoredName<MatchMode>(t)); } },
        { "MatchPhase", [](const QString& t) { return toStoredName(fromStoredName<MatchPhase>(t)); } },
        { "TargetType", [](const QString& t) { return toStoredName(fromStoredName<TargetType>(t)); } },
        { "ShotType", [](const QString& t) { return toStoredName(fromStoredName<ShotType>(t)); } },
        { "TimerMode", [](const QString& t) { return toStoredName(fromStoredName<TimerMode>(t)); } },
        { "MatchTypeFilter",
            [](const QString& t) { return toStoredName(fromStoredName<MatchTypeFilter>(t)); } },
        { "KPBlockPosition",
            [](const QString& t) { return toStoredName(fromStoredName<KPBlockPosition>(t)); } },
    };
    // A name with no entry yields an empty std::function, and calling that throws, so an
    // enumeration used in a row needs a reader above.
    return readers.value(enumeration)(text);
}

} // namespace

class tst_EventRules : public QObject
{
    Q_OBJECT

    std::unique_ptr<tarvex::test::TestHome> m_home;

private Q_SLOTS:
    // Qt Test runs this before each data row as well as each plain test, so rows share no home.
    void init() { m_home = std::make_unique<tarvex::test::TestHome>(); }
    void cleanup() { m_home.reset(); }

    void storedNamesRoundTrip()
    {
        QCOMPARE(roundTripFailures<EventType>(), QStringList());
        QCOMPARE(roundTripFailures<MatchMode>(), QStringList());
        QCOMPARE(roundTripFailures<MatchPhase>(), QStringList());
        QCOMPARE(roundTripFailures<TargetType>(), QStringList());
        QCOMPARE(roundTripFailures<ShotType>(), QStringList());
        QCOMPARE(roundTripFailures<TimerMode>(), QStringList());
        QCOMPARE(roundTripFailures<MatchTypeFilter>(), QStringList());
        QCOMPARE(roundTripFailures<TimeFilter>(), QStringList());
        QCOMPARE(roundTripFailures<SessionCategory>(), QStringList());
        QCOMPARE(roundTripFailures<RiflePosition>(), QStringList());
        QCOMPARE(roundTripFailures<Finals3PPhase>(), QStringList());
        QCOMPARE(roundTripFailures<Position3PPhase>(), QStringList());
        QCOMPARE(roundTripFailures<KPBlockPosition>(), QStringList());
        QCOMPARE(roundTripFailures<MatchMode25m>(), QStringList());
    }

    // Names are looked up by the enumerator's number, so inserting or moving an enumerator without
    // the same change in its name table would shift the names after it. The numbers checked here
    // lie at several places in the enumerations to expose such a shift.
    void keepsDeclaredOrder()
    {
        QCOMPARE(static_cast<int>(MatchMode::match60), 1);
        QCOMPARE(static_cast<int>(MatchMode::championshipSim), 8);
        QCOMPARE(static_cast<int>(MatchMode::shadowFinals), 11);
        // With shadowFinals at 11 and counting from 0, a size of 12 makes it the last mode.
        QCOMPARE(allValues<MatchMode>().size(), 12);
        QCOMPARE(static_cast<int>(EventType::rapidFire25m), 5);
        QCOMPARE(static_cast<int>(EventType::freePistol50m), 8);
        QCOMPARE(toStoredName(MatchMode::txFinalsComp), QStringLiteral("MatchMode.txFinalsComp"));
        QCOMPARE(toStoredName(TargetType::airPistol), QStringLiteral("TargetType.airPistol"));
        QCOMPARE(toStoredName(MatchPhase::complete), QStringLiteral("MatchPhase.complete"));
        // EventType has an empty prefix, so its stored form is the bare name, unlike the three
        // above.
        QCOMPARE(toStoredName(EventType::airRifle10m), QStringLiteral("airRifle10m"));
    }

    // The last column is the value after reading and writing back, so a rejected text shows up as
    // the stored form of the fallback.
    void readsStoredNames_data()
    {
        QTest::addColumn<QString>("enumeration");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("reads");
        QTest::newRow("mode") << "MatchMode"
                              << "MatchMode.rankMe"
                              << "MatchMode.rankMe";
        // The prefix is right but the name is not in the table, so the read falls back to
        // practice.
        QTest::newRow("mode unknown") << "MatchMode"
                                      << "MatchMode.duel"
                                      << "MatchMode.practice";
        // A bare name isn't enough for an enumeration with a prefix: the 7 characters of match60
        // are fewer than the 9 of MatchMode, and the length test rejects it.
        QTest::newRow("mode bare name") << "MatchMode"
                                        << "match60"
                                        << "MatchMode.practice";
        // Long enough to pass the length test, but it starts with another enumeration's prefix.
        // The value name after the dot is never looked at.
        QTest::newRow("mode other prefix") << "MatchMode"
                                           << "TargetType.match60"
                                           << "MatchMode.practice";
        // The length test must come first here, since reading the character after the prefix would
        // run past the end of an empty text.
        QTest::newRow("mode empty") << "MatchMode"
                                    << ""
                                    << "MatchMode.practice";
        // Value names are compared with regard to case, so Match60 is not match60.
        QTest::newRow("mode case") << "MatchMode"
                                   << "MatchMode.Match60"
                                   << "MatchMode.practice";
        QTest::newRow("target unknown") << "TargetType"
                                        << "TargetType.moving"
                                        << "TargetType.airPistol";
        QTest::newRow("phase unknown") << "MatchPhase"
                                       << "MatchPhase.final"
                                       << "MatchPhase.preparation";
        // A real value name without its prefix. It has 8 characters, as many as ShotType, and the
        // length test also rejects an equal length; the next row reads the same value with the
        // prefix.
        QTest::newRow("shot type unknown") << "ShotType"
                                           << "sighting"
                                           << "ShotType.match";
        QTest::newRow("shot type") << "ShotType"
                                   << "ShotType.sighting"
                                   << "ShotType.sighting";
        QTest::newRow("event bare") << "EventType"
                                    << "rifle3P50m"
                                    << "rifle3P50m";
        // With an empty prefix the whole text is compared with the bare names. A prefixed form
        // matches none of them and reads as airPistol10m.
        QTest::newRow("event with prefix") << "EventType"
                                           << "EventType.rifle3P50m"
                                           << "airPistol10m";
        QTest::newRow("event unknown") << "EventType"
                                       << "trap"
                                       << "airPistol10m";
        QTest::newRow("timer") << "TimerMode"
                               << "TimerMode.countUp"
                               << "TimerMode.countUp";
        // The mode of this name does not exist as a filter, so the filter's own fallback applies.
        QTest::newRow("filter unknown") << "MatchTypeFilter"
                                        << "MatchTypeFilter.rankMe"
                                        << "MatchTypeFilter.all";
        QTest::newRow("block") << "KPBlockPosition"
                               << "KPBlockPosition.proneMatch"
                               << "KPBlockPosition.proneMatch";
    }
    void readsStoredNames()
    {
        QFETCH(QString, enumeration);
        QFETCH(QString, stored);
        QFETCH(QString, reads);
        QCOMPARE(reread(enumeration, stored), reads);
    }

    // This reader takes bare names and falls back to match60, whereas the stored-name reader needs
    // the prefix and falls back to practice.
    void readsModesByBareName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<MatchMode>("mode");
        QTest::newRow("bare") << "rankMe" << MatchMode::rankMe;
        // The prefixed form is an unknown name to this reader and so gives the fallback, not
        // rankMe.
        QTest::newRow("stored form") << "MatchMode.rankMe" << MatchMode::match60;
        QTest::newRow("unknown") << "sprint" << MatchMode::match60;
        // Shows that practice is matched by name, as the fallback would have given match60.
        QTest::newRow("practice") << "practice" << MatchMode::practice;
    }
    void readsModesByBareName()
    {
        QFETCH(QString, name);
        QFETCH(MatchMode, mode);
        QCOMPARE(matchModeFromName(name), mode);
    }

    // The 25 m events have 5 shots to a series and the 10 m and 50 m events have 10.
    void sizesSeriesByEvent_data()
    {
        QTest::addColumn<EventType>("event");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("distance");
        QTest::newRow("air pistol") << EventType::airPistol10m << 10 << 10;
        QTest::newRow("air rifle") << EventType::airRifle10m << 10 << 10;
        QTest::newRow("sports pistol") << EventType::sportsPistol25m << 5 << 25;
        QTest::newRow("standard pistol") << EventType::standardPistol25m << 5 << 25;
        QTest::newRow("centre fire") << EventType::centreFire25m << 5 << 25;
        QTest::newRow("rapid fire") << EventType::rapidFire25m << 5 << 25;
        QTest::newRow("prone") << EventType::rifleProne50m << 10 << 50;
        QTest::newRow("3 positions") << EventType::rifle3P50m << 10 << 50;
        // The size follows the distance, not the gun: this pistol event has 10 shots like the 50 m
        // rifle events.
        QTest::newRow("free pistol") << EventType::freePistol50m << 10 << 50;
    }
    void sizesSeriesByEvent()
    {
        QFETCH(EventType, event);
        QFETCH(int, size);
        QFETCH(int, distance);
        QCOMPARE(shotsPerSeriesForEvent(event), size);
        QCOMPARE(eventDistanceMetres(event), distance);
    }

    void sizesSeriesByModeAndStage_data()
    {
        QTest::addColumn<MatchMode>("mode");
        QTest::addColumn<int>("stage0");
        QTest::addColumn<int>("stage1");
        QTest::addColumn<int>("stage2");
        // Rows are made from the name table, so a newly named mode is tested at once and is
        // expected to have 10 shots at each stage unless it is added to the finals condition.
        for (MatchMode mode : allValues<MatchMode>()) {
            const bool finals = mode == MatchMode::finals || mode == MatchMode::txFinalsComp
                || mode == MatchMode::shadowFinals;
            // Finals modes expect 5, 5 and 2 shots for stages 0, 1 and 2. The row tag may come
            // from a temporary string because newRow copies it.
            QTest::newRow(qPrintable(valueName(mode)))
                << mode << (finals ? 5 : 10) << (finals ? 5 : 10) << (finals ? 2 : 10);
        }
    }
    void sizesSeriesByModeAndStage()
    {
        QFETCH(MatchMode, mode);
        QFETCH(int, stage0);
        QFETCH(int, stage1);
        QFETCH(int, stage2);
        QCOMPARE(shotsPerSeriesForMode(mode, 0), stage0);
        QCOMPARE(shotsPerSeriesForMode(mode, 1), stage1);
        QCOMPARE(shotsPerSeriesForMode(mode, 2), stage2);
        // A stage beyond 2 keeps the size of stage 2, so stage 7 gives 2 in the finals modes and
        // 10 in the others.
        QCOMPARE(shotsPerSeriesForMode(mode, 7), stage2);
    }

    // The limit is the size of the mode's first stage: 5 shots complete a series in finals, while
    // practice needs 10.
    void completesSeriesAtFirstStageSize()
    {
        Series series { .id = QStringLiteral("s"), .index = 0 };
        series.shots = QList<Shot>(5);
        QVERIFY(isSeriesComplete(series, MatchMode::finals));
        QVERIFY(isSeriesComplete(series, MatchMode::shadowFinals));
        QVERIFY(!isSeriesComplete(series, MatchMode::practice));
        // Sighting shots don't count. If they did, 5 and 5 would make the 10 that match60 needs
        // and the series would be complete.
        series.sightingShots = QList<Shot>(5);
        QVERIFY(!isSeriesComplete(series, MatchMode::match60));
        series.shots = QList<Shot>(10);
        QVERIFY(isSeriesComplete(series, MatchMode::match60));
    }

    // Both 50 m rifle events share the smallbore family, while the 50 m free pistol belongs to
    // custom with the 25 m pistols listed here.
    void mapsEventsToTargetFamilies_data()
    {
        QTest::addColumn<EventType>("event");
        QTest::addColumn<TargetType>("target");
        QTest::newRow("air pistol") << EventType::airPistol10m << TargetType::airPistol;
        QTest::newRow("air rifle") << EventType::airRifle10m << TargetType::airRifle;
        QTest::newRow("sports pistol") << EventType::sportsPistol25m << TargetType::custom;
        QTest::newRow("rapid fire") << EventType::rapidFire25m << TargetType::custom;
        QTest::newRow("prone") << EventType::rifleProne50m << TargetType::smallbore;
        QTest::newRow("3 positions") << EventType::rifle3P50m << TargetType::smallbore;
        QTest::newRow("free pistol") << EventType::freePistol50m << TargetType::custom;
    }
    void mapsEventsToTargetFamilies()
    {
        QFETCH(EventType, event);
        QFETCH(TargetType, target);
        QCOMPARE(targetTypeForEvent(event), target);
    }

    // Several events share a family, so going back from a family gives one representative and can
    // lose the event: rifle3P50m maps to smallbore, which names rifleProne50m.
    void namesEventsOfTargetFamilies()
    {
        QCOMPARE(eventNameForTargetType(TargetType::airPistol), QStringLiteral("airPistol10m"));
        QCOMPARE(eventNameForTargetType(TargetType::airRifle), QStringLiteral("airRifle10m"));
        QCOMPARE(eventNameForTargetType(TargetType::smallbore), QStringLiteral("rifleProne50m"));
        QCOMPARE(eventNameForTargetType(TargetType::custom), QStringLiteral("standardPistol25m"));
    }

    // The rows show an order of precedence: the integer override wins over the rest, then a finals
    // mode gives decimals, and otherwise air rifle gives them if its setting is on.
    void choosesDecimalDisplay_data()
    {
        QTest::addColumn<EventType>("event");
        QTest::addColumn<MatchMode>("mode");
        QTest::addColumn<bool>("integerOverride");
        QTest::addColumn<bool>("decimalForAirRifle");
        QTest::addColumn<bool>("decimal");
        QTest::newRow("air pistol finals")
            << EventType::airPistol10m << MatchMode::finals << false << false << true;
        // The air rifle setting has no effect on a pistol event, so a match stays in whole rings.
        QTest::newRow("air pistol match")
            << EventType::airPistol10m << MatchMode::match60 << false << true << false;
        QTest::newRow("air rifle match")
            << EventType::airRifle10m << MatchMode::match60 << false << false << false;
        QTest::newRow("air rifle decimal")
            << EventType::airRifle10m << MatchMode::match60 << false << true << true;
        QTest::newRow("override finals")
            << EventType::airPistol10m << MatchMode::finals << true << false << false;
        // Mode match40 with the air rifle setting on would show decimals; the override alone turns
        // them off.
        QTest::newRow("override air rifle")
            << EventType::airRifle10m << MatchMode::match40 << true << true << false;
        // A finals mode is enough by itself, whatever the event and with the air rifle setting
        // off.
        QTest::newRow("shadow finals")
            << EventType::rifleProne50m << MatchMode::shadowFinals << false << false << true;
    }
    void choosesDecimalDisplay()
    {
        QFETCH(EventType, event);
        QFETCH(MatchMode, mode);
        QFETCH(bool, integerOverride);
        QFETCH(bool, decimalForAirRifle);
        QFETCH(bool, decimal);
        QCOMPARE(usesDecimalScoring(event, mode, integerOverride, decimalForAirRifle), decimal);
    }

    // These are texts for display, separate from the stored names: rifleProne50m is stored under
    // that name but shown as R 50m Prone.
    void namesEvents()
    {
        QCOMPARE(eventShortName(EventType::rifleProne50m), QStringLiteral("R 50m Prone"));
        QCOMPARE(eventShortName(EventType::standardPistol25m), QStringLiteral("STP 25m"));
        QCOMPARE(eventFullName(EventType::centreFire25m), QStringLiteral("25m Centre Fire Pistol"));
        QCOMPARE(eventFullName(EventType::rifle3P50m), QStringLiteral("50m Rifle 3P"));
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_EventRules)
#include "tst_event_rules.moc"
