/*
 * Turns a finished match into CSV text, names the file and saves it. matchCsvContent() builds the
 * text in memory, matchCsvFileName() gives the name, and saveMatchCsvFile() takes both and writes
 * to Downloads or to the folder exportDirectory() picks. The time formatters and the file stem are
 * open to other code as well, so changing them can change more than the CSV. Nothing is kept
 * between calls.
 */
#include "reports/match_report/match_csv.h"
#include "platform/exported_file.h"

#include "platform/app_logger.h"
#include "platform/csv_field.h"
#include "platform/download_files.h"
#include "platform/paths.h"
#include "competition/file_names.h"
#include "reports/match_report/report_figures.h"
#include "solo/views/shot_clock.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

namespace tarvex::match_report
{

namespace
{

// Pads to two digits, so 7 becomes "07"; longer numbers are not cut.
QString csvTwoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QString csvBool(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString csvMinutes(std::chrono::milliseconds value)
{
    return formatMinutesSeconds(std::chrono::duration_cast<std::chrono::microseconds>(value));
}

// Spaces become underscores before the sanitizer sees the text, so the words of a name stay apart:
// "Ab Cd" goes in as "Ab_Cd".
QString fileNamePart(const QString& text)
{
    QString part = text;
    part.replace(QLatin1Char(' '), QLatin1Char('_'));
    return competition::sanitizeFileName(part);
}

void csvLog(const QString& line)
{
    AppLogger::log(line, QStringLiteral("MatchCsv"));
}

} // namespace

// Minutes are not carried into hours and fractions of a second are dropped: 75 minutes 5.9 seconds
// gives "75:05".
QString formatMinutesSeconds(std::chrono::microseconds duration)
{
    const qint64 micros = duration.count();
    const qint64 minutes = micros / 60'000'000;
    const qint64 seconds = (micros / 1'000'000) % 60;
    return QString::number(minutes) + QLatin1Char(':') + csvTwoDigits(static_cast<int>(std::abs(seconds)));
}

// Uses the machine's time zone and is put together by hand, so the result does not depend on the
// locale: "2025-03-07 10:00:00".
QString formatReportTimestamp(const QDateTime& time)
{
    const QDateTime local = time.toLocalTime();
    const QDate date = local.date();
    const QTime clock = local.time();
    return QString::number(date.year()) + QLatin1Char('-') + csvTwoDigits(date.month()) + QLatin1Char('-')
        + csvTwoDigits(date.day()) + QLatin1Char(' ') + csvTwoDigits(clock.hour()) + QLatin1Char(':')
        + csvTwoDigits(clock.minute()) + QLatin1Char(':') + csvTwoDigits(clock.second());
}

// Writes a block of label and value lines, an empty line, then a table with one row per shot. Text
// that comes from outside passes through guardCsvCell; the other values are numbers, times and
// fixed words.
QString matchCsvContent(const MatchCsvInputs& inputs)
{
    QString text;
    const auto line = [&text](const QString& content) { text += content + QLatin1Char('\n'); };
    line(QStringLiteral("Match Information"));
    line(QStringLiteral("Date,") + formatReportTimestamp(inputs.sessionDate));
    line(QStringLiteral("Match Type,") + guardCsvCell(inputs.matchTypeLabel));
    line(QStringLiteral("Player Name,") + guardCsvCell(inputs.playerName));
    line(QStringLiteral("Player Category,") + guardCsvCell(inputs.categoryText));
    line(QStringLiteral("Match Duration,") + csvMinutes(inputs.matchDuration));
    line(QStringLiteral("Required Shots,") + QString::number(inputs.requiredShots));
    line(QStringLiteral("Prep Time Included,") + csvBool(inputs.prepTimeIncluded));
    line(QStringLiteral("Sighting Time Included,") + csvBool(inputs.sightingTimeIncluded));
    line(QStringLiteral("Prep Time,") + csvMinutes(inputs.prepTime));
    line(QStringLiteral("Sighting Time,") + csvMinutes(inputs.sightingTime));
    line(QString());
    line(QStringLiteral(
        "Series,Shot Number,Score,Decimal Score,X,Y,Clock Position,Timestamp,Time from Start"));
    const qint64 startMs = inputs.sessionDate.toMSecsSinceEpoch();
    // Numbers start at 1, and shot numbers start again in each series. An empty series adds no row
    // but keeps its number, so the table can go from series 1 to 3.
    for (qsizetype s = 0; s < inputs.series.size(); ++s) {
        const QList<training::Shot>& shots = inputs.series[s].shots;
        for (qsizetype i = 0; i < shots.size(); ++i) {
            const training::Shot& shot = shots[i];
            // A difference of absolute times, so the time zone plays no part: a start at 10:00:00
            // and a shot at 10:01:05 give 65,000 ms, written as "1:05".
            const auto fromStart = std::chrono::milliseconds(shot.timestamp.toMSecsSinceEpoch() - startMs);
            // The nine cells must stay in the order of the header line above.
            line(QStringList { QString::number(s + 1), QString::number(i + 1), QString::number(shot.score),
                plainNumber(shot.decimalScore), plainNumber(shot.x), plainNumber(shot.y),
                QString::number(solo::shotClockHour(shot.x, shot.y)), formatReportTimestamp(shot.timestamp),
                csvMinutes(fromStart) }
                     .join(QLatin1Char(',')));
        }
    }
    return text;
}

QString matchCsvFileName(const QString& playerName, const QString& categoryCode,
    const QString& matchTypeLabel, const QDateTime& sessionDate)
{
    return reportFileStem(playerName, categoryCode, matchTypeLabel, sessionDate) + QStringLiteral(".csv");
}

QString reportFileStem(const QString& playerName, const QString& categoryCode, const QString& matchTypeLabel,
    const QDateTime& sessionDate)
{
    const QDate date = sessionDate.toLocalTime().date();
    QStringList parts { fileNamePart(playerName) };
    const QString category = fileNamePart(categoryCode);
    // An empty category is left out, which avoids two hyphens in a row.
    if (!category.isEmpty()) {
        parts.append(category);
    }
    parts.append(fileNamePart(matchTypeLabel));
    // Day, month and year without padding: 7 March 2025 gives "732025".
    parts.append(QString::number(date.day()) + QString::number(date.month()) + QString::number(date.year()));
    return parts.join(QLatin1Char('-'));
}

// Prefers a subfolder of an existing Downloads in HOME, then one in the documents folder. If the
// chosen folder cannot be made, the documents folder itself serves, and without that the result is
// empty and the caller must handle it.
std::optional<QString> exportDirectory()
{
    const QString documents = Paths::applicationDocuments();
    const QByteArray home = qgetenv("HOME");
    QString folder;
    if (!home.isEmpty() && QDir(QString::fromLocal8Bit(home) + QStringLiteral("/Downloads")).exists()) {
        folder = QString::fromLocal8Bit(home) + QStringLiteral("/Downloads/Tarvex");
    } else {
        folder = documents + QStringLiteral("/Tarvex_Exports");
    }
    if (QDir().mkpath(folder)) {
        return folder;
    }
    csvLog(QStringLiteral("Error creating export directory: could not create ") + folder);
    // The empty check matters because QDir takes an empty path as the current directory, which
    // would pass as existing.
    if (!documents.isEmpty() && QDir(documents).exists()) {
        return documents;
    }
    return std::nullopt;
}

QString saveMatchCsvFile(const QString& text, const QString& fileName, bool secondGeneration)
{
    // The UTF-8 byte order mark, which lets spreadsheet programs recognise the encoding. It is
    // added before the branch, so both ways of saving include it.
    QByteArray bytes("\xEF\xBB\xBF");
    bytes += text.toUtf8();
    try {
        QString path;
        if (secondGeneration) {
            // The path is taken from the result and not built from fileName, because a name clash
            // can change it.
            path = writeBytesToDownloads(bytes, fileName);
        } else {
            const std::optional<QString> folder = exportDirectory();
            if (!folder) {
                // Thrown inside the try block, so a missing folder is logged below like any failed
                // write.
                throw std::runtime_error("Could not find a suitable directory to save file");
            }
            path = *folder + QLatin1Char('/') + fileName;
            writeExportedFile(path, bytes);
        }
        csvLog(QStringLiteral("CSV file saved to: ") + path);
        return path;
    } catch (const std::exception& error) {
        csvLog(QStringLiteral("Error saving CSV file: ") + QString::fromStdString(error.what()));
        // Rethrows the same exception after logging, so the caller still learns of the failure and
        // its type.
        throw;
    }
}

} // namespace tarvex::match_report
