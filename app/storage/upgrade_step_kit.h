#pragma once

#include "platform/json.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace tarvex::storage
{
class Database;
struct UpgradeOptions;
} // namespace tarvex::storage

// Named rather than anonymous: the module is built in unity batches.
namespace tarvex::storage::upgrade_steps
{

QString q(const QString& name);
void say(const QString& line);

// The current CREATE TABLE text of a table, split into its head and one item (column or rule) a line.
struct TableText {
    QString head;
    QStringList items;

    QString sql() const;
};

QString currentTableSql(const QString& table);
TableText parseTable(const QString& sql);
QString firstWord(const QString& item);
// The current table under another name, without some of its columns or rules (by first word).
QString tableForm(const QString& table, const QString& name, const QStringList& dropped = {});
// The current definition of a column (its text after the name), and the current CREATE INDEX text.
QString currentColumnDefinition(const QString& table, const QString& column);
QString currentIndexSql(const QString& name);
QString sqlText(const QString& value);
quint32 stableHash(const QString& text);

// What every group of upgrade steps works with: the file, the options, and the column and table
// helpers that bring a table to its current form.
class UpgradeStepKit
{
public:
    UpgradeStepKit(Database& db, const UpgradeOptions& options);

protected:
    void exec(const QString& sql, const QList<Json>& args = {});
    bool table(const QString& name);
    bool has(const QString& tableName, const QString& column);
    void add(const QString& tableName, const QString& column, const QString& definition);
    void addCurrent(const QString& tableName, const QString& column);
    // Adds the column when missing; true when it added it.
    bool ensure(const QString& tableName, const QString& column, const QString& definition = {});
    void createCurrent(const QString& tableName);
    void createIndex(const QString& name);
    void addColumnsIfMissing(
        const QString& tableName, const QList<std::pair<QString, QString>>& columns, const QString& label);
    // Adds sessions.eventType, filled in from the target type (steps 8 and 9).
    void sessionsEventType();

    Database& m_db;
    const UpgradeOptions& m_options;
};

} // namespace tarvex::storage::upgrade_steps
