#pragma once

#include "target/device_info.h"
#include "target/saved_device.h"
#include "target/saved_endpoint.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <optional>

namespace tarvex::storage
{
class Database;
class DatabaseHelper;
} // namespace tarvex::storage

namespace tarvex::target
{

// The device manager's three lists, each holding only live devices.
struct SavedDeviceLists {
    QList<SavedDevice> favorites;
    QList<SavedDevice> recent;
    QList<SavedDevice> others;
};

// What the scan dialog marks found targets with.
struct SavedDevicesInfo {
    QHash<QString, SavedDevice> byAddress;
    QSet<QString> defaultAddresses;
};

// The only reader and writer of `saved_devices`. Every operation catches and
// logs its failures and gives a neutral result, except insert, which logs and
// passes its error on.
class SavedDeviceRepo : public QObject
{
    Q_OBJECT

public:
    using IdSource = std::function<QString()>;
    using Clock = std::function<QDateTime()>;

    // Without them: random version-4 UUIDs and the local clock.
    explicit SavedDeviceRepo(
        storage::DatabaseHelper& helper, IdSource newId = {}, Clock now = {}, QObject* parent = nullptr);

    QCoro::Task<QList<SavedDevice>> getAll();
    QCoro::Task<QList<SavedDevice>> getFavorites();
    QCoro::Task<QList<SavedDevice>> getDefaultDevices();
    QCoro::Task<std::optional<SavedDevice>> getDefault();
    // Connected within the last 7 days, newest first, at most 10.
    QCoro::Task<QList<SavedDevice>> getRecent();
    QCoro::Task<std::optional<SavedDevice>> findByIp(QString address);
    QCoro::Task<std::optional<SavedDevice>> findById(QString id);

    // Inserts, or updates the row of the same address keeping its id, creation
    // time and favourite mark. Throws what the database threw.
    QCoro::Task<SavedDevice> insert(SavedDevice device);
    // A target a scan found; never changes connection times, counts, marks or
    // the serial number of a known one.
    QCoro::Task<std::optional<SavedDevice>> saveDiscovered(QString address, std::optional<TargetModel> model,
        QString name, std::optional<NetworkMode> mode, int port, std::optional<qint64> versionCode);
    // The new mark; false when there is no such row.
    QCoro::Task<bool> toggleFavorite(QString id);
    QCoro::Task<bool> toggleDefault(QString id);
    QCoro::Task<bool> remove(QString id);
    // Keeps one row per address and gives the number removed.
    QCoro::Task<int> mergeDuplicates();

    // The default device, then the favourites, one per address.
    QCoro::Task<QList<SavedEndpoint>> savedEndpoints();
    // After the clean-up: favourites, recent ones that are not favourites and
    // up to 10 others, each kept only when its address is live (found by the
    // discovery or the connected target). None when loading failed.
    QCoro::Task<std::optional<SavedDeviceLists>> deviceManagerLists(
        QSet<QString> liveAddresses, std::optional<QString> connectedAddress);
    QCoro::Task<std::optional<SavedDevicesInfo>> scanDialogInfo();

    QString newId() const;
    QDateTime now() const;

private:
    QCoro::Task<storage::Database*> database();
    QCoro::Task<QList<SavedDevice>> readList(
        QString where, QList<Json> args, QString orderBy, int limit, const char* errorText);
    QCoro::Task<bool> toggleMark(QString id, const char* column, const char* logText, const char* errorText);

    QPointer<storage::DatabaseHelper> m_helper;
    IdSource m_newId;
    Clock m_now;
};

// The solo screen's record of the target it identified after connecting:
// a new row with one connection, or the known row with one more and the
// connection time, name, model, mode, version and serial refreshed. Failures
// are logged; none then.
QCoro::Task<std::optional<SavedDevice>> recordIdentifiedTarget(
    SavedDeviceRepo& repo, DeviceInfo info, QString address, int port);

} // namespace tarvex::target
