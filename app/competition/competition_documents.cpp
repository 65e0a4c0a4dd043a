/*
 * Gives the document operations a default body that raises DocumentsUnavailableError, and turns
 * competition names into file and folder names. A subclass overrides the operations it can carry
 * out. The folder functions clean the name first, refuse one that leaves nothing, then create the
 * path under the documents folder; the variants without "In" take that folder from
 * Paths::documents(). Two cleaning rules are in use: sanitizeFileName replaces what file systems
 * refuse, while plainCharacters drops whatever is outside a small ASCII set.
 */
#include "competition/competition_documents.h"

#include "platform/paths.h"

#include <QDir>
#include <QRegularExpression>

#include <stdexcept>

namespace tarvex::competition
{

CompetitionDocuments::~CompetitionDocuments() = default;

QCoro::Task<QString> CompetitionDocuments::relayScoresheets(Competition, Relay, RelayGroup)
{
    // The co_return after the throw makes this body a coroutine, so the error travels in the task
    // and surfaces where the caller awaits it, not at the call itself. The operations below rely
    // on the same pattern.
    throw DocumentsUnavailableError();
    co_return QString();
}

QCoro::Task<QString> CompetitionDocuments::relayResults(
    CompEvent, Competition, Relay, QList<Json>, int, QString)
{
    throw DocumentsUnavailableError();
    co_return QString();
}

QCoro::Task<QString> CompetitionDocuments::matchResults(Competition, CompEvent)
{
    throw DocumentsUnavailableError();
    co_return QString();
}

QCoro::Task<QString> CompetitionDocuments::registrationList(Competition, CompEvent, bool)
{
    throw DocumentsUnavailableError();
    co_return QString();
}

QCoro::Task<QString> CompetitionDocuments::startList(Competition, CompEvent)
{
    throw DocumentsUnavailableError();
    co_return QString();
}

QCoro::Task<QByteArray> CompetitionDocuments::relayResultsBytes(
    CompEvent, Competition, Relay, QList<Json>, int)
{
    throw DocumentsUnavailableError();
    co_return QByteArray();
}

QCoro::Task<QByteArray> CompetitionDocuments::combinedResultsBytes(CompEvent, Competition, QList<Json>, int)
{
    throw DocumentsUnavailableError();
    co_return QByteArray();
}

QCoro::Task<QString> CompetitionDocuments::assignedPlayers(Competition, Relay, RelayGroup)
{
    throw DocumentsUnavailableError();
    co_return QString();
}

QCoro::Task<CompetitionDocuments::SharedDocument> CompetitionDocuments::scheduleDocument(
    Competition, ScheduleRequest)
{
    throw DocumentsUnavailableError();
    co_return SharedDocument {};
}

QString documentsUnavailableText()
{
    return QStringLiteral("PDF documents are not available yet.");
}

DocumentsUnavailableError::DocumentsUnavailableError()
    : std::runtime_error(documentsUnavailableText().toStdString())
{
}

QString sanitizeFileName(const QString& text)
{
    static const QRegularExpression refused(QStringLiteral(R"([<>:"/\\|?*])"));
    static const QRegularExpression blanks(QStringLiteral(R"(\s+)"));
    static const QRegularExpression underscores(QStringLiteral("_+"));
    QString safe = text;
    // The order matters: refused characters and blanks both turn into "_" before runs collapse,
    // and the edges are trimmed last. " ..Cup: A/B?" becomes "_..Cup__A_B_", then "_..Cup_A_B_",
    // then "Cup_A_B".
    safe.replace(refused, QStringLiteral("_"));
    safe.replace(blanks, QStringLiteral("_"));
    safe.replace(underscores, QStringLiteral("_"));
    // A leading dot hides the file or folder in a file manager (and "../x" would read as a step
    // up): the name starts at its first visible character.
    static const QRegularExpression hiddenStart(QStringLiteral(R"(^[._]+)"));
    safe.remove(hiddenStart);
    // Runs are already collapsed, so at most one "_" can stand at the end.
    if (safe.endsWith(QLatin1Char('_'))) {
        safe.chop(1);
    }
    return safe;
}

QString plainCharacters(const QString& text)
{
    // Only these survive, so no separator, dot or control character can reach a path.
    static const QRegularExpression refused(QStringLiteral(R"([^A-Za-z0-9_\s-])"));
    return QString(text).remove(refused);
}

QString sanitizeName(const QString& text)
{
    // Each space maps to its own "_": two spaces give "__" here, but a single "_" in
    // plainFileStem.
    return plainCharacters(text).replace(QLatin1Char(' '), QLatin1Char('_'));
}

QString plainFileStem(const QString& text)
{
    static const QRegularExpression blanks(QStringLiteral(R"(\s+)"));
    return plainCharacters(text).replace(blanks, QStringLiteral("_"));
}

QString resultsFolderIn(const QString& documentsFolder, const QString& competitionName)
{
    if (documentsFolder.isEmpty()) {
        throw std::runtime_error("no documents folder");
    }
    const QString name = sanitizeFileName(competitionName);
    // A name of dots alone would name the folder above or the results folder itself.
    if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral("..")) {
        throw std::runtime_error(("no folder name in " + competitionName).toStdString());
    }
    const QString folder = documentsFolder + QStringLiteral("/Tarvex Results/") + name;
    // mkpath also succeeds when the folder is there already, so repeated calls give the same path.
    if (!QDir().mkpath(folder)) {
        throw std::runtime_error(("cannot create " + folder).toStdString());
    }
    return folder;
}

QString resultsFolder(const QString& competitionName)
{
    return resultsFolderIn(Paths::documents(), competitionName);
}

QString relayReportsFolderIn(const QString& documentsFolder, const QString& competitionName)
{
    if (documentsFolder.isEmpty()) {
        throw std::runtime_error("no documents folder");
    }
    // No dot or separator survives plainFileStem, so an empty name is the one case left to refuse.
    const QString name = plainFileStem(competitionName);
    if (name.isEmpty()) {
        throw std::runtime_error(("no folder name in " + competitionName).toStdString());
    }
    const QString folder = documentsFolder + QStringLiteral("/Tarvex Results/") + name;
    if (!QDir().mkpath(folder)) {
        throw std::runtime_error(("cannot create " + folder).toStdString());
    }
    return folder;
}

QString relayReportsFolder(const QString& competitionName)
{
    return relayReportsFolderIn(Paths::documents(), competitionName);
}

QString relayResultsFileName(const Relay& relay)
{
    return QStringLiteral("Relay_%1_Results.pdf").arg(relay.relayNumber);
}

} // namespace tarvex::competition
