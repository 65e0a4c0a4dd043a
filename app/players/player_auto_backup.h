#pragma once

#include "platform/preference_store.h"
#include "players/player.h"
#include "players/player_file_service.h"

#include <QList>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace tarvex::shell
{
class ServiceLocator;
}

namespace tarvex::players
{

class PlayerRepository;

// Writes every player into a full-layout file in Documents/Tarvex/auto_backups of the real home
// folder whenever the application goes to the background, at most once every 30 minutes. The
// clock ("auto_backup_last_timestamp") moves only after a run that could write.
class PlayerAutoBackup : public QObject
{
    Q_OBJECT

public:
    using Clock = std::function<qint64()>;
    static constexpr qint64 kMinimumGapMs = 1800000;
    static constexpr char kClockKey[] = "auto_backup_last_timestamp";

    PlayerAutoBackup(
        PlayerFileService& files, PreferenceStore& preferences, Clock now = {}, QObject* parent = nullptr);

    // Never fails. True when a run took place.
    QCoro::Task<bool> autoBackupPlayers(QList<Player> players);
    // The backup folder (created), or none.
    static std::optional<QString> backupDirectory();

private:
    PlayerFileService& m_files;
    PreferenceStore& m_preferences;
    Clock m_now;
    bool m_running = false;
};

// The process's PlayerAutoBackup as the registry holds it (built there on first request); null
// when none is registered.
std::shared_ptr<PlayerAutoBackup> registeredAutoBackup(shell::ServiceLocator& locator);

// The background transition's backup: reads all players and starts the run of the backup without
// waiting; nothing without players or a backup.
void startAutoBackup(PlayerRepository* players, std::shared_ptr<PlayerAutoBackup> backup);

} // namespace tarvex::players
