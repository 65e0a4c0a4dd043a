#include "range/lane_tools/hardware_swap.h"

#include "range/controller/controller_service.h"
#include "range/controller/lane_manager.h"
#include "range/controller/lost_lane_hosts.h"
#include "target/network_scan.h"

#include <algorithm>

namespace tarvex::range
{

namespace
{

const QString kRestoreFailedText = QStringLiteral(
    "Connected but shot restore failed. Shots are safe in the app \u2014 try restore again or continue "
    "without Black Box backup.");

bool usesAddress(const LaneState& lane, const target::DiscoveredDevice& device)
{
    return lane.targetIp && (*lane.targetIp == device.ip || *lane.targetIp == device.key());
}

} // namespace

HardwareSwap::HardwareSwap(HardwareSwapInputs inputs, QObject* parent)
    : QObject(parent)
    , m_inputs(std::move(inputs))
{
    if (m_inputs.scan) {
        connect(m_inputs.scan, &target::NetworkScan::devicesChanged, this, &HardwareSwap::changed);
        connect(m_inputs.scan, &target::NetworkScan::statusChanged, this, &HardwareSwap::changed);
    }
    if (m_inputs.lanes) {
        connect(m_inputs.lanes, &LaneManager::changed, this, &HardwareSwap::changed);
    }
}

void HardwareSwap::open()
{
    m_competitionMode = m_inputs.controller && m_inputs.controller->competitionContext().active;
    rescan();
}

bool HardwareSwap::isScanning() const
{
    return m_inputs.scan && m_inputs.scan->isScanning();
}

void HardwareSwap::rescan()
{
    if (m_inputs.scan) {
        m_inputs.scan->startScan();
    }
    Q_EMIT changed();
}

QList<target::DiscoveredDevice> HardwareSwap::availableTargets() const
{
    QList<target::DiscoveredDevice> out;
    if (!m_inputs.scan) {
        return out;
    }
    const QList<LaneState> connected
        = m_inputs.lanes ? m_inputs.lanes->getConnectedLanes() : QList<LaneState>();
    // A connected target on two links answers the scan on the other one too: it is in use there.
    const QList<target::DiscoveredDevice> found = m_inputs.lanes
        ? withoutConnectedLanesOtherLinks(m_inputs.scan->devices(), *m_inputs.lanes)
        : m_inputs.scan->devices();
    for (const target::DiscoveredDevice& device : found) {
        const bool used = std::any_of(connected.begin(), connected.end(),
            [&device](const LaneState& lane) { return lane.connected && usesAddress(lane, device); });
        if (!used) {
            out.append(device);
        }
    }
    return out;
}

int HardwareSwap::shotCount() const
{
    const LaneState* lane = m_inputs.lanes ? m_inputs.lanes->lanePointer(m_inputs.lane) : nullptr;
    return lane ? static_cast<int>(lane->matchShots.size() + lane->sightingShots.size()) : 0;
}

bool HardwareSwap::laneConnected() const
{
    const LaneState* lane = m_inputs.lanes ? m_inputs.lanes->lanePointer(m_inputs.lane) : nullptr;
    return lane && lane->connected;
}

QString HardwareSwap::titleText() const
{
    const LaneState* lane = m_inputs.lanes ? m_inputs.lanes->lanePointer(m_inputs.lane) : nullptr;
    QString name;
    if (lane && lane->deviceInfo && lane->deviceInfo->name && !lane->deviceInfo->name->isEmpty()) {
        name = *lane->deviceInfo->name;
    } else {
        name = QStringLiteral("Lane %1").arg(m_inputs.lane);
    }
    return QStringLiteral("Replace Machine \u2014 ") + name;
}

QString HardwareSwap::currentTargetText() const
{
    const LaneState* lane = m_inputs.lanes ? m_inputs.lanes->lanePointer(m_inputs.lane) : nullptr;
    if (!lane || !lane->connected) {
        return QStringLiteral("Disconnected");
    }
    return QStringLiteral("Current: ") + lane->targetIp.value_or(QStringLiteral("unknown"));
}

QString HardwareSwap::shotsText() const
{
    QString text = QStringLiteral("%1 shots recorded").arg(shotCount());
    if (m_competitionMode) {
        text += QStringLiteral(" (will be restored to new machine)");
    }
    return text;
}

std::optional<QString> HardwareSwap::shooterText() const
{
    const LaneState* lane = m_inputs.lanes ? m_inputs.lanes->lanePointer(m_inputs.lane) : nullptr;
    if (!lane || !lane->shooter) {
        return std::nullopt;
    }
    return QStringLiteral("Shooter: ") + lane->shooter->name;
}

QString HardwareSwap::restoringText() const
{
    return QStringLiteral("Restoring %1 shots to new machine...").arg(m_restoreTotal);
}

QString HardwareSwap::completeText() const
{
    if (m_competitionMode) {
        return QStringLiteral("%1 shots restored to new machine.\nShooting can continue from shot %2.")
            .arg(m_restoredCount)
            .arg(m_completedShotCount + 1);
    }
    return QStringLiteral("New machine connected to Lane %1.\nAll %2 shots preserved in the app.")
        .arg(m_inputs.lane)
        .arg(m_completedShotCount);
}

QString HardwareSwap::failedText() const
{
    return m_error && !m_error->isEmpty() ? *m_error : QStringLiteral("Hardware swap failed");
}

void HardwareSwap::select(const target::DiscoveredDevice& device)
{
    if (m_step != SwapStep::selectTarget) {
        return;
    }
    m_selected = device;
    Q_EMIT changed();
}

void HardwareSwap::show(SwapStep step)
{
    m_step = step;
    Q_EMIT changed();
}

void HardwareSwap::fail(const QString& text)
{
    m_error = text;
    show(SwapStep::failed);
}

QCoro::Task<void> HardwareSwap::swapMachine()
{
    if (!m_selected || m_step != SwapStep::selectTarget || !m_inputs.lanes || !m_inputs.controller) {
        co_return;
    }
    const std::optional<LaneState> lane = m_inputs.lanes->getLane(m_inputs.lane);
    if (!lane) {
        co_return;
    }
    QPointer<HardwareSwap> self(this);
    QPointer<ControllerService> controller(m_inputs.controller);
    const target::DiscoveredDevice device = *m_selected;
    const int laneNumber = m_inputs.lane;
    show(SwapStep::connecting);
    try {
        if (lane->targetIp && lane->connected) {
            // The old target hears CTRL_UNLOCK before the new one is asked for its lock.
            const QString oldTarget = *lane->targetIp;
            co_await controller->links().releaseTarget(oldTarget);
            if (!self || !controller) {
                co_return;
            }
            m_inputs.lanes->setLaneConnected(laneNumber, false);
        }
        m_error.reset();
        auto message = std::make_shared<std::optional<QString>>();
        const std::optional<int> laneOverride = laneNumber;
        const TargetLinks::UserMessage onMessage = [message](const QString& text) { *message = text; };
        const bool registered
            = co_await controller->links().registerTargetSocket(device, laneOverride, onMessage);
        if (!self) {
            co_return;
        }
        if (!registered) {
            fail(message->value_or(QStringLiteral("Failed to connect to new target")));
            co_return;
        }
        const int total = static_cast<int>(lane->matchShots.size() + lane->sightingShots.size());
        m_completedShotCount = total;
        if (m_competitionMode && m_inputs.restoreShots) {
            m_restoreTotal = total;
            show(SwapStep::restoring);
            const bool restored = co_await m_inputs.restoreShots(laneNumber);
            if (!self) {
                co_return;
            }
            if (!restored) {
                fail(kRestoreFailedText);
                co_return;
            }
            m_restoredCount = m_restoreTotal;
        }
        show(SwapStep::complete);
    } catch (const std::exception& error) {
        if (self) {
            fail(QString::fromUtf8(error.what()));
        }
    }
}

void HardwareSwap::tryAgain()
{
    m_selected.reset();
    m_error.reset();
    m_step = SwapStep::selectTarget;
    rescan();
}

} // namespace tarvex::range

#include "moc_hardware_swap.cpp"
