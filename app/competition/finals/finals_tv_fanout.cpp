/*
 * Sends a state of the final to the TVs, then to the lane displays, then to the cloud. One pass
 * gathers shoot-off rows and per-lane extras from the session and the hooks, builds the board once
 * and sends it, then works out places and standings. Those two are remembered as text and go out
 * only when the text changes; the memory belongs to one final's id and is dropped when another is
 * loaded. The board and cloud messages have no such check and go out on each publish. A hook may
 * be unset, so each is tested before its call.
 */
#include "competition/finals/finals_tv_fanout.h"

#include "competition/finals/finals_command_line.h"
#include "competition/finals/finals_session_service.h"
#include "competition/finals/finals_tv_board.h"
#include "platform/debug_log.h"
#include "display_protocol/tv_finals_board.h"

namespace tarvex::finals
{

namespace
{

// One decimal matches gaps counted in whole tenths, so the text differs whenever a gap does; an
// absent gap stays distinct from 0.0.
QString gapKey(std::optional<double> gap)
{
    return gap ? QString::number(*gap, 'f', 1) : QStringLiteral("null");
}

// Subtracting whole tenths keeps rounding drift out of the gap: 1043 against 1039 tenths is 4,
// which gives 0.4.
double tenthsGap(double ahead, double own)
{
    return static_cast<double>(scoreTenths(ahead) - scoreTenths(own)) / 10.0;
}

// An ended stage is tested before the pause flag, so a final aborted while paused reports aborted.
QString fanoutStatus(const FinalsEngineState& state)
{
    if (state.stage == FinalsStage::complete) {
        return storedName(FinalsStatus::complete);
    }
    if (state.stage == FinalsStage::aborted) {
        return storedName(FinalsStatus::aborted);
    }
    return storedName(state.isPaused ? FinalsStatus::paused : FinalsStatus::running);
}

} // namespace

FinalsTvFanout::FinalsTvFanout(FinalsSessionService& session, FinalsFanoutHooks hooks, QObject* parent)
    : QObject(parent)
    , m_session(session)
    , m_hooks(std::move(hooks))
{
}

// The hook's answer wins; the member counts only when no hook is set.
bool FinalsTvFanout::standingsOn() const
{
    return m_hooks.standingsEnabled ? m_hooks.standingsEnabled() : m_standingsOn;
}

QString FinalsTvFanout::loadedFinalId() const
{
    return m_session.final() ? m_session.final()->id : QString();
}

void FinalsTvFanout::onStateForTv(const FinalsEngineState& state)
{
    // Names the part in progress for the log line in the catch below. A failure at "standings",
    // for example, comes after the board and the places were sent and skips the cloud.
    const char* step = "board";
    try {
        QHash<int, QList<Json>> shootOffs;
        for (const Json& row : m_session.shootOffRows()) {
            const auto lane = row.find("lane");
            // A row without a whole-number lane cannot be matched to a finalist and is skipped.
            if (lane != row.end() && lane->is_number_integer()) {
                shootOffs[lane->get<int>()].append(boardShootOffMap(row));
            }
        }
        TvBoardExtras extras;
        // Sighters are fetched only in the two stages whose board rows show them.
        if ((state.stage == FinalsStage::setup || state.stage == FinalsStage::presentation)
            && m_hooks.sightersOfLane) {
            for (const FinalsEntry& entry : m_session.entries()) {
                QList<display_protocol::FinalsLaneShot> sighters = m_hooks.sightersOfLane(entry.lane);
                if (!sighters.isEmpty()) {
                    extras.sightersByLane.insert(entry.lane, std::move(sighters));
                }
            }
        }
        for (const FinalsEntry& entry : m_session.entries()) {
            if (entry.club) {
                extras.clubsByLane.insert(entry.lane, *entry.club);
            }
        }
        for (const FinalsEntry& entry : m_session.entries()) {
            if (m_hooks.bioOfLane) {
                if (const std::optional<Json> bio = m_hooks.bioOfLane(entry.lane)) {
                    extras.bioByLane.insert(entry.lane, display_protocol::academyShotBioFromMap(*bio));
                }
            }
            if (m_hooks.bioShotOfLane) {
                if (const std::optional<Json> shot = m_hooks.bioShotOfLane(entry.lane)) {
                    extras.bioShotByLane.insert(
                        entry.lane, display_protocol::academyShotResultFromMap(*shot));
                }
            }
        }
        extras.countdown = m_session.countdownRemaining() >= 1 ? m_session.countdownRemaining() : -1;
        extras.countdownLabel = m_session.countdownLabel();
        const QString weapon = m_session.final() ? m_session.final()->weapon : QString();
        const int hold = m_hooks.holdSeconds ? m_hooks.holdSeconds() : 6;
        const display_protocol::TvFinalsState board = tvFinalsStateFromEngine(
            state, finalsCommandLine(state), m_session.competitionName(), hold, shootOffs, weapon, extras);
        // The same map goes to the TVs here and to the cloud at the end, so both get one state.
        const Json boardMap = display_protocol::buildFinalsTvState(board);
        if (m_hooks.broadcastFinalsData) {
            m_hooks.broadcastFinalsData(boardMap);
        }
        step = "positions";
        pushLanePositions(state);
        step = "standings";
        pushLaneStandings(state);
        step = "cloud";
        const std::optional<Final>& final = m_session.final();
        // The cloud push needs both ids; a final without a competition id still reaches the TVs
        // and lanes.
        if (final && !final->id.isEmpty() && !final->competitionId.isEmpty() && m_hooks.pushLive) {
            m_hooks.pushLive(final->competitionId, final->id, boardMap, fanoutStatus(state));
        }
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("[FinalsTvFanout] onStateForTv error: ") + QString::fromUtf8(e.what())
            + QStringLiteral("\n  at onStateForTv (") + QString::fromLatin1(step) + QLatin1Char(')'));
    }
}

