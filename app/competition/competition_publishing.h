#pragma once

#include "competition/competition_records.h"

#include "platform/json.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <optional>

namespace tarvex::competition
{

// A competition found in the web copy: its key under "/competitions" and its published name (the
// id when none could be read).
struct WebCompetitionEntry {
    QString id;
    QString name;

    bool operator==(const WebCompetitionEntry&) const = default;
};

// The application's folder of competition logos: the folder whose images a competition's logo may
// name, and the only place a published logo is read from.
QString competitionLogoFolder();
// The path when it is absolute and names an existing image inside the folder, else none: a file
// from elsewhere must not be shown or published as the competition's logo.
std::optional<QString> logoInsideFolder(const std::optional<QString>& path, const QString& folder);
std::optional<QString> logoInsideLogoFolder(const std::optional<QString>& path);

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

    // A database to publish to is configured.
    virtual bool isSyncConfigured() const { return false; }
    // The competition screen's "Sync everything to web": the full sync, then the results
    // backfill; the number of writes that failed since it began.
    virtual QCoro::Task<int> syncEverything(Competition competition);
    virtual QCoro::Task<QList<WebCompetitionEntry>> listCompetitionsOnWebapp();
    // Removes the web copy; whether the database confirmed the deletion.
    virtual QCoro::Task<bool> removeCompetitionFromWeb(QString competitionId);
    // The live-results site's host, when the deployment names one.
    virtual std::optional<QString> liveSiteHost() const { return std::nullopt; }
    // The host the texts name: the site's, else the database's.
    virtual QString webHostName() const { return liveSiteHost().value_or(QString()); }
};

// "https://<host>/?comp=<id>".
QString liveScoreboardLink(const QString& host, const QString& competitionId);

} // namespace tarvex::competition
