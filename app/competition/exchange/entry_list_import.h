#pragma once

#include "competition/competition_records.h"

#include <QByteArray>
#include <QCoroTask>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace tarvex::storage
{
class DatabaseHelper;
}

namespace tarvex::competition
{

class CompetitionRepository;

// One row of an entry list: its cells (trimmed) and where it stands in the file, for messages.
struct EntryRow {
    QStringList cells;
    int line = 0;
    // Empty for a text file, else the workbook sheet.
    QString sheet;
    // Why the row cannot be read as it stands ("Entries!C3: formula without a saved value"); empty
    // when it can.
    QString unreadable;
};
using EntryRows = QList<EntryRow>;

// Field key and zero-based column, in the order the columns gave them.
using HeaderMap = QList<std::pair<QString, int>>;

// The word of rule 11 besides "stateid": the state association whose membership number a column
// carries.
inline constexpr const char* kStateAssociationWord = "msra";

// The rows of a text entry list: one byte-order mark dropped, cells trimmed, empty lines
// dropped, a leading "'" that guarded a formula removed. Throws ExchangeFileError.
EntryRows parseCsvRows(const QString& text);
// One line's cells, trimmed.
QStringList splitCsvLine(const QString& line);
// The rows of the workbook's sheet whose first row names most header keys (rows with cells only).
EntryRows readBestSheet(const QByteArray& bytes);
// The rows of an entry file by its name: ".xlsx" and ".xls" as a workbook, else UTF-8 text.
EntryRows readEntryFileBytes(const QString& fileName, const QByteArray& bytes);

HeaderMap buildHeaderMap(const QStringList& header);
// Nothing for an empty or unreadable text, a day or month out of range, or a two-digit year.
std::optional<QDate> parseDateCell(const QString& text);
QStringList parseEventTypes(const QString& text);
// The pieces of an event-type cell that name no event type, as written.
QStringList unknownEventTypes(const QString& text);
// The long names of every event type, the words an event-type cell is expected to hold.
QString expectedEventTypesText();
QStringList collectMatchNumbers(const QStringList& row, const HeaderMap& map);
// "line 7, column 3" or "Entries!C7".
QString entryCellPlace(const EntryRow& row, int column);
// "line 7" or "Entries row 7".
QString entryRowPlace(const EntryRow& row);

struct EntryImportResult {
    // No player could be made: the rows only counted as skipped.
    bool noPlayers = false;
    int imported = 0;
    int skipped = 0;
    int matchRegistrations = 0;
    int lateRegistrations = 0;
    int airRifle = 0;
    int airPistol = 0;
    QStringList unmatched;
    // Each row that gave no player of its own, where it stands and why: the rows passed over while
    // reading, in file order, then those whose player the store refused.
    QStringList skippedRows;
    // Each event-type cell piece that names no event, where it stands and the events expected.
    QStringList unknownEvents;

    int totalRegistrations() const { return matchRegistrations + lateRegistrations; }
};

// Turns entry rows into the competition's players and registrations, all in one transaction.
class EntryListImporter
{
public:
    EntryListImporter(CompetitionRepository& repository, storage::DatabaseHelper& database);

    QCoro::Task<EntryImportResult> importEntryList(Competition competition, EntryRows rows);

private:
    CompetitionRepository& m_repository;
    storage::DatabaseHelper& m_database;
};

// What an entry file import ended with: the message to show (none after a made import) and the
// counts of the summary.
struct EntryFileOutcome {
    std::optional<QString> message;
    bool failed = false;
    EntryImportResult result;
};

// Reads the file by its name and imports it: "File is empty or has no data rows", "Import failed: "
// with the reason, or "No valid players found. Skipped: " with the count; a refused file changes
// nothing.
QCoro::Task<EntryFileOutcome> importEntryFile(
    EntryListImporter& importer, Competition competition, QString path);

} // namespace tarvex::competition
