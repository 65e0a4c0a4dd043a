/*
 * Turns the state of the lanes into the standings, grid tiles and single-lane data the connected
 * TVs draw, and sends lane displays their positions. A refresh takes each configured lane's row
 * from a cache, adds the shots some screen draws, sorts by score and hands the text pieces to
 * TvSessions. refreshInSlices does the same work over several timer passes: it waits for the pace,
 * fills the cache slice by slice, then makes the boards. Shot and closed-series texts are kept per
 * lane and extended while a list still shares its backing with the version already written.
 */
#include "range/display_link/scoreboard.h"

#include "display_protocol/lane_finals_messages.h"
#include "display_protocol/message_types.h"
#include "display_protocol/tv_board_messages.h"
#include "platform/debug_log.h"
#include "range/controller/lane_manager.h"
#include "range/controller/relay_clock.h"
#include "range/display_link/lane_biometric_status.h"
#include "range/display_link/lane_display_registry.h"
#include "range/display_link/lane_session_object.h"
#include "range/display_link/tv_sessions.h"
#include "range/display_link/ws_server.h"
#include "training/event_type.h"

#include <QDateTime>

#include <algorithm>

namespace tarvex::range
{

namespace
{

// Without a shooter, or with an empty name, lane 7 is shown as "Lane 7".
QString shooterName(const LaneState& lane)
{
    return lane.shooter && !lane.shooter->name.isEmpty() ? lane.shooter->name
                                                         : QStringLiteral("Lane %1").arg(lane.lane);
}

// The order of the tests decides: a paused lane reads "paused" even when its match is complete or
// its session active.
QString statusText(const LaneState& lane)
{
    if (lane.isPaused) {
        return QStringLiteral("paused");
    }
    if (lane.phase == training::MatchPhase::complete) {
        return QStringLiteral("complete");
    }
    return lane.isSessionActive ? QStringLiteral("shooting") : QStringLiteral("waiting");
}

Json laneShotMap(const training::Shot& shot)
{
    return Json { { "x", shot.x }, { "y", shot.y }, { "score", shot.score },
        { "decimalScore", shot.decimalScore }, { "isInnerTen", shot.isInnerTen } };
}

// Here "score" is the decimal value, while laneShotMap puts the integer under that key. A shot
// with score 10 and decimalScore 10.4 gives score 10.4 and scoreInt 10 here, but score 10 and
// decimalScore 10.4 there.
Json seriesShotMap(const training::Shot& shot)
{
    return Json { { "x", shot.x }, { "y", shot.y }, { "score", shot.decimalScore },
        { "scoreInt", shot.score }, { "isInnerTen", shot.isInnerTen } };
}

// One series' entry of "seriesScores"; the leaderboard's carry their durations.
Json seriesEntry(const training::Series& one, bool durations)
{
    Json entry { { "score", one.decimalTotalScore }, { "scoreInt", one.totalScore } };
    if (durations) {
        // A series lacking its start or its end has no duration yet and gets null, not 0.
        entry["durationSecs"]
            = one.startTime && one.endTime ? Json(one.startTime->secsTo(*one.endTime)) : Json(nullptr);
    }
    return entry;
}

// The lane's non-empty series.
Json seriesScores(const LaneState& lane, bool durations)
{
    Json series = Json::array();
    for (const SeriesPtr& one : lane.series) {
        if (!one->shots.isEmpty()) {
            series.push_back(seriesEntry(*one, durations));
        }
    }
    return series;
}

// Rows written in one pass of the loop: a full range's 256 take tens of milliseconds together.
constexpr std::size_t kRowsPerSlice = 32;

} // namespace

Scoreboard::Scoreboard(LaneManager& lanes, const CompetitionContext& competition, WsServer& server,
    std::function<qint64()> nowMs)
    : m_lanes(lanes)
    , m_competition(competition)
    , m_server(server)
    , m_nowMs(std::move(nowMs))
{
    m_sliceTimer.setSingleShot(true);
    // With an interval of 0 the next slice runs on a later pass of the event loop, so other events
    // get their turn between slices.
    m_sliceTimer.setInterval(0);
    QObject::connect(&m_sliceTimer, &QTimer::timeout, &m_sliceTimer, [this] { refreshNextSlice(); });
    m_paceTimer.setSingleShot(true);
    QObject::connect(&m_paceTimer, &QTimer::timeout, &m_paceTimer, [this] { refreshWhenBoardsWanted(); });
}

// The clock passed to the constructor wins; an empty function means system time. Both count
// milliseconds.
qint64 Scoreboard::now() const
{
    return m_nowMs ? m_nowMs() : QDateTime::currentMSecsSinceEpoch();
}

// Collects what decides whether a cached row still fits its lane. Lists are compared by backing
// and size instead of shot by shot, which keeps the check cheap however long they grow. Whatever a
// row shows that can change while all of these stay the same has to join the key, or the old row
// is kept.
Scoreboard::RowKey Scoreboard::keyOf(const LaneState& lane)
{
    RowKey key;
    key.matchBacking = lane.matchShots.backingId();
    key.matchSize = lane.matchShots.size();
    key.sightingBacking = lane.sightingShots.backingId();
    key.sightingSize = lane.sightingShots.size();
    key.seriesBacking = lane.series.backingId();
    key.seriesSize = lane.series.size();
    key.shooter = lane.shooter.get();
    // -1 stands for a lane without an event or session type.
    key.eventType = lane.eventType ? static_cast<int>(*lane.eventType) : -1;
    key.sessionType = lane.sessionType ? static_cast<int>(*lane.sessionType) : -1;
    key.phase = static_cast<int>(lane.phase);
    key.paused = lane.isPaused;
    key.active = lane.isSessionActive;
    return key;
}

// Ranks the configured lanes by total, then by inner tens, without changing the row cache. The
// pointers go straight to the lanes' state, so the result is meant for use at once and not for
// keeping.
std::vector<const LaneState*> Scoreboard::rankedConfiguredLanes() const
{
    std::vector<std::pair<const LaneState*, int>> lanes;
    for (int number : m_lanes.laneNumbers()) {
        const LaneState* lane = m_lanes.lanePointer(number);
        if (lane != nullptr && lane->isConfigured()) {
            const auto cached = m_rows.find(number);
            int tens = 0;
            // A count of inner tens is taken from the cache only if the row's key still matches;
            // otherwise the lane's match shots are counted here.
            if (cached != m_rows.end() && cached->second.key == keyOf(*lane)) {
                tens = cached->second.innerTens;
            } else {
                for (const training::Shot& shot : lane->matchShots) {
                    tens += shot.isInnerTen ? 1 : 0;
                }
            }
            lanes.emplace_back(lane, tens);
        }
    }
    const bool integer = m_rankByIntegerTotal;
    const auto total = [integer](const LaneState& lane) {
        return integer ? static_cast<double>(lane.totalScoreInt) : lane.totalScore;
    };
    // Equal totals are split by inner tens: 98.2 with 5 goes before 98.2 with 3. Lanes equal in
    // both keep the order of laneNumbers(), because the sort is stable.
    std::stable_sort(lanes.begin(), lanes.end(), [&total](const auto& a, const auto& b) {
        if (total(*a.first) != total(*b.first)) {
            return total(*a.first) > total(*b.first);
        }
        return a.second > b.second;
    });
    std::vector<const LaneState*> ranked;
    ranked.reserve(lanes.size());
    for (const auto& one : lanes) {
        ranked.push_back(one.first);
    }
    return ranked;
}

// Ranks start at 1, and 0 means the lane is not among the configured ones. Lanes tied in
// everything still get different ranks. Each call ranks the whole range again.
int Scoreboard::rankOfLane(int lane) const
{
    const std::vector<const LaneState*> ranked = rankedConfiguredLanes();
    for (std::size_t i = 0; i < ranked.size(); ++i) {
        if (ranked[i]->lane == lane) {
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

void Scoreboard::updateLanePositions()
{
    const qint64 at = now();
    // Positions are worked out at most once in 2000 ms. A call that comes too soon does nothing
    // and sets no timer, so the change shows with the first call after that time.
    if (m_lastPositionMs && at - *m_lastPositionMs < 2000) {
        return;
    }
    m_lastPositionMs = at;
    const std::vector<const LaneState*> ranked = rankedConfiguredLanes();
    const int total = static_cast<int>(ranked.size());
    LaneDisplayRegistry* registry = m_server.registry();
    for (int j = 0; j < total; ++j) {
        const int lane = static_cast<int>(ranked[static_cast<std::size_t>(j)]->lane);
        const QString text = QStringLiteral("%1/%2").arg(j + 1).arg(total);
        // A lane is told only when its text changes. If a thirteenth lane joins, "3/12" becomes
        // "3/13", so the lanes already ranked get a new message too, even those that keep their
        // place.
        if (m_lastPositionText.value(lane) == text) {
            continue;
        }
        m_lastPositionText.insert(lane, text);
        if (registry == nullptr || m_server.journal() == nullptr) {
            continue;
        }
        const Json message
            = display_protocol::lanePositionToJson({ lane, j + 1, total, std::nullopt, std::nullopt });
        for (const LaneDisplayClientPtr& client : registry->clientsForLane(lane)) {
            client->send(message);
        }
    }
}

// Builds the fields that the grid row and the leaderboard row have in common. cachedRow dumps the
// result and splices the series and shots in behind it as text.
Json Scoreboard::rowHead(const LaneState& lane) const
{
    const int number = static_cast<int>(lane.lane);
    Json row = Json::object();
    row["lane"] = number;
    row["shooter"] = shooterName(lane);
    row["club"] = lane.shooter && lane.shooter->club ? *lane.shooter->club : QString();
    Json bib = nullptr;
    // The bib stays null unless a competition is active and the lane's assignment has a number.
    if (m_competition.active) {
        if (const Assignment* assignment = m_competition.assignmentForLane(number);
            assignment && assignment->bibNumber) {
            bib = *assignment->bibNumber;
        }
    }
    row["bibNumber"] = bib;
    row["event"] = lane.eventType ? training::eventFullName(*lane.eventType) : QString();
    row["eventType"] = lane.eventType ? Json(training::valueName(*lane.eventType)) : Json(nullptr);
    row["score"] = lane.totalScore;
    row["scoreInt"] = lane.totalScoreInt;
    row["useDecimal"] = lane.useDecimal;
    const bool sighting = showsSighting(lane);
    const ShotList& current = shownShots(lane);
    // The last shot comes from the list being shown, so it is a sighting shot while the lane shows
    // sighting, and 0 when that list is empty.
    row["lastShot"] = current.empty() ? 0.0 : current.back().decimalScore;
    row["lastShotInt"] = current.empty() ? 0 : current.back().score;
    row["seriesNum"] = lane.currentSeriesNumber();
    row["shotsInSeries"] = static_cast<qint64>(lane.currentSeriesShots().size());
    row["shotCount"] = lane.matchShotCount;
    row["status"] = statusText(lane);
    // An unlimited session is flagged as sighting even when its match shots are the ones shown.
    row["isSighting"] = sighting || lane.sessionType == SessionType::unlimited;
    return row;
}

// The last shot, the tile and the leaderboard all take their list from here, so they cannot
// disagree on whether sighting or match shots are shown. The reference points into the lane.
const ShotList& Scoreboard::shownShots(const LaneState& lane) const
{
    return showsSighting(lane) ? lane.sightingShots : lane.matchShots;
}

Json Scoreboard::buildLaneRow(const LaneState& lane) const
{
    Json row = rowHead(lane);
    row["seriesScores"] = seriesScores(lane, false);
    // The shots the lane's tile draws (gridShotTexts writes the same).
    const ShotList& shown = shownShots(lane);
    Json shots = Json::array();
    // The drawn shots are the last ones of the list: with 23 shown and 3 drawn the loop starts at
    // index 20.
    for (std::size_t i = shown.size() - tileDrawnShots(lane); i < shown.size(); ++i) {
        shots.push_back(laneShotMap(shown[i]));
    }
    row["shots"] = shots;
    return row;
}

// Returns the lane's whole shot list as JSON text, beginning with the comma and key but without
// the closing bracket. That lets later shots be appended; the caller's closing piece brings the
// "]". The text is the kept one, so another call for the same lane can change it.
const QByteArray& Scoreboard::shotTexts(int lane, const ShotList& shots)
{
    static const QByteArray open = QByteArrayLiteral(",\"shots\":[");
    ShotTexts& written = m_shotTexts[lane];
    // Elements a list version sees never change, so a later version of the same backing only
    // adds its new shots; the kept version holds the backing, which no other list can then reuse.
    if (!shots.sharesBackingWith(written.list) || shots.size() < written.list.size()
        || written.text.isEmpty()) {
        written.list = ShotList();
        written.text = open;
    }
    // Only shots past the written version are dumped: with 20 written and 22 in the list, two are
    // added.
    for (std::size_t i = written.list.size(); i < shots.size(); ++i) {
        if (written.text.size() > open.size()) {
            written.text += ',';
        }
        written.text += QByteArray::fromStdString(laneShotMap(shots[i]).dump());
    }
    // The list is replaced after the loop, because its old size is where the loop starts.
    written.list = shots;
    return written.text;
}

std::size_t Scoreboard::tileDrawnShots(const LaneState& lane) const
{
    const ShotList& shown = shownShots(lane);
    // The tile's rule: a lane in sighting, a complete one and one without an open series draw every
    // shot; otherwise the open series' shots, the last of the list. An unlimited lane's tile draws its
    // open series too, as the range's own lane card does: its session has no end, and a tile of every
    // shot it fired grew the grid board by every shot of the range, 21 MB after five minutes of a
    // full range, reaching its screen ever more seconds late for a face of a thousand marks.
    if (showsSighting(lane) || lane.phase == training::MatchPhase::complete || lane.matchShots.empty()) {
        return shown.size();
    }
    // With 23 match shots, series of 10 and current series 3, the open series starts at 20 and 3
    // shots are drawn. The minimum keeps the subtraction below from wrapping when the series
    // number is ahead of the shots.
    const std::size_t from = std::min(lane.matchShots.size(),
        static_cast<std::size_t>(lane.currentSeriesNumber() - 1)
            * static_cast<std::size_t>(lane.seriesSize()));
    const std::size_t inSeries = lane.matchShots.size() - from;
    // With 20 shots and current series already 3, the new series holds nothing, so all 20 are
    // drawn until its first shot.
    return inSeries == 0 ? shown.size() : std::min(inSeries, shown.size());
}

// Gives the tile's shots in the same unclosed form as shotTexts. A tile that draws everything uses
// the growing text of shotTexts; one that draws only the open series has a short text of its own
// in m_drawnShotTexts.
const QByteArray& Scoreboard::gridShotTexts(const LaneState& lane)
{
    const int number = static_cast<int>(lane.lane);
    const ShotList& shown = shownShots(lane);
    const std::size_t drawn = tileDrawnShots(lane);
    if (drawn >= shown.size()) {
        m_drawnShotTexts.erase(number);
        return shotTexts(number, shown);
    }
    // A lane's full list is then written only for a board that shows it (the Top 8's).
    ShotTexts& written = m_drawnShotTexts[number];
    // Unlike shotTexts, this text is rewritten whenever the size changes and never extended, since
    // its first shot moves on when a new series begins.
    if (!shown.sharesBackingWith(written.list) || shown.size() != written.list.size()
        || written.text.isEmpty()) {
        written.text = QByteArrayLiteral(",\"shots\":[");
        for (std::size_t i = shown.size() - drawn; i < shown.size(); ++i) {
            if (i > shown.size() - drawn) {
                written.text += ',';
            }
            written.text += QByteArray::fromStdString(laneShotMap(shown[i]).dump());
        }
        written.list = shown;
    }
    return written.text;
}

// Writes the lane's series list twice, without durations for the grid and with them for the
// leaderboard. Closed series are dumped once and kept as text; the open one is kept apart because
// it still changes.
void Scoreboard::seriesScoresTexts(const LaneState& lane, std::string& grid, std::string& board)
{
    SeriesTexts& kept = m_seriesTexts[static_cast<int>(lane.lane)];
    const SharedList<SeriesPtr>& closed = lane.series.closed();
    // Another backing, or a shorter list, means the kept text belongs to other series, so both
    // texts start again from nothing.
    if (!closed.sharesBackingWith(kept.closed) || closed.size() < kept.closed.size()) {
        kept.closed = SharedList<SeriesPtr>();
        kept.closedGrid.clear();
        kept.closedBoard.clear();
    }
    for (std::size_t i = kept.closed.size(); i < closed.size(); ++i) {
        const training::Series& one = *closed[i];
        // An empty series adds neither an entry nor a comma, so both texts always hold the same
        // series.
        if (one.shots.isEmpty()) {
            continue;
        }
        if (!kept.closedGrid.empty()) {
            kept.closedGrid += ',';
            kept.closedBoard += ',';
        }
        kept.closedGrid += seriesEntry(one, false).dump();
        kept.closedBoard += seriesEntry(one, true).dump();
    }
    kept.closed = closed;
    const SeriesPtr open = lane.series.empty() ? SeriesPtr() : lane.series.back();
    // The open series is compared by pointer, so its texts are rewritten when the lane holds a
    // different Series object. When a series closes, its entry joins the closed text above and
    // this part goes over to the next one.
    if (open != kept.open) {
        kept.open = open;
        const bool shown = open && !open->shots.isEmpty();
        kept.openGrid = shown ? seriesEntry(*open, false).dump() : std::string();
        kept.openBoard = shown ? seriesEntry(*open, true).dump() : std::string();
    }
    const auto join = [](std::string& out, const std::string& before, const std::string& last) {
        out.clear();
        // The three extra bytes are the two brackets and the comma between the parts. With no
        // series to show the result is "[]".
        out.reserve(before.size() + last.size() + 3);
        out += '[';
        out += before;
        if (!before.empty() && !last.empty()) {
            out += ',';
        }
        out += last;
        out += ']';
    };
    join(grid, kept.closedGrid, kept.openGrid);
    join(board, kept.closedBoard, kept.openBoard);
}

// Returns the lane's row, writing it only if the key has changed. The row is kept as pieces of
// text, so that shots, biometric data and rank can be put between or after them at each refresh
// without dumping the row again.
Scoreboard::CachedRow& Scoreboard::cachedRow(const LaneState& lane)
{
    const int number = static_cast<int>(lane.lane);
    const RowKey key = keyOf(lane);
    const auto cached = m_rows.find(number);
    if (cached != m_rows.end() && cached->second.key == key) {
        return cached->second;
    }
    // Written as the whole row's tree would be dumped: its head's fields, then "seriesScores"
    // and "shots"; the leaderboard's row has its own count and series durations in place and
    // "name", "innerTens" and (at each refresh) "rank" after them.
    CachedRow made;
    made.key = key;
    made.score = lane.totalScore;
    std::size_t counted = 0;
    // Counting inner tens goes on from the earlier row when the match list has only grown: after
    // 40 counted shots, the 41st alone is looked at. A replaced or shortened list is counted from
    // the start.
    if (cached != m_rows.end() && lane.matchShots.sharesBackingWith(cached->second.countedShots)
        && lane.matchShots.size() >= cached->second.countedShots.size()) {
        counted = cached->second.countedShots.size();
        made.innerTens = cached->second.innerTens;
    }
    for (std::size_t i = counted; i < lane.matchShots.size(); ++i) {
        made.innerTens += lane.matchShots[i].isInnerTen ? 1 : 0;
    }
    // Holding these lists keeps their backings alive, so the match and series ids in the key
    // cannot come to mean other lists while the row is cached.
    made.countedShots = lane.matchShots;
    made.keyedSeries = lane.series;
    std::string gridSeries;
    std::string boardSeries;
    seriesScoresTexts(lane, gridSeries, boardSeries);
    Json head = rowHead(lane);
    std::string grid = head.dump();
    // Dropping the closing brace leaves the object open for the fields added as text; the brace
    // comes back with the last piece at each refresh.
    grid.pop_back();
    grid += ",\"seriesScores\":";
    grid += gridSeries;
    made.gridHead = QByteArray::fromStdString(grid);
    // The leaderboard counts sighting shots while the lane shows sighting. This is set after the
    // grid's text was dumped, which keeps the match count.
    head["shotCount"]
        = showsSighting(lane) ? static_cast<qint64>(lane.sightingShots.size()) : lane.matchShotCount;
    std::string board = head.dump();
    board.pop_back();
    board += ",\"seriesScores\":";
    board += boardSeries;
    made.boardHead = QByteArray::fromStdString(board);
    std::string tail = ",\"name\":";
    tail += Json(shooterName(lane)).dump();
    tail += ",\"innerTens\":";
    tail += std::to_string(made.innerTens);
    made.bareBoardTail = QByteArray::fromStdString(tail);
    // This tail follows a row with shots, so it first closes the array shotTexts left open. The
    // bare tail follows a row without them and must not carry the bracket.
    made.boardTail = ']' + made.bareBoardTail;
    CachedRow& kept = m_rows[number];
    kept = std::move(made);
    return kept;
}

// The first title that applies wins: the one set by hand, the active competition's name with its
// relay event, the event of the first configured lane, and last "Training".
QString Scoreboard::scoreboardTitle() const
{
    if (m_title && !m_title->isEmpty()) {
        return *m_title;
    }
    if (m_competition.active && m_competition.competition) {
        return m_competition.competition->name + QStringLiteral(" | ")
            + (m_competition.relayEvent ? training::eventFullName(*m_competition.relayEvent) : QString());
    }
    for (int number : m_lanes.laneNumbers()) {
        const LaneState* lane = m_lanes.lanePointer(number);
        if (lane != nullptr && lane->isConfigured()) {
            return lane->eventType ? training::eventFullName(*lane->eventType) : QStringLiteral("Training");
        }
    }
    return QStringLiteral("Training");
}

std::optional<Json> Scoreboard::scoreboardTimer() const
{
    // firstActiveLaneTimer is handed the time in microseconds, hence the factor of 1000.
    return firstActiveLaneTimer(m_lanes, now() * 1000);
}

Json Scoreboard::buildLaneFocusData(int number) const
{
    const LaneState* lane = m_lanes.lanePointer(number);
    // An empty object means there is nothing to show, and refresh() sends nothing for it. Past
    // this test the event type, shooter and session type are dereferenced unchecked, so
    // isConfigured() has to guarantee all three.
    if (lane == nullptr || !lane->isConfigured()) {
        return Json::object();
    }
    // At least 1, because a run is never empty when its size is compared below.
    const int size = std::max(1, lane->seriesSize());
    Json focus = Json::object();
    focus["event"] = training::eventFullName(*lane->eventType);
    focus["eventType"] = training::valueName(*lane->eventType);
    focus["relay"] = m_competition.relay ? m_competition.relay->relayNumber : 1;
    focus["lane"] = number;
    focus["shooter"] = lane->shooter->name;
    focus["score"] = lane->totalScore;
    focus["scoreInt"] = lane->totalScoreInt;
    focus["useDecimal"] = lane->useDecimal;
    // A finals lane that still stands in sighting while finals shooting is on is reported as in
    // its match, in line with the shots shown.
    focus["phase"] = phaseText(lane->phase == training::MatchPhase::sighting && !showsSighting(*lane)
            ? training::MatchPhase::match
            : lane->phase);
    const SessionType type = *lane->sessionType;
    focus["sightingDurationSecs"] = type == SessionType::unlimited ? 0
        : type == SessionType::finals                              ? 300
                                                                   : 900;
    focus["status"] = statusText(*lane);
    focus["rank"] = rankOfLane(number);
    focus["totalShooters"] = static_cast<int>(m_lanes.getConfiguredLanes().size());
    Json series = Json::array();
    Json run = Json::array();
    double runScore = 0.0;
    int runNumber = 1;
    std::size_t index = 0;
    for (const training::Shot& shot : lane->matchShots) {
        run.push_back(seriesShotMap(shot));
        runScore += shot.decimalScore;
        ++index;
        // Runs are cut by count from the match shots, not taken from the lane's series: 23 shots
        // in series of 10 give runs of 10, 10 and 3. The second condition closes the last, shorter
        // run.
        if (run.size() == static_cast<std::size_t>(size) || index == lane->matchShots.size()) {
            series.push_back(Json { { "seriesNum", runNumber++ }, { "score", runScore }, { "shots", run } });
            run = Json::array();
            runScore = 0.0;
        }
    }
    focus["series"] = series;
    Json match = Json::array();
    for (const training::Shot& shot : lane->matchShots) {
        match.push_back(laneShotMap(shot));
    }
    Json sighting = Json::array();
    for (const training::Shot& shot : lane->sightingShots) {
        sighting.push_back(laneShotMap(shot));
    }
    focus["matchShots"] = match;
    focus["sightingShots"] = sighting;
    // Without a hub the biometric fields are left out entirely, and each is also left out when no
    // value comes back.
    if (m_hub != nullptr) {
        if (std::optional<Json> bio = laneBiometricStatus(*m_hub, number)) {
            focus["bio"] = std::move(*bio);
        }
        if (std::optional<Json> bioShot = parseLaneShotWindow(*m_hub, number)) {
            focus["bioShot"] = std::move(*bioShot);
        }
    }
    return focus;
}

display_protocol::TvConfigLane Scoreboard::laneSummaryForTv(const LaneState& lane)
{
    return display_protocol::TvConfigLane { static_cast<int>(lane.lane), shooterName(lane),
        lane.eventType ? training::eventFullName(*lane.eventType) : QString(),
        lane.sessionType ? sessionTypeLabel(*lane.sessionType) : QString() };
}

void Scoreboard::sendConfigUpdate()
{
    display_protocol::TvConfigUpdate update;
    update.event = scoreboardTitle();
    // Without a relay this update says 0, while the single-lane data says 1.
    update.relay = m_competition.relay ? m_competition.relay->relayNumber : 0;
    for (int number : m_lanes.laneNumbers()) {
        // Lanes that are not configured are listed too, with empty texts for what they lack.
        if (const LaneState* lane = m_lanes.lanePointer(number)) {
            update.lanes.append(laneSummaryForTv(*lane));
        }
    }
    update.isCompetition = m_competition.active;
    if (m_competition.competition) {
        update.competitionName = m_competition.competition->name;
    }
    const Json message = display_protocol::tvConfigUpdateToJson(update);
    // The message is dumped once and the same text goes to each TV.
    const QString text = QString::fromStdString(message.dump());
    for (const TvClientPtr& tv : m_server.tvClients()) {
        m_server.sendText(tv->socket, text);
    }
}

void Scoreboard::refreshScoreboard()
{
    refresh(false);
}

void Scoreboard::refresh(bool boardsLater)
{
    // This comes before the TV check, so lane displays get their positions even when no TV is
    // connected.
    updateLanePositions();
    if (m_server.tvClientCount() == 0) {
        return;
    }
    // A lane without a new shot costs neither a rebuild nor a new text: its row is written once
    // after it changes and copied as text into each refresh.
    struct Entry {
        const LaneState* lane;
        CachedRow* row;
        double score;
    };
    std::vector<Entry> entries;
    entries.reserve(m_lanes.laneNumbers().size());
    ScoreRowTexts texts;
    // Only what a connected screen draws is written: a lane's shots grow all relay long, and the
    // full leaderboard shows none of them.
    const TvSessions& screens = m_server.tvSessions();
    const bool grid = screens.showsGrid();
    const std::size_t rankedShots = screens.rankingsWithShots();
    // The full shot texts serve both the grid and the ranked rows, so they are dropped only when
    // neither is drawn. If a screen asks for them later they are written again from the lanes.
    if (!grid && rankedShots == 0) {
        m_shotTexts.clear();
    }
    if (!grid) {
        m_drawnShotTexts.clear();
    }
    for (int number : m_lanes.laneNumbers()) {
        const LaneState* lane = m_lanes.lanePointer(number);
        if (lane == nullptr || !lane->isConfigured()) {
            continue;
        }
        CachedRow& row = cachedRow(*lane);
        if (grid) {
            // The piece starts with the bracket that gridShotTexts leaves open. Biometric data is
            // read at each refresh and stays out of the cached row, as the row's key knows nothing
            // of it.
            QByteArray close = QByteArrayLiteral("]");
            if (m_hub != nullptr) {
                if (std::optional<Json> bio = laneBiometricStatus(*m_hub, number)) {
                    close += QByteArrayLiteral(",\"bio\":");
                    close += QByteArray::fromStdString(bio->dump());
                }
            }
            close += '}';
            const QByteArray& shots = gridShotTexts(*lane);
            texts.lanes.emplace_back(number, ScoreRowText { { row.gridHead, shots, close } });
        }
        // The entry keeps the row's address while later lanes are still being added to m_rows, so
        // that container must not move its elements when it grows.
        entries.push_back(Entry {
            lane, &row, m_rankByIntegerTotal ? static_cast<double>(lane->totalScoreInt) : row.score });
    }
    // The lanes join in the order their targets answer (after a restart 1, 8, 6, ...); a grid of
    // lanes reads along the range.
    std::stable_sort(texts.lanes.begin(), texts.lanes.end(),
        [](const auto& a, const auto& b) { return a.first < b.first; });
    // Uses the same order as rankedConfiguredLanes, from the same starting order, so the TVs and
    // the lane displays agree on rank. A change to one has to be made in the other.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.score != b.score) {
            return a.score > b.score;
        }
        return a.row->innerTens > b.row->innerTens;
    });
    m_lastRank.clear();
    texts.rankings.reserve(entries.size());
    texts.rankingsWithoutShots.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const int rank = static_cast<int>(i) + 1;
        const LaneState& lane = *entries[i].lane;
        const int number = static_cast<int>(lane.lane);
        m_lastRank.insert(number, rank);
        // The rank is added here and not cached, since a shot on another lane can change it while
        // this row stays the same. A fourth place ends the row with ,"rank":4}.
        const QByteArray rankTail = ",\"rank\":" + QByteArray::number(rank) + '}';
        ScoreRowText bare { { entries[i].row->boardHead, QByteArray(),
            entries[i].row->bareBoardTail + rankTail } };
        // Past the rows drawn with their shots, no screen reads the row with them.
        texts.rankings.push_back(i < rankedShots
                ? ScoreRowText { { entries[i].row->boardHead, shotTexts(number, shownShots(lane)),
                    entries[i].row->boardTail + rankTail } }
                : bare);
        // The list without shots takes the bare row last, because moving it empties it and the
        // line above may still copy it.
        texts.rankingsWithoutShots.push_back(std::move(bare));
    }
    m_server.tvSessions().routeScoreRows(texts, scoreboardTitle(), false,
        m_competition.relay ? m_competition.relay->relayNumber : 0, scoreboardTimer(), boardsLater);
    for (const TvClientPtr& tv : m_server.tvClients()) {
        if (tv->role != display_protocol::TvRole::singleLane || !tv->filter) {
            continue;
        }
        const auto lane = tv->filter->find("lane");
        // The filter's lane must be a number that is not negative; anything else leaves this TV
        // without single-lane data.
        if (lane == tv->filter->end() || !lane->is_number() || lane->get<double>() < 0) {
            continue;
        }
        const Json focus = buildLaneFocusData(static_cast<int>(lane->get<double>()));
        if (focus.empty()) {
            continue;
        }
        m_server.sendJson(tv->socket, display_protocol::tvLaneFocusDataToJson(focus));
    }
}

