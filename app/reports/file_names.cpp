/*
 * Turns free text into names for the file system: one cleaning step serves both the competition's
 * folder and the stem of an event's files. The folder functions also create the folder on disk,
 * and report failure by throwing instead of returning an empty path.
 */
#include "reports/file_names.h"

#include "competition/competition_labels.h"
#include "platform/paths.h"

#include <QDir>
#include <QRegularExpression>

#include <stdexcept>

namespace tarvex::reports
{

QString sanitizeFileName(const QString& text)
{
    static const QRegularExpression refused(QStringLiteral(R"([<>:"/\\|?*])"));
    static const QRegularExpression blanks(QStringLiteral(R"(\s+)"));
    static const QRegularExpression underscores(QStringLiteral("_+"));
    QString safe = text;
    safe.replace(refused, QStringLiteral("_"));
    safe.replace(blanks, QStringLiteral("_"));
    // Runs last because the steps above can leave several "_" side by side: "Cup / 2026" is
    // "Cup___2026" here and becomes "Cup_2026". At most one "_" is then left at each edge, so
    // removing one is enough.
    safe.replace(underscores, QStringLiteral("_"));
    if (safe.startsWith(QLatin1Char('_'))) {
        safe.remove(0, 1);
    }
    if (safe.endsWith(QLatin1Char('_'))) {
        safe.chop(1);
    }
    return safe;
}

QString resultsFolder(const QString& competitionName)
{
    const QString documents = Paths::documents();
    if (documents.isEmpty()) {
        throw std::runtime_error("no documents folder");
    }
    const QString folder = documents + QStringLiteral("/Tarvex Results/") + sanitizeFileName(competitionName);
    // mkpath also succeeds when the folder already exists, so repeated calls for one competition
    // return the same path.
    if (!QDir().mkpath(folder)) {
        throw std::runtime_error(("cannot create " + folder).toStdString());
    }
    return folder;
}

QString resultsFolderForExports(const QString& competitionName)
{
    return resultsFolder(competitionName);
}

QString eventFileStem(const competition::CompEvent& event)
{
    return sanitizeFileName(
        event.matchNumber.value_or(event.id) + QLatin1Char('_') + competition::compEventShortLabel(event));
}

} // namespace tarvex::reports
