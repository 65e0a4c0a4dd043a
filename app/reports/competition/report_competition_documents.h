/*
 * Declares the implementation of the competition documents interface that keeps one shared
 * repository and answers every request asynchronously. Callers await a task that yields a file
 * path, PDF bytes or a shared document; a failure comes out of the same await as an exception.
 */
#pragma once

#include "competition/competition_documents.h"

#include <memory>

namespace tarvex::competition
{
// A forward declaration is enough here because the class only holds a shared pointer to it; the
// source file that dereferences it includes the full definition.
class CompetitionRepository;
}

namespace tarvex::competition_reports
{

// The competition documents that the report kit makes; the others still answer that they are not
// available.
class ReportCompetitionDocuments final : public competition::CompetitionDocuments
{
public:
    // Throws std::invalid_argument when the pointer is null.
    explicit ReportCompetitionDocuments(std::shared_ptr<competition::CompetitionRepository> repository);

    QCoro::Task<QString> relayScoresheets(competition::Competition competition, competition::Relay relay,
        competition::RelayGroup group) override;
    // The arguments come by value so that the coroutine owns them across its suspensions.
    QCoro::Task<QString> relayResults(competition::CompEvent event, competition::Competition competition,
        competition::Relay relay, QList<Json> scoreboardRows, int relayCount, QString folder) override;
    QCoro::Task<QString> matchResults(
        competition::Competition competition, competition::CompEvent event) override;
    QCoro::Task<QString> startList(
        competition::Competition competition, competition::CompEvent event) override;
    QCoro::Task<QString> registrationList(
        competition::Competition competition, competition::CompEvent event, bool internal) override;
    QCoro::Task<QByteArray> relayResultsBytes(competition::CompEvent event,
        competition::Competition competition, competition::Relay relay, QList<Json> scoreboardRows,
        int relayCount) override;
    QCoro::Task<QString> assignedPlayers(competition::Competition competition, competition::Relay relay,
        competition::RelayGroup group) override;
    QCoro::Task<SharedDocument> scheduleDocument(
        competition::Competition competition, ScheduleRequest request) override;
    QCoro::Task<QByteArray> combinedResultsBytes(competition::CompEvent event,
        competition::Competition competition, QList<Json> rows, int relayCount) override;

private:
    // Set once by the constructor and never null afterwards, unless the object is moved from.
    std::shared_ptr<competition::CompetitionRepository> m_repository;
};

} // namespace tarvex::competition_reports
