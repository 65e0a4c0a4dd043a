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

// A field that holds a comma, a double quote or a line feed goes inside double
// quotes with its double quotes doubled; any other field is unchanged.
QString quoteCsvField(const QString& field);

// A text cell of a CSV file: guarded, then quoted. Numbers the code formats
// are written as they are and never go through here.
QString csvTextField(const QString& field);

} // namespace tarvex
