/*
 * Stores and looks up remembered targets through coroutines that await the shared database, then
 * run their queries without suspending again. An address stands for one device on saving: insert
 * updates the row that already has it, the discovery and identification paths both end in insert,
 * and mergeDuplicates folds rows that still share one. The look-ups, toggles and removal log a
 * failure and return an empty or false result, while insert logs and rethrows. The repository can
 * be destroyed while a coroutine waits, so a QPointer kept in the coroutine's frame tells whether
 * it is still there.
 */
#include "target/saved_device_repo.h"

#include "platform/debug_log.h"
#include "storage/database.h"
#include "storage/database_exception.h"
#include "storage/database_helper.h"
#include "target/firmware_version.h"

#include <QUuid>

#include <algorithm>
#include <iterator>
#include <string_view>

namespace tarvex::target
{

using storage::Database;

namespace
{

constexpr const char* kSavedDeviceRepoTag = "SavedDeviceRepo";
const QString kSavedDevicesTable = QStringLiteral("saved_devices");
// Bound to the "= ?" of the mark queries; it matches the 1 that toMap writes for a set mark.
const QList<Json> kMarked { Json(1) };

void repoLog(const QString& text)
{
    debugLog(kSavedDeviceRepoTag, text);
}

// Rethrows the captured exception to find its type again, asking for the database's own text
// first. The pointer must not be null, which holds for callers inside a catch block.
QString repoErrorText(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const storage::DatabaseException& e) {
        return e.toString();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

// There is no partial result: a row that fromMap rejects throws out of the loop, and readList then
// logs it and returns an empty list.
QList<SavedDevice> readRows(const QList<Json>& rows)
{
    QList<SavedDevice> devices;
    devices.reserve(rows.size());
    for (const Json& row : rows) {
        devices.append(SavedDevice::fromMap(row));
    }
    return devices;
}

std::optional<SavedDevice> firstRow(const QList<Json>& rows)
{
    if (rows.isEmpty()) {
        return std::nullopt;
    }
    return SavedDevice::fromMap(rows.first());
}

// Throwing look-ups, for the operations that must not mistake a failure for "not found".
std::optional<SavedDevice> rowByIp(Database& db, const QString& address)
{
    return firstRow(db.query(kSavedDevicesTable, QStringLiteral("ip_address = ?"), { Json(address) }, {}, 1));
}

std::optional<SavedDevice> rowById(Database& db, const QString& id)
{
    return firstRow(db.query(kSavedDevicesTable, QStringLiteral("id = ?"), { Json(id) }, {}, 1));
}

} // namespace

// The helper is borrowed, not owned. An empty newId or now is allowed and falls back to a random
// UUID or the system clock.
SavedDeviceRepo::SavedDeviceRepo(storage::DatabaseHelper& helper, IdSource newId, Clock now, QObject* parent)
    : QObject(parent)
    , m_helper(&helper)
    , m_newId(std::move(newId))
    , m_now(std::move(now))
{
}

QString SavedDeviceRepo::newId() const
{
    return m_newId ? m_newId() : QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QDateTime SavedDeviceRepo::now() const
{
    return m_now ? m_now() : QDateTime::currentDateTime();
}

QCoro::Task<Database*> SavedDeviceRepo::database()
{
    if (!m_helper) {
        throw storage::DatabaseException(QStringLiteral("The application database is gone"));
    }
    // Copied into the coroutine's frame because the repository may be gone when the wait ends; the
    // test after it then reads this local and not a member.
    QPointer<storage::DatabaseHelper> helper = m_helper;
    Database* db = co_await helper->database();
    // The helper can also vanish during the wait. Throwing here keeps callers from using a
    // database pointer obtained from a helper that no longer exists.
    if (!helper) {
        throw storage::DatabaseException(QStringLiteral("The application database is gone"));
    }
    co_return db;
}

// The arguments are held by value so that they last across the wait. failureText is a bare pointer
// and must outlive the task, as the string literals passed by the callers do.
QCoro::Task<QList<SavedDevice>> SavedDeviceRepo::readList(
    QString where, QList<Json> args, QString orderBy, int limit, const char* failureText)
{
    QPointer<SavedDeviceRepo> self(this);
    try {
        Database* db = co_await database();
        // A vanished repository gives an empty list without a log line, the same result as a
        // failed read or a query with no match.
        if (!self) {
            co_return {};
        }
        co_return readRows(db->query(kSavedDevicesTable, where, args, orderBy, limit));
    } catch (...) {
        repoLog(QString::fromUtf8(failureText) + repoErrorText(std::current_exception()));
    }
    co_return {};
}

QCoro::Task<QList<SavedDevice>> SavedDeviceRepo::getAll()
{
    const QString order = QStringLiteral("last_connected DESC, name ASC");
    const QList<SavedDevice> devices = co_await readList({}, {}, order, -1, "Error loading devices: ");
    // readList has already swallowed any failure, so after an error line this one still follows
    // with a count of 0.
    repoLog(QStringLiteral("Loaded %1 saved devices").arg(devices.size()));
    co_return devices;
}

QCoro::Task<QList<SavedDevice>> SavedDeviceRepo::getFavorites()
{
    const QString where = QStringLiteral("is_favorite = ?");
    const QString order = QStringLiteral("last_connected DESC");
    const QList<SavedDevice> devices
        = co_await readList(where, kMarked, order, -1, "Error loading favorites: ");
    repoLog(QStringLiteral("Loaded %1 favorite devices").arg(devices.size()));
    co_return devices;
}

QCoro::Task<QList<SavedDevice>> SavedDeviceRepo::getDefaultDevices()
{
    const QString where = QStringLiteral("is_default = ?");
    const QString order = QStringLiteral("last_connected DESC");
    const QList<SavedDevice> devices
        = co_await readList(where, kMarked, order, -1, "Error getting default devices: ");
    repoLog(QStringLiteral("Found %1 default device(s)").arg(devices.size()));
    co_return devices;
}

QCoro::Task<QList<SavedDevice>> SavedDeviceRepo::getRecent()
{
    // The cutoff is made by the same function that writes the column, so comparing the two as text
    // also compares them in time. Rows with no last_connected never satisfy the comparison and
    // stay out.
    const QString since = savedDeviceTimeText(now().addDays(-7));
    const QString where = QStringLiteral("last_connected > ?");
    const QString order = QStringLiteral("last_connected DESC");
    const QList<SavedDevice> devices
        = co_await readList(where, QList<Json>() << Json(since), order, 10, "Error loading recent devices: ");
    repoLog(QStringLiteral("Loaded %1 recent devices").arg(devices.size()));
    co_return devices;
}

// Several devices may carry the default mark. The query asks for one row and gives no order, so
// which of them comes back is up to the database.
QCoro::Task<std::optional<SavedDevice>> SavedDeviceRepo::getDefault()
{
    QPointer<SavedDeviceRepo> self(this);
    try {
        Database* db = co_await database();
        if (!self) {
            co_return std::nullopt;
        }
        auto device = firstRow(db->query(kSavedDevicesTable, QStringLiteral("is_default = ?"), { Json(1) }, {}, 1));
        if (device) {
            repoLog(QStringLiteral("Found default device: ") + device->name);
        }
        co_return device;
    } catch (...) {
        repoLog(QStringLiteral("Error getting default device: ") + repoErrorText(std::current_exception()));
    }
    co_return std::nullopt;
}

// An empty result can mean no such row, a failed query or a vanished repository. Code that must
// tell a failure apart uses rowByIp, which throws.
QCoro::Task<std::optional<SavedDevice>> SavedDeviceRepo::findByIp(QString address)
{
    QPointer<SavedDeviceRepo> self(this);
    try {
        Database* db = co_await database();
        if (!self) {
            co_return std::nullopt;
        }
        co_return rowByIp(*db, address);
    } catch (...) {
        repoLog(QStringLiteral("Error finding device by IP: ") + repoErrorText(std::current_exception()));
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<SavedDevice>> SavedDeviceRepo::findById(QString id)
{
    QPointer<SavedDeviceRepo> self(this);
    try {
        Database* db = co_await database();
        if (!self) {
            co_return std::nullopt;
        }
        co_return rowById(*db, id);
    } catch (...) {
        repoLog(QStringLiteral("Error finding device by ID: ") + repoErrorText(std::current_exception()));
    }
    co_return std::nullopt;
}

// Adds the device, or updates the row that already has its address. The returned device carries
// the id that was really stored, which can differ from the one passed in.
QCoro::Task<SavedDevice> SavedDeviceRepo::insert(SavedDevice device)
{
    QPointer<SavedDeviceRepo> self(this);
    try {
        Database* db = co_await database();
        if (!self) {
            throw storage::DatabaseException(QStringLiteral("The saved devices went away"));
        }
        // The throwing look-up matters here: a failed query taken for "not found" would add a
        // second row for the address. Nothing is awaited between this and the write, so no other
        // coroutine on the same thread can add the address in between.
        const std::optional<SavedDevice> existing = rowByIp(*db, device.ip);
        if (!existing) {
            if (device.id.isEmpty()) {
                device.id = newId();
            }
            db->insert(kSavedDevicesTable, device.toMap());
            repoLog(QStringLiteral("Inserted device: ") + device.name + QStringLiteral(" (") + device.ip
                + QLatin1Char(')'));
            co_return device;
        }
        // The stored id, creation time and favorite mark win over the caller's. Every other
        // column, is_default and the connection count among them, is written from the device
        // passed in, so a caller that wants those kept must start from the stored row.
        device.id = existing->id;
        device.createdAt = existing->createdAt;
        device.isFavorite = existing->isFavorite;
        db->update(kSavedDevicesTable, device.toMap(), QStringLiteral("id = ?"), { Json(device.id) });
        repoLog(QStringLiteral("Updated device: ") + device.name + QStringLiteral(" (") + device.ip
            + QLatin1Char(')'));
        co_return device;
    } catch (...) {
        repoLog(QStringLiteral("Error upserting device: ") + repoErrorText(std::current_exception()));
        // The caller has to learn that nothing was saved. saveDiscovered and
        // recordIdentifiedTarget catch this and log it again in their own words.
        throw;
    }
}

// Records a target that was found, not connected to, so the connection count and last connection
// time stay untouched. For a known address the port argument is not used; it sets the port of a
// new row.
QCoro::Task<std::optional<SavedDevice>> SavedDeviceRepo::saveDiscovered(QString address,
    std::optional<TargetModel> model, QString name, std::optional<NetworkMode> mode, int port,
    std::optional<qint64> versionCode)
{
    QPointer<SavedDeviceRepo> self(this);
    try {
        Database* db = co_await database();
        if (!self) {
            co_return std::nullopt;
        }
        const std::optional<QString> versionLabel = productVersionLabel(versionCode);
        SavedDevice device;
        // Starting from the stored row keeps whatever this discovery did not learn. A device
        // stored as "Lane 3" and found again with an empty name and no model keeps both its name
        // and its model.
        if (const std::optional<SavedDevice> existing = rowByIp(*db, address)) {
            device = *existing;
            if (!name.isEmpty()) {
                device.name = name;
            }
            if (model) {
                device.model = model;
            }
            if (mode) {
                device.mode = mode;
            }
            if (versionLabel) {
                device.firmwareVersion = versionLabel;
            }
        } else {
            device.id = newId();
            device.name = name.isEmpty() ? QStringLiteral("Unknown Target") : name;
            device.ip = address;
            device.port = port;
            device.model = model;
            device.mode = mode;
            device.createdAt = now();
            device.firmwareVersion = versionLabel;
        }
        // insert looks the address up once more after its own wait, so if another coroutine has
        // stored it meanwhile, that row is updated and not doubled.
        SavedDevice stored = co_await insert(device);
        if (!self) {
            co_return std::nullopt;
        }
        co_return stored;
    } catch (...) {
        repoLog(QStringLiteral("Error saving discovered device: ") + repoErrorText(std::current_exception()));
    }
    co_return std::nullopt;
}

// Returns the new state of the mark, so false can mean switched off, but also no such device or a
// failure. The column must be is_favorite or is_default, since any other name would be judged by
// the default mark.
QCoro::Task<bool> SavedDeviceRepo::toggleMark(
    QString id, const char* column, const char* logText, const char* failureText)
{
    QPointer<SavedDeviceRepo> self(this);
    try {
        Database* db = co_await database();
        if (!self) {
            co_return false;
        }
        const std::optional<SavedDevice> device = rowById(*db, id);
        if (!device) {
            co_return false;
        }
        const bool current
            = std::string_view(column) == "is_favorite" ? device->isFavorite : device->isDefault;
        const bool mark = !current;
        // Only the one column is written, unlike a toMap update, so the rest of the row cannot be
        // overwritten with older values.
        Json values = Json::object();
        values[column] = mark ? 1 : 0;
        db->update(kSavedDevicesTable, values, QStringLiteral("id = ?"), { Json(id) });
        repoLog(QString::fromUtf8(logText) + id + QStringLiteral(": ")
            + (mark ? QStringLiteral("true") : QStringLiteral("false")));
        co_return mark;
    } catch (...) {
        repoLog(QString::fromUtf8(failureText) + repoErrorText(std::current_exception()));
    }
    co_return false;
}

QCoro::Task<bool> SavedDeviceRepo::toggleFavorite(QString id)
{
    co_return co_await toggleMark(id, "is_favorite", "Toggled favorite for ", "Error toggling favorite: ");
}

// The marks of other devices are left alone, so more than one can be default at a time;
// getDefaultDevices returns them all.
QCoro::Task<bool> SavedDeviceRepo::toggleDefault(QString id)
{
    co_return co_await toggleMark(
        id, "is_default", "Toggled default for ", "Error toggling default device: ");
}

QCoro::Task<bool> SavedDeviceRepo::remove(QString id)
{
    QPointer<SavedDeviceRepo> self(this);
    try {
        Database* db = co_await database();
        if (!self) {
            co_return false;
        }
        const int count = db->remove(kSavedDevicesTable, QStringLiteral("id = ?"), { Json(id) });
        repoLog(QStringLiteral("Deleted device: %1 (count: %2)").arg(id).arg(count));
        // An unknown id deletes nothing and gives false, as a failure does; the logged count tells
        // the two apart.
        co_return count > 0;
    } catch (...) {
        repoLog(QStringLiteral("Error deleting device: ") + repoErrorText(std::current_exception()));
    }
    co_return false;
}

// Leaves one row per shared address and returns how many were deleted: three rows for one address
// give 2. A failure gives 0, though addresses finished before it stay merged.
QCoro::Task<int> SavedDeviceRepo::mergeDuplicates()
{
    QPointer<SavedDeviceRepo> self(this);
    int removed = 0;
    try {
        Database* db = co_await database();
        if (!self) {
            co_return 0;
        }
        const QList<Json> groups = db->rawQuery(QStringLiteral(
            "SELECT ip_address, COUNT(*) as count FROM saved_devices GROUP BY ip_address HAVING count > 1"));
        if (groups.isEmpty()) {
            repoLog(QStringLiteral("No duplicates found"));
            co_return 0;
        }
        for (const Json& group : groups) {
            const QString address = group["ip_address"].get<QString>();
            // One address at a time, whole: a mark is never lost with a half-done group.
            removed += db->transaction([&](Database& tx) {
                // The order picks the survivor, row 0: the most connections, then the latest
                // creation. With counts 7, 3 and 3, the row with 7 stays and both others go.
                const QList<Json> rows = tx.query(kSavedDevicesTable, QStringLiteral("ip_address = ?"), { Json(address) },
                    QStringLiteral("connection_count DESC, created_at DESC"), -1,
                    { QStringLiteral("id"), QStringLiteral("is_favorite"), QStringLiteral("is_default") });
                int deleted = 0;
                bool favorite = false;
                bool isDefault = false;
                // Starts at 1 to spare the survivor. The marks of the deleted rows are gathered on
                // the way; their names, serial numbers and other columns are not carried over.
                for (qsizetype i = 1; i < rows.size(); ++i) {
                    const QString id = rows[i]["id"].get<QString>();
                    favorite = favorite || rows[i]["is_favorite"] == 1;
                    isDefault = isDefault || rows[i]["is_default"] == 1;
                    tx.remove(kSavedDevicesTable, QStringLiteral("id = ?"), { Json(id) });
                    repoLog(QStringLiteral("Removed duplicate device: ") + address + QStringLiteral(" (id: ") + id
                        + QLatin1Char(')'));
                    ++deleted;
                }
                Json marks = Json::object();
                // A gathered mark is written only where the survivor lacks it. It can be true only
                // if the loop ran, so row 0 exists whenever it is read here.
                if (favorite && rows[0]["is_favorite"] != 1) {
                    marks["is_favorite"] = 1;
                }
                if (isDefault && rows[0]["is_default"] != 1) {
                    marks["is_default"] = 1;
                }
                if (!marks.empty()) {
                    tx.update(kSavedDevicesTable, marks, QStringLiteral("id = ?"), { rows[0]["id"] });
                }
                return deleted;
            });
        }
        repoLog(QStringLiteral("Cleaned up %1 duplicate devices").arg(removed));
        co_return removed;
    } catch (...) {
        repoLog(QStringLiteral("Error cleaning up duplicates: ") + repoErrorText(std::current_exception()));
    }
    co_return 0;
}

// Lists the default device first, then the favorites, with each address once. A device that is
// both default and favorite therefore appears only in first place.
QCoro::Task<QList<SavedEndpoint>> SavedDeviceRepo::savedEndpoints()
{
    QPointer<SavedDeviceRepo> self(this);
    QList<SavedEndpoint> endpoints;
    QSet<QString> addresses;
    const std::optional<SavedDevice> preferred = co_await getDefault();
    // Needed because getFavorites runs on this object. After that second wait only locals are
    // used, so no further test follows.
    if (!self) {
        co_return endpoints;
    }
    if (preferred) {
        endpoints.append({ preferred->ip, preferred->port, preferred->name });
        addresses.insert(preferred->ip);
    }
    const QList<SavedDevice> favorites = co_await getFavorites();
    for (const SavedDevice& device : favorites) {
        if (!addresses.contains(device.ip)) {
            endpoints.append({ device.ip, device.port, device.name });
            addresses.insert(device.ip);
        }
    }
    co_return endpoints;
}

// Sorts the devices into three lists without overlap, favorites before recent before others, then
// keeps those that are reachable. A read that fails inside one of the getters shows up as an empty
// list, not as an empty optional.
QCoro::Task<std::optional<SavedDeviceLists>> SavedDeviceRepo::deviceManagerLists(
    QSet<QString> liveAddresses, std::optional<QString> connectedAddress)
{
    QPointer<SavedDeviceRepo> self(this);
    try {
        // Comes before the reads so that rows sharing an address are already folded and do not
        // show up as separate devices.
        co_await mergeDuplicates();
        if (!self) {
            co_return std::nullopt;
        }
        const QList<SavedDevice> favorites = co_await getFavorites();
        const QList<SavedDevice> recentAll = co_await getRecent();
        const QList<SavedDevice> all = co_await getAll();
        if (!self) {
            co_return std::nullopt;
        }
        QSet<QString> favoriteIds;
        for (const SavedDevice& device : favorites) {
            favoriteIds.insert(device.id);
        }
        QSet<QString> recentIds;
        QList<SavedDevice> recent;
        for (const SavedDevice& device : recentAll) {
            // The limit of ten was applied in the query, before favorites are taken out: ten
            // recent rows with four favorites among them leave six here.
            if (!favoriteIds.contains(device.id)) {
                recent.append(device);
                recentIds.insert(device.id);
            }
        }
        QList<SavedDevice> others;
        for (const SavedDevice& device : all) {
            // The cap counts devices before the reachability filter, so fewer than ten may be
            // shown even when more are reachable. A device that missed the recent limit can still
            // land in this list.
            if (others.size() == 10) {
                break;
            }
            if (!favoriteIds.contains(device.id) && !recentIds.contains(device.id)) {
                others.append(device);
            }
        }
        const auto live = [&](const SavedDevice& device) {
            // The connected target counts as reachable even when the given set of live addresses
            // does not hold it.
            return liveAddresses.contains(device.ip) || (connectedAddress && *connectedAddress == device.ip);
        };
        SavedDeviceLists lists;
        std::copy_if(favorites.begin(), favorites.end(), std::back_inserter(lists.favorites), live);
        std::copy_if(recent.begin(), recent.end(), std::back_inserter(lists.recent), live);
        std::copy_if(others.begin(), others.end(), std::back_inserter(lists.others), live);
        co_return lists;
    } catch (...) {
        debugPrint(QStringLiteral("Error loading saved devices: ") + repoErrorText(std::current_exception()));
    }
    co_return std::nullopt;
}

// The default addresses form a set because several devices can hold that mark. A failed read
// leaves its part of the result empty.
QCoro::Task<std::optional<SavedDevicesInfo>> SavedDeviceRepo::scanDialogInfo()
{
    QPointer<SavedDeviceRepo> self(this);
    try {
        const QList<SavedDevice> all = co_await getAll();
        const QList<SavedDevice> defaults = co_await getDefaultDevices();
        if (!self) {
            co_return std::nullopt;
        }
        SavedDevicesInfo info;
        for (const SavedDevice& device : all) {
            info.byAddress.insert(device.ip, device);
        }
        for (const SavedDevice& device : defaults) {
            info.defaultAddresses.insert(device.ip);
        }
        co_return info;
    } catch (...) {
        debugPrint(
            QStringLiteral("Error loading saved devices info: ") + repoErrorText(std::current_exception()));
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<SavedDevice>> recordIdentifiedTarget(
    SavedDeviceRepo& repo, DeviceInfo info, QString address, int port)
{
    // The reference may dangle once a wait has begun, so from here on the repository is reached
    // through this guard alone.
    QPointer<SavedDeviceRepo> guard(&repo);
    try {
        const std::optional<SavedDevice> existing = co_await guard->findByIp(address);
        if (!guard) {
            co_return std::nullopt;
        }
        const bool named = info.name && !info.name->isEmpty();
        SavedDevice device;
        if (existing) {
            device = *existing;
            if (named) {
                device.name = *info.name;
            }
            // Each identification counts as one connection: a stored count of 4 becomes 5, and a
            // new row starts at 1.
            device.connectionCount = existing->connectionCount + 1;
        } else {
            device.id = guard->newId();
            device.name = named ? *info.name : QStringLiteral("Unknown Target");
            device.ip = address;
            device.port = port;
            device.createdAt = guard->now();
            device.connectionCount = 1;
        }
        // Unlike in saveDiscovered, the model, mode and version are taken from info without a test
        // and replace the stored ones. The serial number is the exception and is kept when info
        // has none.
        device.model = info.targetModel();
        device.mode = info.networkMode();
        device.lastConnected = guard->now();
        device.firmwareVersion = deviceVersionLabel(info);
        if (info.serial) {
            device.serialNumber = info.serial;
        }
        const SavedDevice stored = co_await guard->insert(device);
        debugLog("HomeScreen", QStringLiteral("Saved device to repository: ") + stored.name);
        co_return stored;
    } catch (...) {
        debugLog("HomeScreen", QStringLiteral("Error saving device: ") + repoErrorText(std::current_exception()));
    }
    co_return std::nullopt;
}

} // namespace tarvex::target

#include "moc_saved_device_repo.cpp"
