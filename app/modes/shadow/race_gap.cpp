/*
 * Turns the two running totals of a race into what a gap bar shows. The overloads taking a race
 * read its totals and pass them to the ones taking numbers, which set the decimals, the rule for
 * level and the full-bar gap before gapOf builds the result. The texts are formatted only on
 * request, from the unrounded totals.
 */
#include "modes/shadow/race_gap.h"

#include "modes/shadow/shadow_finals.h"
#include "modes/shadow/shadow_match.h"

#include <algorithm>
#include <cmath>

namespace tarvex::shadow
{

namespace
{

RaceGap gapOf(double user, double opponent, int decimals, bool level, double fullAt)
{
    RaceGap gap;
    gap.userTotal = user;
    gap.opponentTotal = opponent;
    gap.decimals = decimals;
    const double difference = user - opponent;
    gap.status = level ? RaceGap::Status::level
        : difference > 0 ? RaceGap::Status::ahead
                         : RaceGap::Status::behind;
    // The share is capped at a full bar: with fullAt 5, a gap of 2.5 gives 0.5 and a gap of 8
    // gives 1.
    gap.fill = level ? 0.0 : std::clamp(std::abs(difference) / fullAt, 0.0, 1.0);
    return gap;
}

} // namespace

QString roundedText(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    const double rounded = std::round(value * scale) / scale;
    return QString::number(rounded == 0.0 ? 0.0 : rounded, 'f', decimals);
}

QString RaceGap::userText() const
{
    return roundedText(userTotal, decimals);
}

QString RaceGap::opponentText() const
{
    return roundedText(opponentTotal, decimals);
}

QString RaceGap::statusText() const
{
    if (status == Status::level) {
        return QStringLiteral("= TIED");
    }
    const bool ahead = status == Status::ahead;
    return (ahead ? QStringLiteral("▲ ") : QStringLiteral("▼ ")) + roundedText(std::abs(userTotal - opponentTotal), decimals)
        + (ahead ? QStringLiteral(" ahead") : QStringLiteral(" behind"));
}

RaceGap shadowFinalsGap(double userTotal, double opponentTotal)
{
    // The limit matches the one-decimal text: a gap of 0.04 would read "0.0 ahead", so it counts
    // as level.
    return gapOf(userTotal, opponentTotal, 1, std::abs(userTotal - opponentTotal) < 0.05, 5.0);
}

RaceGap shadowMatchGap(double userTotal, double opponentTotal, bool integerScoring)
{
    return gapOf(userTotal, opponentTotal, integerScoring ? 0 : 1, userTotal - opponentTotal == 0.0, 20.0);
}

RaceGap shadowFinalsGap(const ShadowFinals& race)
{
    return shadowFinalsGap(race.userTotal(), race.opponentTotal());
}

RaceGap shadowMatchGap(const ShadowMatch& race)
{
    return shadowMatchGap(race.userTotal(), race.opponentTotal(), race.isIntegerScoring());
}

} // namespace tarvex::shadow
