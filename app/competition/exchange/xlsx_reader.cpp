/*
 * Turns the bytes of an XLSX workbook into one grid of text per sheet. The zip is opened first,
 * then the relationships, sheet list, shared strings and styles are read, and only then the
 * sheets, because a cell may be no more than an index into those tables. Size limits apply at each
 * stage: on unpacked bytes, on shared strings, on cells and on the finished grid. A refusal is
 * thrown as ExchangeFileError, so the caller gets all sheets or none; the one milder case is a
 * formula without a saved value, which is noted against its row.
 */
#include "competition/exchange/xlsx_reader.h"

#include "competition/exchange/csv_reader.h"

#include <QBuffer>
#include <QDate>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

#include <quazip.h>
#include <quazipfile.h>
#include <quazipfileinfo.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace tarvex::competition
{

namespace
{

// Since it does not return, code after a refusing branch can rely on the checked condition, such
// as an index being in range.
[[noreturn]] void refuseWorkbook(const QString& text)
{
    throw ExchangeFileError(text.toStdString());
}

// An entry list of thousands of shooters is well under a few MB of sheet XML; the bounds leave ample
// room and stop a compressed bomb long before it costs the machine its memory.
constexpr qint64 kMaxPartBytes = qint64(32) << 20;
// Counts the unpacked bytes of all reads from one workbook together, so two parts at the full 32
// MB use it up.
constexpr qint64 kMaxWorkbookBytes = qint64(64) << 20;
// The ratio is tested only once a part has unpacked past this size, since small XML full of
// repeats can compress extremely well and costs little.
constexpr qint64 kRatioFreeBytes = qint64(4) << 20;
// A part of 100 KB compressed may grow to 20,480,000 bytes. For one of 20 KB the product is below
// the 4 MB allowance, so it is refused as soon as it passes that allowance.
constexpr qint64 kMaxRatio = 200;
// The cells a sheet may come to, the blanks up to each row's last cell included: an entry list of
// 10,000 shooters in 100 columns. A sheet is read as a grid, so one cell far to the right costs a
// whole row of blanks; refused before the grid is built.
constexpr qint64 kMaxSheetCells = 1'000'000;
// A sheet's cells are a tree of rows and columns until the grid is made (about 300 bytes a cell), so a
// sheet of a million cells of a thousand columns took 320 MB: a value past kEntryFileMaxColumns is refused.
constexpr int kMaxSheetColumns = kEntryFileMaxColumns;
// What the shared strings may cost in memory: each one's text twice over (two bytes a character) and
// about 40 bytes of its own. A list of 10,000 shooters' names and clubs is well under 2 MB of it.
constexpr qint64 kMaxSharedStringBytes = qint64(16) << 20;
// A string of 20 characters counts as 40 + 2 * 20 = 80 bytes, so about 209,000 of them fit. Empty
// strings cost 40 each, which bounds their number too.
constexpr qint64 kSharedStringOverhead = 40;

// Owns the bytes and the open zip, and hands out unpacked parts by name. Lookup ignores case
// through a map from the lower-case name to the stored one; if two entries differ in case alone,
// the later one is used.
class WorkbookParts
{
public:
    explicit WorkbookParts(const QByteArray& bytes)
        : m_bytes(bytes)
        , m_buffer(&m_bytes)
        , m_zip(&m_buffer)
    {
        // Tested before the zip is opened, so an .xls file gets the advice to save it anew and not
        // the general message about a damaged file.
        if (bytes.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1"))) {
            refuseWorkbook(QStringLiteral(
                "the file is a legacy binary Excel workbook (.xls); save it as .xlsx and import that"));
        }
        if (!m_zip.open(QuaZip::mdUnzip)) {
            refuseWorkbook(
                QStringLiteral("Corrupted Excel file. The file is not an XLSX workbook (zip error %1)")
                    .arg(m_zip.getZipError()));
        }
        const QStringList names = m_zip.getFileNameList();
        for (const QString& name : names) {
            m_names.insert(name.toLower(), name);
        }
    }

    bool has(const QString& part) const { return m_names.contains(part.toLower()); }

    // Unpacks one part in full or throws. A missing part is refused, so optional parts have to be
    // asked for with has() first. Reading the same part twice would count twice against the
    // workbook total.
    QByteArray read(const QString& part)
    {
        const QString name = m_names.value(part.toLower());
        if (name.isEmpty() || !m_zip.setCurrentFile(name)) {
            refuseWorkbook(QStringLiteral("Corrupted Excel file. The part %1 is missing").arg(part));
        }
        QuaZipFileInfo64 info;
        // The sizes in the entry serve for an early refusal and as the base of the ratio. If they
        // cannot be had, compressed is 0 and is taken as 1 below, so a part past 4 MB is then
        // refused.
        const bool described = m_zip.getCurrentFileInfo(&info);
        const qint64 compressed = described ? qint64(info.compressedSize) : 0;
        if (described && qint64(info.uncompressedSize) > kMaxPartBytes) {
            refuseTooLarge(part);
        }
        QuaZipFile file(&m_zip);
        if (!file.open(QIODevice::ReadOnly)) {
            refuseWorkbook(QStringLiteral("Corrupted Excel file. The part %1 cannot be read (zip error %2)")
                               .arg(part)
                               .arg(file.getZipError()));
        }
        // Read in pieces against the bounds, whatever the entry claims of itself.
        QByteArray data;
        char chunk[64 * 1024];
        for (;;) {
            const qint64 got = file.read(chunk, sizeof chunk);
            // Zero is the end of the data and a negative value an error. Both leave the loop, and
            // the zip error asked for afterwards tells them apart.
            if (got <= 0) {
                break;
            }
            // Tested before the append, so the buffer does not grow past the limit even by one
            // chunk.
            if (data.size() + got > kMaxPartBytes || m_total + got > kMaxWorkbookBytes) {
                file.close();
                refuseTooLarge(part);
            }
            data.append(chunk, qsizetype(got));
            m_total += got;
            if (data.size() > kRatioFreeBytes && data.size() > std::max<qint64>(compressed, 1) * kMaxRatio) {
                file.close();
                refuseWorkbook(
                    QStringLiteral("The Excel file cannot be imported: the part %1 expands more than "
                                   "%2 times over, far more than a workbook's data does")
                        .arg(part)
                        .arg(kMaxRatio));
            }
        }
        // The error is taken before closing and asked for again after it, because a checksum
        // mismatch shows only when the entry is closed.
        const bool failed = file.getZipError() != 0;
        file.close();
        if (failed || file.getZipError() != 0) {
            refuseWorkbook(QStringLiteral("Corrupted Excel file. The part %1 is damaged (zip error %2)")
                               .arg(part)
                               .arg(file.getZipError()));
        }
        return data;
    }

private:
    [[noreturn]] static void refuseTooLarge(const QString& part)
    {
        refuseWorkbook(QStringLiteral("The Excel file is too large to import: the part %1 holds more than "
                                      "%2 MB of data")
                           .arg(part)
                           .arg(kMaxPartBytes >> 20));
    }

    // The order of these three matters: the buffer points at m_bytes and the zip at the buffer, so
    // they are built in this order and destroyed in reverse.
    QByteArray m_bytes;
    QBuffer m_buffer;
    QuaZip m_zip;
    QHash<QString, QString> m_names;
    // Runs on across calls to read() and is not reset between parts.
    qint64 m_total = 0;
};

// Raises the reader's error with the part, line and column.
void checkXml(const QXmlStreamReader& xml, const QString& part)
{
    // A reader that meets broken XML simply reports atEnd(), so a loop over it ends as if the
    // document were complete. Hence this check after each loop, before the result is used.
    if (xml.hasError()) {
        refuseWorkbook(QStringLiteral("Corrupted Excel file. %1 line %2, column %3: %4")
                           .arg(part)
                           .arg(xml.lineNumber())
                           .arg(xml.columnNumber())
                           .arg(xml.errorString()));
    }
}

// The text of a string item: its <t> elements, runs joined, phonetic hints left out.
QString readStringItem(QXmlStreamReader& xml)
{
    // The reader must stand on the opening element of the item. Its name is copied because the
    // view does not outlive the next readNext().
    const QStringView end = xml.name();
    const QString endName = end.toString();
    QString text;
    // Depth of open <rPh> elements; <t> text counts only while it is 0. Two runs "Ann" and " Lee"
    // give "Ann Lee".
    int phonetic = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("rPh")) {
                ++phonetic;
            } else if (xml.name() == QLatin1String("t") && phonetic == 0) {
                // readElementText() also consumes the closing </t>, so the end branch below does
                // not see it.
                text += xml.readElementText();
            }
        } else if (xml.isEndElement()) {
            if (xml.name() == QLatin1String("rPh")) {
                --phonetic;
            } else if (xml.name() == endName) {
                break;
            }
        }
    }
    return text;
}

