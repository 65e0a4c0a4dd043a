/*
 * Checks the texts and card lists of the academy's module pages: requirement lines, streak
 * progress, personal bests, win rates, relative dates and the Olympic block. Tests build a
 * progress record, change its fields directly, and pass it with an event, and a fixed clock where
 * dates matter, to functions that return one card per stage. The stage number doubles as the card
 * index, from 0 for Beginner to 3 for Champion. Passing no record differs from passing a new one,
 * which already has Beginner unlocked.
 */
#include "modes/academy/module_page_texts.h"
#include "modes/academy/module_stage_cards.h"

#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::academy;
using training::EventType;

namespace
{

// Passed in as the current time, so relative texts such as "1 week ago" do not depend on the day
// the tests run.
const QDateTime kNow(QDate(2026, 6, 15), QTime(12, 0));

// Turns an absent text into a visible marker, so a plain QString column can expect "no motivation"
// and a failure shows it clearly.
QString motivationText(int best, int current)
{
    return personalBestMotivation(best, current).value_or(QStringLiteral("<none>"));
}

} // namespace

// Events travel through the tables as int and are cast back to EventType in the test bodies.
// Stages stay int, since they are used both as arguments and as list indexes.
class tst_ModulePages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void requirementLines_data()
    {
        QTest::addColumn<int>("event");
        QTest::addColumn<int>("stage");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QStringList>("lines");
        // The casts give the int that the "event" column is declared with; streaming the enum
        // itself would not match the column type.
        const int rifle = static_cast<int>(EventType::airRifle10m);
        const int pistol = static_cast<int>(EventType::airPistol10m);
        QTest::newRow("rifle beginner") << rifle << 0 << QString() << QStringList { "Every shot \u22658.0" };
        QTest::newRow("rifle pro") << rifle << 2 << QString() << QStringList { "Every shot \u226510.0" };
        // Champion is the stage with two conditions, a minimum per shot and a minimum total, and
        // the one whose lines come under a heading.
        QTest::newRow("rifle champion") << rifle << 3 << "Dual Criteria Requirements:"
                                        << QStringList { "Every shot \u226510.0", "Total score \u2265632.0" };
        QTest::newRow("pistol amateur") << pistol << 1 << QString() << QStringList { "Every shot \u22658.0" };
        QTest::newRow("pistol pro") << pistol << 2 << QString() << QStringList { "Every shot \u22659.0" };
        // The number format depends on stage and event: pistol Pro reads 9.0, but pistol Champion
        // reads 9 and 585 without decimals, while rifle Champion keeps them in 10.0 and 632.0.
        QTest::newRow("pistol champion")
            << pistol << 3
            << "Dual Criteria Requirements:" << QStringList { "Every shot \u22659", "Total score \u2265585" };
        // The shot minimum also depends on the discipline: Beginner asks for 5.0 here against 8.0
        // for air rifle.
        QTest::newRow("rapid fire beginner") << static_cast<int>(EventType::rapidFire25m) << 0 << QString()
                                             << QStringList { "Every shot \u22655.0" };
        QTest::newRow("sports pistol pro") << static_cast<int>(EventType::sportsPistol25m) << 2 << QString()
                                           << QStringList { "Every shot \u22658.0" };
    }
    void requirementLines()
    {
        QFETCH(int, event);
        QFETCH(int, stage);
        QFETCH(QString, heading);
        QFETCH(QStringList, lines);
        const RequirementLines requirement = challengerRequirement(stage, static_cast<EventType>(event));
        // An absent heading is compared as an empty string, so the rows below Champion can leave
        // that column blank.
        QCOMPARE(requirement.heading.value_or(QString()), heading);
        QCOMPARE(requirement.lines, lines);
        // The ladder's cards carry the same lines.
        const QList<ModuleStageCard> cards
            = challengerStageCards(modes::newTrainerProgress(static_cast<EventType>(event), "p"),
                static_cast<EventType>(event), kNow);
        QCOMPARE(cards.at(stage).requirementLines, lines);
    }

    void spreadLines_data()
    {
        QTest::addColumn<int>("event");
        QTest::addColumn<int>("stage");
        QTest::addColumn<QString>("line");
        const int rifle = static_cast<int>(EventType::airRifle10m);
        const int pistol = static_cast<int>(EventType::airPistol10m);
        // Limits differ by event and shrink as the stage rises: pistol goes from 60mm at Beginner
        // to 20mm at Champion, rifle from 15mm to 2mm. The series count is the same in all rows.
        QTest::newRow("rifle beginner") << rifle << 0 << "Max spread: 15mm | 6/6 series to pass";
        QTest::newRow("rifle pro rounds 3.5 up") << rifle << 2 << "Max spread: 4mm | 6/6 series to pass";
        // The text shows whole millimetres, so the printed figure can differ from the limit
        // itself: 2.2 reads 2 here and 3.5 reads 4 in the row above.
        QTest::newRow("rifle champion rounds 2.2 down")
            << rifle << 3 << "Max spread: 2mm | 6/6 series to pass";
        QTest::newRow("pistol beginner") << pistol << 0 << "Max spread: 60mm | 6/6 series to pass";
        QTest::newRow("pistol champion") << pistol << 3 << "Max spread: 20mm | 6/6 series to pass";
        QTest::newRow("prone amateur")
            << static_cast<int>(EventType::rifleProne50m) << 1 << "Max spread: 45mm | 6/6 series to pass";
    }
    void spreadLines()
    {
        QFETCH(int, event);
        QFETCH(int, stage);
        QFETCH(QString, line);
        QCOMPARE(spreadRequirementLine(stage, static_cast<EventType>(event)), line);
        // No progress record is needed for the requirement text; the event and stage decide it.
        const QList<ModuleStageCard> cards
            = spreadStageCards(std::nullopt, static_cast<EventType>(event), kNow);
        QCOMPARE(cards.at(stage).requirementLines, QStringList { line });
    }

    // Every row of the Zirav Ov value table.
    void catchMeCardValues_data()
    {
        QTest::addColumn<int>("event");
        QTest::addColumn<int>("stage");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("virtualShots");
        QTest::addColumn<QString>("need");
        const int ap = static_cast<int>(EventType::airPistol10m);
        const int ar = static_cast<int>(EventType::airRifle10m);
        // Stands for an event that has no value set of its own in the table.
        const int other = static_cast<int>(EventType::rifleProne50m);
        // Targets are ten points wide and count 60 shots. Air pistol targets are whole numbers,
        // while the air rifle rows keep one decimal because that event is scored in decimals.
        QTest::newRow("AP beginner") << ap << 0 << "465-475"
                                     << "7-12 virtual deficit shots at ~6 avg"
                                     << "~8.0";
        QTest::newRow("AP amateur") << ap << 1 << "495-505"
                                    << "7-12 virtual deficit shots at ~7 avg"
                                    << "~8.5";
        // The range of deficit shots narrows from 7-12 to 3-7 at Pro and stays there for Champion,
        // for all three event groups.
        QTest::newRow("AP pro") << ap << 2 << "555-565"
                                << "3-7 virtual deficit shots at ~8 avg"
                                << "~9.4";
        QTest::newRow("AP champion") << ap << 3 << "575-585"
                                     << "3-7 virtual deficit shots at ~9 avg"
                                     << "~9.7";
        QTest::newRow("AR beginner") << ar << 0 << "500.0-510.0"
                                     << "7-12 virtual deficit shots at ~7.9 avg"
                                     << "~8.5";
        QTest::newRow("AR amateur") << ar << 1 << "530.0-540.0"
                                    << "7-12 virtual deficit shots at ~8.4 avg"
                                    << "~9.0";
        QTest::newRow("AR pro") << ar << 2 << "603.0-613.0"
                                << "3-7 virtual deficit shots at ~9.8 avg"
                                << "~10.2";
        QTest::newRow("AR champion") << ar << 3 << "622.0-632.0"
                                     << "3-7 virtual deficit shots at ~10.3 avg"
                                     << "~10.5";
        // Other events keep the Beginner pistol target and the ~6 average at all four stages. Just
        // the deficit range and the average needed change, at Pro: 3-7 shots and ~7.9 instead of
        // 7-12 and ~8.0.
        QTest::newRow("other beginner") << other << 0 << "465-475"
                                        << "7-12 virtual deficit shots at ~6 avg"
                                        << "~8.0";
        QTest::newRow("other amateur") << other << 1 << "465-475"
                                       << "7-12 virtual deficit shots at ~6 avg"
                                       << "~8.0";
        QTest::newRow("other pro") << other << 2 << "465-475"
                                   << "3-7 virtual deficit shots at ~6 avg"
                                   << "~7.9";
        QTest::newRow("other champion") << other << 3 << "465-475"
                                        << "3-7 virtual deficit shots at ~6 avg"
                                        << "~7.9";
    }
    void catchMeCardValues()
    {
        QFETCH(int, event);
        QFETCH(int, stage);
        QFETCH(QString, target);
        QFETCH(QString, virtualShots);
        QFETCH(QString, need);
        const QList<CatchMeLevelCard> cards = catchMeLevelCards(std::nullopt, static_cast<EventType>(event));
        // Confirms that index 3 exists before at(stage) is used; a failure here ends the test for
        // the row.
        QCOMPARE(cards.size(), 4);
        const CatchMeLevelCard& card = cards.at(stage);
        QCOMPARE(card.target, QStringLiteral("Target: ") + target + QStringLiteral(" / 60 shots"));
        QCOMPARE(card.virtualShots, virtualShots);
        QCOMPARE(card.catchUp, QStringLiteral("Need ") + need + QStringLiteral(" avg to catch up"));
        // Without a record even Beginner is locked and has no count line, whereas a new record
        // unlocks it and shows "Streak: 0 / 1".
        QVERIFY(!card.unlocked);
        QVERIFY(!card.countLine);
    }

    void aNewZiravOvRecordShowsOnlyBeginner()
    {
        const modes::CatchMeProgress progress = modes::newCatchMeProgress(EventType::rifleProne50m, "p");
        const CatchMeHeader header = catchMeHeader(progress, EventType::rifleProne50m);
        QCOMPARE(header.stage, QStringLiteral("Beginner"));
        QCOMPARE(header.streak, QStringLiteral("0/1"));
        QCOMPARE(header.winRate, QStringLiteral("0%"));
        // The note follows the event argument, not the event the record was made for: the same
        // record reads decimal when shown as air rifle. Prone gets the integer note, which names
        // the air pistol.
        QCOMPARE(header.scoringNote, QStringLiteral("Integer Scoring (Air Pistol)"));
        QCOMPARE(catchMeHeader(progress, EventType::airRifle10m).scoringNote,
            QStringLiteral("Decimal Scoring (Air Rifle)"));
        const QList<CatchMeLevelCard> cards = catchMeLevelCards(progress, EventType::rifleProne50m);
        QVERIFY(cards.at(0).unlocked && cards.at(0).current);
        QCOMPARE(cards.at(0).countLine.value_or(QString()), QStringLiteral("Streak: 0 / 1"));
        // -1 cannot be a real fill, so a missing bar fails instead of passing as an empty one.
        QCOMPARE(cards.at(0).fill.value_or(-1), 0.0);
        // A best streak of 0 gives no "Best" line at all, rather than "Best: 0".
        QVERIFY(!cards.at(0).best);
        for (int i = 1; i < 4; ++i) {
            QVERIFY(!cards.at(i).unlocked);
            QVERIFY(!cards.at(i).countLine);
            QVERIFY(!cards.at(i).fill);
        }
        // A copy, so the new record above stays unchanged. Beginner is now passed and Amateur is
        // the current stage.
        modes::CatchMeProgress played = progress;
        played.totalSessions = 3;
        played.totalWins = 2;
        played.currentStage = modes::CatchMeStage::amateur;
        played.stageUnlockDates[1] = kNow;
        // Amateur is won with 3 wins in a row, so 5 is past the goal; the plain ratio would be
        // 1.67, more than a full bar.
        played.currentStreak = 5;
        played.stageWins[0] = 1;
        played.bestStreakPerStage[0] = 1;
        // 2 wins in 3 sessions is 66.7 percent, rounded to 67.
        QCOMPARE(catchMeHeader(played, EventType::airPistol10m).winRate, QStringLiteral("67%"));
        const QList<CatchMeLevelCard> later = catchMeLevelCards(played, EventType::airPistol10m);
        // A stage already passed counts its total wins, where the current stage shows its streak
        // against the goal.
        QCOMPARE(later.at(0).countLine.value_or(QString()), QStringLiteral("Wins: 1"));
        QCOMPARE(later.at(0).best.value_or(QString()), QStringLiteral("Best: 1"));
        // A streak above the requirement fills the bar.
        QCOMPARE(later.at(1).fill.value_or(-1), 1.0);
    }

    void winRates_data()
    {
        QTest::addColumn<int>("wins");
        QTest::addColumn<int>("sessions");
        QTest::addColumn<QString>("text");
        // 3 / 7 is 42.86 percent and reads 43, so the rate is rounded to the nearest whole number,
        // not cut off.
        QTest::newRow("3 of 7") << 3 << 7 << "43%";
        QTest::newRow("2 of 3") << 2 << 3 << "67%";
        // Zero sessions must not reach a division; the text falls back to 0%.
        QTest::newRow("none played") << 0 << 0 << "0%";
        QTest::newRow("all won") << 4 << 4 << "100%";
    }
    void winRates()
    {
        QFETCH(int, wins);
        QFETCH(int, sessions);
        QFETCH(QString, text);
        QCOMPARE(moduleWinRateText(wins, sessions), text);
        modes::TXSpreadProgress progress = modes::newSpreadProgress(EventType::airRifle10m, "p");
        progress.totalWins = wins;
        progress.totalSessions = sessions;
        const std::optional<SpreadStatistics> statistics = spreadStatistics(progress);
        // The statistics block is left out entirely until a session has been played, although the
        // rate text alone would give 0%.
        QCOMPARE(statistics.has_value(), sessions > 0);
        // The row with no sessions has an empty optional here, so the fields can be compared just
        // for the other rows.
        if (statistics) {
            QCOMPARE(statistics->matches, QString::number(sessions));
            QCOMPARE(statistics->wins, QString::number(wins));
            QCOMPARE(statistics->winRate, text);
        }
    }

    void relativeDates_data()
    {
        QTest::addColumn<qint64>("secondsAgo");
        QTest::addColumn<QString>("text");
        // Declared qint64 so that the products below have exactly the column's type; a plain int
        // would not match.
        const qint64 day = 24 * 3600;
        // Counts elapsed time, not calendar days: from noon, a day less a second lands on the
        // previous date and still reads "Today".
        QTest::newRow("a day less a second") << day - 1 << "Today";
        QTest::newRow("one day") << day << "Yesterday";
        QTest::newRow("two days") << 2 * day << "2 days ago";
        QTest::newRow("six days and most of a seventh") << 7 * day - 1 << "6 days ago";
        QTest::newRow("seven days") << 7 * day << "1 week ago";
        // Weeks are whole groups of seven days, rounded down: 10 / 7 gives 1, and 29 / 7 gives 4.
        QTest::newRow("ten days") << 10 * day << "1 week ago";
        QTest::newRow("fourteen days") << 14 * day << "2 weeks ago";
        QTest::newRow("twenty-nine days") << 29 * day << "4 weeks ago";
        // From 30 days on, the unit is a month of 30 days, also rounded down: 59 / 30 gives 1, 60
        // / 30 gives 2.
        QTest::newRow("thirty days") << 30 * day << "1 month ago";
        QTest::newRow("forty-five days") << 45 * day << "1 month ago";
        QTest::newRow("fifty-nine days") << 59 * day << "1 month ago";
        QTest::newRow("sixty days") << 60 * day << "2 months ago";
        QTest::newRow("seventy-five days") << 75 * day << "2 months ago";
        // A time ahead of the clock gives negative elapsed seconds and is shown as "Today" instead
        // of a negative count.
        QTest::newRow("a date after now") << -3 * day << "Today";
    }
    void relativeDates()
    {
        QFETCH(qint64, secondsAgo);
        QFETCH(QString, text);
        // The minus sign moves the time into the past; the row with a negative value therefore
        // ends up three days after kNow.
        QCOMPARE(relativeDateText(kNow.addSecs(-secondsAgo), kNow), text);
    }

    void personalBestRows_data()
    {
        QTest::addColumn<int>("best");
        QTest::addColumn<int>("current");
        QTest::addColumn<std::optional<MotivationSign>>("sign");
        QTest::addColumn<QString>("plain");
        // Written as std::optional because the streamed type has to match the column exactly; a
        // bare MotivationSign would not.
        QTest::newRow("at the best") << 3 << 3 << std::optional(MotivationSign::flame)
                                     << "You're at your personal best!";
        // 4 of 5 is also above 70 percent of the best, so the check for one win short has to come
        // before the "approaching" one.
        QTest::newRow("one short") << 5 << 4 << std::optional(MotivationSign::dumbbell)
                                   << "One win away from tying your record!";
        // The "approaching" text needs a streak strictly above 70 percent of the best: with a best
        // of 10, 8 passes and 7 does not.
        QTest::newRow("8 of 10") << 10 << 8 << std::optional(MotivationSign::target)
                                 << "Approaching your personal best!";
        QTest::newRow("7 is not above 7.0") << 10 << 7 << std::optional<MotivationSign>() << "<none>";
        QTest::newRow("far below") << 4 << 1 << std::optional<MotivationSign>() << "<none>";
    }
    void personalBestRows()
    {
        QFETCH(int, best);
        QFETCH(int, current);
        QFETCH(std::optional<MotivationSign>, sign);
        QFETCH(QString, plain);
        // Sign and text come from separate functions, so each row checks that the two agree,
        // including that both are absent together.
        QVERIFY(personalBestMotivationSign(best, current) == sign);
        QCOMPARE(motivationText(best, current), plain);
    }

    // The personal best shows on the active card only, dated by the clock, and not at all at 0.
    void thePersonalBestBlockFollowsTheActiveCard()
    {
        modes::TXTrainerProgress progress = modes::newTrainerProgress(EventType::airRifle10m, "p");
        progress.currentStage = modes::TXTrainerStage::pro;
        // Unlock dates open the stages, and index 3 is left without one, so Champion stays locked.
        // Slot 0 needs none here because a new record has Beginner open already.
        progress.stageUnlockDates[1] = kNow;
        progress.stageUnlockDates[2] = kNow;
        progress.currentStreak = 2;
        QList<ModuleStageCard> cards = challengerStageCards(progress, EventType::airRifle10m, kNow);
        QVERIFY(cards.at(2).active && cards.at(2).unlocked);
        QCOMPARE(cards.at(2).progressLine.value_or(QString()), QStringLiteral("Progress: 2/5 wins"));
        // No best streak is stored for Pro yet, so the block is missing even though the current
        // streak is 2.
        QVERIFY(!cards.at(2).personalBest);
        QVERIFY(cards.at(0).unlocked && !cards.at(0).active && !cards.at(0).progressLine);
        QVERIFY(!cards.at(3).unlocked);
        progress.bestStreakPerStage[2] = 2;
        progress.bestStreakDates[2] = kNow.addDays(-10);
        // Gives the inactive Beginner card a best streak too, so that its missing block further
        // down is due to the card not being active rather than to a value of 0.
        progress.bestStreakPerStage[0] = 1;
        // Cards are built from the record at the time of the call, so they have to be built again
        // after a change to it.
        cards = challengerStageCards(progress, EventType::airRifle10m, kNow);
        QVERIFY(cards.at(2).personalBest);
        QCOMPARE(cards.at(2).personalBest->line, QStringLiteral("Personal Best: 2/5 wins"));
        // Ten days is one whole week, by the same rounding down as in the relative date table.
        QCOMPARE(cards.at(2).personalBest->date.value_or(QString()), QStringLiteral("1 week ago"));
        QCOMPARE(cards.at(2).personalBest->motivation.value_or(QString()),
            QStringLiteral("You're at your personal best!"));
        QVERIFY(cards.at(2).personalBest->motivationSign == std::optional(MotivationSign::flame));
        QVERIFY(!cards.at(0).personalBest);
        // A best streak can lack a date. The block then stays, with its line and motivation, and
        // just the date is left out.
        progress.bestStreakDates[2].reset();
        // Going through the stored map turns the trainer record into a spread record with the same
        // stages and streaks, so both pages can be compared on equal data.
        const QList<ModuleStageCard> spread = spreadStageCards(
            modes::TXSpreadProgress::fromMap(progress.toMap()), EventType::airRifle10m, kNow);
        QVERIFY(spread.at(2).personalBest);
        QVERIFY(!spread.at(2).personalBest->date);
        QCOMPARE(spread.at(2).personalBest->motivation.value_or(QString()),
            QStringLiteral("You're at your personal best!"));
        // The DI Vedevu page leads its line with no sign.
        QVERIFY(!spread.at(2).personalBest->motivationSign);
    }

    void aNewLadderHasOnlyBeginnerOpen()
    {
        const QList<ModuleStageCard> cards = challengerStageCards(
            modes::newTrainerProgress(EventType::airPistol10m, "p"), EventType::airPistol10m, kNow);
        QCOMPARE(cards.size(), 4);
        QCOMPARE(cards.at(0).name, QStringLiteral("Beginner"));
        QVERIFY(cards.at(0).unlocked && cards.at(0).active);
        QCOMPARE(cards.at(0).progressLine.value_or(QString()), QStringLiteral("Progress: 0/1 wins"));
        for (int i = 1; i < 4; ++i) {
            QVERIFY(!cards.at(i).unlocked);
            QVERIFY(!cards.at(i).active);
        }
        // With no record at all not even Beginner is open, unlike the new record above.
        for (const ModuleStageCard& card :
            challengerStageCards(std::nullopt, EventType::airPistol10m, kNow)) {
            QVERIFY(!card.unlocked);
        }
        // The description is fixed text for the stage and shows up without a record.
        QCOMPARE(spreadStageCards(std::nullopt, EventType::airPistol10m, kNow).at(3).description,
            QStringLiteral("Master elite-level consistency  -  shots nearly stacking"));
    }

    void olympicBlocks_data()
    {
        QTest::addColumn<int>("streak");
        QTest::addColumn<OlympicSign>("sign");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("trophyTitle");
        QTest::addColumn<QString>("count");
        QTest::addColumn<double>("fill");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("grouperLine");
        // Past the goal the bar stops at 1.0 while the count keeps the real streak, 12/10. The
        // sign, title and line switch to the unlocked versions.
        QTest::newRow("12 of 10")
            << 12 << OlympicSign::medal << "OLYMPIC LEVEL UNLOCKED!" << true << "12/10" << 1.0
            << "You've achieved the highest level! Complete 10 more wins to earn another "
               "Olympic certificate."
            << "12 / 10 consecutive wins";
        // 10 - 7 leaves the 3 wins named in the line, and 7 / 10 gives the fill of 0.7.
        QTest::newRow("7 of 10") << 7 << OlympicSign::star << "Olympic Level Progress" << false << "7/10"
                                 << 0.7 << "3 more consecutive wins needed for Olympic Level"
                                 << "7 / 10 consecutive wins";
    }
    void olympicBlocks()
    {
        QFETCH(int, streak);
        QFETCH(OlympicSign, sign);
        QFETCH(QString, title);
        QFETCH(bool, trophyTitle);
        QFETCH(QString, count);
        QFETCH(double, fill);
        QFETCH(QString, line);
        QFETCH(QString, grouperLine);
        modes::TXTrainerProgress progress = modes::newTrainerProgress(EventType::airRifle10m, "p");
        progress.currentStage = modes::TXTrainerStage::champion;
        // Iterates by reference, since a copy would leave the record's dates untouched. All stages
        // are opened so the Champion card can be active.
        for (auto& date : progress.stageUnlockDates) {
            date = kNow;
        }
        progress.currentStreak = streak;
        // Copied by value: the list is a temporary that ends with this statement, and a reference
        // into it would dangle.
        const ModuleStageCard card = challengerStageCards(progress, EventType::airRifle10m, kNow).at(3);
        QCOMPARE(card.progressLine.value_or(QString()), QStringLiteral("Progress: %1/10 wins").arg(streak));
        QVERIFY(card.olympic);
        QCOMPARE(card.olympic->sign, sign);
        QCOMPARE(card.olympic->title, title);
        QCOMPARE(card.olympic->trophyTitle, trophyTitle);
        QCOMPARE(card.olympic->count.value_or(QString()), count);
        QCOMPARE(card.olympic->fill, fill);
        // The trainer block explains itself in this line and has no intro, whereas the spread
        // block puts its goal in the intro and its count in the line.
        QCOMPARE(card.olympic->lines, QStringList { line });
        const ModuleStageCard grouper = spreadStageCards(
            modes::TXSpreadProgress::fromMap(progress.toMap()), EventType::airRifle10m, kNow)
                                            .at(3);
        QVERIFY(grouper.olympic);
        // A medal whatever the streak.
        QCOMPARE(grouper.olympic->sign, OlympicSign::medal);
        QCOMPARE(grouper.olympic->title, QStringLiteral("Olympic Grouper Challenge"));
        QVERIFY(!grouper.olympic->trophyTitle);
        // The goal above the bar, the count under it.
        QCOMPARE(grouper.olympic->intro.value_or(QString()),
            QStringLiteral("Win 10 consecutive Champion matches to earn Olympic Grouper status"));
        QCOMPARE(grouper.olympic->lines, QStringList { grouperLine });
        QVERIFY(!card.olympic->intro);
        QCOMPARE(grouper.olympic->fill, fill);
        // No block below the champion stage.
        QVERIFY(!challengerStageCards(progress, EventType::airRifle10m, kNow).at(2).olympic);
    }

    void oneDecimalRoundsHalvesAway()
    {
        // 10.25 is exact in binary, so this is a true tie: rounding half to even would give 10.2.
        QCOMPARE(oneDecimalText(10.25), QStringLiteral("10.3"));
        // 627 is the middle of the rifle Champion target of 622.0-632.0. Over 60 shots that is
        // 10.45, and less 0.2 it is 10.25, the ~10.3 average on that card. Here the tie is reached
        // by arithmetic instead of a literal.
        QCOMPARE(oneDecimalText(627.0 / 60.0 - 0.2), QStringLiteral("10.3"));
        QCOMPARE(oneDecimalText(8.04), QStringLiteral("8.0"));
    }
};

TARVEX_TEST_MAIN(tst_ModulePages)
#include "tst_module_pages.moc"