void Scoreboard::refreshInSlices()
{
    // A refresh already waiting in either timer reads the lanes when it runs, so calls made
    // meanwhile are covered by it and many shots lead to one refresh.
    if (m_sliceTimer.isActive() || m_paceTimer.isActive()) {
        return;
    }
    // Too soon after the last start, only the rest of the pace is waited for. Without a TV there
    // are no boards to hold back, so the refresh goes ahead.
    if (m_server.tvClientCount() > 0 && m_sinceSlicedRefresh.isValid()
        && m_sinceSlicedRefresh.elapsed() < TvSessions::kBoardPaceMs) {
        m_paceTimer.start(static_cast<int>(TvSessions::kBoardPaceMs - m_sinceSlicedRefresh.elapsed()));
        return;
    }
    refreshWhenBoardsWanted();
}

void Scoreboard::refreshWhenBoardsWanted()
{
    // A refresh writes every screen's boards, whose series lists grow with the relay: made before a
    // screen may take them, they would wait, showing the standings of when they were made, and be
    // dropped for the next. The lanes' positions still move on at the pace meanwhile.
    const qint64 wait = m_server.tvClientCount() > 0 ? m_server.tvSessions().msUntilBoardsWanted() : 0;
    if (wait > 0) {
        updateLanePositions();
        // The wait is cut to one pace at most, after which the question is asked again, so the
        // positions keep moving and a screen that becomes ready earlier is noticed.
        m_paceTimer.start(static_cast<int>(std::min(wait, TvSessions::kBoardPaceMs)));
        return;
    }
    startSlicedRefresh();
}