// Gives the name of a part inside the zip. "/xl/worksheets/sheet1.xml" loses its slash, and
// "worksheets/sheet1.xml" is taken relative to xl/.
QString resolveTarget(const QString& target)
{
    if (target.startsWith(QLatin1Char('/'))) {
        return target.mid(1);
    }
    QString path = QStringLiteral("xl/") + target;
    // "xl/../x" forms.
    while (path.contains(QStringLiteral("/../"))) {
        const qsizetype at = path.indexOf(QStringLiteral("/../"));
        const qsizetype parent = path.lastIndexOf(QLatin1Char('/'), at - 1);
        // Removes the folder before the dots together with them: "xl/a/../b.xml" has at 4 and
        // parent 2, so five characters go and "xl/b.xml" is left. When no slash comes before,
        // parent is -1 and the cut starts at the beginning.
        path.remove(parent + 1, at + 4 - parent - 1);
    }
    return path;
}

// Decides whether a custom number format shows a date. Quoted text, bracketed parts and escaped
// characters are removed first, or the d in "[Red]0.00" would make a score a date. A pure time
// such as "hh:mm" has neither y nor d and counts as a number.
bool isDateFormatCode(QString code)
{
    static const QRegularExpression quoted(QStringLiteral(R"("[^"]*"|\[[^\]]*\]|\\.)"));
    code.remove(quoted);
    code = code.toLower();
    if (code.contains(QLatin1String("general"))) {
        return false;
    }
    return code.contains(QLatin1Char('y')) || code.contains(QLatin1Char('d'));
}

// Built-in formats are referred to by id alone, without a format code to look at. Ids outside
// these ranges, 18 to 21 among them, leave the cell a plain number.
bool isBuiltInDateFormat(int id)
{
    return (id >= 14 && id <= 17) || id == 22 || (id >= 27 && id <= 31) || (id >= 34 && id <= 36)
        || (id >= 50 && id <= 58);
}

// A whole number loses its decimal point, so 12.0 becomes "12" and can match a bib or an id.
// Others keep 15 significant digits, which hides binary noise: 0.30000000000000004 becomes "0.3".
QString numberText(double value)
{
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15) {
        return QString::number(static_cast<qint64>(value));
    }
    return QString::number(value, 'g', 15);
}

