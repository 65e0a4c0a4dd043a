#pragma once

#include "analysis/biometric_trend.h"
#include "analysis/session_analysis.h"
#include "players/player.h"
#include "shell/system_actions.h"

#include <QDate>
#include <QSet>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <memory>
#include <optional>

class QVBoxLayout;

namespace tarvex::analysis
{

// One player's stored sessions as figures and lists, narrowed by a period and a mode group.
class MatchAnalysisScreen : public QWidget
{
    Q_OBJECT

public:
    MatchAnalysisScreen(const players::Player& player, AnalysisModeFilter modeFilter, QWidget* parent = nullptr);

    const players::Player& player() const { return m_player; }
    bool isLoading() const { return m_loading; }
    std::optional<QString> error() const { return m_error; }
    const QList<SessionAnalysis>& sessions() const { return m_sessions; }
    const BiometricTrend& biometrics() const { return m_biometrics; }
    AnalysisModeFilter modeFilter() const { return m_modeFilter; }
    AnalysisPeriod period() const { return m_period; }

    void setModeFilter(AnalysisModeFilter filter);
    void setPeriod(AnalysisPeriod period);
    // Kept for the next load under the custom period; loads nothing itself.
    void setCustomRange(const shell::DateRange& range);
    const std::optional<shell::DateRange>& customRange() const { return m_customRange; }
    // Runs a load; a load started later wins over any still running.
    void reload();
    // "Export PDF Report": the chart pictures and figures to the document builder, the file into Downloads.
    QCoro::Task<> exportReport();
    QCoro::Task<> exportComparison(QList<SessionAnalysis> chosen);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QCoro::Task<> load();
    QCoro::Task<> openSession(QString sessionId);
    QCoro::Task<> showAllSessions();
    void rebuild();
    void buildContent(QVBoxLayout* column);
    void buildSummaryCards(QVBoxLayout* column);
    QWidget* buildOverview();
    bool decimalDisplay() const;

    players::Player m_player;
    AnalysisPeriod m_period = AnalysisPeriod::allTime;
    std::optional<shell::DateRange> m_customRange;
    AnalysisModeFilter m_modeFilter = AnalysisModeFilter::all;
    bool m_loading = true;
    std::optional<QString> m_error;
    int m_loadNumber = 0;
    QList<SessionAnalysis> m_sessions;
    std::optional<AnalysisSummary> m_summary;
    RingDistribution m_rings;
    ClockDistribution m_clock;
    SeriesPositionStats m_positions;
    SeriesExtremes m_extremes;
    BiometricTrend m_biometrics;
    std::shared_ptr<QSet<QString>> m_compareSelection = std::make_shared<QSet<QString>>();
    QWidget* m_export = nullptr;
    QWidget* m_body = nullptr;
    QVBoxLayout* m_bodyLayout = nullptr;
};

} // namespace tarvex::analysis
