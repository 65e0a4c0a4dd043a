#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace tarvex
{

// A number from a message made whole, truncated and held within what the type can take; NaN gives 0.
template <typename T> T wholeNumber(double value)
{
    if (std::isnan(value)) {
        return 0;
    }
    constexpr double low = static_cast<double>(std::numeric_limits<T>::min());
    // The largest double below the type's top: converting it back cannot overflow.
    const double high = std::nextafter(static_cast<double>(std::numeric_limits<T>::max()), 0.0);
    return static_cast<T>(std::trunc(std::clamp(value, low, high)));
}

} // namespace tarvex
