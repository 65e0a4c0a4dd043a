/*
 * Turns an entry list, CSV or workbook, into players and event registrations of one competition.
 * importEntryFile reads the bytes within a size bound, readEntryFileBytes makes trimmed rows that
 * remember their line or sheet, and EntryListImporter stores them. The importer maps the header
 * titles to columns, gathers players, match numbers and event names in memory under one key per
 * athlete, and then writes players before registrations, because a registration needs the id of a
 * stored player. All writes share one transaction that is committed last. Rows that cannot be used
 * are listed with their place and do not stop the import.
 */
#include "competition/exchange/entry_list_import.h"

#include "competition/competition_labels.h"
#include "competition/competition_repository.h"
#include "competition/exchange/csv_reader.h"
#include "competition/exchange/xlsx_reader.h"
#include "platform/bounded_read.h"
#include "platform/csv_field.h"
#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "training/stored_names.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <optional>
#include <utility>

namespace tarvex::competition
{

namespace
{

void importLine(const QString& text)
{
    debugPrint(QStringLiteral("[Import] ") + text);
}

// Punctuation and blanks vanish so that spellings meet: "Comp. No" and "COMP NO" both become
// "compno". A title written wholly in another script becomes empty and matches no rule.
QString normaliseTitle(const QString& title)
{
    QString out;
    for (const QChar c : title.toLower()) {
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))) {
            out += c;
        }
    }
    return out;
}

bool hasKey(const HeaderMap& map, const QString& key)
{
    for (const auto& [name, column] : map) {
        if (name == key) {
            return true;
        }
    }
    return false;
}

// None means the file has no such column, which differs from column 0. Keys are unique in a map
// from buildHeaderMap, so the first hit is the one hit.
std::optional<int> columnOf(const HeaderMap& map, const QString& key)
{
    for (const auto& [name, column] : map) {
        if (name == key) {
            return column;
        }
    }
    return std::nullopt;
}

// A guard apostrophe the exports put before a formula-like text.
QString unguarded(const QString& cell)
{
    // The apostrophe goes only when the text behind it would have been guarded; otherwise it
    // belongs to the value and stays.
    if (cell.startsWith(QLatin1Char('\'')) && csvCellNeedsGuard(cell.mid(1))) {
        return cell.mid(1);
    }
    return cell;
}

// Takes the cells by value and edits that copy in place, leaving the caller's record as read. The
// row starts without an unreadable note, which readBestSheet fills in afterwards for workbook
// rows.
EntryRow entryRowOf(QStringList cells, int line, const QString& sheet)
{
    for (QString& cell : cells) {
        // The guard may stand before a text that begins with a tab or a line break: the cell the
        // import keeps is trimmed whatever the guard hid.
        cell = cell.trimmed();
        if (cell.startsWith(QLatin1Char('\''))) {
            // Trimmed a second time, because removing the apostrophe can expose blanks that the
            // first trim could not reach.
            cell = unguarded(cell).trimmed();
        }
    }
    return EntryRow { std::move(cells), line, sheet, QString() };
}

bool allEmpty(const QStringList& cells)
{
    for (const QString& cell : cells) {
        if (!cell.isEmpty()) {
            return false;
        }
    }
    return true;
}

// The entire text must be a number in the range of int: "12" gives 12, while "12A", "12.5" and an
// empty cell give none.
std::optional<int> wholeNumber(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// A missing cell and any text other than yes, true or 1 mean false; letter case does not matter.
bool flagCell(const std::optional<QString>& cell)
{
    if (!cell) {
        return false;
    }
    const QString lower = cell->toLower();
    return lower == QLatin1String("yes") || lower == QLatin1String("true") || *cell == QLatin1String("1");
}

} // namespace

// Uses the full record reader, so a quoted comma stays inside its cell and a malformed line throws
// ExchangeFileError. If the text holds several records, their cells are joined into one list.
QStringList splitCsvLine(const QString& line)
{
    QStringList cells;
    for (const CsvRecord& record : readCsvRecords(line)) {
        cells += record.cells;
    }
    for (QString& cell : cells) {
        cell = cell.trimmed();
    }
    return cells;
}

