#pragma once

#include "lane_display/lane_mode_adapter.h"
#include "platform/json.h"

#include <QString>

#include <QCoroTask>

#include <functional>

class QWidget;

namespace tarvex::lane_display
{

// How the shooting screen shows a published result of one solo mode kind. The modes put theirs in
// when the application starts; the lane display never links them. A kind without one shows nothing.
using ModeKindPresenter
    = std::function<QCoro::Task<>(QWidget* screen, LaneModeAdapter* adapter, int notifier, Json result)>;
void setModeKindPresenter(const QString& kind, ModeKindPresenter presenter);
bool hasModeKindPresenter(const QString& kind);

// Shows the result through the presenter of the adapter's kind; completes when it closed.
QCoro::Task<> presentModeResultByKind(QWidget* screen, LaneModeAdapter* adapter, int notifier, Json result);
// The same for a result whose mode the lane has let go of already (a stopped session): no adapter.
QCoro::Task<> presentModeResultOfKind(const QString& kind, QWidget* screen, Json result);

} // namespace tarvex::lane_display
