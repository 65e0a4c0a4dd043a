/*
 * Checks the plain functions that turn scores, positions, times and stages into the texts,
 * colours, limits and positions of the solo views. They are called directly with fixed values,
 * without a screen or controller, and the tests share no state. Where a test has a table, its
 * _data function fills the rows and the function of the same name checks one row per run; some
 * tables store the finished text, so the tested call is made while the table is filled. The cases
 * lean towards the edges: halves that round, zero, missing values, and drags far past the window.
 */
#include "solo/views/display_mode_rules.h"
#include "solo/views/finals_banner_texts.h"
#include "platform/format_clock.h"
#include "solo/views/header_clock.h"
#include "solo/views/min_score.h"
#include "solo/views/overlay_texts.h"
#include "solo/views/rapid_fire_rows.h"
#include "solo/views/shot_clock.h"
#include "solo/views/shot_info_geometry.h"
#include "solo/views/shot_info_texts.h"
#include "solo/views/shot_table_summary.h"
#include "solo/views/spread_readouts.h"

#include <QTest>

#include <chrono>
#include "tests/support/test_runner.h"

using namespace tarvex::solo;
using tarvex::training::EventType;
using tarvex::training::Shot;

namespace
{

Shot formatShotAt(double x, double y, double decimal = 10.0)
{
    Shot shot;
    shot.x = x;
    shot.y = y;
    shot.decimalScore = decimal;
    shot.score = static_cast<int>(decimal);
    return shot;
}

} // namespace

class tst_SoloFormat : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QTest pairs the slots by name: a function ending in _data runs first and supplies the rows
    // for the slot without that ending.
    void shotClockHourByPosition_data();
    void shotClockHourByPosition();
    void shotClockLabelIsPlainDecimal();
    void formatClockPadsEachPart_data();
    void formatClockPadsEachPart();
    void shotInfoTexts_data();
    void shotInfoTexts();
    void minScoreByEventAndStage_data();
    void minScoreByEventAndStage();
    void matchCompleteScoreText_data();
    void matchCompleteScoreText();
    void challengeTotalsTruncateOutsideAirRifle();
    void certificateLabelCountsToPlain();
    void headerClockTexts();
    void shotInfoPanelStaysInWindow();
    void displayModeRules();
    void shotTableSummaryForms_data();
    void shotTableSummaryForms();
    void shotTableRunningSpreadAndFocus();
    void rapidFireRowsTakeFirstShotPerTarget();
    void rapidFireScoreColours_data();
    void rapidFireScoreColours();
    void spreadThresholdFallsBackToStage();
    void finalsStageLabels_data();
    void finalsStageLabels();
};

// The y axis points down, so a negative y is above the centre. The angle c in the row names runs
// clockwise from straight up, with 30 degrees to the hour, and goes to the nearest hour.
void tst_SoloFormat::shotClockHourByPosition_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<int>("hour");
    QTest::newRow("straight up") << 0.0 << -10.0 << 12;
    QTest::newRow("right") << 10.0 << 0.0 << 3;
    QTest::newRow("straight down") << 0.0 << 10.0 << 6;
    QTest::newRow("left") << -10.0 << 0.0 << 9;
    // The centre has no direction, yet it gets a fixed answer. It fits an angle from atan2(y, x)
    // turned by 90 degrees: atan2(0, 0) is 0, which gives 90 degrees and so 3.
    QTest::newRow("centre") << 0.0 << 0.0 << 3;
    // Here c is 45 degrees, and 45 / 30 = 1.5 goes up to 2. The other half-way rows follow the
    // same rule: 135 gives 4.5 and then 5, 225 gives 7.5 and then 8, 315 gives 10.5 and then 11.
    QTest::newRow("border 1-2 rounds up") << 10.0 << -10.0 << 2;
    QTest::newRow("c=135") << 10.0 << 10.0 << 5;
    QTest::newRow("c=225") << -10.0 << 10.0 << 8;
    QTest::newRow("c=315") << -10.0 << -10.0 << 11;
    QTest::newRow("c about 16.7") << 3.0 << -10.0 << 1;
    // A hair to the left of straight up, where c rounds to the full circle. The answer must be 12,
    // not 0 or 13.
    QTest::newRow("just under 360") << -1e-9 << -10.0 << 12;
    // The sign of a zero counts: atan2(0.0, -0.0) is half a turn, so with the 90 degrees added c
    // is 270 and the hour is 9, not the 3 of the plain centre.
    QTest::newRow("negative zero at centre") << -0.0 << 0.0 << 9;
}

