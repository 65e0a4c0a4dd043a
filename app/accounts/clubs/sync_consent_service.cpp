/*
 * Reads a profile's consent as a status and records new consents through the repository.
 */
#include "accounts/clubs/sync_consent_service.h"

#include "accounts/clubs/club_repository.h"

namespace tarvex::clubs
{

SyncConsentService::SyncConsentService(ClubRepository& repository, ClubClock clock)
    : m_repository(repository)
    , m_clock(std::move(clock))
{
}

QCoro::Task<ConsentStatus> SyncConsentService::consentStatusOf(QString profileId)
{
    co_return statusOf(co_await m_repository.consentOf(profileId));
}

ConsentStatus SyncConsentService::statusOf(const std::optional<SyncConsent>& consent)
{
    // Example: no row gives none, a row without revokedAt gives active, and one with it gives
    // revoked.
    return !consent ? ConsentStatus::none : consent->revokedAt ? ConsentStatus::revoked : ConsentStatus::active;
}

QCoro::Task<> SyncConsentService::recordSelfConsent(QString profileId)
{
    SyncConsent consent;
    consent.profileId = profileId;
    // The injected clock replaces the time set at construction, so a caller can control the stored
    // moment.
    consent.consentAt = m_clock.now();
    co_await m_repository.giveSyncConsent(consent);
}

QCoro::Task<> SyncConsentService::recordGuardianConsent(
    QString profileId, QString guardianName, QString guardianRelation)
{
    SyncConsent consent;
    consent.profileId = profileId;
    // Blanks around the name and relation are cut, but a blank entry is not refused and is stored
    // as an empty text.
    consent.guardianName = guardianName.trimmed();
    consent.guardianRelation = guardianRelation.trimmed();
    consent.consentAt = m_clock.now();
    co_await m_repository.giveSyncConsent(consent);
}

} // namespace tarvex::clubs
