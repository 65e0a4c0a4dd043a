#pragma once

#include "lane_display/lane_mode_adapter.h"
#include "platform/json.h"

#include <QString>

#include <QCoroTask>

#include <functional>

class QWidget;

namespace tarvex::lane_display
{

class LaneModeViews;

// How the shooting screen shows a published result of one solo mode kind, as the lane's
// `LaneModeViews` holds it. A kind without one shows nothing.
using ModeKindPresenter
    = std::function<QCoro::Task<>(QWidget* screen, LaneModeAdapter* adapter, int notifier, Json result)>;

// Shows the result through the presenter of the adapter's kind; completes when it closed. No views:
// nothing is shown.
QCoro::Task<> presentModeResultByKind(
    const LaneModeViews* views, QWidget* screen, LaneModeAdapter* adapter, int notifier, Json result);
// The same for a result whose mode the lane has let go of already (a stopped session): no adapter.
QCoro::Task<> presentModeResultOfKind(
    const LaneModeViews* views, const QString& kind, QWidget* screen, Json result);

} // namespace tarvex::lane_display
