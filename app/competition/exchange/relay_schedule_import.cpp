/*
 * Turns a relay schedule in CSV form into a competition's players, relay groups, relays,
 * registrations and lane assignments. The importer's three entry points form a chain, from file to
 * bytes to text, and the last one does the work. It parses the rows, checks that the import may go
 * ahead, deletes the competition's existing relay groups and writes the new records, with deletion
 * and writing under one transaction. Unusable input comes back as errors in the result, while
 * problems with a single row become warnings and the import goes on. Locked relays are reported by
 * an exception instead.
 */
#include "competition/exchange/relay_schedule_import.h"

#include "competition/competition_labels.h"
#include "competition/competition_repository.h"
#include "competition/exchange/csv_reader.h"
#include "platform/bounded_read.h"
#include "platform/debug_log.h"
#include "storage/database.h"
#include "storage/database_helper.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <map>

namespace tarvex::competition
{

namespace
{

// Accepts a whole decimal number within int. "12" passes; "12a", "1.5", an empty text and a number
// too big for int give nothing.
std::optional<int> scheduleNumber(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// An unknown column and a row that ends before the column both read as an empty cell, so callers
// need no length checks.
QString cellAt(const QStringList& cells, const ScheduleColumns& columns, const QString& column)
{
    const int index = columns.value(column, -1);
    return index >= 0 && index < cells.size() ? cells.at(index).trimmed() : QString();
}

// " m " and "Male" count as male. Anything else, an empty cell included, gives false.
bool scheduleMale(const QString& gender)
{
    const QString upper = gender.trimmed().toUpper();
    return upper == QLatin1String("M") || upper == QLatin1String("MALE");
}

// For warnings and errors only: quotes inside the text are not escaped.
QString quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace

// The header must name all of these, including ReportingTime and MatchEnd, which parseScheduleRow
// does not read. The names are also the keys of ScheduleColumns, so cellAt finds a column only
// under this exact spelling.
const QStringList& scheduleColumns()
{
    static const QStringList columns { QStringLiteral("Relay"), QStringLiteral("Type"), QStringLiteral("Day"),
        QStringLiteral("ReportingTime"), QStringLiteral("MatchStart"), QStringLiteral("MatchEnd"),
        QStringLiteral("Lane"), QStringLiteral("CompNumber"), QStringLiteral("Name"),
        QStringLiteral("Gender"), QStringLiteral("District"), QStringLiteral("Events") };
    return columns;
}

// Problems with the whole table go to errors and give no rows; an unreadable row goes to warnings
// and the rest is kept. The import runs this inside a try block for ExchangeFileError.
QList<ScheduleRow> parseCsvTable(const QString& text, QStringList& warnings, QStringList& errors)
{
    QString body = text;
    // The pair must be replaced before the single return; the other way round, each CRLF would
    // turn into two line ends.
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    body.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QList<CsvRecord> records = readCsvRecords(body);
    // Done before the header is taken, so empty records ahead of the header do no harm.
    records.removeIf([](const CsvRecord& record) { return record.cells.isEmpty(); });
    if (records.isEmpty()) {
        errors << QStringLiteral("CSV is empty");
        return {};
    }
    QStringList header = records.first().cells;
    for (QString& cell : header) {
        cell = cell.trimmed();
    }
    ScheduleColumns columns;
    bool missing = false;
    // Runs on after a missing column, so the user sees all of the missing ones at once.
    for (const QString& column : scheduleColumns()) {
        int found = -1;
        for (int i = 0; i < header.size(); ++i) {
            // Case does not matter, extra columns are ignored and the order is free. If a name
            // stands in the header twice, the leftmost column is used.
            if (header.at(i).compare(column, Qt::CaseInsensitive) == 0) {
                found = i;
                break;
            }
        }
        if (found < 0) {
            errors << QStringLiteral("Missing required column: ") + column;
            missing = true;
        } else {
            columns.insert(column, found);
        }
    }
    if (missing) {
        return {};
    }
    QList<ScheduleRow> rows;
    for (int i = 1; i < records.size(); ++i) {
        const QStringList& cells = records.at(i).cells;
        // Counted over the records kept above with the header as 1, so the first data record is 2.
        const int line = i + 1;
        bool blank = true;
        for (const QString& cell : cells) {
            blank = blank && cell.trimmed().isEmpty();
        }
        // Catches rows made only of separators, such as ",,,", which do have cells and so survived
        // the removal above.
        if (blank) {
            continue;
        }
        // The third outcome, monostate, matches neither branch: the row is dropped without a
        // warning.
        const auto parsed = parseScheduleRow(cells, columns, line);
        if (const auto* row = std::get_if<ScheduleRow>(&parsed)) {
            rows.append(*row);
        } else if (const auto* error = std::get_if<QString>(&parsed)) {
            warnings << QStringLiteral("Line %1: parse error — %2").arg(line).arg(*error);
        }
    }
    return rows;
}

// Gives one of three things: monostate for a row to pass over, a ScheduleRow, or the text of an
// error. Relay, Lane and CompNumber decide which; the other cells are copied as text and judged
// later by the importer.
std::variant<std::monostate, ScheduleRow, QString> parseScheduleRow(
    const QStringList& cells, const ScheduleColumns& columns, int lineNumber)
{
    const QString relay = cellAt(cells, columns, QStringLiteral("Relay"));
    const QString lane = cellAt(cells, columns, QStringLiteral("Lane"));
    const QString comp = cellAt(cells, columns, QStringLiteral("CompNumber"));
    // An empty cell is told apart from a wrong one. Relay "3" with an empty lane is passed over,
    // while relay "3" with lane "x" is an error.
    if (relay.isEmpty() || lane.isEmpty() || comp.isEmpty()) {
        return std::monostate {};
    }
    const auto relayNumber = scheduleNumber(relay);
    const auto laneNumber = scheduleNumber(lane);
    const auto compNumber = scheduleNumber(comp);
    if (!relayNumber || !laneNumber || !compNumber) {
        // One arg call with three texts fills the places in a single pass, so a cell that itself
        // contains "%2" is not filled in again.
        return QStringLiteral("Invalid numeric: Relay=%1 Lane=%2 CompNumber=%3")
            .arg(quoted(relay), quoted(lane), quoted(comp));
    }
    ScheduleRow row;
    row.lineNumber = lineNumber;
    row.relayNumber = *relayNumber;
    row.laneNumber = *laneNumber;
    row.compNumber = *compNumber;
    // "R1, R2,," gives R1 and R2. A code named twice stays twice here; the importer removes
    // repeats when it gathers registrations.
    for (const QString& piece : cellAt(cells, columns, QStringLiteral("Events")).split(QLatin1Char(','))) {
        if (!piece.trimmed().isEmpty()) {
            row.eventCodes << piece.trimmed();
        }
    }
    row.typeText = cellAt(cells, columns, QStringLiteral("Type"));
    row.dayText = cellAt(cells, columns, QStringLiteral("Day"));
    row.matchStart = cellAt(cells, columns, QStringLiteral("MatchStart"));
    row.name = cellAt(cells, columns, QStringLiteral("Name"));
    row.gender = cellAt(cells, columns, QStringLiteral("Gender"));
    row.district = cellAt(cells, columns, QStringLiteral("District"));
    return row;
}

// Matches the whole text after trimming and upper-casing, so "issf rifle" is known but "ISSF + NR
// Rifle", with blanks around the plus, is not. For an unknown type the importer warns and skips
// the row.
std::optional<RelayType> relayTypeFor(const QString& typeText)
{
    const QString t = typeText.trimmed().toUpper();
    if (t == QLatin1String("ISSF PISTOL")) {
        return RelayType { QStringLiteral("airPistol10m"), QStringLiteral("issf"), QStringLiteral("Pistol") };
    }
    if (t == QLatin1String("NR PISTOL")) {
        return RelayType { QStringLiteral("airPistol10m"), QStringLiteral("nr"), QStringLiteral("Pistol") };
    }
    if (t == QLatin1String("ISSF RIFLE")) {
        return RelayType { QStringLiteral("airRifle10m"), QStringLiteral("issf"), QStringLiteral("Rifle") };
    }
    if (t == QLatin1String("NR RIFLE")) {
        return RelayType { QStringLiteral("airRifle10m"), QStringLiteral("nr"), QStringLiteral("Rifle") };
    }
    // Both spellings give equal values, so their rows end up in the same relay group.
    if (t == QLatin1String("ISSF+NR RIFLE") || t == QLatin1String("NR+ISSF RIFLE")) {
        return RelayType { QStringLiteral("airRifle10m"), QStringLiteral("both"), QStringLiteral("Rifle") };
    }
    return std::nullopt;
}

// Takes the first time found anywhere in the text and writes it as two-digit hours and minutes:
// "9:05 pm" becomes "21:05" and "9:05" becomes "09:05". Text without a time gives nothing.
std::optional<QString> normalizeScheduleTime(const QString& text)
{
    static const QRegularExpression time(
        QStringLiteral(R"((\d{1,2}):(\d{2})\s*(AM|PM)?)"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = time.match(text.trimmed());
    if (!m.hasMatch()) {
        return std::nullopt;
    }
    int hour = m.captured(1).toInt();
    const QString half = m.captured(3).toUpper();
    // Twelve is the special hour: "12:30 PM" stays 12:30 and "12:15 AM" becomes 00:15. The limit
    // also leaves an hour already in 24-hour form alone, so "14:30 PM" stays 14:30.
    if (half == QLatin1String("PM") && hour < 12) {
        hour += 12;
    } else if (half == QLatin1String("AM") && hour == 12) {
        hour = 0;
    }
    return QStringLiteral("%1:%2").arg(hour, 2, 10, QLatin1Char('0')).arg(m.captured(2));
}

// Reads the first number in the text as a day of the competition, counted from 1, and only if that
// is out of range as a day of the month. For three days from 14 March, "Day 2" gives 2, "16 March"
// gives 3 and "20 March" gives nothing. The order matters when both fit: for three days from the
// 2nd, "2" means the second day.
std::optional<int> scheduleDayNumber(const QString& dayText, const Competition& competition)
{
    static const QRegularExpression digits(QStringLiteral(R"(\d+)"));
    const QRegularExpressionMatch m = digits.match(dayText);
    if (!m.hasMatch()) {
        return std::nullopt;
    }
    bool ok = false;
    const int number = m.captured(0).toInt(&ok);
    // Fails when the run of digits is too long for an int.
    if (!ok) {
        return std::nullopt;
    }
    const int days = competitionDayCount(competition);
    if (number >= 1 && number <= days) {
        return number;
    }
    const QDate start = competition.startDate.date();
    for (int day = 1; day <= days; ++day) {
        // Day 1 is the start date itself, hence the minus one. addDays carries over month ends, so
        // a competition from 30 April finds "1" as a date only if it was not already taken as day
        // 1.
        if (start.addDays(day - 1).day() == number) {
            return day;
        }
    }
    return std::nullopt;
}

// The figures are counted by the import as the store accepts records, so they can be lower than
// the number of rows in the file.
QString scheduleImportSummary(const ScheduleImportResult& r)
{
    return QStringLiteral("%1 players · %2 regs · %3 groups · %4 relays · %5 assignments")
        .arg(r.players)
        .arg(r.registrations)
        .arg(r.groups)
        .arg(r.relays)
        .arg(r.assignments);
}

// Keeps references, so both objects must outlive the importer and its running tasks. The
// transaction is opened through the database helper while the writes go through the repository; it
// covers them only if both work on the same database.
RelayScheduleImporter::RelayScheduleImporter(
    CompetitionRepository& repository, storage::DatabaseHelper& database)
    : m_repository(repository)
    , m_database(database)
{
}

// A file that cannot be opened or is too large ends as an error in the result, not as an
// exception. RelaysLockedException from the import itself does pass through to the caller.
QCoro::Task<ScheduleImportResult> RelayScheduleImporter::importRelayScheduleFile(
    QString competitionId, QString path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ScheduleImportResult result;
        result.errors
            << QStringLiteral("Failed to parse CSV: cannot read %1: %2").arg(path, file.errorString());
        co_return result;
    }
    // The size is limited while reading, before anything is decoded or parsed.
    const std::optional<QByteArray> bytes = readAtMost(file, kEntryFileMaxBytes);
    if (!bytes) {
        ScheduleImportResult result;
        // The shift by 20 turns bytes into whole megabytes of 1048576 bytes: 5242880 would show as
        // 5.
        result.errors << QStringLiteral("Failed to parse CSV: the file is larger than %1 MB, more than a relay "
                                        "schedule holds")
                             .arg(kEntryFileMaxBytes >> 20);
        co_return result;
    }
    co_return co_await importRelayScheduleBytes(competitionId, *bytes);
}

QCoro::Task<ScheduleImportResult> RelayScheduleImporter::importRelayScheduleBytes(
    QString competitionId, QByteArray bytes)
{
    QString text;
    // Only decoding is inside the try block, so exceptions from the import that follows are not
    // turned into a parse error.
    try {
        text = decodeCsvBytes(bytes);
    } catch (const ExchangeFileError& e) {
        ScheduleImportResult result;
        result.errors << QStringLiteral("Failed to parse CSV: ") + QString::fromUtf8(e.what());
        co_return result;
    }
    co_return co_await importRelayScheduleCsv(competitionId, text);
}

// Works in three stages: checks that only read, a pass over the rows that builds the new records
// in memory, and the inserts. Each early return comes before the transaction opens, so a refused
// schedule leaves the stored relays as they were.
QCoro::Task<ScheduleImportResult> RelayScheduleImporter::importRelayScheduleCsv(
    QString competitionId, QString text)
{
    ScheduleImportResult result;
    QList<ScheduleRow> rows;
    try {
        rows = parseCsvTable(text, result.warnings, result.errors);
    } catch (const ExchangeFileError& e) {
        // A fresh result is returned, so warnings gathered before the exception are dropped.
        ScheduleImportResult failed;
        failed.errors << QStringLiteral("Failed to parse CSV: ") + QString::fromUtf8(e.what());
        co_return failed;
    }
    if (rows.isEmpty()) {
        // An empty file or a missing column also gives no rows but has already named its reason;
        // this message is only for a good header with nothing usable below it.
        if (result.errors.isEmpty()) {
            result.errors << QStringLiteral("CSV contained no data rows");
        }
        co_return result;
    }
    if (!result.errors.isEmpty()) {
        co_return result;
    }
    // The schedule refers to events by match number and creates none, so they must exist
    // beforehand.
    const QList<CompEvent> events = co_await m_repository.getCompEvents(competitionId);
    if (events.isEmpty()) {
        result.errors << QStringLiteral(
            "Competition %1 has no events — create competition and events first, then "
            "import schedule.")
                             .arg(competitionId);
        co_return result;
    }
    // Event codes in the file are looked up here by match number. If two events share a number,
    // the later one replaces the earlier.
    QHash<QString, CompEvent> eventsByNumber;
    for (const CompEvent& event : events) {
        if (event.matchNumber) {
            eventsByNumber.insert(*event.matchNumber, event);
        }
    }
    const std::optional<Competition> competition = co_await m_repository.getCompetition(competitionId);
    // Used only to work out scheduled days. If the competition is not found, a default one
    // starting now takes its place, so this step needs no special case.
    Competition days = competition.value_or(Competition {});
    if (!competition) {
        days.startDate = QDateTime::currentDateTime();
    }

    // Every group is checked for locked relays before anything is deleted.
    const QList<RelayGroup> existing = co_await m_repository.getRelayGroups(competitionId);
    for (const RelayGroup& group : existing) {
        const QString groupId = group.id;
        const QList<Relay> relays = co_await m_repository.getRelaysForGroup(groupId);
        QList<int> locked;
        for (const Relay& relay : relays) {
            if (relay.isLocked) {
                locked << relay.relayNumber;
            }
        }
        // The first group with locked relays ends the import, so the exception carries the numbers
        // of that group only.
        if (!locked.isEmpty()) {
            throw RelaysLockedException(locked);
        }
    }

    storage::Database* db = co_await m_database.database();
    // Opened before the first deletion, so the removal of the old groups and the arrival of the
    // new ones are committed together.
    storage::Database::Transaction transaction(*db);
    for (const RelayGroup& group : existing) {
        const QString groupId = group.id;
        co_await m_repository.deleteRelayGroup(groupId);
    }

    // The containers for the pass over the rows. The maps find a group or relay already met, and
    // the order lists beside them keep the order of first appearance, which the sorted maps would
    // lose and the inserts below follow.
    QList<CompPlayer> newPlayers;
    QHash<int, std::pair<QString, QString>> firstSeen;
    std::map<QString, RelayGroup> groupsByKey;
    QList<QString> groupOrder;
    std::map<int, Relay> relaysByNumber;
    QList<int> relayOrder;
    QList<std::pair<int, QString>> registrationsToMake;
    QSet<QString> registrationKeys;
    QList<ScheduleLaneEntry> laneEntries;
    for (const ScheduleRow& row : rows) {
        const int bib = row.compNumber;
        // The first row with a bib defines the player. This comes before the type check, so a row
        // skipped for its relay type still adds its player.
        if (!firstSeen.contains(bib)) {
            firstSeen.insert(bib, { row.name, row.district });
            CompPlayer player = newCompPlayer(competitionId, row.name);
            player.country = QStringLiteral("India");
            player.bibNumber = bib;
            if (!row.district.isEmpty()) {
                player.district = row.district;
            }
            player.isMale = scheduleMale(row.gender);
            // The position in the list keeps ids apart within one import even if newCompPlayer
            // returned the same id twice: the endings are "_0", "_1" and so on.
            player.id += QLatin1Char('_') + QString::number(newPlayers.size());
            newPlayers.append(player);
        } else {
            const auto& [firstName, firstDistrict] = firstSeen.value(bib);
            // A difference only warns. The row still counts for relays, registrations and lanes
            // under the same bib.
            if (firstName != row.name || firstDistrict != row.district) {
                result.warnings << QStringLiteral("Line %1: BIB %2 has different name/district than earlier "
                                                  "row — keeping first seen (%3, %4)")
                                       .arg(row.lineNumber)
                                       .arg(bib)
                                       .arg(quoted(firstName), quoted(firstDistrict));
            }
        }
        const std::optional<RelayType> type = relayTypeFor(row.typeText);
        if (!type) {
            result.warnings << QStringLiteral("Line %1: unknown relay type %2 — skipping row")
                                   .arg(row.lineNumber)
                                   .arg(quoted(row.typeText));
            continue;
        }
        // One group per combination, for example "airRifle10m|both|Rifle". The group is named
        // after the type text of the first row that has it.
        const QString key
            = type->eventType + QLatin1Char('|') + type->ruleSet + QLatin1Char('|') + type->weapon;
        if (groupsByKey.find(key) == groupsByKey.end()) {
            RelayGroup group = newRelayGroup(competitionId, type->eventType);
            group.id += QLatin1Char('_') + QString::number(groupOrder.size());
            group.name = row.typeText;
            group.filterRuleSet = type->ruleSet;
            group.filterWeapon = type->weapon;
            group.filterGender = QStringLiteral("both");
            groupsByKey.emplace(key, group);
            groupOrder.append(key);
        }
        // A relay number stands for one relay in the whole file, not one per group. Its group, day
        // and start time come from the first row that names it; later rows only add lanes and
        // registrations.
        if (relaysByNumber.find(row.relayNumber) == relaysByNumber.end()) {
            Relay relay = newRelay(groupsByKey.at(key).id, row.relayNumber);
            relay.scheduledDay = scheduleDayNumber(row.dayText, days);
            if (!relay.scheduledDay && !row.dayText.isEmpty()) {
                result.warnings << QStringLiteral(
                    "Line %1: day %2 is not a day of the competition — no scheduled day")
                                       .arg(row.lineNumber)
                                       .arg(quoted(row.dayText));
            }
            relay.scheduledTime = normalizeScheduleTime(row.matchStart);
            // The day is also kept as written, so the text is not lost when no scheduled day could
            // be found.
            relay.dayLabel = row.dayText;
            relaysByNumber.emplace(row.relayNumber, relay);
            relayOrder.append(row.relayNumber);
        }
        // Codes must equal a match number exactly, case included. An unknown code costs only that
        // registration; the lane is still kept.
        for (const QString& code : row.eventCodes) {
            if (!eventsByNumber.contains(code)) {
                result.warnings << QStringLiteral(
                    "Line %1: unknown event code %2 for BIB %3 — no CompEvent exists, skipping registration")
                                       .arg(row.lineNumber)
                                       .arg(quoted(code))
                                       .arg(bib);
                continue;
            }
            // A bib with the same event on two rows, say "101|R1" twice, is registered once but
            // keeps both of its lane entries.
            const QString pair = QString::number(bib) + QLatin1Char('|') + code;
            if (!registrationKeys.contains(pair)) {
                registrationKeys.insert(pair);
                registrationsToMake.append({ bib, code });
            }
        }
        laneEntries.append({ row.relayNumber, row.laneNumber, bib });
    }
    // Adds one target for each lane row, so three rows for relay 4 add 3. It has to happen before
    // the inserts, which take the relay as it stands. at() finds each number because a lane entry
    // is appended only after its relay is in the map.
    for (const ScheduleLaneEntry& entry : laneEntries) {
        ++relaysByNumber.at(entry.relayNumber).targetCount;
    }

    result.players = co_await m_repository.bulkInsertCompPlayers(newPlayers);
    // Players are read back instead of taken from newPlayers, so a bib leads to an id the store
    // really holds, whether the player came with this import or was there before.
    const QList<CompPlayer> stored = co_await m_repository.getCompPlayers(competitionId);
    QHash<int, QString> playerByBib;
    for (const CompPlayer& player : stored) {
        if (player.bibNumber) {
            playerByBib.insert(*player.bibNumber, player.id);
        }
    }
    // Groups go in before relays, because each relay already carries its group's id.
    for (const QString& key : groupOrder) {
        const RelayGroup group = groupsByKey.at(key);
        const bool inserted = co_await m_repository.insertRelayGroup(group);
        if (inserted) {
            ++result.groups;
        }
    }
    QHash<int, QString> relayIds;
    for (const int number : relayOrder) {
        const Relay relay = relaysByNumber.at(number);
        const bool inserted = co_await m_repository.insertRelay(relay);
        if (inserted) {
            ++result.relays;
            // Only a relay the store accepted gets an entry. Lanes of a refused relay are
            // therefore caught by the check in the assignment loop.
            relayIds.insert(number, relay.id);
        }
    }
    for (const auto& [bib, code] : registrationsToMake) {
        // Passed over without a warning here; a lane entry of the same bib is reported further
        // down.
        if (!playerByBib.contains(bib)) {
            continue;
        }
        const CompRegistration registration { std::nullopt, competitionId, eventsByNumber.value(code).id,
            playerByBib.value(bib), QDateTime::currentDateTime() };
        const bool registered = co_await m_repository.registerPlayer(registration);
        if (registered) {
            ++result.registrations;
        }
    }
    // Comes last because an assignment needs both the relay's id and the player's id, known only
    // after the inserts above.
    for (const ScheduleLaneEntry& entry : laneEntries) {
        if (!relayIds.contains(entry.relayNumber) || !playerByBib.contains(entry.compNumber)) {
            result.warnings << QStringLiteral(
                "Skipping assignment: relay %1 lane %2 BIB %3 — relay or player not resolvable")
                                   .arg(entry.relayNumber)
                                   .arg(entry.laneNumber)
                                   .arg(entry.compNumber);
            continue;
        }
        Assignment assignment;
        assignment.relayId = relayIds.value(entry.relayNumber);
        assignment.playerId = playerByBib.value(entry.compNumber);
        assignment.laneNumber = entry.laneNumber;
        assignment.bibNumber = entry.compNumber;
        const bool inserted = co_await m_repository.insertAssignment(assignment);
        // A refused assignment is left out of the count and adds no warning.
        if (inserted) {
            ++result.assignments;
        }
    }
    // The last database step: an exception from any call above leaves the function before this
    // point, with nothing committed. The summary is logged afterwards, so it describes only a
    // finished import.
    transaction.commit();
    debugPrint(QStringLiteral("[ScheduleImport] ") + scheduleImportSummary(result));
    co_return result;
}

} // namespace tarvex::competition
