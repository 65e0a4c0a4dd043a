#pragma once

#include "display_protocol/tv_view_data.h"
#include "platform/json.h"
#include "range/controller/competition_context.h"
#include "range/controller/lane_state.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace tarvex::range
{

class LaneManager;
class WsServer;

// The range's scoreboard for the TVs and the tablets' positions: lane rows
// (reused while a lane does not change), the leaderboard (total, then inner
// tens), title, timer, single-lane focus data and the lane positions (at
// most every 2 s, ranked in the leaderboard's order).
class LaneBiometricsHub;

class Scoreboard
{
public:
    Scoreboard(LaneManager& lanes, const CompetitionContext& competition, WsServer& server,
        std::function<qint64()> nowMs = {});

    void refreshScoreboard();
    // The same refresh for a range's stream of shots: a large range's rows are first brought up to
    // date a slice of lanes per pass of the loop, so the shots keep moving between the slices, and
    // the refresh that follows writes again only the rows of lanes that changed meanwhile. Requests
    // while the slices run join that refresh. While screens are connected one starts at most once per
    // board pace interval, and not before a screen takes new boards, the requests in between joining
    // the next.
    void refreshInSlices();
    void updateLanePositions();
    // 1-based rank among the configured lanes in the leaderboard's order, 0 when not configured.
    int rankOfLane(int lane) const;
    // The lane's row for the TVs' grid, as one tree (a refresh sends the same row as cached text).
    Json buildLaneRow(const LaneState& lane) const;
    QString scoreboardTitle() const;
    std::optional<Json> scoreboardTimer() const;
    Json buildLaneFocusData(int lane) const;
    static display_protocol::TvConfigLane laneSummaryForTv(const LaneState& lane);
    // config_update to every TV.
    void sendConfigUpdate();
    void setScoreboardTitle(std::optional<QString> title);
    void resetPositionThrottle() { m_lastPositionMs.reset(); }
    void setClock(std::function<qint64()> nowMs) { m_nowMs = std::move(nowMs); }
    // The lanes' headband values ("bio", "bioShot") come from the hub once it exists.
    void setBiometricsHub(const LaneBiometricsHub* hub) { m_hub = hub; }
    // The rank of the last refresh (0 before one): what a per-shot message may carry without ranking again.
    int lastRank(int lane) const { return m_lastRank.value(lane, 0); }
    // A final past its sighting stage: its lanes are in the match although their targets go back to
    // sighter firing between windows.
    void setFinalsShooting(bool shooting);
    // The phase the TVs see for the lane.
    bool showsSighting(const LaneState& lane) const;
    // Ranks by the integer totals instead of the decimal ones, for a field that is ranked that way
    // (a simulated event scored in whole rings); off again when that field leaves the range.
    void setRankByIntegerTotal(bool on) { m_rankByIntegerTotal = on; }

private:
    struct RowKey {
        const void* matchBacking = nullptr;
        std::size_t matchSize = 0;
        const void* sightingBacking = nullptr;
        std::size_t sightingSize = 0;
        const void* seriesBacking = nullptr;
        std::size_t seriesSize = 0;
        const void* shooter = nullptr;
        int eventType = -1;
        int sessionType = -1;
        int phase = 0;
        bool paused = false;
        bool active = false;
        bool operator==(const RowKey&) const = default;
    };
    // A lane's rows as text (UTF-8, as the screens' messages are sent), made again only when the
    // lane changed since: the grid's row and the leaderboard's up to their shots, and what follows
    // the board's shots but its "rank"; the grid may add "bio" after its shots.
    struct CachedRow {
        RowKey key;
        double score = 0;
        int innerTens = 0;
        QByteArray gridHead;
        QByteArray boardHead;
        QByteArray boardTail;
        // What follows the board's "seriesScores" in a row without "shots", but its "rank".
        QByteArray bareBoardTail;
        // The match shots `innerTens` counts: a later version of the same list only adds shots, so
        // the next row counts only those (holding the list keeps its backing from being reused).
        ShotList countedShots;
        // The series version the key names, held so that its identity is not reused while the key is.
        SeriesList keyedSeries;
    };
    // The lane's shown shots as `,"shots":[` and their texts joined by commas (the list left open),
    // and the list version they were written from.
    struct ShotTexts {
        ShotList list;
        QByteArray text;
    };
    // A lane's "seriesScores" entries as written, without and with their durations: those of the
    // series before the open one joined by commas, and the open one's. A series a lane holds is never
    // changed in place, and the series before the open one only grow in number while the list keeps
    // its backing, so each entry is written once: a full range's rows, rewritten at every shot, each
    // walking and joining a list of series that grows all relay long, grew with the relay.
    struct SeriesTexts {
        SharedList<SeriesPtr> closed;
        std::string closedGrid;
        std::string closedBoard;
        SeriesPtr open;
        std::string openGrid;
        std::string openBoard;
    };
    static RowKey keyOf(const LaneState& lane);
    // The lane's "seriesScores" arrays as the grid's and the leaderboard's rows write them.
    void seriesScoresTexts(const LaneState& lane, std::string& grid, std::string& board);
    CachedRow& cachedRow(const LaneState& lane);
    Json rowHead(const LaneState& lane) const;
    const ShotList& shownShots(const LaneState& lane) const;
    const QByteArray& shotTexts(int lane, const ShotList& shots);
    // The shots a lane tile of the grid and of the lane groups draws, as shotTexts writes them: in the
    // match, a timed or an unlimited one, its open series only (a timed lane's tile numbers them on
    // from the lane's shot count), else every shown shot. A full range's grid carried every match shot of
    // every lane, a board that grew all relay long and was sent ever less often, for tiles that draw ten of
    // them.
    const QByteArray& gridShotTexts(const LaneState& lane);
    // How many of the last shown shots a lane tile draws.
    std::size_t tileDrawnShots(const LaneState& lane) const;
    std::vector<const LaneState*> rankedConfiguredLanes() const;
    qint64 now() const;
    void refreshNextSlice();
    void refreshWhenBoardsWanted();
    void startSlicedRefresh();
    void refresh(bool boardsLater);

    LaneManager& m_lanes;
    const CompetitionContext& m_competition;
    WsServer& m_server;
    std::function<qint64()> m_nowMs;
    std::optional<qint64> m_lastPositionMs;
    QHash<int, QString> m_lastPositionText;
    // Node-based: a refresh holds references to rows while it makes others.
    std::unordered_map<int, CachedRow> m_rows;
    std::unordered_map<int, ShotTexts> m_shotTexts;
    // The grid's drawn shots of the lanes whose tiles draw fewer than they hold.
    std::unordered_map<int, ShotTexts> m_drawnShotTexts;
    // Holding the lists and the open series keeps their addresses from going to others while their
    // texts are kept.
    std::unordered_map<int, SeriesTexts> m_seriesTexts;
    QHash<int, int> m_lastRank;
    std::optional<QString> m_title;
    const LaneBiometricsHub* m_hub = nullptr;
    bool m_finalsShooting = false;
    bool m_rankByIntegerTotal = false;
    QTimer m_sliceTimer;
    QTimer m_paceTimer;
    QElapsedTimer m_sinceSlicedRefresh;
    std::size_t m_nextSliceLane = 0;
};

} // namespace tarvex::range