void FinalsTvFanout::pushLanePositions(const FinalsEngineState& state)
{
    const QString finalId = loadedFinalId();
    // Without this reset, a lane with the same place and gaps as in the previous final would get
    // no message for the new one.
    if (finalId != m_positionsFinalId) {
        m_positionKeys.clear();
        m_positionsFinalId = finalId;
    }
    struct Place {
        int lane;
        int rank;
        int total;
        std::optional<double> gapNext;
        std::optional<double> gapLeader;
    };
    QList<Place> places;
    const std::vector<const FinalsLaneState*> order = finalsStandingsOrder(state);
    const int active = static_cast<int>(order.size());
    for (int i = 0; i < active; ++i) {
        const FinalsLaneState& own = *order[static_cast<std::size_t>(i)];
        // Gaps are measured to the finalist one place above and to the first; the leader gets 0.0
        // for both, not an empty value.
        const double next
            = i == 0 ? 0.0 : tenthsGap(order[static_cast<std::size_t>(i - 1)]->cumulative, own.cumulative);
        const double leader = i == 0 ? 0.0 : tenthsGap(order.front()->cumulative, own.cumulative);
        places.append(Place { own.lane, i + 1, active, next, leader });
    }
    // Totals differ by group: with 8 entries and 6 still in, the leader is 1 of 6, while the
    // finalist out in seventh is 7 of 8 and has no gaps.
    const int all = static_cast<int>(state.entries.size());
    for (const FinalsLaneState& entry : state.entries) {
        if (entry.eliminated && entry.finalRank) {
            places.append(Place { entry.lane, *entry.finalRank, all, std::nullopt, std::nullopt });
        }
    }
    for (const Place& place : places) {
        // A key such as 2|6|0.4|0.4 holds everything sent besides the lane, so equal keys mean an
        // equal message. An elimination lowers the total and so resends the place of each finalist
        // still in.
        const QString key = QStringLiteral("%1|%2|%3|%4")
                                .arg(place.rank)
                                .arg(place.total)
                                .arg(gapKey(place.gapNext), gapKey(place.gapLeader));
        const auto last = m_positionKeys.constFind(place.lane);
        if (last != m_positionKeys.constEnd() && *last == key) {
            continue;
        }
        m_positionKeys.insert(place.lane, key);
        if (m_hooks.broadcastLanePosition) {
            m_hooks.broadcastLanePosition(
                place.lane, place.rank, place.total, place.gapNext, place.gapLeader);
        }
        if (m_hooks.relayToLane) {
            Json data { { "rank", place.rank }, { "totalShooters", place.total } };
            if (place.gapNext) {
                data["gapNext"] = *place.gapNext;
            }
            if (place.gapLeader) {
                data["gapLeader"] = *place.gapLeader;
            }
            m_hooks.relayToLane(place.lane, QStringLiteral("POSITION_UPDATE"), data);
        }
    }
}

