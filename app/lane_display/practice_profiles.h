#pragma once

#include "lane_display/lane_practice.h"
#include "players/player.h"

#include <QList>
#include <QString>

#include <QCoroTask>

#include <memory>

namespace tarvex::storage
{
class DatabaseHelper;
} // namespace tarvex::storage

namespace tarvex::players
{
class PlayerRepository;
class TabletPlayerStore;
} // namespace tarvex::players

namespace tarvex::shell
{
class AttemptGuard;
} // namespace tarvex::shell

namespace tarvex::lane_display
{

// The athletes offered for a tablet practice: the stored players without the built-in ones, by
// name ignoring case. Empty without a repository; a failure is logged and gives none.
QCoro::Task<QList<players::Player>> loadRegisteredAthletes(players::PlayerRepository* repository);

// The shooters a practice can be for, besides the guest.
struct PracticeShooterLists {
    // Newest first.
    QList<players::TabletPlayer> localProfiles;
    QList<players::Player> athletes;
};

// Reads both, holding the two sources until done; a failure of the local profiles is logged under
// logTag ("could not load local profiles: <error>") and leaves them empty, as does a missing store.
QCoro::Task<PracticeShooterLists> loadPracticeShooterLists(std::shared_ptr<players::TabletPlayerStore> store,
    std::shared_ptr<players::PlayerRepository> repository, const char* logTag);

// "M · AR 10m": the gender letter and the short event name.
QString shooterSubtitle(bool isMale, training::EventType event);
QString practiceShooterName(const PracticeShooter& shooter);

// The answer to a typed athlete PIN.
struct AthletePinAnswer {
    bool accepted = false;
    // What to show when not accepted: "Incorrect PIN", or the guard's wait text when the try was
    // refused without a check.
    QString message;
};

// The key under which wrong athlete PINs are counted in the process-wide attempt guard.
QString athletePinAttemptKey();

// Checks a typed PIN against the athlete's stored one (salted or plain, compared in constant time,
// exactly as typed). An athlete whose stored PIN is empty is confirmed by an empty entry; a
// placeholder PIN confirms nothing. With a database the stored PIN is read afresh through the
// players' own verification. Refused while the guard makes the prompt wait.
QCoro::Task<AthletePinAnswer> checkAthletePin(
    storage::DatabaseHelper* database, players::Player athlete, QString typed, shell::AttemptGuard& guard);

} // namespace tarvex::lane_display