QString serialDateText(double serial, bool system1904)
{
    // The fraction of a serial is the time of day and is dropped: 45292.75 gives 2024-01-01.
    const qint64 days = static_cast<qint64>(std::floor(serial));
    QDate date;
    if (system1904) {
        date = QDate(1904, 1, 1).addDays(days);
    } else if (days >= 61) {
        // The 1900 system counts a 29 February 1900 that never was.
        date = QDate(1899, 12, 30).addDays(days);
    } else {
        // Serials before the false leap day need a start one day later: 59 gives 28 February 1900
        // here, while 61 gives 1 March from the other start.
        date = QDate(1899, 12, 31).addDays(days);
    }
    return date.toString(Qt::ISODate);
}

// Column index from the letters of a cell reference, row from its digits; false when malformed.
bool splitReference(QStringView ref, int& column, int& row)
{
    column = 0;
    qsizetype i = 0;
    while (i < ref.size() && ref[i].isLetter()) {
        // isLetter() also accepts letters such as É, which fall outside 0 to 25 and make the
        // reference malformed.
        const int letter = ref[i].toUpper().unicode() - 'A';
        if (letter < 0 || letter > 25) {
            return false;
        }
        // Letters are digits of base 26 that start at 1: "AB" is 1 * 26 + 2 = 28, which becomes
        // index 27 below.
        column = column * 26 + letter + 1;
        // Tested inside the loop, so a long run of letters is refused before the number can
        // overflow.
        if (column > 16384) {
            return false;
        }
        ++i;
    }
    // Both parts are required; "AB" and "12" are refused.
    if (i == 0 || i == ref.size()) {
        return false;
    }
    bool ok = false;
    row = ref.mid(i).toInt(&ok);
    // Columns leave here counted from 0 but rows from 1, the convention of the cell map in
    // readSheet.
    column -= 1;
    return ok && row >= 1 && row <= 1048576;
}

