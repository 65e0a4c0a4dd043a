/*
 * Looks up the presenter of a mode kind and awaits it, so the caller's await ends with the
 * presentation, or at once when there is no presenter.
 */
#include "lane_display/ui/mode_result_presenters.h"

#include "lane_display/ui/lane_mode_views.h"

namespace tarvex::lane_display
{

QCoro::Task<> presentModeResultByKind(
    const LaneModeViews* views, QWidget* screen, LaneModeAdapter* adapter, int notifier, Json result)
{
    if (views == nullptr || adapter == nullptr) {
        co_return;
    }
    // A copy: the table may change while the presentation is open.
    const ModeKindPresenter presenter = views->presenter(adapter->soloModeKey());
    if (presenter) {
        co_await presenter(screen, adapter, notifier, std::move(result));
    }
}

QCoro::Task<> presentModeResultOfKind(
    const LaneModeViews* views, const QString& kind, QWidget* screen, Json result)
{
    // The lookup runs before the first suspension, so the kind reference is not needed afterwards.
    const ModeKindPresenter presenter = views != nullptr ? views->presenter(kind) : ModeKindPresenter();
    if (presenter) {
        // Presenters must accept a null adapter, which comes with notifier 0.
        co_await presenter(screen, nullptr, 0, std::move(result));
    }
}

} // namespace tarvex::lane_display