void tst_SoloFormat::shotClockHourByPosition()
{
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(int, hour);
    QCOMPARE(shotClockHour(x, y), hour);
}

void tst_SoloFormat::shotClockLabelIsPlainDecimal()
{
    QCOMPARE(shotClockLabel(0.0, -10.0), QStringLiteral("12"));
    QCOMPARE(shotClockLabel(10.0, 0.0), QStringLiteral("3"));
    // The last argument picks between the long form and the short one, which keeps just the letter
    // o.
    QCOMPARE(shotClockText(10.0, 0.0, true), QStringLiteral("3o'clock"));
    QCOMPARE(shotClockText(10.0, 0.0, false), QStringLiteral("3o"));
}

void tst_SoloFormat::formatClockPadsEachPart_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("59 s") << qint64(59) << QStringLiteral("00:00:59");
    QTest::newRow("one hour") << qint64(3600) << QStringLiteral("01:00:00");
    QTest::newRow("1 h 5 min 9 s") << qint64(3909) << QStringLiteral("01:05:09");
    // Hours have at least two digits but no upper limit, so 360000 seconds read as 100 hours and
    // not as days.
    QTest::newRow("100 hours") << qint64(360000) << QStringLiteral("100:00:00");
    QTest::newRow("zero") << qint64(0) << QStringLiteral("00:00:00");
    // A final's stage clock belongs to its controller; the screen's own count may run past zero
    // between two of its updates, and the shooter never reads a time below zero.
    QTest::newRow("9 s past zero") << qint64(-9) << QStringLiteral("00:00:00");
    QTest::newRow("an hour past zero") << qint64(-3909) << QStringLiteral("00:00:00");
}

