/*
 * Collects what is known about the app, the target, its connections and zero-score shots into one
 * plain text and saves it among the downloads. generateErrorReport asks its sources one after the
 * other, each inside its own try block, so a source that throws a standard exception costs only
 * its own section. The results go to buildErrorReportText, which does the layout without reading
 * anything itself, and the finished text is written under a name made from the date.
 */
#include "shell/error_report.h"

#include "platform/app_logger.h"
#include "platform/debug_log.h"
#include "platform/download_files.h"
#include "platform/error_text.h"
#include "storage/database.h"

#include <QFileInfo>
#include <QSysInfo>

#include <algorithm>

namespace tarvex::shell
{

namespace
{

QString reportValue(const Json& value)
{
    if (value.is_null()) {
        return QString();
    }
    if (value.is_string()) {
        return value.get<QString>();
    }
    // Integers are tested before other numbers so that large 64-bit values do not lose digits in a
    // double. The double branch below prints six significant digits, so 21.456789 becomes
    // "21.4568".
    if (value.is_number_integer()) {
        return QString::number(value.get<qint64>());
    }
    if (value.is_number()) {
        return QString::number(value.get<double>());
    }
    // Booleans, arrays and objects end up here as their JSON text, for example "true".
    return QString::fromStdString(value.dump());
}

// A missing key and a stored null both give the dash, where reportValue alone would give an empty
// text. A reading of 0 is still shown as "0".
QString reportValueOrDash(const Json& row, const char* key)
{
    const Json value = row.value(key, Json());
    return value.is_null() ? QStringLiteral("—") : reportValue(value);
}

} // namespace

// Month, day and time are padded to two digits, as in "2031-04-09 08:05:07"; the year is written
// as a plain number.
QString ErrorReport::formatReportTimestamp(const QDateTime& at)
{
    return QString::number(at.date().year()) + at.toString(QStringLiteral("-MM-dd HH:mm:ss"));
}

// The name holds the date without the time, so two reports of the same day ask for the same name.
QString ErrorReport::errorReportFileName(const QDateTime& at)
{
    return QStringLiteral("Tarvex-ErrorReport-") + QString::number(at.date().year()) + at.toString(QStringLiteral("-MM-dd")) + QStringLiteral(".txt");
}

QString ErrorReport::targetModelName(int index)
{
    switch (index) {
    case 0:
        return QStringLiteral("Heritage (10m)");
    case 1:
        return QStringLiteral("10m Air");
    case 2:
        return QStringLiteral("Linden Dual (25m+50m)");
    case 3:
        return QStringLiteral("50m Rifle");
    // Takes every other index, negative ones included, so an unknown model is also shown under
    // this name.
    default:
        return QStringLiteral("Birch Score");
    }
}

QString ErrorReport::platformText()
{
    return QStringLiteral("linux ") + QSysInfo::productVersion();
}

// The mode decides which columns are read. A row with mode "Birch", stepTime 50 and stepCount 3
// gives "paper Birch · 50 step / 3 count"; a row with another mode or none gives the dash.
QString ErrorReport::formatPaperInfo(const Json& row)
{
    const QString mode = reportValue(row.value("paperMode", Json()));
    if (mode == QLatin1String("Alder")) {
        return QStringLiteral("paper Alder · ") + reportValue(row.value("paperTimeMs", Json())) + QStringLiteral(" ms");
    }
    if (mode == QLatin1String("Birch")) {
        return QStringLiteral("paper Birch · ") + reportValue(row.value("stepTime", Json())) + QStringLiteral(" step / ")
            + reportValue(row.value("stepCount", Json())) + QStringLiteral(" count");
    }
    return QStringLiteral("paper —");
}

QString ErrorReport::formatZeroShotLine(const Json& row)
{
    const Json held = row.value("heldTs", Json());
    // Milliseconds since the epoch. A row without a numeric time falls back to 0 and is therefore
    // shown with a date at the epoch.
    const qint64 heldMs = held.is_number() ? held.get<qint64>() : 0;
    // Only the number 1 marks a sighting shot. A missing value, any other number or a JSON boolean
    // is reported as a match shot.
    const bool sighting = row.value("isSighting", Json()).is_number() && row.value("isSighting", Json()).get<qint64>() == 1;
    const Json temperature = row.value("tempC", Json());
    const QStringList parts {
        formatReportTimestamp(QDateTime::fromMSecsSinceEpoch(heldMs)),
        reportValue(row.value("eventType", Json())),
        QStringLiteral("shot ") + reportValue(row.value("shotNumber", Json())) + QStringLiteral(" (")
            + (sighting ? QStringLiteral("sighting") : QStringLiteral("match")) + QLatin1Char(')'),
        reportValue(row.value("decision", Json())),
        QStringLiteral("N ") + reportValueOrDash(row, "sensorN") + QStringLiteral(" / E ") + reportValueOrDash(row, "sensorE")
            + QStringLiteral(" / S ") + reportValueOrDash(row, "sensorS") + QStringLiteral(" / W ") + reportValueOrDash(row, "sensorW"),
        (temperature.is_null() ? QStringLiteral("—") : reportValue(temperature)) + QStringLiteral("°C"),
        formatPaperInfo(row),
    };
    return parts.join(QStringLiteral(" · "));
}

// Expects connectionLines and zeroRows in the order they are to appear, since it does not sort.
// The section headings are written even when there is nothing to list, with a sentence in place of
// the entries.
QString ErrorReport::buildErrorReportText(const QString& version, const QStringList& connectionLines,
    const std::optional<QString>& firmware, const QDateTime& now, const QString& platform,
    const std::optional<QString>& model, const QList<Json>& zeroRows)
{
    QString text;
    const auto line = [&text](const QString& value) { text += value + QLatin1Char('\n'); };
    line(QStringLiteral("TARVEX ERROR REPORT — ") + formatReportTimestamp(now));
    line(QString());
    line(QStringLiteral("==== APP ===="));
    line(QStringLiteral("version: ") + version);
    line(QStringLiteral("platform: ") + platform);
    line(QString());
    line(QStringLiteral("==== TARGET ===="));
    // One known value is enough to show the target; the other then appears as a dash.
    if (!model && !firmware) {
        line(QStringLiteral("target: never connected"));
    } else {
        line(QStringLiteral("model: ") + model.value_or(QStringLiteral("—")));
        line(QStringLiteral("firmware: ") + firmware.value_or(QStringLiteral("—")));
    }
    line(QString());
    line(QStringLiteral("==== CONNECTIONS ===="));
    if (connectionLines.isEmpty()) {
        line(QStringLiteral("no connection events recorded"));
    }
    for (const QString& entry : connectionLines) {
        line(entry);
    }
    line(QString());
    line(QStringLiteral("==== ZERO SHOTS ===="));
    if (zeroRows.isEmpty()) {
        line(QStringLiteral("no zero-score events recorded"));
    }
    for (const Json& row : zeroRows) {
        line(formatZeroShotLine(row));
    }
    return text;
}

// Turns the order of the log round, so the line written last comes first in the report. The tag is
// searched for anywhere in a line, with case respected.
QStringList ErrorReport::connectionLines(const QString& appLog)
{
    QStringList lines = appLog.split(QLatin1Char('\n')).filter(QStringLiteral("[CONNECTION]"));
    std::reverse(lines.begin(), lines.end());
    return lines;
}

QList<Json> ErrorReport::loadSoloZeroReviews(storage::Database& db)
{
    // Latest first, and for rows held at the same millisecond the higher id first, so the order
    // does not vary between reports.
    return db.rawQuery(QStringLiteral("SELECT * FROM zero_review_log WHERE mode = 'solo' ORDER BY heldTs DESC, id DESC"));
}

// Takes the sources by value, so the coroutine frame owns the callbacks across its waits and can
// fill in the missing ones without changing the caller's.
QCoro::Task<ExportResult> ErrorReport::generateErrorReport(ErrorReportSources sources)
{
    if (!sources.version) {
        // Without a version source the desktop's own actions tell it.
        sources.version = []() -> QCoro::Task<AppVersionInfo> { co_return co_await makeDesktopSystemActions()->appVersion(); };
    }
    if (!sources.appLog) {
        sources.appLog = [] { return AppLogger::readAppLog(); };
    }
    // Read once, so the heading and the file name carry the same moment even if the sources take
    // long or midnight passes.
    const QDateTime now = sources.clock();
    QString version = QStringLiteral("unknown");
    try {
        version = (co_await sources.version()).text();
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("[ErrorReport] package info unavailable: ") + errorText(e));
    }
    QString platform = QStringLiteral("unknown");
    try {
        platform = sources.platform ? sources.platform() : platformText();
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("[ErrorReport] platform info unavailable: ") + errorText(e));
        platform = QStringLiteral("unknown");
    }
    std::optional<QString> model;
    std::optional<QString> firmware;
    try {
        if (sources.target) {
            // An empty answer leaves model and firmware unset, which the report shows as never
            // connected. A target source that is not set or throws before answering ends the same
            // way.
            if (const std::optional<ErrorReportTarget> target = sources.target()) {
                model = targetModelName(target->modelIndex);
                firmware = target->firmware;
            }
        }
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("[ErrorReport] device info unavailable: ") + errorText(e));
    }
    QStringList connections;
    try {
        connections = connectionLines(sources.appLog ? sources.appLog() : QString());
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("[ErrorReport] app log unavailable: ") + errorText(e));
    }
    QList<Json> zeroRows;
    try {
        if (sources.zeroReviews) {
            zeroRows = co_await sources.zeroReviews();
        }
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("[ErrorReport] zero_shot_log unavailable: ") + errorText(e));
    }
    const QString text = buildErrorReportText(version, connections, firmware, now, platform, model, zeroRows);
    const QString fileName = errorReportFileName(now);
    // Outside the try blocks: without a file there is no result to return, so an exception from
    // the write reaches the caller.
    const QString path = writeBytesToDownloads(text.toUtf8(), fileName);
    co_return ExportResult { path, fileName };
}

} // namespace tarvex::shell