namespace
{

// Blank lines are dropped but each remaining row keeps the physical line number of its record, so
// later messages still point to the right place. A line of commas alone passes here and is left
// out by the importer.
EntryRows entryRowsOf(const QString& body)
{
    EntryRows rows;
    for (const CsvRecord& record : readCsvRecords(body)) {
        EntryRow row = entryRowOf(record.cells, record.line, {});
        if (row.cells.isEmpty() || (row.cells.size() == 1 && row.cells.first().isEmpty())) {
            continue;
        }
        rows.append(std::move(row));
    }
    return rows;
}

} // namespace

EntryRows parseCsvRows(const QString& text)
{
    QString body = text;
    // Text that arrives already decoded may still carry the mark, and it would otherwise stick to
    // the first header title or the first cell.
    if (body.startsWith(QChar(0xFEFF))) {
        body.remove(0, 1);
    }
    return entryRowsOf(body);
}

// Picks the sheet whose first row gives the most entries in a header map. Returns no rows when
// each sheet is empty.
EntryRows readBestSheet(const QByteArray& bytes)
{
    const QList<XlsxSheet> sheets = readXlsxWorkbook(bytes);
    // Starting below zero lets a sheet with no recognised title win when nothing better exists, so
    // a workbook without a header can still be read by position.
    int best = -1;
    const XlsxSheet* kept = nullptr;
    for (const XlsxSheet& sheet : sheets) {
        if (sheet.rows.isEmpty()) {
            continue;
        }
        QStringList header = sheet.rows.first();
        for (QString& cell : header) {
            cell = cell.trimmed();
        }
        const int score = int(buildHeaderMap(header).size());
        // A strict comparison keeps the earlier sheet on a tie: scores of 2, 6 and 6 choose the
        // second sheet.
        if (score > best) {
            best = score;
            kept = &sheet;
        }
    }
    if (kept == nullptr) {
        return {};
    }
    importLine(QStringLiteral("Using Excel sheet: %1 (%2 headers matched)").arg(kept->name).arg(best));
    EntryRows rows;
    for (int i = 0; i < kept->rows.size(); ++i) {
        EntryRow row = entryRowOf(kept->rows.at(i), i + 1, kept->name);
        // The notes are keyed by the 1-based row number, the same number that is stored as the
        // row's line.
        row.unreadable = kept->unreadable.value(i + 1);
        // A row whose cells are all empty is still passed on when it has an unreadable note, so
        // that the importer can report it rather than lose it.
        if (!allEmpty(row.cells) || !row.unreadable.isEmpty()) {
            rows.append(row);
        }
    }
    return rows;
}

EntryRows readEntryFileBytes(const QString& fileName, const QByteArray& bytes)
{
    // Returns before either reader runs, and importEntryFile then reports the file as empty.
    if (bytes.isEmpty()) {
        return {};
    }
    if (fileName.endsWith(QLatin1String(".xlsx")) || fileName.endsWith(QLatin1String(".xls"))) {
        return readBestSheet(bytes);
    }
    // The byte-order mark went with the decoding.
    return entryRowsOf(decodeCsvBytes(bytes));
}

