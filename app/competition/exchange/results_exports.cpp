/*
 * Turns competition data into CSV text and writes it to disk: a ranked sheet for one event, a
 * sheet for one relay, a registration list and a combined table of several events. The exporters
 * are coroutines that read rows from the repository, build the whole text in memory, then write
 * the file and return its path. Result rows arrive as JSON and are read through rowHas, rowNumber
 * and rowText, which turn missing or null values into zero or empty text. The two ranked sheets
 * share a head and a score tail whose columns depend on the longest series list and on the
 * decimal-only choice, so header and cells must be built with the same two values.
 */
#include "competition/exchange/results_exports.h"
#include "platform/exported_file.h"

#include "competition/competition_documents.h"
#include "competition/competition_labels.h"
#include "competition/competition_repository.h"
#include "competition/file_names.h"
#include "competition/registration_rows.h"
#include "platform/csv_field.h"
#include "platform/debug_log.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <stdexcept>

namespace tarvex::competition
{

namespace
{

void exportLine(const QString& text)
{
    debugPrint(QStringLiteral("[CompCsvExport] ") + text);
}

// Cuts toward zero instead of rounding, so 9.7 becomes 9. A missing, null or non-numeric value
// becomes 0 by way of rowNumber.
qint64 integerIn(const Json& row, const char* key)
{
    return static_cast<qint64>(std::trunc(rowNumber(row, key)));
}

QString fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

// The rank comes from the row order, so rows must arrive already sorted, and the caller keeps one
// counter for the whole table. A dns or dnf row shows its status and leaves the counter alone: a
// finished row, a dns row and another finished row give 1, DNS, 2.
QString rankCell(const Json& row, int& counter)
{
    const QString status = rowText(row, "status");
    if (status == QLatin1String("dns") || status == QLatin1String("dnf")) {
        return status.toUpper();
    }
    return QString::number(++counter);
}

// The longest series list sets the column count for the whole sheet; lists of 4 and 6 series give
// 6. An empty map gives 0, which makes headerTail and scoreTail leave the series columns out.
int seriesColumns(const SeriesMap& series)
{
    int n = 0;
    for (auto it = series.cbegin(); it != series.cend(); ++it) {
        n = std::max(n, int(it.value().size()));
    }
    return n;
}

// Names one column per series in decimal-only mode and two otherwise, so n = 2 gives "S1,S2" or
// "S1,S1 Decimal,S2,S2 Decimal". seriesCells must follow the same pattern.
QString seriesHeader(int n, bool decimalOnly)
{
    QStringList headers;
    for (int i = 1; i <= n; ++i) {
        headers << QStringLiteral("S%1").arg(i);
        if (!decimalOnly) {
            headers << QStringLiteral("S%1 Decimal").arg(i);
        }
    }
    return headers.join(QLatin1Char(','));
}

// Looks the row up by the text of its assignmentId, the same key exportMatchResultsCsv stores. A
// row without an id, or with an id not in the map, gets blank cells throughout.
QString seriesCells(const Json& row, const SeriesMap& series, int n, bool decimalOnly)
{
    const QList<Json> list
        = rowHas(row, "assignmentId") ? series.value(rowText(row, "assignmentId")) : QList<Json>();
    QStringList cells;
    for (int i = 0; i < n; ++i) {
        if (i < list.size()) {
            const Json& s = list.at(i);
            if (decimalOnly) {
                cells << fixed(rowNumber(s, "seriesDecimalScore"), 2);
            } else {
                cells << QString::number(integerIn(s, "seriesIntegerScore"))
                      << fixed(rowNumber(s, "seriesDecimalScore"), 2);
            }
        } else {
            // Pads short rows so the columns after the series stay aligned. With n = 3, two series
            // and both scores shown, the third series adds two empty cells.
            cells << QString();
            if (!decimalOnly) {
                cells << QString();
            }
        }
    }
    return cells.join(QLatin1Char(','));
}

// Rank to score, the part both results sheets share after their own columns.
QString scoreTail(const Json& row, const SeriesMap& series, int n, bool decimalOnly)
{
    // Must stay in step with headerTail: score, decimal score unless decimal-only, series, inner
    // tens, status. A total of 570 and 598.3 with 20 inner tens and no series gives
    // "570,598.30,20," and then the status.
    QString line = decimalOnly ? fixed(rowNumber(row, "totalDecimalScore"), 2)
                               : QString::number(integerIn(row, "totalScore"));
    if (!decimalOnly) {
        line += QLatin1Char(',') + fixed(rowNumber(row, "totalDecimalScore"), 2);
    }
    line += QLatin1Char(',');
    // Joining zero series cells gives empty text, and the comma after it would add a column the
    // header does not have.
    if (n >= 1) {
        line += seriesCells(row, series, n, decimalOnly) + QLatin1Char(',');
    }
    line += QString::number(integerIn(row, "innerTens")) + QLatin1Char(',') + rowText(row, "status");
    return line;
}

// Column titles for what scoreTail writes; the same n and decimalOnly must go to both. The text
// starts without a comma, so the caller's own columns have to end with one.
QString headerTail(int n, bool decimalOnly)
{
    QString header = QStringLiteral("Score");
    if (!decimalOnly) {
        header += QStringLiteral(",Score Decimal");
    }
    header += QLatin1Char(',');
    if (n >= 1) {
        header += seriesHeader(n, decimalOnly) + QLatin1Char(',');
    }
    return header + QStringLiteral("Inner Tens,Status");
}

void appendLine(QString& sheet, const QString& line)
{
    sheet += line;
    sheet += QLatin1Char('\n');
}

// The venue line is left out when the venue is absent or empty, so the number of lines above the
// table varies.
QString sheetHead(const QString& title, const QString& competitionName, const std::optional<QString>& venue,
    const QString& eventLine, const QString& matchTypeLabel)
{
    QString sheet;
    appendLine(sheet, title);
    appendLine(sheet, QStringLiteral("Competition,") + csvField(competitionName));
    if (venue && !venue->isEmpty()) {
        appendLine(sheet, QStringLiteral("Venue,") + csvField(*venue));
    }
    appendLine(sheet, QStringLiteral("Event,") + csvField(eventLine));
    appendLine(sheet, QStringLiteral("Match Type,") + csvField(matchTypeLabel));
    return sheet;
}

// Swaps characters one for one, so "State Open" becomes "State_Open" and the length stays the
// same. Accented letters and other scripts also become underscores, and a character stored as a
// surrogate pair becomes two.
QString asciiWord(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        const bool keep = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9');
        out += keep ? c : QLatin1Char('_');
    }
    return out;
}

// Age is the difference of the years alone; month and day play no part. A birth date of 31
// December 2005 gives 19 for the whole of 2024. Unreadable text also returns 0, so callers must
// check readable before using the number.
int calendarAge(const QString& dob, int referenceYear, bool& readable)
{
    const std::optional<QDateTime> date = parseCompDate(dob);
    readable = date.has_value();
    return date ? referenceYear - date->date().year() : 0;
}

} // namespace

