/*
 * Turns the current schema's CREATE statements into the SQL that upgrade steps run on an older
 * file, so a table, column or index keeps one definition. The free functions find a statement, cut
 * it into items and put it together again, all in memory; the class methods send SQL to the
 * database they were given. Looking up the text of a table, column or index that the schema lacks
 * throws, which ends the step before any SQL is built from it.
 */
#include "storage/upgrade_step_kit.h"

#include "platform/debug_log.h"
#include "storage/database.h"
#include "storage/schema.h"
#include "storage/schema_upgrader.h"

#include <stdexcept>

namespace tarvex::storage::upgrade_steps
{

QString q(const QString& name)
{
    return Database::quoteIdentifier(name);
}

void say(const QString& line)
{
    debugPrint(line);
}

QString TableText::sql() const
{
    return head + QStringLiteral("\n  ") + items.join(QStringLiteral(",\n  ")) + QStringLiteral("\n)");
}

QString currentTableSql(const QString& table)
{
    for (const SchemaStatement& statement : creationStatements()) {
        if (statement.table == table && statement.sql.contains(QLatin1String("CREATE TABLE"))) {
            return statement.sql;
        }
    }
    throw std::runtime_error("no current definition of table " + table.toStdString());
}

// Cuts between the first "(" and the last ")", so brackets inside a column's own rule stay in its
// item. Items are split at line breaks, not commas: the schema text must keep each column or rule
// on one line, and a rule such as UNIQUE(a, b) then stays whole.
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

QString tableForm(const QString& table, const QString& name, const QStringList& dropped)
{
    TableText text = parseTable(currentTableSql(table));
    // The head is matched as "EXISTS <table> (", spacing included; a head spelled otherwise would
    // keep the current name.
    text.head.replace(QStringLiteral("EXISTS ") + table + QStringLiteral(" ("),
        QStringLiteral("EXISTS ") + name + QStringLiteral(" ("));
    QStringList kept;
    for (const QString& item : text.items) {
        // A rule written "UNIQUE(a, b)" has "UNIQUE(a," as its first word, so dropping "UNIQUE"
        // needs the prefix test as well.
        if (!dropped.contains(firstWord(item))
            && !(dropped.contains(QStringLiteral("UNIQUE")) && item.startsWith(QLatin1String("UNIQUE")))) {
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
            // The extra 1 skips the space after the name: for "name TEXT NOT NULL", mid(5) leaves
            // "TEXT NOT NULL".
            return item.mid(column.size() + 1);
        }
    }
    throw std::runtime_error("no current definition of " + table.toStdString() + "." + column.toStdString());
}

QString currentIndexSql(const QString& name)
{
    // The spaces around the name keep idx_a from matching a statement for idx_a_b.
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
    // Quotes are doubled before the outer pair goes on: O'Neil becomes 'O''Neil'.
    escaped.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}

quint32 stableHash(const QString& text)
{
    quint32 hash = 2166136261u;
    for (const char byte : text.toUtf8()) {
        // Where char is signed, a byte above 127 would be sign-extended without the cast and
        // change the upper bits of the hash too.
        hash ^= static_cast<unsigned char>(byte);
        hash *= 16777619u;
    }
    return hash;
}

UpgradeStepKit::UpgradeStepKit(Database& db, const UpgradeOptions& options)
    : m_db(db)
    , m_options(options)
{
}

void UpgradeStepKit::exec(const QString& sql, const QList<Json>& args)
{
    m_db.execute(sql, args);
}

bool UpgradeStepKit::table(const QString& name)
{
    return m_db.tableExists(name);
}

bool UpgradeStepKit::has(const QString& tableName, const QString& column)
{
    // SQLite compares column names without regard to case, so an exact match could miss a column
    // that ADD COLUMN then refuses as a duplicate.
    return m_db.columnNames(tableName).contains(column, Qt::CaseInsensitive);
}

void UpgradeStepKit::add(const QString& tableName, const QString& column, const QString& definition)
{
    exec(QStringLiteral("ALTER TABLE ") + q(tableName) + QStringLiteral(" ADD COLUMN ") + q(column)
        + QLatin1Char(' ') + definition);
}

void UpgradeStepKit::addCurrent(const QString& tableName, const QString& column)
{
    add(tableName, column, currentColumnDefinition(tableName, column));
}

bool UpgradeStepKit::ensure(const QString& tableName, const QString& column, const QString& definition)
{
    if (has(tableName, column)) {
        return false;
    }
    add(tableName, column, definition.isEmpty() ? currentColumnDefinition(tableName, column) : definition);
    return true;
}

// Runs the table's statement and then its indexes, relying on the schema's order. A name the
// schema lacks runs nothing and does not throw.
void UpgradeStepKit::createCurrent(const QString& tableName)
{
    for (const SchemaStatement& statement : creationStatements()) {
        if (statement.table == tableName) {
            exec(statement.sql);
        }
    }
}

void UpgradeStepKit::createIndex(const QString& name)
{
    exec(currentIndexSql(name));
}

void UpgradeStepKit::addColumnsIfMissing(
    const QString& tableName, const QList<std::pair<QString, QString>>& columns, const QString& label)
{
    const QStringList names = m_db.columnNames(tableName);
    // No columns means that the table is not in this file, and there is nothing to alter.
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

void UpgradeStepKit::sessionsEventType()
{
    add(QStringLiteral("sessions"), QStringLiteral("eventType"), QStringLiteral("TEXT"));
    // The ELSE branch also takes rows whose targetType is NULL or unknown, so they become
    // airPistol10m.
    exec(QStringLiteral("UPDATE sessions SET eventType = CASE WHEN targetType = 'TargetType.airPistol' THEN "
                        "'airPistol10m' WHEN targetType = 'TargetType.airRifle' THEN 'airRifle10m' ELSE "
                        "'airPistol10m' END WHERE eventType IS NULL"));
}

} // namespace tarvex::storage::upgrade_steps
