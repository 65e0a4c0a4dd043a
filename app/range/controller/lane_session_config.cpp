/*
 * Builds the session description for a tablet from one lane's record and the competition around
 * it. laneSessionConfig copies the shooter, derives the event fields from the training rules, and
 * takes shot count and durations from a fixed table row chosen by session type. Competition
 * details are laid over that last, each only where the context has them. It reads both arguments
 * and changes neither.
 */
#include "range/controller/lane_session_config.h"

#include "training/event_rules.h"
#include "training/event_type.h"

#include <array>

namespace tarvex::range
{

namespace
{

// A final has no fixed count for the tablet: its stages and eliminations decide when a lane stops,
// so, as in practice, the count is open (999).
struct SessionRow {
    const char* type;
    const char* name;
    int totalShots;
    int sightingSeconds;
    int matchSeconds;
};

// Indexed by the numeric value of SessionType, so the rows must keep that enum's order. Durations
// are in seconds: match60 has 900 (15 minutes) of sighting and 4500 (75 minutes) of match.
constexpr std::array<SessionRow, 4> kSessionRows { SessionRow { "practice", "Unlimited", 999, 0, 86400 },
    SessionRow { "match40", "40-Shot", 40, 900, 3000 }, SessionRow { "match60", "60-Shot", 60, 900, 4500 },
    SessionRow { "finals", "Finals", 999, 300, 2700 } };

// Indexed by the numeric value of EventType; a reordered enum needs the same reordering here.
constexpr std::array<const char*, 9> kTargetTypes { "airPistol", "airRifle", "custom", "custom", "custom",
    "custom", "smallbore", "smallbore", "custom" };

} // namespace

QString phaseText(training::MatchPhase phase)
{
    return training::valueName(phase).toUpper();
}

std::optional<target::SessionConfigMessage> laneSessionConfig(
    const LaneState& lane, const CompetitionContext& competition)
{
    // Guards the dereferences of shooter, eventType and sessionType below.
    if (!lane.isConfigured()) {
        return std::nullopt;
    }
    target::SessionConfigMessage config;
    config.shooter.id = lane.shooter->id;
    config.shooter.name = lane.shooter->name;
    config.shooter.club = lane.shooter->club;
    config.shooter.district = lane.shooter->district;
    config.shooter.state = lane.shooter->state;
    // The bib number needs an active competition, an assignment for this lane and a number in it;
    // otherwise the field keeps its initial value.
    if (competition.active) {
        if (const Assignment* assignment = competition.assignmentForLane(static_cast<int>(lane.lane))) {
            if (assignment->bibNumber) {
                config.shooter.bibNumber = QString::number(*assignment->bibNumber);
            }
        }
    }
    const training::EventType event = *lane.eventType;
    const auto eventIndex = static_cast<std::size_t>(event);
    config.event.type = training::valueName(event);
    config.event.name = training::eventFullName(event);
    config.event.distance = training::eventDistanceMetres(event);
    // An event value beyond the table falls back to entry 1, "airRifle", instead of reading past
    // the end.
    config.event.targetType
        = QString::fromLatin1(kTargetTypes[eventIndex < kTargetTypes.size() ? eventIndex : 1]);
    const auto sessionIndex = static_cast<std::size_t>(*lane.sessionType);
    // An unknown session value falls back to row 2, "match60".
    const SessionRow& row = kSessionRows[sessionIndex < kSessionRows.size() ? sessionIndex : 2];
    config.session.type = QString::fromLatin1(row.type);
    config.session.name = QString::fromLatin1(row.name);
    config.session.totalShots = row.totalShots;
    config.session.shotsPerSeries = training::shotsPerSeriesForEvent(event);
    config.session.sightingDuration = row.sightingSeconds;
    config.session.matchDuration = row.matchSeconds;
    config.isCompetition = competition.active;
    // Name, decimal setting and relay number depend on the context holding them, not on its active
    // flag, so they can be filled while isCompetition is false.
    if (competition.competition) {
        config.competitionName = competition.competition->name;
        config.useDecimalScoringForAR = competition.competition->useDecimalScoringForAR;
    }
    if (competition.relay) {
        config.relayNumber = competition.relay->relayNumber;
    }
    // The tablet applies the national decimal rule only when it is told the lane shoots under it.
    if (const std::optional<competition::CompEvent> laneEvent
        = competition.eventForLane(static_cast<int>(lane.lane))) {
        // Set from the rule set of this lane's own event, not of the competition as a whole.
        config.isNationalRules = laneEvent->ruleSet == competition::RuleSet::nr;
    }
    return config;
}

} // namespace tarvex::range
