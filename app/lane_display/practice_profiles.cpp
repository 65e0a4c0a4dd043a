/*
 * Gathers the people a practice can be for, turns them into display text, and confirms an athlete
 * by PIN. Loading problems thrown as std::exception end as a log line and an empty list, so one
 * broken source doesn't hide the other. The PIN check asks the attempt guard first, compares
 * second and reports the outcome back to the guard last.
 */
#include "lane_display/practice_profiles.h"

#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "players/built_in_players.h"
#include "players/player_pin.h"
#include "players/player_repository.h"
#include "players/tablet_player_store.h"
#include "shell/attempt_guard.h"

#include <algorithm>
#include <stdexcept>

namespace tarvex::lane_display
{

namespace
{

constexpr char kPracticePickerTag[] = "OfflinePracticePicker";

} // namespace

QCoro::Task<QList<players::Player>> loadRegisteredAthletes(players::PlayerRepository* repository)
{
    if (repository == nullptr) {
        co_return {};
    }
    try {
        QList<players::Player> all = co_await repository->getRecentPlayers();
        QList<players::Player> athletes;
        // The loop variable is a mutable reference so that kept players can be moved out; the
        // source list isn't read again.
        for (players::Player& player : all) {
            if (!players::isBuiltInPlayerId(player.id)) {
                athletes.append(std::move(player));
            }
        }
        // Names that differ only in case, such as "anna" and "Anna", compare equal and keep the
        // repository's order.
        std::stable_sort(
            athletes.begin(), athletes.end(), [](const players::Player& a, const players::Player& b) {
                return a.name.toLower() < b.name.toLower();
            });
        co_return athletes;
    } catch (const std::exception& e) {
        debugLog(kPracticePickerTag, QStringLiteral("could not load players: ") + errorText(e));
        co_return {};
    }
}

QCoro::Task<PracticeShooterLists> loadPracticeShooterLists(std::shared_ptr<players::TabletPlayerStore> store,
    std::shared_ptr<players::PlayerRepository> repository, const char* logTag)
{
    PracticeShooterLists lists;
    try {
        if (store == nullptr) {
            // Thrown so that a missing store takes the same logged path as a failed read.
            throw std::runtime_error("no local profile store");
        }
        lists.localProfiles = co_await store->listTabletPlayers();
    } catch (const std::exception& e) {
        debugLog(logTag, QStringLiteral("could not load local profiles: ") + errorText(e));
    }
    // Only a raw pointer is passed on; this coroutine's own shared_ptr keeps the repository alive
    // while the load is suspended.
    lists.athletes = co_await loadRegisteredAthletes(repository.get());
    co_return lists;
}

QString shooterSubtitle(bool isMale, training::EventType event)
{
    return (isMale ? QStringLiteral("M") : QStringLiteral("F")) + QStringLiteral(" · ")
        + training::eventShortName(event);
}

QString practiceShooterName(const PracticeShooter& shooter)
{
    if (const auto* player = std::get_if<players::Player>(&shooter)) {
        return player->name;
    }
    if (const auto* profile = std::get_if<players::TabletPlayer>(&shooter)) {
        return profile->name;
    }
    return QString::fromLatin1(GuestShooter::name);
}

QString athletePinAttemptKey()
{
    // The key holds no athlete id, so wrong tries for different athletes count together and
    // switching athlete doesn't start a new count.
    return QStringLiteral("athletePin");
}

// The athlete and the typed text are copied into the coroutine, but the guard and a non-null
// database must outlive it.
QCoro::Task<AthletePinAnswer> checkAthletePin(
    storage::DatabaseHelper* database, players::Player athlete, QString typed, shell::AttemptGuard& guard)
{
    const QString key = athletePinAttemptKey();
    // A refused try returns before any comparison and isn't recorded as another failure.
    if (const std::optional<QString> refusal = guard.check(key)) {
        co_return AthletePinAnswer { .accepted = false, .message = *refusal };
    }
    bool accepted = false;
    if (!players::playerHasPin(athlete.pin)) {
        // Stored "" with typed "" is accepted, stored "" with typed "12" is not. A non-empty value
        // that doesn't count as a PIN fails whatever is typed.
        accepted = athlete.pin.isEmpty() && typed.isEmpty();
    } else if (database != nullptr) {
        accepted = co_await players::verifyPlayerPin(*database, athlete.id, typed);
    } else {
        accepted = players::playerPinMatches(athlete.pin, typed);
    }
    if (!accepted) {
        guard.recordFailure(key);
        co_return AthletePinAnswer { .accepted = false, .message = QStringLiteral("Incorrect PIN") };
    }
    guard.recordSuccess(key);
    co_return AthletePinAnswer { .accepted = true, .message = {} };
}

} // namespace tarvex::lane_display
