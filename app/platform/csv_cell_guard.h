#pragma once

#include <QString>

namespace tarvex
{

// A spreadsheet reads a cell that begins with "=", "+", "-", "@", a tab or a
// carriage return as a formula. Such a field is given a leading apostrophe, so
// text that came from outside (names, messages) stays text.
QString guardCsvCell(const QString& field);

// True when guardCsvCell would change the field.
bool csvCellNeedsGuard(const QString& field);

} // namespace tarvex
