/*
 * Places an account's profile, sessions and devices at document paths under its user document and
 * adjusts the JSON where the local form differs from the cloud form. Writes are merges, alone or
 * gathered in a batch. The list methods put each document's id back into its map, because the id
 * is part of the path.
 */
#include "accounts/account_cloud_store.h"

#include <cmath>

#include "accounts/cloud_document_store.h"

namespace tarvex::accounts
{

namespace
{

QString userPath(const QString& uid)
{
    return QStringLiteral("users/") + uid;
}

} // namespace

AccountCloudStore::AccountCloudStore(CloudDocumentStore& store)
    : m_store(store)
{
}

QCoro::Task<> AccountCloudStore::writeUserProfile(QString uid, Json profile)
{
    // The player file keeps the flag as 1 or 0; the profile document holds a boolean.
    const auto flag = profile.find("isAirPistol");
    // 1 becomes true and 0 false. A flag that is already boolean does not count as a number, so it
    // passes unchanged, as does a profile without the flag.
    if (flag != profile.end() && flag->is_number()) {
        *flag = flag->get<double>() != 0.0;
    }
    co_await m_store.setMerge(userPath(uid), std::move(profile));
}

QCoro::Task<> AccountCloudStore::writeCloudSession(QString uid, QString localId, Json session)
{
    const QString path = userPath(uid) + QStringLiteral("/sessions/") + localId;
    // Shots get documents of their own, so the series leave the copy while the session keeps them
    // for the loop below.
    Json copy = session;
    copy.erase("series");
    // The session keeps its whole-ring total in a double; the document holds an integer.
    const auto total = copy.find("totalScore");
    // Only a floating-point total is converted: 587.0 is stored as 587. An integer stays as it is.
    if (total != copy.end() && total->is_number_float()) {
        *total = static_cast<qint64>(std::llround(total->get<double>()));
    }
    const auto series = session.find("series");
    if (series == session.end() || !series->is_array() || series->empty()) {
        co_await m_store.setMerge(path, std::move(copy));
        co_return;
    }
    DocumentWriteBatch batch;
    batch.setMerge(path, copy);
    int s = 0;
    for (const Json& one : *series) {
        // Counted before the checks, so a skipped entry leaves a gap and does not shift the
        // others. If series 0 is not an object, the first shot of the next one still goes to
        // /series/1/shots/0.
        const int position = s++;
        if (!one.is_object()) {
            continue;
        }
        const auto shots = one.find("shots");
        if (shots == one.end() || !shots->is_array()) {
            continue;
        }
        int n = 0;
        for (const Json& shot : *shots) {
            const int index = n++;
            if (shot.is_object()) {
                batch.setMerge(path + QStringLiteral("/series/%1/shots/%2").arg(position).arg(index), shot);
            }
        }
    }
    co_await m_store.commit(std::move(batch));
}

QCoro::Task<QList<Json>> AccountCloudStore::listCloudSessions(QString uid)
{
    QList<Json> maps;
    for (StoredDocument& document : co_await m_store.list(userPath(uid) + QStringLiteral("/sessions"))) {
        document.data["localId"] = document.id;
        maps.append(std::move(document.data));
    }
    co_return maps;
}

QCoro::Task<> AccountCloudStore::writeDevice(QString uid, QString deviceId, Json record)
{
    co_await m_store.setMerge(userPath(uid) + QStringLiteral("/devices/") + deviceId, std::move(record));
}

QCoro::Task<QList<Json>> AccountCloudStore::listDevices(QString uid)
{
    QList<Json> maps;
    for (StoredDocument& document : co_await m_store.list(userPath(uid) + QStringLiteral("/devices"))) {
        document.data["deviceId"] = document.id;
        maps.append(std::move(document.data));
    }
    co_return maps;
}

} // namespace tarvex::accounts
