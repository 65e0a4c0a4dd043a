#pragma once

#include "analysis/coaching/coaching_input.h"
#include "analysis/report_coach.h"
#include "analysis/report_statistics.h"
#include "players/ui/match_report_slot.h"
#include "target/ui/faces/target_painter.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QHBoxLayout;
class QLabel;
class QStackedWidget;
class QToolButton;

namespace tarvex::analysis
{
class ReportPager;
} // namespace tarvex::analysis

namespace tarvex::shell
{
class SystemActions;
} // namespace tarvex::shell

namespace tarvex::match_report
{

// The first generation's analysis overlay over the whole session: the mean point and the mean-radius
// ring of the hits. An empty one draws nothing.
using LegacyOverlayPainter = std::function<std::unique_ptr<target::TargetPainter>(
    const QList<training::Shot>& shots, double zoom, training::TargetType targetType)>;

// One stored session of one shooter, page by page: summary, analysis, series and distributions. It
// reads what the opener hands over and the player's coaching records; it stores nothing.
class MatchReportScreen : public QWidget
{
    Q_OBJECT

public:
    // An empty coach part (no coach service) leaves the coaching card out; no actions: the desktop's own;
    // the first generation's target carries the overlay given.
    MatchReportScreen(players::ui::MatchReportRequest request, analysis::ReportCoachParts coach,
        std::shared_ptr<shell::SystemActions> actions = nullptr, LegacyOverlayPainter legacyOverlay = {},
        QWidget* parent = nullptr);
    ~MatchReportScreen() override;

    const players::ui::MatchReportRequest& request() const { return m_request; }
    // The share sheet and print dialog the report's shares and documents go to.
    const std::shared_ptr<shell::SystemActions>& desktopActions() const { return m_desktopActions; }
    const LegacyOverlayPainter& legacyOverlay() const { return m_legacyOverlay; }
    bool isSecondGeneration() const { return m_request.generation >= 2; }
    const analysis::ReportShotCounts& counts() const { return m_counts; }
    training::EventType effectiveEvent() const;
    int shotCount() const;
    // The category code of file names and share texts.
    QString categoryCode() const;
    // Moves the pager page by page to the given page, each move animated.
    void goToPage(int page);

    int pageCount() const { return m_pageCount; }
    int currentPage() const;
    int seriesPerPage() const;
    analysis::ReportPager& pager() const { return *m_pager; }
    // The page area sharing captures; it holds the current page only.
    QWidget* pageArea() const;
    QWidget* currentPageWidget() const;
    // Builds the current page again, as a changed option or a finished preparation does.
    void rebuild();

    // Second generation's target options.
    double zoom() const { return m_zoom; }
    bool autoZoom() const { return m_autoZoom; }
    bool showAnalysis() const { return m_showAnalysis; }
    void chooseZoom(double zoom);
    void chooseAutoZoom();
    void setShowAnalysis(bool show);
    double targetViewZoom(const QList<training::Shot>& shots) const;
    std::unique_ptr<target::TargetPainter> reportPainterFor(
        const QList<training::Shot>& shots, double zoom) const;

    // The coaching card's content: computed when the second generation's cache has none.
    std::optional<analysis::InstantAnalysis> coachAnalysis();
    // First generation: the coach context is still being prepared.
    bool analysing() const;
    // First generation: the records and headband focus the coach context loaded; none without a coach.
    const analysis::ReportCoachContext* coachContext() const { return m_coachContext.data(); }

    // Where the app bar's actions go; an action left empty opens the "not available yet" page.
    std::function<void(MatchReportScreen& screen)>& action(const QString& name);

Q_SIGNALS:
    void pageShown(int page);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildAppBar(QHBoxLayout* bar);
    // The Share Report action, drawn with the kit's share sign.
    QToolButton* addShareAction(QHBoxLayout* bar);
    QToolButton* addAction(
        QHBoxLayout* bar, const QString& name, const QString& tooltip, const QString& glyph);
    void runAction(const QString& name, const QString& unavailable);
    void buildPagerBar(QHBoxLayout* bar);
    void updatePageCount();
    void updatePagerBar();
    QWidget* buildPage(int page);

    players::ui::MatchReportRequest m_request;
    std::shared_ptr<shell::SystemActions> m_desktopActions;
    LegacyOverlayPainter m_legacyOverlay;
    analysis::ReportShotCounts m_counts;
    int m_pageCount = 3;
    double m_zoom = 1.0;
    bool m_autoZoom = true;
    bool m_showAnalysis = true;
    analysis::ReportPager* m_pager = nullptr;
    QStackedWidget* m_pages = nullptr;
    QWidget* m_shown = nullptr;
    QToolButton* m_back = nullptr;
    QToolButton* m_forward = nullptr;
    QHBoxLayout* m_pageButtons = nullptr;
    QPointer<analysis::ReportCoachCache> m_coachCache;
    QPointer<analysis::ReportCoachContext> m_coachContext;
    QHash<QString, std::function<void(MatchReportScreen&)>> m_actions;
};

} // namespace tarvex::match_report
