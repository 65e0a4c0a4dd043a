#pragma once

#include "players/player.h"
#include "range/controller/lane_state.h"
#include "range/lane_tools/practice_template_service.h"
#include "range/lanes/quick_start_all.h"
#include "shell/range_type.h"

#include <QHash>
#include <QList>
#include <QMetaType>
#include <QSet>
#include <QStringList>

#include <QCoroTask>

#include <optional>
#include <utility>

namespace tarvex::range
{

// One lane's row of the Quick Start matrix; ready with a player and an event.
struct QuickStartRow {
    std::optional<players::Player> player;
    std::optional<training::EventType> event;
    SessionType sessionType = SessionType::unlimited;

    bool isReady() const { return player.has_value() && event.has_value(); }
};

// What a started lane gets: the same three choices as Quick Start All, per lane.
using LaneStartConfig = QuickStartChoice;
// Lane number and its start, in the matrix's row order.
using MatrixStarts = QList<std::pair<int, LaneStartConfig>>;

// The rows of the Quick Start matrix, one per quick-start lane in the given order, with the squad
// and template loads. Changes are made in one step each; the views redraw after them.
class QuickStartMatrixModel
{
public:
    QuickStartMatrixModel(shell::RangeType range, const QList<LaneState>& lanes);

    shell::RangeType rangeType() const { return m_range; }
    const QList<int>& laneNumbers() const { return m_order; }
    const QuickStartRow& row(int lane) const;
    int readyCount() const;
    // Ids carried by more than one row, found in one pass.
    QSet<QString> duplicatedPlayerIds() const;

    void setPlayer(int lane, std::optional<players::Player> player);
    void setEvent(int lane, std::optional<training::EventType> event);
    void setSessionType(int lane, SessionType type);
    void clearRow(int lane);

    // The members in stored order onto the lanes in ascending number; a member without a player
    // leaves its lane as it was.
    void loadSquad(const QStringList& memberIds, const QList<players::Player>& players);
    // The template's entries onto the rows of the same lane numbers; other rows stay.
    void loadTemplate(const PracticeTemplate& saved, const QList<players::Player>& players);
    // Every row, ready or not, in row order.
    QList<TemplateLaneEntry> templateEntries() const;
    // The ready rows, in row order.
    MatrixStarts starts() const;

private:
    shell::RangeType m_range;
    QList<int> m_order;
    QHash<int, QuickStartRow> m_rows;
};

// "Started <n> lane(s) from matrix".
QString matrixStartNotice(int laneCount);

// Assigns every start in order, then starts them all at once and waits for each; the number started.
QCoro::Task<int> startLanesFromMatrix(MatrixStarts starts, QuickStartLaneSteps steps);

} // namespace tarvex::range

Q_DECLARE_METATYPE(tarvex::range::MatrixStarts)
