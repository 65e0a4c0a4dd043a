#pragma once

#include "lane_display/ld_discovery.h"
#include "lane_display/networked_setup.h"

#include <QList>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <optional>

class QWidget;

namespace tarvex::lane_display
{

// The Networked Mode screen's choosers: the controller list with manual entry, the lane picker and
// the connection settings.
struct ControllerPickerActions {
    std::function<void(QString)> onConnect;
    std::function<void()> onRescan;
};
QWidget* buildControllerPicker(
    const QList<LdDiscoveredController>& controllers, ControllerPickerActions actions, QWidget* parent);

struct LanePickerActions {
    std::function<void(int)> onLane;
    std::function<void()> onBack;
};
QWidget* buildLanePicker(const QString& controllerAddress, int laneCount, LanePickerActions actions);

struct ControllerChoiceResult {
    QString address;
    std::optional<int> lane;
    bool exitToHome = false;
};
// The connection settings in lane mode; none when closed without a choice.
QCoro::Task<std::optional<ControllerChoiceResult>> askConnectionSettings(
    QWidget* context, ConnectionSettingsRequest request);

} // namespace tarvex::lane_display
