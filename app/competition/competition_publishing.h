#pragma once

#include "competition/competition_records.h"

#include "platform/json.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace tarvex::competition
{

// The live results web copy of a competition. The screens start each call after their local
// change and never wait for it; failures stay inside. This default publishes nothing, as when no
// cloud database is configured.
class FirebaseCompetitionSyncService
{
public:
    virtual ~FirebaseCompetitionSyncService();

    virtual void pushCompetitionConfig(const Competition& competition);
    virtual void hideSchedule(const QString& competitionId);
    // The status's stored name.
    virtual void pushCompetitionStatus(const QString& competitionId, const QString& status);
    virtual void pushEvents(const QString& competitionId, const CompEvent& event, int registrationCount);
    virtual void deleteEventFromWeb(const QString& competitionId, const QString& eventId);
    virtual void deleteCompetitionFromWeb(const QString& competitionId);
    virtual void pushPlayer(
        const QString& competitionId, const CompPlayer& player, const QStringList& matchNumbers, int year);
    virtual void pushAllPlayers(const QString& competitionId, int year);
    virtual void deletePlayerFromWeb(const QString& competitionId, const QString& playerId);
    virtual void addRegistrationToWeb(
        const QString& competitionId, const QString& eventId, const QString& playerId);
    virtual void deleteRegistrationFromWeb(
        const QString& competitionId, const QString& eventId, const QString& playerId);
    // A relay group's relays and their lanes.
    virtual void pushRelayGroupSchedule(const QString& competitionId, const RelayGroup& group,
        const QList<Relay>& relays, const QHash<QString, QList<Assignment>>& assignmentsByRelay);
    virtual void deleteRelayGroupFromWeb(const QString& competitionId, const QString& relayGroupId);
    // The timetable day by day: "dayNumber", "label" and the "relays" rows of each day.
    virtual void syncDaySchedule(const QString& competitionId, const QList<Json>& dayRows);
    virtual void releaseSchedule(const QString& competitionId);
};

} // namespace tarvex::competition
