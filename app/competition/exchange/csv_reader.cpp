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
    const auto byte = [&](qsizetype k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
        return 1;
    }
    qsizetype length = 0;
    char32_t value = 0;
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
    if (i + length > bytes.size()) {
        return 0;
    }
    for (qsizetype k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            return 0;
        }
        value = (value << 6) | (byte(i + k) & 0x3F);
    }
    if (value < lowest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return 0;
    }
    return length;
}

} // namespace

QString csvPlace(const QString& text, qsizetype offset)
{
    int line = 1;
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < offset && i < text.size(); ++i) {
        const QChar c = text.at(i);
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
    const qsizetype n = text.size();
    qsizetype i = 0;
    int line = 1;
    qint64 cells = 0;
    const auto countCells = [&](qint64 more) {
        cells += more;
        if (cells > kEntryFileMaxCells) {
            throw ExchangeFileError(QStringLiteral("line %1: the file comes to more than %2 cells, more than an "
                                                   "entry list can need")
                                        .arg(line)
                                        .arg(kEntryFileMaxCells)
                                        .toStdString());
        }
    };
    while (i < n) {
        CsvRecord record;
        record.line = line;
        QString cell;
        bool anyCell = false;
        bool ended = false;
        while (i < n && !ended) {
            const QChar c = text.at(i);
            if (c == QLatin1Char('"') && cell.isEmpty()) {
                const qsizetype opened = i;
                ++i;
                bool closed = false;
                while (i < n) {
                    const QChar q = text.at(i);
                    if (q == QLatin1Char('"')) {
                        if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                            cell += QLatin1Char('"');
                            i += 2;
                            continue;
                        }
                        ++i;
                        closed = true;
                        break;
                    }
                    if (q == QLatin1Char('\n')
                        || (q == QLatin1Char('\r') && (i + 1 >= n || text.at(i + 1) != QLatin1Char('\n')))) {
                        ++line;
                    }
                    cell += q;
                    ++i;
                }
                if (!closed) {
                    throw ExchangeFileError((csvPlace(text, opened)
                        + QStringLiteral(": a quoted field is not closed before the end of the file"))
                                                .toStdString());
                }
                anyCell = true;
                continue;
            }
            if (c == QLatin1Char(',')) {
                countCells(1);
                record.cells.append(cell);
                cell.clear();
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
            // Text after a closing quote, or a quote inside an unquoted field, stays as written.
            cell += c;
            anyCell = true;
            ++i;
        }
        if (anyCell || !cell.isEmpty()) {
            record.cells.append(cell);
        }
        // The last cell, or the record itself when it holds none.
        countCells(1);
        records.append(record);
    }
    return records;
}

} // namespace tarvex::competition
