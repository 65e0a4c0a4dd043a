/*
 * Checks and decodes the bytes of a CSV file and splits the text into records, refusing a file as
 * soon as it breaks a limit. A caller with raw bytes goes through decodeCsvBytes first, which
 * validates them one UTF-8 sequence at a time, and then hands the text to readCsvRecords, which
 * walks it once with a single index. Both report trouble by throwing ExchangeFileError with a
 * place in the text, so no partial result reaches the caller. Line counting in csvPlace and in the
 * record reader follows the same rule for LF, CRLF and lone CR, and the two must stay in step.
 */
#include "competition/exchange/csv_reader.h"

#include <algorithm>

#include <QStringDecoder>

namespace tarvex::competition
{

namespace
{

// The length of the valid UTF-8 sequence at i, or 0 when the bytes there are not one.
qsizetype utf8SequenceAt(QByteArrayView bytes, qsizetype i)
{
    // Read as unsigned, since a plain char may be signed and a lead byte such as 0xE2 would then
    // compare as negative.
    const auto byte = [&](qsizetype k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
        return 1;
    }
    qsizetype length = 0;
    char32_t value = 0;
    // The smallest code point that needs this many bytes. The bytes C0 80 give value 0, below
    // 0x80, and are refused as an overlong form.
    char32_t lowest = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
        lowest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
        lowest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
        lowest = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the bytes is refused before the loop below could read past
    // them.
    if (i + length > bytes.size()) {
        return 0;
    }
    for (qsizetype k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            return 0;
        }
        value = (value << 6) | (byte(i + k) & 0x3F);
    }
    // The bit patterns alone let through overlong forms, values past the Unicode range and UTF-16
    // surrogates, none of which is valid UTF-8.
    if (value < lowest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return 0;
    }
    return length;
}

} // namespace

// Scans from the start of the text for each call, which is fine for an error message but not for
// use per cell. An offset past the end is still answered, with the column counted from the last
// line start.
QString csvPlace(const QString& text, qsizetype offset)
{
    int line = 1;
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < offset && i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A CR directly before an LF is passed over and the LF counts the break, so CRLF is one
        // line and not two.
        if (c == QLatin1Char('\n')
            || (c == QLatin1Char('\r') && (i + 1 >= text.size() || text.at(i + 1) != QLatin1Char('\n')))) {
            ++line;
            lineStart = i + 1;
        }
    }
    return QStringLiteral("line %1, column %2").arg(line).arg(offset - lineStart + 1);
}

QString decodeCsvBytes(QByteArrayView bytes)
{
    qsizetype start = 0;
    if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xEF
        && static_cast<unsigned char>(bytes[1]) == 0xBB && static_cast<unsigned char>(bytes[2]) == 0xBF) {
        start = 3;
    }
    // The whole input is checked before it is decoded, because the decoder would put replacement
    // characters for bad bytes and the damage would go on into names.
    for (qsizetype i = start; i < bytes.size();) {
        const qsizetype length = utf8SequenceAt(bytes, i);
        if (length == 0) {
            // The place counts characters of the valid text before the byte.
            const QString before = QString::fromUtf8(bytes.sliced(start, i - start));
            throw ExchangeFileError(
                (csvPlace(before, before.size()) + QStringLiteral(": the file is not UTF-8 text"))
                    .toStdString());
        }
        i += length;
    }
    // The decoder keeps a second mark: only one is the file's own.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(bytes.sliced(start));
}

