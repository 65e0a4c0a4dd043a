#pragma once

#include "platform/json.h"

#include <QString>

namespace tarvex::range
{

// The motor and paper settings a target reports in its ECHO reply.
struct TargetMotorSettings {
    int motorPwm = 3;
    bool motorRamp = true;
    int paperTime = 200;
    int paperEco = 0;

    bool operator==(const TargetMotorSettings&) const = default;
};

// Reads MOTOR_PWM, MOTOR_RAMP, PAPER_TIME and PAPER_ECO; a missing key gives
// 3, false, 200 and 0. A key whose value is not a number throws
// std::invalid_argument (the registration then fails).
TargetMotorSettings readMotorSettings(const Json& echoReply);

// "PWM=<pwm>%, PAPER=<paperTime>ms, RAMP=<ramp>"
QString motorSettingsText(const TargetMotorSettings& settings);

} // namespace tarvex::range
