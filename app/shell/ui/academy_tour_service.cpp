/*
 * Remembers which event group the Academy tour shows and decides from the player's stored
 * preferences whether the tour still appears.
 */
#include "shell/ui/academy_tour_service.h"

#include "players/player.h"
#include "shell/player_preference_blobs.h"

namespace tarvex::shell
{

AcademyTourService& AcademyTourService::shared()
{
    static AcademyTourService service;
    return service;
}

// A man whose primary event is air rifle gives "AR" + "M", that is "ARM".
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

// A player outside the air events clears the group set before.
void AcademyTourService::setTourEventGroup(const players::Player& player)
{
    m_eventGroupCode = eventGroupCodeFor(player);
}

// Decodes the player's blob on each call, so nothing is cached here.
bool AcademyTourService::shouldShowTour(const players::Player& player) const
{
    const TrainingPreferencesBlob blob
        = decodePrefBlob(trainingPreferencesBlobCodec(), player.trainingPreferences);
    return !trainingPreferencesOf(blob).academyTour.tourDismissed;
}

} // namespace tarvex::shell
