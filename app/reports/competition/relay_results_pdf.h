#pragma once

#include "competition/competition_records.h"
#include "platform/json.h"
#include "pdf/pdf_elements.h"

#include <QByteArray>
#include <QHash>
#include <QList>

#include <optional>
#include <utility>

#include <QCoroTask>

namespace tarvex::competition
{
class CompetitionRepository;
}

namespace tarvex::competition_reports
{

// Assignment id to its series entries (getSeriesBreakdown), in series order.
using SeriesMap = QHash<qint64, QList<Json>>;
// Rank 0 marks a DNS or DNF row.
using RankedRow = std::pair<int, Json>;

// The results sheet of one relay and the pages of the combined results of several; the rank rule,
// the signature block and the red banner of results that are not final.
namespace RelayResultsPdf
{

// Ranks in the order given; DNS and DNF rows get 0 and leave the count alone.
QList<RankedRow> rankResults(const QList<Json>& rows);
// Whether an unranked row still has a score to print: a shooter who did not finish keeps the
// shots fired before stopping, and the document shows them beside the status.
bool hasFiredScore(const Json& row);

// The series columns of a table when nothing was fired.
int plannedSeriesCount(training::EventType eventType, training::MatchMode matchType);

pdf::PdfElementPtr signatureBlock(const competition::Competition& competition);
pdf::PdfElementPtr buildIntermediateBanner(const QString& line);

pdf::PdfElementPtr relayResultsTable(const QList<Json>& rows, const SeriesMap& series,
    const competition::CompEvent& event, const competition::Competition& competition, bool byLane,
    bool withRelay);

pdf::PdfElementPtr relayResultsHeader(const competition::CompEvent& event,
    const competition::Competition& competition, const std::optional<QByteArray>& logo,
    const competition::Relay& relay, int relayCount);
pdf::PdfElementPtr combinedResultsHeader(const competition::CompEvent& event,
    const competition::Competition& competition, const std::optional<QByteArray>& logo, int relayCount,
    const QList<Json>& rows);
QList<pdf::PdfElementPtr> combinedResultsBody(const QList<Json>& rows, const SeriesMap& series,
    const competition::CompEvent& event, const competition::Competition& competition);

// One read of the series per row that has an assignment id.
QCoro::Task<SeriesMap> loadSeriesMap(competition::CompetitionRepository& repository, QList<Json> rows);

QCoro::Task<QByteArray> buildRelayResultsPdfBytes(competition::CompetitionRepository& repository,
    competition::CompEvent event, competition::Competition competition, competition::Relay relay,
    QList<Json> rows, int relayCount);
QCoro::Task<QByteArray> buildCombinedResultsPdfBytes(competition::CompetitionRepository& repository,
    competition::CompEvent event, competition::Competition competition, QList<Json> rows, int relayCount);

} // namespace RelayResultsPdf

} // namespace tarvex::competition_reports