// The order of the tests matters: the key is looked up only once the row is known to be an object
// that contains it. A null value counts as absent.
bool rowHas(const Json& row, const char* key)
{
    return row.is_object() && row.contains(key) && !row[key].is_null();
}

double rowNumber(const Json& row, const char* key)
{
    return rowHas(row, key) && row[key].is_number() ? row[key].get<double>() : 0.0;
}

// Booleans, arrays and objects give empty text, the same as a missing key.
QString rowText(const Json& row, const char* key)
{
    if (!rowHas(row, key)) {
        return {};
    }
    const Json& value = row[key];
    if (value.is_string()) {
        return QString::fromStdString(value.get<std::string>());
    }
    // Integers are taken before the general number test, which they would also pass. As a double,
    // 1234567 would print with six significant digits as "1.23457e+06", which would spoil ids used
    // as map keys.
    if (value.is_number_integer()) {
        return QString::number(value.get<qint64>());
    }
    if (value.is_number()) {
        return QString::number(value.get<double>());
    }
    return {};
}

QString csvField(const QString& value)
{
    return csvTextField(value);
}

// Pads with a leading zero, so 7 gives "07"; a number with more than two digits is kept whole.
QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// All three conditions must hold: a rule set other than nr, the 10 m air rifle event and the
// competition's own setting. The result decides both the number of score columns and which total
// is shown as the score.
bool usesDecimalOnly(const Competition& competition, const CompEvent& event)
{
    return event.ruleSet != RuleSet::nr && event.eventType == training::EventType::airRifle10m
        && competition.useDecimalScoringForAR;
}

