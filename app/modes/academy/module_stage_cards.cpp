/*
 * Builds the cards of the three training-module pages from a progress record, which may be absent,
 * and the rules of the event. The challenger and spread pages share one ladder builder and pass it
 * a callback for the requirement lines and the Olympic block; the Zirav Ov page has its own loop,
 * because its cards show score targets worked out from the rules. The results are plain values for
 * a view to display. Nothing is stored between calls, so a changed record needs a new list.
 */
#include "modes/academy/module_stage_cards.h"

#include "modes/academy/module_page_texts.h"
#include "modes/catch_me_rules.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tarvex::academy
{

namespace
{

// Goal of the Olympic block on both ladder pages. The spread texts and the repeat message spell
// out 10 themselves and have to change along with it.
constexpr int kOlympicStreak = 10;

// One text per level, indexed by ladder position with Beginner first. The order and the length of
// four must fit the card loops; the same holds for the two tables below.
const std::array<const char*, 4> kChallengerDescriptions { "Master the fundamentals with consistent scoring",
    "Build consistency and improve accuracy", "Achieve professional-level precision",
    "Perfect every shot like a champion" };

const std::array<const char*, 4> kSpreadDescriptions {
    "Build grouping fundamentals with a forgiving threshold",
    "Develop consistent shot placement under control", "Achieve tight grouping with competitive precision",
    "Master elite-level consistency  -  shots nearly stacking"
};

const std::array<const char*, 4> kCatchMeDescriptions {
    "Overcome a small deficit and build score management skills",
    "Chase a tighter target with growing pressure",
    "Recover from a significant deficit under competition pressure",
    "Achieve Olympic-level recovery from maximum deficit"
};

// Share of a progress bar, kept between 0 and 1: 7 of 10 gives 0.7, and 12 of 10 stays at 1. A
// goal of zero gives an empty bar instead of a division by zero.
double clampedFill(int streak, int of)
{
    return of > 0 ? std::clamp(static_cast<double>(streak) / of, 0.0, 1.0) : 0.0;
}

// The motivation compares the stage's best with currentStreak, which belongs to the level being
// played. The row therefore makes sense only for the active stage, and stageCards asks for it only
// there.
template <typename Stage>
std::optional<PersonalBestRow> personalBestRow(
    const modes::ChallengeProgress<Stage>& progress, Stage stage, const QDateTime& now, bool withSign)
{
    const int best = progress.bestStreakFor(stage);
    // A best of zero means there is no record to show, so the card gets no row at all.
    if (best == 0) {
        return std::nullopt;
    }
    PersonalBestRow row;
    row.line = QStringLiteral("Personal Best: %1/%2 wins").arg(best).arg(modes::challengeRequiredWins(stage));
    // A record can have a best without a date; the row then appears with its date unset.
    if (const std::optional<QDateTime>& date = progress.bestStreakDates.at(static_cast<std::size_t>(stage))) {
        row.date = relativeDateText(*date, now);
    }
    row.motivation = personalBestMotivation(best, progress.currentStreak);
    if (withSign) {
        row.motivationSign = personalBestMotivationSign(best, progress.currentStreak);
    }
    return row;
}

// The ladder the two stage pages share; fill adds what differs per card.
template <typename Stage, typename Fill>
QList<ModuleStageCard> stageCards(const std::optional<modes::ChallengeProgress<Stage>>& progress,
    const std::array<const char*, 4>& descriptions, const QDateTime& now, bool withSign, Fill fill)
{
    QList<ModuleStageCard> cards;
    // Always makes four cards, even without progress: then each is locked and inactive but still
    // has its name, description and requirements.
    for (int position = 0; position < 4; ++position) {
        const auto stage = static_cast<Stage>(position);
        ModuleStageCard card;
        card.position = position;
        card.name = modes::challengeStageLabel(stage);
        card.unlocked = progress && progress->isStageUnlocked(stage);
        card.active = progress && progress->currentStage == stage;
        card.description = QString::fromUtf8(descriptions.at(static_cast<std::size_t>(position)));
        if (card.active) {
            card.progressLine = QStringLiteral("Progress: %1/%2 wins")
                                    .arg(progress->currentStreak)
                                    .arg(modes::challengeRequiredWins(stage));
        }
        if (card.active && card.unlocked) {
            card.personalBest = personalBestRow(*progress, stage, now, withSign);
        }
        // The callback comes last because it reads the position, active and unlocked values set
        // above.
        fill(card, stage);
        cards.append(card);
    }
    return cards;
}

} // namespace

QList<ModuleStageCard> challengerStageCards(
    const std::optional<modes::TXTrainerProgress>& progress, training::EventType event, const QDateTime& now)
{
    // The lambda captures by reference, which holds because stageCards calls it before returning
    // and does not keep it.
    return stageCards(progress, kChallengerDescriptions, now, true,
        [&](ModuleStageCard& card, modes::TXTrainerStage stage) {
            RequirementLines requirement = challengerRequirement(card.position, event);
            card.requirementHeading = requirement.heading;
            card.requirementLines = requirement.lines;
            // Only an unlocked Champion card in play gets the Olympic block. An active card also
            // implies that progress has a value, so this test is what allows the dereference
            // below.
            if (stage != modes::TXTrainerStage::champion || !card.active || !card.unlocked) {
                return;
            }
            const int streak = progress->currentStreak;
            OlympicBlock block;
            // At a streak of 7 the block shows a star, "7/10", a fill of 0.7 and "3 more
            // consecutive wins needed". At 12 it shows the medal, "12/10" and a full bar.
            block.reached = streak >= kOlympicStreak;
            block.sign = block.reached ? OlympicSign::medal : OlympicSign::star;
            block.title = block.reached ? QStringLiteral("OLYMPIC LEVEL UNLOCKED!")
                                        : QStringLiteral("Olympic Level Progress");
            block.trophyTitle = block.reached;
            block.count = QStringLiteral("%1/%2").arg(streak).arg(kOlympicStreak);
            block.fill = clampedFill(streak, kOlympicStreak);
            block.lines
                = { block.reached ? QStringLiteral(
                        "You've achieved the highest level! Complete 10 more wins to earn another "
                        "Olympic certificate.")
                                  : QStringLiteral("%1 more consecutive wins needed for Olympic Level")
                                        .arg(kOlympicStreak - streak) };
            card.olympic = block;
        });
}

QList<ModuleStageCard> spreadStageCards(
    const std::optional<modes::TXSpreadProgress>& progress, training::EventType event, const QDateTime& now)
{
    return stageCards(
        progress, kSpreadDescriptions, now, false, [&](ModuleStageCard& card, modes::TXSpreadStage stage) {
            card.requirementLines = { spreadRequirementLine(card.position, event) };
            // Same condition as on the challenger page, and again what makes reading progress
            // valid below.
            if (stage != modes::TXSpreadStage::champion || !card.active || !card.unlocked) {
                return;
            }
            const int streak = progress->currentStreak;
            OlympicBlock block;
            block.reached = streak >= kOlympicStreak;
            // Sign, title and intro do not depend on the streak here; only reached, the fill and
            // the count line do.
            block.sign = OlympicSign::medal;
            block.title = QStringLiteral("Olympic Grouper Challenge");
            block.fill = clampedFill(streak, kOlympicStreak);
            block.intro = QStringLiteral("Win 10 consecutive Champion matches to earn Olympic Grouper status");
            block.lines = { QStringLiteral("%1 / 10 consecutive wins").arg(streak) };
            card.olympic = block;
        });
}

std::optional<SpreadStatistics> spreadStatistics(const std::optional<modes::TXSpreadProgress>& progress)
{
    // No statistics before the first session, so the page has no row of zeros to show.
    if (!progress || progress->totalSessions <= 0) {
        return std::nullopt;
    }
    return SpreadStatistics { QString::number(progress->totalSessions), QString::number(progress->totalWins),
        moduleWinRateText(progress->totalWins, progress->totalSessions) };
}

// Needs an actual progress record, unlike the level cards, which can be built without one.
CatchMeHeader catchMeHeader(const modes::CatchMeProgress& progress, training::EventType event)
{
    CatchMeHeader header;
    header.stage = modes::stageDisplayName(progress.currentStage);
    header.stagePosition = static_cast<int>(progress.currentStage);
    header.streak = QStringLiteral("%1/%2")
                        .arg(progress.currentStreak)
                        .arg(modes::requiredStreakFor(progress.currentStage));
    header.winRate = moduleWinRateText(progress.totalWins, progress.totalSessions);
    header.scoringNote = event == training::EventType::airRifle10m
        ? QStringLiteral("Decimal Scoring (Air Rifle)")
        : QStringLiteral("Integer Scoring (Air Pistol)");
    return header;
}

QList<CatchMeLevelCard> catchMeLevelCards(
    const std::optional<modes::CatchMeProgress>& progress, training::EventType event)
{
    // The 10 m air rifle event is scored in tenths; any other event gets whole numbers on these
    // cards.
    const bool decimal = event == training::EventType::airRifle10m;
    const auto score = [decimal](double value) {
        return decimal ? oneDecimalText(value) : QString::number(static_cast<qint64>(std::llround(value)));
    };
    QList<CatchMeLevelCard> cards;
    for (int position = 0; position < 4; ++position) {
        const auto stage = static_cast<modes::CatchMeStage>(position);
        const double base = modes::catchMeBaseTarget(event, stage);
        const auto [lowest, highest] = modes::catchMeVirtualShotRange(stage);
        // Middle of the range of virtual shots, as an integer: a range of 5 to 8 gives 6.
        const int typical = (lowest + highest) / 2;
        const double average = modes::catchMeVirtualShotAverage(event, stage);
        // Average needed on the shots that remain of 60 once the virtual ones are counted. With a
        // base target of 600 and 15 virtual shots averaging 9.0, that is (600 - 135) / 45 = 10.33,
        // shown as 10.3. The typical count has to stay below 60 for the division to hold.
        const double need = (base - typical * average) / (60 - typical);
        CatchMeLevelCard card;
        card.position = position;
        card.name = modes::stageDisplayName(stage);
        card.unlocked = progress && progress->isStageUnlocked(stage);
        card.current = progress && progress->currentStage == stage;
        // The target is a band of 5 points on either side of the base: 600 prints as 595-605 with
        // whole-number scoring.
        card.target = QStringLiteral("Target: ") + score(base - 5) + QLatin1Char('-') + score(base + 5)
            + QStringLiteral(" / 60 shots");
        // Without decimals the average is cut and not rounded, so 9.7 reads 9, while the target
        // scores above are rounded.
        card.virtualShots = QStringLiteral("%1-%2 virtual deficit shots at ~").arg(lowest).arg(highest)
            + (decimal ? oneDecimalText(average) : QString::number(static_cast<qint64>(std::trunc(average))))
            + QStringLiteral(" avg");
        // Shown with one decimal in both scoring modes, since a whole number would be too coarse
        // for an average per shot.
        card.catchUp = QStringLiteral("Need ~") + oneDecimalText(need) + QStringLiteral(" avg to catch up");
        card.description = QString::fromUtf8(kCatchMeDescriptions.at(static_cast<std::size_t>(position)));
        // A locked card keeps its target and description but gets no counts. The test also
        // guarantees that progress has a value for the lines inside.
        if (card.unlocked) {
            const int required = modes::requiredStreakFor(stage);
            // The level in play shows its running streak against the goal; other unlocked levels
            // show the wins collected there.
            card.countLine = card.current
                ? QStringLiteral("Streak: %1 / %2").arg(progress->currentStreak).arg(required)
                : QStringLiteral("Wins: %1").arg(progress->stageWinsFor(stage));
            if (const int best = progress->bestStreakFor(stage); best > 0) {
                card.best = QStringLiteral("Best: %1").arg(best);
            }
            // Only the current level gets a bar, because the streak counts towards that level
            // alone.
            if (card.current) {
                card.fill = clampedFill(progress->currentStreak, required);
            }
        }
        cards.append(card);
    }
    return cards;
}

} // namespace tarvex::academy
