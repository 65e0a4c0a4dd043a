#pragma once

#include <QString>

#include <chrono>

namespace tarvex
{

// "HH:MM:SS", each part at least two digits: 01:05:09, 100:00:00; a time below zero as 00:00:00.
QString formatClock(std::chrono::microseconds duration);

} // namespace tarvex
