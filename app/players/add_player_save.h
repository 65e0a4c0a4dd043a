#pragma once

#include "players/player.h"
#include "players/player_repository.h"
#include "storage/database_helper.h"
#include "training/event_type.h"

#include <QDate>
#include <QList>
#include <QString>

#include <QCoroTask>

#include <memory>
#include <optional>

// What the Add/Edit Player form does with its values: the club it offers, the record it builds and
// the save behind "SAVE".
namespace tarvex::shell
{
class ServiceLocator;
}

namespace tarvex::players
{

struct PlayerClub {
    QString id {};
    QString ownerUid {};
    QString name {};
};

// Where the form finds clubs. The accounts subsystem registers one; without it no club is offered.
class PlayerClubSource
{
public:
    virtual ~PlayerClubSource() = default;
    // Oldest first.
    virtual QCoro::Task<QList<PlayerClub>> clubsByCreation() = 0;
};

// The club source registered in the registry; none until the accounts subsystem registers one.
std::shared_ptr<PlayerClubSource> registeredPlayerClubSource(shell::ServiceLocator& locator);

// The form's values as typed.
struct AddPlayerForm {
    QString name {};
    std::optional<QDate> dob {};
    bool isMale = true;
    bool isRightHanded = true;
    QString pin {};
    training::EventType primaryEvent = training::EventType::airRifle10m;
    QList<training::EventType> additionalEvents {};
    QString mobile {};
    QString email {};
    QString club {};
    QString district {};
    QString state {};
    QString country {};
    QString coachName {};
    bool addToClub = false;
};

// The PIN field's message: an edit may leave it empty to keep the stored PIN.
std::optional<QString> addPlayerPinError(const QString& pin, bool editing);
// The field messages of the form; empty when it may be saved.
QStringList addPlayerFormErrors(const AddPlayerForm& form, bool editing = false);
// The record the save writes. Editing keeps what the form does not show: avatar, last-active
// time, totals, photo, preferences, undo settings and profile version; and the PIN when its field
// was left empty.
Player playerFromForm(const AddPlayerForm& form, const std::optional<Player>& edited,
    const QDate& today = QDate::currentDate());

// The first club, or none without a source or on failure.
QCoro::Task<std::optional<PlayerClub>> loadDefaultClub(PlayerClubSource* source);
// Membership, share grant and audit row for a new player, then the club's name on the player.
// A failure is logged and stops the remaining steps; nothing is raised.
QCoro::Task<> autoJoinClub(
    storage::DatabaseHelper& helper, PlayerRepository& players, PlayerClub club, QString playerId);

// The result of "SAVE": none when saved, else the messages to show.
struct AddPlayerSaveResult {
    bool saved = false;
    // The player as stored, once saved.
    std::optional<Player> player {};
    QStringList fieldErrors {};
    // "Error saving player: " and the error.
    std::optional<QString> notice {};
};
QCoro::Task<AddPlayerSaveResult> saveAddPlayerForm(storage::DatabaseHelper& helper, PlayerRepository& players,
    AddPlayerForm form, std::optional<Player> edited, std::optional<PlayerClub> club);

} // namespace tarvex::players
