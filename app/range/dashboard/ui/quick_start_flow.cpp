#include "range/dashboard/ui/quick_start_flow.h"

#include "players/player_repository.h"
#include "range/controller/controller_service.h"
#include "range/controller/lane_manager.h"
#include "range/dashboard/range_dashboard_presenter.h"
#include "range/lane_tools/practice_group_service.h"
#include "range/lane_tools/practice_live_sync.h"
#include "range/lane_tools/practice_template_service.h"
#include "range/lane_tools/ui/quick_start_matrix.h"
#include "range/lanes/quick_start_all.h"
#include "range/lanes/ui/quick_start_all_dialog.h"

#include <QWidget>

#include <algorithm>

namespace tarvex::range
{

namespace
{

QCoro::Task<bool> startThroughPresenterLane(QPointer<RangeDashboardPresenter> presenter, int lane)
{
    if (presenter) {
        co_await presenter->commands().startSessionOnLane(lane);
    }
    co_return presenter && presenter->lanes().lanePointer(lane) != nullptr
        && presenter->lanes().lanePointer(lane)->isSessionActive;
}

} // namespace

QuickStartFlow::QuickStartFlow(Parts parts, QWidget* screen)
    : QObject(screen)
    , m_parts(std::move(parts))
    , m_screen(screen)
{
}

QCoro::Task<> QuickStartFlow::quickStartTargetLanes()
{
    RangeDashboardPresenter* presenter = m_parts.presenter;
    const QList<LaneState> lanes = presenter->targetLanes();
    if (lanes.isEmpty() || !m_screen) {
        co_return;
    }
    QWidget* screen = m_screen;
    const QSize window = screen->window() ? screen->window()->size() : screen->size();
    if (std::min(window.width(), window.height()) < kQuickStartMatrixMinSide) {
        co_await runCompactDialog(screen, presenter, m_parts.players.get(), lanes);
        co_return;
    }
    QPointer<QuickStartFlow> self(this);
    QuickStartMatrixServices matrixServices { m_parts.templates, m_parts.players, m_parts.squads };
    const shell::RangeType range = presenter->rangeType();
    const std::optional<MatrixStarts> starts
        = co_await QuickStartMatrix::ask(screen, range, lanes, matrixServices);
    if (!self || !starts || starts->isEmpty() || !self->m_parts.shown()) {
        co_return;
    }
    co_await self->startLanesFromMatrix(*starts);
}

QCoro::Task<> QuickStartFlow::startLanesFromMatrix(MatrixStarts starts)
{
    if (!m_parts.controller) {
        co_return;
    }
    QPointer<QuickStartFlow> self(this);
    QuickStartLaneSteps steps = controllerQuickStartSteps(*m_parts.controller);
    QPointer<RangeDashboardPresenter> guarded(m_parts.presenter);
    steps.start
        = [guarded](int lane, training::MatchPhase) { return startThroughPresenterLane(guarded, lane); };
    const int started = co_await range::startLanesFromMatrix(std::move(starts), std::move(steps));
    if (!self || started == 0) {
        co_return;
    }
    m_parts.notice(matrixStartNotice(started), QColor(0x3F, 0xB9, 0x50), 2000);
    // Not awaited: publishing runs beside the range.
    startPracticeLiveSync(started);
}

QCoro::Task<> QuickStartFlow::startPracticeLiveSync(int laneCount)
{
    if (m_parts.presenter->isCompetition() || !m_parts.liveSync) {
        co_return;
    }
    const std::shared_ptr<PracticeLiveSync> sync = m_parts.liveSync;
    co_await sync->start(laneCount);
}

QCoro::Task<> QuickStartFlow::stopPracticeLiveSync()
{
    if (!m_parts.liveSync) {
        co_return;
    }
    const std::shared_ptr<PracticeLiveSync> sync = m_parts.liveSync;
    co_await sync->stop();
}

QCoro::Task<> QuickStartFlow::runCompactDialog(QWidget* context, RangeDashboardPresenter* presenter,
    players::PlayerRepository* players, QList<LaneState> lanes)
{
    if (presenter == nullptr || !presenter->services().controller) {
        co_return;
    }
    QList<int> numbers;
    for (const LaneState& lane : lanes) {
        numbers.append(static_cast<int>(lane.lane));
    }
    QuickStartLaneSteps steps = controllerQuickStartSteps(*presenter->services().controller);
    QPointer<RangeDashboardPresenter> guarded(presenter);
    steps.start
        = [guarded](int lane, training::MatchPhase) { return startThroughPresenterLane(guarded, lane); };
    co_await runQuickStartAll(context, numbers, presenter->rangeType(), players, std::move(steps));
}

} // namespace tarvex::range

#include "moc_quick_start_flow.cpp"
