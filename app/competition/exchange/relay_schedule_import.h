#pragma once

#include "competition/competition_records.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

namespace tarvex::storage
{
class DatabaseHelper;
}

namespace tarvex::competition
{

class CompetitionRepository;

struct ScheduleRow {
    int lineNumber = 0;
    int relayNumber = 0;
    QString typeText;
    QString dayText;
    QString matchStart;
    int laneNumber = 0;
    int compNumber = 0;
    QString name;
    QString gender;
    QString district;
    QStringList eventCodes;
};

struct RelayType {
    QString eventType;
    QString ruleSet;
    QString weapon;
};

struct ScheduleLaneEntry {
    int relayNumber = 0;
    int laneNumber = 0;
    int compNumber = 0;
};

struct ScheduleImportResult {
    int players = 0;
    int registrations = 0;
    int groups = 0;
    int relays = 0;
    int assignments = 0;
    QStringList warnings;
    QStringList errors;
};

// The twelve columns a schedule file must have, in the order they are checked.
const QStringList& scheduleColumns();

// Rows of the schedule text; faults of the file or its header go to errors, of single rows to
// warnings. Throws ExchangeFileError when the text cannot be read as CSV.
QList<ScheduleRow> parseCsvTable(const QString& text, QStringList& warnings, QStringList& errors);
// Column title (as in scheduleColumns) to its index.
using ScheduleColumns = QHash<QString, int>;
// A row, nothing for a row without Relay, Lane or CompNumber, or the error text of a bad number.
std::variant<std::monostate, ScheduleRow, QString> parseScheduleRow(
    const QStringList& cells, const ScheduleColumns& columns, int lineNumber);
std::optional<RelayType> relayTypeFor(const QString& typeText);
std::optional<QString> normalizeScheduleTime(const QString& text);
// The Day text's first number as a day of the competition: itself when within the competition's
// days, else as the day of the month counted from the start date; none otherwise.
std::optional<int> scheduleDayNumber(const QString& dayText, const Competition& competition);
QString scheduleImportSummary(const ScheduleImportResult& result);

// Replaces a competition's relay groups, relays and lane assignments with a schedule file's, in one
// transaction: a refusal (a locked relay) or a file fault changes nothing.
class RelayScheduleImporter
{
public:
    RelayScheduleImporter(CompetitionRepository& repository, storage::DatabaseHelper& database);

    // Reads the file (also a resource of the application); an unreadable file is an error.
    QCoro::Task<ScheduleImportResult> importRelayScheduleFile(QString competitionId, QString path);
    QCoro::Task<ScheduleImportResult> importRelayScheduleBytes(QString competitionId, QByteArray bytes);
    // Throws RelaysLockedException when a group holds a locked relay; nothing is deleted then.
    QCoro::Task<ScheduleImportResult> importRelayScheduleCsv(QString competitionId, QString text);

private:
    CompetitionRepository& m_repository;
    storage::DatabaseHelper& m_database;
};

} // namespace tarvex::competition
