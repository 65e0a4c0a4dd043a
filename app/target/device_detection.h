#pragma once

#include "platform/json.h"
#include "target/device_info.h"
#include "target/device_validation_result.h"

#include <QObject>

#include <optional>

namespace tarvex::target
{

// The current target's device information for the whole process, fed by the
// solo link and the lane display's direct link; the last parse wins.
class DeviceDetection : public QObject
{
    Q_OBJECT

public:
    explicit DeviceDetection(QObject* parent = nullptr);

    DeviceInfoPtr parseEcho(const Json& reply, const std::optional<QString>& connectionIp);
    void clear();
    DeviceValidationResult validate(TargetModel model, training::EventType event);

    DeviceInfoPtr current() const { return m_current; }
    std::optional<DeviceValidationResult> lastValidation() const { return m_lastValidation; }

Q_SIGNALS:
    // Told synchronously on every publication, also when a value is emptied.
    void currentChanged(tarvex::target::DeviceInfoPtr info);
    void lastValidationChanged(std::optional<tarvex::target::DeviceValidationResult> result);

private:
    DeviceInfoPtr m_current;
    std::optional<DeviceValidationResult> m_lastValidation;
};

} // namespace tarvex::target
