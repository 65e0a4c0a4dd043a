/*
 * Builds CSV text cells in two steps, a formula guard on the first character and then quoting
 * where the text needs it.
 */
#include "platform/csv_field.h"

namespace tarvex
{

bool csvCellNeedsGuard(const QString& field)
{
    if (field.isEmpty()) {
        return false;
    }
    const QChar first = field.front();
    return first == QLatin1Char('=') || first == QLatin1Char('+') || first == QLatin1Char('-')
        || first == QLatin1Char('@') || first == QLatin1Char('\t') || first == QLatin1Char('\r');
}

QString guardCsvCell(const QString& field)
{
    return csvCellNeedsGuard(field) ? QLatin1Char('\'') + field : field;
}

QString quoteCsvField(const QString& field)
{
    if (!field.contains(QLatin1Char(',')) && !field.contains(QLatin1Char('"'))
        && !field.contains(QLatin1Char('\n'))) {
        return field;
    }
    QString doubled = field;
    doubled.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

QString csvTextField(const QString& field)
{
    // The guard must come first: once quoted, =1,2 would begin with a double quote and pass as
    // harmless text. In this order it becomes "'=1,2".
    return quoteCsvField(guardCsvCell(field));
}

} // namespace tarvex
