/*
 * Compares the presets returned by timingPresetFor with a table of events and modes, then checks
 * how a preset is resolved with replacements and how one is rebuilt from a saved session.
 * Expectations are written as compact Row values, expanded by addRow into the test's columns and
 * compared in one slot. Every test function and every data row gets its own TestHome from init.
 * When a preset's numbers change, the matching row has to change with them.
 */
#include "tests/support/test_home.h"
#include "training/session.h"
#include "training/session_timing_preset.h"

#include <QTest>

#include <memory>
#include "tests/support/test_runner.h"

using namespace tarvex::training;
using std::chrono::minutes;

Q_DECLARE_METATYPE(tarvex::training::TimerMode)
namespace
{

// In minutes: 24 * 60 = 1440. Practice is expected to carry a full day as its duration, not an
// empty or zero one.
constexpr int kDay = 24 * 60;

// What one event and mode should give. A single lead time serves both phases, so a row cannot
// state a preparation time that differs from the sighting time.
struct Row {
    bool prep;
    bool sighting;
    int matchMinutes;
    int shots;
    int leadMinutes; // preparation (when on) and sighting
};

} // namespace

class tst_SessionTimingPreset : public QObject
{
    Q_OBJECT

    std::unique_ptr<tarvex::test::TestHome> m_home;

    // Turns a Row into one data row, named after the event and the requested mode so that a
    // failure points at the pair. expectedMode differs from mode where the preset falls back to
    // another one, as for free pistol finals, which should come back as match60.
    static void addRow(std::optional<EventType> event, MatchMode mode, MatchMode expectedMode, Row row)
    {
        const QString eventName = event ? valueName(*event) : QStringLiteral("no event");
        // Values are streamed by position and must follow the addColumn order in
        // choosesPresets_data. Two neighbours of the same type, such as the two flags, could be
        // swapped without any type error. A phase that is off must have zero length: { false,
        // true, 75, 60, 15 } becomes 0 preparation minutes and 15 sighting minutes.
        QTest::newRow(qPrintable(eventName + QLatin1Char(' ') + valueName(mode)))
            << event << mode << expectedMode << row.prep << row.sighting << row.matchMinutes << row.shots
            << (row.prep ? row.leadMinutes : 0) << (row.sighting ? row.leadMinutes : 0);
    }

    static void addPractice(std::optional<EventType> event)
    {
        addRow(event, MatchMode::practice, MatchMode::practice, { false, false, kDay, 999, 0 });
    }

private Q_SLOTS:
    // Qt Test calls init before each test function and again for each data row, so nothing written
    // to one home can reach the next row.
    void init() { m_home = std::make_unique<tarvex::test::TestHome>(); }
    // Also runs after a failed row, so the home is released before the next init replaces it.
    void cleanup() { m_home.reset(); }

