#pragma once

#include "competition/competition_records.h"
#include "platform/json.h"

#include <QString>

#include <optional>

#include <QCoroTask>

namespace tarvex::competition
{
class CompetitionRepository;
}

namespace tarvex::competition_reports
{

struct RelayProgress {
    int total = 0;
    int completed = 0;
};

// The results of one match over all of its relays: final with medal rows once every relay of the
// match's relay group is completed, intermediate before.
class CompetitionResultsPdf
{
public:
    explicit CompetitionResultsPdf(competition::CompetitionRepository& repository);

    // Writes "<matchNumber>_<short label>.pdf" into the competition's results folder.
    QCoro::Task<QString> exportResultsPdf(competition::Competition competition, competition::CompEvent event);
    // Writes "<matchNumber>_<short label>_StartList.pdf" into the competition's results folder.
    QCoro::Task<QString> exportStartListPdf(
        competition::Competition competition, competition::CompEvent event);
    // The progress of the first relay group of the match's event type; none without one.
    QCoro::Task<std::optional<RelayProgress>> relayGroupProgressForEvent(competition::CompEvent event);

private:
    competition::CompetitionRepository* m_repository;
};

// The match number, else the short label: it names the document and the share texts.
QString matchLabel(const competition::CompEvent& event);

// The start list's cells of a roster row: the age category of the birth year ("—" without one),
// where the player shoots, and the score so far.
QString startListCategory(const Json& row, int referenceYear);
QString startListStatus(const Json& row);
QString startListScore(const Json& row, bool decimalMode);

} // namespace tarvex::competition_reports
