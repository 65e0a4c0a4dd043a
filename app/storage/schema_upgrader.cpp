#include "storage/schema_upgrader.h"

#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "storage/built_in_players.h"
#include "storage/database.h"
#include "storage/player_stats.h"
#include "storage/schema.h"
#include "storage/time_text.h"

#include <QDateTime>
#include <QHash>
#include <QSet>

#include <stdexcept>

#ifndef TARVEX_DEFAULT_PIN_PREFIX
#error "TARVEX_DEFAULT_PIN_PREFIX must be defined by the build"
#endif

namespace tarvex::storage
{

// Named rather than anonymous: the module is built in unity batches.
namespace upgrade_steps
{

QString q(const QString& name)
{
    return Database::quoteIdentifier(name);
}

void say(const QString& line)
{
    debugPrint(line);
}

// A step's own error line, chosen where the step knows which of its parts failed.
class StepFailure : public std::runtime_error
{
public:
    StepFailure(QString prefix, const QString& error)
        : std::runtime_error(error.toStdString())
        , prefix(std::move(prefix))
    {
    }
    QString prefix;
};

// The current CREATE TABLE text of a table, split into its head and one item (column or rule) a line.
struct TableText {
    QString head;
    QStringList items;

    QString sql() const { return head + QStringLiteral("\n  ") + items.join(QStringLiteral(",\n  ")) + QStringLiteral("\n)"); }
};

QString currentTableSql(const QString& table)
{
    for (const SchemaStatement& statement : creationStatements()) {
        if (statement.table == table && statement.sql.contains(QLatin1String("CREATE TABLE"))) {
            return statement.sql;
        }
    }
    throw std::runtime_error("no current definition of table " + table.toStdString());
}

TableText parseTable(const QString& sql)
{
    TableText text;
    const qsizetype open = sql.indexOf(QLatin1Char('('));
    const qsizetype close = sql.lastIndexOf(QLatin1Char(')'));
    text.head = sql.left(open + 1);
    for (QString line : sql.mid(open + 1, close - open - 1).split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.endsWith(QLatin1Char(','))) {
            line.chop(1);
        }
        if (!line.isEmpty()) {
            text.items.append(line);
        }
    }
    return text;
}

QString firstWord(const QString& item)
{
    return item.section(QLatin1Char(' '), 0, 0);
}

// The current table under another name, without some of its columns or rules (by first word).
QString tableForm(const QString& table, const QString& name, const QStringList& dropped = {})
{
    TableText text = parseTable(currentTableSql(table));
    text.head.replace(QStringLiteral("EXISTS ") + table + QStringLiteral(" ("),
        QStringLiteral("EXISTS ") + name + QStringLiteral(" ("));
    QStringList kept;
    for (const QString& item : text.items) {
        if (!dropped.contains(firstWord(item)) && !(dropped.contains(QStringLiteral("UNIQUE")) && item.startsWith(QLatin1String("UNIQUE")))) {
            kept.append(item);
        }
    }
    text.items = kept;
    return text.sql();
}

QString currentColumnDefinition(const QString& table, const QString& column)
{
    for (const QString& item : parseTable(currentTableSql(table)).items) {
        if (firstWord(item) == column) {
            return item.mid(column.size() + 1);
        }
    }
    throw std::runtime_error("no current definition of " + table.toStdString() + "." + column.toStdString());
}

QString currentIndexSql(const QString& name)
{
    const QString marker = QStringLiteral(" ") + name + QStringLiteral(" ON ");
    for (const SchemaStatement& statement : creationStatements()) {
        if (statement.sql.contains(marker)) {
            return statement.sql;
        }
    }
    throw std::runtime_error("no current definition of index " + name.toStdString());
}

QString sqlText(const QString& value)
{
    QString escaped = value;
    escaped.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}

quint32 stableHash(const QString& text)
{
    quint32 hash = 2166136261u;
    for (const char byte : text.toUtf8()) {
        hash ^= static_cast<unsigned char>(byte);
        hash *= 16777619u;
    }
    return hash;
}

constexpr char kStep7TrainingPreferences[]
    = R"({"enableTimer":true,"enableSoundAlerts":true,"showDecimalScores":true,"autoAdvanceSeries":true,)"
      R"("shotsPerSeries":10,"enableGroupAnalysis":true,"showShotHistory":true,"enableVibration":false,)"
      R"("preparationTimeSeconds":900,"sightingTimeSeconds":900})";

constexpr char kStep10AnnouncementPreferences[]
    = R"({"shotAnnouncements":true,"seriesAnnouncements":true,"matchAnnouncements":true,"voiceEnabled":true})";

class Upgrade
{
public:
    Upgrade(Database& db, const UpgradeOptions& options)
        : m_db(db)
        , m_options(options)
    {
    }

    using Body = void (Upgrade::*)();
    struct Step {
        int version;
        bool stops;
        const char* errorLine;
        Body body;
        const char* afterError = nullptr;
    };

    bool run(int oldVersion, int newVersion);

    // Helpers and the steps, each named after the version it brings the file to.
    void exec(const QString& sql, const QList<Json>& args = {}) { m_db.execute(sql, args); }
    bool table(const QString& name) { return m_db.tableExists(name); }
    bool has(const QString& tableName, const QString& column)
    {
        return m_db.columnNames(tableName).contains(column, Qt::CaseInsensitive);
    }
    void add(const QString& tableName, const QString& column, const QString& definition)
    {
        exec(QStringLiteral("ALTER TABLE ") + q(tableName) + QStringLiteral(" ADD COLUMN ") + q(column)
            + QLatin1Char(' ') + definition);
    }
    void addCurrent(const QString& tableName, const QString& column)
    {
        add(tableName, column, currentColumnDefinition(tableName, column));
    }
    // Adds the column when missing; true when it added it.
    bool ensure(const QString& tableName, const QString& column, const QString& definition = {})
    {
        if (has(tableName, column)) {
            return false;
        }
        add(tableName, column, definition.isEmpty() ? currentColumnDefinition(tableName, column) : definition);
        return true;
    }
    void createCurrent(const QString& tableName)
    {
        for (const SchemaStatement& statement : creationStatements()) {
            if (statement.table == tableName) {
                exec(statement.sql);
            }
        }
    }
    void createIndex(const QString& name) { exec(currentIndexSql(name)); }
    void addColumnsIfMissing(const QString& tableName, const QList<std::pair<QString, QString>>& columns,
        const QString& label);

    void backfillPlayerEvents(const QStringList& playerColumns);
    void backfillAssignmentEventTypes();

    void v2() { add(QStringLiteral("players"), QStringLiteral("photoPath"), QStringLiteral("TEXT")); say(QStringLiteral("Added photoPath column to players")); }
    void v3() { add(QStringLiteral("players"), QStringLiteral("pin"), QStringLiteral("TEXT")); say(QStringLiteral("Added pin column to players")); }
    void v4() { add(QStringLiteral("shots"), QStringLiteral("shotIndex"), QStringLiteral("INTEGER DEFAULT 0")); say(QStringLiteral("Added shotIndex column to shots")); }
    void v5();
    void v6();
    void v7();
    void v8();
    void v9();
    void v10();
    void v11();
    void v12();
    void v13();
    void v14();
    void v15();
    void v16();
    void v17();
    void v18();
    void v19();
    void v20();
    void v21();
    void v22();
    void v23();
    void v24();
    void v25();
    void v26();
    void v27();
    void v28();
    void v29();
    void v30();
    void v31();
    void v32();
    void v33();
    void v34();
    void v35();
    void v36();
    void v37();
    void v38();
    void v39();
    void v40();
    void v41();
    void v42();
    void v43();
    void v44();
    void v45();
    void v46();
    void v47();
    void v48();
    void v49();
    void v50();
    void v51();
    void v52();
    void v53();
    void v54();
    void v55();
    void v56();
    void v57();
    void v58();
    void v59();
    void v60();
    void v61();
    void v62();
    void v63();
    void v64();
    void v65();
    void v66();
    void v67();
    void v68();
    void v69();
    void v70();
    void v71();
    void v72();
    void v73();
    void v77();
    void v76();
    void v75();
    void v74();

