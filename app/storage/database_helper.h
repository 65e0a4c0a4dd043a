#pragma once

#include "platform/json.h"
#include "storage/database.h"
#include "storage/preference_defaults.h"
#include "storage/storage_settings.h"
#include "storage/upgrade_chain.h"

#include <QList>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <memory>
#include <optional>

namespace tarvex::storage
{

// Owner of the application database: the file, its schema version, and the one shared connection
// every repository uses. The application has one, which the service registry owns and hands to
// whoever needs it; tests make their own with a path.
//
// The connection is opened by the first call of database(); callers that come while the open is in
// progress wait in 100 ms steps and get the same connection. A failed open is passed to its caller
// and leaves the helper not opened, so a later call tries again. The SQL itself runs synchronously
// on the calling (UI) thread.
class DatabaseHelper : public QObject
{
    Q_OBJECT

public:
    explicit DatabaseHelper(StorageSettings settings = {}, QObject* parent = nullptr);
    ~DatabaseHelper() override;

    // Collaborators from the modules above storage; set them before the first open.
    void setPreferenceDefaults(PreferenceDefaults defaults);
    void setUpgradeChain(UpgradeChain chain);
    // Installs the schema upgrade chain of this edition, seeding with this helper's guest PIN and the
    // preference defaults set at the time of the open.
    void useStandardUpgradeChain();

    QCoro::Task<Database*> database();
    bool isOpen() const { return m_db != nullptr; }
    // The connection once open, else null: for synchronous callers that run after an open.
    Database* openedDatabase() const { return m_db.get(); }
    bool isInitializing() const { return m_initializing; }

    // The database file, creating its folder when needed. Throws DatabaseException when there is no
    // folder to put it in.
    QString databasePath() const;
    // Bytes of the database file; 0 when it is missing or on any error.
    qint64 databaseFileSize() const;

    // Fills in the announcement preferences that players lack. Never throws.
    QCoro::Task<bool> repairAnnouncementPreferences();
    // Waits for the open; an error is logged, not passed on.
    QCoro::Task<> ensureDatabaseReady();
    // See repairSessionSchema(Database&). Never throws.
    QCoro::Task<> repairSessionSchema();
    // See recoverOrphanSessions(Database&). Never throws.
    QCoro::Task<QList<Json>> recoverOrphanSessions();
    // The start-up statistics line. Never throws.
    QCoro::Task<> logDatabaseStats();
    // See recomputePlayerStats(Database&, ...), on the shared connection. Errors pass to the caller.
    QCoro::Task<> recomputePlayerStats(QString playerId);

    // Zirav Ov ladder and runs, bound arguments throughout. The progress read tells a missing row
    // (none) from a failed read (throws), so a caller never writes a fresh record over a stored one.
    QCoro::Task<std::optional<Json>> getCatchMeProgress(QString playerId, QString eventType);
    // Replaces a row with the same id or the same player and event.
    QCoro::Task<> insertCatchMeProgress(Json row);
    // Updates the player and event's row; inserts only when that pair has no row.
    QCoro::Task<> updateCatchMeProgress(Json row);
    QCoro::Task<> insertCatchMeSession(Json row);
    QCoro::Task<> updateCatchMeSession(Json row);

    // The one certificate store of the stage challenges.
    QCoro::Task<> insertTrainerCertificate(Json row);
    // Newest first; an empty list on any error.
    QCoro::Task<QList<Json>> getTrainerCertificates(QString playerId, QString eventType);

    // DI Vedevu ladder and runs. As with Zirav Ov, the progress read throws on a failed read and
    // gives none only for a missing row, so a failed read never leads to a fresh record.
    QCoro::Task<std::optional<Json>> getSpreadProgress(QString playerId, QString eventType);
    QCoro::Task<> insertSpreadProgress(Json row);
    QCoro::Task<> updateSpreadProgress(Json row);
    QCoro::Task<> insertSpreadSession(Json row);
    QCoro::Task<> updateSpreadSession(Json row);

    // VO Rerurav ladder and runs, with the same read contract.
    QCoro::Task<std::optional<Json>> getTrainerProgress(QString playerId, QString eventType);
    QCoro::Task<> insertTrainerProgress(Json row);
    QCoro::Task<> updateTrainerProgress(Json row);
    QCoro::Task<> insertTrainerSession(Json row);
    QCoro::Task<> updateTrainerSession(Json row);
    // The newest run with isSuccess 0 and fewer than 60 shots; none also on a failed read.
    QCoro::Task<std::optional<Json>> getUnfinishedTrainerSession(QString playerId, QString eventType);
    // The run of one training session; throws on a failed read.
    QCoro::Task<std::optional<Json>> getTrainerSessionOf(QString sessionId);

protected:
    // Resolves the path, opens the file and brings its schema to the current version.
    virtual QCoro::Task<std::unique_ptr<Database>> openAppDatabase();

private:
    void openSchema(Database& db);
    void onCreate(Database& db, int version);
    // False when the file could not be brought to newVersion and must keep its version.
    bool onUpgrade(Database& db, int oldVersion, int newVersion);
    void onOpen(Database& db);

    StorageSettings m_settings;
    PreferenceDefaults m_preferenceDefaults;
    UpgradeChain m_upgradeChain;
    std::unique_ptr<Database> m_db;
    bool m_initializing = false;
};

} // namespace tarvex::storage
