#pragma once

#include "platform/json.h"

#include <QString>

#include <optional>

namespace tarvex::target::console
{

// The target names the firmware knows by id: 0 is "TARVEX", 1 … 30 are "LANE01" … "LANE30".
constexpr int kTargetNameCount = 31;
QString targetNameForId(int id);

// The total shot count with its digits grouped in threes: 1234567 as "1,234,567".
QString formatShotCount(qint64 count);

// A typed value as one decimal number ("12.5", "-3"); none for anything else, so that what the
// user typed never reaches the wire as text.
std::optional<double> parseCommandNumber(const QString& typed);

// The settings object {key: value}, the value an integer when it is whole.
Json numberCommand(const QString& key, double value);

} // namespace tarvex::target::console