QList<CsvRecord> readCsvRecords(const QString& text)
{
    QList<CsvRecord> records;
    const QChar* const data = text.constData();
    const qsizetype n = text.size();
    qsizetype i = 0;
    int line = 1;
    qint64 cells = 0;
    qint64 cost = 0;
    // Called once for each comma and once for each record, so "a,b,c" adds 2 and then 1. An empty
    // line adds 1 too, which bounds a file made of line breaks alone.
    const auto countCells = [&](qint64 more) {
        cells += more;
        if (cells > kEntryFileMaxCells) {
            throw ExchangeFileError(
                QStringLiteral("line %1: the file comes to more than %2 cells, more than an "
                               "entry list can need")
                    .arg(line)
                    .arg(kEntryFileMaxCells)
                    .toStdString());
        }
    };
    // Counted as each cell is kept, so a file is refused before it has cost more than the bound.
    constexpr qint64 kCellCost = 24;
    // A kept cell "12345" is charged 24 + 32 + 2 * 5 = 66, the text at two bytes a character; an
    // empty cell is charged 24.
    constexpr qint64 kTextHeader = 32;
    constexpr qint64 kRecordCost = 48;
    const auto keep = [&](CsvRecord& record, const QString& cell) {
        // Tested before the append, so a record may hold exactly kEntryFileMaxColumns cells and
        // the next one is refused.
        if (record.cells.size() >= kEntryFileMaxColumns) {
            throw ExchangeFileError(
                QStringLiteral("line %1: a record of more than %2 cells, more than the columns "
                               "an entry list can have")
                    .arg(record.line)
                    .arg(kEntryFileMaxColumns)
                    .toStdString());
        }
        cost += kCellCost + (cell.isEmpty() ? 0 : kTextHeader + 2 * cell.size());
        if (cost > kEntryFileMaxCellBytes) {
            throw ExchangeFileError(
                QStringLiteral("line %1: the cells come to more than %2 MB in memory, more than "
                               "an entry list can need")
                    .arg(line)
                    .arg(kEntryFileMaxCellBytes >> 20)
                    .toStdString());
        }
        record.cells.append(cell);
    };
    // Each pass reads one record. A line break at the very end of the text leaves i at n, so it
    // adds no empty record after the last one.
    while (i < n) {
        CsvRecord record;
        record.line = line;
        QString cell;
        bool anyCell = false;
        bool ended = false;
        while (i < n && !ended) {
            const QChar c = text.at(i);
            // A quote opens a quoted field only while the cell is still empty; in ab"c" the quotes
            // are ordinary text.
            if (c == QLatin1Char('"') && cell.isEmpty()) {
                const qsizetype opened = i;
                ++i;
                bool closed = false;
                while (i < n) {
                    // The text up to the next quote in one piece: a character at a time, a field of
                    // megabytes took seconds.
                    qsizetype run = i;
                    while (run < n && data[run] != QLatin1Char('"')) {
                        if (data[run] == QLatin1Char('\n')
                            || (data[run] == QLatin1Char('\r')
                                && (run + 1 >= n || data[run + 1] != QLatin1Char('\n')))) {
                            ++line;
                        }
                        ++run;
                    }
                    cell.append(data + i, run - i);
                    i = run;
                    if (i >= n) {
                        break;
                    }
                    // Two quotes stand for one and the field goes on: "a""b" becomes a"b. A single
                    // quote closes the field.
                    if (i + 1 < n && data[i + 1] == QLatin1Char('"')) {
                        cell += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                if (!closed) {
                    throw ExchangeFileError((csvPlace(text, opened)
                        + QStringLiteral(": a quoted field is not closed before the end of the file"))
                                                .toStdString());
                }
                // Marks the cell as present even when it is empty, so a line of just "" is a
                // record with one empty cell and not an empty line.
                anyCell = true;
                continue;
            }
            if (c == QLatin1Char(',')) {
                countCells(1);
                keep(record, cell);
                cell.clear();
                // The comma promises another cell, so "a," ends as two cells, the second empty.
                anyCell = true;
                ++i;
                continue;
            }
            if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
                i += (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n')) ? 2 : 1;
                ++line;
                ended = true;
                continue;
            }
            // Text after a closing quote, or a quote inside an unquoted field, stays as written; the
            // run up to the next comma or line end goes in one piece.
            qsizetype run = i + 1;
            while (run < n && data[run] != QLatin1Char(',') && data[run] != QLatin1Char('\r')
                && data[run] != QLatin1Char('\n')) {
                ++run;
            }
            cell.append(data + i, run - i);
            anyCell = true;
            i = run;
        }
        // The cell after the last comma has no comma of its own and is kept here.
        if (anyCell || !cell.isEmpty()) {
            keep(record, cell);
        }
        // The last cell, or the record itself when it holds none.
        countCells(1);
        cost += kRecordCost;
        records.append(record);
    }
    return records;
}

} // namespace tarvex::competition
