#pragma once

#include "accounts/clubs/club_clock.h"
#include "accounts/clubs/club_enums.h"
#include "accounts/clubs/sync_consent.h"

#include <QString>

#include <QCoroTask>

#include <optional>

namespace tarvex::clubs
{

class ClubRepository;

// Whether a profile's data may be shared with its club, and the consents that allow it. A new
// consent replaces the profile's row, a revoked one included.
class SyncConsentService
{
public:
    explicit SyncConsentService(ClubRepository& repository, ClubClock clock = {});

    QCoro::Task<ConsentStatus> consentStatusOf(QString profileId);
    static ConsentStatus statusOf(const std::optional<SyncConsent>& consent);
    QCoro::Task<> recordSelfConsent(QString profileId);
    QCoro::Task<> recordGuardianConsent(QString profileId, QString guardianName, QString guardianRelation);

private:
    ClubRepository& m_repository;
    ClubClock m_clock;
};

} // namespace tarvex::clubs
