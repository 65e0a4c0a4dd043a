/*
 * Checks the functions that turn a timing preset into what a match screen starts from: series
 * count, phase lengths, target type, scoring style, modes on offer and the series to resume in.
 * Two small builders make the inputs, so the cases need no screen and no database. Where a test
 * has a _data twin, Qt runs it once per row of that table, and QTEST compares the result with the
 * named column. The tests share no state, so their order does not matter.
 */
#include "solo/screen/match_setup.h"

#include "players/player.h"

#include <QTest>
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::solo;
using training::EventType;
using training::MatchMode;
using training::MatchPhase;
using training::TargetType;
using namespace std::chrono_literals;

namespace
{

// Mode and shot count are set independently, so a row can pair match60 with 120 shots. An event
// that is left out stays nullopt in the preset, which lets a test pass the event as a separate
// argument instead.
training::SessionTimingPreset setupPreset(MatchMode mode, int shots, std::optional<EventType> event = std::nullopt)
{
    training::SessionTimingPreset preset;
    preset.mode = mode;
    preset.shotCount = shots;
    preset.eventType = event;
    // phaseTimes depends on this value: 75 minutes are the 4500 s it expects for the match phase.
    preset.matchDuration = 75min;
    return preset;
}

// The shots are identical, so a case built from these series differs only in how full they are.
training::Series seriesWith(int matchShots)
{
    training::Series series;
    for (int i = 0; i < matchShots; ++i) {
        training::Shot shot;
        shot.decimalScore = 9.5;
        series.shots.append(shot);
    }
    return series;
}

} // namespace

