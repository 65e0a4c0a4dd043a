/*
 * Keeps the latest parsed ECHO reply and the latest validation result, and tells listeners
 * whenever either is published. Parsing and validating are independent: validate works on the
 * model it is handed and does not read the stored device. In each method the members are updated
 * before the signals go out, so a directly connected listener that calls the getters already sees
 * the new values.
 */
#include "target/device_detection.h"

#include "platform/debug_log.h"

namespace tarvex::target
{

DeviceDetection::DeviceDetection(QObject* parent)
    : QObject(parent)
{
}

DeviceInfoPtr DeviceDetection::parseEcho(const Json& reply, const std::optional<QString>& connectionIp)
{
    auto info = std::make_shared<const DeviceInfo>(DeviceInfo::fromEcho(reply, connectionIp));
    m_current = info;
    // Sent on each parse, even when the new information equals the old.
    Q_EMIT currentChanged(m_current);
    debugLog("DeviceDetection",
        QStringLiteral("Parsed ECHO: model=") + targetModelDisplayName(info->targetModel())
            + QStringLiteral(", network=") + networkModeLabel(info->networkMode())
            + QStringLiteral(", version=") + deviceVersionLabel(*info) + QStringLiteral(", connectionIp=")
            + connectionIp.value_or(QStringLiteral("null")));
    // The local pointer is returned rather than m_current, so the caller gets its own parse even
    // if a listener cleared or replaced the member during the signal.
    return info;
}

void DeviceDetection::clear()
{
    // Both values are emptied before the first signal, so no listener sees a cleared device beside
    // an old validation.
    m_current.reset();
    m_lastValidation.reset();
    Q_EMIT currentChanged(m_current);
    Q_EMIT lastValidationChanged(m_lastValidation);
    debugLog("DeviceDetection", QStringLiteral("Cleared device info"));
}

DeviceValidationResult DeviceDetection::validate(TargetModel model, training::EventType event)
{
    const DeviceValidationResult result = DeviceValidationResult::of(model, event);
    m_lastValidation = result;
    Q_EMIT lastValidationChanged(m_lastValidation);
    debugLog("DeviceDetection",
        QStringLiteral("Validation: ") + targetModelDisplayName(model) + QStringLiteral(" + ")
            + training::valueName(event) + QStringLiteral(" = ")
            + (result.compatible ? QStringLiteral("COMPATIBLE") : QStringLiteral("INCOMPATIBLE")));
    return result;
}

} // namespace tarvex::target

#include "moc_device_detection.cpp"