    void sessionsEventType();

private:
    Database& m_db;
    const UpgradeOptions& m_options;
};

const std::vector<Upgrade::Step>& steps()
{
    using U = Upgrade;
    static const std::vector<U::Step> table {
        { 2, true, nullptr, &U::v2 },
        { 3, true, nullptr, &U::v3 },
        { 4, true, nullptr, &U::v4 },
        { 5, true, nullptr, &U::v5 },
        { 6, false, "Error adding targetType column: ", &U::v6 },
        { 7, false, "Error in v7 upgrade: ", &U::v7 },
        { 8, false, "Error in v8 upgrade (EventType support): ", &U::v8 },
        { 9, false, "❌ Error in v9 upgrade (Sessions eventType fix): ", &U::v9 },
        { 10, false, "❌ Error in v10 upgrade (AnnouncementPreferences): ", &U::v10 },
        { 11, true, "❌ Error in v11 upgrade (VO Rerurav tables): ", &U::v11 },
        { 12, true, "❌ Error in v12 upgrade (lastPlayed column): ", &U::v12 },
        { 13, true, "❌ Error in v13 upgrade (VO Rerurav data types): ", &U::v13 },
        { 14, true, "❌ Error in v14 upgrade (VO Rerurav certificates): ", &U::v14 },
        { 15, true, "❌ Error in v15 upgrade (Personal Best tracking): ", &U::v15 },
        { 16, true, "❌ Error in v16 upgrade (Shot Correction System): ", &U::v16 },
        { 17, false, "❌ Error in v17 upgrade (Focus tracking): ", &U::v17 },
        { 18, false, "❌ Error in v18 upgrade (Eye blink tracking): ", &U::v18 },
        { 19, true, "❌ Error in v19 upgrade (VO Rerurav schema fix): ", &U::v19 },
        { 20, false, "❌ Error in v20 upgrade (PHASE 5 timeline analysis): ", &U::v20,
            "⚠️ PHASE 5 timeline capture will be disabled until database is fixed" },
        { 21, false, "❌ Error in v21 upgrade (PHASE 2 continuous timeline): ", &U::v21,
            "⚠️ PHASE 2 continuous timeline recording will be disabled until database is fixed" },
        { 22, false, "❌ Error in v22 upgrade (25m pistol support): ", &U::v22 },
        { 23, false, "❌ Error in v23 upgrade (3P position support): ", &U::v23 },
        { 24, false, "❌ Error in v24 upgrade (saved_devices table): ", &U::v24 },
        { 25, false, "❌ Error in v25 upgrade (is_default column): ", &U::v25 },
        { 26, false, "❌ Error in v26 upgrade (additionalEventTypes column): ", &U::v26 },
        { 27, false, "❌ Error in v27 upgrade: ", &U::v27 },
        { 28, false, "❌ Error in v28 upgrade: ", &U::v28 },
        { 29, false, "❌ Error in v29 upgrade: ", &U::v29 },
        { 30, false, "❌ Error in v30 upgrade: ", &U::v30 },
        { 31, false, "❌ Error in v31 upgrade: ", &U::v31 },
        { 32, false, "❌ Error in v32 upgrade: ", &U::v32 },
        { 33, false, "❌ Error in v33 upgrade: ", &U::v33 },
        { 34, false, "❌ Error in v34 upgrade: ", &U::v34 },
        { 35, false, "❌ Error in v35 upgrade: ", &U::v35 },
        { 36, false, "❌ Error in v36 upgrade: ", &U::v36 },
        { 37, false, "❌ Error in v37 upgrade: ", &U::v37 },
        { 38, false, "❌ Error in v38 upgrade: ", &U::v38 },
        { 39, false, "❌ Error in v39 upgrade: ", &U::v39 },
        { 40, false, "❌ Error in v40 upgrade: ", &U::v40 },
        { 41, false, "❌ Error in v41 upgrade: ", &U::v41 },
        { 42, false, "❌ Error in v42 upgrade: ", &U::v42 },
        { 43, false, "❌ Error in v43 upgrade: ", &U::v43 },
        { 44, false, "❌ Error in v44 upgrade: ", &U::v44 },
        { 45, false, "❌ Error in v45 upgrade: ", &U::v45 },
        { 46, false, "❌ Error in v46 upgrade: ", &U::v46 },
        { 47, false, "❌ Error in v47 upgrade (undo_system_* backfill): ", &U::v47 },
        { 48, false, "❌ Error in v48 upgrade (district backfill): ", &U::v48 },
        { 49, false, "❌ Error in v49 upgrade (built-in players seed): ", &U::v49 },
        { 50, false, "❌ Error in v50 upgrade (TX Academy sim flags): ", &U::v50 },
        { 51, false, "❌ Error in v51 upgrade (TX Academy resume): ", &U::v51 },
        { 52, false, "❌ Error in v52 upgrade: ", &U::v52 },
        { 53, false, "❌ Error in v53 upgrade (mixed-weapon relays): ", &U::v53 },
        { 54, false, "❌ Error in v54 upgrade (zero_review_log): ", &U::v54 },
        { 55, true, "❌ Error in v55 upgrade (finals): ", &U::v55 },
        { 56, true, "❌ Error in v56 upgrade (isCombined): ", &U::v56 },
        { 57, true, "❌ Error in v57 upgrade (isLocked): ", &U::v57 },
        { 58, true, "❌ Error in v58 upgrade (afterShot/soRound): ", &U::v58 },
        { 59, true, "❌ Error in v59 upgrade (finals.isLocked): ", &U::v59 },
        { 60, true, "❌ Error in v60 upgrade (account_player_link): ", &U::v60 },
        { 61, false, "ℹ️ v61 last_synced_at already present (skipping): ", &U::v61 },
        { 62, true, "❌ Error in v62 upgrade (clubs org layer): ", &U::v62 },
        { 63, true, "❌ Error in v63 upgrade (invites/requests): ", &U::v63 },
        { 64, true, "❌ Error in v64 upgrade (profile_claims): ", &U::v64 },
        { 65, true, "❌ Error in v65 upgrade (biometrics): ", &U::v65 },
        { 66, true, "❌ Error in v66 upgrade (player_performance_rag): ", &U::v66 },
        { 67, false, "ℹ️ v67 isRightHanded already present (skipping): ", &U::v67 },
        { 68, true, "❌ Error in v68 upgrade (training biometrics): ", &U::v68 },
        { 69, true, "❌ Error in v69 upgrade (superset Player + events): ", &U::v69 },
        { 70, true, "❌ Error in v70 upgrade (solo academy tables): ", &U::v70 },
        { 71, true, "❌ Error in v71 upgrade (create/upgrade drift): ", &U::v71 },
        { 72, true, "❌ Error in v72 upgrade (clubs v2): ", &U::v72 },
        { 73, true, "❌ Error in v73 upgrade (avatarId): ", &U::v73 },
        { 77, true, "❌ Error in v77 upgrade (retired built-ins): ", &U::v77 },
        { 76, true, "❌ Error in v76 upgrade (academy_mode_sessions): ", &U::v76 },
        { 75, false, "⚠️ Warning: v75 data fix skipped (non-critical): ", &U::v75 },
        { 74, true, "❌ Error in v74 upgrade (assignedByClub): ", &U::v74 },
    };
    return table;
}

bool Upgrade::run(int oldVersion, int newVersion)
{
    for (const Step& step : steps()) {
        if (oldVersion >= step.version || step.version > newVersion) {
            continue;
        }
        try {
            if (m_options.beforeStep) {
                m_options.beforeStep(step.version);
            }
            (this->*step.body)();
        } catch (const std::exception& e) {
            const QString error = errorText(e);
            const auto* failure = dynamic_cast<const StepFailure*>(&e);
            if (failure) {
                say(failure->prefix + error);
            } else if (step.errorLine) {
                say(QString::fromUtf8(step.errorLine) + error);
            }
            if (step.afterError) {
                say(QString::fromUtf8(step.afterError));
            }
            if (step.stops) {
                say(QStringLiteral("Error during database upgrade: ") + error);
                return false;
            }
        }
    }
    // New files have these read indexes; older ones get them here.
    if (!m_options.readIndexes) {
        say(QStringLiteral("Database upgrade successful"));
        return true;
    }
    exec(QStringLiteral("CREATE INDEX IF NOT EXISTS idx_sessions_player ON sessions(playerId)"));
    exec(QStringLiteral("CREATE INDEX IF NOT EXISTS idx_series_session ON series(sessionId)"));
    exec(QStringLiteral("CREATE INDEX IF NOT EXISTS idx_shots_series ON shots(seriesId)"));
    say(QStringLiteral("Database upgrade successful"));
    return true;
}

void Upgrade::addColumnsIfMissing(
    const QString& tableName, const QList<std::pair<QString, QString>>& columns, const QString& label)
{
    const QStringList names = m_db.columnNames(tableName);
    if (names.isEmpty()) {
        return;
    }
    for (const auto& [name, definition] : columns) {
        if (names.contains(name, Qt::CaseInsensitive)) {
            continue;
        }
        add(tableName, name, definition);
        say(QStringLiteral("✅ ") + label + QLatin1Char(' ') + tableName + QLatin1Char('.') + name
            + QStringLiteral(" added"));
    }
}

void Upgrade::v5()
{
    if (!table(QStringLiteral("session_metadata"))) {
        exec(QStringLiteral(R"(CREATE TABLE IF NOT EXISTS session_metadata (
  id TEXT PRIMARY KEY,
  sessionId TEXT NOT NULL,
  seriesCompleted INTEGER DEFAULT 0,
  shotsFired INTEGER DEFAULT 0,
  timeElapsed INTEGER DEFAULT 0,
  timeRemaining INTEGER DEFAULT 0,
  finals_state TEXT,
  timerState TEXT,
  FOREIGN KEY (sessionId) REFERENCES sessions(id) ON DELETE CASCADE
))"));
    }
    say(QStringLiteral("Created session_metadata table (v5)"));
}

void Upgrade::v6()
{
    if (has(QStringLiteral("sessions"), QStringLiteral("targetType"))) {
        return;
    }
    add(QStringLiteral("sessions"), QStringLiteral("targetType"), QStringLiteral("TEXT DEFAULT 'TargetType.airPistol'"));
    say(QStringLiteral("Added targetType column to sessions table"));
    exec(QStringLiteral("UPDATE sessions SET targetType = CASE WHEN matchType = 'MatchMode.airRifle' "
                        "THEN 'TargetType.airRifle' ELSE 'TargetType.airPistol' END"));
    say(QStringLiteral("Updated targetType for existing sessions"));
}

void Upgrade::v7()
{
    if (!has(QStringLiteral("players"), QStringLiteral("trainingPreferences"))) {
        add(QStringLiteral("players"), QStringLiteral("trainingPreferences"), QStringLiteral("TEXT"));
        say(QStringLiteral("Added trainingPreferences column to players table"));
        exec(QStringLiteral("UPDATE players SET trainingPreferences = ? WHERE trainingPreferences IS NULL"),
            { QString::fromLatin1(kStep7TrainingPreferences) });
        say(QStringLiteral("Initialized training preferences for existing players"));
    }
    const QList<Json> pin = m_db.rawQuery(
        QStringLiteral("SELECT \"notnull\" AS nn FROM pragma_table_info('players') WHERE name = 'pin'"));
    if (!pin.isEmpty() && pin.first()["nn"].get<int>() != 1) {
        // The placeholder is not a secret and counts as no PIN; the player is asked to set one.
        exec(QStringLiteral("UPDATE players SET pin = ? || id WHERE pin IS NULL OR pin = ''"), { m_options.pinPrefix });
        say(QStringLiteral("Set default PINs for existing players without PINs"));
    }
}

void Upgrade::sessionsEventType()
{
    add(QStringLiteral("sessions"), QStringLiteral("eventType"), QStringLiteral("TEXT"));
    exec(QStringLiteral("UPDATE sessions SET eventType = CASE WHEN targetType = 'TargetType.airPistol' THEN "
                        "'airPistol10m' WHEN targetType = 'TargetType.airRifle' THEN 'airRifle10m' ELSE "
                        "'airPistol10m' END WHERE eventType IS NULL"));
}

void Upgrade::v8()
{
    if (!has(QStringLiteral("players"), QStringLiteral("eventType"))) {
        add(QStringLiteral("players"), QStringLiteral("eventType"), QStringLiteral("TEXT"));
        say(QStringLiteral("Added eventType column to players table"));
        exec(QStringLiteral("UPDATE players SET eventType = CASE WHEN isAirPistol = 1 THEN 'airPistol10m' "
                            "ELSE 'airRifle10m' END WHERE eventType IS NULL"));
        say(QStringLiteral("Migrated existing players to use eventType based on isAirPistol"));
    }
    if (!has(QStringLiteral("sessions"), QStringLiteral("eventType"))) {
        sessionsEventType();
        say(QStringLiteral("Added eventType column to sessions table"));
        say(QStringLiteral("Migrated existing sessions to use eventType"));
    }
}

void Upgrade::v9()
{
    say(QStringLiteral("🔧 CRITICAL FIX: Checking sessions table for eventType column..."));
    if (has(QStringLiteral("sessions"), QStringLiteral("eventType"))) {
        say(QStringLiteral("✅ Sessions table already has eventType column"));
    } else {
        say(QStringLiteral("🔧 Adding missing eventType column to sessions table"));
        sessionsEventType();
        say(QStringLiteral("✅ Added eventType column to sessions table and migrated data"));
    }
    say(QStringLiteral("✅ Version 9 migration complete - sessions table schema fixed"));
}

void Upgrade::v10()
{
    say(QStringLiteral("🔧 Adding announcementPreferences column to players table..."));
    if (has(QStringLiteral("players"), QStringLiteral("announcementPreferences"))) {
        say(QStringLiteral("✅ Players table already has announcementPreferences column"));
    } else {
        add(QStringLiteral("players"), QStringLiteral("announcementPreferences"), QStringLiteral("TEXT"));
        say(QStringLiteral("Added announcementPreferences column to players table"));
        exec(QStringLiteral("UPDATE players SET announcementPreferences = ? WHERE announcementPreferences IS NULL"),
            { QString::fromLatin1(kStep10AnnouncementPreferences) });
        say(QStringLiteral("Initialized announcement preferences for existing players"));
    }
    say(QStringLiteral("✅ Version 10 migration complete - announcement preferences added"));
}

void Upgrade::v11()
{
    say(QStringLiteral("🔧 Adding VO Rerurav tables..."));
    exec(tableForm(QStringLiteral("tx_trainer_progress"), QStringLiteral("tx_trainer_progress"),
        { QStringLiteral("lastPlayed"), QStringLiteral("bestStreakPerStage"), QStringLiteral("bestStreakDates") }));
    QString sessions = tableForm(QStringLiteral("tx_trainer_sessions"), QStringLiteral("tx_trainer_sessions"));
    sessions.replace(QStringLiteral("shotScores TEXT"), QStringLiteral("scores TEXT"));
    exec(sessions);
    say(QStringLiteral("✅ Version 11 migration complete - VO Rerurav tables added"));
}

void Upgrade::v12()
{
    say(QStringLiteral("🔧 Adding lastPlayed column to tx_trainer_progress..."));
    // The moment of the upgrade, written by this code, is the default for the rows already there.
    const QString now = QDateTime::currentDateTime().toString(Qt::ISODateWithMs);
    add(QStringLiteral("tx_trainer_progress"), QStringLiteral("lastPlayed"),
        QStringLiteral("TEXT NOT NULL DEFAULT ") + sqlText(now));
    say(QStringLiteral("✅ Version 12 migration complete - lastPlayed column added"));
}

void Upgrade::v13()
{
    say(QStringLiteral("🔧 Fixing VO Rerurav table data types..."));
    exec(QStringLiteral("DROP TABLE IF EXISTS tx_trainer_progress"));
    exec(QStringLiteral("DROP TABLE IF EXISTS tx_trainer_sessions"));
    exec(tableForm(QStringLiteral("tx_trainer_progress"), QStringLiteral("tx_trainer_progress"),
        { QStringLiteral("bestStreakPerStage"), QStringLiteral("bestStreakDates") }));
    exec(currentTableSql(QStringLiteral("tx_trainer_sessions")));
    say(QStringLiteral("✅ Version 13 migration complete - VO Rerurav data types fixed"));
}

void Upgrade::v14()
{
    say(QStringLiteral("🔧 Adding VO Rerurav certificates table..."));
    createCurrent(QStringLiteral("tx_trainer_certificates"));
    say(QStringLiteral("✅ Version 14 migration complete - VO Rerurav certificates table added"));
}

void Upgrade::v15()
{
    say(QStringLiteral("🔧 Adding Personal Best tracking to VO Rerurav..."));
    add(QStringLiteral("tx_trainer_progress"), QStringLiteral("bestStreakPerStage"), QStringLiteral("TEXT NOT NULL DEFAULT '{}'"));
    add(QStringLiteral("tx_trainer_progress"), QStringLiteral("bestStreakDates"), QStringLiteral("TEXT NOT NULL DEFAULT '{}'"));
    say(QStringLiteral("✅ Version 15 migration complete - Personal Best tracking added"));
}

void Upgrade::v16()
{
    say(QStringLiteral("🔧 Adding Shot Correction System tables and fields..."));
    for (const char* column : { "was_undone", "undo_timestamp", "undo_reason", "original_score" }) {
        addCurrent(QStringLiteral("shots"), QLatin1String(column));
    }
    say(QStringLiteral("✅ Added undo fields to shots table"));
    addCurrent(QStringLiteral("series"), QStringLiteral("undo_count"));
    addCurrent(QStringLiteral("series"), QStringLiteral("last_undo_time"));
    say(QStringLiteral("✅ Added undo fields to series table"));
    for (const char* column : { "undo_system_enabled", "undo_system_enabled_date", "undo_system_reason" }) {
        addCurrent(QStringLiteral("players"), QLatin1String(column));
    }
    say(QStringLiteral("✅ Added undo system fields to players table"));
    addCurrent(QStringLiteral("session_metadata"), QStringLiteral("undo_system_active"));
    say(QStringLiteral("✅ Added undo system field to session_metadata table"));
    exec(QStringLiteral(R"(CREATE TABLE IF NOT EXISTS undo_records (
  id TEXT PRIMARY KEY,
  series_id TEXT NOT NULL,
  session_id TEXT NOT NULL,
  shot_id INTEGER NOT NULL,
  timestamp INTEGER NOT NULL,
  original_score REAL NOT NULL,
  shot_average REAL NOT NULL,
  reason TEXT NOT NULL,
  shot_index INTEGER NOT NULL,
  event_type TEXT NOT NULL,
  FOREIGN KEY (series_id) REFERENCES series(id) ON DELETE CASCADE,
  FOREIGN KEY (session_id) REFERENCES sessions(id) ON DELETE CASCADE
))"));
    exec(QStringLiteral("CREATE INDEX IF NOT EXISTS idx_undo_records_series ON undo_records(series_id)"));
    exec(QStringLiteral("CREATE INDEX IF NOT EXISTS idx_undo_records_session ON undo_records(session_id)"));
    exec(QStringLiteral("CREATE INDEX IF NOT EXISTS idx_undo_records_timestamp ON undo_records(timestamp)"));
    say(QStringLiteral("✅ Created undo_records table with indexes"));
    say(QStringLiteral("✅ Version 16 migration complete - Shot Correction System added"));
}

void Upgrade::v17()
{
    say(QStringLiteral("🔧 Adding focus_level tracking for Velorin EEG..."));
    if (ensure(QStringLiteral("shots"), QStringLiteral("focus_level"))) {
        say(QStringLiteral("✅ Added focus_level column to shots table"));
    } else {
        say(QStringLiteral("ℹ️ focus_level column already exists"));
    }
    say(QStringLiteral("✅ Version 17 migration complete - Focus tracking added"));
}

void Upgrade::v18()
{
    say(QStringLiteral("🔧 Adding eye_blink_detected tracking for Velorin EEG..."));
    if (ensure(QStringLiteral("shots"), QStringLiteral("eye_blink_detected"))) {
        say(QStringLiteral("✅ Added eye_blink_detected column to shots table"));
    } else {
        say(QStringLiteral("ℹ️ eye_blink_detected column already exists in shots table"));
    }
    // `sighting_shots` is made on first use; without it this fails and the chain goes on.
    if (ensure(QStringLiteral("sighting_shots"), QStringLiteral("eye_blink_detected"), QStringLiteral("INTEGER"))) {
        say(QStringLiteral("✅ Added eye_blink_detected column to sighting_shots table"));
    } else {
        say(QStringLiteral("ℹ️ eye_blink_detected column already exists in sighting_shots table"));
    }
    if (ensure(QStringLiteral("sighting_shots"), QStringLiteral("focus_level"), QStringLiteral("REAL"))) {
        say(QStringLiteral("✅ Added focus_level column to sighting_shots table"));
    }
    say(QStringLiteral("✅ Version 18 migration complete - Eye blink tracking added"));
}

void Upgrade::v19()
{
    say(QStringLiteral("🔧 Fixing VO Rerurav schema: renaming scores to shotScores..."));
    const QString trainer = QStringLiteral("tx_trainer_sessions");
    const QStringList columns = m_db.columnNames(trainer);
    if (columns.contains(QStringLiteral("shotScores"))) {
        say(QStringLiteral("ℹ️ shotScores column already exists in tx_trainer_sessions table"));
    } else if (!columns.contains(QStringLiteral("scores"))) {
        say(QStringLiteral("⚠️ Neither scores nor shotScores column found - table may need recreation"));
    } else {
        say(QStringLiteral("📝 Migrating tx_trainer_sessions table..."));
        exec(tableForm(trainer, QStringLiteral("tx_trainer_sessions_new")));
        QStringList targets;
        QStringList sources;
        for (const QString& item : parseTable(currentTableSql(trainer)).items) {
            const QString name = firstWord(item);
            if (name == QLatin1String("FOREIGN") || name == QLatin1String("UNIQUE")) {
                continue;
            }
            targets.append(q(name));
            sources.append(q(name == QLatin1String("shotScores") ? QStringLiteral("scores") : name));
        }
        exec(QStringLiteral("INSERT INTO tx_trainer_sessions_new (") + targets.join(QStringLiteral(", "))
            + QStringLiteral(") SELECT ") + sources.join(QStringLiteral(", ")) + QStringLiteral(" FROM tx_trainer_sessions"));
        exec(QStringLiteral("DROP TABLE tx_trainer_sessions"));
        exec(QStringLiteral("ALTER TABLE tx_trainer_sessions_new RENAME TO tx_trainer_sessions"));
        say(QStringLiteral("✅ Successfully renamed scores to shotScores in tx_trainer_sessions"));
    }
    say(QStringLiteral("✅ Version 19 migration complete - VO Rerurav schema fixed"));
}

void Upgrade::v20()
{
    say(QStringLiteral("🎯 PHASE 5: Creating shot_timeline_analysis table for per-shot EEG timeline capture..."));
    if (table(QStringLiteral("shot_timeline_analysis"))) {
        say(QStringLiteral("ℹ️ shot_timeline_analysis table already exists"));
    } else {
        exec(currentTableSql(QStringLiteral("shot_timeline_analysis")));
        say(QStringLiteral("✅ Created shot_timeline_analysis table"));
        const std::pair<const char*, const char*> indexes[] = {
            { "idx_timeline_session", "✅ Created index on session_id" },
            { "idx_timeline_player", "✅ Created index on player_id" },
            { "idx_timeline_shot_number", "✅ Created index on session_id + shot_number" },
            { "idx_timeline_focus", "✅ Created index on at_shot_focus" },
            { "idx_timeline_timestamp", "✅ Created index on shot_timestamp" },
        };
        for (const auto& [name, line] : indexes) {
            createIndex(QLatin1String(name));
            say(QString::fromUtf8(line));
        }
    }
    say(QStringLiteral("✅ Version 20 migration complete - PHASE 5 shot timeline analysis ready"));
}

void Upgrade::v21()
{
    say(QStringLiteral("🎯 PHASE 2: Creating session_continuous_timeline table for full-match recording..."));
    if (table(QStringLiteral("session_continuous_timeline"))) {
        say(QStringLiteral("ℹ️ session_continuous_timeline table already exists"));
    } else {
        exec(currentTableSql(QStringLiteral("session_continuous_timeline")));
        say(QStringLiteral("✅ Created session_continuous_timeline table"));
        const std::pair<const char*, const char*> indexes[] = {
            { "idx_continuous_session", "✅ Created index on session_id" },
            { "idx_continuous_player", "✅ Created index on player_id" },
            { "idx_continuous_start_time", "✅ Created index on start_time" },
        };
        for (const auto& [name, line] : indexes) {
            createIndex(QLatin1String(name));
            say(QString::fromUtf8(line));
        }
    }
    say(QStringLiteral("✅ Version 21 migration complete - PHASE 2 continuous timeline recording ready"));
}

void Upgrade::v22()
{
    say(QStringLiteral("🎯 Adding stage_type column for 25m pistol events..."));
    say(ensure(QStringLiteral("series"), QStringLiteral("stage_type"))
            ? QStringLiteral("✅ Added stage_type column to series table")
            : QStringLiteral("ℹ️ stage_type column already exists in series table"));
    say(ensure(QStringLiteral("series"), QStringLiteral("series_within_stage"))
            ? QStringLiteral("✅ Added series_within_stage column to series table")
            : QStringLiteral("ℹ️ series_within_stage column already exists"));
    say(QStringLiteral("✅ Version 22 migration complete - 25m pistol event support ready"));
}

void Upgrade::v23()
{
    say(QStringLiteral("🎯 Adding position column for 50m Rifle 3P..."));
    say(ensure(QStringLiteral("series"), QStringLiteral("position"))
            ? QStringLiteral("✅ Added position column to series table")
            : QStringLiteral("ℹ️ position column already exists in series table"));
    say(QStringLiteral("✅ Version 23 migration complete - 50m Rifle 3P position tracking ready"));
}

void Upgrade::v24()
{
    say(QStringLiteral("📡 Adding saved_devices table for ESP32-S3 connectivity..."));
    if (table(QStringLiteral("saved_devices"))) {
        say(QStringLiteral("ℹ️ saved_devices table already exists"));
    } else {
        exec(currentTableSql(QStringLiteral("saved_devices")));
        say(QStringLiteral("✅ Created saved_devices table"));
        createIndex(QStringLiteral("idx_saved_devices_ip"));
        say(QStringLiteral("✅ Created index on saved_devices.ip_address"));
    }
    say(QStringLiteral("✅ Version 24 migration complete - ESP32-S3 device storage ready"));
}

void Upgrade::v25()
{
    say(QStringLiteral("🔄 Upgrading to version 25: Adding is_default column"));
    if (!table(QStringLiteral("saved_devices"))) {
        say(QStringLiteral("ℹ️ saved_devices table does not exist yet, skipping is_default migration"));
    } else if (ensure(QStringLiteral("saved_devices"), QStringLiteral("is_default"))) {
        say(QStringLiteral("✅ Added is_default column to saved_devices"));
    } else {
        say(QStringLiteral("ℹ️ is_default column already exists in saved_devices"));
    }
    say(QStringLiteral("✅ Version 25 migration complete - Default device feature ready"));
}

void Upgrade::v26()
{
    say(QStringLiteral("🔄 Upgrading to version 26: Adding additionalEventTypes column"));
    say(ensure(QStringLiteral("players"), QStringLiteral("additionalEventTypes"), QStringLiteral("TEXT DEFAULT ''"))
            ? QStringLiteral("✅ Added additionalEventTypes column to players")
            : QStringLiteral("ℹ️ additionalEventTypes column already exists in players"));
    say(QStringLiteral("✅ Version 26 migration complete - Multi-event support ready"));
}

void Upgrade::v27()
{
    say(QStringLiteral("🔄 Upgrading to version 27: Adding competition tables + player profile fields"));
    for (const char* column : { "dob", "mobile", "email", "state", "country" }) {
        ensure(QStringLiteral("players"), QLatin1String(column), QStringLiteral("TEXT"));
    }
    ensure(QStringLiteral("players"), QStringLiteral("profileVersion"), QStringLiteral("INTEGER DEFAULT 0"));
    say(QStringLiteral("✅ Added player profile fields (dob, mobile, email, state, country, profileVersion)"));
    exec(QStringLiteral(R"(CREATE TABLE IF NOT EXISTS competitions (
  id TEXT PRIMARY KEY,
  name TEXT NOT NULL,
  venue TEXT,
  startDate TEXT NOT NULL,
  endDate TEXT,
  status TEXT NOT NULL DEFAULT 'created',
  notes TEXT,
  createdAt TEXT NOT NULL,
  updatedAt TEXT NOT NULL
))"));
    exec(QStringLiteral(R"(CREATE TABLE IF NOT EXISTS comp_events (
  id TEXT PRIMARY KEY,
  competitionId TEXT NOT NULL,
  eventType TEXT NOT NULL,
  matchType TEXT NOT NULL,
  finalsEnabled INTEGER DEFAULT 0,
  status TEXT NOT NULL DEFAULT 'pending',
  createdAt TEXT NOT NULL,
  FOREIGN KEY (competitionId) REFERENCES competitions(id) ON DELETE CASCADE,
  UNIQUE (competitionId, eventType)
))"));
    QString registrations = currentTableSql(QStringLiteral("comp_registrations"));
    registrations.replace(QStringLiteral("REFERENCES comp_players(id)"), QStringLiteral("REFERENCES players(id)"));
    exec(registrations);
    exec(QStringLiteral(R"(CREATE TABLE IF NOT EXISTS relays (
  id TEXT PRIMARY KEY,
  compEventId TEXT NOT NULL,
  relayNumber INTEGER NOT NULL,
  status TEXT NOT NULL DEFAULT 'pending',
  targetCount INTEGER DEFAULT 0,
  startedAt TEXT,
  completedAt TEXT,
  FOREIGN KEY (compEventId) REFERENCES comp_events(id) ON DELETE CASCADE,
  UNIQUE (compEventId, relayNumber)
))"));
    QString assignments = tableForm(QStringLiteral("player_assignments"), QStringLiteral("player_assignments"),
        { QStringLiteral("bibNumber"), QStringLiteral("endReason"), QStringLiteral("eventType") });
    assignments.replace(QStringLiteral("REFERENCES comp_players(id)"), QStringLiteral("REFERENCES players(id)"));
    exec(assignments);
    exec(tableForm(QStringLiteral("comp_shots"), QStringLiteral("comp_shots"),
        { QStringLiteral("isVoided"), QStringLiteral("voidReason") }));
    // The shots' index belongs to the table; no later step would make it.
    createIndex(QStringLiteral("idx_comp_shots_assignment"));
    say(QStringLiteral("✅ Version 27 migration complete - Competition tables ready"));
}

void Upgrade::v28()
{
    say(QStringLiteral("🔄 Upgrading to version 28: Adding shotsFired to player_assignments"));
    if (ensure(QStringLiteral("player_assignments"), QStringLiteral("shotsFired"))) {
        say(QStringLiteral("✅ Added shotsFired column to player_assignments"));
    }
}

void Upgrade::v29()
{
    say(QStringLiteral("🔄 Upgrading to version 29: Adding competition mode fields"));
    ensure(QStringLiteral("players"), QStringLiteral("district"));
    ensure(QStringLiteral("competitions"), QStringLiteral("level"));
    ensure(QStringLiteral("competitions"), QStringLiteral("organizerName"));
    ensure(QStringLiteral("competitions"), QStringLiteral("organizerPhone"));
    ensure(QStringLiteral("player_assignments"), QStringLiteral("bibNumber"));
    say(QStringLiteral("✅ v29 competition mode fields added"));
}

// comp_events of steps 30 and 31: the step-27 columns with gender and category, four-column rule.
QString compEventsStep30(const QString& name)
{
    return QStringLiteral("CREATE TABLE IF NOT EXISTS ") + name + QStringLiteral(R"( (
  id TEXT PRIMARY KEY,
  competitionId TEXT NOT NULL,
  eventType TEXT NOT NULL,
  matchType TEXT NOT NULL,
  gender TEXT NOT NULL DEFAULT 'men',
  participantCategory TEXT NOT NULL DEFAULT 'open',
  finalsEnabled INTEGER DEFAULT 0,
  status TEXT NOT NULL DEFAULT 'pending',
  createdAt TEXT NOT NULL,
  FOREIGN KEY (competitionId) REFERENCES competitions(id) ON DELETE CASCADE,
  UNIQUE (competitionId, eventType, gender, participantCategory)
))");
}

