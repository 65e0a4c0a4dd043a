/*
 * Runs the competition's file readers on arbitrary bytes: CSV records, workbooks, entry lists and
 * relay schedules. The four entries share one pattern: ExchangeFileError is an accepted refusal, a
 * PropertyViolation passes through, and any other standard exception is turned into a violation by
 * unexpected. What is read successfully is then checked for the form that later steps may rely on,
 * such as trimmed cells and rising line numbers.
 */
#include "fuzz_entries.h"
#include "property_violation.h"

#include "competition/exchange/csv_reader.h"
#include "competition/exchange/entry_list_import.h"
#include "competition/exchange/relay_schedule_import.h"
#include "competition/exchange/xlsx_reader.h"

#include <QSet>

#include <stdexcept>

namespace tarvex::fuzz
{

namespace
{

// Every cell quoted, so that any text reads back as written.
QString writeQuotedRecords(const QList<competition::CsvRecord>& records)
{
    QStringList lines;
    for (const competition::CsvRecord& record : records) {
        QStringList cells;
        // Taken by value because replace changes the cell in place. A cell a"b is written as
        // "a""b", and commas or line breaks inside the quotes stay part of the cell.
        for (QString cell : record.cells) {
            cells << QLatin1Char('"') + cell.replace(QLatin1Char('"'), QStringLiteral("\"\""))
                    + QLatin1Char('"');
        }
        lines << cells.join(QLatin1Char(',')) + QLatin1Char('\n');
    }
    return lines.join(QString());
}

// Never returns normally: it wraps the message with the reader's name and throws, so the callers
// need nothing after it.
void unexpected(const std::exception& e, const char* reader)
{
    throw PropertyViolation(QStringLiteral("%1 raised an unexpected error: %2")
                                .arg(QLatin1String(reader), QString::fromUtf8(e.what())));
}

} // namespace

void exchangeCsv(QByteArrayView input)
{
    try {
        const QList<competition::CsvRecord> records
            = competition::readCsvRecords(competition::decodeCsvBytes(input));
        // Starting at 0 makes the first record's line at least 1, and the strict comparison
        // refuses two records that claim the same line.
        int line = 0;
        for (const competition::CsvRecord& record : records) {
            promise(record.line > line, "records start on increasing lines");
            line = record.line;
        }
        // Only cells are compared afterwards, not line numbers: a record that followed a skipped
        // line may start on another line in the rewritten text.
        const QList<competition::CsvRecord> again = competition::readCsvRecords(writeQuotedRecords(records));
        promise(again.size() == records.size(), "quoted records read back as many");
        for (qsizetype i = 0; i < again.size(); ++i) {
            promise(again.at(i).cells == records.at(i).cells, "quoted records read back the same");
        }
    } catch (const competition::ExchangeFileError&) {
        // A refused file: its message names the place.
    } catch (const PropertyViolation&) {
        // This clause has to stand before the one for std::exception, or a broken promise would be
        // reported as an unexpected error of the reader.
        throw;
    } catch (const std::exception& e) {
        unexpected(e, "the CSV reader");
    }
}

void exchangeXlsx(QByteArrayView input)
{
    try {
        const QList<competition::XlsxSheet> sheets = competition::readXlsxWorkbook(input.toByteArray());
        // A workbook without sheets must be refused with ExchangeFileError and not given back as
        // an empty list.
        promise(!sheets.isEmpty(), "a read workbook has sheets");
    } catch (const competition::ExchangeFileError&) {
    } catch (const PropertyViolation&) {
        throw;
    } catch (const std::exception& e) {
        unexpected(e, "the workbook reader");
    }
}

void entryFileCheck(QByteArrayView input)
{
    if (input.isEmpty()) {
        return;
    }
    // The first byte only picks the file name, and with it the format the reader is told; it is
    // cut off before the contents are passed on.
    const QString name
        = input.front() == 'x' ? QStringLiteral("entries.xlsx") : QStringLiteral("entries.csv");
    try {
        const competition::EntryRows rows
            = competition::readEntryFileBytes(name, input.sliced(1).toByteArray());
        for (const competition::EntryRow& row : rows) {
            for (const QString& cell : row.cells) {
                promise(cell == cell.trimmed(), "entry cells are trimmed");
                // Every cell is tried as a date, whatever its column, since text that is no date
                // simply gives none.
                if (const auto date = competition::parseDateCell(cell)) {
                    promise(date->isValid() && date->year() >= 100, "a read date of birth is a real date");
                }
            }
        }
        if (!rows.isEmpty()) {
            QSet<QString> keys;
            // The first row is taken as the header. For a row of 3 cells each column must be 0, 1
            // or 2, and the set catches a key that is given twice.
            for (const auto& [key, column] : competition::buildHeaderMap(rows.first().cells)) {
                promise(!keys.contains(key), "a header key names one column");
                promise(column >= 0 && column < rows.first().cells.size(),
                    "a header key names a column of the row");
                keys.insert(key);
            }
        }
    } catch (const competition::ExchangeFileError&) {
    } catch (const PropertyViolation&) {
        throw;
    } catch (const std::exception& e) {
        unexpected(e, "the entry file reader");
    }
}

void scheduleFileCheck(QByteArrayView input)
{
    try {
        QStringList warnings;
        QStringList errors;
        const QList<competition::ScheduleRow> rows
            = competition::parseCsvTable(competition::decodeCsvBytes(input), warnings, errors);
        // Errors are collected in a list and not thrown, so a caller that looked only at the rows
        // must not get part of a faulty schedule. Warnings are allowed beside rows.
        promise(errors.isEmpty() || rows.isEmpty(), "a schedule with errors gives no rows");
        for (const competition::ScheduleRow& row : rows) {
            promise(row.lineNumber >= 2, "schedule rows follow the header");
            for (const QString& code : row.eventCodes) {
                promise(!code.isEmpty() && code == code.trimmed(), "event codes are trimmed and not empty");
            }
        }
    } catch (const competition::ExchangeFileError&) {
    } catch (const PropertyViolation&) {
        throw;
    } catch (const std::exception& e) {
        unexpected(e, "the schedule reader");
    }
}

} // namespace tarvex::fuzz