void Scoreboard::startSlicedRefresh()
{
    // The pace runs from the start of a refresh, so the time its slices take counts towards it.
    m_sinceSlicedRefresh.start();
    // Up to 32 lanes are done in one go. Without a TV the refresh ends after the positions, so
    // slicing would gain nothing.
    if (m_server.tvClientCount() == 0
        || static_cast<std::size_t>(m_lanes.laneNumbers().size()) <= kRowsPerSlice) {
        refreshScoreboard();
        return;
    }
    m_nextSliceLane = 0;
    m_sliceTimer.start();
}

void Scoreboard::refreshNextSlice()
{
    const auto numbers = m_lanes.laneNumbers();
    const std::size_t count = static_cast<std::size_t>(numbers.size());
    std::size_t written = 0;
    const bool grid = m_server.tvSessions().showsGrid();
    // Lanes that are not configured do not count towards the slice. With 70 configured lanes the
    // passes take 32, 32 and 6; the next one finds none left and makes the boards.
    while (m_nextSliceLane < count && written < kRowsPerSlice) {
        const int number = numbers[static_cast<qsizetype>(m_nextSliceLane++)];
        const LaneState* lane = m_lanes.lanePointer(number);
        if (lane == nullptr || !lane->isConfigured()) {
            continue;
        }
        cachedRow(*lane);
        if (grid) {
            gridShotTexts(*lane);
        }
        ++written;
    }
    // The boards are made in a pass of their own once a slice wrote rows, and each screen's go out
    // in one more: making a range's boards, or writing them to one screen, takes as long as a slice.
    if (m_nextSliceLane < count || written > 0) {
        m_sliceTimer.start();
        return;
    }
    // The refresh asks cachedRow for each lane again, so unchanged lanes cost little and one that
    // changed since its slice is written anew.
    refresh(true);
}

// Finals lanes can still be in the sighting phase while the final is being shot; with the flag set
// they show their match shots instead.
bool Scoreboard::showsSighting(const LaneState& lane) const
{
    return lane.phase == training::MatchPhase::sighting
        && !(m_finalsShooting && lane.sessionType == SessionType::finals);
}

void Scoreboard::setFinalsShooting(bool shooting)
{
    if (shooting == m_finalsShooting) {
        return;
    }
    // The flag is not part of RowKey, so without emptying the cache an unchanged lane would keep
    // the row made under the old value. It is set first because the refresh reads it.
    m_finalsShooting = shooting;
    // The cached rows carry the phase they were built in.
    m_rows.clear();
    if (m_server.tvClientCount() > 0) {
        refreshScoreboard();
    }
}

void Scoreboard::setScoreboardTitle(std::optional<QString> title)
{
    // No title, or an empty one, brings back the derived title. Rows do not contain it, so the
    // cache stays.
    m_title = std::move(title);
    if (m_server.tvClientCount() > 0) {
        refreshScoreboard();
    }
}

} // namespace tarvex::range
