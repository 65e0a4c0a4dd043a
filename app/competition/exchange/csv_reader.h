#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <stdexcept>

namespace tarvex::competition
{

// A file the readers refuse as a whole; the text says where ("line 7, column 3: ...").
class ExchangeFileError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// What an imported entry list or relay schedule (CSV or XLSX) may hold on disk: thousands of rows are
// well under 1 MB, and the bound keeps a picked file of any size from being read whole.
inline constexpr qint64 kEntryFileMaxBytes = qint64(16) << 20;
// The cells such a file may come to: an entry list of 10,000 shooters in 100 columns. Each cell costs
// tens of bytes in memory however short its text (a line of commas is all cells), so the count bounds
// what a file becomes; refused while it is read.
inline constexpr qint64 kEntryFileMaxCells = 1'000'000;
// The columns such a file may have: an entry list's shooters have a few tens of fields. A value past it
// is refused where it is met.
inline constexpr int kEntryFileMaxColumns = 256;
// What the cells of a CSV text may cost in memory while they are read: each cell about 24 bytes of its
// own, and its text twice over with a header when it has one. A file of the bytes' bound of short
// cells would otherwise take ten times the file (16 MB of them came to 220 MB).
inline constexpr qint64 kEntryFileMaxCellBytes = qint64(64) << 20;

// One record of a CSV text and the physical line it starts on (1-based).
struct CsvRecord {
    int line = 0;
    QStringList cells;
};

// RFC 4180 records: comma separated, double-quoted fields with doubled quotes and line breaks
// inside, LF, CRLF or CR line ends. An empty line is a record without cells. Cells are kept as
// written (no trimming). Throws ExchangeFileError for a quoted field that never closes, for a text of
// more than kEntryFileMaxCells cells (an empty record counts as one), for a record of more than
// kEntryFileMaxColumns cells and for cells that cost more than kEntryFileMaxCellBytes.
QList<CsvRecord> readCsvRecords(const QString& text);

// The bytes as strict UTF-8 without one leading byte-order mark; throws ExchangeFileError naming
// the line and column of the first byte that is not UTF-8.
QString decodeCsvBytes(QByteArrayView bytes);

// "line 7, column 3" of a character offset in the text.
QString csvPlace(const QString& text, qsizetype offset);

} // namespace tarvex::competition
