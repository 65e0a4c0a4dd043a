#pragma once

#include "platform/json.h"

#include <QList>
#include <QString>

#include <QCoroTask>

namespace tarvex::accounts
{

class CloudDocumentStore;

// The account's documents under users/<uid>: profile, sessions with their shots, devices.
class AccountCloudStore
{
public:
    explicit AccountCloudStore(CloudDocumentStore& store);

    QCoro::Task<> writeUserProfile(QString uid, Json profile);
    // A session with shots lands in one batch with them; one without series is one merge write.
    // Series documents and sighting shots are never written.
    QCoro::Task<> writeCloudSession(QString uid, QString localId, Json session);
    // Each map carries "localId" = its document id.
    QCoro::Task<QList<Json>> listCloudSessions(QString uid);
    QCoro::Task<> writeDevice(QString uid, QString deviceId, Json record);
    // Each map carries "deviceId" = its document id, whatever the document stored.
    QCoro::Task<QList<Json>> listDevices(QString uid);

private:
    CloudDocumentStore& m_store;
};

} // namespace tarvex::accounts