void FinalsTvFanout::pushLaneStandings(const FinalsEngineState& state)
{
    if (!standingsOn()) {
        return;
    }
    const QString finalId = loadedFinalId();
    if (finalId != m_standingsFinalId) {
        m_lastStandingsText.clear();
        m_standingsFinalId = finalId;
    }
    const Json table = laneFinalsStandings(state);
    // The whole table is compared, so a change of "betweenSeries" alone, as when a window opens,
    // also sends it again.
    const QString text = jsonText(table);
    if (text == m_lastStandingsText) {
        return;
    }
    m_lastStandingsText = text;
    // An empty table clears the controller's copy, while the lanes below still receive the empty
    // table itself.
    if (m_hooks.setControllerStandings) {
        m_hooks.setControllerStandings(
            table.at("entries").empty() ? std::nullopt : std::optional<Json>(table));
    }
    sendStandings(state, table);
}

void FinalsTvFanout::sendStandings(const FinalsEngineState& state, const Json& table)
{
    // Goes over the state's entries rather than the table's rows, so eliminated finalists' lanes
    // and, with an empty table, all finalists' lanes are reached.
    for (const FinalsLaneState& entry : state.entries) {
        if (m_hooks.buildLaneFinalsStandings) {
            m_hooks.buildLaneFinalsStandings(entry.lane, table);
        }
        if (m_hooks.relayToLane) {
            m_hooks.relayToLane(entry.lane, QStringLiteral("FINALS_STANDINGS"), table);
        }
    }
}

void FinalsTvFanout::setLaneStandingsEnabled(bool enabled)
{
    m_standingsOn = enabled;
    // Stored before the push below, because pushLaneStandings asks standingsOn(), which reads the
    // hook when there is one.
    if (m_hooks.storeStandingsEnabled) {
        m_hooks.storeStandingsEnabled(enabled);
    }
    // Forgetting the last text lets switching on send the table even when nothing has changed
    // since it was last sent.
    m_lastStandingsText.clear();
    try {
        if (enabled) {
            if (m_session.engine()) {
                pushLaneStandings(m_session.engine()->state());
            }
            return;
        }
        if (m_hooks.setControllerStandings) {
            m_hooks.setControllerStandings(std::nullopt);
        }
        // Switching off sends the lanes an empty table, in the form laneFinalsStandings gives
        // before the first shot, so the last standings are not their latest message.
        if (m_session.engine()) {
            sendStandings(m_session.engine()->state(),
                Json { { "betweenSeries", true }, { "entries", Json::array() } });
        }
    } catch (const std::exception& e) {
        debugPrint(
            QStringLiteral("[FinalsTvFanout] setLaneStandingsEnabled error: ") + QString::fromUtf8(e.what()));
    }
}

void FinalsTvFanout::forgetLanePosition(int lane)
{
    // With its key gone, the lane's next place counts as changed and is sent even if it equals the
    // last one; other lanes keep their keys.
    m_positionKeys.remove(lane);
}

} // namespace tarvex::finals

#include "moc_finals_tv_fanout.cpp"