// The bounds are tested from the oldest down, so the first match wins and their order must be
// kept. Born in 1980 with reference year 2025 gives 45, hence Masters. An unreadable date gives
// empty text.
QString ageCategoryLabel(const QString& dob, int referenceYear)
{
    bool readable = false;
    const int age = calendarAge(dob, referenceYear, readable);
    if (!readable) {
        return {};
    }
    if (age >= 70) {
        return QStringLiteral("Super Masters");
    }
    if (age >= 60) {
        return QStringLiteral("Senior Masters");
    }
    if (age >= 45) {
        return QStringLiteral("Masters");
    }
    if (age >= 22) {
        return QStringLiteral("Senior");
    }
    if (age >= 19) {
        return QStringLiteral("Junior");
    }
    if (age >= 17) {
        return QStringLiteral("Youth");
    }
    return QStringLiteral("Sub Youth");
}

// Para is tested before Deaf, so a player with both flags is listed as Para, and either flag
// overrides the age. A player without a birth date is listed as Senior.
QString registrationAgeCategory(const CompPlayer& player, int referenceYear)
{
    if (player.isPara) {
        return QStringLiteral("Para");
    }
    if (player.isDeaf) {
        return QStringLiteral("Deaf");
    }
    if (!player.dob) {
        return QStringLiteral("Senior");
    }
    return ageCategoryLabel(player.dob->date().toString(Qt::ISODate), referenceYear);
}

// Uses other bounds than ageCategoryLabel, so the two are not interchangeable: age 47 is Senior
// here and Masters there. A missing or unreadable date, or a birth year after the reference year,
// gives empty text.
QString resultsAgeCategory(const std::optional<QString>& dob, int referenceYear)
{
    if (!dob) {
        return {};
    }
    bool readable = false;
    const int age = calendarAge(*dob, referenceYear, readable);
    if (!readable || age < 0) {
        return {};
    }
    if (age >= 70) {
        return QStringLiteral("Super Masters");
    }
    if (age >= 60) {
        return QStringLiteral("Senior Masters");
    }
    if (age >= 50) {
        return QStringLiteral("Masters");
    }
    if (age >= 21) {
        return QStringLiteral("Senior");
    }
    if (age >= 18) {
        return QStringLiteral("Junior");
    }
    if (age >= 15) {
        return QStringLiteral("Youth");
    }
    return QStringLiteral("Sub Youth");
}

// Takes the raw JSON value; null or anything other than a string gives empty text. The age is
// counted to the year in which the competition starts.
QString ageCategoryOptions(const Competition& competition, const Json& dob)
{
    if (!dob.is_string()) {
        return {};
    }
    return resultsAgeCategory(
        QString::fromStdString(dob.get<std::string>()), competition.startDate.date().year());
}