// Tries the rules on each title from the most telling word down, and the first rule that fits
// decides. A key belongs to the first column that claims it; later columns of the same kind are
// ignored. The exception is match columns, which are all kept.
HeaderMap buildHeaderMap(const QStringList& header)
{
    HeaderMap map;
    // Tells whether the key was still free. Most callers ignore the answer, but the name rule
    // depends on it.
    const auto take = [&](const QString& key, int column) {
        if (hasKey(map, key)) {
            return false;
        }
        map.append({ key, column });
        return true;
    };
    const QString association = QString::fromLatin1(kStateAssociationWord);
    for (int j = 0; j < header.size(); ++j) {
        const QString t = normaliseTitle(header.at(j));
        const auto has = [&](const char* word) { return t.contains(QLatin1String(word)); };
        int rule = 1;
        // A title with both "match" and "type" describes a kind of match and holds no match
        // number, so it skips the first group of rules and can be taken only by the second.
        if (has("match")) {
            rule = has("type") ? 13 : 1;
        }
        if (rule == 1) {
            if ((has("name") || has("shooter")) && !has("father") && !has("guardian") && !has("organizer")) {
                // When the name is already taken the title goes on to the later rules: with "Name"
                // followed by "Club Name", the second column finds name in use and becomes the
                // club.
                if (take(QStringLiteral("name"), j)) {
                    continue;
                }
            }
            if ((has("comp") && has("no")) || has("competitor")) {
                take(QStringLiteral("competitorNo"), j);
                continue;
            }
            if (has("birth") || t == QLatin1String("dob") || t == QLatin1String("dateofbirth")) {
                take(QStringLiteral("dob"), j);
                continue;
            }
            if (has("gender") || has("sex")) {
                take(QStringLiteral("gender"), j);
                continue;
            }
            if (has("district")) {
                take(QStringLiteral("district"), j);
                continue;
            }
            // An exact comparison, since "State ID" normalises to "stateid" and has to get past
            // this rule to reach the one for stateId.
            if (t == QLatin1String("state")) {
                take(QStringLiteral("state"), j);
                continue;
            }
            if (has("club") || has("academy")) {
                take(QStringLiteral("club"), j);
                continue;
            }
            if (has("country")) {
                take(QStringLiteral("country"), j);
                continue;
            }
            if (has("bib")) {
                take(QStringLiteral("bib"), j);
                continue;
            }
            if (has("nrai")) {
                take(QStringLiteral("nraiId"), j);
                continue;
            }
            if (has("stateid") || t.contains(association)) {
                take(QStringLiteral("stateId"), j);
                continue;
            }
            if (has("match")) {
                // The column number makes the key unique, so match columns at 5 and 6 become
                // match_5 and match_6 and collectMatchNumbers reads both.
                map.append({ QStringLiteral("match_") + QString::number(j), j });
                continue;
            }
        }
        // Reached by titles that no rule above has taken, and by the match type titles that
        // skipped those rules.
        if (has("weapon") || has("event")) {
            take(QStringLiteral("weapons"), j);
        } else if (has("para")) {
            take(QStringLiteral("para"), j);
        } else if (has("deaf")) {
            take(QStringLiteral("deaf"), j);
        } else if (has("phone") || has("mobile")) {
            take(QStringLiteral("mobile"), j);
        } else if (has("email")) {
            take(QStringLiteral("email"), j);
        }
    }
    return map;
}

// Reads a year-first date with an optional time, or three numbers split by slash, dot or dash. The
// time and its zone are discarded. Anything doubtful gives none rather than a guess.
std::optional<QDate> parseDateCell(const QString& input)
{
    const QString text = input.trimmed();
    if (text.isEmpty()) {
        return std::nullopt;
    }
    static const QRegularExpression iso(QStringLiteral(
        R"(^(\d{4})-?(\d{2})-?(\d{2})([T ]\d{2}:?\d{2}(:?\d{2}(\.\d+)?)?(Z|[+-]\d{2}:?\d{2})?)?$)"));
    int year = 0;
    int month = 0;
    int day = 0;
    // A bare day, "1998-05-15" or "19980515", the form most entry lists hold, is read without the
    // expression, which gives it the same three numbers: on a list of a hundred it was a tenth of the
    // import's own work besides the store.
    const auto digitsAt = [&text](qsizetype from, qsizetype count) {
        int value = 0;
        for (qsizetype i = from; i < from + count; ++i) {
            const char16_t c = text.at(i).unicode();
            if (c < u'0' || c > u'9') {
                // Minus one marks a non-digit, so that a field of zeros can still return 0 as a
                // number.
                return -1;
            }
            value = value * 10 + (c - u'0');
        }
        return value;
    };
    const bool dashed = text.size() == 10 && text.at(4) == QLatin1Char('-') && text.at(7) == QLatin1Char('-');
    // Eight characters are only a candidate: "15/05/98" has the length too, but the digit test
    // stops at the slash and the text goes on to the branches below.
    const bool plain = text.size() == 8;
    if ((dashed || plain) && digitsAt(0, 4) >= 0 && digitsAt(dashed ? 5 : 4, 2) >= 0
        && digitsAt(dashed ? 8 : 6, 2) >= 0) {
        year = digitsAt(0, 4);
        month = digitsAt(dashed ? 5 : 4, 2);
        day = digitsAt(dashed ? 8 : 6, 2);
    } else if (const auto m = iso.match(text); m.hasMatch()) {
        year = m.captured(1).toInt();
        month = m.captured(2).toInt();
        day = m.captured(3).toInt();
    } else {
        static const QRegularExpression separators(QStringLiteral("[/.-]"));
        const QStringList parts = text.split(separators);
        if (parts.size() != 3) {
            return std::nullopt;
        }
        int numbers[3] = {};
        for (int i = 0; i < 3; ++i) {
            const QString part = parts.at(i).trimmed();
            bool ok = !part.isEmpty();
            for (const QChar c : part) {
                // Plain ASCII digits are demanded, which also rules out a sign that toInt would
                // accept.
                ok = ok && c.isDigit() && c.unicode() < 128;
            }
            if (!ok) {
                return std::nullopt;
            }
            // Digits alone can still overflow an int, and then the date is refused.
            numbers[i] = part.toInt(&ok);
            if (!ok) {
                return std::nullopt;
            }
        }
        // A first number above 31 cannot be a day and so is the year: "1998/5/15" is read year
        // first. Otherwise the day comes first, so "15/05/1998" is 15 May and "05/15/1998" fails
        // on month 15.
        const QString yearText = numbers[0] > 31 ? parts.at(0).trimmed() : parts.at(2).trimmed();
        if (numbers[0] > 31) {
            year = numbers[0];
            month = numbers[1];
            day = numbers[2];
        } else {
            day = numbers[0];
            month = numbers[1];
            year = numbers[2];
        }
        // A two-digit year cannot say its century.
        if (yearText.size() < 3) {
            return std::nullopt;
        }
    }
    // Nor can a year below 100, however many digits spell it ("099-01-02", "0099-01-02").
    const QDate date(year, month, day);
    // isValid also catches days that do not exist, such as 31 April.
    if (year < 100 || !date.isValid()) {
        return std::nullopt;
    }
    return date;
}

