/*
 * Checks the chain that turns shots into coaching findings: robust statistics and clock hours at
 * the bottom, then the shot pattern with its intervals and pauses, then the rules that produce
 * findings with an id, severity, confidence, text and data. Most rule tests shape a shot list so
 * that one effect stands out, run it through findingsOf and look up the result by id with withId.
 * Totals, intervals and the session average are separate inputs there, so they need not agree with
 * the shots. The last tests cover the sorting of findings and input that is not finite.
 */
#include "analysis/coaching/clock_hours.h"
#include "analysis/coaching/direction_analysis.h"
#include "analysis/coaching/robust_stats.h"
#include "analysis/coaching/session_shot_pattern.h"
#include "analysis/coaching/technique_findings.h"

#include <QRegularExpression>
#include <QTest>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::analysis;
using training::EventType;
using training::Shot;

namespace
{

const QDateTime kT0(QDate(2026, 4, 1), QTime(10, 0));

// Positive y is below the centre. The integer score is the decimal cut off, so 9.5 gives 9, and a
// decimal of 0.0 makes a miss. The time offset is in seconds, and shots without one share a
// timestamp.
Shot at(double x, double y, double decimal = 9.5, qint64 second = 0)
{
    Shot shot;
    shot.x = x;
    shot.y = y;
    shot.decimalScore = decimal;
    shot.score = static_cast<int>(decimal);
    shot.timestamp = kT0.addSecs(second);
    return shot;
}

// Reorders the arguments of buildTechniqueFindings so that the ones tests vary most come first.
// The default average equals the default decimal of at(), so shots left at both defaults are not
// below average.
QList<CoachFinding> findingsOf(const QList<Shot>& shots, bool right = true, EventType event = EventType::airPistol10m,
    const QList<double>& totals = {}, const QList<ShotInterval>& intervals = {}, double average = 9.5)
{
    return buildTechniqueFindings(intervals, event, right, totals, shots, average);
}

// Points into the list given, which must outlive the answer.
const CoachFinding* withId(const QList<CoachFinding>& findings, const char* id)
{
    // The first match wins; nullptr means that no finding has this id, which several tests check
    // for.
    for (const CoachFinding& f : findings) {
        if (f.id == QLatin1String(id)) {
            return &f;
        }
    }
    return nullptr;
}

training::Series seriesOf(const QList<Shot>& shots)
{
    training::Series series;
    series.shots = shots;
    return series;
}

} // namespace

