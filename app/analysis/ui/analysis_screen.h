#pragma once

#include "analysis/analysis_documents.h"
#include "analysis/biometric_trend.h"
#include "analysis/session_analysis.h"
#include "analysis/ui/analysis_screen_services.h"
#include "players/player.h"
#include "players/ui/match_report_slot.h"
#include "shell/system_actions.h"
#include "shell/ui/icon_kit.h"

#include <QSet>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace tarvex::training
{
struct Session;
}

namespace tarvex::analysis
{

struct AnalysisPage;

// What the analysis screens share: one player's stored sessions read for a period and a mode
// group, a load that a later one overtakes, the figures every screen shows, the page's scrolled
// content with its filter bars, and the sessions chosen for comparison.
class AnalysisScreen : public QWidget
{
    Q_OBJECT

public:
    const players::Player& player() const { return m_player; }
    bool isLoading() const { return m_loading; }
    std::optional<QString> error() const { return m_error; }
    const QList<SessionAnalysis>& sessions() const { return m_sessions; }
    AnalysisModeFilter modeFilter() const { return m_modeFilter; }
    AnalysisPeriod period() const { return m_period; }

    void setModeFilter(AnalysisModeFilter filter);
    void setPeriod(AnalysisPeriod period);
    // Kept for the next load under the custom period; loads nothing itself.
    void setCustomRange(const shell::DateRange& range);
    const std::optional<shell::DateRange>& customRange() const { return m_customRange; }
    // Runs a load; a load started later wins over any still running.
    void reload();

protected:
    AnalysisScreen(const players::Player& player, AnalysisScreenServices services, QWidget* parent);

    void keyPressEvent(QKeyEvent* event) override;

    virtual bool decimalDisplay() const = 0;
    // The page's export button: the report of the sessions shown.
    virtual QCoro::Task<> exportReport() = 0;
    // The comparison report of the sessions the compare panel chose.
    virtual QCoro::Task<> exportComparison(QList<SessionAnalysis> chosen) = 0;
    // Runs before the sessions are read.
    virtual QCoro::Task<> prepareLoad();
    // The screen's own figures of the sessions read; the step it returns keeps what it must, and
    // runs only while the load still counts.
    virtual QCoro::Task<std::function<void()>> analyse(
        const QList<SessionAnalysis>& sessions, bool useDecimal)
        = 0;
    virtual void rebuild() = 0;
    virtual void buildContent(QVBoxLayout* column) = 0;

    // Takes the page's body and adds its refresh and export buttons, named after `key`.
    void usePage(const AnalysisPage& page, const QString& key, const QString& exportTip);
    // The page's body as one scroll area of what buildContent adds, its parts named after `key`.
    void showScrolledContent(const QString& key);
    // The period and mode filter bars, each choice reloading the screen.
    void addFilterBars(QVBoxLayout* column);
    // The card that picks sessions of the list and exports their comparison.
    QWidget* compareSessionsCard(QWidget* parent, shell::KitIcon icon);
    // What every analysis report names: the player, the event under `eventCode`, the scoring and
    // the sessions with their series figures and group-size trend.
    AnalysisPdfInputs reportInputs(const QString& eventCode, bool useDecimal) const;
    // The report of a stored session as every analysis screen opens it; the caller names the
    // generation, the player, the event, the target and the scoring.
    static players::ui::MatchReportRequest matchReportRequest(const training::Session& session);
    // A stored session by id for the headband loads; none without training records.
    SessionLookup storedSessionLookup() const;

    players::Player m_player;
    AnalysisScreenServices m_services;
    AnalysisPeriod m_period = AnalysisPeriod::allTime;
    std::optional<shell::DateRange> m_customRange;
    AnalysisModeFilter m_modeFilter = AnalysisModeFilter::all;
    bool m_loading = true;
    std::optional<QString> m_error;
    QList<SessionAnalysis> m_sessions;
    std::optional<AnalysisSummary> m_summary;
    SeriesPositionStats m_positions;
    std::shared_ptr<QSet<QString>> m_compareSelection = std::make_shared<QSet<QString>>();
    QWidget* m_export = nullptr;
    QWidget* m_body = nullptr;
    QVBoxLayout* m_bodyLayout = nullptr;

private:
    QCoro::Task<> load();

    int m_loadNumber = 0;
};

} // namespace tarvex::analysis