    void choosesPresets_data()
    {
        // Column types must be exactly the types fetched in choosesPresets. A column of plain
        // EventType would not match the fetched optional and could not hold the rows without an
        // event.
        QTest::addColumn<std::optional<EventType>>("event");
        QTest::addColumn<MatchMode>("mode");
        QTest::addColumn<MatchMode>("expectedMode");
        QTest::addColumn<bool>("prep");
        QTest::addColumn<bool>("sighting");
        QTest::addColumn<int>("matchMinutes");
        QTest::addColumn<int>("shots");
        QTest::addColumn<int>("prepMinutes");
        QTest::addColumn<int>("sightingMinutes");

        // 10 m: air pistol, air rifle and no event share one table.
        for (std::optional<EventType> event : { std::optional<EventType>(),
                 std::optional(EventType::airPistol10m), std::optional(EventType::airRifle10m) }) {
            // Each of the three events gets 12 rows: practice, seven modes sharing the 75 minute
            // match, match40 and three finals modes.
            addPractice(event);
            for (MatchMode mode :
                { MatchMode::match60, MatchMode::txAcademy, MatchMode::catchMe, MatchMode::txSpread,
                    MatchMode::shadowMatch, MatchMode::championshipSim, MatchMode::rankMe }) {
                addRow(event, mode, mode, { false, true, 75, 60, 15 });
            }
            addRow(event, MatchMode::match40, MatchMode::match40, { false, true, 50, 40, 15 });
            for (MatchMode mode : { MatchMode::finals, MatchMode::txFinalsComp, MatchMode::shadowFinals }) {
                addRow(event, mode, mode, { false, true, 50, 24, 5 });
            }
        }

        const auto fp = EventType::freePistol50m;
        addPractice(fp);
        addRow(fp, MatchMode::match60, MatchMode::match60, { false, true, 90, 60, 15 });
        // Finals has no preset of its own for this event: the result must report match60 with its
        // 90 minutes and 60 shots, not finals with borrowed numbers.
        addRow(fp, MatchMode::finals, MatchMode::match60, { false, true, 90, 60, 15 });
        // The mode's name does not give the shot count: match40 expects 30 shots here and for
        // rifle3P50m, but 40 for rifleProne50m.
        addRow(fp, MatchMode::match40, MatchMode::match40, { false, true, 45, 30, 15 });
        addRow(fp, MatchMode::txFinalsComp, MatchMode::txFinalsComp, { false, true, 45, 30, 15 });

        const auto r3 = EventType::rifle3P50m;
        addPractice(r3);
        addRow(r3, MatchMode::match60, MatchMode::match60, { false, true, 105, 60, 15 });
        addRow(r3, MatchMode::match40, MatchMode::match40, { false, true, 55, 30, 15 });
        // Unlike the other finals rows this one has no sighting phase, so both lead durations must
        // be zero.
        addRow(r3, MatchMode::finals, MatchMode::finals, { false, false, 40, 35, 0 });
        addRow(r3, MatchMode::rankMe, MatchMode::rankMe, { false, true, 45, 30, 15 });

        const auto prone = EventType::rifleProne50m;
        addPractice(prone);
        addRow(prone, MatchMode::match60, MatchMode::match60, { false, true, 50, 60, 15 });
        addRow(prone, MatchMode::finals, MatchMode::match60, { false, true, 50, 60, 15 });
        addRow(prone, MatchMode::match40, MatchMode::match40, { false, true, 35, 40, 15 });
        addRow(prone, MatchMode::shadowFinals, MatchMode::shadowFinals, { false, true, 35, 40, 15 });

        // Three Rows make four of an event's five data rows: match60 takes full, match40 takes
        // half, and finals and catchMe share other. Only the standard pistol has an other that
        // differs from its half, with 20 shots in place of 30.
        const struct {
            EventType event;
            Row full;
            // The 30-shot match: the half course, six series of five.
            Row half;
            Row other;
        } twentyFive[] = {
            { EventType::sportsPistol25m, { true, true, 120, 60, 15 }, { true, true, 60, 30, 10 },
                { true, true, 60, 30, 10 } },
            { EventType::standardPistol25m, { true, true, 180, 60, 15 }, { true, true, 60, 30, 10 },
                { true, true, 60, 20, 10 } },
            { EventType::centreFire25m, { true, true, 120, 60, 15 }, { true, true, 60, 30, 10 },
                { true, true, 60, 30, 10 } },
            { EventType::rapidFire25m, { true, true, 90, 60, 15 }, { true, true, 50, 30, 10 },
                { true, true, 50, 30, 10 } },
        };
        for (const auto& table : twentyFive) {
            addPractice(table.event);
            addRow(table.event, MatchMode::match60, MatchMode::match60, table.full);
            addRow(table.event, MatchMode::match40, MatchMode::match40, table.half);
            addRow(table.event, MatchMode::finals, MatchMode::finals, table.other);
            addRow(table.event, MatchMode::catchMe, MatchMode::catchMe, table.other);
        }
    }
    void choosesPresets()
    {
        QFETCH(std::optional<EventType>, event);
        QFETCH(MatchMode, mode);
        QFETCH(MatchMode, expectedMode);
        QFETCH(bool, prep);
        QFETCH(bool, sighting);
        QFETCH(int, matchMinutes);
        QFETCH(int, shots);
        QFETCH(int, prepMinutes);
        QFETCH(int, sightingMinutes);

        const SessionTimingPreset preset = timingPresetFor(mode, event);
        QCOMPARE(preset.mode, expectedMode);
        QCOMPARE(preset.includePreparation, prep);
        QCOMPARE(preset.includeSighting, sighting);
        QCOMPARE(preset.matchDuration, minutes(matchMinutes));
        QCOMPARE(preset.shotCount, shots);
        QCOMPARE(preset.preparationDuration, minutes(prepMinutes));
        QCOMPARE(preset.sightingDuration, minutes(sightingMinutes));
        // The direction is worked out from the requested mode instead of having a column. No row
        // falls back to or from practice, so expectedMode would give the same answer.
        QCOMPARE(preset.timerMode, mode == MatchMode::practice ? TimerMode::countUp : TimerMode::countDown);
        QCOMPARE(preset.eventType, event);
        QVERIFY(!preset.player);
        // An empty optional compares unequal to any value, so the rows without an event come out
        // false here without a check of their own.
        const bool rapidFire = event == EventType::rapidFire25m;
        // Both 25 m fields go together and belong to rapid fire alone; the other three 25 m events
        // must leave them empty too.
        QCOMPARE(preset.course25m.has_value(), rapidFire);
        QCOMPARE(preset.course25mSettings.has_value(), rapidFire);
        // A failed QCOMPARE returns from the slot, so the optional is known to hold a value when
        // it is dereferenced here.
        if (rapidFire) {
            QCOMPARE(*preset.course25m, MatchMode25m::rapidFire);
        }
    }

