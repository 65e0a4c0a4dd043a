#pragma once

#include "players/player.h"
#include "shell/voice_preferences.h"

#include <QObject>

#include <QCoroTask>

#include <functional>
#include <optional>

namespace tarvex::storage
{
class DatabaseHelper;
}

namespace tarvex::audio
{

class AnnouncementService;

// The solo screen's side of a player's announcement settings: applies the
// chosen player's stored record to the announcer when the screen opens, and
// stores the announcer's settings in the player's preference envelope (the
// players.announcementPreferences column) when they change. Without a chosen
// player nothing is stored. Nothing here raises; failures are logged with the
// tag "HomeScreen" and shown as a warning line in the target message log.
class AnnouncementPreferencesStore : public QObject
{
    Q_OBJECT

public:
    AnnouncementPreferencesStore(AnnouncementService& announcer, storage::DatabaseHelper& database,
        std::function<void(const QString& line)> appendTargetLog, QObject* parent = nullptr);

    void setPlayer(std::optional<players::Player> player);
    const std::optional<players::Player>& player() const { return m_player; }

    // Applies the player's stored record (the default without one).
    QCoro::Task<> loadAnnouncementPreferences();
    // Stores what the announcer runs with now.
    QCoro::Task<> saveAnnouncementPreferences();
    // Stores the player's record with the new voice, then applies the voice.
    QCoro::Task<> saveVoicePreferences(shell::VoicePreferences voice);
    // The settings menu's enable switch.
    QCoro::Task<> onAnnouncerSwitch(bool enabled);

Q_SIGNALS:
    // The in-memory player now holds the stored envelope.
    void playerChanged(const tarvex::players::Player& player);

private:
    // Writes the envelope text; false when no row has the player's id. Throws on database errors.
    QCoro::Task<bool> writeEnvelope(QString playerId, QString envelope);
    void log(const QString& line);

    AnnouncementService& m_announcer;
    storage::DatabaseHelper& m_database;
    std::function<void(const QString&)> m_appendTargetLog;
    std::optional<players::Player> m_player;
};

} // namespace tarvex::audio
