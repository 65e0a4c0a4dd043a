/*
 * Copies a club from the local repository to documents below its cloud path, with athletes' data
 * governed by their consent. pushClubCopy writes the club, its pending invites and its coach
 * links, then skips each athlete, pushes them through pushAthleteCopy or leaves a tombstone, as
 * the consent status says. pushCoachNotes is a separate pass that pushClubCopy does not run.
 * Writes are awaited one after another, so an exception ends the run and leaves what was already
 * written. Document ids are built from local ids and keys, so a repeated push of the same data
 * lands on the same documents.
 */
#include "accounts/clubs/club_cloud_sync.h"

#include "accounts/cloud_document_store.h"
#include "accounts/clubs/club_repository.h"
#include "accounts/clubs/club_row.h"
#include "accounts/clubs/remote_club_service.h"
#include "accounts/clubs/sync_consent_service.h"
#include "accounts/document_write_batch.h"
#include "players/account_sync_mapper.h"

#include <QSet>

namespace tarvex::clubs
{

namespace
{

Json roleNames(const RoleSet& roles)
{
    Json names = Json::array();
    for (const MembershipRole role : roles) {
        names.push_back(storedName(role).toStdString());
    }
    return names;
}

// A profile that comes up in several memberships is listed once, at its first place, so an athlete
// is not pushed or counted twice.
QStringList athleteIdsOf(const QList<Membership>& members)
{
    QStringList ids;
    for (const Membership& member : members) {
        if (member.hasRole(MembershipRole::athlete) && !ids.contains(member.profileId)) {
            ids << member.profileId;
        }
    }
    return ids;
}

} // namespace

QString ClubSyncResult::text() const
{
    return QStringLiteral("pushed %1 profiles (%2 sessions), skipped %3 without consent, tombstoned %4")
        .arg(pushed)
        .arg(sessions)
        .arg(skipped)
        .arg(tombstoned);
}

ClubCloudSync::ClubCloudSync(ClubRepository& repository, SyncConsentService& consents,
    accounts::CloudDocumentStore& store, players::AccountSyncMapper& bundles)
    : m_repository(repository)
    , m_consents(consents)
    , m_store(store)
    , m_bundles(bundles)
{
}

QCoro::Task<ClubSyncResult> ClubCloudSync::pushClubCopy(QString clubId)
{
    ClubSyncResult result;
    const std::optional<Club> club = co_await m_repository.clubById(clubId);
    // An unknown club writes nothing and answers the default result.
    if (!club) {
        co_return result;
    }
    const QString path = clubDocumentPath(clubId);
    co_await m_store.setMerge(path,
        Json { { "name", club->name.toStdString() }, { "ownerUid", club->ownerUid.toStdString() },
            { "createdAt", timestampText(club->createdAt).toStdString() } });
    // The token serves as the document's id and is not repeated among its fields.
    for (const ClubInvite& invite : co_await m_repository.pendingInvitesOfClub(clubId)) {
        co_await m_store.setMerge(path + QStringLiteral("/invites/") + invite.token,
            Json { { "roles", roleNames(invite.roles) }, { "status", storedName(invite.status).toStdString() } });
    }
    const QList<Membership> members = co_await m_repository.clubMemberships(clubId, true);
    for (const Membership& member : members) {
        if (!member.hasRole(MembershipRole::coach)) {
            continue;
        }
        for (const CoachLink& link : co_await m_repository.activeLinksOfCoach(member.profileId)) {
            // A coach's links may belong to another club or to none; only those of this club go
            // into its copy.
            if (!link.clubId || *link.clubId != clubId) {
                continue;
            }
            // One document per pair: coach c1 with athlete a1 is stored as "c1_a1".
            co_await m_store.setMerge(
                path + QStringLiteral("/coachLinks/") + link.coachProfileId + QLatin1Char('_') + link.athleteProfileId,
                Json { { "coachProfileId", link.coachProfileId.toStdString() },
                    { "athleteProfileId", link.athleteProfileId.toStdString() } });
        }
    }
    for (const QString& profileId : athleteIdsOf(members)) {
        // Without a consent nothing is written for the athlete. A revoked one needs a write of its
        // own, to clear what an earlier push may have left.
        switch (co_await m_consents.consentStatusOf(profileId)) {
        case ConsentStatus::none:
            ++result.skipped;
            break;
        case ConsentStatus::active:
            // An athlete without sessions adds 0 here and still counts as pushed.
            result.sessions += co_await pushAthleteCopy(clubId, profileId);
            ++result.pushed;
            break;
        case ConsentStatus::revoked:
            co_await tombstoneClubAthlete(clubId, profileId);
            ++result.tombstoned;
            break;
        }
    }
    co_return result;
}

QCoro::Task<int> ClubCloudSync::pushAthleteCopy(QString clubId, QString profileId)
{
    // Asked here as well, so a consent withdrawn since the caller's check, or a caller that made
    // none, leads to no write.
    if (co_await m_consents.consentStatusOf(profileId) != ConsentStatus::active) {
        co_return 0;
    }
    const players::AccountBundle bundle = co_await m_bundles.buildAccountBundle(profileId);
    const QString path = clubDocumentPath(clubId);
    const std::string athlete = profileId.toStdString();
    // The bundle's profile map never carries the PIN.
    Json roster = bundle.player;
    // The sessions go into documents of their own below, so the roster entry is kept free of them.
    roster.erase("sessions");
    roster["athleteProfileId"] = athlete;
    co_await m_store.setMerge(path + QStringLiteral("/roster/") + profileId, roster);
    int written = 0;
    for (const Json& session : bundle.sessions) {
        const QString key = players::accountSessionKey(session);
        // A session without a key would have no id to be found under again, so it is neither
        // written nor counted.
        if (key.isEmpty()) {
            continue;
        }
        // The athlete's id in front keeps equal session keys of two athletes apart: key k gives
        // "p1_k" and "p2_k".
        const QString id = profileId + QLatin1Char('_') + key;
        Json summary = session;
        Json shots = Json { { "athleteProfileId", athlete } };
        // Moves the bulky parts into the second document, so the summaries can be read without
        // them. A part the session lacks appears in neither.
        for (const char* heavy : { "series", "shots", "biometrics" }) {
            if (summary.contains(heavy)) {
                shots[heavy] = summary[heavy];
                summary.erase(heavy);
            }
        }
        // Both documents carry the athlete's id because tombstoneClubAthlete finds them by this
        // field; without it they would stay behind after a revoked consent.
        summary["athleteProfileId"] = athlete;
        co_await m_store.setMerge(path + QStringLiteral("/sessions/") + id, summary);
        co_await m_store.setMerge(path + QStringLiteral("/sessionShots/") + id, shots);
        ++written;
    }
    co_return written;
}

QCoro::Task<> ClubCloudSync::tombstoneClubAthlete(QString clubId, QString profileId)
{
    const QString path = clubDocumentPath(clubId);
    // This is set and not setMerge: the profile fields pushed earlier must go, leaving only the
    // mark.
    co_await m_store.set(path + QStringLiteral("/roster/") + profileId, Json { { "tombstoned", true } });
    accounts::DocumentWriteBatch batch;
    // Removals from both collections are gathered in one batch and sent in a single commit, after
    // both queries have succeeded.
    for (const QString& collection : { QStringLiteral("sessions"), QStringLiteral("sessionShots") }) {
        const QString collectionPath = path + QLatin1Char('/') + collection;
        for (const accounts::StoredDocument& document :
            co_await m_store.query(collectionPath, QStringLiteral("athleteProfileId"), Json(profileId.toStdString()))) {
            batch.remove(collectionPath + QLatin1Char('/') + document.id);
        }
    }
    // An athlete with no stored sessions needs no commit.
    if (!batch.isEmpty()) {
        co_await m_store.commit(std::move(batch));
    }
}

QCoro::Task<> ClubCloudSync::pushCoachNotes(QString clubId)
{
    const QString path = clubDocumentPath(clubId);
    for (const QString& profileId : athleteIdsOf(co_await m_repository.clubMemberships(clubId, true))) {
        // Notes go up only under an active consent, asked for each athlete just before their notes
        // are read.
        if (co_await m_consents.consentStatusOf(profileId) != ConsentStatus::active) {
            continue;
        }
        for (const CoachSessionNote& note : co_await m_repository.notesOfAthlete(profileId)) {
            Json map = note.toMap();
            // Set after toMap, so the cloud copy names the athlete whatever the note's own map
            // holds under this key.
            map["athleteProfileId"] = profileId.toStdString();
            co_await m_store.setMerge(path + QStringLiteral("/coachNotes/") + note.id, map);
        }
    }
}

} // namespace tarvex::clubs
