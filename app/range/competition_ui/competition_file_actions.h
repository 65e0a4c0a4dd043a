#pragma once

#include "competition/competition_records.h"
#include "range/competition_ui/competition_ui_support.h"

#include <QCoroTask>
#include <QStringList>

#include <functional>

namespace tarvex::competition
{
struct EntryImportResult;
struct ScheduleImportResult;
} // namespace tarvex::competition

namespace tarvex::range::contest
{

class CompetitionPlayersScreen;

// The players screen's file actions: the entry-list import, the players file and the sample file.
QCoro::Task<> importEntryFileFlow(
    CompetitionPlayersScreen* screen, CompetitionUiServices services, competition::Competition competition);
QCoro::Task<> exportPlayersCsvFlow(
    CompetitionPlayersScreen* screen, CompetitionUiServices services, competition::Competition competition);
QCoro::Task<> saveSampleCsvFlow(QWidget* screen, CompetitionUiServices services, competition::Competition competition);

// The detail screen's Export items: the .txc file of the competition, offered through the share sheet.
QCoro::Task<> exportCompetitionFileFlow(
    QWidget* screen, CompetitionUiServices services, competition::Competition competition, bool full);
// The list's "Import .txc File": pick, import, then reload (reload is called only after a success).
QCoro::Task<> importCompetitionFileFlow(
    QWidget* screen, CompetitionUiServices services, std::function<QCoro::Task<>()> reload);

// "Import Complete" with the counts of an entry import.
void showImportSummary(QWidget* screen, const competition::EntryImportResult& result, int totalAthletes);

// The detail screen's "Re-import relay schedule CSV": pick, confirm, import, reload, report.
QCoro::Task<> reimportRelaySchedule(QWidget* screen, CompetitionUiServices services, competition::Competition competition,
    std::function<QCoro::Task<>()> reload);
// The "Import details" dialog of a schedule import with warnings or errors.
void showScheduleImportDetails(QWidget* screen, const competition::ScheduleImportResult& result);

} // namespace tarvex::range::contest
