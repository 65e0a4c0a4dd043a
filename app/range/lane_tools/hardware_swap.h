#pragma once

#include "range/controller/lane_state.h"
#include "target/discovered_device.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <optional>

namespace tarvex::target
{
class NetworkScan;
}

namespace tarvex::range
{

class ControllerService;
class LaneManager;

enum class SwapStep { selectTarget, connecting, restoring, complete, failed };

// What the Replace Machine dialog is opened with. restoreShots is the competition session's restore
// of the lane's recorded shots onto its new target (true when every shot was confirmed); empty
// outside a competition.
struct HardwareSwapInputs {
    ControllerService* controller = nullptr;
    LaneManager* lanes = nullptr;
    target::NetworkScan* scan = nullptr;
    std::function<QCoro::Task<bool>(int lane)> restoreShots;
    int lane = 0;
};

// The Replace Machine steps for one lane: the lane keeps its number, shooter and shots and only its
// target changes. The old target is released before the new one registers; nothing is undone when the
// new one then fails.
class HardwareSwap : public QObject
{
    Q_OBJECT

public:
    explicit HardwareSwap(HardwareSwapInputs inputs, QObject* parent = nullptr);

    // Takes the competition flag from the controller and starts a scan.
    void open();

    SwapStep step() const { return m_step; }
    const std::optional<target::DiscoveredDevice>& selectedDevice() const { return m_selected; }
    std::optional<QString> errorText() const { return m_error; }
    int restoredCount() const { return m_restoredCount; }
    int restoreTotal() const { return m_restoreTotal; }
    bool competitionMode() const { return m_competitionMode; }
    bool isScanning() const;
    int lane() const { return m_inputs.lane; }

    // The scan's devices that no connected lane uses, in the scan's order.
    QList<target::DiscoveredDevice> availableTargets() const;
    // Match plus sighting shots of the lane now.
    int shotCount() const;

    // "Replace Machine — <lane name>".
    QString titleText() const;
    // "Current: <address>" or "Disconnected".
    QString currentTargetText() const;
    bool laneConnected() const;
    QString shotsText() const;
    std::optional<QString> shooterText() const;
    QString restoringText() const;
    QString completeText() const;
    QString failedText() const;

    void select(const target::DiscoveredDevice& device);
    QCoro::Task<void> swapMachine();
    // Back to the list with nothing selected, and a new scan.
    void tryAgain();
    void rescan();

Q_SIGNALS:
    void changed();

private:
    void show(SwapStep step);
    void fail(const QString& text);

    HardwareSwapInputs m_inputs;
    SwapStep m_step = SwapStep::selectTarget;
    std::optional<target::DiscoveredDevice> m_selected;
    std::optional<QString> m_error;
    int m_restoredCount = 0;
    int m_restoreTotal = 0;
    int m_completedShotCount = 0;
    bool m_competitionMode = false;
};

} // namespace tarvex::range
