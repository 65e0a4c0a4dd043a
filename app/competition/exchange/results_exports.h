#pragma once

#include "competition/competition_records.h"
#include "platform/json.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace tarvex::competition
{

class CompetitionRepository;

// The fields of a result or roster row: present when there and not null; a number 0 and a text
// empty when missing (a whole number reads as its digits).
bool rowHas(const Json& row, const char* key);
double rowNumber(const Json& row, const char* key);
QString rowText(const Json& row, const char* key);

// A text field of the competition's CSV sheets: formula-guarded, then quoted when it holds a
// comma, a double quote or a line feed.
QString csvField(const QString& value);
QString twoDigits(int value);

// Whether the match shows decimal totals only: ISSF 10 m air rifle with decimal scoring on.
bool usesDecimalOnly(const Competition& competition, const CompEvent& event);

// The age labels of the sheets ("Competition Results"); empty without a readable date.
QString ageCategoryLabel(const QString& dob, int referenceYear);
// The registration list's: para, deaf, "Senior" without a date, else the sheets' table.
QString registrationAgeCategory(const CompPlayer& player, int referenceYear);
// The results view's filter labels; empty without a readable date or a birth after the year.
QString resultsAgeCategory(const std::optional<QString>& dob, int referenceYear);
// The results view's label of a result row's "dob" in the competition's start year.
QString ageCategoryOptions(const Competition& competition, const Json& dob);

// Series of each assignment (by assignment id as text), as getSeriesBreakdown gives them.
using SeriesMap = QHash<QString, QList<Json>>;

QString buildCompetitionResultsCsv(const QDateTime& competitionDate, const QString& competitionName,
    const QString& eventLine, const QString& matchTypeLabel, const QList<Json>& rows, const SeriesMap& series,
    bool decimalOnly, const std::optional<QString>& venue = std::nullopt);
QString buildRelayResultsCsv(const QString& competitionName, const QString& eventLine,
    const QString& matchTypeLabel, int relayNumber, const QList<Json>& rows, const SeriesMap& series,
    int totalRelays, bool decimalOnly, const std::optional<QString>& venue = std::nullopt);

// HOME/Downloads/Tarvex when HOME/Downloads exists, else documents/Tarvex_Exports, else the
// documents folder; none when even that is unknown.
std::optional<QString> csvExportFolder();
// Writes the byte-order mark and the sheet into the export folder; the file's path. Throws
// std::runtime_error when no folder is found or the write fails.
QString saveCsvExport(const QString& sheet, const QString& competitionName, const QString& label,
    const QString& kind, const QDate& today = QDate::currentDate());
// The "Competition Results" sheet of one event, saved with saveCsvExport under its label.
QCoro::Task<QString> exportMatchResultsCsv(
    CompetitionRepository& repository, Competition competition, CompEvent event);

// The registration list of the event in the competition's results folder; its path. Throws on a
// file failure.
QCoro::Task<QString> buildRegistrationCsv(
    CompetitionRepository& repository, Competition competition, CompEvent event);
// The all-results list in the documents folder; its path. Throws on a file failure.
QCoro::Task<QString> buildResultsCsv(
    CompetitionRepository& repository, Competition competition, QList<CompEvent> events);
QString allResultsFileName(const QString& competitionName);

// Writes the bytes, replacing the file; throws std::runtime_error with the reason.
void writeExportFile(const QString& path, const QByteArray& bytes);

} // namespace tarvex::competition
