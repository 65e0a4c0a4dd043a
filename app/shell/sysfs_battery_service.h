#pragma once

#include "shell/battery_service.h"

#include <QString>
#include <QTimer>

namespace tarvex::shell
{

// Reads the first system battery under the power-supply folder of sysfs
// (type "Battery", not the battery of a mouse or a pad). The kernel announces
// no changes there, so while the state is watched it is read again every
// pollMs and a change is reported.
class SysfsBatteryService : public BatteryService
{
    Q_OBJECT

public:
    static constexpr const char* kDefaultRoot = "/sys/class/power_supply";
    static constexpr int kDefaultPollMs = 5000;

    explicit SysfsBatteryService(QString root = QString::fromLatin1(kDefaultRoot),
        int pollMs = kDefaultPollMs, QObject* parent = nullptr);
    ~SysfsBatteryService() override;

    std::optional<int> batteryLevel() override;
    BatteryState batteryState() override;

    QString root() const { return m_root; }

    // The kernel's status text ("Charging", "Not charging", ...).
    static BatteryState stateFromStatus(const QString& status);

protected:
    void stateWatchWanted(bool wanted) override;

private:
    // The folder of the battery, empty when there is none.
    QString batteryFolder() const;
    void pollState();

    QString m_root;
    QTimer m_poll;
    BatteryState m_lastState = BatteryState::unknown;
};

} // namespace tarvex::shell
