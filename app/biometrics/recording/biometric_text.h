#pragma once

#include "platform/json.h"

#include <QDateTime>
#include <QString>

#include <stdexcept>

namespace tarvex::biometrics
{

// A lane message whose values have the wrong type; nothing of it is taken.
class BiometricMessageError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The numbers of a JSON array, each with exactly `decimals` digits after the point, joined by ","
// ("" for an empty or missing list). Throws BiometricMessageError when the value is not an array
// of numbers.
QString joinedDecimals(const Json& numbers, int decimals);
// Local time without a zone suffix, with milliseconds: 2026-03-01T14:05:09.120.
QString localIsoText(const QDateTime& at);

} // namespace tarvex::biometrics
