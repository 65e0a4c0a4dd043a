#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace tarvex::competition
{

// One worksheet: its name and its rows from row 1 down to the last row that holds a cell, blank
// rows included; each row's cells from column A to its last cell, an empty cell as "".
struct XlsxSheet {
    QString name;
    QList<QStringList> rows;
    // Rows (numbered from 1) holding a cell whose value cannot be known, with the first such
    // cell's reason ("Entries!E7: formula without a saved value"); that cell reads as "".
    QMap<int, QString> unreadable = {};
};

// The worksheets of an XLSX workbook, in workbook order. Cells read as text: shared and inline
// strings (rich-text runs joined), whole numbers without ".0", numbers in a date format as ISO
// dates (1900 and 1904 systems), booleans as TRUE and FALSE. Throws ExchangeFileError when the
// bytes are no workbook or a part of it is damaged, naming the part (with line and column) or the
// sheet and cell.
QList<XlsxSheet> readXlsxWorkbook(const QByteArray& bytes);

// "C" for column index 2.
QString xlsxColumnName(int index);

} // namespace tarvex::competition
