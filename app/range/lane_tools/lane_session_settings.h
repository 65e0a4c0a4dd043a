#pragma once

#include "players/player.h"
#include "range/controller/competition_context.h"
#include "range/controller/lane_state.h"
#include "shell/range_type.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tarvex::range
{

struct SessionTypeChip {
    SessionType type = SessionType::unlimited;
    QString label;
    QString subLabel;
};
// Unlimited, 40-Shot, 60-Shot and Finals, in that order.
QList<SessionTypeChip> sessionTypeChips();

// The events a lane may take: the range's, kept to those its target's model
// serves at the range's distance (a model3 target only the rifle ones); the two
// 10 m events without a range.
QList<training::EventType> laneEventChoices(
    std::optional<shell::RangeType> range, const target::DeviceInfoPtr& device);

// The players whose name holds the text, ignoring case, in their order; all for an empty text.
QList<players::Player> filterPlayers(const QList<players::Player>& all, const QString& text);

// The lane after "Change shooter": only its number, target, device, connection,
// event and session type stay; everything of the shooter's session goes.
LaneState laneWithoutShooter(const LaneState& lane);

struct ScoringSummary {
    // "Decimal" or "Integer".
    QString badge;
    QString total;
    QString lastShot;
    // The last match shot scored 10.0 or more.
    bool lastShotHighlighted = false;
    QString shots;
    // "<n> shots" when the lane has sighters.
    std::optional<QString> sighting;
};
ScoringSummary scoringSummary(const LaneState& lane);

struct CompetitorCardView {
    // "#7" when the lane's assignment has a bib.
    std::optional<QString> bib;
    QString name;
    // District and state, the present ones joined by " | "; empty without either.
    QString region;
    // The event's short label, the rule set, the match number and the match type.
    QStringList chips;
    bool transferOffered = false;
};
CompetitorCardView competitorCard(const LaneState& lane, const CompetitionContext& context);

} // namespace tarvex::range
