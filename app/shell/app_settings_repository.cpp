/*
 * Loads, caches and saves the single settings row, and creates or upgrades its table before it is
 * used. The setters go through changeFields, which loads the record, changes it and saves it
 * whole. When the stored row cannot be read, the loaded record holds defaults, and saving it whole
 * would wipe the other columns; changeFields then updates the named columns alone. Database work
 * is awaited, so the methods test a QPointer after it and throw RepositoryGone if the repository
 * was destroyed meanwhile.
 */
#include "shell/app_settings_repository.h"

#include "platform/debug_log.h"
#include "shell/controller_pin.h"
#include "storage/database_helper.h"
#include "platform/error_text.h"

#include <QPointer>
#include <QSet>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string_view>

namespace tarvex::shell
{

namespace
{

constexpr char kTable[] = "app_settings";

// Each statement must begin with exactly the text of kAddColumn, because the helpers below cut off
// that many characters. A new column goes at the end: the order fixes the schema text of a new
// table, and the first entry must stay controller_pin for the log line in ensureAppSettingsTable.
// Its default should agree with the one in AppSettings.
const std::array<const char*, 10> kLaterColumns {
    "ALTER TABLE app_settings ADD COLUMN controller_pin TEXT",
    "ALTER TABLE app_settings ADD COLUMN practice_firebase_enabled INTEGER DEFAULT 1",
    "ALTER TABLE app_settings ADD COLUMN practice_firebase_url TEXT",
    "ALTER TABLE app_settings ADD COLUMN practice_default_live_pin TEXT",
    "ALTER TABLE app_settings ADD COLUMN zero_review_enabled INTEGER DEFAULT 1",
    "ALTER TABLE app_settings ADD COLUMN finals_ld_standings_enabled INTEGER DEFAULT 1",
    "ALTER TABLE app_settings ADD COLUMN finals_champion_hold_seconds INTEGER DEFAULT 6",
    "ALTER TABLE app_settings ADD COLUMN finals_confirm_gate_enabled INTEGER DEFAULT 1",
    "ALTER TABLE app_settings ADD COLUMN controller_name TEXT",
    "ALTER TABLE app_settings ADD COLUMN entry_choice TEXT DEFAULT 'unset'",
};

void line(const QString& text)
{
    debugPrint(QStringLiteral("[AppSettingsRepository] ") + text);
}

// Ends a coroutine whose repository was destroyed while it waited, before it touches m_cache or
// another member.
class RepositoryGone : public std::runtime_error
{
public:
    RepositoryGone()
        : std::runtime_error("the settings repository went away during the call")
    {
    }
};

// Salting never leaves the digits in the row, the cache or a log line.
AppSettings withStoredPin(AppSettings settings)
{
    if (settings.controllerPin) {
        settings.controllerPin = controllerPinStorageForm(*settings.controllerPin);
    }
    return settings;
}

// The table as an older version created it, before the later columns were added one by one.
constexpr char kFirstColumns[] = "CREATE TABLE app_settings ("
                                 "id INTEGER PRIMARY KEY, "
                                 "app_mode TEXT NOT NULL DEFAULT 'controller', "
                                 "range_type TEXT NOT NULL DEFAULT 'range10m', "
                                 "display_lane_number INTEGER DEFAULT 1, "
                                 "connection_timeout INTEGER DEFAULT 10, "
                                 "auto_reconnect INTEGER DEFAULT 1, "
                                 "auto_save_sessions INTEGER DEFAULT 1, "
                                 "last_updated TEXT";

constexpr std::string_view kAddColumn = "ALTER TABLE app_settings ADD COLUMN ";

// The name of the column a later-column statement adds, in lower case as SQLite compares names.
QString laterColumnName(std::string_view statement)
{
    // For "ALTER TABLE app_settings ADD COLUMN controller_pin TEXT" the rest is "controller_pin
    // TEXT", and the part before the first space is the name.
    const std::string_view rest = statement.substr(kAddColumn.size());
    return QString::fromLatin1(rest.substr(0, rest.find(' '))).toLower();
}

// The same table with every later column, written as SQLite writes the stored statement after each
// ADD COLUMN (", " and the column's text before the closing parenthesis), so that a new database holds
// the schema text an upgraded one does. Each ADD COLUMN reloads the whole schema of the file: ten of
// them were about a third of a first start.
QString tableWithEveryColumn()
{
    // kFirstColumns ends without its closing parenthesis so that the later columns can be appended
    // here.
    QString sql = QLatin1String(kFirstColumns);
    for (const char* statement : kLaterColumns) {
        sql += QStringLiteral(", ") + QLatin1String(std::string_view(statement).substr(kAddColumn.size()));
    }
    return sql + QLatin1Char(')');
}

} // namespace

// The lambda keeps a reference, so the helper must outlive this repository.
AppSettingsRepository::AppSettingsRepository(storage::DatabaseHelper& helper, QObject* parent)
    : AppSettingsRepository(HelperSource([&helper]() -> storage::DatabaseHelper& { return helper; }), parent)
{
}

AppSettingsRepository::AppSettingsRepository(HelperSource helper, QObject* parent)
    : QObject(parent)
    , m_helper(std::move(helper))
{
}

AppSettingsRepository::~AppSettingsRepository() = default;

QCoro::Task<storage::Database*> AppSettingsRepository::database()
{
    QPointer<AppSettingsRepository> self(this);
    // The helper is asked for at each call rather than kept, so a HelperSource may hand out a
    // different one later.
    storage::Database* db = co_await m_helper().database();
    if (!self) {
        throw RepositoryGone();
    }
    co_return db;
}

QCoro::Task<void> AppSettingsRepository::ensureAppSettingsTable()
{
    storage::Database* db = co_await database();
    const QList<Json> found = db->rawQuery(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name='app_settings'"));
    if (found.isEmpty()) {
        line(QStringLiteral("Creating app_settings table..."));
        // A new table gets all columns in one statement, so the upgrade steps below are not needed
        // for it.
        db->execute(tableWithEveryColumn());
        line(QStringLiteral("✅ Created app_settings table"));
        line(QStringLiteral("Added controller_pin column"));
        co_return;
    }
    // Only the statements for columns still missing run: on an up-to-date table each of the ten would
    // fail, which cost its compilation and an exception at every call of this step.
    QSet<QString> present;
    try {
        for (const Json& column :
            db->rawQuery(QStringLiteral("SELECT name FROM pragma_table_info('app_settings')"))) {
            present.insert(column["name"].get<QString>().toLower());
        }
    } catch (const std::exception&) {
        // If the column list cannot be read, the set is emptied and all the statements are tried;
        // those for existing columns fail and are ignored below.
        present.clear();
    }
    for (std::size_t i = 0; i < kLaterColumns.size(); ++i) {
        if (present.contains(laterColumnName(kLaterColumns[i]))) {
            continue;
        }
        try {
            db->execute(QLatin1String(kLaterColumns[i]));
            if (i == 0) {
                line(QStringLiteral("Added controller_pin column"));
            }
        } catch (const std::exception&) {
            // The column exists already.
        }
    }
}

QCoro::Task<AppSettingsRepository::Loaded> AppSettingsRepository::load()
{
    // A cached record is returned before any database work, so after a successful load the table
    // check is not repeated here.
    if (m_cache) {
        co_return Loaded { *m_cache, m_cacheIsStandIn };
    }
    QPointer<AppSettingsRepository> self(this);
    co_await ensureAppSettingsTable();
    storage::Database* db = co_await database();
    if (!self) {
        throw RepositoryGone();
    }
    QList<Json> rows;
    try {
        rows = db->query(QLatin1String(kTable), QStringLiteral("id = ?"), { 1 });
    } catch (const std::exception& e) {
        line(QStringLiteral("Error loading settings: ") + errorText(e));
        // Not cached, so the next load tries the query again. The true marks the record as
        // defaults in place of an unreadable row, which keeps changeFields from saving it whole.
        co_return Loaded { AppSettings {}, true };
    }
    if (rows.isEmpty()) {
        line(QStringLiteral("No settings found, returning default"));
        // An empty table is not a failed read: there are no stored values to protect, so
        // changeFields may save a full row built on these defaults. Their lastUpdated is none.
        co_return Loaded { AppSettings {}, false };
    }
    QString error;
    std::optional<AppSettings> parsed = AppSettings::parseMap(rows.first(), &error);
    if (!parsed) {
        debugPrint(QStringLiteral("[AppSettings] Error parsing: ") + error);
    }
    // An unreadable row is cached as the default record, with the flag beside it remembering that
    // the stored values are unknown. The two must change together.
    m_cache = parsed.value_or(AppSettings {});
    m_cacheIsStandIn = !parsed.has_value();
    line(QStringLiteral("Loaded settings: ") + m_cache->toString());
    co_return Loaded { *m_cache, m_cacheIsStandIn };
}

QCoro::Task<AppSettings> AppSettingsRepository::loadAppSettings()
{
    const Loaded loaded = co_await load();
    co_return loaded.settings;
}

// Gives false only when the insert fails; errors from opening the database or preparing the table
// reach the caller as exceptions.
QCoro::Task<bool> AppSettingsRepository::saveAppSettings(AppSettings settings)
{
    QPointer<AppSettingsRepository> self(this);
    co_await ensureAppSettingsTable();
    storage::Database* db = co_await database();
    if (!self) {
        throw RepositoryGone();
    }
    // The PIN is converted before the row is built, so the row and the cache both get the storage
    // form.
    AppSettings stored = withStoredPin(std::move(settings));
    const Json row = stored.toMap();
    try {
        // Replace swaps out the whole row with the same id, so settings must be a complete record
        // and not just the changed fields.
        db->insert(QLatin1String(kTable), row, storage::ConflictAction::Replace);
    } catch (const std::exception& e) {
        line(QStringLiteral("❌ Error saving settings: ") + errorText(e));
        co_return false;
    }
    // toMap stamped the row itself, so the time is read back from there; the cache then holds the
    // same value as a fresh load would.
    stored.lastUpdated = QDateTime::fromString(
        QString::fromStdString(row["last_updated"].get<std::string>()), Qt::ISODateWithMs);
    m_cache = stored;
    m_cacheIsStandIn = false;
    line(QStringLiteral("✅ Saved settings: ") + stored.toString());
    co_return true;
}

QCoro::Task<void> AppSettingsRepository::clearAppSettings()
{
    QPointer<AppSettingsRepository> self(this);
    co_await ensureAppSettingsTable();
    storage::Database* db = co_await database();
    if (!self) {
        throw RepositoryGone();
    }
    db->execute(QStringLiteral("DELETE FROM app_settings"));
    // Comes after the delete: if that throws, the row is still there and the cache still matches
    // it.
    m_cache.reset();
    m_cacheIsStandIn = false;
    line(QStringLiteral("Settings cleared"));
}

// change edits the record and columns names the columns it touches. Both must agree: a field
// changed but not listed is saved on the normal path, yet dropped when the stored row is
// unreadable.
QCoro::Task<bool> AppSettingsRepository::changeFields(
    std::function<void(AppSettings&)> change, QStringList columns)
{
    QPointer<AppSettingsRepository> self(this);
    const Loaded loaded = co_await load();
    if (!self) {
        throw RepositoryGone();
    }
    if (!loaded.readFailed) {
        AppSettings copy = loaded.settings;
        change(copy);
        copy.lastUpdated = QDateTime::currentDateTime();
        co_return co_await saveAppSettings(std::move(copy));
    }

    // The stored row could not be read: its other columns are unknown here, so
    // only the changed ones are written.
    AppSettings changed;
    // The change is applied to a default record just to let toMap produce the column values. For
    // setRangeType, range_type and last_updated are then written and the rest of the row is left
    // as it was. withStoredPin does not run on this path, so controller_pin has no place in
    // columns.
    change(changed);
    const Json full = changed.toMap();
    Json values = Json::object();
    for (const QString& name : columns) {
        values[name.toStdString()] = full[name.toStdString()];
    }
    values["last_updated"] = full["last_updated"];
    storage::Database* db = co_await database();
    if (!self) {
        throw RepositoryGone();
    }
    try {
        const int updated = db->update(QLatin1String(kTable), values, QStringLiteral("id = ?"), { 1 });
        // No row with id 1 exists, so nothing was stored; reporting success would lose the change
        // unnoticed.
        if (updated == 0) {
            line(QStringLiteral("❌ Error saving settings: the stored settings could not be read and no row "
                                "was found to update"));
            co_return false;
        }
    } catch (const std::exception& e) {
        line(QStringLiteral("❌ Error saving settings: ") + errorText(e));
        co_return false;
    }
    // Drops the default record cached for the unreadable row, so the next load reads the table
    // again and may now succeed if the bad column was among those written.
    m_cache.reset();
    m_cacheIsStandIn = false;
    line(QStringLiteral("✅ Saved %1 only; the rest of the stored row could not be read and was kept")
             .arg(columns.join(QStringLiteral(", "))));
    co_return true;
}

QCoro::Task<bool> AppSettingsRepository::setAppModeTraining()
{
    return changeFields(
        [](AppSettings& s) { s.appMode = AppMode::training; }, { QStringLiteral("app_mode") });
}

QCoro::Task<bool> AppSettingsRepository::setRangeType(RangeType type)
{
    return changeFields([type](AppSettings& s) { s.rangeType = type; }, { QStringLiteral("range_type") });
}

QCoro::Task<bool> AppSettingsRepository::setControllerName(std::optional<QString> name)
{
    // None is a valid name here and clears the stored one.
    return changeFields(
        [name](AppSettings& s) { s.controllerName = name; }, { QStringLiteral("controller_name") });
}

QCoro::Task<bool> AppSettingsRepository::setFinalsConfirmGate(bool enabled)
{
    return changeFields([enabled](AppSettings& s) { s.finalsConfirmGateEnabled = enabled; },
        { QStringLiteral("finals_confirm_gate_enabled") });
}

QCoro::Task<bool> AppSettingsRepository::setFinalsLdStandings(bool enabled)
{
    return changeFields([enabled](AppSettings& s) { s.finalsLdStandingsEnabled = enabled; },
        { QStringLiteral("finals_ld_standings_enabled") });
}

QCoro::Task<bool> AppSettingsRepository::setFinalsChampionHoldSeconds(int seconds)
{
    // Limited before writing because toMap stores the number as it is: 20 is saved as 15 and -3 as
    // 0.
    const int held = std::clamp(seconds, 0, AppSettings::kMaxChampionHoldSeconds);
    return changeFields([held](AppSettings& s) { s.finalsChampionHoldSeconds = held; },
        { QStringLiteral("finals_champion_hold_seconds") });
}

QCoro::Task<bool> AppSettingsRepository::savePracticePublishing(
    bool enabled, std::optional<QString> url, std::optional<QString> livePin)
{
    // The three values are replaced together, so passing none for url or livePin clears what was
    // stored. The lambda holds copies because it runs after load has been awaited.
    return changeFields(
        [enabled, url, livePin](AppSettings& s) {
            s.practiceFirebaseEnabled = enabled;
            s.practiceFirebaseUrl = url;
            s.practiceDefaultLivePin = livePin;
        },
        { QStringLiteral("practice_firebase_enabled"), QStringLiteral("practice_firebase_url"),
            QStringLiteral("practice_default_live_pin") });
}

} // namespace tarvex::shell

#include "moc_app_settings_repository.cpp"
