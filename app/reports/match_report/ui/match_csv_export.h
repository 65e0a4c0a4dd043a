#pragma once

#include "reports/match_report/match_csv.h"

#include <QCoroTask>
#include <QPointer>

namespace tarvex::match_report
{

class MatchReportScreen;

// The CSV inputs of the report as its generation fills them.
MatchCsvInputs matchCsvInputsOf(const MatchReportScreen& screen);
// The file name of the report's CSV.
QString matchCsvFileNameOf(const MatchReportScreen& screen);

// The report's "Export CSV" / "CSV data" action: a progress snack bar, the file, then the
// generation's dialog, or the error's snack bar. Never raises.
QCoro::Task<> exportMatchCsv(QPointer<MatchReportScreen> screen);

} // namespace tarvex::match_report
