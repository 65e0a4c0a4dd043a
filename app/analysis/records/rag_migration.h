#pragma once

#include "analysis/records/rag_updates.h"

#include <QString>

#include <QCoroTask>

#include <optional>

namespace tarvex::analysis
{

class RagRepository;
class RagService;
class RagSessionSource;

// Builds a player's records for an event from the completed sessions already stored, the first time
// the player and event have none.
class RagMigration
{
public:
    RagMigration(RagRepository& repository, RagSessionSource& sessions, RagService& service);

    // True when no row exists for the player and event; false (logged) when the table cannot be read.
    QCoro::Task<bool> needsMigration(QString playerId, QString eventType);
    // Never raises: a failure ends the rebuild with its log line, rows stored before it stay.
    QCoro::Task<> migratePlayer(QString playerId, QString eventType);

    // The mode a stored "matchType" text groups under: the rest after "MatchMode.", or the bare
    // name; none for an empty text or another dotted one.
    static std::optional<QString> modeOfStoredMatchType(const QString& matchType);

private:
    QCoro::Task<std::optional<RagSessionSummary>> summaryOfSession(Json row);

    RagRepository& m_repository;
    RagSessionSource& m_sessions;
    RagService& m_service;
};

} // namespace tarvex::analysis
