#pragma once

#include "solo/screen/solo_store.h"

#include <QPointer>

#include <memory>

namespace tarvex::training
{
class SessionMetadataStore;
class SessionStore;
} // namespace tarvex::training

namespace tarvex::solo
{

// The solo screen's store on the application database, through the training records' stores.
class DatabaseSoloStore : public SoloStore
{
public:
    DatabaseSoloStore(training::SessionStore& sessions, training::SessionMetadataStore& metadata);
    // With a metadata store of its own on the same session store.
    explicit DatabaseSoloStore(training::SessionStore& sessions);
    ~DatabaseSoloStore() override;

    QCoro::Task<> saveSession(training::Session session) override;
    QCoro::Task<> saveFinalsState(QString sessionId, Json state) override;
    QCoro::Task<> saveThreePositionState(QString sessionId, Json state) override;
    // Makes the session's metadata row first when it has none, so the first save of a new session
    // has a row to update.
    QCoro::Task<> updateSessionMetadata(training::SessionMetadata metadata) override;

    QCoro::Task<Json> loadSessionMetadataRow(QString sessionId) override;
    QCoro::Task<std::optional<Json>> loadFinalsState(QString sessionId) override;
    QCoro::Task<std::optional<Json>> loadThreePositionState(QString sessionId) override;

    QCoro::Task<int> updatePlayerColumns(QString playerId, Json columns) override;

private:
    training::SessionStore& sessions() const;
    training::SessionMetadataStore& metadata() const;

    std::unique_ptr<training::SessionMetadataStore> m_ownMetadata;
    QPointer<training::SessionStore> m_sessions;
    QPointer<training::SessionMetadataStore> m_metadata;
};

} // namespace tarvex::solo
