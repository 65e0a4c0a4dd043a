/*
 * Builds a ready ShadowFinalsResult for tests from a margin and an opponent name. Totals, outcome
 * flags and stage results follow from the margin, while the shots form a fixed pattern, so equal
 * arguments give equal results.
 */
#pragma once

#include "modes/records/shadow_finals_result.h"

namespace tarvex::mode_records::fixtures
{

// A finished race of 24 shots a side: the user 10.4 a shot, the medalist 10.4 except one shot,
// so the margin is the given one.
inline mode_records::ShadowFinalsResult sampleShadowResult(double margin, const QString& opponentName)
{
    mode_records::ShadowFinalsResult result;
    result.userName = QStringLiteral("Tom Quill");
    result.userNation = QStringLiteral("NZL");
    result.opponent.name = opponentName;
    result.opponent.nation = QStringLiteral("NOR");
    result.opponent.competition = QStringLiteral("東京エアライフル記念大会");
    result.opponent.city = QStringLiteral("Tokyo");
    result.opponent.country = QStringLiteral("Japan");
    result.opponent.date = QStringLiteral("2021-07-26");
    result.event = training::EventType::airRifle10m;
    result.title = QStringLiteral("10m Air Rifle Finals");
    result.tier = QStringLiteral("international");
    result.userTotal = 249.6;
    result.opponentTotal = 249.6 - margin;
    result.margin = margin;
    // Margins under 0.05 either way are a tie, and isWin depends on this flag. A margin of -0.3
    // gives an opponent total of 249.9, no tie and no win.
    result.isTied = std::abs(margin) < 0.05;
    result.isWin = !result.isTied && margin > 0;
    result.closestMargin = 0.1;
    result.closestMarginShot = 12;
    int shot = 0;
    for (int stage = 0; stage < mode_records::kShadowStageCount; ++stage) {
        QList<training::Shot> user;
        QList<training::Shot> opponent;
        for (int i = 0; i < mode_records::kShadowStageSizes[stage]; ++i, ++shot) {
            training::Shot s;
            s.x = (shot % 5) - 2.0;
            s.y = (shot % 3) - 1.0;
            s.score = 10;
            s.decimalScore = 10.4;
            s.index = shot;
            user.append(s);
            // append stored a copy, so s can be mirrored for the opponent. Its score stays 10.4:
            // the margin enters the totals only.
            s.x = -s.x;
            opponent.append(s);
        }
        const double size = mode_records::kShadowStageSizes[stage];
        // The whole margin falls in stage index 8; the other stages are level.
        result.stageResults.append({ stage, mode_records::kShadowStageSizes[stage], 10.4 * size,
            10.4 * size - (stage == 8 ? margin : 0.0) });
        result.userStageShots.append(user);
        result.opponentStageShots.append(opponent);
    }
    return result;
}

} // namespace tarvex::mode_records::fixtures
