#pragma once

#include "analysis/coaching/coaching_input.h"
#include "analysis/session_analysis.h"
#include "players/player.h"
#include "shell/system_actions.h"

#include <QSet>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <memory>
#include <optional>

class QGridLayout;
class QVBoxLayout;

namespace tarvex::analysis
{

// The player's own analysis, opened from the profile: summary grid, the sessions by category and the
// analysis sections with the coach's cross-session summary.
class PlayerAnalysisScreen : public QWidget
{
    Q_OBJECT

public:
    PlayerAnalysisScreen(const players::Player& player, AnalysisModeFilter modeFilter, QWidget* parent = nullptr);

    const players::Player& player() const { return m_player; }
    bool isLoading() const { return m_loading; }
    std::optional<QString> error() const { return m_error; }
    const QList<SessionAnalysis>& sessions() const { return m_sessions; }
    // Columns of the summary grid for the window's width.
    int summaryColumns() const { return m_columns; }

    void setModeFilter(AnalysisModeFilter filter);
    void setPeriod(AnalysisPeriod period);
    // Kept for the next load under the custom period; loads nothing itself.
    void setCustomRange(const shell::DateRange& range);
    const std::optional<shell::DateRange>& customRange() const { return m_customRange; }
    void reload();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QCoro::Task<> load();
    QCoro::Task<> openSession(QString sessionId);
    QCoro::Task<> exportComparison(QList<SessionAnalysis> chosen);
    QCoro::Task<> exportReport();
    void rebuild();
    void buildContent(QVBoxLayout* column);
    QWidget* buildSummaryGrid();
    QWidget* buildSessionGroups();
    bool decimalDisplay() const;
    int columnsForWidth() const;

    players::Player m_player;
    AnalysisPeriod m_period = AnalysisPeriod::allTime;
    std::optional<shell::DateRange> m_customRange;
    AnalysisModeFilter m_modeFilter = AnalysisModeFilter::all;
    bool m_loading = true;
    std::optional<QString> m_error;
    int m_loadNumber = 0;
    int m_columns = 3;
    QList<SessionAnalysis> m_sessions;
    std::optional<AnalysisSummary> m_summary;
    SeriesPositionStats m_positions;
    std::optional<InstantAnalysis> m_coach;
    std::shared_ptr<QSet<QString>> m_compareSelection = std::make_shared<QSet<QString>>();
    QWidget* m_export = nullptr;
    QWidget* m_body = nullptr;
    QVBoxLayout* m_bodyLayout = nullptr;
};

} // namespace tarvex::analysis
