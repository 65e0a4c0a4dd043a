#pragma once

#include <QMetaType>

#include <QObject>
#include <optional>

namespace tarvex::shell
{

enum class BatteryState { full, charging, connectedNotCharging, discharging, unknown };

// The machine's battery: its level on demand and a stream of charging-state
// changes. A machine without a battery reads no level and the unknown state.
class BatteryService : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Percent, 0 to 100; none when there is no battery or it cannot be read.
    virtual std::optional<int> batteryLevel() = 0;
    virtual BatteryState batteryState() = 0;

    // While at least one watch is held, batteryStateChanged reports changes.
    void acquireStateWatch();
    void releaseStateWatch();
    int stateWatches() const { return m_watches; }

Q_SIGNALS:
    void batteryStateChanged(tarvex::shell::BatteryState state);

protected:
    virtual void stateWatchWanted(bool wanted) = 0;

private:
    int m_watches = 0;
};

} // namespace tarvex::shell

Q_DECLARE_METATYPE(tarvex::shell::BatteryState)
