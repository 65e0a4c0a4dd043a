#pragma once

#include "modes/range_simulation/records/tx_finals_seat.h"

#include <QWidget>

#include <functional>

namespace tarvex::range
{
class ControllerService;
class LaneManager;
} // namespace tarvex::range
namespace tarvex::shell
{
class ModalOverlay;
}

namespace tarvex::simulation
{

class SimTargetTools;

// One real seat's actions during a range final: reshoot, jury correction and the target tools of
// that lane. Every entry closes the sheet first, then runs. It holds no state of its own: the live
// screen builds it anew at each opening from its current lane manager, controller and tools.
class TxFinalsLanePanel : public QWidget
{
    Q_OBJECT

public:
    struct Actions {
        std::function<void()> reshoot;
        std::function<void()> correct;
    };

    // tools: the lane's target tools, none without a controller and a lane manager.
    TxFinalsLanePanel(const TxFinalsSeat& seat, const range::LaneManager* lanes,
        const range::ControllerService* controller, SimTargetTools* tools, Actions actions,
        shell::ModalOverlay* overlay, QWidget* parent = nullptr);

    // The hardware entries work only on a lane the controller's target still reaches.
    static bool toolsEnabled(const range::LaneManager* lanes, const range::ControllerService* controller, int lane);

    // The panel as a sheet over the window of context.
    static shell::ModalOverlay* open(QWidget* context, const TxFinalsSeat& seat, const range::LaneManager* lanes,
        const range::ControllerService* controller, SimTargetTools* tools, Actions actions);
};

} // namespace tarvex::simulation
