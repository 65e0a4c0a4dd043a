#pragma once

#include "competition/competition_records.h"
#include "competition/finals/finals_records.h"
#include "platform/json.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <optional>

namespace tarvex::finals
{
class FinalsRepository;
}

namespace tarvex::competition
{

class CompetitionCloudSync;

// The finals of a competition in the live results database: each final's node, its live board while
// it is shot, and the rewrite of every final in a full sync. Every write is the competition sync's.
class FirebaseFinalsSyncService : public QObject
{
    Q_OBJECT

public:
    FirebaseFinalsSyncService(CompetitionCloudSync& sync, finals::FinalsRepository& repository,
        std::function<qint64()> nowMs = {}, QObject* parent = nullptr);

    // Live, status and updatedAt of the final, started and not awaited. At most one push per final is
    // written at a time; the latest state that arrives meanwhile follows it. Practice finals stay here.
    void pushLive(QString competitionId, QString finalId, Json live, QString status);
    bool isLivePushInFlight(const QString& finalId) const { return m_inFlight.contains(finalId); }
    QCoro::Task<void> pushFinalCreated(
        Competition competition, finals::Final final, QList<finals::FinalsEntry> entries);
    // The number of finals written.
    QCoro::Task<int> backfillFinals(Competition competition);
    std::optional<Json> snapshotToLive(const finals::Final& final, const QString& competitionName,
        const QHash<int, QList<Json>>& shootOffsByLane) const;

    static QString finalPath(const QString& competitionId, const QString& finalId);

private:
    struct LiveState {
        QString competitionId;
        Json live;
        QString status;
    };
    QCoro::Task<void> writeLive(QString finalId, LiveState state);
    qint64 now() const;

    CompetitionCloudSync& m_sync;
    finals::FinalsRepository& m_repository;
    std::function<qint64()> m_nowMs;
    QSet<QString> m_inFlight;
    QHash<QString, LiveState> m_waiting;
};

} // namespace tarvex::competition
