#pragma once

#include "analysis/records/rag_updates.h"

#include <QObject>
#include <QString>

#include <QCoroTask>

#include <memory>
#include <optional>

namespace tarvex::analysis
{

class RagRepository;

// The performance records of one player and event in memory: loaded once, updated after every
// completed session (the mode's record and COMMON), each change written back at once.
class RagService : public QObject
{
    Q_OBJECT

public:
    explicit RagService(RagRepository& repository, QObject* parent = nullptr);
    ~RagService() override;

    // Makes the records those of the player and event. Concurrent calls share one load; a failing
    // table read fails the call and leaves nothing pending, so the next call reads again.
    QCoro::Task<> loadForPlayer(QString playerId, QString eventType);
    std::optional<PlayerPerformanceRag> recordFor(const QString& modeName) const;
    const RagRecordList& records() const { return m_records; }
    // Applies the summary to the mode's record and to COMMON and stores both. A session already
    // among a record's recent sessions is not counted again: only its missing shot-level figures
    // are filled in. Raises when a write fails; the records in memory keep the update.
    QCoro::Task<> updateAfterSession(QString modeName, RagSessionSummary summary);
    // The next load reads the table again.
    void invalidate();

    std::optional<QString> currentPlayerId() const { return m_currentPlayerId; }
    std::optional<QString> currentEvent() const { return m_currentEvent; }
    bool loadPending() const { return m_pendingLoad != nullptr; }

private:
    struct PendingLoad;

    QCoro::Task<> runLoad(QString playerId, QString eventType);
    // The record after the summary; countedAlready tells whether it only filled in figures.
    PlayerPerformanceRag updated(const QString& mode, const RagSessionSummary& summary, bool& countedAlready) const;

    RagRepository* m_repository;
    RagRecordList m_records;
    std::optional<QString> m_currentPlayerId;
    std::optional<QString> m_currentEvent;
    std::shared_ptr<PendingLoad> m_pendingLoad;
};

} // namespace tarvex::analysis