void tst_SoloFormat::formatClockPadsEachPart()
{
    QFETCH(qint64, seconds);
    QFETCH(QString, text);
    QCOMPARE(tarvex::formatClock(std::chrono::seconds(seconds)), text);
    // Parts of a second are dropped, never rounded up.
    QCOMPARE(tarvex::formatClock(std::chrono::seconds(seconds) + std::chrono::microseconds(999'999)), text);
}

void tst_SoloFormat::shotInfoTexts_data()
{
    // The tested functions are called while the rows are built, so one table can cover functions
    // with quite different arguments. The test itself then merely compares two strings.
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("expected");
    QTest::newRow("position rounds") << shotPositionText(0.4, -12.6) << QStringLiteral("x=0, y=-13");
    // -0.4 rounds to zero but keeps its minus sign, so the text is x=-0.
    QTest::newRow("small negative keeps sign") << shotPositionText(-0.4, 2.0) << QStringLiteral("x=-0, y=2");
    // The star marks an inner ten and comes from the flag, not from the score.
    QTest::newRow("inner ten detail") << shotDecimalDetailText(10.4, true) << QStringLiteral("(10.4*)");
    QTest::newRow("plain detail") << shotDecimalDetailText(9.0, false) << QStringLiteral("(9.0)");
    QTest::newRow("shot badge") << shotCountBadgeText(60 - 57, 60) << QStringLiteral("Shot 3/60");
    QTest::newRow("ready badge") << shotCountBadgeText(0, 60) << QStringLiteral("Shot 0/60");
    QTest::newRow("spread with limit") << spreadReadoutText(12.34, 15.0) << QStringLiteral("12.3 / 15mm");
    // The measured spread has one decimal but its limit is rounded to whole millimetres: 3.5 is
    // shown as 4, and 2.2 in the next row as 2.
    QTest::newRow("spread 3.5 limit") << spreadReadoutText(0.0, 3.5) << QStringLiteral("0.0 / 4mm");
    QTest::newRow("spread 2.2 limit") << spreadReadoutText(0.0, 2.2) << QStringLiteral("0.0 / 2mm");
    // With no limit a dash stands in its place, with the spaces around it being part of the
    // expected text.
    QTest::newRow("spread without limit")
        << spreadReadoutText(0.0, std::nullopt) << QStringLiteral("0.0 /  - mm");
    QTest::newRow("shot time") << shotTimeText(4.24) << QStringLiteral("4.2s");
    // The rifle minimum keeps one decimal, while the pistol minimum below is a whole number. The
    // escape in the expected text is the greater-or-equal sign.
    QTest::newRow("min rifle") << minScoreCaption(minScoreText(EventType::airRifle10m, 10.0))
                               << QStringLiteral("Min \u226510.0");
    QTest::newRow("min pistol") << minScoreCaption(minScoreText(EventType::airPistol10m, 8.0))
                                << QStringLiteral("Min \u22658");
}

void tst_SoloFormat::shotInfoTexts()
{
    QFETCH(QString, actual);
    QFETCH(QString, expected);
    QCOMPARE(actual, expected);
}

void tst_SoloFormat::minScoreByEventAndStage_data()
{
    QTest::addColumn<EventType>("event");
    QTest::addColumn<TXTrainerStage>("stage");
    QTest::addColumn<double>("minimum");
    // The minimum depends on the event as well as on the stage: a beginner needs 7 with the air
    // pistol, 6 with the sport pistol and 5 with the free pistol.
    QTest::newRow("AP beginner") << EventType::airPistol10m << TXTrainerStage::beginner << 7.0;
    QTest::newRow("AP amateur") << EventType::airPistol10m << TXTrainerStage::amateur << 8.0;
    QTest::newRow("AR pro") << EventType::airRifle10m << TXTrainerStage::pro << 10.0;
    QTest::newRow("AR champion") << EventType::airRifle10m << TXTrainerStage::champion << 10.0;
    QTest::newRow("sport pistol beginner") << EventType::sportsPistol25m << TXTrainerStage::beginner << 6.0;
    QTest::newRow("centre fire pro") << EventType::centreFire25m << TXTrainerStage::pro << 8.0;
    QTest::newRow("rapid fire amateur") << EventType::rapidFire25m << TXTrainerStage::amateur << 6.0;
    QTest::newRow("3P champion") << EventType::rifle3P50m << TXTrainerStage::champion << 9.0;
    QTest::newRow("free pistol beginner") << EventType::freePistol50m << TXTrainerStage::beginner << 5.0;
}

void tst_SoloFormat::minScoreByEventAndStage()
{
    QFETCH(EventType, event);
    QFETCH(TXTrainerStage, stage);
    QFETCH(double, minimum);
    QCOMPARE(minScoreFor(event, stage), minimum);
}

void tst_SoloFormat::matchCompleteScoreText_data()
{
    QTest::addColumn<bool>("decimal");
    QTest::addColumn<double>("total");
    QTest::addColumn<double>("decimalTotal");
    QTest::addColumn<int>("shots");
    QTest::addColumn<QString>("text");
    // Without decimals the first total is used and rounded, 586.6 to 587, against ten points a
    // shot: 60 x 10 = 600.
    QTest::newRow("integer rounds") << false << 586.6 << 0.0 << 60 << QStringLiteral("587/600");
    // With decimals the second total is used and the best possible is 10.9 a shot: 60 x 10.9 =
    // 654.0, and in the next row 40 x 10.9 = 436.0. The unused total is zero, so taking the wrong
    // one would show.
    QTest::newRow("decimal one digit") << true << 0.0 << 612.44 << 60 << QStringLiteral("612.4/654.0");
    QTest::newRow("40 shots decimal") << true << 0.0 << 400.0 << 40 << QStringLiteral("400.0/436.0");
}

void tst_SoloFormat::matchCompleteScoreText()
{
    QFETCH(bool, decimal);
    QFETCH(double, total);
    QFETCH(double, decimalTotal);
    QFETCH(int, shots);
    QFETCH(QString, text);
    QCOMPARE(tarvex::solo::matchCompleteScoreText(decimal, total, decimalTotal, shots), text);
}

void tst_SoloFormat::challengeTotalsTruncateOutsideAirRifle()
{
    // Pistol totals lose their decimals by cutting, so 75.9 reads 75 and never a point that was
    // not shot. The air rifle keeps one decimal.
    QCOMPARE(challengeSetTotalsText(75.9, 566.4, EventType::airPistol10m), QStringLiteral("75 / 566"));
    QCOMPARE(challengeSetTotalsText(75.9, 566.4, EventType::airRifle10m), QStringLiteral("75.9 / 566.4"));
    // 8 leaves 52 shots to catch up, which is 60 - 8.
    QCOMPARE(catchUpText(catchUpShots(8)), QStringLiteral("52 shots to catch up"));
    QCOMPARE(challengeStartLogLine(52), QStringLiteral("Your turn! Fire 52 shots to catch up."));
}

void tst_SoloFormat::certificateLabelCountsToPlain()
{
    QCOMPARE(certificateButtonLabel(15), QStringLiteral("Continue to Certificate (15)"));
    QCOMPARE(certificateButtonLabel(1), QStringLiteral("Continue to Certificate (1)"));
    // At zero the number and its brackets disappear altogether.
    QCOMPARE(certificateButtonLabel(0), QStringLiteral("Continue to Certificate"));
}

void tst_SoloFormat::headerClockTexts()
{
    // The day and month differ and the hour, minute and second have one digit each, so a swapped
    // order or a missing leading zero would show in the text.
    const QDateTime at(QDate(2026, 2, 1), QTime(9, 5, 3));
    QCOMPARE(headerClockText(at), QStringLiteral("01-02-2026  09:05:03"));
    QCOMPARE(stripClockText(at), QStringLiteral("09:05"));
}

void tst_SoloFormat::shotInfoPanelStaysInWindow()
{
    const ShotInfoGeometry regular(QSizeF(1280, 800));
    QCOMPARE(regular.width, 160.0);
    QCOMPARE(regular.height, 96.0);
    const QPointF home = regular.defaultPosition();
    // The default place is the bottom right corner, one inset away from both edges. The inset is
    // read from the geometry, so the test does not fix its size.
    QCOMPARE(home.x(), 1280 - regular.inset - 160.0);
    QCOMPARE(home.y(), 800 - regular.inset - 96.0);
    // A drag past the right edge stops with the right edge inside the window after the clamp.
    const QPointF dragged = regular.clamped(regular.dragged(home, QPointF(5000, 0)));
    QCOMPARE(dragged.x() + regular.width, 1280.0);
    // dragged() has limits of its own, tested here without the clamp: 60 percent of the width may
    // leave on the left, which is -96, while the top stops at the inset.
    QCOMPARE(regular.dragged(home, QPointF(-5000, -5000)), QPointF(-0.6 * 160.0, regular.inset));

    const ShotInfoGeometry compact(QSizeF(800, 500));
    QVERIFY(compact.compact);
    QCOMPARE(compact.width, 96.0);
    // In a compact window the panel starts at 35 percent of the height, 175 of 500, instead of in
    // the bottom corner.
    QCOMPARE(compact.defaultPosition().y(), 0.35 * 500);
}

void tst_SoloFormat::displayModeRules()
{
    QCOMPARE(displayModeButtonLabel(false, false), QStringLiteral("Focus"));
    QCOMPARE(displayModeButtonLabel(true, false), QStringLiteral("Full"));
    QCOMPARE(displayModeButtonLabel(true, true), QStringLiteral("Exit"));
    // The second argument outweighs the first: when it is true the label is Exit in either case.
    QCOMPARE(displayModeButtonLabel(false, true), QStringLiteral("Exit"));

    QList<tarvex::training::Series> series(4);
    // With no sighting shots in the first series the page equals the series index, even when the
    // flag is set.
    QCOMPARE(pageForSeries(2, true, series), 2);
    series[0].sightingShots.append(formatShotAt(1, 1));
    // A sighting shot in the first series adds a page in front when the flag is set, so series 2
    // moves to page 3. With the flag off it stays on page 2.
    QCOMPARE(pageForSeries(2, true, series), 3);
    QCOMPARE(pageForSeries(2, false, series), 2);

    const QSizeF window(1000, 700);
    // The button's position is measured from the right and bottom edges, so a drag to the left
    // makes x larger, up to 1000 - 80 = 920, and a drag downwards brings y to 0.
    QCOMPARE(draggedDisplayModeButton(QPointF(40, 40), QPointF(-5000, 0), window).x(), 1000.0 - 80.0);
    QCOMPARE(draggedDisplayModeButton(QPointF(40, 40), QPointF(0, 5000), window).y(), 0.0);
    // Both axes are clamped separately: x = 2000 comes back to 880, which leaves 120 for the card
    // in a window of 1000, and y = -5 comes back to 0.
    QCOMPARE(clampedFullscreenCardPosition(QPointF(2000, -5), window), QPointF(880, 0));
    // Series and shot are counted from zero in the code and from one in the title.
    QCOMPARE(fullscreenCardTitle(2, 6), QStringLiteral("S3 #7"));
    Shot inner = formatShotAt(0, 0, 10.6);
    inner.isInnerTen = true;
    QCOMPARE(fullscreenCardScore(inner, true), QStringLiteral("10.6*"));
    // Without decimals the whole score of 10 is shown, and the star for the inner ten stays.
    QCOMPARE(fullscreenCardScore(inner, false), QStringLiteral("10*"));
}

void tst_SoloFormat::shotTableSummaryForms_data()
{
    QTest::addColumn<bool>("spread");
    QTest::addColumn<bool>("compact");
    QTest::addColumn<bool>("withShots");
    QTest::addColumn<QStringList>("labels");
    QTest::newRow("score, none, compact")
        << false << true << false << QStringList { "Last Shot", "X,Y", "Total", "Max Spread" };
    QTest::newRow("score, none, regular") << false << false << false
                                          << QStringList { "Last Shot", "X,Y", "Total", "Windage",
                                                 "Elevation", "Max Spread", "Mean Radius", "Time" };
    // The compact score form gains a Time row once there are shots; with none, as in the first row
    // of the table, it leaves Time out.
    QTest::newRow("score, shots, compact")
        << false << true << true << QStringList { "Last Shot", "X,Y", "Total", "Max Spread", "Time" };
    QTest::newRow("spread, regular") << true << false << true
                                     << QStringList { "Shots", "X,Y", "Max Spread", "Mean Radius", "Time" };
    QTest::newRow("spread, compact") << true << true << false << QStringList { "Shots", "X,Y", "Max Spread" };
}

void tst_SoloFormat::shotTableSummaryForms()
{
    QFETCH(bool, spread);
    QFETCH(bool, compact);
    QFETCH(bool, withShots);
    QFETCH(QStringList, labels);
    QList<Shot> shots;
    if (withShots) {
        shots = { formatShotAt(1, 0, 10.4), formatShotAt(0, 1, 9.5) };
    }
    QStringList actual;
    // A focus value is passed in all cases, even for an empty table, so the rows also show when
    // the summary leaves it out.
    for (const auto& row : shotTableSummary(shots, spread, compact, true, { 70.0 })) {
        actual.append(row.label);
    }
    // Average focus closes the score form when there are shots. It is added here so that the table
    // above lists just the labels that do not depend on focus.
    if (!spread && withShots) {
        labels.append(QStringLiteral("Avg Focus"));
    }
    QCOMPARE(actual, labels);
}

void tst_SoloFormat::shotTableRunningSpreadAndFocus()
{
    const QList<Shot> none;
    const auto empty = shotTableSummary(none, false, false, false);
    QCOMPARE(empty[0].value, QStringLiteral("-"));
    QCOMPARE(empty[1].value, QStringLiteral("x=-, y=-"));
    // An empty total is written as zeros, while the last shot and its position above use dashes.
    QCOMPARE(empty[2].value, QStringLiteral("0.0 (0)"));

    const QList<Shot> one { formatShotAt(3, 4, 10.2) };
    // A single shot has no pair to measure: the running text shows a dash, while the numeric
    // functions give 0.
    QCOMPARE(runningSpreadText(one, 0), QStringLiteral("-"));
    QCOMPARE(maxSpreadMm(one), 0.0);
    QCOMPARE(meanRadiusMm(one), 0.0);

    const QList<Shot> two { formatShotAt(0, 0, 10.4), formatShotAt(3, 4, 9.5) };
    // The two shots lie 3 and 4 mm apart along the axes, so the distance is 5. The second argument
    // is the index of the shot up to which the spread is taken.
    QCOMPARE(runningSpreadText(two, 1), QStringLiteral("5.0mm"));
    const auto rows = shotTableSummary(two, false, false, false);
    // The decimal sum is 10.4 + 9.5 = 19.9. The number in brackets adds the whole scores, 10 + 9 =
    // 19, which were cut before adding.
    QCOMPARE(rows[2].value, QStringLiteral("19.9 (19)"));
    QCOMPARE(rows[5].value, QStringLiteral("5.00"));
    // The middle of the pair is (1.5, 2), and both shots lie 2.5 mm from it.
    QCOMPARE(rows[6].value, QStringLiteral("2.50"));

    // Missing values are left out of the count as well as the sum: (70 + 81) / 2 = 75.5, rounded
    // to 76. With no values at all there is no average.
    QCOMPARE(averageFocus({ 70.0, std::nullopt, 81.0 }), std::optional<int>(76));
    QCOMPARE(averageFocus({ std::nullopt }), std::nullopt);
}

void tst_SoloFormat::rapidFireRowsTakeFirstShotPerTarget()
{
    QList<Shot> shots;
    // The shots come out of target order, and target 2 is hit twice, so the test can tell sorting
    // by target from order of arrival.
    for (const auto& [target, score] :
        QList<std::pair<int, double>> { { 4, 9.1 }, { 2, 8.0 }, { 1, 10.0 }, { 2, 7.0 } }) {
        Shot shot = formatShotAt(0, 0, score);
        shot.targetNumber = target;
        shots.append(shot);
    }
    // This shot keeps the default target number, and the checks below expect it in none of the
    // rows.
    shots.append(formatShotAt(0, 0, 5.0));
    const auto rows = rapidFireRowShots(shots);
    QCOMPARE(rows[0]->decimalScore, 10.0);
    // Row 1 belongs to target 2 and keeps the first shot, 8.0; the later 7.0 is ignored. Targets 3
    // and 5 got no shot, so their rows are empty.
    QCOMPARE(rows[1]->decimalScore, 8.0);
    QVERIFY(!rows[2]);
    QCOMPARE(rows[3]->decimalScore, 9.1);
    QVERIFY(!rows[4]);
    QCOMPARE(rapidFireTimeText(3.456), QStringLiteral("3.46s"));
    QCOMPARE(rapidFireTimeText(std::nullopt), QString());
}

void tst_SoloFormat::rapidFireScoreColours_data()
{
    QTest::addColumn<double>("score");
    QTest::addColumn<bool>("finals");
    QTest::addColumn<QColor>("colour");
    // In a final the colour just tells hit from miss, with the border at 9.7: this value is green
    // and 9.6 in the next row is red. Outside a final the same 9.6 is light green.
    QTest::newRow("final hit") << 9.7 << true << QColor(0x4C, 0xAF, 0x50);
    QTest::newRow("final miss") << 9.6 << true << QColor(0xF4, 0x43, 0x36);
    QTest::newRow("light green") << 9.6 << false << QColor(0x8B, 0xC3, 0x4A);
    QTest::newRow("ten") << 10.0 << false << QColor(0x4C, 0xAF, 0x50);
    // Zero is grey with or without a final, so it comes before the hit and miss rule, which would
    // have made it red.
    QTest::newRow("zero grey in final") << 0.0 << true << QColor(0x9E, 0x9E, 0x9E);
    QTest::newRow("zero grey") << 0.0 << false << QColor(0x9E, 0x9E, 0x9E);
    QTest::newRow("below seven") << 6.9 << false << QColor(0xF4, 0x43, 0x36);
}

void tst_SoloFormat::rapidFireScoreColours()
{
    QFETCH(double, score);
    QFETCH(bool, finals);
    QFETCH(QColor, colour);
    QCOMPARE(rapidFireScoreColour(score, finals), colour);
}

void tst_SoloFormat::spreadThresholdFallsBackToStage()
{
    QCOMPARE(displaySpreadThreshold(12.0, EventType::airPistol10m, TXTrainerStage::beginner), 12.0);
    // A threshold of 0 counts as not set and gives way to the value for the event and stage; the
    // 12.0 above is used as it is. With neither event nor stage there is no threshold.
    QCOMPARE(displaySpreadThreshold(0.0, EventType::airPistol10m, TXTrainerStage::beginner), 60.0);
    QCOMPARE(displaySpreadThreshold(0.0, EventType::airRifle10m, TXTrainerStage::pro), 3.5);
    QCOMPARE(displaySpreadThreshold(0.0, std::nullopt, std::nullopt), std::nullopt);
    // The run's spread from the second shot on: one shot has none, a pair 5 mm apart has 5 mm.
    QCOMPARE(currentGroupSize({ formatShotAt(0, 0) }), 0.0);
    QCOMPARE(currentGroupSize({ formatShotAt(0, 0), formatShotAt(5, 0) }), 5.0);
    const QList<Shot> three { formatShotAt(0, 0), formatShotAt(5, 0), formatShotAt(0, 5) };
    // The widest pair is (5, 0) and (0, 5), about 7.07 mm apart, so the size comes from the
    // farthest two shots and not from neighbours in firing order.
    QVERIFY(currentGroupSize(three) > 7.0);
    // Three shots have a spread but no circle yet. The fourth one, added below, completes a square
    // and brings the centre to its middle.
    QVERIFY(!spreadCircleCentre({}, three));
    QList<Shot> four = three;
    four.append(formatShotAt(5, 5));
    QVERIFY(currentGroupSize(four) > 7.0);
    const auto centre = spreadCircleCentre({}, four);
    QVERIFY(centre);
    QCOMPARE(*centre, QPointF(2.5, 2.5));
}

void tst_SoloFormat::finalsStageLabels_data()
{
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("expected");
    QTest::newRow("sighting") << issfFinalsBannerText({ FinalsPhase::sighting, 0, false, 0 })
                              << QStringLiteral("Sighting");
    // The stage counts its series from zero, so index 1 reads Series 2.
    QTest::newRow("first stage") << issfFinalsBannerText({ FinalsPhase::firstStage, 1, false, 3 })
                                 << QStringLiteral("Series 2");
    // The break flag decides the wording: with the same series and shot count, the next row
    // without it names the shot to come.
    QTest::newRow("break after first elimination shot") << issfFinalsBannerText(
        { FinalsPhase::secondStage, 3, true, 1 }) << QStringLiteral("Break before Series 4");
    // One shot has been fired in this series, so the banner announces the second.
    QTest::newRow("elimination shot 2") << issfFinalsBannerText({ FinalsPhase::secondStage, 3, false, 1 })
                                        << QStringLiteral("Elimination - Series 4 Shot 2");
    Finals3PStage kneeling;
    kneeling.phase = Finals3PPhase::kneelingProneMatch;
    kneeling.kneelingMatchShots = 4;
    QTest::newRow("kneeling match") << finals3PStageLabel(kneeling)
                                    << QStringLiteral("Kneeling Match  -  4/10");
    Finals3PStage standing;
    standing.phase = Finals3PPhase::standingSeries;
    standing.standingSeriesIndex = 1;
    standing.standingSeriesShots = 3;
    QTest::newRow("standing series") << finals3PStageLabel(standing)
                                     << QStringLiteral("Standing Series 2  -  3/5");
    // The same object is changed and used again. The row before has already stored its text, so
    // the change affects just the rows that follow; loading then replaces the shot count in the
    // label.
    standing.loadActive = true;
    QTest::newRow("standing load") << finals3PStageLabel(standing) << QStringLiteral("Series 2  -  LOAD");
    Finals3PStage done;
    done.phase = Finals3PPhase::completed;
    QTest::newRow("completed") << finals3PStageLabel(done) << QStringLiteral("Finals Completed");
}

void tst_SoloFormat::finalsStageLabels()
{
    QFETCH(QString, actual);
    QFETCH(QString, expected);
    QCOMPARE(actual, expected);
}

// The tests here build no widgets. The moc output is included after this line because the Q_OBJECT
// class is declared in a .cpp.
TARVEX_TEST_APPLESS_MAIN(tst_SoloFormat)
#include "tst_solo_format.moc"
