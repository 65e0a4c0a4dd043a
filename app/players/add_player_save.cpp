/*
 * Validates the Add/Edit Player form, builds the player record and stores it. saveAddPlayerForm is
 * the entry: field errors end it before any write, then playerFromForm merges the form into a new
 * or edited record, which the repository creates or updates. Only a newly created player can then
 * be joined to a club, because the join rows need the stored id. Errors from these writes end as a
 * message in the result or as a log line.
 */
#include "players/add_player_save.h"

#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "players/player_form_rules.h"
#include "players/player_operations.h"
#include "shell/service_locator.h"
#include "shell/service_lookup.h"
#include "training/record_values.h"

#include <stdexcept>

namespace tarvex::players
{

namespace
{

// A field of spaces counts as empty, so clearing a field while editing removes the stored value.
std::optional<QString> blankAsNone(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

// The three rows share one timestamp, and the audit row names the club's owner as the actor.
// Errors are left to autoJoinClub, which catches them.
void writeClubJoinRows(storage::Database& db, const PlayerClub& club, const QString& playerId)
{
    const QString now = training::isoText(QDateTime::currentDateTime());
    db.insert(QStringLiteral("club_memberships"),
        Json { { "id", training::newRandomId() }, { "clubId", club.id }, { "profileId", playerId },
            { "roles", "athlete" }, { "coachScope", nullptr }, { "status", "active" }, { "createdAt", now },
            { "leftAt", nullptr } },
        storage::ConflictAction::Replace);
    db.insert(QStringLiteral("share_grants"),
        Json { { "id", training::newRandomId() }, { "profileId", playerId }, { "granteeType", "club" },
            { "granteeId", club.id }, { "scope", "all" }, { "createdAt", now }, { "revokedAt", nullptr } },
        storage::ConflictAction::Replace);
    db.insert(QStringLiteral("club_audit_log"),
        Json { { "id", training::newRandomId() }, { "clubId", club.id }, { "actorUid", club.ownerUid },
            { "action", "addPlayer" }, { "targetProfileId", playerId }, { "detail", nullptr },
            { "createdAt", now } },
        storage::ConflictAction::Replace);
}

} // namespace

std::shared_ptr<PlayerClubSource> registeredPlayerClubSource(shell::ServiceLocator& locator)
{
    return shell::registeredOrNull<PlayerClubSource>(locator);
}

std::optional<QString> addPlayerPinError(const QString& pin, bool editing)
{
    // Only a truly empty field keeps the stored PIN. Spaces go on to validation, which matches the
    // untrimmed test in playerFromForm.
    if (editing && pin.isEmpty()) {
        return std::nullopt;
    }
    return validatePlayerPin(pin);
}

// Every field is checked, not just up to the first problem, so the user sees all messages at once,
// in the order name, PIN, email, mobile.
QStringList addPlayerFormErrors(const AddPlayerForm& form, bool editing)
{
    QStringList errors;
    for (const std::optional<QString>& message : { validatePlayerName(form.name),
             addPlayerPinError(form.pin, editing), validateEmail(form.email), validateMobile(form.mobile) }) {
        if (message) {
            errors.append(*message);
        }
    }
    return errors;
}

Player playerFromForm(const AddPlayerForm& form, const std::optional<Player>& edited, const QDate& today)
{
    // Starting from the edited record is what keeps the values the form does not show; a field not
    // assigned below stays as it was.
    Player player = edited.value_or(Player {});
    if (!edited) {
        player.profileVersion = 1;
    } else if (player.profileVersion < 1) {
        player.profileVersion = 1;
    }
    player.name = form.name.trimmed();
    player.age = ageFromDateOfBirth(form.dob, today);
    player.isAirPistol = isAirPistolFlagFor(form.primaryEvent);
    player.isMale = form.isMale;
    player.isRightHanded = form.isRightHanded;
    if (!edited || !form.pin.isEmpty()) {
        player.pin = form.pin.trimmed();
    }
    player.eventType = form.primaryEvent;
    player.additionalEventTypes = form.additionalEvents;
    // Event records and the selection carried over from the edited player are dropped, so the
    // record names its events only through eventType and additionalEventTypes, as the form gave
    // them.
    player.events.clear();
    player.selectedEventType.reset();
    player.dob = form.dob;
    player.mobile = blankAsNone(form.mobile);
    player.email = blankAsNone(form.email);
    player.club = blankAsNone(form.club);
    player.district = blankAsNone(form.district);
    player.state = blankAsNone(form.state);
    player.country = blankAsNone(form.country);
    player.coachName = blankAsNone(form.coachName);
    return player;
}

// The source is a plain pointer and must stay alive until the task ends. A failed lookup is logged
// and treated like having no club, so the form can still open.
QCoro::Task<std::optional<PlayerClub>> loadDefaultClub(PlayerClubSource* source)
{
    if (!source) {
        co_return std::nullopt;
    }
    try {
        const QList<PlayerClub> clubs = co_await source->clubsByCreation();
        if (clubs.isEmpty()) {
            co_return std::nullopt;
        }
        co_return clubs.first();
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("[AddPlayer] club lookup failed: ") + errorText(e));
        co_return std::nullopt;
    }
}

// The rows are written before the club's name is put on the profile, so a failed insert leaves the
// name unset.
QCoro::Task<> autoJoinClub(
    storage::DatabaseHelper& helper, PlayerRepository& players, PlayerClub club, QString playerId)
{
    try {
        storage::Database* db = co_await helper.database();
        writeClubJoinRows(*db, club, playerId);
        QStringList joined;
        joined.append(playerId);
        co_await applyClubToProfiles(players, club.name, joined);
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("[AddPlayer] auto-join club failed: ") + errorText(e));
    }
}

// The outcome is one of three: fieldErrors with nothing written, notice after a failure, or saved
// with the player. The club and addToClub matter only when no edited player is given.
QCoro::Task<AddPlayerSaveResult> saveAddPlayerForm(storage::DatabaseHelper& helper, PlayerRepository& players,
    AddPlayerForm form, std::optional<Player> edited, std::optional<PlayerClub> club)
{
    AddPlayerSaveResult result;
    result.fieldErrors = addPlayerFormErrors(form, edited.has_value());
    if (!result.fieldErrors.isEmpty()) {
        co_return result;
    }
    // The exceptions thrown inside this block are caught below, so refused writes and database
    // errors reach the user by the same notice.
    try {
        const Player player = playerFromForm(form, edited);
        if (!edited) {
            const std::optional<Player> created = co_await players.createPlayer(player);
            if (!created) {
                throw std::runtime_error("the player could not be created");
            }
            // autoJoinClub raises nothing, so the new player counts as saved even when the join
            // fails.
            if (form.addToClub && club) {
                co_await autoJoinClub(helper, players, *club, created->id);
            }
            result.player = *created;
        } else {
            // A player deleted while its form was open, or a failed write, updates no row.
            if (!co_await players.updatePlayer(player)) {
                throw std::runtime_error("the player could not be updated");
            }
            result.player = player;
        }
        // Set last, so it stays false whenever a step above has thrown.
        result.saved = true;
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("[AddPlayer] Error saving: ") + errorText(e));
        result.notice = QStringLiteral("Error saving player: ") + errorText(e);
    }
    co_return result;
}

} // namespace tarvex::players