void Upgrade::v30()
{
    say(QStringLiteral("🔄 Upgrading to version 30: Competition-scoped players + event gender/category"));
    if (!has(QStringLiteral("comp_events"), QStringLiteral("gender"))) {
        exec(QStringLiteral("DROP TABLE IF EXISTS comp_events_new"));
        exec(compEventsStep30(QStringLiteral("comp_events_new")));
        exec(QStringLiteral("INSERT INTO comp_events_new (id, competitionId, eventType, matchType, gender, "
                            "participantCategory, finalsEnabled, status, createdAt) SELECT id, competitionId, "
                            "eventType, matchType, 'men', 'open', finalsEnabled, status, createdAt FROM comp_events"));
        exec(QStringLiteral("DROP TABLE comp_events"));
        exec(QStringLiteral("ALTER TABLE comp_events_new RENAME TO comp_events"));
        say(QStringLiteral("✅ Recreated comp_events with gender/participantCategory + new UNIQUE constraint"));
    }
    exec(tableForm(QStringLiteral("comp_players"), QStringLiteral("comp_players"), { QStringLiteral("UNIQUE") }));
    createIndex(QStringLiteral("idx_comp_players_comp"));
    say(QStringLiteral("✅ v30 comp_players table + event gender/category added"));
}

void Upgrade::v31()
{
    say(QStringLiteral("🔄 Upgrading to version 31: Fixing comp_events UNIQUE constraint"));
    const bool gendered = has(QStringLiteral("comp_events"), QStringLiteral("gender"));
    exec(compEventsStep30(QStringLiteral("comp_events_v31")));
    exec(QStringLiteral("INSERT OR IGNORE INTO comp_events_v31 (id, competitionId, eventType, matchType, gender, "
                        "participantCategory, finalsEnabled, status, createdAt) SELECT id, competitionId, "
                        "eventType, matchType, ")
        + (gendered ? QStringLiteral("gender, participantCategory") : QStringLiteral("'men', 'open'"))
        + QStringLiteral(", finalsEnabled, status, createdAt FROM comp_events"));
    exec(QStringLiteral("DROP TABLE comp_events"));
    exec(QStringLiteral("ALTER TABLE comp_events_v31 RENAME TO comp_events"));
    say(QStringLiteral("✅ v31 comp_events table recreated with correct UNIQUE constraint"));
}