// What the sheets need from the rest of the workbook, complete before the first sheet is read.
// dateStyles holds positions in the cell format list, the numbers a cell's s attribute uses, and
// not number format ids.
struct WorkbookContext {
    QStringList sharedStrings;
    QSet<int> dateStyles;
    bool system1904 = false;
};

// Works in three passes: a rough count over the raw bytes, a parse into a sparse map, and a dense
// grid made from that map. Each pass has its own size check, so the costlier step starts only when
// the cheaper one has let the sheet through.
XlsxSheet readSheet(
    WorkbookParts& parts, const QString& part, const QString& name, const WorkbookContext& context)
{
    XlsxSheet sheet;
    sheet.name = name;
    const QByteArray data = parts.read(part);
    QXmlStreamReader xml(data);
    // Rows are keyed from 1 and columns from 0. The maps are ordered, so the last key gives the
    // extent of the sheet or of a row.
    std::map<int, std::map<int, QString>> cells;
    // A count of the cell elements first, at a glance over the bytes: the reading below costs far more
    // a cell. Markup cannot hold a bare "<" in its text, so each one found opens an element.
    qint64 marked = 0;
    for (qsizetype at = data.indexOf("<c"); at >= 0 && at + 2 < data.size();
         at = data.indexOf("<c", at + 2)) {
        const char next = data.at(at + 2);
        // The character after "<c" must end the name, so <col> and <cols> are not counted.
        marked += next == ' ' || next == '>' || next == '/' || next == '\t' || next == '\r' || next == '\n';
    }
    int nextRow = 1;
    int rowNumber = 0;
    int nextColumn = 0;
    const auto refuseCell = [&](const QString& reference, const QString& what) {
        refuseWorkbook(QStringLiteral("%1!%2: %3").arg(name, reference, what));
    };
    qint64 held = 0;
    const auto refuseSize = [&](qint64 count) {
        refuseWorkbook(
            QStringLiteral("%1: the sheet comes to %2 cells or more, blanks up to each row's last cell "
                           "included, more than the %3 an entry list can need")
                .arg(name)
                .arg(count)
                .arg(kMaxSheetCells));
    };
    // Counts stored entries, rows as well as cells, and counts a repeated cell again.
    const auto countCell = [&] {
        if (++held > kMaxSheetCells) {
            refuseSize(held);
        }
    };
    if (marked > kMaxSheetCells) {
        refuseSize(marked);
    }
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) {
            continue;
        }
        if (xml.name() == QLatin1String("row")) {
            const QString r = xml.attributes().value(QLatin1String("r")).toString();
            bool ok = true;
            // A row without a number follows the one before it: after row 5 it is row 6.
            rowNumber = r.isEmpty() ? nextRow : r.toInt(&ok);
            if (!ok || rowNumber < 1 || rowNumber > 1048576) {
                refuseWorkbook(QStringLiteral("%1: row number \"%2\" is not valid").arg(name, r));
            }
            nextRow = rowNumber + 1;
            nextColumn = 0;
            // Makes an entry even for a row without cells, so blank rows at the end keep their
            // place in the grid.
            cells[rowNumber];
            countCell();
        } else if (xml.name() == QLatin1String("c")) {
            const auto attributes = xml.attributes();
            const QString reference = attributes.value(QLatin1String("r")).toString();
            int column = nextColumn;
            // Defaults for a cell without a reference: the current row, or 1 outside a row, and
            // the column after the previous cell. A reference overrides both.
            int row = rowNumber == 0 ? 1 : rowNumber;
            if (!reference.isEmpty() && !splitReference(reference, column, row)) {
                refuseWorkbook(QStringLiteral("%1: cell reference \"%2\" is not valid").arg(name, reference));
            }
            // Set before the cell is known to hold a value, so an empty cell still moves those
            // after it one column on.
            nextColumn = column + 1;
            const QString type = attributes.value(QLatin1String("t")).toString();
            // A missing s attribute reads as 0, the first cell format.
            const int style = attributes.value(QLatin1String("s")).toInt();
            // Built from the resolved position, so messages can name a cell that carries no
            // reference.
            const QString place = xlsxColumnName(column) + QString::number(row);
            QString raw;
            bool hasValue = false;
            bool hasFormula = false;
            QString inlineText;
            bool hasInline = false;
            while (!xml.atEnd()) {
                xml.readNext();
                if (xml.isStartElement() && xml.name() == QLatin1String("f")) {
                    hasFormula = true;
                } else if (xml.isStartElement() && xml.name() == QLatin1String("v")) {
                    raw = xml.readElementText();
                    hasValue = true;
                } else if (xml.isStartElement() && xml.name() == QLatin1String("is")) {
                    inlineText = readStringItem(xml);
                    hasInline = true;
                } else if (xml.isEndElement() && xml.name() == QLatin1String("c")) {
                    break;
                }
            }
            // A file cut off inside a cell also ends the loop above, so this stops a half-read
            // value from being used.
            checkXml(xml, part);
            QString text;
            // Only the program that wrote the formula can work it out; a text result may be empty.
            const bool textResult = type == QLatin1String("str") || type == QLatin1String("inlineStr");
            if (hasFormula && !textResult && (!hasValue || raw.trimmed().isEmpty())) {
                // Only the first such cell of a row is kept. With C4 holding a formula alone, row
                // 4 maps to a message naming C4, and the cell goes in as an empty string.
                if (!sheet.unreadable.contains(row)) {
                    sheet.unreadable.insert(
                        row, QStringLiteral("%1!%2: formula without a saved value").arg(name, place));
                }
                cells[row][column] = QString();
                countCell();
                continue;
            }
            if (type == QLatin1String("inlineStr")) {
                text = inlineText;
            } else if (!hasValue) {
                // A cell with a style but no value is not stored, so it does not widen its row.
                continue;
            } else if (type == QLatin1String("s")) {
                bool ok = false;
                const int index = raw.trimmed().toInt(&ok);
                // Shared strings are numbered from 0 in the order of the list; an index outside it
                // refuses the whole workbook.
                if (!ok || index < 0 || index >= context.sharedStrings.size()) {
                    refuseCell(place, QStringLiteral("shared string %1 does not exist").arg(raw));
                }
                text = context.sharedStrings.at(index);
            } else if (type == QLatin1String("b")) {
                text = raw.trimmed() == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
            } else if (type == QLatin1String("str") || type == QLatin1String("e")) {
                // Error results such as #N/A come through as their text.
                text = raw;
            } else {
                bool ok = false;
                const double value = raw.trimmed().toDouble(&ok);
                if (!ok) {
                    refuseCell(place, QStringLiteral("\"%1\" is not a number").arg(raw));
                }
                // Serial 2958465 is 31 December 9999 in the 1900 system. A negative value or one
                // past that is written as a number even in a date style.
                text = context.dateStyles.contains(style) && value >= 0 && value < 2958466
                    ? serialDateText(value, context.system1904)
                    : numberText(value);
            }
            (void)hasInline;
            // Only a cell that holds something: a styled blank far to the right is no column of the list.
            if (column >= kMaxSheetColumns) {
                refuseCell(place,
                    QStringLiteral("a value in column %1, past the %2 columns an entry list can have")
                        .arg(column + 1)
                        .arg(kMaxSheetColumns));
            }
            // If a position occurs twice, the later cell replaces the earlier.
            cells[row][column] = text;
            countCell();
        }
    }
    checkXml(xml, part);
    // A sheet without rows is returned with its name and an empty grid.
    if (cells.empty()) {
        return sheet;
    }
    const int lastRow = cells.rbegin()->first;
    // Each row costs 1 and each row with cells also its last column index, so n columns cost n. A
    // lone value in J1000 comes to 1000 + 9 = 1009, and one in row 1,048,576 is over the limit by
    // its row alone.
    qint64 grid = lastRow;
    for (const auto& [r, row] : cells) {
        if (!row.empty()) {
            grid += row.rbegin()->first;
        }
    }
    if (grid > kMaxSheetCells) {
        refuseSize(grid);
    }
    // Starts at row 1 even if the data begins lower, so entry i of the list is row i + 1 of the
    // sheet.
    for (int r = 1; r <= lastRow; ++r) {
        QStringList row;
        const auto found = cells.find(r);
        // Rows end at their own last cell and are not padded to a common width, so they can differ
        // in length.
        if (found != cells.end() && !found->second.empty()) {
            const int lastColumn = found->second.rbegin()->first;
            for (int c = 0; c <= lastColumn; ++c) {
                const auto cell = found->second.find(c);
                row.append(cell == found->second.end() ? QString() : cell->second);
            }
        }
        sheet.rows.append(row);
    }
    return sheet;
}

} // namespace

