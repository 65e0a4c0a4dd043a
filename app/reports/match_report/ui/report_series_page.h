#pragma once

#include <QList>
#include <QWidget>

namespace tarvex::match_report
{

class MatchReportScreen;

// One or two series of the report as cards: header with the total, the series' target and its shot table.
class ReportSeriesPage : public QWidget
{
    Q_OBJECT

public:
    // places: the series' places in the session's list.
    ReportSeriesPage(MatchReportScreen& screen, const QList<int>& places, QWidget* parent = nullptr);
};

} // namespace tarvex::match_report