void Upgrade::v32()
{
    say(QStringLiteral("🔄 Upgrading to version 32: matchNumber, ruleSet, logoPath"));
    ensure(QStringLiteral("competitions"), QStringLiteral("logoPath"));
    exec(tableForm(QStringLiteral("comp_events"), QStringLiteral("comp_events_v32")));
    exec(QStringLiteral("INSERT OR IGNORE INTO comp_events_v32 (id, competitionId, eventType, matchType, gender, "
                        "participantCategory, ruleSet, matchNumber, finalsEnabled, status, createdAt) SELECT id, "
                        "competitionId, eventType, matchType, gender, participantCategory, 'issf', NULL, "
                        "finalsEnabled, status, createdAt FROM comp_events"));
    exec(QStringLiteral("DROP TABLE comp_events"));
    exec(QStringLiteral("ALTER TABLE comp_events_v32 RENAME TO comp_events"));
    say(QStringLiteral("✅ v32 matchNumber, ruleSet, logoPath added"));
}

void Upgrade::v33()
{
    say(QStringLiteral("🔄 Upgrading to version 33: relay_groups + relays migration"));
    exec(QStringLiteral(R"(CREATE TABLE IF NOT EXISTS relay_groups (
  id TEXT PRIMARY KEY,
  competitionId TEXT NOT NULL,
  eventType TEXT NOT NULL,
  name TEXT,
  FOREIGN KEY (competitionId) REFERENCES competitions(id) ON DELETE CASCADE,
  UNIQUE (competitionId, eventType)
))"));
    QHash<QString, QString> groupOfEvent;
    const QList<Json> pairs = m_db.rawQuery(QStringLiteral(
        "SELECT DISTINCT ce.competitionId AS competitionId, ce.eventType AS eventType FROM relays r "
        "JOIN comp_events ce ON ce.id = r.compEventId"));
    const qint64 now = epochMsNow();
    for (const Json& pair : pairs) {
        const QString competition = pair["competitionId"].get<QString>();
        const QString event = pair["eventType"].get<QString>();
        // The competition is part of the hash: two competitions with one event type would otherwise
        // get one id in the same millisecond, and the second insert would fail the whole step.
        const QString id = QString::number(now) + QLatin1Char('_')
            + QString::number(stableHash(competition + QChar(0x1f) + event));
        m_db.insert(QStringLiteral("relay_groups"),
            Json { { "id", id }, { "competitionId", competition }, { "eventType", event }, { "name", nullptr } });
        for (const Json& row : m_db.rawQuery(
                 QStringLiteral("SELECT id FROM comp_events WHERE competitionId = ? AND eventType = ?"),
                 { competition, event })) {
            groupOfEvent.insert(row["id"].get<QString>(), id);
        }
    }
    exec(QStringLiteral("DROP TABLE IF EXISTS relays_v33"));
    exec(QStringLiteral(R"(CREATE TABLE relays_v33 (
  id TEXT PRIMARY KEY,
  relayGroupId TEXT NOT NULL,
  relayNumber INTEGER NOT NULL,
  status TEXT NOT NULL DEFAULT 'pending',
  targetCount INTEGER DEFAULT 0,
  scheduledDay INTEGER,
  startedAt TEXT,
  completedAt TEXT,
  FOREIGN KEY (relayGroupId) REFERENCES relay_groups(id) ON DELETE CASCADE,
  UNIQUE (relayGroupId, relayNumber)
))"));
    for (const Json& relay : m_db.rawQuery(QStringLiteral(
             "SELECT id, compEventId, relayNumber, status, targetCount, startedAt, completedAt FROM relays"))) {
        const QString event = relay["compEventId"].is_string() ? relay["compEventId"].get<QString>() : QString();
        const auto group = groupOfEvent.constFind(event);
        if (group == groupOfEvent.cend()) {
            continue;
        }
        exec(QStringLiteral("INSERT OR IGNORE INTO relays_v33 (id, relayGroupId, relayNumber, status, targetCount, "
                            "startedAt, completedAt) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            { relay["id"], *group, relay["relayNumber"], relay["status"], relay["targetCount"], relay["startedAt"],
                relay["completedAt"] });
    }
    // The relays left behind take their assignments (and what hangs on them) along, as a delete would.
    deleteWithDependents(m_db, QStringLiteral("relays"), QStringLiteral("id NOT IN (SELECT id FROM relays_v33)"));
    exec(QStringLiteral("DROP TABLE relays"));
    exec(QStringLiteral("ALTER TABLE relays_v33 RENAME TO relays"));
    say(QStringLiteral("✅ v33 relay_groups created, relays migrated"));
}