// Builds the text without touching the disk. The year of competitionDate is also the reference
// year for the Category column, so a different date can move players between categories.
QString buildCompetitionResultsCsv(const QDateTime& competitionDate, const QString& competitionName,
    const QString& eventLine, const QString& matchTypeLabel, const QList<Json>& rows, const SeriesMap& series,
    bool decimalOnly, const std::optional<QString>& venue)
{
    const int n = seriesColumns(series);
    const QDate date = competitionDate.date();
    QString sheet
        = sheetHead(QStringLiteral("Competition Results"), competitionName, venue, eventLine, matchTypeLabel);
    appendLine(sheet,
        QStringLiteral("Date,%1-%2-%3").arg(date.year()).arg(twoDigits(date.month()), twoDigits(date.day())));
    // Counts all rows, dns and dnf included, so it can be higher than the last rank in the table.
    appendLine(sheet, QStringLiteral("Total Entries,%1").arg(rows.size()));
    appendLine(sheet, QString());
    appendLine(sheet,
        QStringLiteral("Rank,Name,Club,State,Category,Relay,Shots Fired,") + headerTail(n, decimalOnly));
    int counter = 0;
    for (const Json& row : rows) {
        QStringList cells;
        // These cells follow the order of the titles above and end where scoreTail takes over. A
        // missing relay number or shot count is written as 0.
        cells << rankCell(row, counter)
              << csvField(rowHas(row, "name") ? rowText(row, "name") : QStringLiteral("Unknown"))
              << csvField(rowText(row, "club")) << csvField(rowText(row, "state"))
              << (rowHas(row, "dob") ? ageCategoryLabel(rowText(row, "dob"), date.year()) : QString())
              << QString::number(integerIn(row, "relayNumber"))
              << QString::number(integerIn(row, "shotsFired"));
        appendLine(
            sheet, cells.join(QLatin1Char(',')) + QLatin1Char(',') + scoreTail(row, series, n, decimalOnly));
    }
    return sheet;
}

// Ranks start at 1 for the rows passed in, so they are places within this relay. The tail is the
// same as in the competition sheet, while Lane stands in place of the state, category and relay
// columns.
QString buildRelayResultsCsv(const QString& competitionName, const QString& eventLine,
    const QString& matchTypeLabel, int relayNumber, const QList<Json>& rows, const SeriesMap& series,
    int totalRelays, bool decimalOnly, const std::optional<QString>& venue)
{
    const int n = seriesColumns(series);
    QString sheet
        = sheetHead(QStringLiteral("Relay Results"), competitionName, venue, eventLine, matchTypeLabel);
    appendLine(sheet, QStringLiteral("Relay,%1 of %2").arg(relayNumber).arg(totalRelays));
    appendLine(sheet, QStringLiteral("Entries,%1").arg(rows.size()));
    appendLine(sheet, QString());
    appendLine(sheet, QStringLiteral("Rank,Name,Club,Lane,Shots Fired,") + headerTail(n, decimalOnly));
    int counter = 0;
    for (const Json& row : rows) {
        QStringList cells;
        cells << rankCell(row, counter)
              << csvField(rowHas(row, "name") ? rowText(row, "name") : QStringLiteral("Unknown"))
              << csvField(rowText(row, "club")) << QString::number(integerIn(row, "laneNumber"))
              << QString::number(integerIn(row, "shotsFired"));
        appendLine(
            sheet, cells.join(QLatin1Char(',')) + QLatin1Char(',') + scoreTail(row, series, n, decimalOnly));
    }
    return sheet;
}

// Tries a subfolder of an existing Downloads folder first, or a subfolder of the documents folder
// when there is no Downloads. If creating the chosen subfolder fails, it falls back to the
// documents folder itself. The result is empty only when no documents path is known either.
std::optional<QString> csvExportFolder()
{
    const QString home = qEnvironmentVariable("HOME");
    if (!home.isEmpty() && QFileInfo(home + QStringLiteral("/Downloads")).isDir()) {
        const QString folder = home + QStringLiteral("/Downloads/Tarvex");
        if (QDir().mkpath(folder)) {
            return folder;
        }
        exportLine(QStringLiteral("Error creating export directory: cannot create ") + folder);
    } else {
        const QString documents = Paths::documents();
        if (!documents.isEmpty()) {
            const QString folder = documents + QStringLiteral("/Tarvex_Exports");
            if (QDir().mkpath(folder)) {
                return folder;
            }
            exportLine(QStringLiteral("Error creating export directory: cannot create ") + folder);
        }
    }
    const QString documents = Paths::documents();
    if (documents.isEmpty()) {
        return std::nullopt;
    }
    return documents;
}

