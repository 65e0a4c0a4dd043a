#pragma once

#include "players/player.h"
#include "shell/academy_tour_state.h"

#include <QString>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace tarvex::storage
{
class DatabaseHelper;
} // namespace tarvex::storage

namespace tarvex::players
{

// The Academy tour's memory shared by the home, the Academy hub and the tour
// itself: the historical field whose figures the tour shows, and whether a
// player still gets the tour and which modes it has explained. The registry
// keeps the one the screens share.
class AcademyTourService
{
public:
    using TourChange = std::function<shell::AcademyTourState(const shell::AcademyTourState&)>;

    // Without a database every write fails as a missing one does. The lane route writes only when
    // the players are stored (storesPlayers).
    explicit AcademyTourService(
        std::shared_ptr<storage::DatabaseHelper> database = nullptr, bool storesPlayers = false);

    // "APM", "APW", "ARM" or "ARW"; none outside the 10 m air events.
    std::optional<QString> eventGroupCode() const { return m_eventGroupCode; }
    void setTourEventGroup(const players::Player& player);
    static std::optional<QString> eventGroupCodeFor(const players::Player& player);

    // True unless the player asked not to see the tour again.
    bool shouldShowTour(const players::Player& player) const;
    // The default state without a record; a stored state of the wrong shape reads as the default.
    static shell::AcademyTourState academyTourStateOf(const std::optional<players::Player>& player);
    static bool isAcademyTourOpen(const std::optional<players::Player>& player);

    // Desktop route. Each changes only the tour entry of the stored training preferences, reading
    // the player's row afresh in the same transaction, so edits made elsewhere since the record was
    // read survive. Answers the stored record; when the write fails it logs one line and answers
    // the record as it was.
    QCoro::Task<players::Player> markModeSeen(players::Player player, QString modeKey);
    QCoro::Task<players::Player> markDismissed(players::Player player);

    // Lane display route: the same write, done only when the players are stored
    // (without one the change lives in the answered record). None without a record.
    QCoro::Task<std::optional<players::Player>> updateAcademyTourViaRepository(
        std::optional<players::Player> player, TourChange change);
    QCoro::Task<std::optional<players::Player>> markDismissedViaRepository(
        std::optional<players::Player> player);
    // Writes only when the key is not yet seen.
    QCoro::Task<std::optional<players::Player>> markModeSeenIfNeeded(
        std::optional<players::Player> player, QString modeKey);

private:
    // The player's row with the change applied to its stored tour state; raises on failure.
    QCoro::Task<QString> storeTourChange(QString playerId, TourChange change);
    QCoro::Task<players::Player> changeOrKeep(players::Player player, TourChange change, QString failureText);

    std::optional<QString> m_eventGroupCode;
    std::shared_ptr<storage::DatabaseHelper> m_database;
    bool m_storesPlayers;
};

} // namespace tarvex::players