void Upgrade::v34()
{
    say(QStringLiteral("🔄 Upgrading to version 34: Unique BIB constraint"));
    deleteWithDependents(m_db, QStringLiteral("comp_players"),
        QStringLiteral("bibNumber IS NOT NULL AND rowid NOT IN (SELECT MIN(rowid) FROM comp_players WHERE "
                       "bibNumber IS NOT NULL GROUP BY competitionId, bibNumber)"));
    exec(QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS idx_comp_players_bib ON comp_players(competitionId, "
                        "bibNumber) WHERE bibNumber IS NOT NULL"));
    say(QStringLiteral("✅ v34 unique BIB constraint added"));
}

void Upgrade::v35()
{
    say(QStringLiteral("🔄 Upgrading to version 35: Add useDecimalScoringForAR to competitions"));
    addCurrent(QStringLiteral("competitions"), QStringLiteral("useDecimalScoringForAR"));
    say(QStringLiteral("✅ v35 useDecimalScoringForAR column added"));
}

void Upgrade::v36()
{
    say(QStringLiteral("🔄 Upgrading to version 36: Relay filters, scheduledTime, drop UNIQUE constraint"));
    add(QStringLiteral("relays"), QStringLiteral("scheduledTime"), QStringLiteral("TEXT"));
    exec(QStringLiteral("DROP TABLE IF EXISTS relay_groups_new"));
    exec(QStringLiteral(R"(CREATE TABLE relay_groups_new (
  id TEXT PRIMARY KEY,
  competitionId TEXT NOT NULL,
  eventType TEXT NOT NULL,
  name TEXT,
  filterRuleSet TEXT,
  filterWeapon TEXT,
  filterGender TEXT,
  filterIncludePara INTEGER DEFAULT 0,
  filterIncludeDeaf INTEGER DEFAULT 0,
  FOREIGN KEY (competitionId) REFERENCES competitions(id) ON DELETE CASCADE
))"));
    exec(QStringLiteral("INSERT INTO relay_groups_new (id, competitionId, eventType, name) SELECT id, competitionId, "
                        "eventType, name FROM relay_groups"));
    exec(QStringLiteral("DROP TABLE relay_groups"));
    exec(QStringLiteral("ALTER TABLE relay_groups_new RENAME TO relay_groups"));
    exec(QStringLiteral("CREATE INDEX IF NOT EXISTS idx_comp_events_filter ON comp_events(competitionId, eventType, "
                        "ruleSet, gender)"));
    say(QStringLiteral("✅ v36 relay filters and scheduledTime added"));
}