namespace
{

// Each named piece of an event-type cell with the type it names, none for a piece naming no type.
QList<std::pair<QString, std::optional<training::EventType>>> eventTypePieces(const QString& text)
{
    // Keeps the order of the cell and pairs each piece as written with its type, so that
    // parseEventTypes and unknownEventTypes split the same text in the same way and differ only in
    // which half they keep.
    QList<std::pair<QString, std::optional<training::EventType>>> pieces;
    if (text.isEmpty()) {
        return pieces;
    }
    static const QRegularExpression separators(QStringLiteral("[,;/]"));
    for (const QString& piece : text.split(separators)) {
        const QString trimmed = piece.trimmed();
        const QString part = trimmed.toLower();
        if (part.isEmpty()) {
            continue;
        }
        std::optional<training::EventType> named;
        for (const training::EventType type : training::allValues<training::EventType>()) {
            // A piece may be the stored name, the short code or the display name in any letter
            // case. It must match in full, and the first type that fits wins.
            if (part == training::valueName(type).toLower() || part == eventTypeShortCode(type).toLower()
                || part == eventTypeDisplayName(type).toLower()) {
                named = type;
                break;
            }
        }
        pieces.append({ trimmed, named });
    }
    return pieces;
}

} // namespace

// Returns stored names, the form lateRegisterPlayerToEvents is given, without repeats even when
// one event is named in two ways.
QStringList parseEventTypes(const QString& text)
{
    QStringList names;
    for (const auto& [piece, type] : eventTypePieces(text)) {
        if (type) {
            const QString name = training::valueName(*type);
            if (!names.contains(name)) {
                names.append(name);
            }
        }
    }
    return names;
}

// Pieces come back with the letter case they had in the file, so the message shows what the user
// typed.
QStringList unknownEventTypes(const QString& text)
{
    QStringList unknown;
    for (const auto& [piece, type] : eventTypePieces(text)) {
        if (!type) {
            unknown.append(piece);
        }
    }
    return unknown;
}

QString expectedEventTypesText()
{
    QStringList names;
    for (const training::EventType type : training::allValues<training::EventType>()) {
        names.append(eventTypeDisplayName(type));
    }
    return names.join(QStringLiteral(", "));
}

