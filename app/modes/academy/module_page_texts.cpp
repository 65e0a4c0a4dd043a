/*
 * Computes the figures and sentences of the training-module pages from plain values, with rounding
 * and range limits decided here and not in the views. The current time is passed in as an
 * argument, and the requirement lines take their limits from the challenge rules for the given
 * event.
 */
#include "modes/academy/module_page_texts.h"

#include "modes/challenges/spread_trainer/tx_spread_session.h"
#include "modes/challenges/spread_trainer/tx_trainer_session.h"

#include <cmath>

namespace tarvex::academy
{

ModulePageClock systemModulePageClock()
{
    return [] { return QDateTime::currentDateTime(); };
}

QString relativeDateText(const QDateTime& date, const QDateTime& now)
{
    // Counts full spans of 24 hours, not calendar days: 47 hours give 1 and read "Yesterday".
    const qint64 days = date.secsTo(now) / (24 * 60 * 60);
    if (days <= 0) {
        return QStringLiteral("Today");
    }
    if (days == 1) {
        return QStringLiteral("Yesterday");
    }
    if (days < 7) {
        return QString::number(days) + QStringLiteral(" days ago");
    }
    // Weeks are cut to whole ones, so 13 days are still "1 week ago" and 29 days "4 weeks ago".
    // From 30 days on, months of 30 days apply: 59 days read "1 month ago".
    if (days < 30) {
        const qint64 weeks = days / 7;
        return (weeks == 1 ? QStringLiteral("1 week") : QString::number(weeks) + QStringLiteral(" weeks"))
            + QStringLiteral(" ago");
    }
    const qint64 months = days / 30;
    return (months == 1 ? QStringLiteral("1 month") : QString::number(months) + QStringLiteral(" months"))
        + QStringLiteral(" ago");
}

QString moduleWinRateText(int wins, int sessions)
{
    // 100.0 makes the whole expression floating-point; 3 wins in 7 sessions give 42.86, rounded to
    // 43.
    const double rate = sessions > 0 ? 100.0 * wins / sessions : 0.0;
    return QString::number(static_cast<qint64>(std::llround(rate))) + QLatin1Char('%');
}

std::optional<MotivationSign> personalBestMotivationSign(int best, int current)
{
    // The tests run from closest to farthest, because a streak one short of a long record also
    // passes the 0.7 test. For a best of 10, a streak of 9 gives the dumbbell, 8 the target and 7
    // nothing, as the limit itself does not count.
    if (best == current) {
        return MotivationSign::flame;
    }
    if (best == current + 1) {
        return MotivationSign::dumbbell;
    }
    if (current > 0.7 * best) {
        return MotivationSign::target;
    }
    return std::nullopt;
}

std::optional<QString> personalBestMotivation(int best, int current)
{
    // The sentence follows from the sign, so the two cannot disagree.
    const std::optional<MotivationSign> sign = personalBestMotivationSign(best, current);
    if (!sign) {
        return std::nullopt;
    }
    switch (*sign) {
    case MotivationSign::flame:
        return QStringLiteral("You're at your personal best!");
    case MotivationSign::dumbbell:
        return QStringLiteral("One win away from tying your record!");
    case MotivationSign::target:
        return QStringLiteral("Approaching your personal best!");
    }
    return std::nullopt;
}

// stagePosition is cast straight to the stage, so it must be a valid ladder position. A heading is
// set only where dual criteria exist for the stage and event; otherwise the single shot minimum
// stands alone.
RequirementLines challengerRequirement(int stagePosition, training::EventType event)
{
    const auto stage = static_cast<modes::TXTrainerStage>(stagePosition);
    RequirementLines requirement;
    if (const std::optional<modes::ChampionCriteria> criteria = modes::championCriteriaFor(stage, event)) {
        requirement.heading = QStringLiteral("Dual Criteria Requirements:");
        requirement.lines
            = { QStringLiteral("Every shot \u2265") + criteria->formatValue(criteria->minPerShot),
                  QStringLiteral("Total score \u2265") + criteria->formatValue(criteria->minTotal) };
        return requirement;
    }
    requirement.lines = { QStringLiteral("Every shot \u2265")
        + QString::number(modes::shotMinimumFor(event, stage), 'f', 1) };
    return requirement;
}

QString spreadRequirementLine(int stagePosition, training::EventType event)
{
    const double threshold
        = modes::spreadThresholdTable(event, static_cast<modes::TXSpreadStage>(stagePosition));
    // Rounds as the certificate text does for these positive limits: 3.5 shows as 4.
    return QStringLiteral("Max spread: ") + QString::number(static_cast<qint64>(std::llround(threshold)))
        + QStringLiteral("mm | 6/6 series to pass");
}

QString oneDecimalText(double value)
{
    // Sums of tenths carry binary noise (10.25 may be 10.2499999); a nudge of far less than a tenth
    // puts an exact half on its side.
    const double tenths = std::round(value * 10.0 + std::copysign(1e-7, value));
    return QString::number(tenths / 10.0, 'f', 1);
}

} // namespace tarvex::academy