void Upgrade::v37()
{
    say(QStringLiteral("🔄 Upgrading to version 37: relay_timer_state table"));
    createCurrent(QStringLiteral("relay_timer_state"));
    say(QStringLiteral("✅ v37 relay_timer_state table created"));
}

void Upgrade::v38()
{
    say(QStringLiteral("🔄 Upgrading to version 38: Competition operations tables"));
    addCurrent(QStringLiteral("player_assignments"), QStringLiteral("endReason"));
    addCurrent(QStringLiteral("relays"), QStringLiteral("endReason"));
    addCurrent(QStringLiteral("comp_shots"), QStringLiteral("isVoided"));
    addCurrent(QStringLiteral("comp_shots"), QStringLiteral("voidReason"));
    createCurrent(QStringLiteral("shot_corrections"));
    createCurrent(QStringLiteral("lane_transfers"));
    say(QStringLiteral("✅ v38 competition operations tables created"));
}

void Upgrade::v39()
{
    say(QStringLiteral("🔄 Upgrading to version 39: Connection health events"));
    createCurrent(QStringLiteral("connection_events"));
    say(QStringLiteral("✅ v39 connection_events table created"));
}

void Upgrade::v40()
{
    say(QStringLiteral("🔄 Upgrading to version 40: ISSF 40-shot toggle"));
    addCurrent(QStringLiteral("competitions"), QStringLiteral("useIssf40Shot"));
    say(QStringLiteral("✅ v40 useIssf40Shot column added"));
}

void Upgrade::v41()
{
    say(QStringLiteral("🔄 Upgrading to version 41: Relay renumbering + Day Planner prep"));
    // A savepoint inside the open's transaction: a failed rebuild leaves the relays as they were.
    Database::Transaction savepoint(m_db);
    for (const auto& statement : { QStringLiteral("ALTER TABLE relays ADD COLUMN dayLabel TEXT"),
             QStringLiteral("ALTER TABLE relay_groups ADD COLUMN sortOrder INTEGER DEFAULT 0") }) {
        try {
            exec(statement);
        } catch (const std::exception&) {
            // Already there from an earlier attempt.
        }
    }
    exec(QStringLiteral("DROP TABLE IF EXISTS relays_new"));
    exec(QStringLiteral(R"(CREATE TABLE relays_new (
  id TEXT PRIMARY KEY,
  relayGroupId TEXT NOT NULL,
  relayNumber INTEGER NOT NULL,
  status TEXT NOT NULL DEFAULT 'pending',
  targetCount INTEGER DEFAULT 0,
  scheduledDay INTEGER,
  scheduledTime TEXT,
  dayLabel TEXT,
  startedAt TEXT,
  completedAt TEXT,
  endReason TEXT,
  FOREIGN KEY (relayGroupId) REFERENCES relay_groups(id) ON DELETE CASCADE
))"));
    const QString columns = QStringLiteral("id, relayGroupId, relayNumber, status, targetCount, scheduledDay, "
                                           "scheduledTime, dayLabel, startedAt, completedAt, endReason");
    exec(QStringLiteral("INSERT INTO relays_new (") + columns + QStringLiteral(") SELECT ") + columns
        + QStringLiteral(" FROM relays"));
    exec(QStringLiteral("DROP TABLE relays"));
    exec(QStringLiteral("ALTER TABLE relays_new RENAME TO relays"));
    savepoint.commit();
    say(QStringLiteral("✅ v41 relay renumbering schema ready"));
}

void Upgrade::v42()
{
    say(QStringLiteral("🔄 Upgrading to version 42: shooter_movements audit table"));
    createCurrent(QStringLiteral("shooter_movements"));
    say(QStringLiteral("✅ v42 shooter_movements table created"));
}

void Upgrade::v43()
{
    say(QStringLiteral("🔄 Upgrading to version 43: rangeOfficers + juryMembers on competitions"));
    ensure(QStringLiteral("competitions"), QStringLiteral("rangeOfficers"));
    ensure(QStringLiteral("competitions"), QStringLiteral("juryMembers"));
    exec(QStringLiteral("UPDATE competitions SET rangeOfficers = '[]' WHERE rangeOfficers IS NULL"));
    exec(QStringLiteral("UPDATE competitions SET juryMembers = '[]' WHERE juryMembers IS NULL"));
    say(QStringLiteral("✅ v43 officials columns added to competitions"));
}

void Upgrade::v44()
{
    say(QStringLiteral("🔄 Upgrading to version 44: practice mode parity foundation"));
    for (const char* name : { "practice_template", "practice_session_group", "coach_notes", "practice_group",
             "practice_group_member" }) {
        createCurrent(QLatin1String(name));
    }
    for (const char* column : { "groupId", "coachName", "livePin", "syncedToFirebase" }) {
        ensure(QStringLiteral("sessions"), QLatin1String(column));
    }
    createIndex(QStringLiteral("idx_sessions_groupId"));
    say(QStringLiteral("✅ v44 practice parity foundation created"));
}

void Upgrade::v45()
{
    say(QStringLiteral("🔄 Upgrading to version 45: lane display dual-mode tables"));
    createCurrent(QStringLiteral("lane_journal"));
    createCurrent(QStringLiteral("lane_display_cache"));
    say(QStringLiteral("✅ v45 lane display dual-mode tables created"));
}

void Upgrade::v46()
{
    exec(QStringLiteral("DROP TABLE IF EXISTS lane_display_cache"));
    createCurrent(QStringLiteral("lane_display_cache"));
    say(QStringLiteral("✅ v46 lane_display_cache rebuilt with session_id"));
}

void Upgrade::v47()
{
    const std::pair<const char*, const char*> columns[] = {
        { "undo_system_enabled", "INTEGER DEFAULT 0" },
        { "undo_system_enabled_date", "INTEGER" },
        { "undo_system_reason", "TEXT" },
    };
    for (const auto& [name, definition] : columns) {
        if (ensure(QStringLiteral("players"), QLatin1String(name), QLatin1String(definition))) {
            say(QStringLiteral("✅ v47 added players.") + QLatin1String(name));
        }
    }
}

void Upgrade::v48()
{
    if (ensure(QStringLiteral("players"), QStringLiteral("district"))) {
        say(QStringLiteral("✅ v48 added players.district"));
    }
}

void Upgrade::v49()
{
    if (ensure(QStringLiteral("players"), QStringLiteral("isBuiltIn"))) {
        say(QStringLiteral("✅ v49 added players.isBuiltIn"));
    }
    seedBuiltInPlayers(m_db, m_options.guestPin, m_options.preferenceDefaults);
    say(QStringLiteral("✅ v49 seeded built-in player profiles"));
}

void Upgrade::v50()
{
    if (ensure(QStringLiteral("sessions"), QStringLiteral("isSimulation"))) {
        say(QStringLiteral("✅ v50 added sessions.isSimulation"));
    }
    if (ensure(QStringLiteral("sessions"), QStringLiteral("simSourceRef"))) {
        say(QStringLiteral("✅ v50 added sessions.simSourceRef"));
    }
    createIndex(QStringLiteral("idx_sessions_simulation"));
    say(QStringLiteral("✅ v50 indexed sessions.isSimulation"));
}

void Upgrade::v51()
{
    if (ensure(QStringLiteral("sessions"), QStringLiteral("academy_state_json"))) {
        say(QStringLiteral("✅ v51 added sessions.academy_state_json"));
    }
    if (ensure(QStringLiteral("sessions"), QStringLiteral("academy_session_group_id"))) {
        say(QStringLiteral("✅ v51 added sessions.academy_session_group_id"));
    }
    createIndex(QStringLiteral("idx_sessions_academy_group"));
    say(QStringLiteral("✅ v51 indexed sessions.academy_session_group_id"));
}

void Upgrade::v52()
{
    if (ensure(QStringLiteral("comp_shots"), QStringLiteral("isVoided"))) {
        say(QStringLiteral("✅ v52 added comp_shots.isVoided"));
    }
    if (ensure(QStringLiteral("comp_shots"), QStringLiteral("voidReason"))) {
        say(QStringLiteral("✅ v52 added comp_shots.voidReason"));
    }
}

