#pragma once

#include "analysis/coaching/coaching_input.h"
#include "analysis/session_analysis.h"
#include "analysis/ui/analysis_screen.h"

#include <QCoroTask>

#include <memory>

class QGridLayout;
class QVBoxLayout;

namespace tarvex::analysis
{

class MentorixService;

// The player's own analysis, opened from the profile: summary grid, the sessions by category and the
// analysis sections with the coach's cross-session summary.
class PlayerAnalysisScreen : public AnalysisScreen
{
    Q_OBJECT

public:
    PlayerAnalysisScreen(const players::Player& player, AnalysisModeFilter modeFilter,
        AnalysisScreenServices services, QWidget* parent = nullptr);

    // Columns of the summary grid for the window's width.
    int summaryColumns() const { return m_columns; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool decimalDisplay() const override;
    QCoro::Task<> prepareLoad() override;
    QCoro::Task<std::function<void()>> analyse(
        const QList<SessionAnalysis>& sessions, bool useDecimal) override;
    void rebuild() override;
    void buildContent(QVBoxLayout* column) override;

private:
    QCoro::Task<> openSession(QString sessionId);
    QCoro::Task<> exportComparison(QList<SessionAnalysis> chosen) override;
    QCoro::Task<> exportReport() override;
    QWidget* buildSummaryGrid();
    QWidget* buildSessionGroups();
    int columnsForWidth() const;

    int m_columns = 3;
    // The coach the running load initialised, or none when it could not be.
    std::shared_ptr<MentorixService> m_coachService;
    std::optional<InstantAnalysis> m_coach;
};

} // namespace tarvex::analysis