    // Event and shot count are replaced while mode options are merged: tier, set beforehand,
    // survives next to the added eventGroup. The match length stays as it was, although the shots
    // drop from 60 to 40.
    void resolvesWithReplacements()
    {
        SessionTimingPreset preset = timingPresetFor(MatchMode::txAcademy, std::nullopt);
        preset.modeOptions.insert(QStringLiteral("tier"), 2);
        const SessionTimingPreset resolved = preset.resolved(
            EventType::airPistol10m, 40, { { QStringLiteral("eventGroup"), QStringLiteral("AP") } });
        QCOMPARE(resolved.eventType, std::optional(EventType::airPistol10m));
        QCOMPARE(resolved.shotCount, 40);
        QCOMPARE(resolved.modeOptions.value(QStringLiteral("tier")).toInt(), 2);
        QCOMPARE(resolved.modeOptions.value(QStringLiteral("eventGroup")).toString(), QStringLiteral("AP"));
        QCOMPARE(resolved.matchDuration, preset.matchDuration);

        // An empty event means keep, not clear: resolving without replacements must return an
        // equal preset, airPistol10m included.
        const SessionTimingPreset kept = resolved.resolved(std::nullopt);
        QCOMPARE(kept, resolved);
    }

    void rebuildsPresetForResume()
    {
        Session session;
        session.matchType = MatchMode::match40;
        session.includedPrepTime = false;
        session.includedSightingTime = true;
        // 1 234 900 ms is 1234.9 s and must come back as 1234 s: the part second is dropped, not
        // rounded up to 1235.
        session.remainingTime = std::chrono::milliseconds(1'234'900);
        session.shotsRemaining = 17;

        const SessionTimingPreset preset = resumePresetFor(session);
        QCOMPARE(preset.mode, MatchMode::match40);
        QVERIFY(!preset.includePreparation);
        QVERIFY(preset.includeSighting);
        QCOMPARE(preset.matchDuration, std::chrono::seconds(1234));
        // No series has been added to this session, so the count is just the 17 shots remaining.
        QCOMPARE(preset.shotCount, 17);
        // The preparation length is filled in although the phase is off, unlike in the table
        // above, where a phase that is off has zero length.
        QCOMPARE(preset.preparationDuration, minutes(15));
        QCOMPARE(preset.sightingDuration, minutes(15));
        QCOMPARE(preset.timerMode, TimerMode::countDown);
        QVERIFY(!preset.eventType);
    }

    void aResumedMatchCountsTheShotsAlreadyKept()
    {
        Session session;
        session.matchType = MatchMode::match60;
        session.shotsRemaining = 35;
        // The series hold 10 + 10 + 5 = 25 match shots, and with the 35 remaining the preset must
        // report 60. Each series also has one sighter; counting those would give 63.
        for (int count : { 10, 10, 5 }) {
            Series series;
            for (int i = 0; i < count; ++i) {
                series.shots.append(Shot {});
            }
            // Sighters are not match shots.
            series.sightingShots.append(Shot {});
            session.series.append(series);
        }
        QCOMPARE(resumePresetFor(session).shotCount, 60);
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_SessionTimingPreset)
#include "tst_session_timing_preset.moc"