void Upgrade::backfillAssignmentEventTypes()
{
    exec(QStringLiteral(
        "UPDATE player_assignments SET eventType = COALESCE("
        "(SELECT CASE WHEN COUNT(DISTINCT ce.eventType) = 1 AND COUNT(*) = COUNT(ce.eventType) "
        "THEN MIN(ce.eventType) END FROM comp_registrations cr JOIN comp_events ce ON ce.id = cr.compEventId "
        "WHERE cr.playerId = player_assignments.playerId), "
        "(SELECT rg.eventType FROM relays r JOIN relay_groups rg ON rg.id = r.relayGroupId "
        "WHERE r.id = player_assignments.relayId)) WHERE eventType IS NULL"));
}

void Upgrade::v53()
{
    if (ensure(QStringLiteral("player_assignments"), QStringLiteral("eventType"))) {
        say(QStringLiteral("✅ v53 added player_assignments.eventType"));
    }
    backfillAssignmentEventTypes();
    say(QStringLiteral("✅ v53 backfilled player_assignments.eventType"));
}

void Upgrade::v54()
{
    exec(tableForm(QStringLiteral("zero_review_log"), QStringLiteral("zero_review_log"),
        { QStringLiteral("eventType"), QStringLiteral("paperMode"), QStringLiteral("paperTimeMs"),
            QStringLiteral("stepTime"), QStringLiteral("stepCount") }));
    createIndex(QStringLiteral("idx_zero_review_comp"));
    say(QStringLiteral("✅ v54 created zero_review_log + idx_zero_review_comp"));
}

void Upgrade::v55()
{
    createCurrent(QStringLiteral("finals"));
    createCurrent(QStringLiteral("finals_entries"));
    createCurrent(QStringLiteral("finals_shots"));
    say(QStringLiteral("✅ v55 created finals + finals_entries + finals_shots"));
}

void Upgrade::v56()
{
    if (table(QStringLiteral("relay_groups"))) {
        ensure(QStringLiteral("relay_groups"), QStringLiteral("isCombined"));
    }
    say(QStringLiteral("✅ v56 relay_groups.isCombined ensured"));
}

void Upgrade::v57()
{
    if (table(QStringLiteral("relays"))) {
        ensure(QStringLiteral("relays"), QStringLiteral("isLocked"));
    }
    say(QStringLiteral("✅ v57 relays.isLocked ensured"));
}

void Upgrade::v58()
{
    if (table(QStringLiteral("finals_shots"))) {
        ensure(QStringLiteral("finals_shots"), QStringLiteral("afterShot"));
        ensure(QStringLiteral("finals_shots"), QStringLiteral("soRound"));
    }
    say(QStringLiteral("✅ v58 finals_shots.afterShot + soRound ensured"));
}

void Upgrade::v59()
{
    if (table(QStringLiteral("finals"))) {
        ensure(QStringLiteral("finals"), QStringLiteral("isLocked"));
        exec(QStringLiteral("UPDATE finals SET isLocked = 1 WHERE status = 'complete'"));
    }
    say(QStringLiteral("✅ v59 finals.isLocked ensured (completed finals locked)"));
}

void Upgrade::v60()
{
    exec(QStringLiteral("CREATE TABLE IF NOT EXISTS account_player_link (uid TEXT PRIMARY KEY, player_id TEXT NOT NULL)"));
    say(QStringLiteral("✅ v60 account_player_link ensured"));
}

void Upgrade::v61()
{
    add(QStringLiteral("account_player_link"), QStringLiteral("last_synced_at"), QStringLiteral("INTEGER"));
    say(QStringLiteral("✅ v61 account_player_link.last_synced_at added"));
}

void Upgrade::v62()
{
    for (const char* name : { "clubs", "club_memberships", "share_grants", "coach_links" }) {
        exec(name == QLatin1String("clubs")
                ? tableForm(QStringLiteral("clubs"), QStringLiteral("clubs"),
                      { QStringLiteral("adminPinHash"), QStringLiteral("adminPinSalt") })
                : name == QLatin1String("coach_links")
                ? tableForm(QStringLiteral("coach_links"), QStringLiteral("coach_links"), { QStringLiteral("assignedByClub") })
                : currentTableSql(QLatin1String(name)));
    }
    createIndex(QStringLiteral("idx_club_memberships_profile"));
    createIndex(QStringLiteral("idx_share_grants_profile"));
    say(QStringLiteral("✅ v62 clubs/memberships/share_grants/coach_links ensured"));
}

void Upgrade::v63()
{
    createCurrent(QStringLiteral("club_invites"));
    createCurrent(QStringLiteral("join_requests"));
    say(QStringLiteral("✅ v63 club_invites/join_requests ensured"));
}

void Upgrade::v64()
{
    createCurrent(QStringLiteral("profile_claims"));
    say(QStringLiteral("✅ v64 profile_claims ensured"));
}

void Upgrade::v65()
{
    for (const char* name : { "biometric_samples", "biometric_shot_windows", "biometric_pairings" }) {
        createCurrent(QLatin1String(name));
    }
    say(QStringLiteral("✅ v65 biometric tables ensured"));
}

void Upgrade::v66()
{
    createCurrent(QStringLiteral("player_performance_rag"));
    say(QStringLiteral("✅ v66 player_performance_rag ensured"));
}

void Upgrade::v67()
{
    add(QStringLiteral("players"), QStringLiteral("isRightHanded"), QStringLiteral("INTEGER DEFAULT 1"));
    say(QStringLiteral("✅ v67 players.isRightHanded added"));
}

void Upgrade::v68()
{
    for (const char* name : { "focus_samples", "blink_events", "rpeaks", "ecg_samples", "emg_samples",
             "shot_emg_window", "shot_ecg_window" }) {
        createCurrent(QLatin1String(name));
    }
    say(QStringLiteral("✅ v68 training biometrics tables ensured"));
}

void Upgrade::backfillPlayerEvents(const QStringList& playerColumns)
{
    if (!playerColumns.contains(QStringLiteral("eventType")) || !playerColumns.contains(QStringLiteral("isAirPistol"))) {
        say(QStringLiteral("ℹ️ v69 backfill skipped — players lacks the event columns"));
        return;
    }
    const bool created = playerColumns.contains(QStringLiteral("createdAt"));
    exec(QStringLiteral("INSERT OR IGNORE INTO player_events (playerId, eventType, isPrimary, addedAt) SELECT id, "
                        "COALESCE(eventType, CASE WHEN isAirPistol = 1 THEN 'airPistol10m' ELSE 'airRifle10m' END), 1, ")
        + (created ? QStringLiteral("COALESCE(createdAt, datetime('now'))") : QStringLiteral("datetime('now')"))
        + QStringLiteral(" FROM players"));
    say(QStringLiteral("✅ v69 backfilled primary player_events rows"));

    if (playerColumns.contains(QStringLiteral("additionalEventTypes"))) {
        const QList<Json> rows = m_db.rawQuery(QStringLiteral("SELECT id, additionalEventTypes")
            + (created ? QStringLiteral(", createdAt") : QString())
            + QStringLiteral(" FROM players WHERE additionalEventTypes IS NOT NULL AND additionalEventTypes != ''"));
        for (const Json& row : rows) {
            const Json createdAt = created ? row["createdAt"] : Json();
            const QString addedAt = createdAt.is_string() ? createdAt.get<QString>() : localIsoNow();
            for (const QString& part : row["additionalEventTypes"].get<QString>().split(QLatin1Char(','))) {
                const QString event = part.trimmed();
                if (event.isEmpty() || !storedEventNames().contains(event)) {
                    continue;
                }
                m_db.insert(QStringLiteral("player_events"),
                    Json { { "playerId", row["id"] }, { "eventType", event }, { "isPrimary", 0 }, { "bestScore", 0.0 },
                        { "avgScore", 0.0 }, { "totalSessions", 0 }, { "addedAt", addedAt } },
                    ConflictAction::Ignore);
            }
        }
        say(QStringLiteral("✅ v69 backfilled additionalEventTypes player_events rows"));
    }

    try {
        exec(QStringLiteral(
            "UPDATE player_events SET totalSessions = stats.n, bestScore = stats.best, avgScore = stats.average "
            "FROM (SELECT pe.playerId AS playerId, pe.eventType AS eventType, COUNT(s.id) AS n, "
            "MAX(COALESCE(s.totalDecimalScore, 0)) AS best, ROUND(AVG(COALESCE(s.totalDecimalScore, 0)), 2) AS average "
            "FROM player_events pe JOIN sessions s ON s.playerId = pe.playerId AND s.eventType = pe.eventType "
            "AND s.status = 'complete' GROUP BY pe.playerId, pe.eventType) AS stats "
            "WHERE player_events.playerId = stats.playerId AND player_events.eventType = stats.eventType"));
        say(QStringLiteral("✅ v69 backfilled per-event stats from sessions"));
    } catch (const std::exception& e) {
        say(QStringLiteral("⚠️ Warning: v69 stats backfill failed (non-critical): ") + errorText(e));
    }
}

void Upgrade::v69()
{
    try {
        const QStringList columns = m_db.columnNames(QStringLiteral("players"));
        if (!columns.isEmpty()) {
            if (ensure(QStringLiteral("players"), QStringLiteral("hardwarePreferences"), QStringLiteral("TEXT"))) {
                say(QStringLiteral("✅ v69 players.hardwarePreferences added"));
            }
            if (ensure(QStringLiteral("players"), QStringLiteral("coachName"), QStringLiteral("TEXT"))) {
                say(QStringLiteral("✅ v69 players.coachName added"));
            }
        }
        createCurrent(QStringLiteral("player_events"));
        say(QStringLiteral("✅ v69 player_events table ensured"));
        if (!columns.isEmpty()) {
            backfillPlayerEvents(columns);
        }
    } catch (const std::exception& e) {
        throw StepFailure(QStringLiteral("❌ Error in v69 upgrade (superset Player + events): "), errorText(e));
    }
    try {
        addColumnsIfMissing(QStringLiteral("zero_review_log"),
            { { QStringLiteral("eventType"), QStringLiteral("TEXT") }, { QStringLiteral("paperMode"), QStringLiteral("TEXT") },
                { QStringLiteral("paperTimeMs"), QStringLiteral("INTEGER") },
                { QStringLiteral("stepTime"), QStringLiteral("INTEGER") },
                { QStringLiteral("stepCount"), QStringLiteral("INTEGER") } },
            QStringLiteral("v69"));
    } catch (const std::exception& e) {
        throw StepFailure(QStringLiteral("❌ Error in v69 upgrade (zero_review_log solo cols): "), errorText(e));
    }
}

