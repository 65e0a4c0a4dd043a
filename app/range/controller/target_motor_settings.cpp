/*
 * Turns a target's reply into a settings struct, with one number reader applying the same checks
 * to all four keys, and formats three of the settings as text.
 */
#include "range/controller/target_motor_settings.h"

#include "platform/bool_text.h"

#include <cmath>
#include <stdexcept>

namespace tarvex::range
{

namespace
{

int motorNumber(const Json& reply, const char* key, int fallback)
{
    const auto it = reply.find(key);
    if (it == reply.end()) {
        return fallback;
    }
    if (!it->is_number()) {
        throw std::invalid_argument(std::string(key) + " is not a number");
    }
    const double value = it->get<double>();
    // Checked before the cast, because converting a double that does not fit an int is undefined.
    if (!std::isfinite(value) || std::abs(value) > 2147483647.0) {
        throw std::invalid_argument(std::string(key) + " is out of range");
    }
    return static_cast<int>(std::trunc(value));
}

} // namespace

TargetMotorSettings readMotorSettings(const Json& echoReply)
{
    TargetMotorSettings settings;
    if (!echoReply.is_object()) {
        // The struct starts with the ramp on, so this reply must turn it off to agree with a
        // missing MOTOR_RAMP.
        settings.motorRamp = false;
        return settings;
    }
    settings.motorPwm = motorNumber(echoReply, "MOTOR_PWM", 3);
    // The fraction is cut first: 1.5 turns the ramp on, 2 does not.
    settings.motorRamp = motorNumber(echoReply, "MOTOR_RAMP", 0) == 1;
    settings.paperTime = motorNumber(echoReply, "PAPER_TIME", 200);
    settings.paperEco = motorNumber(echoReply, "PAPER_ECO", 0);
    return settings;
}

QString motorSettingsText(const TargetMotorSettings& settings)
{
    return QStringLiteral("PWM=%1%, PAPER=%2ms, RAMP=%3")
        .arg(settings.motorPwm)
        .arg(settings.paperTime)
        .arg(boolText(settings.motorRamp));
}

} // namespace tarvex::range
