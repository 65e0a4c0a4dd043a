/*
 * Turns lane state into live result payloads and hands them to the publisher behind m_live. For a
 * shot, the lane is first cut back to how it stood at that shot; a leaderboard entry and a lane
 * shot are then pushed from the cut state. Republishing a lane and refreshing after a correction
 * both go through this per-shot path. A loaded relay is announced in four steps, each with its own
 * catch block, so one failing does not skip the next. Standard exceptions from the pushes are
 * logged and dropped, so the caller carries on.
 */
#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "range/controller/controller_service.h"
#include "range/controller/lane_manager.h"
#include "range/controller/lane_series.h"
#include "training/decimal_score.h"
#include "training/match_mode_titles.h"

#include <QSet>

#include <array>
#include <stdexcept>

namespace tarvex::range
{

namespace
{

// The enum's numeric value is the index, so the labels must stay in the order of
// ParticipantCategory. A value outside the table gives an empty string: 10 is not below the size
// of 10, and a negative value becomes a huge index in the cast.
QString liveCategoryLabel(competition::ParticipantCategory category)
{
    static const std::array<const char*, 10> labels { "Senior", "Junior", "Youth", "Sub Youth", "Masters",
        "Senior Masters", "Super Masters", "Para", "Deaf", "Services" };
    const auto index = static_cast<std::size_t>(category);
    return index < labels.size() ? QString::fromLatin1(labels[index]) : QString();
}

// Series without shots are left out, so the array can be shorter than lane.series. A lane with no
// shots gives an empty array, not null.
Json liveSeriesEntries(const LaneState& lane)
{
    Json series = Json::array();
    for (const SeriesPtr& one : lane.series) {
        if (!one->shots.isEmpty()) {
            series.push_back(Json { { "score", one->decimalTotalScore }, { "scoreInt", one->totalScore } });
        }
    }
    return series;
}

// The shot is recognised by its values, compared exactly and without tolerance, so it must carry
// the same timestamp, position and score as the one on the lane.
std::optional<std::size_t> positionOfShot(const ShotList& shots, const training::Shot& shot)
{
    // Searching from the end returns the newest match if two shots are equal. The index is tested
    // before it is decremented, so an empty list ends the loop at once instead of wrapping below
    // zero.
    for (std::size_t i = shots.size(); i-- > 0;) {
        const training::Shot& one = shots[i];
        if (one.timestamp == shot.timestamp && one.x == shot.x && one.y == shot.y
            && one.decimalScore == shot.decimalScore) {
            return i;
        }
    }
    return std::nullopt;
}

// Shots committed together are handed on once all of them are on the lane; each is published with
// the lane as it stood right after it, so every shot keeps its own number and nodes.
LaneState laneAsOfShot(const LaneState& lane, const training::Shot& shot, bool isSighting)
{
    const ShotList& shots = isSighting ? lane.sightingShots : lane.matchShots;
    const std::optional<std::size_t> position = positionOfShot(shots, shot);
    // For the newest shot the lane already stands as wanted, and for a shot not found there is
    // nothing to cut at; both return the lane with its own totals.
    if (!position || *position + 1 == shots.size()) {
        return lane;
    }
    // The end iterator is exclusive, hence the + 1: a shot at position 4 keeps the first five
    // shots.
    std::vector<training::Shot> upTo(shots.begin(), shots.begin() + *position + 1);
    LaneState state = lane;
    // Only the sighter list is cut here. The match shots, totals and series stay as the lane has
    // them.
    if (isSighting) {
        state.sightingShots = ShotList(std::move(upTo));
        return state;
    }
    // The match totals are summed again from the kept shots. Two shots with decimal scores 10.4
    // and 9.8 and scores 10 and 9 give 20.2 and 19.
    double total = 0;
    qint64 integer = 0;
    for (const training::Shot& one : upTo) {
        total += one.decimalScore;
        integer += one.score;
    }
    state.totalScore = training::decimalTotalInTenths(total);
    state.totalScoreInt = integer;
    state.matchShotCount = static_cast<qint64>(upTo.size());
    // The count and the series must be taken from upTo before the move into matchShots below,
    // which leaves it without defined contents.
    state.series = rebuildSeries(upTo, lane.eventType, lane.sessionType);
    state.matchShots = ShotList(std::move(upTo));
    return state;
}

} // namespace

// Publishes one shot that is already on the lane. Does nothing without a publisher, with
// publishing disabled, or for a lane without a record; callers such as refreshAfterCorrection rely
// on that check.
void ControllerService::pushLaneToLive(int lane, const training::Shot& shot, bool isSighting)
{
    const LaneState* current = m_lanes.lanePointer(lane);
    if (m_live == nullptr || !m_live->isLivePublishingEnabled() || current == nullptr) {
        return;
    }
    const LaneState asOf = laneAsOfShot(*current, shot, isSighting);
    const LaneState* state = &asOf;
    try {
        const Assignment* assignment = m_competition.active ? m_competition.assignmentForLane(lane) : nullptr;
        const std::optional<competition::CompEvent> event = getLaneContext(lane);
        const players::Player* shooter = state->shooter.get();
        // Counted over the match shots even when a sighter is being published; the sighter's own
        // flag goes out separately as isInnerTen.
        int innerTens = 0;
        for (const training::Shot& one : state->matchShots) {
            innerTens += one.isInnerTen ? 1 : 0;
        }
        const int matchShots = static_cast<int>(state->matchShotCount);
        // Without an event for the lane, 60 planned shots are reported.
        const int planned = event ? training::plannedShotCount(event->matchType) : 60;
        const Json series = liveSeriesEntries(*state);
        const QString eventLabel = event ? training::eventShortName(event->eventType) : QString();
        const int relayNumber = m_competition.relay ? m_competition.relay->relayNumber : 1;
        // Missing texts go out as empty strings and a missing bib number as null, so the keys are
        // the same for each shot. A shooter without an id is published under the lane instead, for
        // example "lane_7".
        m_live->pushLeaderboardEntry(Json {
            { "bibNumber", assignment && assignment->bibNumber ? Json(*assignment->bibNumber) : Json() },
            { "category", event ? liveCategoryLabel(event->participantCategory) : QString() },
            { "club", shooter ? shooter->club.value_or(QString()) : QString() },
            { "district", shooter ? shooter->district.value_or(QString()) : QString() },
            { "event", eventLabel }, { "shotScore", shot.decimalScore }, { "x", shot.x }, { "y", shot.y },
            { "totalScore", state->totalScore }, { "totalScoreInt", state->totalScoreInt },
            { "state", shooter ? shooter->state.value_or(QString()) : QString() },
            { "plannedShots", planned }, { "matchShotCount", matchShots },
            { "name", m_competition.publishedShooterName(lane, shooter ? shooter->name : QString()) },
            { "playerId",
                shooter && !shooter->id.isEmpty() ? shooter->id : QStringLiteral("lane_%1").arg(lane) },
            { "series", series }, { "ruleSet", event ? training::valueName(event->ruleSet) : QString() },
            { "relayNumber", relayNumber },
            { "matchNumber", event ? event->matchNumber.value_or(QString()) : QString() }, { "lane", lane },
            { "isSighting", isSighting }, { "isInnerTen", shot.isInnerTen }, { "innerTenCount", innerTens },
            { "gender",
                event ? (event->gender == competition::Gender::men ? QStringLiteral("Men")
                                                                   : QStringLiteral("Women"))
                      : QString() } });
        // The sign tells sighters from match shots: the third sighter is numbered -3, the third
        // match shot 3. This works for older shots too, because the counts come from the cut
        // state.
        const int shotNumber = isSighting ? -static_cast<int>(state->sightingShots.size()) : matchShots;
        m_live->pushLaneShot(Json { { "isInnerTen", shot.isInnerTen }, { "isSighting", isSighting },
            { "lane", lane }, { "seriesCount", static_cast<int>(state->series.size()) },
            { "shotNumber", shotNumber }, { "decimalScore", shot.decimalScore },
            { "score", static_cast<double>(shot.score) }, { "x", shot.x }, { "y", shot.y } });
    } catch (const std::exception& error) {
        debugPrint(QStringLiteral("[ControllerService] Firebase push error (ignored): ") + errorText(error));
    }
}

// Replays the lane shot by shot, sighters first and then match shots, so if there are match shots
// the last leaderboard entry pushed is that of the newest one.
void ControllerService::republishLane(int lane)
{
    const LaneState* state = m_lanes.lanePointer(lane);
    if (m_live == nullptr || !m_live->isLivePublishingEnabled() || state == nullptr) {
        return;
    }
    // Copies: each push reads the lane again.
    const ShotList sighters = state->sightingShots;
    const ShotList match = state->matchShots;
    for (const training::Shot& shot : sighters) {
        pushLaneToLive(lane, shot, true);
    }
    for (const training::Shot& shot : match) {
        pushLaneToLive(lane, shot, false);
    }
}

// Needs an active, loaded competition. The event is declared before the relay and its shooters are
// pushed, and the full site sync comes last.
void ControllerService::publishRelayHandOffs()
{
    if (m_live == nullptr || !m_live->isLivePublishingEnabled() || !m_competition.active
        || !m_competition.competition) {
        return;
    }
    const competition::Competition& comp = *m_competition.competition;
    // 0 stands for no relay here, and the completed count below relies on it.
    const int relayNumber = m_competition.relay ? m_competition.relay->relayNumber : 0;
    const int shooters = static_cast<int>(m_competition.assignments.size());
    try {
        if (m_competition.event) {
            // The last argument is true only for relay 1. The other event types declared below
            // pass false even then.
            m_live->setActiveCompetition(*m_competition.event, comp, shooters, relayNumber == 1);
            // A mixed relay declares each other event type once.
            QSet<training::EventType> declaredTypes { m_competition.event->eventType };
            for (const competition::CompEvent& event : std::as_const(m_competition.laneCompEvents)) {
                if (declaredTypes.contains(event.eventType)) {
                    continue;
                }
                declaredTypes.insert(event.eventType);
                m_live->setActiveCompetition(event, comp, shooters, false);
            }
        }
    } catch (const std::exception& error) {
        debugPrint(QStringLiteral("[ControllerService] Firebase init error (ignored): ") + errorText(error));
    }
    try {
        if (m_competition.relay) {
            const QString relayEvent
                = m_competition.relayEvent ? training::eventShortName(*m_competition.relayEvent) : QString();
            m_live->pushRelayStarted(Json { { "event", relayEvent }, { "relayId", m_competition.relay->id },
                { "relayNumber", relayNumber } });
            for (const Assignment& assignment : std::as_const(m_competition.assignments)) {
                const int lane = assignment.laneNumber;
                const LaneState* state = m_lanes.lanePointer(lane);
                const players::Player* shooter = state != nullptr ? state->shooter.get() : nullptr;
                // A lane with its own event publishes that one; other lanes fall back to the
                // relay's event, which may be an empty string.
                const auto own = m_competition.laneEvents.constFind(lane);
                m_live->pushLaneShooter(Json {
                    { "bibNumber", assignment.bibNumber ? Json(*assignment.bibNumber) : Json() },
                    { "district", shooter ? shooter->district.value_or(QString()) : QString() },
                    { "state", shooter ? shooter->state.value_or(QString()) : QString() },
                    { "event",
                        own != m_competition.laneEvents.constEnd() ? training::eventShortName(*own)
                                                                   : relayEvent },
                    { "lane", lane }, { "relayNumber", relayNumber }, { "playerId", assignment.playerId },
                    { "name",
                        m_competition.publishedShooterName(lane, shooter ? shooter->name : QString()) } });
            }
        }
    } catch (const std::exception& error) {
        debugPrint(
            QStringLiteral("[ControllerService] Firebase relay start error (ignored): ") + errorText(error));
    }
    try {
        // The relays before this one count as completed: relay 3 reports 2, and no relay reports 0
        // rather than -1.
        m_live->pushCompetitionStats(Json { { "completedRelays", relayNumber > 0 ? relayNumber - 1 : 0 },
            { "totalRelays", m_competition.relayCount }, { "totalShooters", shooters } });
    } catch (const std::exception& error) {
        debugPrint(QStringLiteral("[ControllerService] Firebase stats error (ignored): ") + errorText(error));
    }
    try {
        m_live->syncCompetitionFull(comp.id);
        m_live->backfillResults(comp.id);
    } catch (const std::exception& error) {
        debugPrint(
            QStringLiteral("[ControllerService] Auto webapp publish error (ignored): ") + errorText(error));
    }
}

// Publishes only the newest match shot of each assigned lane, since its leaderboard entry carries
// the corrected totals and series. The scoreboard is refreshed even without an active competition.
// Lanes without match shots are skipped, as back() needs a non-empty list.
void ControllerService::refreshAfterCorrection()
{
    refreshScoreboard();
    if (!m_competition.active) {
        return;
    }
    for (const Assignment& assignment : std::as_const(m_competition.assignments)) {
        const LaneState* lane = m_lanes.lanePointer(assignment.laneNumber);
        if (lane != nullptr && !lane->matchShots.empty()) {
            pushLaneToLive(assignment.laneNumber, lane->matchShots.back(), false);
        }
    }
}

} // namespace tarvex::range
