/*
 * Answers each document request with a coroutine that lends the shared competition repository to a
 * page builder and passes on what the builder returns. The builders take the repository by
 * reference, so every method first copies the shared pointer into its own coroutine frame; the
 * copy outlasts each suspension even if this object is destroyed meanwhile. relayResults alone
 * writes its file here, from the same builder call that relayResultsBytes makes without touching
 * the disk. The other methods hand back the path, bytes or shared document of their builder
 * unchanged.
 */
#include "reports/competition/report_competition_documents.h"

#include "competition/competition_repository.h"
#include "reports/competition/assigned_players_pdf.h"
#include "reports/competition/competition_pdf_support.h"
#include "reports/competition/competition_results_pdf.h"
#include "reports/competition/registration_pdf.h"
#include "reports/competition/relay_results_pdf.h"
#include "reports/competition/relay_score_sheet.h"
#include "reports/competition/schedule_pdf.h"

#include <QDir>

#include <stdexcept>

namespace tarvex::competition_reports
{

using competition::Competition;
using competition::CompEvent;
using competition::Relay;

ReportCompetitionDocuments::ReportCompetitionDocuments(
    std::shared_ptr<competition::CompetitionRepository> repository)
    : m_repository(std::move(repository))
{
    // Tests the member, since the parameter has been moved from and is already empty here. The
    // methods dereference the pointer without a check and rely on this one.
    if (!m_repository) {
        throw std::invalid_argument("the competition documents need the competition repository");
    }
}

QCoro::Task<QString> ReportCompetitionDocuments::relayScoresheets(
    Competition competition, Relay relay, competition::RelayGroup group)
{
    // The repository stays alive while the document is made.
    const std::shared_ptr<competition::CompetitionRepository> repository = m_repository;
    // Declared after the shared pointer, so it is destroyed first and its raw repository pointer
    // never outlives the repository. Awaiting inside this frame also keeps the sheet itself alive
    // until the pages are done.
    RelayScoreSheet sheet(*repository);
    co_return co_await sheet.generateRelayScoresheets(competition, relay, group);
}

QCoro::Task<QString> ReportCompetitionDocuments::relayResults(CompEvent event, Competition competition,
    Relay relay, QList<Json> scoreboardRows, int relayCount, QString folder)
{
    const std::shared_ptr<competition::CompetitionRepository> repository = m_repository;
    // The PDF is complete in memory before the disk is touched: if the builder throws, the
    // coroutine ends here and a file from an earlier run stays as it was.
    const QByteArray bytes = co_await RelayResultsPdf::buildRelayResultsPdfBytes(
        *repository, event, competition, relay, std::move(scoreboardRows), relayCount);
    // filePath only joins the names, so "/out" and "a.pdf" give "/out/a.pdf"; it neither creates
    // the folder nor checks that it exists.
    const QString path = QDir(folder).filePath(competition::relayResultsFileName(relay));
    // An exception from the write reaches the awaiting caller through the task, so a path is
    // answered only after this call has returned.
    writeReplacing(path, bytes);
    co_return path;
}

QCoro::Task<QString> ReportCompetitionDocuments::matchResults(Competition competition, CompEvent event)
{
    const std::shared_ptr<competition::CompetitionRepository> repository = m_repository;
    CompetitionResultsPdf results(*repository);
    co_return co_await results.exportResultsPdf(competition, event);
}

QCoro::Task<QString> ReportCompetitionDocuments::startList(Competition competition, CompEvent event)
{
    const std::shared_ptr<competition::CompetitionRepository> repository = m_repository;
    CompetitionResultsPdf results(*repository);
    co_return co_await results.exportStartListPdf(competition, event);
}

QCoro::Task<QString> ReportCompetitionDocuments::registrationList(
    Competition competition, CompEvent event, bool internal)
{
    const std::shared_ptr<competition::CompetitionRepository> repository = m_repository;
    co_return co_await RegistrationPdf::exportRegistrationPdf(*repository, competition, event, internal);
}

QCoro::Task<QByteArray> ReportCompetitionDocuments::relayResultsBytes(
    CompEvent event, Competition competition, Relay relay, QList<Json> scoreboardRows, int relayCount)
{
    const std::shared_ptr<competition::CompetitionRepository> repository = m_repository;
    co_return co_await RelayResultsPdf::buildRelayResultsPdfBytes(
        *repository, event, competition, relay, std::move(scoreboardRows), relayCount);
}

QCoro::Task<QString> ReportCompetitionDocuments::assignedPlayers(
    Competition competition, Relay relay, competition::RelayGroup group)
{
    const std::shared_ptr<competition::CompetitionRepository> repository = m_repository;
    co_return co_await exportAssignedPlayersPdf(*repository, competition, relay, group);
}

QCoro::Task<competition::CompetitionDocuments::SharedDocument> ReportCompetitionDocuments::scheduleDocument(
    Competition competition, ScheduleRequest request)
{
    const std::shared_ptr<competition::CompetitionRepository> repository = m_repository;
    // The request is a by-value parameter held in this frame, and this is its last use, so it can
    // be moved.
    co_return co_await SchedulePdf::buildScheduleDocument(*repository, competition, std::move(request));
}

QCoro::Task<QByteArray> ReportCompetitionDocuments::combinedResultsBytes(
    CompEvent event, Competition competition, QList<Json> rows, int relayCount)
{
    const std::shared_ptr<competition::CompetitionRepository> repository = m_repository;
    co_return co_await RelayResultsPdf::buildCombinedResultsPdfBytes(
        *repository, event, competition, std::move(rows), relayCount);
}

} // namespace tarvex::competition_reports
