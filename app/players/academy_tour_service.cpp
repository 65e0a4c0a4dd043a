/*
 * Keeps track of which parts of the academy tour a player has seen or dismissed, inside the
 * player's encoded training preferences. A change is a function from the old tour state to the new
 * one, and storeTourChange applies it to the database row. changeOrKeep wraps that so that a
 * failed write is logged and the caller gets the player back unchanged. The calls ending in
 * ViaRepository, and markModeSeenIfNeeded, also accept no player and can work in memory alone.
 * Callers have to go on with the returned player, as the one passed in is not altered.
 */
#include "players/academy_tour_service.h"

#include "platform/debug_log.h"
#include "players/player.h"
#include "shell/player_preference_blobs.h"
#include "storage/database.h"
#include "storage/database_helper.h"

#include <stdexcept>

namespace tarvex::players
{

namespace
{

shell::TrainingAppTrainingPreferences trainingSlotOf(const QString& stored)
{
    return shell::trainingPreferencesOf(shell::decodePrefBlob(shell::trainingPreferencesBlobCodec(), stored));
}

// Works on a copy, so the state passed in stays as it was. Marking a key twice gives the same
// result as marking it once.
shell::AcademyTourState markedSeen(const shell::AcademyTourState& state, const QString& key)
{
    shell::AcademyTourState next = state;
    next.modeDetailsSeen.insert(key, true);
    return next;
}

shell::AcademyTourState markedDismissed(const shell::AcademyTourState& state)
{
    shell::AcademyTourState next = state;
    next.tourDismissed = true;
    return next;
}

} // namespace

AcademyTourService::AcademyTourService(std::shared_ptr<storage::DatabaseHelper> database, bool storesPlayers)
    : m_database(std::move(database))
    , m_storesPlayers(storesPlayers)
{
}

// The code joins the event and the sex: a man with air pistol gets "APM", a woman with air rifle
// "ARW". Other primary events have no group and give an empty optional.
std::optional<QString> AcademyTourService::eventGroupCodeFor(const players::Player& player)
{
    const QString sex = player.isMale ? QStringLiteral("M") : QStringLiteral("W");
    switch (players::primaryEventType(player)) {
    case training::EventType::airPistol10m:
        return QStringLiteral("AP") + sex;
    case training::EventType::airRifle10m:
        return QStringLiteral("AR") + sex;
    default:
        return std::nullopt;
    }
}

void AcademyTourService::setTourEventGroup(const players::Player& player)
{
    m_eventGroupCode = eventGroupCodeFor(player);
}

bool AcademyTourService::shouldShowTour(const players::Player& player) const
{
    return isAcademyTourOpen(player);
}

// No player gives a default-made state, so callers need no check of their own.
shell::AcademyTourState AcademyTourService::academyTourStateOf(const std::optional<players::Player>& player)
{
    if (!player) {
        return {};
    }
    return trainingSlotOf(player->trainingPreferences).academyTour;
}

bool AcademyTourService::isAcademyTourOpen(const std::optional<players::Player>& player)
{
    return !academyTourStateOf(player).tourDismissed;
}

// Gives back the newly encoded preferences, or throws when there is no database or no row for the
// player. The helper is held as a raw pointer, so the service that owns it must outlive the wait.
QCoro::Task<QString> AcademyTourService::storeTourChange(QString playerId, TourChange change)
{
    storage::DatabaseHelper* helper = m_database.get();
    if (helper == nullptr) {
        throw std::runtime_error("no database");
    }
    storage::Database* db = co_await helper->database();
    // Reading and writing share one transaction, and the change starts from the stored row, not
    // from the caller's copy of the player, which may be older.
    co_return db->transaction([&](storage::Database& d) {
        const QList<Json> rows = d.query(QStringLiteral("players"), QStringLiteral("id = ?"),
            { Json(playerId) }, {}, 1, { QStringLiteral("trainingPreferences") });
        if (rows.isEmpty()) {
            throw std::runtime_error(("no player row " + playerId).toStdString());
        }
        const Json& stored = rows.first()["trainingPreferences"];
        shell::TrainingPreferencesBlob blob = shell::decodePrefBlob(shell::trainingPreferencesBlobCodec(), stored);
        // Only the tour part is replaced. The rest of the decoded blob is written back with it, as
        // the update overwrites the whole column.
        shell::TrainingAppTrainingPreferences slot = shell::trainingPreferencesOf(blob);
        slot.academyTour = change(slot.academyTour);
        blob.training = slot;
        const QString text = shell::encodePrefBlob(shell::trainingPreferencesBlobCodec(), blob);
        Json values = Json::object();
        values["trainingPreferences"] = text;
        d.update(QStringLiteral("players"), values, QStringLiteral("id = ?"), { Json(playerId) });
        return text;
    });
}

// The player is taken by value because it must survive the wait in storeTourChange. The copy gets
// its new preferences only once the write has succeeded, so a returned change is also a stored
// one.
QCoro::Task<players::Player> AcademyTourService::changeOrKeep(
    players::Player player, TourChange change, QString failureText)
{
    try {
        players::Player changed = player;
        changed.trainingPreferences = co_await storeTourChange(player.id, std::move(change));
        co_return changed;
    } catch (const std::exception& error) {
        // Errors derived from std::exception stop here; the player returned below still has the
        // old preferences.
        debugPrint(failureText + QString::fromUtf8(error.what()));
    }
    co_return player;
}

QCoro::Task<players::Player> AcademyTourService::markModeSeen(players::Player player, QString modeKey)
{
    // A mode already seen costs no write. The check looks at the player passed in, not at the
    // stored row.
    if (academyTourStateOf(player).modeDetailsSeen.value(modeKey, false)) {
        co_return player;
    }
    // modeKey is captured by copy, since the function runs later, inside the transaction. This
    // path goes to the database whatever m_storesPlayers says.
    co_return co_await changeOrKeep(
        std::move(player), [modeKey](const shell::AcademyTourState& state) { return markedSeen(state, modeKey); },
        QStringLiteral("AcademyTourService.markModeSeen: update failed: "));
}

QCoro::Task<players::Player> AcademyTourService::markDismissed(players::Player player)
{
    co_return co_await changeOrKeep(std::move(player), &markedDismissed,
        QStringLiteral("AcademyTourService.markDismissed: update failed: "));
}

// There are three ways out: no player gives none back, a service that does not store players
// changes the copy in memory, and otherwise the row is updated.
QCoro::Task<std::optional<players::Player>> AcademyTourService::updateAcademyTourViaRepository(
    std::optional<players::Player> player, TourChange change)
{
    if (!player) {
        co_return std::nullopt;
    }
    // Nothing is written here, so the change lives only in the returned player and is lost if the
    // caller drops it.
    if (!m_storesPlayers) {
        players::Player changed = *player;
        shell::TrainingPreferencesBlob blob
            = shell::decodePrefBlob(shell::trainingPreferencesBlobCodec(), changed.trainingPreferences);
        shell::TrainingAppTrainingPreferences slot = shell::trainingPreferencesOf(blob);
        slot.academyTour = change(slot.academyTour);
        blob.training = slot;
        changed.trainingPreferences = shell::encodePrefBlob(shell::trainingPreferencesBlobCodec(), blob);
        co_return changed;
    }
    co_return co_await changeOrKeep(
        std::move(*player), std::move(change), QStringLiteral("[AcademyTour] preference write failed: "));
}

QCoro::Task<std::optional<players::Player>> AcademyTourService::markDismissedViaRepository(
    std::optional<players::Player> player)
{
    co_return co_await updateAcademyTourViaRepository(std::move(player), &markedDismissed);
}

QCoro::Task<std::optional<players::Player>> AcademyTourService::markModeSeenIfNeeded(
    std::optional<players::Player> player, QString modeKey)
{
    // With no player this returns the empty optional, and with a mode already seen the same
    // player, in both cases without decoding or writing anything further.
    if (!player || academyTourStateOf(player).modeDetailsSeen.value(modeKey, false)) {
        co_return player;
    }
    co_return co_await updateAcademyTourViaRepository(
        std::move(player), [modeKey](const shell::AcademyTourState& state) { return markedSeen(state, modeKey); });
}

} // namespace tarvex::players
