#pragma once

#include "platform/json.h"

#include <QList>
#include <QString>

#include <QCoroTask>

#include <optional>

namespace tarvex::storage
{
class DatabaseHelper;
} // namespace tarvex::storage

namespace tarvex::academy
{

// One player's record in one Academy competition mode.
struct AcademyModeStats {
    int played = 0;
    int wins = 0;
    int podiums = 0;
    std::optional<double> bestScore;
    std::optional<int> bestPosition;

    bool operator==(const AcademyModeStats&) const = default;
};

// "GOLD", "SILVER", "BRONZE", else "Rank 4/8".
QString academyModeOutcome(int position, int fieldSize);

// The finished runs of the Academy's competition modes (academy_mode_sessions). Database errors
// reach the caller.
class AcademyModeRepository
{
public:
    explicit AcademyModeRepository(storage::DatabaseHelper& helper);

    // Stamps the row with the moment of the insert first; a "date" of the row itself wins.
    QCoro::Task<qint64> insertAcademyModeSession(Json row);
    // Newest first, every row of the player in the mode.
    QCoro::Task<QList<Json>> academyModeHistory(QString playerId, QString modeKey);
    // One aggregate query.
    QCoro::Task<AcademyModeStats> academyModeStats(QString playerId, QString modeKey);
    // Newest first, every row of the player in the mode without its "detailJson", so that a list
    // never grows with the size of the details.
    QCoro::Task<QList<Json>> academyModeSessionList(QString playerId, QString modeKey);
    // The stored details of one row; none when the row has none or is gone.
    QCoro::Task<std::optional<QString>> academyModeSessionDetail(qint64 id);

    static constexpr const char* table = "academy_mode_sessions";

private:
    storage::DatabaseHelper& m_helper;
};

} // namespace tarvex::academy
