/*
 * Turns the shooter picked on the lane into an athlete, and from that athlete works out what a
 * mode card shows and what a session is given. The card tests look at the mode, event and athlete,
 * while the entry test looks only at the lane's own state, so a card that is ready can still be
 * refused at the start. Nothing is stored here: each answer is worked out anew from the arguments.
 */
#include "modes/academy/solo_academy_rules.h"

#include "modes/academy/academy_modes.h"
#include "lane_display/display_state_service.h"
#include "players/built_in_players.h"

namespace tarvex::academy
{

AcademyAthlete academyAthleteOf(const lane_display::PracticeShooter& shooter)
{
    if (const auto* player = std::get_if<players::Player>(&shooter)) {
        return AcademyAthlete { AcademyAthleteKind::savedPlayer, player->id, player->name,
            players::primaryEventType(*player), *player, player->isMale };
    }
    if (const auto* profile = std::get_if<players::TabletPlayer>(&shooter)) {
        return AcademyAthlete { AcademyAthleteKind::profile, profile->id, profile->name, profile->eventType,
            {}, profile->isMale };
    }
    // Neither a saved player nor a profile leaves the guest. isMale is not listed, so the field's
    // default of true applies.
    return AcademyAthlete { AcademyAthleteKind::guest, QString::fromLatin1(lane_display::GuestShooter::id),
        QString::fromLatin1(lane_display::GuestShooter::name), training::EventType::airRifle10m, {} };
}

std::optional<QString> laneModeBlocker(
    const QString& modeKey, training::EventType event, const std::optional<AcademyAthlete>& athlete)
{
    if (!isAcademyEvent(event)) {
        return QStringLiteral("COMING SOON");
    }
    if (!athlete) {
        return QStringLiteral("PICK AN ATHLETE");
    }
    // A built-in player's id passes even when the athlete is not a saved player;
    // laneModeNotRecorded then marks that card as keeping no progress.
    if (isTrainingModule(modeKey) && athlete->kind != AcademyAthleteKind::savedPlayer
        && !players::isBuiltInPlayerId(athlete->id)) {
        return QStringLiteral("PROFILE NEEDED");
    }
    return std::nullopt;
}

bool laneModeNotRecorded(
    const QString& modeKey, training::EventType event, const std::optional<AcademyAthlete>& athlete)
{
    // The blocker test must stay first: its empty answer proves that athlete holds a value, which
    // the last test reads.
    return !laneModeBlocker(modeKey, event, athlete) && isTrainingModule(modeKey)
        && athlete->kind != AcademyAthleteKind::savedPlayer;
}

std::optional<QString> academyEntryRefusal(const lane_display::DisplayStateService& service)
{
    if (!service.standaloneMode()) {
        return QStringLiteral("This lane is now run by the Range Controller — academy modes are solo only.");
    }
    switch (service.state().mode) {
    case lane_display::DisplayMode::sighting:
    case lane_display::DisplayMode::match:
    case lane_display::DisplayMode::paused:
    case lane_display::DisplayMode::results:
        return QStringLiteral("A session is already running on this target. Finish or stop it first.");
    default:
        return std::nullopt;
    }
}

lane_display::AcademySessionContext academySessionContext(
    lane_display::DisplayStateService& service, const AcademyAthlete& athlete, training::EventType event)
{
    lane_display::AcademySessionContext context;
    context.host = &service;
    context.athleteId = athlete.id;
    context.athleteName = athlete.name;
    context.event = event;
    context.athleteFlag = athlete.kind != AcademyAthleteKind::profile;
    context.isMale = athlete.isMale;
    // A profile or guest leaves playerId, player and both preference sets at the context's
    // defaults.
    if (athlete.kind == AcademyAthleteKind::savedPlayer && athlete.player) {
        context.playerId = athlete.player->id;
        context.player = athlete.player;
        context.trainingPreferences = athlete.player->trainingPreferences;
        context.nextPreferences = athlete.player->announcementPreferences;
    }
    return context;
}

} // namespace tarvex::academy