// Goes through the match columns in header order. One cell may hold several numbers: "12, 15"
// gives two, and empty pieces are dropped. Repeats are kept here.
QStringList collectMatchNumbers(const QStringList& row, const HeaderMap& map)
{
    QStringList numbers;
    for (const auto& [key, column] : map) {
        // A row can be shorter than the header, and a missing cell then counts as empty.
        if (!key.startsWith(QLatin1String("match_")) || column >= row.size()) {
            continue;
        }
        const QString cell = row.at(column).trimmed();
        if (cell.isEmpty()) {
            continue;
        }
        for (const QString& piece : cell.split(QLatin1Char(','))) {
            const QString number = piece.trimmed();
            if (!number.isEmpty()) {
                numbers.append(number);
            }
        }
    }
    return numbers;
}

QString entryCellPlace(const EntryRow& row, int column)
{
    if (row.sheet.isEmpty()) {
        return QStringLiteral("line %1, column %2").arg(row.line).arg(column + 1);
    }
    return row.sheet + QLatin1Char('!') + xlsxColumnName(column) + QString::number(row.line);
}

QString entryRowPlace(const EntryRow& row)
{
    if (row.sheet.isEmpty()) {
        return QStringLiteral("line %1").arg(row.line);
    }
    return QStringLiteral("%1 row %2").arg(row.sheet).arg(row.line);
}

EntryListImporter::EntryListImporter(CompetitionRepository& repository, storage::DatabaseHelper& database)
    : m_repository(repository)
    , m_database(database)
{
}

