#pragma once

#include "competition/finals/final_locked_exception.h"
#include "competition/finals/finals_records.h"
#include "platform/json.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <optional>

namespace tarvex::storage
{
class Database;
class DatabaseHelper;
} // namespace tarvex::storage

namespace tarvex::finals
{

// The one reader and writer of the finals tables. Every operation awaits the shared database and
// runs one statement or one transaction. Reads and single updates catch, log and answer empty; the
// two saves of a final with its finalists and the delete pass their failure to the caller.
class FinalsRepository : public QObject
{
    Q_OBJECT

public:
    explicit FinalsRepository(storage::DatabaseHelper& database, QObject* parent = nullptr);
    ~FinalsRepository() override;

    storage::DatabaseHelper& databaseHelper() const { return m_database; }

    QCoro::Task<std::optional<Final>> getFinal(QString finalId);
    // In creation order.
    QCoro::Task<QList<Final>> getFinalsForCompetition(QString competitionId);
    // A final the application stopped in (running or paused, with its snapshot saved), the one
    // started last; none when there is none.
    QCoro::Task<std::optional<Final>> findInterruptedFinal();
    // By start rank.
    QCoro::Task<QList<FinalsEntry>> getFinalsEntries(QString finalId);
    // By time fired, then by insertion.
    QCoro::Task<QList<FinalsShot>> getFinalsShots(QString finalId);
    QCoro::Task<QList<FinalsShot>> getShootOffShots(QString finalId);
    QCoro::Task<std::optional<QString>> loadSnapshot(QString finalId);

    QCoro::Task<> createFinal(Final final);
    QCoro::Task<> addFinalsEntry(FinalsEntry entry);
    // The new row's id, -1 when the shot was not stored.
    QCoro::Task<qint64> appendFinalsShot(FinalsShot shot);
    // newPlayers are competition player rows (their map form), stored in the same transaction.
    QCoro::Task<> saveNewFinalWithEntries(Final final, QList<FinalsEntry> entries, QList<Json> newPlayers);
    QCoro::Task<> createFinalWithEntries(Final final, QList<FinalsEntry> entries, QList<Json> newPlayers);
    // Raises FinalNotInSetupException, changing nothing, when the stored final has left setup.
    QCoro::Task<> replaceFinalWithEntries(Final final, QList<FinalsEntry> entries, QList<Json> newPlayers);
    QCoro::Task<> updateFinalsEntry(FinalsEntry entry);

    QCoro::Task<> saveSnapshot(QString finalId, QString snapshot);
    QCoro::Task<> clearSnapshot(QString finalId);
    // complete also locks the final.
    QCoro::Task<> updateFinalStatus(QString finalId, FinalsStatus status,
        std::optional<QDateTime> startedAt = std::nullopt,
        std::optional<QDateTime> completedAt = std::nullopt);
    QCoro::Task<> setWinner(QString finalId, int lane, std::optional<QString> name);
    QCoro::Task<> setFinalLocked(QString finalId, bool locked);
    QCoro::Task<> updateAnnouncementStyle(QString finalId, AnnouncementStyle style);
    QCoro::Task<> updateFinalsMode(QString finalId, FinalsMode mode);
    QCoro::Task<> markEntryResult(QString entryId, int finalRank, double finalTotal);

    // Raises FinalLockedException for a locked final, before anything is deleted.
    QCoro::Task<> deleteFinal(QString finalId);

    // The same operations on a connection the caller holds (for one step's writes in one transaction).
    static std::optional<Final> finalIn(storage::Database& db, const QString& finalId);
    static QList<FinalsEntry> entriesIn(storage::Database& db, const QString& finalId);
    static qint64 appendShotIn(storage::Database& db, const FinalsShot& shot);
    static void saveSnapshotIn(storage::Database& db, const QString& finalId, const QString& snapshot);
    static void clearSnapshotIn(storage::Database& db, const QString& finalId);
    static void updateStatusIn(storage::Database& db, const QString& finalId, FinalsStatus status,
        const std::optional<QDateTime>& startedAt, const std::optional<QDateTime>& completedAt);
    static void setWinnerIn(
        storage::Database& db, const QString& finalId, int lane, const std::optional<QString>& name);
    static void markEntryResultIn(
        storage::Database& db, const QString& entryId, int finalRank, double finalTotal);
    static void updateEntryIn(storage::Database& db, const FinalsEntry& entry);

private:
    // Null, with the line logged, when the database cannot be had.
    QCoro::Task<storage::Database*> databaseOrNull(QString failurePrefix);

    storage::DatabaseHelper& m_database;
};

// The engine state's text of a stored snapshot: the "engine" member of a session snapshot encoded
// again, or a bare state's text unchanged. Raises for text that is not JSON.
QString engineStateText(const QString& stored);

} // namespace tarvex::finals
