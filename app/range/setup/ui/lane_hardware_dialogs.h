#pragma once

#include "range/controller/lane_state.h"

#include <QList>
#include <QSet>

#include <optional>

class QWidget;

namespace tarvex::shell
{
class ModalOverlay;
}

namespace tarvex::range
{

class ControllerService;

// The motor settings of one lane as a modal dialog over the window of context; null without one.
shell::ModalOverlay* openMotorDialog(QWidget* context, ControllerService& controller, int lane);
// The motor dialog for the first of the caller's lanes; nothing for none.
shell::ModalOverlay* openLaneMotorSettings(
    QWidget* context, ControllerService& controller, const QList<LaneState>& lanes);
// The LED dialog over the range's lanes for the first of the caller's lanes: scope All without a
// selection, else Selected with a copy of it; nothing for no lanes.
shell::ModalOverlay* openLaneBrightness(QWidget* context, ControllerService& controller,
    const QList<LaneState>& lanes, const std::optional<QSet<int>>& selection = std::nullopt);

} // namespace tarvex::range
