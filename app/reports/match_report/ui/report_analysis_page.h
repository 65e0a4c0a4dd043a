#pragma once

#include <QWidget>

namespace tarvex::match_report
{

class MatchReportScreen;

// The whole session on one target beside the "Shot Analysis" figures; the second generation adds the
// zoom chips, "Auto" and the analysis switch.
class ReportAnalysisPage : public QWidget
{
    Q_OBJECT

public:
    explicit ReportAnalysisPage(MatchReportScreen& screen, QWidget* parent = nullptr);
};

} // namespace tarvex::match_report
