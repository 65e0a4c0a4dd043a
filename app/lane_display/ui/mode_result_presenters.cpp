#include "lane_display/ui/mode_result_presenters.h"

#include <QHash>

namespace tarvex::lane_display
{

namespace
{

QHash<QString, ModeKindPresenter>& modeKindPresenters()
{
    static QHash<QString, ModeKindPresenter> presenters;
    return presenters;
}

} // namespace

void setModeKindPresenter(const QString& kind, ModeKindPresenter presenter)
{
    if (presenter) {
        modeKindPresenters().insert(kind, std::move(presenter));
    } else {
        modeKindPresenters().remove(kind);
    }
}

bool hasModeKindPresenter(const QString& kind)
{
    return modeKindPresenters().contains(kind);
}

QCoro::Task<> presentModeResultByKind(QWidget* screen, LaneModeAdapter* adapter, int notifier, Json result)
{
    if (adapter == nullptr) {
        co_return;
    }
    // A copy: the table may change while the presentation is open.
    const ModeKindPresenter presenter = modeKindPresenters().value(adapter->soloModeKey());
    if (presenter) {
        co_await presenter(screen, adapter, notifier, std::move(result));
    }
}

} // namespace tarvex::lane_display

namespace tarvex::lane_display
{

QCoro::Task<> presentModeResultOfKind(const QString& kind, QWidget* screen, Json result)
{
    const ModeKindPresenter presenter = modeKindPresenters().value(kind);
    if (presenter) {
        co_await presenter(screen, nullptr, 0, std::move(result));
    }
}

} // namespace tarvex::lane_display