// The competition and the rows are taken by value because the coroutine suspends at the store and
// its own copies must outlive the caller's. The steps run in a fixed order: header, players, match
// registrations, then registrations by event name for those still without one.
QCoro::Task<EntryImportResult> EntryListImporter::importEntryList(Competition competition, EntryRows rows)
{
    EntryImportResult result;
    if (rows.isEmpty()) {
        result.noPlayers = true;
        co_return result;
    }

    // 1. Header detection.
    const QString joined = rows.first().cells.join(QLatin1Char(' ')).toLower();
    // Stays empty when the first row looks like data. Cells are then read by position: BIB, name,
    // date of birth, gender, club, district, state.
    std::optional<HeaderMap> map;
    EntryRows data = rows;
    // A loose test on the joined row: one of these words anywhere in it makes the row a header,
    // and the row is then removed from the data.
    if (joined.contains(QLatin1String("name")) || joined.contains(QLatin1String("shooter"))
        || joined.contains(QLatin1String("bib")) || joined.contains(QLatin1String("birth"))
        || joined.contains(QLatin1String("comp"))) {
        map = buildHeaderMap(rows.first().cells);
        data.removeFirst();
    }
    QStringList mapText;
    if (map) {
        for (const auto& [key, column] : *map) {
            mapText << QStringLiteral("%1: %2").arg(key).arg(column);
        }
    }
    importLine(QStringLiteral("Header map: {") + mapText.join(QStringLiteral(", ")) + QLatin1Char('}'));

    // Everything below writes in one transaction: a failure leaves the competition as it was.
    storage::Database* db = co_await m_database.database();
    // Each way out before the commit at the end, by exception or by early return, leaves the
    // competition unchanged.
    storage::Database::Transaction transaction(*db);

    const QString competitionId = competition.id;
    int nextBib = co_await m_repository.getNextBibNumber(competitionId);
    // The BIBs written in the file are gathered before any is handed out, so that a row without
    // one cannot be given a number that a later row claims.
    QSet<int> fileBibs;
    if (map) {
        if (const auto bibColumn = columnOf(*map, QStringLiteral("bib"))) {
            for (const EntryRow& row : data) {
                if (*bibColumn < row.cells.size()) {
                    if (const auto bib = wholeNumber(row.cells.at(*bibColumn))) {
                        fileBibs.insert(*bib);
                    }
                }
            }
        }
    }

    // created, createdKeys and createdPlaces grow together and share one index, which createdByKey
    // finds from an athlete's key. The store's answers are matched by the same index.
    QList<CompPlayer> created;
    QHash<QString, int> createdByKey;
    QList<QString> createdKeys;
    // Links hold the athlete's key and not an id, since it is not yet known whether the store will
    // accept the player.
    QList<std::pair<QString, QString>> matchLinks;
    QHash<QString, QStringList> eventTypesByKey;

    // Where each created player's first row stands, for the rows the store refuses.
    QList<QString> createdPlaces;
    const auto skipRow = [&result](const EntryRow& row, const QString& why) {
        ++result.skipped;
        result.skippedRows.append(entryRowPlace(row) + QStringLiteral(": ") + why);
    };
    for (const EntryRow& row : data) {
        if (!row.unreadable.isEmpty()) {
            // A guess at the missing value could file the athlete under another's BIB or date.
            importLine(QStringLiteral("Skipped row: ") + row.unreadable);
            ++result.skipped;
            result.skippedRows.append(row.unreadable);
            continue;
        }
        if (row.cells.isEmpty() || allEmpty(row.cells)) {
            continue;
        }
        // The guard is around one row, so a failure in it is listed and the next row is still
        // read.
        try {
            // An empty cell counts as missing here, so optional fields stay unset instead of
            // holding an empty text.
            const auto field = [&](const QString& key) -> std::optional<QString> {
                if (!map) {
                    return std::nullopt;
                }
                const auto column = columnOf(*map, key);
                if (!column || *column >= row.cells.size() || row.cells.at(*column).isEmpty()) {
                    return std::nullopt;
                }
                return row.cells.at(*column);
            };
            // Unlike field, this returns an empty text for an empty cell, so its callers must test
            // for that as well.
            const auto positional = [&](int column) -> std::optional<QString> {
                if (column >= row.cells.size()) {
                    return std::nullopt;
                }
                return row.cells.at(column);
            };
            const auto read
                = [&](const QString& key, int column) { return map ? field(key) : positional(column); };

            const QString name = read(QStringLiteral("name"), 1).value_or(QString());
            // The name is the one value a row must have. The test comes before the BIB is worked
            // out, so a nameless row uses up no number.
            if (name.isEmpty()) {
                skipRow(row, QStringLiteral("no name"));
                continue;
            }
            std::optional<int> bib;
            if (const auto cell = read(QStringLiteral("bib"), 0)) {
                bib = wholeNumber(*cell);
            }
            if (!bib) {
                // With nextBib at 5 and the file holding 5 and 6, the first row without a BIB gets
                // 7 and the counter moves to 8.
                while (fileBibs.contains(nextBib)) {
                    ++nextBib;
                }
                bib = nextBib++;
            }
            const std::optional<QString> gender = read(QStringLiteral("gender"), 3);
            // A row for which no gender is found is stored as male; a text that is found counts as
            // male only when it reads male or m.
            const bool isMale = !gender || gender->toLower() == QLatin1String("male")
                || gender->toLower() == QLatin1String("m");
            const std::optional<QString> dobCell = read(QStringLiteral("dob"), 2);
            std::optional<QDate> dob;
            // A date that cannot be read is logged with its place and left out, and the athlete is
            // still imported.
            if (dobCell && !dobCell->isEmpty()) {
                dob = parseDateCell(*dobCell);
                if (!dob) {
                    // The column is certain to exist when there is a map, because dobCell could
                    // only have come from it.
                    const int column = map ? *columnOf(*map, QStringLiteral("dob")) : 2;
                    importLine(QStringLiteral("No date of birth from %1: %2")
                                   .arg(entryCellPlace(row, column), *dobCell));
                }
            }
            std::optional<QString> nraiId;
            if (map) {
                nraiId = field(QStringLiteral("nraiId"));
                // The competitor number stands in when the row has no value under nraiId, and is
                // then stored in that same field.
                if (!nraiId) {
                    nraiId = field(QStringLiteral("competitorNo"));
                }
            }
            // Decides which rows are one athlete. Without an id the key is name, date and gender,
            // as in "A B|1998-05-15|F"; the name is compared exactly, so another letter case is
            // another athlete.
            const QString key = nraiId
                ? *nraiId
                : name + QLatin1Char('|') + (dob ? dob->toString(Qt::ISODate) : QString()) + QLatin1Char('|')
                    + (isMale ? QLatin1Char('M') : QLatin1Char('F'));
            // The first row of an athlete supplies the personal fields, and later rows do not
            // overwrite them.
            if (!createdByKey.contains(key)) {
                CompPlayer player;
                // The process-wide counter: an index of this file alone could repeat the id of a
                // player made in the same millisecond elsewhere, and the insert would drop one.
                player.id = compPlayerIdNow();
                player.competitionId = competition.id;
                player.name = name;
                if (dob) {
                    // The field holds a date with a time, so the day is stored as midnight local
                    // time.
                    player.dob = QDateTime(*dob, QTime(0, 0));
                }
                player.isMale = isMale;
                player.club = read(QStringLiteral("club"), 4);
                player.district = read(QStringLiteral("district"), 5);
                player.state = read(QStringLiteral("state"), 6);
                if (map) {
                    player.country = field(QStringLiteral("country"));
                    player.mobile = field(QStringLiteral("mobile"));
                    player.email = field(QStringLiteral("email"));
                    player.isPara = flagCell(field(QStringLiteral("para")));
                    player.isDeaf = flagCell(field(QStringLiteral("deaf")));
                }
                player.bibNumber = bib;
                player.nraiId = nraiId;
                player.createdAt = QDateTime::currentDateTime();
                createdByKey.insert(key, int(created.size()));
                createdKeys.append(key);
                created.append(player);
                createdPlaces.append(entryRowPlace(row));
            } else {
                // Reported as skipped, yet the row is not left: the code below still collects its
                // match numbers. This is how an athlete listed once per match gets all of them.
                skipRow(row,
                    QStringLiteral("the same athlete as ") + createdPlaces.at(createdByKey.value(key))
                        + QStringLiteral(" (its match numbers and events are kept)"));
            }
            if (map) {
                for (const QString& number : collectMatchNumbers(row.cells, *map)) {
                    matchLinks.append({ key, number });
                }
                if (const auto weapons = field(QStringLiteral("weapons"))) {
                    eventTypesByKey.insert(key, parseEventTypes(*weapons));
                    // A cell that names no event would register nobody without a word.
                    for (const QString& piece : unknownEventTypes(*weapons)) {
                        result.unknownEvents.append(entryRowPlace(row) + QStringLiteral(": \"") + piece
                            + QStringLiteral("\" names no event; expected one of: ")
                            + expectedEventTypesText());
                    }
                }
            }
        } catch (const std::exception& e) {
            importLine(QStringLiteral("Skipped row: ") + errorText(e));
            skipRow(row, errorText(e));
        }
    }

    // Nothing has been written yet, so returning here just lets the transaction go.
    if (created.isEmpty()) {
        result.noPlayers = true;
        co_return result;
    }
    // Whether each created player was stored: a refused BIB leaves its row without a player.
    const QList<bool> stored = co_await m_repository.insertCompPlayers(created);
    for (qsizetype i = 0; i < created.size(); ++i) {
        if (i < stored.size() && stored.at(i)) {
            ++result.imported;
            continue;
        }
        const std::optional<int> bib = created.at(i).bibNumber;
        // The place is that of the athlete's first row, which is where the refused BIB was read or
        // assigned.
        result.skippedRows.append(createdPlaces.at(i) + QStringLiteral(": BIB ")
            + (bib ? QString::number(*bib) : QString())
            + QStringLiteral(" is already taken in this competition"));
    }
    // Gives the id only of a player the store accepted. The key must be one that was created,
    // because an unknown key would look up index 0 and return the first player; matchLinks and
    // createdKeys hold no others.
    const auto storedId = [&](const QString& key) -> std::optional<QString> {
        const qsizetype index = createdByKey.value(key);
        if (index < stored.size() && stored.at(index)) {
            return created.at(index).id;
        }
        return std::nullopt;
    };

    QSet<QString> registeredByMatch;
    // Remembers failed lookups as well, so a number shared by many rows is asked of the store
    // once, whether or not it exists.
    QHash<QString, std::optional<CompEvent>> eventsByNumber;
    QList<CompRegistration> registrations;
    QList<training::EventType> registeredTypes;
    for (const auto& [key, number] : matchLinks) {
        if (!eventsByNumber.contains(number)) {
            const QString matchNumber = number;
            std::optional<CompEvent> found
                = co_await m_repository.getEventByMatchNumber(competitionId, matchNumber);
            eventsByNumber.insert(number, found);
        }
        const std::optional<CompEvent> event = eventsByNumber.value(number);
        if (!event) {
            // A number is listed once however many athletes carry it.
            if (!result.unmatched.contains(number)) {
                result.unmatched.append(number);
            }
            continue;
        }
        // One number that leads to an event is enough to keep the athlete out of the registration
        // by event name below. An athlete whose numbers all failed still gets that second chance.
        registeredByMatch.insert(key);
        const std::optional<QString> playerId = storedId(key);
        if (!playerId) {
            continue;
        }
        registrations.append(CompRegistration {
            std::nullopt, competition.id, event->id, *playerId, QDateTime::currentDateTime() });
        // Appended in step with registrations, so that the type of each made registration can be
        // found by its index.
        registeredTypes.append(event->eventType);
    }
    // A second link of the same player to the same event is not new and is not counted again.
    const QList<bool> made = co_await m_repository.addRegistrations(registrations);
    for (qsizetype i = 0; i < made.size(); ++i) {
        if (!made.at(i)) {
            continue;
        }
        ++result.matchRegistrations;
        // Two counters share all events: what is not labelled Rifle is counted under airPistol.
        if (eventWeaponLabel(registeredTypes.at(i)) == QLatin1String("Rifle")) {
            ++result.airRifle;
        } else {
            ++result.airPistol;
        }
    }

    // Goes through createdKeys rather than the hash, whose order is arbitrary, so that athletes
    // are registered in the order of the file.
    for (const QString& key : createdKeys) {
        if (registeredByMatch.contains(key) || !eventTypesByKey.contains(key)
            || eventTypesByKey.value(key).isEmpty()) {
            continue;
        }
        const std::optional<QString> playerId = storedId(key);
        if (!playerId) {
            continue;
        }
        const QString id = *playerId;
        const QStringList types = eventTypesByKey.value(key);
        // Every event the player now stands in counts, whether the event has a match number or not.
        const LateRegistration made
            = co_await m_repository.lateRegisterPlayerToEvents(competitionId, id, types, std::nullopt);
        result.lateRegistrations += made.events;
    }
    // The last step on purpose: an exception in any registration above also takes back the players
    // already inserted.
    transaction.commit();
    co_return result;
}

