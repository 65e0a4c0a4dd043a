/*
 * Works out the contents of a lane's settings sections and of the competitor card, from the
 * session types and events on offer to the scoring summary. The functions do not depend on each
 * other, read only their arguments and return new values. Applying a result is left to the caller,
 * as with the lane that laneWithoutShooter hands back.
 */
#include "range/lane_tools/lane_session_settings.h"

#include "competition/competition_labels.h"
#include "range/controller/lane_labels.h"
#include "range/lane_tools/lane_detail_view.h"
#include "range/lanes/range_type_events.h"
#include "training/match_mode_titles.h"

namespace tarvex::range
{

QList<SessionTypeChip> sessionTypeChips()
{
    return {
        { SessionType::unlimited, QStringLiteral("Unlimited"), QStringLiteral("No limit") },
        { SessionType::match40, QStringLiteral("40-Shot"), QStringLiteral("40 shots") },
        { SessionType::match60, QStringLiteral("60-Shot"), QStringLiteral("60 shots") },
        { SessionType::finals, QStringLiteral("Finals"), QStringLiteral("No limit") },
    };
}

// A missing range is settled before the device is looked at; a missing device leaves the range's
// events unfiltered.
QList<training::EventType> laneEventChoices(
    std::optional<shell::RangeType> range, const target::DeviceInfoPtr& device)
{
    if (!range) {
        return { training::EventType::airPistol10m, training::EventType::airRifle10m };
    }
    const QList<training::EventType> events = eventsForRangeType(*range);
    if (!device) {
        return events;
    }
    const target::TargetModel model = device->targetModel();
    // An empty list means that the target cannot serve this range, such as a model3 target on a 25
    // m range.
    if (!modelSupportsDistance(model, shell::rangeDistanceMetres(*range))) {
        return {};
    }
    if (model != target::TargetModel::model3) {
        return events;
    }
    QList<training::EventType> rifle;
    for (training::EventType event : events) {
        if (event == training::EventType::rifleProne50m || event == training::EventType::rifle3P50m) {
            rifle.append(event);
        }
    }
    return rifle;
}

// The text is matched anywhere in the name and is not trimmed, so a trailing space counts as part
// of the search.
QList<players::Player> filterPlayers(const QList<players::Player>& all, const QString& text)
{
    if (text.isEmpty()) {
        return all;
    }
    const QString wanted = text.toLower();
    QList<players::Player> found;
    for (const players::Player& player : all) {
        if (player.name.toLower().contains(wanted)) {
            found.append(player);
        }
    }
    return found;
}

// Starts from a fresh lane and copies the few fields that stay, so a field added to LaneState is
// dropped here unless it is copied too.
LaneState laneWithoutShooter(const LaneState& lane)
{
    LaneState fresh = LaneState::forLane(lane.lane);
    fresh.targetIp = lane.targetIp;
    fresh.targetPort = lane.targetPort;
    fresh.deviceInfo = lane.deviceInfo;
    fresh.connected = lane.connected;
    fresh.eventType = lane.eventType;
    fresh.sessionType = lane.sessionType;
    return fresh;
}

ScoringSummary scoringSummary(const LaneState& lane)
{
    ScoringSummary summary;
    summary.badge = lane.useDecimal ? QStringLiteral("Decimal") : QStringLiteral("Integer");
    summary.total = totalLabel(lane);
    summary.lastShot = lastShotLabel(lane);
    // Goes by the decimal score even when the badge says Integer; the empty test has to come
    // before back().
    summary.lastShotHighlighted = !lane.matchShots.empty() && lane.matchShots.back().decimalScore >= 10.0;
    // 12 match shots read 12/60 or 12/40 in a fixed-length session, and 12 shots in unlimited and
    // finals.
    summary.shots = QStringLiteral("%1").arg(lane.matchShotCount);
    if (lane.sessionType == SessionType::match60) {
        summary.shots += QStringLiteral("/60");
    } else if (lane.sessionType == SessionType::match40) {
        summary.shots += QStringLiteral("/40");
    } else {
        summary.shots += QStringLiteral(" shots");
    }
    if (!lane.sightingShots.empty()) {
        summary.sighting = QStringLiteral("%1 shots").arg(lane.sightingShots.size());
    }
    return summary;
}

CompetitorCardView competitorCard(const LaneState& lane, const CompetitionContext& context)
{
    CompetitorCardView card;
    if (const Assignment* assignment = context.assignmentForLane(static_cast<int>(lane.lane));
        assignment && assignment->bibNumber) {
        card.bib = QStringLiteral("#%1").arg(*assignment->bibNumber);
    }
    card.name = lane.shooter ? lane.shooter->name : QStringLiteral("No shooter");
    if (lane.shooter) {
        QStringList region;
        // Joining only the non-empty parts leaves no stray separator when one of them is missing.
        for (const std::optional<QString>& part : { lane.shooter->district, lane.shooter->state }) {
            if (part && !part->isEmpty()) {
                region.append(*part);
            }
        }
        card.region = region.join(QStringLiteral(" | "));
    }
    if (context.event) {
        const competition::CompEvent& event = *context.event;
        card.chips.append(competition::compEventShortLabel(event));
        card.chips.append(
            event.ruleSet == competition::RuleSet::nr ? QStringLiteral("NR") : QStringLiteral("ISSF"));
        // The match number is optional, so an event gives three or four chips, with the match type
        // last.
        if (event.matchNumber) {
            card.chips.append(*event.matchNumber);
        }
        card.chips.append(training::matchModeTitle(event.matchType));
    }
    // Sighters alone do not offer a transfer once the session is inactive.
    card.transferOffered = lane.isSessionActive || !lane.matchShots.empty();
    return card;
}

} // namespace tarvex::range
