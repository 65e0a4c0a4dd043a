#include "target/connection/target_activity_monitor.h"

namespace tarvex::target
{

TargetActivityMonitor::TargetActivityMonitor(int holdMs, QObject* parent)
    : QObject(parent)
{
    m_hold.setSingleShot(true);
    m_hold.setTimerType(Qt::PreciseTimer);
    m_hold.setInterval(holdMs);
    connect(&m_hold, &QTimer::timeout, this, [this] { setActive(false); });
}

TargetActivityMonitor::~TargetActivityMonitor()
{
    m_hold.stop();
}

void TargetActivityMonitor::markTraffic()
{
    m_hold.start();
    setActive(true);
}

void TargetActivityMonitor::clear()
{
    m_hold.stop();
    setActive(false);
}

void TargetActivityMonitor::setActive(bool active)
{
    if (m_active == active) {
        return;
    }
    m_active = active;
    Q_EMIT activeChanged(active);
}

} // namespace tarvex::target

#include "moc_target_activity_monitor.cpp"