// Turns failures into a message in the outcome, so a caller checks failed and need not catch the
// reading and import errors. The importer is held by reference and must live until the task has
// finished; the path and the competition are copies.
QCoro::Task<EntryFileOutcome> importEntryFile(
    EntryListImporter& importer, Competition competition, QString path)
{
    EntryFileOutcome outcome;
    EntryRows rows;
    try {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            throw ExchangeFileError(
                QStringLiteral("cannot read %1: %2").arg(path, file.errorString()).toStdString());
        }
        // The size is bounded while reading, so an oversized file is turned down without being
        // held in memory whole.
        const std::optional<QByteArray> bytes = readAtMost(file, kEntryFileMaxBytes);
        if (!bytes) {
            throw ExchangeFileError(
                QStringLiteral("the file is larger than %1 MB, more than an entry list holds")
                    .arg(kEntryFileMaxBytes >> 20)
                    .toStdString());
        }
        // The path serves as the file name, since just its ending is looked at. Decoding errors
        // and broken limits from the readers are caught below with the open failure.
        rows = readEntryFileBytes(path, *bytes);
    } catch (const std::exception& e) {
        outcome.failed = true;
        outcome.message = QStringLiteral("Import failed: ") + errorText(e);
        co_return outcome;
    }
    // Reached by an empty file and by one with nothing but blank lines. A file with only a header
    // passes and ends as no valid players.
    if (rows.isEmpty()) {
        outcome.failed = true;
        outcome.message = QStringLiteral("File is empty or has no data rows");
        co_return outcome;
    }
    try {
        outcome.result = co_await importer.importEntryList(competition, rows);
    } catch (const std::exception& e) {
        outcome.failed = true;
        outcome.message = QStringLiteral("Import failed: ") + errorText(e);
        co_return outcome;
    }
    // The importer reports this case in its result and does not throw. The result stays in the
    // outcome, so the reasons for the skipped rows can still be shown.
    if (outcome.result.noPlayers) {
        outcome.failed = true;
        outcome.message = QStringLiteral("No valid players found. Skipped: %1").arg(outcome.result.skipped);
    }
    co_return outcome;
}

} // namespace tarvex::competition
