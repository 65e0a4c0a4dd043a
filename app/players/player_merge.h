#pragma once

#include "players/player.h"
#include "players/player_repository.h"
#include "storage/database.h"
#include "storage/database_helper.h"

#include <QString>

#include <QCoroTask>

#include <functional>
#include <optional>

// Folding one player profile (the merged player) into another (the kept player).
namespace tarvex::players
{

// Inside the caller's transaction: the sessions move, the missing events (the merged player's
// primary event included) are copied, null contacts adopted, every other row that references the
// merged player moves unless the kept player already holds that unique key, and the merged player
// is deleted. Errors pass to the caller.
void mergePlayerProfiles(storage::Database& tx, const QString& keptId, const QString& mergedId);
// One player_events row from the player's completed sessions of the event. Never raises.
void updatePlayerEventStats(storage::Database& db, const QString& playerId, const QString& eventName);

// The merge in one transaction, then the kept player's event statistics and totals. Database errors
// of the transaction reach the caller with everything rolled back. beforeCommit runs last inside
// the transaction (tests force failures there).
QCoro::Task<> mergeProfiles(storage::DatabaseHelper& helper, QString keptId, QString mergedId,
    std::function<void(storage::Database&)> beforeCommit = {});

// The steps of the merge screen's two actions.
enum class MergeStep { selectPlayer, verifyPin, preview, merging, done };
// "_MergeStep.preview", ...
QString mergeStepText(MergeStep step);

class ProfileMergeFlow
{
public:
    ProfileMergeFlow(
        storage::DatabaseHelper& helper, PlayerRepository& players, QString keptId, QString mergedId);

    MergeStep step() const { return m_step; }
    const QString& pinError() const { return m_pinError; }
    // "Merge failed: " and the error after a failed merge.
    const std::optional<QString>& notice() const { return m_notice; }
    // The kept player as reloaded after the merge.
    const std::optional<Player>& result() const { return m_result; }

    void start() { m_step = MergeStep::verifyPin; }
    // Runs last inside the merge transaction (tests force failures there).
    void setBeforeCommit(std::function<void(storage::Database&)> hook) { m_beforeCommit = std::move(hook); }
    // Behind "Verify".
    QCoro::Task<> verifyMergePin(QString pin);
    // Behind "Confirm Merge".
    QCoro::Task<> confirmProfileMerge();

private:
    storage::DatabaseHelper& m_helper;
    PlayerRepository& m_players;
    QString m_keptId;
    QString m_mergedId;
    MergeStep m_step = MergeStep::selectPlayer;
    QString m_pinError;
    std::optional<QString> m_notice;
    std::optional<Player> m_result;
    std::function<void(storage::Database&)> m_beforeCommit;
};

} // namespace tarvex::players