// Reverses the letter part of splitReference for an index from 0. For 27, n is 28: the rest 1
// gives B, n becomes 1 and gives A, so the name is "AB". The n - 1 is needed because there is no
// letter for zero.
QString xlsxColumnName(int index)
{
    QString name;
    int n = index + 1;
    while (n > 0) {
        const int rest = (n - 1) % 26;
        name.prepend(QChar('A' + rest));
        n = (n - 1) / 26;
    }
    return name;
}

// The workbook part and each listed sheet must be present; relationships, shared strings and
// styles may be absent and then leave their tables empty.
QList<XlsxSheet> readXlsxWorkbook(const QByteArray& bytes)
{
    WorkbookParts parts(bytes);
    if (!parts.has(QStringLiteral("xl/workbook.xml"))) {
        refuseWorkbook(QStringLiteral("Corrupted Excel file. The workbook part xl/workbook.xml is missing"));
    }
    WorkbookContext context;

    // Relationships: id to part.
    QHash<QString, QString> targets;
    const QString relsPart = QStringLiteral("xl/_rels/workbook.xml.rels");
    if (parts.has(relsPart)) {
        QXmlStreamReader xml(parts.read(relsPart));
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("Relationship")) {
                targets.insert(xml.attributes().value(QLatin1String("Id")).toString(),
                    resolveTarget(xml.attributes().value(QLatin1String("Target")).toString()));
            }
        }
        checkXml(xml, relsPart);
    }

    // Sheets in workbook order.
    QList<std::pair<QString, QString>> sheetParts;
    {
        const QString part = QStringLiteral("xl/workbook.xml");
        QXmlStreamReader xml(parts.read(part));
        int position = 0;
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement()) {
                continue;
            }
            if (xml.name() == QLatin1String("workbookPr")) {
                const QString flag = xml.attributes().value(QLatin1String("date1904")).toString();
                context.system1904 = flag == QLatin1String("1") || flag.toLower() == QLatin1String("true");
            } else if (xml.name() == QLatin1String("sheet")) {
                ++position;
                const auto attributes = xml.attributes();
                QString target;
                // Matches the local name, so the relationship id is found under whatever prefix
                // the file gives it, and sheetId is not mistaken for it.
                for (const auto& attribute : attributes) {
                    if (attribute.name() == QLatin1String("id")) {
                        target = targets.value(attribute.value().toString());
                    }
                }
                if (target.isEmpty()) {
                    // Without a relationship the place in the list is used: the second sheet is
                    // looked for as xl/worksheets/sheet2.xml.
                    target = QStringLiteral("xl/worksheets/sheet%1.xml").arg(position);
                }
                sheetParts.append({ attributes.value(QLatin1String("name")).toString(), target });
            }
        }
        checkXml(xml, part);
    }
    if (sheetParts.isEmpty()) {
        refuseWorkbook(QStringLiteral("Corrupted Excel file. The workbook has no sheets"));
    }

    const QString stringsPart = QStringLiteral("xl/sharedStrings.xml");
    if (parts.has(stringsPart)) {
        QXmlStreamReader xml(parts.read(stringsPart));
        qint64 cost = 0;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("si")) {
                // Empty items are added as well, because cells refer to strings by position and a
                // skipped one would shift those after it.
                context.sharedStrings.append(readStringItem(xml));
                cost += kSharedStringOverhead + 2 * context.sharedStrings.constLast().size();
                // Tested after each string, so the limit is passed by one string at most.
                if (cost > kMaxSharedStringBytes) {
                    refuseWorkbook(QStringLiteral("%1: the shared strings come to more than %2 MB in memory "
                                                  "after %3 of them, more than an entry list can need")
                                       .arg(stringsPart)
                                       .arg(kMaxSharedStringBytes >> 20)
                                       .arg(context.sharedStrings.size()));
                }
            }
        }
        checkXml(xml, stringsPart);
    }

    const QString stylesPart = QStringLiteral("xl/styles.xml");
    if (parts.has(stylesPart)) {
        QXmlStreamReader xml(parts.read(stylesPart));
        QHash<int, bool> customDate;
        // <xf> elements also occur in the list of named styles, but cells index the cellXfs list,
        // so only those inside it are counted.
        bool inCellXfs = false;
        int xfIndex = 0;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement()) {
                if (xml.name() == QLatin1String("numFmt")) {
                    customDate.insert(xml.attributes().value(QLatin1String("numFmtId")).toInt(),
                        isDateFormatCode(xml.attributes().value(QLatin1String("formatCode")).toString()));
                } else if (xml.name() == QLatin1String("cellXfs")) {
                    inCellXfs = true;
                } else if (inCellXfs && xml.name() == QLatin1String("xf")) {
                    const int id = xml.attributes().value(QLatin1String("numFmtId")).toInt();
                    // A format defined in the file goes before the built-in meaning of its id.
                    // This relies on the numFmt elements standing before cellXfs, as they do in
                    // the format's fixed order.
                    if (customDate.contains(id) ? customDate.value(id) : isBuiltInDateFormat(id)) {
                        context.dateStyles.insert(xfIndex);
                    }
                    // Advances for formats that are not dates too, so the index stays equal to the
                    // cell's s value.
                    ++xfIndex;
                }
            } else if (xml.isEndElement() && xml.name() == QLatin1String("cellXfs")) {
                inCellXfs = false;
            }
        }
        checkXml(xml, stylesPart);
    }

    QList<XlsxSheet> sheets;
    for (const auto& [name, part] : sheetParts) {
        // Asked here although read() would also refuse, so that the message can give the sheet's
        // name.
        if (!parts.has(part)) {
            refuseWorkbook(
                QStringLiteral("Corrupted Excel file. The sheet %1 (%2) is missing").arg(name, part));
        }
        sheets.append(readSheet(parts, part, name, context));
    }
    return sheets;
}

} // namespace tarvex::competition
