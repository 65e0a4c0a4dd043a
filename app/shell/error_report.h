#pragma once

#include "platform/json.h"
#include "shell/system_actions.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <functional>
#include <optional>

namespace tarvex::storage
{
class Database;
}

namespace tarvex::shell
{

// The target the application last saw: its model number and version label.
struct ErrorReportTarget {
    int modelIndex = 0;
    QString firmware;
};

// Where the error report's inputs come from; the caller (the target admin sheet) knows the target.
struct ErrorReportSources {
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };
    std::function<QCoro::Task<AppVersionInfo>()> version;
    std::function<QString()> platform;
    std::function<std::optional<ErrorReportTarget>()> target;
    std::function<QString()> appLog;
    // The solo zero reviews; unset, the report lists none.
    std::function<QCoro::Task<QList<Json>>()> zeroReviews;
};

struct ExportResult {
    QString path;
    QString fileName;
};

// The plain-text report a user hands to support: version and platform, the target last seen, the
// connection lines of app.log newest first and the solo zero-score reviews.
class ErrorReport
{
public:
    // Saved to Downloads as Tarvex-ErrorReport-<date>.txt, " (n)" added when taken. A failure to
    // save reaches the caller; every other failure only leaves its part empty.
    static QCoro::Task<ExportResult> generateErrorReport(ErrorReportSources sources);

    static QString buildErrorReportText(const QString& version, const QStringList& connectionLines,
        const std::optional<QString>& firmware, const QDateTime& now, const QString& platform,
        const std::optional<QString>& model, const QList<Json>& zeroRows);
    static QString errorReportFileName(const QDateTime& at);
    static QString formatZeroShotLine(const Json& row);
    static QString formatPaperInfo(const Json& row);
    static QString formatReportTimestamp(const QDateTime& at);
    static QString targetModelName(int index);
    // "linux" and the operating system's version.
    static QString platformText();
    // `zero_review_log` rows of solo shooting, newest first.
    static QList<Json> loadSoloZeroReviews(storage::Database& db);
    // The lines holding "[CONNECTION]", newest first.
    static QStringList connectionLines(const QString& appLog);
};

} // namespace tarvex::shell
