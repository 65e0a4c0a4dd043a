/*
 * Builds lanes for report tests from plain numbers. One helper turns lists of decimal scores into
 * shots and the totals that go with them; the other makes such a list by repeating one score.
 */
#pragma once

#include "range/controller/lane_state.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace tarvex::reports::test
{

// A finished practice lane: the decimal scores of its match shots (the integer score is the
// decimal one cut down; 10.3 and up count as inner tens) and of its sighters.
inline range::LaneState practiceLane(qint64 number, std::optional<QString> shooter,
    std::optional<training::EventType> event, std::optional<range::SessionType> session,
    const QList<double>& match, const QList<double>& sighters = {}, bool decimal = true)
{
    range::LaneState lane = range::LaneState::forLane(number);
    // The id follows the lane number, so lane 3 gets p3. Without a name, the shooter stays as
    // forLane left it.
    if (shooter) {
        auto player = std::make_shared<players::Player>();
        player->id = QStringLiteral("p%1").arg(number);
        player->name = *shooter;
        lane.shooter = player;
    }
    lane.eventType = event;
    lane.sessionType = session;
    lane.useDecimal = decimal;
    const auto shots = [](const QList<double>& scores, training::ShotType type) {
        std::vector<training::Shot> list;
        for (double score : scores) {
            training::Shot shot;
            shot.decimalScore = score;
            shot.score = static_cast<int>(score);
            shot.isInnerTen = score >= 10.3;
            shot.type = type;
            list.push_back(shot);
        }
        return list;
    };
    lane.matchShots = range::ShotList(shots(match, training::ShotType::match));
    lane.sightingShots = range::ShotList(shots(sighters, training::ShotType::sighting));
    lane.matchShotCount = match.size();
    // Each shot is cut down before it is added to the integer total: two shots of 10.9 give 21.8
    // and 20, not 21. Sighters count in neither total.
    for (double score : match) {
        lane.totalScore += score;
        lane.totalScoreInt += static_cast<int>(score);
    }
    // Adding tenths in binary drifts, so the sum is rounded back to one decimal.
    lane.totalScore = qRound(lane.totalScore * 10.0) / 10.0;
    return lane;
}

inline QList<double> repeated(double score, int count)
{
    // Parentheses pick the count-and-value constructor; braces would select the one that takes a
    // list of elements.
    return QList<double>(count, score);
}

} // namespace tarvex::reports::test