class tst_TechniqueFindings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void robustStatistics()
    {
        RobustStats a = robustStatsOf({ 3, 1, 2 });
        QCOMPARE(a.median, 2.0);
        QCOMPARE(a.mad, 1.0);
        // For an even count the two middle values are averaged: (2 + 3) / 2 = 2.5. The deviations
        // 1.5, 0.5, 0.5 and 7.5 sort to 0.5, 0.5, 1.5, 7.5, whose median is 1.0, so the outlier 10
        // hardly counts.
        RobustStats b = robustStatsOf({ 1, 2, 3, 10 });
        QCOMPARE(b.median, 2.5);
        QCOMPARE(b.mad, 1.0);
        // Empty input must throw rather than return zeros. QFAIL marks the test as failed if the
        // call returns.
        try {
            robustStatsOf({});
            QFAIL("an empty list was taken");
        } catch (const std::invalid_argument& e) {
            QCOMPARE(QString::fromLatin1(e.what()), QStringLiteral("RobustStats requires at least one value"));
        }
        // The mean is 5 and the squared deviations add up to 32; 32 / 8 = 4, root 2. Dividing by n
        // - 1 would give about 2.14. A single value has deviation 0 and must not divide by zero.
        QCOMPARE(populationStdDev({ 2, 4, 4, 4, 5, 5, 7, 9 }), 2.0);
        QCOMPARE(populationStdDev({ 7 }), 0.0);
    }

    void clockHours_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<int>("hour");
        QTest::newRow("below") << 0.0 << 5.0 << 6;
        QTest::newRow("above") << 0.0 << -5.0 << 12;
        QTest::newRow("right") << 5.0 << 0.0 << 3;
        QTest::newRow("left") << -5.0 << 0.0 << 9;
        // Right and down in equal parts is 135 degrees clockwise from 12, and 135 / 30 = 4.5,
        // which goes to 5.
        QTest::newRow("4.5 rounds up") << 3.0 << 3.0 << 5;
    }
    void clockHours()
    {
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(int, hour);
        QCOMPARE(clockHourOf(x, y), hour);
    }

    void zonesAndCounts()
    {
        // A shot 0.07 from the centre has no meaningful direction and gets no clock hour; the next
        // check sums all twelve hours to prove it.
        QCOMPARE(clockHourCounts({ at(0.05, 0.05), at(0, 5) }).value(6), 1);
        QCOMPARE(countInHours(clockHourCounts({ at(0.05, 0.05) }), { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 }), 0);
        QCOMPARE(clockZoneText(handednessZone(false)), QStringLiteral("5-7 o'clock"));
        // A run of three hours is written as a range even across 12, while two neighbouring hours
        // are listed one by one.
        QCOMPARE(clockZoneText({ 11, 12, 1 }), QStringLiteral("11-1 o'clock"));
        QCOMPARE(clockZoneText({ 3, 4 }), QStringLiteral("3 o'clock, 4 o'clock"));
        // A tie between hours 1 and 7 keeps the earlier zone.
        const DirectionAnalysis tieOneSeven = buildDirectionAnalysis({ at(2.5, -4.33), at(-2.5, 4.33) }, true);
        QCOMPARE(tieOneSeven.dominantZone, QList<int>({ 1, 2, 3 }));
        // Both shots score 0.0, so they are misses and add no direction, even the one at 6
        // o'clock. With nothing left to count the shares are 0 and the uniformity is 100, not the
        // result of a division by zero.
        const DirectionAnalysis misses = buildDirectionAnalysis({ at(0, 5, 0.0), at(3, 3, 0.0) }, true);
        QCOMPARE(misses.dominantShare, 0.0);
        QCOMPARE(misses.lowZoneShare, 0.0);
        QCOMPARE(misses.uniformityPct, 100.0);
    }

    void medianIntervalLeavesPausesOut()
    {
        // The gaps are 30, 40, 41 and 300 s. The last is still listed but marked as a pause, and
        // the median of the other three is 40.
        const QList<Shot> withPause { at(1, 1, 9.5, 0), at(1, 1, 9.5, 30), at(1, 1, 9.5, 70), at(1, 1, 9.5, 111),
            at(1, 1, 9.5, 411) };
        const SessionShotPattern pattern = buildShotPattern({ seriesOf(withPause) });
        QCOMPARE(pattern.shotIntervals().size(), 4);
        QVERIFY(pattern.shotIntervals().last().pause);
        QCOMPARE(medianIntervalSeconds(pattern), std::optional<int>(40));
        const SessionShotPattern two = buildShotPattern({ seriesOf({ at(1, 1, 9.5, 0), at(1, 1, 9.5, 30), at(1, 1, 9.5, 71) }) });
        // The gaps 30 and 41 have the median 35.5, which is rounded to 36 and not cut off.
        QCOMPARE(medianIntervalSeconds(two), std::optional<int>(36));
        // 120 s is never a pause; an undone shot between two others is skipped.
        Shot undone = at(1, 1, 9.5, 10);
        undone.wasUndone = true;
        // The second series holds a single shot, and the expected count of 1 means that the step
        // from one series to the next gives no interval.
        const SessionShotPattern edge
            = buildShotPattern({ seriesOf({ at(1, 1, 9.5, 0), undone, at(1, 1, 9.5, 120) }), seriesOf({ at(1, 1) }) });
        QCOMPARE(edge.shotIntervals().size(), 1);
        QCOMPARE(edge.shotIntervals().first().seconds, 120);
        QVERIFY(!edge.shotIntervals().first().pause);
        // One second over the 120 s limit is enough to make a pause.
        const SessionShotPattern lone = buildShotPattern({ seriesOf({ at(1, 1, 9.5, 0), at(1, 1, 9.5, 121) }) });
        QVERIFY(lone.shotIntervals().first().pause);
    }

    void triggerPullOfTheWorkedExample()
    {
        QList<Shot> shots;
        for (int i = 0; i < 20; ++i) {
            // Six at 9 o'clock, three in each half; the rest at 3 o'clock.
            shots.append(i % 10 < 3 ? at(-5, 0) : at(5, 0));
        }
        const QList<CoachFinding> findings = findingsOf(shots);
        // Exactly one finding: the zone is equally full in both halves, so no drift shows, and no
        // shot is below average. All y values are 0, and a vertical spread of zero must not lead
        // to a spread finding either.
        QCOMPARE(findings.size(), 1);
        const CoachFinding& f = findings.first();
        QCOMPARE(f.id, QStringLiteral("trigger_snatch"));
        QVERIFY(f.detail.startsWith(QStringLiteral("30% of shots cluster at 8-10 o'clock (expected ~25%). As a right-handed shooter")));
        QCOMPARE(f.severity, FindingSeverity::mild);
        QVERIFY(std::abs(f.confidence - 0.2) < 1e-9);
        const std::string data = "{\"zone_percentage\":\"30.0\",\"zone_positions\":\"8-10 o\'clock\","
                                 "\"shot_count_in_zone\":6,\"total_shots\":20,\"handedness\":\"right\"}";
        // The whole dump is compared, so key order and types matter: the percentage is a string
        // with one decimal, the counts are numbers.
        QCOMPARE(f.data.dump(), data);
        // Three of these four shots lie in the zone, yet so few shots must give no finding.
        QVERIFY(findingsOf(shots.mid(0, 4)).isEmpty());
    }

    void verticalSpreadThresholdFollowsTheEvent()
    {
        // sx = 1, sy = 1.35: the ratio of the worked example.
        QList<Shot> shots;
        for (int i = 0; i < 10; ++i) {
            shots.append(at(i % 2 ? 1.0 : -1.0, i < 5 ? 1.35 : -1.35));
        }
        // Kept in a variable because withId returns a pointer into this list.
        const QList<CoachFinding> rifleFindings = findingsOf(shots, true, EventType::airRifle10m);
        const CoachFinding* rifle = withId(rifleFindings, "breathing");
        QVERIFY(rifle);
        QCOMPARE(rifle->severity, FindingSeverity::mild);
        QVERIFY(std::abs(rifle->confidence - 0.04) < 1e-9);
        // The same shots stay below the pistol's limit. The temporary list lives to the end of
        // this expression, long enough for a test against null but not for keeping the pointer.
        QVERIFY(!withId(findingsOf(shots, true, EventType::airPistol10m), "breathing"));
        // With x constant the horizontal spread is 0 and the ratio has no value, so the rule must
        // stay silent.
        for (Shot& shot : shots) {
            shot.x = 2.0;
        }
        QVERIFY(!withId(findingsOf(shots, true, EventType::airRifle10m), "breathing"));
    }

    void mpiDriftOverSixtyShots()
    {
        QList<Shot> shots;
        for (int i = 0; i < 60; ++i) {
            // Drifting 4 mm down over the match, spread evenly around the clock.
            const double angle = i * 0.9;
            // The offset moves the centre in three blocks of 20 shots, -2, 0 and +2, which line up
            // with the windows named in the text (1-20 and 41-60). Growing y reads as downward.
            shots.append(at(2.0 * std::cos(angle), 2.0 * std::sin(angle) + (i < 20 ? -2.0 : i < 40 ? 0.0 : 2.0)));
        }
        const QList<CoachFinding> findings = findingsOf(shots);
        const CoachFinding* f = withId(findings, "mpi_drift_within_match");
        QVERIFY(f);
        QCOMPARE(f->title, QStringLiteral("MPI Drifting downward During Match"));
        QVERIFY2(f->detail.contains(QStringLiteral(" from shots 1-20 to shots 41-60. Window 1 MPI: (")), qPrintable(f->detail));
        QVERIFY2(f->detail.endsWith(QStringLiteral("grip strength fades over 75 minutes.")), qPrintable(f->detail));
        QCOMPARE(f->data["direction"].get<std::string>(), std::string("downward"));
    }

    void fatigueNamesTheFirstWeakestSeries()
    {
        QList<Shot> shots;
        for (int i = 0; i < 60; ++i) {
            shots.append(at(std::cos(i * 1.3), std::sin(i * 1.3), i < 30 ? 9.9 : 9.4, i * 40));
        }
        // The lowest total, 94, occurs at index 1 and again at index 4. The earlier one is named,
        // counted from 1, so it is series 2 or "S2".
        const QList<double> totals { 99, 94, 97, 96, 94, 95 };
        const QList<CoachFinding> findings = findingsOf(shots, true, EventType::airRifle10m, totals);
        const CoachFinding* f = withId(findings, "fatigue");
        QVERIFY(f);
        QVERIFY2(f->detail.endsWith(QStringLiteral("Series 2 was your weakest at 94.")), qPrintable(f->detail));
        QCOMPARE(f->data["worst_series"].get<std::string>(), std::string("S2"));
        QCOMPARE(f->severity, FindingSeverity::severe);
        // The shots still fall from 9.9 to 9.4, but three series totals are too few for this
        // finding.
        QVERIFY(!withId(findingsOf(shots, true, EventType::airRifle10m, totals.mid(0, 3)), "fatigue"));
    }

    void leftHandedDriftIsAlwaysTheTriggerVariant()
    {
        // Both zones of a left-handed shooter are 5-7 o'clock: the tie goes to the trigger-pull variant.
        QList<Shot> shots;
        for (int i = 0; i < 20; ++i) {
            // Shots 11 to 14 are low, all in the second half: 0 of 10 before, 4 of 10 after, hence
            // 0% to 40%.
            shots.append(i >= 10 && i < 14 ? at(0, 5) : at(5, 0));
        }
        const QList<CoachFinding> findings = findingsOf(shots, false);
        const CoachFinding* drift = withId(findings, "directional_fatigue");
        QVERIFY(drift);
        QCOMPARE(drift->data["type"].get<std::string>(), std::string("trigger_degradation"));
        QVERIFY(drift->detail.startsWith(QStringLiteral("Shots at 5-7 o'clock increased from 0% (first half) to 40% (second half). Your trigger pull worsens")));
        QCOMPARE(drift->severity, FindingSeverity::moderate);
        QCOMPARE(drift->confidence, 1.0);
    }

    void anticipationAndHorizontalSpread()
    {
        QList<Shot> shots;
        for (int i = 0; i < 20; ++i) {
            // Wide and flat; the five poor shots all low at 6 o'clock.
            shots.append(i % 4 == 0 ? at(0, 5, 8.0) : at(i % 2 ? 8.0 : -8.0, i % 3 ? 0.5 : -0.5, 10.0));
        }
        const QList<CoachFinding> findings = findingsOf(shots);
        const CoachFinding* flinch = withId(findings, "anticipation_flinch");
        QVERIFY(flinch);
        QVERIFY(flinch->detail.startsWith(QStringLiteral("100% of your below-average shots land at 5-7 o'clock.")));
        QCOMPARE(flinch->data["total_low_shots"].get<int>(), 5);
        const CoachFinding* grip = withId(findings, "grip_pressure");
        QVERIFY(grip);
        QCOMPARE(grip->severity, FindingSeverity::severe);
    }

    void rushingOnFastLowShots()
    {
        QList<Shot> shots;
        QList<ShotInterval> intervals;
        for (int i = 0; i < 12; ++i) {
            shots.append(at(std::cos(i * 1.1), std::sin(i * 1.1), i % 3 == 0 ? 9.0 : 10.0));
        }
        for (int i = 1; i < 12; ++i) {
            // Every third shot comes fast (10 s) and scores low; the others take 50 s.
            intervals.append({ shots[i - 1], shots[i], i % 3 == 0 ? 10 : 50, false });
        }
        const QList<CoachFinding> findings = findingsOf(shots, true, EventType::airPistol10m, {}, intervals, 9.7);
        const CoachFinding* rush = withId(findings, "rushing");
        QVERIFY(rush);
        // The mean is (3 * 10 + 8 * 50) / 11 = 39.09 s, printed as 39.
        QCOMPARE(rush->detail, QStringLiteral("3 shots fired significantly faster than average (under 23s vs 39s avg). "
                                              "100% of fast shots scored below your session average."));
        QCOMPARE(rush->severity, FindingSeverity::moderate);
        QVERIFY(std::abs(rush->confidence - 0.8) < 1e-9);
    }

    void equalConfidencesKeepTheRuleOrder()
    {
        QList<CoachFinding> list;
        for (const char* id : { "a", "b", "c" }) {
            CoachFinding f;
            f.id = QString::fromLatin1(id);
            f.confidence = QLatin1String(id) == QLatin1String("b") ? 0.9 : 0.5;
            list.append(f);
        }
        // The order is by falling confidence, and the sort has to be stable: "a" and "c" tie at
        // 0.5, and an unstable sort would be free to swap them.
        sortFindings(list);
        QCOMPARE(list[0].id, QStringLiteral("b"));
        QCOMPARE(list[1].id, QStringLiteral("a"));
        QCOMPARE(list[2].id, QStringLiteral("c"));
    }

    void nonFiniteShotsNeverReachAFinding()
    {
        QList<Shot> shots;
        for (int i = 0; i < 40; ++i) {
            shots.append(at(i % 10 < 4 ? -5 : 5, 0.2 * (i % 3), 9.5, i * 30));
        }
        // The bad values are written after at() has run, because it converts the decimal to an
        // int, which is undefined for infinity. Each of the three shots has a different field
        // spoiled.
        shots[3].x = std::numeric_limits<double>::quiet_NaN();
        shots[7].decimalScore = std::numeric_limits<double>::infinity();
        shots[9].y = -std::numeric_limits<double>::infinity();
        const SessionShotPattern pattern = buildShotPattern({ seriesOf(shots) });
        // The unfiltered shots and an average that is not a number go in directly, so the rules
        // have to do their own filtering and cannot rely on the pattern having done it.
        const QList<CoachFinding> findings = buildTechniqueFindings(nonPauseIntervals(pattern), EventType::airPistol10m,
            true, { 95, 95, 94, 93 }, shots, std::numeric_limits<double>::quiet_NaN());
        // Without this check an empty result would pass the loop below without testing anything.
        QVERIFY(!findings.isEmpty());
        for (const CoachFinding& f : findings) {
            QVERIFY(std::isfinite(f.confidence));
            const QString all = f.title + f.detail + f.recommendation + QString::fromStdString(f.data.dump());
            // The word boundaries keep ordinary words from matching: "dominant" contains "nan" and
            // "information" begins with "inf".
            static const QRegularExpression notANumber(
                QStringLiteral("\\b(nan|inf|infinity)\\b"), QRegularExpression::CaseInsensitiveOption);
            QVERIFY2(!all.contains(notANumber), qPrintable(all));
        }
        // Of 40 shots the three spoiled ones are dropped. The direction analysis below gets the
        // raw list again and has to cope with them by itself.
        QCOMPARE(pattern.shots().size(), 37);
        const DirectionAnalysis direction = buildDirectionAnalysis(shots, true);
        QVERIFY(std::isfinite(direction.uniformityPct));
    }
};

TARVEX_TEST_APPLESS_MAIN(tst_TechniqueFindings)
#include "tst_technique_findings.moc"
