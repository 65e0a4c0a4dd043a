#include "competition/competition_publishing.h"

namespace tarvex::competition
{

FirebaseCompetitionSyncService::~FirebaseCompetitionSyncService() = default;

void FirebaseCompetitionSyncService::pushCompetitionConfig(const Competition&) { }
void FirebaseCompetitionSyncService::hideSchedule(const QString&) { }
void FirebaseCompetitionSyncService::pushCompetitionStatus(const QString&, const QString&) { }
void FirebaseCompetitionSyncService::pushEvents(const QString&, const CompEvent&, int) { }
void FirebaseCompetitionSyncService::deleteEventFromWeb(const QString&, const QString&) { }
void FirebaseCompetitionSyncService::deleteCompetitionFromWeb(const QString&) { }
void FirebaseCompetitionSyncService::pushPlayer(const QString&, const CompPlayer&, const QStringList&, int) {
}
void FirebaseCompetitionSyncService::pushAllPlayers(const QString&, int) { }
void FirebaseCompetitionSyncService::deletePlayerFromWeb(const QString&, const QString&) { }
void FirebaseCompetitionSyncService::addRegistrationToWeb(const QString&, const QString&, const QString&) { }
void FirebaseCompetitionSyncService::pushRelayGroupSchedule(
    const QString&, const RelayGroup&, const QList<Relay>&, const QHash<QString, QList<Assignment>>&)
{
}
void FirebaseCompetitionSyncService::deleteRegistrationFromWeb(const QString&, const QString&, const QString&)
{
}
void FirebaseCompetitionSyncService::deleteRelayGroupFromWeb(const QString&, const QString&) { }
void FirebaseCompetitionSyncService::syncDaySchedule(const QString&, const QList<Json>&) { }
void FirebaseCompetitionSyncService::releaseSchedule(const QString&) { }

} // namespace tarvex::competition
