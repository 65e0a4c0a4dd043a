/*
 * Opens the motor and LED dialogs for lanes inside a modal overlay and returns that overlay to the
 * caller. Each opener checks its input before it creates anything, builds the dialog, has the
 * shared helper theme and show it, then ties the dialog's closing signal to the overlay. A null
 * result means that no dialog was opened.
 */
#include "range/setup/ui/lane_hardware_dialogs.h"

#include "range/controller/controller_service.h"
#include "range/controller/lane_manager.h"
#include "range/controller/target_links.h"
#include "range/setup/ui/motor_dialog.h"
#include "range/setup/ui/range_led_dialog.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/modal_overlay.h"

#include <QPointer>

#include <algorithm>

namespace tarvex::range
{

namespace
{

shell::ModalOverlay* openRangeHardwareDialog(QWidget* context, QWidget* content)
{
    auto* overlay = new shell::ModalOverlay(context, shell::ModalOverlay::Kind::dialog);
    // The light theme's face is drawn under the whole dialog: without it its dark texts would lie on
    // the dimmed screen behind.
    content->setAttribute(Qt::WA_StyledBackground, true);
    overlay->setContent(shell::appThemeData(content));
    overlay->open();
    return overlay;
}

} // namespace

shell::ModalOverlay* openMotorDialog(QWidget* context, ControllerService& controller, int lane)
{
    if (context == nullptr) {
        return nullptr;
    }
    auto* dialog = new MotorDialog(controller, controller.lanes(), lane);
    shell::ModalOverlay* overlay = openRangeHardwareDialog(context, dialog);
    // The pointer turns null when the overlay is destroyed, so the handler never closes a dead
    // one.
    QPointer<shell::ModalOverlay> guard(overlay);
    QObject::connect(dialog, &MotorDialog::closeRequested, overlay, [guard] {
        if (guard) {
            guard->close(QVariant());
        }
    });
    return overlay;
}

shell::ModalOverlay* openLaneMotorSettings(
    QWidget* context, ControllerService& controller, const QList<LaneState>& lanes)
{
    // Tested here because first() needs a non-empty list; a null context is left to
    // openMotorDialog().
    if (lanes.isEmpty()) {
        return nullptr;
    }
    return openMotorDialog(context, controller, int(lanes.first().lane));
}

shell::ModalOverlay* openLaneBrightness(QWidget* context, ControllerService& controller,
    const QList<LaneState>& lanes, const std::optional<QSet<int>>& selection)
{
    if (context == nullptr || lanes.isEmpty()) {
        return nullptr;
    }
    RangeLedDialog::Inputs inputs;
    inputs.lanes = &controller.lanes();
    inputs.configuredLanes = controller.lanes().laneNumbers();
    // The dialog gets the lane numbers in ascending order, whatever order the manager returns.
    std::sort(inputs.configuredLanes.begin(), inputs.configuredLanes.end());
    inputs.thisLane = int(lanes.first().lane);
    // The dialog keeps the send callback, so it holds a guarded pointer: once the service is
    // destroyed, sending yields false instead of reaching through a dangling reference.
    QPointer<ControllerService> service(&controller);
    inputs.send = [service](int lane, const Json& command) {
        return service && service->links().sendToLane(lane, command);
    };
    // An empty set counts as no selection. With {3, 5} the dialog starts on Selected with those
    // two lanes; with {} or nullopt it starts on All.
    if (selection && !selection->isEmpty()) {
        inputs.scope = ApplyScope::selected;
        inputs.selection = *selection;
    } else {
        inputs.scope = ApplyScope::all;
    }
    auto* dialog = new RangeLedDialog(std::move(inputs));
    shell::ModalOverlay* overlay = openRangeHardwareDialog(context, dialog);
    QPointer<shell::ModalOverlay> guard(overlay);
    QObject::connect(dialog, &RangeLedDialog::doneClicked, overlay, [guard] {
        if (guard) {
            guard->close(QVariant());
        }
    });
    return overlay;
}

} // namespace tarvex::range
