/*
 * Decides by the first character alone whether a field gets an apostrophe in front: "-5" becomes
 * "'-5", while "a=b" and an empty field stay as they are.
 */
#include "platform/csv_cell_guard.h"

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

} // namespace tarvex
