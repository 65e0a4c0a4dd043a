/*
 * Turns one relay's results into a PDF and passes it to the system's share function. The document
 * service produces the bytes, the name is built from competition, event type and relay number, and
 * the bytes go to disk because sharing takes a path.
 */
#include "range/competition_ui/relay_results_share.h"
#include "platform/exported_file.h"

#include "competition/competition_documents.h"
#include "competition/competition_labels.h"
#include "competition/file_names.h"
#include "shell/system_actions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <stdexcept>

namespace tarvex::range::contest
{

// The arg() call binds tighter than the plus signs, so a "%1" inside the competition name is left
// alone.
QString relayResultsShareName(const competition::Competition& competition, const competition::CompEvent& event, const competition::Relay& relay)
{
    // A name from an imported file must not steer where the copy goes.
    return competition::sanitizeFileName(competition.name) + QLatin1Char('_')
        + competition::eventTypeShortCode(event.eventType) + QStringLiteral("_Relay%1_Results.pdf").arg(relay.relayNumber);
}

void shareDocumentBytes(shell::SystemActions& actions, const QByteArray& bytes, const QString& fileName)
{
    // Owns the folder: its destructor removes the copy, also when writing or sharing throws.
    QTemporaryDir folder;
    if (!folder.isValid()) {
        throw std::runtime_error("No temporary folder for the document");
    }
    const QString path = QDir(folder.path()).filePath(fileName);
    writeExportedFile(path, bytes);
    actions.share(path, fileName);
}

QCoro::Task<> shareRelayResultsPdf(competition::CompetitionDocuments& documents, shell::SystemActions& actions,
    competition::CompEvent event, competition::Competition competition, competition::Relay relay, QList<Json> scoreboardRows, int relayCount)
{
    // The records are taken by value so they survive this suspension; both references must outlive
    // the task.
    const QByteArray bytes = co_await documents.relayResultsBytes(
        event, competition, relay, std::move(scoreboardRows), relayCount);
    shareDocumentBytes(actions, bytes, relayResultsShareName(competition, event, relay));
}

} // namespace tarvex::range::contest
