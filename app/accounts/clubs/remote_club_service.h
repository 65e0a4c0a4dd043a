#pragma once

#include "platform/json.h"

#include <QList>
#include <QString>

#include <QCoroTask>

#include <optional>

namespace tarvex::accounts
{
class CloudDocumentStore;
}

namespace tarvex::clubs
{

// One club's cloud copy as one account may see it; the empty view stands for a club that does
// not exist or may not be read.
struct ClubCloudView {
    bool isOwner = false;
    QString clubName;
    QList<Json> athletes;
    QList<Json> sessions;

    bool empty() const { return !isOwner && clubName.isEmpty() && athletes.isEmpty() && sessions.isEmpty(); }
};

// The club's document in the cloud copy: "clubs/<clubId>".
QString clubDocumentPath(const QString& clubId);

// The reader of a club's cloud copy, with the visibility rules applied before anything is shown,
// and the remote coach's join. Errors of the store reach the caller.
class RemoteClubService
{
public:
    explicit RemoteClubService(accounts::CloudDocumentStore& store);

    QCoro::Task<std::optional<QString>> findOwnedClubId(QString uid);
    QCoro::Task<ClubCloudView> loadClubView(QString clubId, QString uid);
    QCoro::Task<std::optional<Json>> clubDocument(QString clubId);
    QCoro::Task<std::optional<Json>> memberDocument(QString clubId, QString uid);
    QCoro::Task<QList<Json>> rosterEntries(QString clubId);
    QCoro::Task<std::optional<Json>> rosterEntry(QString clubId, QString profileId);
    QCoro::Task<QList<Json>> coachLinksOf(QString clubId);
    QCoro::Task<QList<Json>> clubSessions(
        QString clubId, std::optional<QString> athleteProfileId = std::nullopt);
    QCoro::Task<std::optional<Json>> fetchSessionShots(QString clubId, QString sessionKey);
    // Writes this account's member document as an assigned coach; the store decides whether the
    // token lets it in.
    QCoro::Task<> joinClubAsRemoteCoach(QString clubId, QString uid, QString token);

private:
    // The roster entries the account may see, none for no access.
    QCoro::Task<std::optional<QList<Json>>> visibleRoster(QString clubId, QString uid, bool isOwner);

    accounts::CloudDocumentStore& m_store;
};

} // namespace tarvex::clubs
