/*
 * Turns one engine state into two views: the full board for the TVs and a smaller standings table
 * for the lane displays. Both list the finalists still in by total and then the eliminated by
 * final rank, through the same two ordering helpers, so they agree on the order. Nothing is kept
 * between calls. The ordering helpers return pointers into the state's entries, so the state must
 * outlive the lists and its entries must not change meanwhile.
 */
#include "competition/finals/finals_tv_board.h"

#include <algorithm>

namespace tarvex::finals
{

namespace
{

bool isBeforeCompetitionShots(FinalsStage stage)
{
    return stage == FinalsStage::setup || stage == FinalsStage::presentation;
}

display_protocol::FinalsLaneShot boardShot(const FinalsLaneShot& shot)
{
    return display_protocol::FinalsLaneShot { shot.s, shot.x, shot.y, shot.d };
}

// The range excludes "to" and is cut to the shots fired: 5 to 10 with 7 fired gives the sixth and
// seventh shot, with 4 fired an empty list.
QList<display_protocol::FinalsLaneShot> boardShots(
    const QList<FinalsLaneShot>& shots, qsizetype from, qsizetype to)
{
    QList<display_protocol::FinalsLaneShot> listed;
    for (qsizetype i = from; i < std::min(to, shots.size()); ++i) {
        listed.append(boardShot(shots[i]));
    }
    return listed;
}

// Picks the shots in progress: sighters before the competition, the shots of the running five-shot
// series, or just the newest single. Other stages, the shoot-off included, give an empty list. A
// null "sighters" means the lane has none.
QList<display_protocol::FinalsLaneShot> currentSeriesShots(const FinalsEngineState& state,
    const FinalsLaneState& entry, const QList<display_protocol::FinalsLaneShot>* sighters)
{
    const qsizetype fired = entry.shots.size();
    switch (state.stage) {
    case FinalsStage::setup:
    case FinalsStage::presentation:
        return sighters != nullptr ? *sighters : QList<display_protocol::FinalsLaneShot> {};
    case FinalsStage::series1:
        return boardShots(entry.shots, 0, 5);
    case FinalsStage::series2:
        return boardShots(entry.shots, 5, 10);
    case FinalsStage::singles:
    case FinalsStage::medalMatch:
        // The shot of an open window is still awaited until the count passes the shot number.
        if (fired <= 10 || (finalsWindowOpen(state) && fired <= state.shotNumber)) {
            // With shot number 12 and the window open, 12 shots fired give an empty list and a
            // thirteenth shows at once; with the window closed the twelfth shows. The first ten
            // shots belong to the two series, so up to there no single exists.
            return {};
        }
        return boardShots(entry.shots, fired - 1, fired);
    default:
        return {};
    }
}

// In a shoot-off the lane's shoot-off shot comes first; a lane for which none is found falls back
// to its last regular shot. A lane without shots gives no value rather than zero.
std::optional<double> lastShotOf(const FinalsEngineState& state, const FinalsLaneState& entry)
{
    if (state.stage == FinalsStage::shootOff && state.shootOff) {
        if (const ShootOffShot* shot = state.shootOff->shotOf(entry.lane)) {
            return shot->s;
        }
    }
    if (entry.shots.isEmpty()) {
        return std::nullopt;
    }
    return entry.shots.last().s;
}

display_protocol::TvFinalsEntry boardRow(const FinalsEngineState& state, const FinalsLaneState& entry,
    bool eliminated, const QHash<int, QList<Json>>& shootOffsByLane, const TvBoardExtras& extras)
{
    display_protocol::TvFinalsEntry row;
    row.name = entry.name;
    row.lane = entry.lane;
    row.cumulative = entry.cumulative;
    row.eliminated = eliminated;
    row.finalRank = entry.finalRank;
    const auto club = extras.clubsByLane.constFind(entry.lane);
    if (club != extras.clubsByLane.constEnd() && !club->isEmpty()) {
        row.club = *club;
    }
    row.shotsFired = static_cast<int>(entry.shots.size());
    row.lastShot = lastShotOf(state, entry);
    if (!eliminated) {
        const auto sighters = extras.sightersByLane.constFind(entry.lane);
        row.seriesShots = currentSeriesShots(
            state, entry, sighters != extras.sightersByLane.constEnd() ? &*sighters : nullptr);
    }
    // A series sum appears once all five of its shots exist: with 7 fired, s1 covers shots 1 to 5
    // and s2 stays unset.
    if (entry.shots.size() >= 5) {
        row.s1 = cumulativeOf(entry.shots.mid(0, 5));
    }
    if (entry.shots.size() >= 10) {
        row.s2 = cumulativeOf(entry.shots.mid(5, 5));
    }
    row.shootOffs = shootOffsByLane.value(entry.lane);
    if (const auto bio = extras.bioByLane.constFind(entry.lane); bio != extras.bioByLane.constEnd()) {
        row.bio = *bio;
    }
    if (const auto window = extras.bioShotByLane.constFind(entry.lane);
        window != extras.bioShotByLane.constEnd()) {
        row.bioShot = *window;
    }
    return row;
}

// Eliminated finalists by final rank; those without one last, each group in entry order.
std::vector<const FinalsLaneState*> eliminatedByRank(const FinalsEngineState& state)
{
    std::vector<const FinalsLaneState*> out;
    for (const FinalsLaneState& entry : state.entries) {
        if (entry.eliminated) {
            out.push_back(&entry);
        }
    }
    // Two unranked entries compare as equal both ways, which keeps this a valid strict ordering
    // and never reads an empty rank.
    std::stable_sort(out.begin(), out.end(), [](const FinalsLaneState* a, const FinalsLaneState* b) {
        if (a->finalRank.has_value() != b->finalRank.has_value()) {
            return a->finalRank.has_value();
        }
        return a->finalRank && *a->finalRank < *b->finalRank;
    });
    return out;
}

// An unset rank never equals a number, so unranked finalists are passed over. The first match
// wins; null means nobody holds the rank.
const FinalsLaneState* finalistRanked(const FinalsEngineState& state, int rank)
{
    for (const FinalsLaneState& entry : state.entries) {
        if (entry.finalRank == rank) {
            return &entry;
        }
    }
    return nullptr;
}

} // namespace

bool finalsWindowOpen(const FinalsEngineState& state)
{
    return !state.isPaused && !state.armedLanes.isEmpty();
}

std::vector<const FinalsLaneState*> finalsStandingsOrder(const FinalsEngineState& state)
{
    std::vector<const FinalsLaneState*> active;
    for (const FinalsLaneState& entry : state.entries) {
        if (!entry.eliminated) {
            active.push_back(&entry);
        }
    }
    // Comparing whole tenths instead of doubles keeps rounding noise from splitting a tie: two
    // totals of 1043 tenths are equal, and the lower start rank goes first.
    std::stable_sort(active.begin(), active.end(), [](const FinalsLaneState* a, const FinalsLaneState* b) {
        const qint64 left = scoreTenths(a->cumulative);
        const qint64 right = scoreTenths(b->cumulative);
        return left != right ? left > right : a->startRank < b->startRank;
    });
    return active;
}

display_protocol::TvFinalsState tvFinalsStateFromEngine(const FinalsEngineState& state,
    const QString& commandLine, const QString& competitionName, int holdSeconds,
    const QHash<int, QList<Json>>& shootOffsByLane, const QString& weapon, const TvBoardExtras& extras)
{
    display_protocol::TvFinalsState board;
    board.v = 2;
    board.stage = storedName(state.stage);
    board.shotNumber = state.shotNumber;
    board.commandLine = commandLine;
    for (const FinalsLaneState* entry : finalsStandingsOrder(state)) {
        board.ranking.append(boardRow(state, *entry, false, shootOffsByLane, extras));
    }
    for (const FinalsLaneState* entry : eliminatedByRank(state)) {
        board.ranking.append(boardRow(state, *entry, true, shootOffsByLane, extras));
    }
    if (state.stage == FinalsStage::shootOff && state.shootOff) {
        board.shootOffLanes = state.shootOff->tiedLanes;
    }
    if (state.stage == FinalsStage::medalMatch) {
        QList<int> duel;
        for (const FinalsLaneState& entry : state.entries) {
            if (!entry.eliminated) {
                duel.append(entry.lane);
            }
        }
        // The duel is set only with exactly two finalists left; with any other number the field
        // stays unset.
        if (duel.size() == 2) {
            board.medalDuel = duel;
        }
    }
    if (state.stage == FinalsStage::complete) {
        const FinalsLaneState* gold = finalistRanked(state, 1);
        const FinalsLaneState* silver = finalistRanked(state, 2);
        // One known medallist is enough: the other's name is then left empty instead of dropping
        // the whole champion value.
        if (gold != nullptr || silver != nullptr) {
            board.champion = display_protocol::TvFinalsChampion { gold != nullptr ? gold->name : QString(),
                silver != nullptr ? silver->name : QString() };
        }
    }
    board.countdown = extras.countdown >= 1 ? extras.countdown : -1;
    board.countdownLabel = extras.countdownLabel;
    // Wider than finalsWindowOpen: during the presentation, sighting that is not yet closed also
    // counts as open, with no lane armed. A pause closes both.
    board.windowOpen = !state.isPaused
        && (!state.armedLanes.isEmpty()
            || (state.stage == FinalsStage::presentation && !state.sightingClosed));
    board.sightingClosed = state.sightingClosed;
    board.weapon = weapon;
    board.competitionName = competitionName;
    board.holdSeconds = holdSeconds;
    return board;
}

Json laneFinalsStandings(const FinalsEngineState& state)
{
    const bool anyShot = std::any_of(state.entries.cbegin(), state.entries.cend(),
        [](const FinalsLaneState& entry) { return !entry.shots.isEmpty(); });
    // Without a shot the order would rest on start rank alone, so no table is given yet; an
    // aborted final gets the same empty table even if shots were fired.
    if (isBeforeCompetitionShots(state.stage) || state.stage == FinalsStage::aborted || !anyShot) {
        return Json { { "betweenSeries", true }, { "entries", Json::array() } };
    }
    Json entries = Json::array();
    int rank = 0;
    // The place is a running count, so equal totals still get different ranks: a tie for second is
    // listed as 2 and 3, by start rank.
    for (const FinalsLaneState* entry : finalsStandingsOrder(state)) {
        entries.push_back(Json { { "rank", ++rank }, { "lane", entry->lane }, { "name", entry->name },
            { "score", entry->cumulative }, { "eliminated", false } });
    }
    for (const FinalsLaneState* entry : eliminatedByRank(state)) {
        // An eliminated finalist without a final rank is left out here, although the TV board
        // still lists that row with its rank unset.
        if (entry->finalRank) {
            entries.push_back(Json { { "rank", *entry->finalRank }, { "lane", entry->lane },
                { "name", entry->name }, { "score", entry->cumulative }, { "eliminated", true } });
        }
    }
    return Json { { "betweenSeries", !finalsWindowOpen(state) }, { "entries", std::move(entries) } };
}

Json boardShootOffMap(const Json& row)
{
    // A missing value becomes null, so these three keys are present in the map whatever the row
    // holds.
    const auto valueOr = [&row](const char* key) {
        const auto found = row.find(key);
        return found != row.end() ? *found : Json(nullptr);
    };
    Json map { { "afterShot", valueOr("afterShot") }, { "round", valueOr("round") },
        { "score", valueOr("score") } };
    // Coordinates are treated the other way round: a missing or null one leaves its key out.
    for (const char* key : { "x", "y" }) {
        const auto found = row.find(key);
        if (found != row.end() && !found->is_null()) {
            map[key] = *found;
        }
    }
    return map;
}

} // namespace tarvex::finals
