#pragma once

#include <QString>

#include <QCoroTask>

namespace tarvex::accounts
{
class CloudDocumentStore;
}

namespace tarvex::players
{
class AccountSyncMapper;
}

namespace tarvex::clubs
{

class ClubRepository;
class SyncConsentService;

// What one push of the club's copy did.
struct ClubSyncResult {
    int pushed = 0;
    int skipped = 0;
    int tombstoned = 0;
    int sessions = 0;

    // "pushed 1 profiles (2 sessions), skipped 1 without consent, tombstoned 1".
    QString text() const;
};

// Pushes a copy of the device's club to the cloud on the admin's request: the club, its pending
// invites and coach links, and each athlete by his consent — written, skipped or withdrawn. A
// failed write stops the push where it is; what was written stays.
class ClubCloudSync
{
public:
    ClubCloudSync(ClubRepository& repository, SyncConsentService& consents, accounts::CloudDocumentStore& store,
        players::AccountSyncMapper& bundles);

    QCoro::Task<ClubSyncResult> pushClubCopy(QString clubId);
    // The session documents written.
    QCoro::Task<int> pushAthleteCopy(QString clubId, QString profileId);
    QCoro::Task<> tombstoneClubAthlete(QString clubId, QString profileId);
    QCoro::Task<> pushCoachNotes(QString clubId);

private:
    ClubRepository& m_repository;
    SyncConsentService& m_consents;
    accounts::CloudDocumentStore& m_store;
    players::AccountSyncMapper& m_bundles;
};

} // namespace tarvex::clubs