void Upgrade::v70()
{
    for (const char* name : { "catch_me_progress", "catch_me_sessions", "tx_spread_progress", "tx_spread_sessions",
             "shadow_finals_sessions", "favorite_opponents" }) {
        createCurrent(QLatin1String(name));
    }
    say(QStringLiteral("✅ v70 solo academy tables ensured"));
    try {
        addColumnsIfMissing(QStringLiteral("tx_trainer_progress"),
            { { QStringLiteral("bestStreakPerStage"), QStringLiteral("TEXT NOT NULL DEFAULT '{}'") },
                { QStringLiteral("bestStreakDates"), QStringLiteral("TEXT NOT NULL DEFAULT '{}'") } },
            QStringLiteral("v70"));
    } catch (const std::exception& e) {
        throw StepFailure(QStringLiteral("❌ Error in v70 upgrade (tx_trainer PB columns): "), errorText(e));
    }
}

void Upgrade::v71()
{
    const auto current = [](const char* tableName, std::initializer_list<const char*> names) {
        QList<std::pair<QString, QString>> columns;
        for (const char* name : names) {
            columns.append({ QLatin1String(name), currentColumnDefinition(QLatin1String(tableName), QLatin1String(name)) });
        }
        return columns;
    };
    const QString label = QStringLiteral("v71");
    addColumnsIfMissing(QStringLiteral("series"),
        current("series", { "undo_count", "last_undo_time", "stage_type", "series_within_stage", "position" }), label);
    const QList<std::pair<QString, QString>> undo
        = current("shots", { "was_undone", "undo_timestamp", "undo_reason", "original_score" });
    addColumnsIfMissing(QStringLiteral("shots"), undo, label);
    addColumnsIfMissing(QStringLiteral("sighting_shots"), undo, label);
    addColumnsIfMissing(QStringLiteral("session_metadata"),
        { { QStringLiteral("undo_system_active"), currentColumnDefinition(QStringLiteral("session_metadata"), QStringLiteral("undo_system_active")) },
            // Not part of the created table: the session code adds it on first use.
            { QStringLiteral("rifle_3p_state"), QStringLiteral("TEXT") } },
        label);
    addColumnsIfMissing(QStringLiteral("sessions"), current("sessions", { "groupId", "coachName", "livePin", "syncedToFirebase" }), label);
    say(QStringLiteral("✅ v71 create/upgrade drift closed"));
}

void Upgrade::v72()
{
    for (const char* name : { "coach_session_notes", "club_audit_log", "club_profile_deletions", "sync_consents" }) {
        createCurrent(QLatin1String(name));
    }
    addColumnsIfMissing(QStringLiteral("clubs"),
        { { QStringLiteral("adminPinHash"), QStringLiteral("TEXT") }, { QStringLiteral("adminPinSalt"), QStringLiteral("TEXT") } },
        QStringLiteral("v72"));
    say(QStringLiteral("✅ v72 Clubs & Coaches V2 tables created"));
}

void Upgrade::v73()
{
    addColumnsIfMissing(QStringLiteral("players"), { { QStringLiteral("avatarId"), QStringLiteral("TEXT") } }, QStringLiteral("v73"));
    say(QStringLiteral("✅ v73 players.avatarId added"));
}

void Upgrade::v77()
{
    QStringList marks;
    QList<Json> ids;
    for (const QString& id : retiredBuiltInPlayerIds()) {
        marks.append(QStringLiteral("?"));
        ids.append(id);
    }
    const QString in = QStringLiteral("(") + marks.join(QStringLiteral(", ")) + QStringLiteral(")");
    try {
        exec(QStringLiteral("DELETE FROM player_events WHERE playerId IN ") + in, ids);
    } catch (const std::exception& e) {
        say(QStringLiteral("v77: player_events cleanup skipped: ") + errorText(e));
    }
    const int removed = deleteWithDependents(m_db, QStringLiteral("players"), QStringLiteral("id IN ") + in, ids);
    seedBuiltInPlayers(m_db, m_options.guestPin, m_options.preferenceDefaults);
    say(QStringLiteral("✅ v77 removed %1 retired built-in players; Guest ensured").arg(removed));
}

void Upgrade::v76()
{
    createCurrent(QStringLiteral("academy_mode_sessions"));
    say(QStringLiteral("✅ v76 academy_mode_sessions ensured"));
}

void Upgrade::v75()
{
    const QList<Json> sessions = m_db.rawQuery(QStringLiteral(
        "SELECT s.id AS id FROM sessions s WHERE s.totalScore = 0 AND s.totalDecimalScore = 0 AND EXISTS ("
        "SELECT 1 FROM shots sh JOIN series se ON sh.seriesId = se.id WHERE se.sessionId = s.id AND se.isSighting = 0)"));
    for (const Json& session : sessions) {
        const Json sums = m_db.rawQuery(QStringLiteral(
            "SELECT COALESCE(SUM(sh.score), 0) AS total, COALESCE(SUM(sh.decimalScore), 0) AS decimalTotal FROM shots sh "
            "JOIN series se ON sh.seriesId = se.id WHERE se.sessionId = ? AND se.isSighting = 0"),
            { session["id"] }).first();
        exec(QStringLiteral("UPDATE sessions SET totalScore = ?, totalDecimalScore = ? WHERE id = ?"),
            { static_cast<qint64>(sums["total"].is_number() ? sums["total"].get<double>() : 0.0),
                sums["decimalTotal"].is_number() ? sums["decimalTotal"].get<double>() : 0.0, session["id"] });
    }
    const QList<Json> players = m_db.rawQuery(QStringLiteral("SELECT DISTINCT id FROM players"));
    for (const Json& player : players) {
        recomputePlayerStats(m_db, player["id"].get<QString>());
    }
    say(QStringLiteral("✅ v75 backfilled %1 session totals + recomputed stats for %2 players")
            .arg(sessions.size())
            .arg(players.size()));
}

void Upgrade::v74()
{
    addColumnsIfMissing(QStringLiteral("coach_links"),
        { { QStringLiteral("assignedByClub"), QStringLiteral("INTEGER NOT NULL DEFAULT 0") } }, QStringLiteral("v74"));
    say(QStringLiteral("✅ v74 coach_links.assignedByClub added"));
}

int deleteDependents(Database& db, const QString& table, const QString& where, const QList<Json>& args, int depth)
{
    if (depth > 12) {
        throw std::runtime_error("foreign keys nest too deeply below " + table.toStdString());
    }
    const QList<Json> tables = db.rawQuery(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"));
    for (const Json& child : tables) {
        const QString childName = child["name"].get<QString>();
        const QList<Json> keys = db.rawQuery(
            QStringLiteral("SELECT \"table\" AS parent, \"from\" AS col, \"to\" AS target, on_delete AS rule "
                           "FROM pragma_foreign_key_list(?)"),
            { childName });
        for (const Json& key : keys) {
            if (key["parent"].get<QString>().compare(table, Qt::CaseInsensitive) != 0
                || childName.compare(table, Qt::CaseInsensitive) == 0) {
                continue;
            }
            const QString target = key["target"].is_string() ? key["target"].get<QString>() : QStringLiteral("rowid");
            const QString match = q(key["col"].get<QString>()) + QStringLiteral(" IN (SELECT ") + q(target)
                + QStringLiteral(" FROM ") + q(table) + QStringLiteral(" WHERE ") + where + QStringLiteral(")");
            if (key["rule"].get<QString>().compare(QLatin1String("SET NULL"), Qt::CaseInsensitive) == 0) {
                db.execute(QStringLiteral("UPDATE ") + q(childName) + QStringLiteral(" SET ")
                        + q(key["col"].get<QString>()) + QStringLiteral(" = NULL WHERE ") + match,
                    args);
            } else {
                deleteDependents(db, childName, match, args, depth + 1);
            }
        }
    }
    return db.execute(QStringLiteral("DELETE FROM ") + q(table) + QStringLiteral(" WHERE ") + where, args);
}

} // namespace upgrade_steps

QString defaultPinPrefix()
{
    return QStringLiteral(TARVEX_DEFAULT_PIN_PREFIX);
}

bool isPlaceholderPin(const QString& pin)
{
    return pin.isEmpty() || pin.startsWith(defaultPinPrefix());
}

const QStringList& storedEventNames()
{
    static const QStringList names { QStringLiteral("airPistol10m"), QStringLiteral("airRifle10m"),
        QStringLiteral("sportsPistol25m"), QStringLiteral("standardPistol25m"), QStringLiteral("centreFire25m"),
        QStringLiteral("rapidFire25m"), QStringLiteral("rifleProne50m"), QStringLiteral("rifle3P50m"),
        QStringLiteral("freePistol50m") };
    return names;
}

bool runSchemaUpgrade(Database& db, int oldVersion, int newVersion, const UpgradeOptions& options)
{
    upgrade_steps::Upgrade upgrade(db, options);
    return upgrade.run(oldVersion, newVersion);
}

int deleteWithDependents(Database& db, const QString& table, const QString& where, const QList<Json>& args)
{
    return upgrade_steps::deleteDependents(db, table, where, args, 0);
}

} // namespace tarvex::storage
