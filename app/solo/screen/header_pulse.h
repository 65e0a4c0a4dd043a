#pragma once

#include <chrono>

namespace tarvex::solo
{

// The product header's slow pulse: one cycle every 12 s, and the 200 ms collapse of the header.
inline constexpr std::chrono::milliseconds kHeaderPulsePeriod { 12000 };
inline constexpr std::chrono::milliseconds kHeaderCollapseDuration { 200 };

// The pulse at a point of its cycle (0 to 1): rises from 0 to 1 over 4/12 of the cycle, holds 1
// for 1/12, falls back over 6/12 and rests at 0 for 1/12; rise and fall ease in and out.
double headerPulseValue(double progress);
// The header row's scale at that point: 1 + 0.05 × the pulse.
double headerPulseScale(double progress);

} // namespace tarvex::solo
