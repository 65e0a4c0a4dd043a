#pragma once

#include <QWidget>

namespace tarvex::match_report
{

class MatchReportScreen;

// How the shots spread over the scores 10 to 0 and the twelve clock positions; in the second
// generation followed by the Velorin block.
class ReportDistributionPage : public QWidget
{
    Q_OBJECT

public:
    explicit ReportDistributionPage(MatchReportScreen& screen, QWidget* parent = nullptr);
};

} // namespace tarvex::match_report
