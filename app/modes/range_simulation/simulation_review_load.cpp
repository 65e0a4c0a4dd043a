/*
 * Loads the saved rows of one run for review and derives from them its texts, its lineup and the
 * time span of a recording. The rows and the snapshot are read together into a SimulationReview,
 * and the other functions work on that or on a single row without going back to the database.
 * Missing or unreadable values turn into a dash, a zero or an empty optional.
 */
#include "modes/range_simulation/simulation_review_load.h"

#include "modes/range_simulation/saved_sim_groups.h"
#include "modes/range_simulation/saved_simulation_entry.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace tarvex::simulation
{

namespace
{

std::optional<QDateTime> reviewTime(const std::optional<QString>& text)
{
    if (!text) {
        return std::nullopt;
    }
    QDateTime at = QDateTime::fromString(*text, Qt::ISODateWithMs);
    if (!at.isValid()) {
        // The form with milliseconds is tried first and the plain ISO form second; a text neither
        // can read counts as no time.
        at = QDateTime::fromString(*text, Qt::ISODate);
    }
    return at.isValid() ? std::optional<QDateTime>(at) : std::nullopt;
}

} // namespace

QString SimulationReview::stateText(const char* key) const
{
    const auto it = state.find(key);
    if (it == state.end() || it->is_null()) {
        return QStringLiteral("—");
    }
    return it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString::fromStdString(it->dump());
}

qint64 SimulationReview::elapsedMs() const
{
    const auto it = state.find("elapsed_ms");
    return it != state.end() && it->is_number() ? it->get<qint64>() : 0;
}

bool SimulationReview::completed() const
{
    // Upper and lower case are treated alike. A snapshot without the status gives "—" here and so
    // counts as not completed.
    return stateText("operator_status").toLower() == QLatin1String("completed");
}

// The player map and the group id are taken by value, so the coroutine holds its own copies across
// the co_await. The database is held by reference and has to live until the task is done.
QCoro::Task<SimulationReview> loadSimulationReview(
    storage::DatabaseHelper& database, QMap<QString, players::Player> playersById, QString groupId)
{
    const QList<Json> rows = co_await sessionsOfSimGroup(database, groupId);
    SimulationReview review;
    for (const Json& row : rows) {
        review.rows.append(savedMatchPlayerRow(row, playersById));
    }
    // The snapshot comes from the first row alone. When that row has no text for it, or there are
    // no rows, the state stays an empty object.
    if (!rows.isEmpty()) {
        const auto it = rows.first().find("academy_state_json");
        if (it != rows.first().end() && it->is_string()) {
            review.state = readSimStateJson(QString::fromStdString(it->get<std::string>()));
        }
    }
    co_return review;
}

// Whole numbers are rounded with halves away from zero, so 74.5 gives "75".
QString reviewScoreText(const SavedMatchPlayerRow& row)
{
    return row.isDecimal ? QString::number(row.score, 'f', 1) : QString::number(std::llround(row.score));
}

QString reviewScoreText(const SavedMatchPlayerRow& row, std::optional<bool> decimalEvent)
{
    if (!decimalEvent) {
        return reviewScoreText(row);
    }
    if (*decimalEvent) {
        // In a decimal event a row without the decimal flag shows its whole-number total in the
        // same form, 75 as "75.0".
        return QString::number(row.isDecimal ? row.score : row.integerScore, 'f', 1);
    }
    return QString::number(std::llround(row.integerScore));
}

// A row whose player is not known is shown under the player id.
QString reviewRowName(const SavedMatchPlayerRow& row)
{
    return row.player ? row.player->name : row.playerId;
}

SimulationLineup reviewLineupFor(const SimulationReview& review, const AcademyCatalogEvent& event,
    const HistoricalField& field, const QString& standInPin)
{
    SimulationLineup lineup { event, field, {} };
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const auto placeholder = [&now](int lane) {
        return placeholderLaneAssignment(lane, QStringLiteral("Review lane %1").arg(lane), now);
    };
    const QList<QPair<QString, QString>> lanes = simStatePairs(review.state, "real_player_lane_assignments");
    // Without saved lanes, numbers are given out by row order, and a row without a player uses
    // none up: player, unknown, player gives lanes 1 and 2. The numbers already rise, so no sort
    // is needed.
    if (lanes.isEmpty()) {
        int lane = 1;
        for (const SavedMatchPlayerRow& row : review.rows) {
            if (row.player) {
                RealLaneAssignment assignment = placeholder(lane++);
                assignment.player = row.player;
                lineup.lanes.append(assignment);
            }
        }
        return lineup;
    }
    for (const auto& pair : lanes) {
        const QString& playerId = pair.second;
        bool ok = false;
        const int lane = pair.first.toInt(&ok);
        if (!ok) {
            continue;
        }
        RealLaneAssignment assignment = placeholder(lane);
        // A row counts only when its player was found as well, because the lane needs the full
        // player record and not just a matching id.
        const auto row = std::find_if(review.rows.cbegin(), review.rows.cend(),
            [&playerId](const SavedMatchPlayerRow& r) { return r.playerId == playerId && r.player; });
        if (row != review.rows.cend()) {
            assignment.player = row->player;
        } else {
            players::Player standIn;
            standIn.id = playerId;
            standIn.name = playerId;
            standIn.age = 0;
            standIn.isAirPistol = true;
            standIn.isMale = true;
            standIn.pin = standInPin;
            assignment.player = standIn;
        }
        lineup.lanes.append(assignment);
    }
    std::stable_sort(lineup.lanes.begin(), lineup.lanes.end(),
        [](const RealLaneAssignment& a, const RealLaneAssignment& b) { return a.lane < b.lane; });
    return lineup;
}

std::optional<ReviewRecordingWindow> reviewRecordingWindow(const SavedMatchPlayerRow& row)
{
    const std::optional<QDateTime> start = reviewTime(row.startTime);
    if (!start) {
        return std::nullopt;
    }
    const std::optional<QDateTime> end = reviewTime(row.updatedAt);
    // A start of 09:00 without a readable update gives a window up to 11:00, 7200000 ms later.
    return ReviewRecordingWindow { start->toMSecsSinceEpoch(),
        end ? end->toMSecsSinceEpoch() : start->addSecs(2 * 3600).toMSecsSinceEpoch() };
}

} // namespace tarvex::simulation
