#pragma once

#include "platform/json.h"
#include "players/player_event.h"
#include "training/event_type.h"
#include "training/millisecond_id_source.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace tarvex::players
{

// The `hardwarePreferences` object a new player of that event starts with.
Json newPlayerHardwarePreferences(training::EventType event);

// One shooter on this machine: a `players` row, with its events.
struct Player {
    // Creation time in milliseconds, never repeated within the process.
    QString id = training::MillisecondIdSource::shared().next();
    QString name {};
    int age = 25;
    // Legacy weapon flag; still decides the event when `eventType` is absent.
    bool isAirPistol = false;
    // Stored as `gender`, "male" or "female".
    bool isMale = true;
    std::optional<QString> photoPath {};
    std::optional<QString> avatarId {};
    QDateTime lastActive = QDateTime::currentDateTime();
    QDateTime createdAt = QDateTime::currentDateTime();
    int totalSessions = 0;
    double bestScore = 0.0;
    double averageScore = 0.0;
    int totalTrainingTime = 0;
    // As entered; never empty in a stored row.
    QString pin {};
    // The three preference columns as stored JSON text, kept verbatim so
    // nothing a reader cannot understand is lost; the preference records decode
    // them. Empty stands for a null column: fresh default envelopes and the
    // column defaults of the hardware preferences.
    QString trainingPreferences {};
    QString announcementPreferences {};
    // The primary event.
    std::optional<training::EventType> eventType {};
    // Stored as bare value names joined by ",".
    QList<training::EventType> additionalEventTypes {};
    // A new player starts with the target settings of its event.
    QString hardwarePreferences = jsonText(newPlayerHardwarePreferences(eventType.value_or(
        isAirPistol ? training::EventType::airPistol10m : training::EventType::airRifle10m)));
    // From `player_events`, most recently used first; not stored in `players`.
    QList<PlayerEvent> events {};
    // The event chosen for the current session; not stored.
    std::optional<training::EventType> selectedEventType {};
    bool isRightHanded = true;
    bool undo_system_enabled = false;
    std::optional<QDateTime> undo_system_enabled_date {};
    std::optional<QString> undo_system_reason {};
    std::optional<QDate> dob {};
    std::optional<QString> mobile {};
    std::optional<QString> email {};
    std::optional<QString> club {};
    std::optional<QString> district {};
    std::optional<QString> state {};
    std::optional<QString> country {};
    std::optional<QString> coachName {};
    // 0 marks a profile that has not been completed.
    int profileVersion = 0;

    // The full row; `updatedAt` is the time of writing.
    Json toMap() const;
    // The tolerant reader of a stored row. A row without PIN, id or name, or
    // with a value of the wrong kind, is logged and raises RecordError.
    static Player fromMap(const Json& row);

    bool operator==(const Player& other) const { return id == other.id; }
};

inline size_t qHash(const Player& player, size_t seed = 0)
{
    return qHash(player.id, seed);
}

// The chosen event, else the most recently used one, else the stored one,
// else the legacy flag's.
training::EventType primaryEventType(const Player& player);
// Every event of the player, each once: stored, used, additional.
QList<training::EventType> playerEventTypes(const Player& player);
// The events the repository keeps `player_events` in step with.
QList<training::EventType> storedEventTypes(const Player& player);
bool playsAtDistance(const Player& player, int metres);

// A row or map for a log line, its PIN masked.
Json maskedPin(Json row);

} // namespace tarvex::players
