#pragma once

#include "competition/finals/finals_engine_state.h"
#include "platform/json.h"
#include "range/display_link/lane_biometrics_hub.h"

#include <QCoroTask>
#include <QMap>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QGridLayout;

namespace tarvex::range
{
class LaneManager;
}

namespace tarvex::shell
{
class ModalOverlay;
class ServiceLocator;
}

namespace tarvex::finals
{
class FinalsSessionService;
} // namespace tarvex::finals

namespace tarvex::range::finals_ui
{

class LaneTargetTile;
struct FinalsLaneViewInputs;

// What the panel reaches on the range; each part is absent when its service is not there.
struct LaneTargetsServices {
    QPointer<range::LaneManager> lanes;
    // Writes a command to the lane's target; false when it was not written.
    std::function<bool(int lane, const Json& command)> sendToLane;
    // Opens the lane's motor settings over context.
    std::function<void(QWidget* context, int lane)> motorSettings;
    // The Black Box reconciliation of one lane; the shots recovered.
    std::function<QCoro::Task<int>(int lane)> reconcileLane;
    // The lanes' headbands, when the controller's display link has its hub.
    QPointer<range::LaneBiometricsHub> biometricsHub;

    // The registry's lane registry, range controller and competition session, as far as they exist.
    static LaneTargetsServices registered(shell::ServiceLocator& locator);
};

// The console's grid of the finalists' targets; a tap opens that lane's view.
class LaneTargetsPanel : public QWidget
{
    Q_OBJECT

public:
    LaneTargetsPanel(std::shared_ptr<finals::FinalsSessionService> session, LaneTargetsServices services,
        QWidget* parent = nullptr);
    ~LaneTargetsPanel() override;

    // The live control's zoom switch; the tiles and the lane view follow it.
    void setAutoZoom(bool on);
    bool autoZoom() const { return m_autoZoom; }

    // The tiles in grid order (ascending lane, finalists still in).
    QList<LaneTargetTile*> tiles() const;
    LaneTargetTile* tileForLane(int lane) const;
    // What a tap on the lane's tile opens the lane view with.
    FinalsLaneViewInputs laneViewInputs(int lane) const;
    shell::ModalOverlay* openLaneView(int lane);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void fitTiles();

    std::shared_ptr<finals::FinalsSessionService> m_session;
    LaneTargetsServices m_services;
    bool m_autoZoom = true;
    QGridLayout* m_grid = nullptr;
    QWidget* m_holder = nullptr;
    QMap<int, LaneTargetTile*> m_tiles;
    QList<int> m_order;
};

} // namespace tarvex::range::finals_ui
