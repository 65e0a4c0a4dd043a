/*
 * Reads a club's documents from the cloud store and cuts them down to what one account may see.
 * loadClubView drives it: it fetches the club, settles ownership, asks visibleRoster for the
 * entries allowed, drops tombstoned ones and then picks the sessions that belong to them.
 * Documents are loosely typed JSON, so fields are checked for their type before use, and a wrong
 * type is treated like a missing field. The class keeps no state besides the store reference, so
 * each call reads afresh.
 */
#include "accounts/clubs/remote_club_service.h"

#include "accounts/cloud_document_store.h"
#include "accounts/clubs/cloud_session_text.h"
#include "accounts/document_value_codec.h"

namespace tarvex::clubs
{

namespace
{

// The text under key, empty when absent or not a text.
QString cloudText(const Json& map, const char* key)
{
    // The type check comes before get, which would throw for a number or a null.
    const auto it = map.find(key);
    return it != map.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

// Each document's fields with its id under idKey.
QList<Json> withIds(const QList<accounts::StoredDocument>& documents, const char* idKey)
{
    QList<Json> maps;
    maps.reserve(documents.size());
    for (const accounts::StoredDocument& document : documents) {
        // Data that is not an object is replaced by an empty one, so the document still appears,
        // with just its id.
        Json map = document.data.is_object() ? document.data : Json::object();
        // Overwrites a field of the same name in the data; the document's own id wins.
        map[idKey] = document.id.toStdString();
        maps << std::move(map);
    }
    return maps;
}

} // namespace

QString clubDocumentPath(const QString& clubId)
{
    return QStringLiteral("clubs/") + clubId;
}

RemoteClubService::RemoteClubService(accounts::CloudDocumentStore& store)
    : m_store(store)
{
}

QCoro::Task<std::optional<QString>> RemoteClubService::findOwnedClubId(QString uid)
{
    const QList<accounts::StoredDocument> clubs = co_await m_store.query(
        QStringLiteral("clubs"), QStringLiteral("ownerUid"), Json(uid.toStdString()));
    if (clubs.isEmpty()) {
        co_return std::nullopt;
    }
    // If the account owns several clubs, the first in the store's order is taken.
    co_return clubs.front().id;
}

QCoro::Task<std::optional<Json>> RemoteClubService::clubDocument(QString clubId)
{
    co_return co_await m_store.get(clubDocumentPath(clubId));
}

QCoro::Task<std::optional<Json>> RemoteClubService::memberDocument(QString clubId, QString uid)
{
    // Members are filed under the account's uid, while roster entries are filed under the profile
    // id.
    co_return co_await m_store.get(clubDocumentPath(clubId) + QStringLiteral("/members/") + uid);
}

QCoro::Task<QList<Json>> RemoteClubService::rosterEntries(QString clubId)
{
    // The id is added as profileId here; rosterEntry returns the bare fields, so its caller has to
    // add the id itself.
    co_return withIds(co_await m_store.list(clubDocumentPath(clubId) + QStringLiteral("/roster")), "profileId");
}

QCoro::Task<std::optional<Json>> RemoteClubService::rosterEntry(QString clubId, QString profileId)
{
    co_return co_await m_store.get(clubDocumentPath(clubId) + QStringLiteral("/roster/") + profileId);
}

QCoro::Task<QList<Json>> RemoteClubService::coachLinksOf(QString clubId)
{
    co_return withIds(co_await m_store.list(clubDocumentPath(clubId) + QStringLiteral("/coachLinks")), "linkId");
}

QCoro::Task<QList<Json>> RemoteClubService::clubSessions(
    QString clubId, std::optional<QString> athleteProfileId)
{
    QList<Json> sessions
        = withIds(co_await m_store.list(clubDocumentPath(clubId) + QStringLiteral("/sessions")), "sessionKey");
    // The filter runs after the whole list is fetched, so naming an athlete shortens the result
    // but not the read. A session without a text athleteProfileId counts as having an empty one.
    if (athleteProfileId) {
        sessions.removeIf(
            [&](const Json& session) { return cloudText(session, "athleteProfileId") != *athleteProfileId; });
    }
    co_return sessions;
}

QCoro::Task<std::optional<Json>> RemoteClubService::fetchSessionShots(QString clubId, QString sessionKey)
{
    // Shots sit in a collection of their own under the session's key, so clubSessions does not
    // bring them along.
    co_return co_await m_store.get(clubDocumentPath(clubId) + QStringLiteral("/sessionShots/") + sessionKey);
}

QCoro::Task<> RemoteClubService::joinClubAsRemoteCoach(QString clubId, QString uid, QString token)
{
    // Without a uid the path would end at the members collection and name no document.
    if (uid.isEmpty()) {
        throw std::runtime_error("no signed-in account to join with");
    }
    // The active status and the coach role are what visibleRoster tests for, and the assigned
    // scope keeps the account to its linked athletes instead of the whole roster.
    Json member = { { "token", token.toStdString() }, { "profileId", "" },
        { "roles", Json::array({ "coach" }) }, { "status", "active" }, { "coachScope", "assigned" } };
    co_await m_store.set(clubDocumentPath(clubId) + QStringLiteral("/members/") + uid, std::move(member));
}

QCoro::Task<std::optional<QList<Json>>> RemoteClubService::visibleRoster(
    QString clubId, QString uid, bool isOwner)
{
    // The owner needs no member document, so this is settled before one is read.
    if (isOwner) {
        co_return co_await rosterEntries(clubId);
    }
    const std::optional<Json> member = co_await memberDocument(clubId, uid);
    // No value means no access, whereas an empty list means access with nobody to show;
    // loadClubView treats the two differently.
    if (!member || !member->is_object() || cloudText(*member, "status") != QStringLiteral("active")) {
        co_return std::nullopt;
    }
    bool coach = false;
    if (const auto roles = member->find("roles"); roles != member->end() && roles->is_array()) {
        for (const Json& role : *roles) {
            // Entries that are not texts are passed over instead of failing the whole list.
            coach = coach || (role.is_string() && role.get<std::string>() == "coach");
        }
    }
    if (!coach) {
        co_return std::nullopt;
    }
    // Any other scope, a missing one included, falls through to the narrower view by coach links.
    if (cloudText(*member, "coachScope") == QStringLiteral("allClub")) {
        co_return co_await rosterEntries(clubId);
    }
    const QString coachProfileId = cloudText(*member, "profileId");
    QList<Json> entries;
    for (const Json& link : co_await coachLinksOf(clubId)) {
        const auto athlete = link.find("athleteProfileId");
        // Links of other coaches and links without a text athlete id are skipped.
        if (cloudText(link, "coachProfileId") != coachProfileId || athlete == link.end()
            || !athlete->is_string()) {
            continue;
        }
        const QString athleteId = QString::fromStdString(athlete->get<std::string>());
        std::optional<Json> entry = co_await rosterEntry(clubId, athleteId);
        // The id is put in because a single fetched entry lacks it, which gives it the same shape
        // as those from rosterEntries.
        if (entry && entry->is_object()) {
            (*entry)["profileId"] = athleteId.toStdString();
            entries << *entry;
        } else {
            // A linked athlete without a roster document is still listed, with the id under both
            // names.
            entries << Json { { "profileId", athleteId.toStdString() },
                { "athleteProfileId", athleteId.toStdString() } };
        }
    }
    co_return entries;
}

QCoro::Task<ClubCloudView> RemoteClubService::loadClubView(QString clubId, QString uid)
{
    const std::optional<Json> club = co_await clubDocument(clubId);
    if (!club || !club->is_object()) {
        co_return ClubCloudView {};
    }
    ClubCloudView view;
    view.clubName = cloudText(*club, "name");
    // A missing ownerUid reads as an empty text, so without the first test an empty uid would pass
    // as the owner.
    view.isOwner = !uid.isEmpty() && cloudText(*club, "ownerUid") == uid;
    const std::optional<QList<Json>> roster = co_await visibleRoster(clubId, uid, view.isOwner);
    // A fresh view is returned because this one already holds the club's name, which an account
    // without access must not get.
    if (!roster) {
        co_return ClubCloudView {};
    }
    for (const Json& entry : *roster) {
        const auto tombstoned = entry.find("tombstoned");
        // Only a boolean true hides an entry; a missing flag, false or the text "true" leaves it
        // in.
        if (tombstoned == entry.end() || !tombstoned->is_boolean() || !tombstoned->get<bool>()) {
            view.athletes << entry;
        }
    }
    // Read only once access is settled, so a refused account causes no session read.
    const QList<Json> sessions = co_await clubSessions(clubId);
    if (view.isOwner) {
        view.sessions = sessions;
        co_return view;
    }
    // Sessions come out grouped by athlete: with athletes A, B and stored sessions s1 of B, s2 of
    // A, the view lists s2, then s1.
    for (const Json& athlete : std::as_const(view.athletes)) {
        const QString key = athleteKey(athlete);
        // An empty key would match sessions that have no athleteProfileId.
        if (key.isEmpty()) {
            continue;
        }
        for (const Json& session : sessions) {
            if (cloudText(session, "athleteProfileId") == key) {
                view.sessions << session;
            }
        }
    }
    co_return view;
}

} // namespace tarvex::clubs