// Q_OBJECT in a .cpp file needs the generated .moc included at the end of that file; without it
// the meta-object code is missing and the test does not link.
class tst_MatchSetup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void seriesCount_data()
    {
        QTest::addColumn<MatchMode>("mode");
        QTest::addColumn<int>("shots");
        QTest::addColumn<std::optional<EventType>>("event");
        QTest::addColumn<int>("series");
        QTest::newRow("60-shot match") << MatchMode::match60 << 60 << std::optional(EventType::airRifle10m) << 6;
        QTest::newRow("40-shot match") << MatchMode::match40 << 40 << std::optional(EventType::airPistol10m) << 4;
        // A final is not split by plain division: 24 shots give 9 series, where tens would give 3
        // and fives 5.
        QTest::newRow("final") << MatchMode::finals << 24 << std::optional(EventType::airRifle10m) << 9;
        QTest::newRow("3P match of 120") << MatchMode::match60 << 120 << std::optional(EventType::rifle3P50m) << 12;
        // A started ten counts as a series: 45 shots are four tens and a half, so 5.
        QTest::newRow("3P final") << MatchMode::finals << 45 << std::optional(EventType::rifle3P50m) << 5;
        QTest::newRow("3P practice") << MatchMode::practice << 60 << std::optional(EventType::rifle3P50m) << 6;
        // Five-shot series: the whole 25 m course fits.
        QTest::newRow("25 m match of 60") << MatchMode::match60 << 60 << std::optional(EventType::standardPistol25m)
                                          << 12;
        QTest::newRow("25 m match of 30") << MatchMode::match40 << 30 << std::optional(EventType::sportsPistol25m)
                                          << 6;
        // The mode counts as well as the event: 60 shots at 25 m are 12 series in a match but 6 in
        // practice.
        QTest::newRow("25 m practice") << MatchMode::practice << 60 << std::optional(EventType::rapidFire25m) << 6;
        QTest::newRow("practice without event") << MatchMode::practice << 60 << std::optional<EventType>() << 6;
    }
    void seriesCount()
    {
        QFETCH(MatchMode, mode);
        QFETCH(int, shots);
        QFETCH(std::optional<EventType>, event);
        // The preset is built without an event, so the expected count can only come from the
        // second argument.
        QTEST(seriesCountFor(setupPreset(mode, shots), event), "series");
    }

    void phaseTimes()
    {
        const auto match60 = setupPreset(MatchMode::match60, 60);
        QCOMPARE(phaseTimeFor(match60, MatchPhase::preparation), 60s);
        QCOMPARE(phaseTimeFor(match60, MatchPhase::sighting), 900s);
        QCOMPARE(phaseTimeFor(match60, MatchPhase::match), 4500s);
        QCOMPARE(phaseTimeFor(match60, MatchPhase::complete), 0s);
        // Practice does not take the preset's 75 minutes but gets 3600 s, while catchMe on the
        // next line does take them.
        QCOMPARE(phaseTimeFor(setupPreset(MatchMode::practice, 60), MatchPhase::match), 3600s);
        QCOMPARE(phaseTimeFor(setupPreset(MatchMode::catchMe, 60), MatchPhase::match), 4500s);
    }

    void targetType_data()
    {
        QTest::addColumn<std::optional<EventType>>("event");
        QTest::addColumn<TargetType>("target");
        QTest::newRow("air pistol") << std::optional(EventType::airPistol10m) << TargetType::airPistol;
        QTest::newRow("air rifle") << std::optional(EventType::airRifle10m) << TargetType::airRifle;
        QTest::newRow("prone") << std::optional(EventType::rifleProne50m) << TargetType::smallbore;
        QTest::newRow("3P") << std::optional(EventType::rifle3P50m) << TargetType::smallbore;
        QTest::newRow("25 m") << std::optional(EventType::sportsPistol25m) << TargetType::custom;
        // With neither an event nor a player to go by, the air pistol target is the fallback.
        QTest::newRow("no event, no player") << std::optional<EventType>() << TargetType::airPistol;
    }
    void targetType()
    {
        QFETCH(std::optional<EventType>, event);
        // Here the event travels inside the preset, unlike in seriesCount, where it is an argument
        // of its own.
        QTEST(targetTypeForPreset(setupPreset(MatchMode::match60, 60, event)), "target");
    }

    void decimalScoring()
    {
        QVERIFY(decimalScoringFor(setupPreset(MatchMode::match60, 60, EventType::airRifle10m), EventType::airRifle10m));
        QVERIFY(!decimalScoringFor(setupPreset(MatchMode::match60, 60, EventType::airPistol10m), EventType::airPistol10m));
        // Same event as the line before, other answer: air pistol scores whole points in a match
        // and decimals in a final. The two 3P lines at the end show the same switch.
        QVERIFY(decimalScoringFor(setupPreset(MatchMode::finals, 24, EventType::airPistol10m), EventType::airPistol10m));
        QVERIFY(!decimalScoringFor(setupPreset(MatchMode::match60, 60), EventType::freePistol50m));
        QVERIFY(!decimalScoringFor(setupPreset(MatchMode::match60, 120), EventType::rifle3P50m));
        QVERIFY(decimalScoringFor(setupPreset(MatchMode::finals, 45), EventType::rifle3P50m));
    }

    void offeredModesNeverTheRunningOne()
    {
        training::SessionTimingPreset preset = setupPreset(MatchMode::match60, 60);
        // QList equality includes the order, so these checks also fix the sequence in which modes
        // are offered.
        QCOMPARE(offeredModesFor(preset, std::nullopt),
            (QList<MatchMode> { MatchMode::practice, MatchMode::match40, MatchMode::finals }));
        // With a player in the preset, air rifle gains txAcademy. The same player on the prone
        // event gets neither that mode nor finals.
        preset.player = std::make_shared<players::Player>();
        QCOMPARE(offeredModesFor(preset, EventType::airRifle10m),
            (QList<MatchMode> { MatchMode::practice, MatchMode::match40, MatchMode::finals, MatchMode::txAcademy }));
        QCOMPARE(offeredModesFor(preset, EventType::rifleProne50m),
            (QList<MatchMode> { MatchMode::practice, MatchMode::match40 }));
    }

    void restoredSeries()
    {
        // No series at all gives index 0. In the next case the second series, with 3 shots, is the
        // first one that is not full, so the match resumes at index 1.
        QCOMPARE(restoredSeriesIndex({}, MatchMode::match60), 0);
        QCOMPARE(restoredSeriesIndex({ seriesWith(10), seriesWith(3), seriesWith(0) }, MatchMode::match60), 1);
        // A full series goes on in the next one, never past the last.
        QCOMPARE(restoredSeriesIndex({ seriesWith(10), seriesWith(10), seriesWith(0) }, MatchMode::match60), 2);
        QCOMPARE(restoredSeriesIndex({ seriesWith(10), seriesWith(10) }, MatchMode::match60), 1);
    }
};

TARVEX_TEST_APPLESS_MAIN(tst_MatchSetup)
#include "tst_match_setup.moc"
