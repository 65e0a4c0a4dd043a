#include "competition/competition_documents.h"

#include <QDir>
#include <QRegularExpression>

#include <stdexcept>

namespace tarvex::competition
{

CompetitionDocuments::~CompetitionDocuments() = default;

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

DocumentsUnavailableError::DocumentsUnavailableError()
    : std::runtime_error(UnavailableCompetitionDocuments::unavailableText().toStdString())
{
}

QString UnavailableCompetitionDocuments::unavailableText()
{
    return QStringLiteral("PDF documents are not available yet.");
}

QCoro::Task<QString> UnavailableCompetitionDocuments::relayScoresheets(Competition, Relay, RelayGroup)
{
    throw DocumentsUnavailableError();
    co_return QString();
}

QCoro::Task<QString> UnavailableCompetitionDocuments::relayResults(
    CompEvent, Competition, Relay, QList<Json>, int, QString)
{
    throw DocumentsUnavailableError();
    co_return QString();
}

QCoro::Task<QString> UnavailableCompetitionDocuments::matchResults(Competition, CompEvent)
{
    throw DocumentsUnavailableError();
    co_return QString();
}

QCoro::Task<QByteArray> UnavailableCompetitionDocuments::relayResultsBytes(
    CompEvent, Competition, Relay, QList<Json>, int)
{
    throw DocumentsUnavailableError();
    co_return QByteArray();
}

QString cleanCompetitionName(const QString& name)
{
    QString kept;
    kept.reserve(name.size());
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        const bool asciiWord = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')
            || u == '_' || u == '-';
        if (asciiWord || c.isSpace())
            kept.append(c);
    }
    static const QRegularExpression whiteRun(QStringLiteral("\\s+"));
    return kept.replace(whiteRun, QStringLiteral("_"));
}

QString ensureResultsFolder(const QString& documentsFolder, const QString& competitionName)
{
    const QString folder
        = QDir(documentsFolder)
              .filePath(QStringLiteral("Tarvex Results/") + cleanCompetitionName(competitionName));
    if (!QDir().mkpath(folder))
        throw std::runtime_error("Cannot create folder " + folder.toStdString());
    return folder;
}

QString relayResultsFileName(const Relay& relay)
{
    return QStringLiteral("Relay_%1_Results.pdf").arg(relay.relayNumber);
}

} // namespace tarvex::competition
