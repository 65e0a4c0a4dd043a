#pragma once

#include "competition/competition_records.h"
#include "platform/json.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <functional>

namespace tarvex::competition
{

class CompetitionRepository;
class FirebasePushService;

// The stored results written again to the live results database: each completed relay's
// leaderboard entries, shots and relay node, then every event's standings.
class CompetitionResultsBackfill : public QObject
{
    Q_OBJECT

public:
    // The sync's write of one node (true on a 2xx answer), and its count of failed writes.
    using Put = std::function<QCoro::Task<bool>(QString path, Json body)>;
    using FailedWrites = std::function<int()>;

    CompetitionResultsBackfill(FirebasePushService& push, CompetitionRepository& repository, Put put,
        FailedWrites failedWrites, QObject* parent = nullptr);

    QCoro::Task<void> backfillResults(Competition competition);
    QCoro::Task<void> backfillRelayResults(Competition competition, Relay relay, QString groupEventType,
        QHash<QString, int> shotsByType, QHash<QString, CompEvent> eventByType);
    QCoro::Task<void> backfillEventStandings(Competition competition);
    // The live results key of an event type's stored name.
    static QString eventKeyForType(const QString& eventTypeName);

private:
    bool isSyncConfigured() const;

    FirebasePushService& m_push;
    CompetitionRepository& m_repository;
    Put m_put;
    FailedWrites m_failedWrites;
};

} // namespace tarvex::competition