void writeExportFile(const QString& path, const QByteArray& bytes)
{
    writeExportedFile(path, bytes);
}

// Throws when no folder is found. "State Open", label "AR 10", kind "results" and 7 March 2025
// give State_Open_AR_10_results_20250307.csv, so a second export on the same day has the same
// path.
QString saveCsvExport(const QString& sheet, const QString& competitionName, const QString& label,
    const QString& kind, const QDate& today)
{
    const std::optional<QString> folder = csvExportFolder();
    if (!folder) {
        throw std::runtime_error("Could not find a suitable directory to save file");
    }
    const QString name = QStringLiteral("%1_%2_%3_%4%5%6.csv")
                             .arg(asciiWord(competitionName), asciiWord(label), kind)
                             .arg(today.year())
                             .arg(twoDigits(today.month()), twoDigits(today.day()));
    const QString path = *folder + QLatin1Char('/') + name;
    // The leading bytes are the UTF-8 byte order mark, by which spreadsheet programs recognise the
    // encoding; without it names outside ASCII may show wrongly.
    writeExportFile(path, QByteArray("\xEF\xBB\xBF") + sheet.toUtf8());
    exportLine(QStringLiteral("Saved to: ") + path);
    return path;
}

// Competition and event are taken by value so they live in the coroutine across its suspensions.
// The repository is a reference and must outlive the task.
QCoro::Task<QString> exportMatchResultsCsv(
    CompetitionRepository& repository, Competition competition, CompEvent event)
{
    const QString eventId = event.id;
    const QList<Json> rows = co_await repository.getMatchResults(eventId);
    SeriesMap series;
    for (const Json& row : rows) {
        // Without an id, integerIn would yield 0 and a breakdown would be requested for that
        // number. The row still appears in the sheet, with blank series cells.
        if (!rowHas(row, "assignmentId")) {
            continue;
        }
        const qint64 assignmentId = integerIn(row, "assignmentId");
        QList<Json> breakdown = co_await repository.getSeriesBreakdown(assignmentId);
        // The key must be the plain decimal text of the id, because seriesCells looks it up with
        // rowText.
        series.insert(QString::number(assignmentId), breakdown);
    }
    const QString sheet = buildCompetitionResultsCsv(competition.startDate, competition.name,
        compEventTitle(event), matchTypeLabel(event.matchType), rows, series,
        usesDecimalOnly(competition, event), competition.venue);
    const QString label = event.matchNumber ? *event.matchNumber : eventTypeShortCode(event.eventType);
    co_return saveCsvExport(sheet, competition.name, label, QStringLiteral("results"));
}

// Writes one line per registration row and returns the path of the file. The field list must keep
// the order of the 19 titles in the header, since nothing else ties a value to its column.
QCoro::Task<QString> buildRegistrationCsv(
    CompetitionRepository& repository, Competition competition, CompEvent event)
{
    const QList<competition::RegistrationRow> rows
        = co_await competition::getRegistrationRows(repository, competition, event);
    const int year = competition.startDate.date().year();
    QString text = QStringLiteral("Match,Event,Gender,Category,RuleSet,Relay,Lane,BIB,Name,DOB,NRAI_ID,Club,"
                                  "District,State,Country,Mobile,"
                                  "Email,Para,Deaf\n");
    // Keeps an unset relay, lane or bib number blank, so it cannot be taken for a real 0.
    const auto number
        = [](const std::optional<int>& value) { return value ? QString::number(*value) : QString(); };
    for (const competition::RegistrationRow& row : rows) {
        const CompPlayer& p = row.player;
        const QStringList fields { event.matchNumber.value_or(QString()),
            eventTypeDisplayName(event.eventType), genderLabel(event.gender),
            registrationAgeCategory(p, year), ruleSetLabel(event.ruleSet), number(row.relayNumber),
            number(row.laneNumber), number(p.bibNumber), p.name,
            p.dob ? p.dob->date().toString(QStringLiteral("yyyy-MM-dd")) : QString(),
            p.nraiId.value_or(QString()), p.club.value_or(QString()), p.district.value_or(QString()),
            p.state.value_or(QString()), p.country.value_or(QString()), p.mobile.value_or(QString()),
            p.email.value_or(QString()), p.isPara ? QStringLiteral("Y") : QString(),
            p.isDeaf ? QStringLiteral("Y") : QString() };
        QStringList cells;
        for (const QString& field : fields) {
            cells << csvField(field);
        }
        text += cells.join(QLatin1Char(',')) + QLatin1Char('\n');
    }
    const QString path = competition::resultsFolderForExports(competition.name) + QLatin1Char('/')
        + competition::eventFileStem(event) + QStringLiteral("_Registration.csv");
    writeExportFile(path, text.toUtf8());
    co_return path;
}

