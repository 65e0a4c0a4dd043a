#pragma once

#include "competition/competition_records.h"
#include "platform/json.h"

#include <QCoroTask>
#include <QList>

namespace tarvex::shell
{
class SystemActions;
}

namespace tarvex::competition
{
class CompetitionDocuments;
} // namespace tarvex::competition

namespace tarvex::range::contest
{

// "<name>_<code>_Relay<n>_Results.pdf" with the competition name made safe as a file name.
QString relayResultsShareName(const competition::Competition& competition, const competition::CompEvent& event, const competition::Relay& relay);

// Writes the document into a private temporary folder under the name and hands it to the share
// sheet; failures reach the caller.
void shareDocumentBytes(shell::SystemActions& actions, const QByteArray& bytes, const QString& fileName);

// Builds one relay's results document and hands it to the share sheet; failures reach the caller.
QCoro::Task<> shareRelayResultsPdf(competition::CompetitionDocuments& documents, shell::SystemActions& actions,
    competition::CompEvent event, competition::Competition competition, competition::Relay relay, QList<Json> scoreboardRows, int relayCount);

} // namespace tarvex::range::contest
