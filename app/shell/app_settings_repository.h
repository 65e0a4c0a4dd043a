#pragma once

#include "shell/app_settings.h"

#include <QObject>
#include <QStringList>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace tarvex::storage
{
class Database;
class DatabaseHelper;
} // namespace tarvex::storage

namespace tarvex::shell
{

// Owner of the app_settings table: creates it and its later columns, keeps row
// 1 in memory once read, and writes the whole row on every change. The
// application has one, owned by the service registry; tests make their own.
//
// Failures to open the database or to create the table pass to the caller; a
// failed read gives the default record, a failed write false. A setter whose
// read failed writes only its own columns, so a transient read error never
// puts defaults over the stored role or PIN.
class AppSettingsRepository : public QObject
{
    Q_OBJECT

public:
    using HelperSource = std::function<storage::DatabaseHelper&()>;

    explicit AppSettingsRepository(storage::DatabaseHelper& helper, QObject* parent = nullptr);
    // The helper is asked for on every call.
    explicit AppSettingsRepository(HelperSource helper, QObject* parent = nullptr);
    ~AppSettingsRepository() override;

    QCoro::Task<void> ensureAppSettingsTable();
    QCoro::Task<AppSettings> loadAppSettings();
    // The controller PIN is written in salted form.
    QCoro::Task<bool> saveAppSettings(AppSettings settings);
    QCoro::Task<void> clearAppSettings();

    QCoro::Task<bool> setAppModeTraining();
    QCoro::Task<bool> setRangeType(RangeType type);
    QCoro::Task<bool> setControllerName(std::optional<QString> name);
    QCoro::Task<bool> setFinalsConfirmGate(bool enabled);
    QCoro::Task<bool> setFinalsLdStandings(bool enabled);
    // Clamped to 0..15.
    QCoro::Task<bool> setFinalsChampionHoldSeconds(int seconds);
    QCoro::Task<bool> savePracticePublishing(
        bool enabled, std::optional<QString> url, std::optional<QString> livePin);

    std::optional<AppSettings> cached() const { return m_cache; }

private:
    struct Loaded {
        AppSettings settings;
        // The row exists but could not be read, or the query failed.
        bool readFailed = false;
    };

    QCoro::Task<storage::Database*> database();
    QCoro::Task<Loaded> load();
    // Copies the loaded record with change applied and saves it; after a failed
    // read only the named columns are written.
    QCoro::Task<bool> changeFields(std::function<void(AppSettings&)> change, QStringList columns);

    HelperSource m_helper;
    std::optional<AppSettings> m_cache;
    // The cache holds the default record in place of a row that could not be read.
    bool m_cacheIsStandIn = false;
};

} // namespace tarvex::shell
