#include "shell/sysfs_battery_service.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace tarvex::shell
{

namespace
{

// sysfs attributes are one short line each.
std::optional<QString> readAttribute(const QString& folder, const char* name)
{
    QFile file(folder + QLatin1Char('/') + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return QString::fromUtf8(file.read(256)).trimmed();
}

} // namespace

SysfsBatteryService::SysfsBatteryService(QString root, int pollMs, QObject* parent)
    : BatteryService(parent)
    , m_root(std::move(root))
{
    m_poll.setInterval(std::max(1, pollMs));
    connect(&m_poll, &QTimer::timeout, this, &SysfsBatteryService::pollState);
}

SysfsBatteryService::~SysfsBatteryService()
{
    m_poll.stop();
}

BatteryState SysfsBatteryService::stateFromStatus(const QString& status)
{
    if (status == QLatin1String("Full")) {
        return BatteryState::full;
    }
    if (status == QLatin1String("Charging")) {
        return BatteryState::charging;
    }
    if (status == QLatin1String("Not charging")) {
        return BatteryState::connectedNotCharging;
    }
    if (status == QLatin1String("Discharging")) {
        return BatteryState::discharging;
    }
    return BatteryState::unknown;
}

QString SysfsBatteryService::batteryFolder() const
{
    const QDir root(m_root);
    // Sorted, so that BAT0 comes before BAT1 every time.
    const QStringList entries = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
    for (const QString& entry : entries) {
        const QString folder = root.filePath(entry);
        if (readAttribute(folder, "type") != QStringLiteral("Battery")) {
            continue;
        }
        // Peripherals report scope "Device"; the machine's own battery reports
        // "System" or nothing.
        if (readAttribute(folder, "scope") == QStringLiteral("Device")) {
            continue;
        }
        return folder;
    }
    return {};
}

std::optional<int> SysfsBatteryService::batteryLevel()
{
    const QString folder = batteryFolder();
    if (folder.isEmpty()) {
        return std::nullopt;
    }
    const std::optional<QString> capacity = readAttribute(folder, "capacity");
    if (!capacity) {
        return std::nullopt;
    }
    bool ok = false;
    const int level = capacity->toInt(&ok);
    if (!ok) {
        return std::nullopt;
    }
    return std::clamp(level, 0, 100);
}

BatteryState SysfsBatteryService::batteryState()
{
    const QString folder = batteryFolder();
    if (folder.isEmpty()) {
        return BatteryState::unknown;
    }
    return stateFromStatus(readAttribute(folder, "status").value_or(QString()));
}

void SysfsBatteryService::stateWatchWanted(bool wanted)
{
    if (wanted) {
        m_lastState = batteryState();
        m_poll.start();
    } else {
        m_poll.stop();
    }
}

void SysfsBatteryService::pollState()
{
    const BatteryState state = batteryState();
    if (state == m_lastState) {
        return;
    }
    m_lastState = state;
    Q_EMIT batteryStateChanged(state);
}

} // namespace tarvex::shell

#include "moc_sysfs_battery_service.cpp"