QString allResultsFileName(const QString& competitionName)
{
    return plainCharacters(competitionName) + QStringLiteral("_All_Results.csv");
}

// Puts the events one after another in a single table, in the order given, with the event details
// repeated on each line. An event without rows adds nothing. Throws when the documents folder is
// unknown or cannot be created.
QCoro::Task<QString> buildResultsCsv(
    CompetitionRepository& repository, Competition competition, QList<CompEvent> events)
{
    QString text
        = QStringLiteral("Match Number,Event,Rule Set,Gender,Category,Rank,BIB,Name,Club,District,State,"
                         "Score,Decimal Score,Inner Tens,Shots,Relay,Status\n");
    for (const CompEvent& event : events) {
        const QString eventId = event.id;
        const QList<Json> rows = co_await repository.getMatchResults(eventId);
        const bool decimalOnly = usesDecimalOnly(competition, event);
        // Declared inside the event loop so that ranks start again at 1 for the next event.
        int counter = 0;
        for (const Json& row : rows) {
            // Takes the bib number from bibNumber and turns to playerBib when that is missing,
            // null or empty.
            QString bib = rowText(row, "bibNumber");
            if (bib.isEmpty()) {
                bib = rowText(row, "playerBib");
            }
            // One decimal place here, against two in the event and relay sheets. A missing total
            // is written as "0", not "0.0".
            const QString decimal = rowHas(row, "totalDecimalScore")
                ? fixed(rowNumber(row, "totalDecimalScore"), 1)
                : QStringLiteral("0");
            QString score;
            // The column count is fixed because events of both kinds share the table. In a
            // decimal-only event the decimal total therefore fills both the Score and the Decimal
            // Score column.
            if (decimalOnly) {
                score = decimal;
            } else {
                score = rowHas(row, "totalScore") ? QString::number(integerIn(row, "totalScore"))
                                                  : QStringLiteral("0");
            }
            const QStringList cells { csvField(event.matchNumber.value_or(QString())),
                csvField(eventTypeShortCode(event.eventType)), csvField(ruleSetLabel(event.ruleSet)),
                csvField(genderLabel(event.gender)), csvField(categoryLabel(event.participantCategory)),
                rankCell(row, counter), bib, csvField(rowText(row, "name")), csvField(rowText(row, "club")),
                csvField(rowText(row, "district")), csvField(rowText(row, "state")), score, decimal,
                QString::number(integerIn(row, "innerTens")), QString::number(integerIn(row, "shotsFired")),
                rowHas(row, "relayNumber") ? QString::number(integerIn(row, "relayNumber")) : QString(),
                csvField(rowText(row, "status")) };
            text += cells.join(QLatin1Char(',')) + QLatin1Char('\n');
        }
    }
    const QString documents = Paths::documents();
    if (documents.isEmpty() || !QDir().mkpath(documents)) {
        throw std::runtime_error("no documents folder");
    }
    const QString path = documents + QLatin1Char('/') + allResultsFileName(competition.name);
    writeExportFile(path, text.toUtf8());
    co_return path;
}

} // namespace tarvex::competition
