#pragma once

#include <QScrollArea>

namespace tarvex::match_report
{

class MatchReportScreen;

// The report's first page: the player header, the coaching card and the sections of figures.
class ReportSummaryPage : public QScrollArea
{
    Q_OBJECT

public:
    explicit ReportSummaryPage(MatchReportScreen& screen, QWidget* parent = nullptr);
};

} // namespace tarvex::match_report
