#pragma once

#include "analysis/biometric_trend.h"
#include "analysis/session_analysis.h"
#include "analysis/ui/analysis_screen.h"

#include <QCoroTask>

class QVBoxLayout;

namespace tarvex::analysis
{

// One player's stored sessions as figures and lists, narrowed by a period and a mode group.
class MatchAnalysisScreen : public AnalysisScreen
{
    Q_OBJECT

public:
    MatchAnalysisScreen(const players::Player& player, AnalysisModeFilter modeFilter,
        AnalysisScreenServices services, QWidget* parent = nullptr);

    const BiometricTrend& biometrics() const { return m_biometrics; }

    // "Export PDF Report": the chart pictures and figures to the document builder, the file into Downloads.
    QCoro::Task<> exportReport() override;
    QCoro::Task<> exportComparison(QList<SessionAnalysis> chosen) override;

protected:
    bool decimalDisplay() const override;
    QCoro::Task<std::function<void()>> analyse(
        const QList<SessionAnalysis>& sessions, bool useDecimal) override;
    void rebuild() override;
    void buildContent(QVBoxLayout* column) override;

private:
    QCoro::Task<> openSession(QString sessionId);
    QCoro::Task<> showAllSessions();
    void buildSummaryCards(QVBoxLayout* column);
    QWidget* buildOverview();

    RingDistribution m_rings;
    ClockDistribution m_clock;
    SeriesExtremes m_extremes;
    BiometricTrend m_biometrics;
};

} // namespace tarvex::analysis
