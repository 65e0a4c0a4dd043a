/*
 * Turns the loosely typed JSON of a shoot-off shot into three independent optional numbers, and
 * applies the same conversion to the last shot of a finals entry.
 */
#include "tv/tv_finals_shots.h"

#include <cmath>

namespace tarvex::tv
{

namespace
{

std::optional<double> shootOffNumber(const Json& object, const char* key)
{
    const auto it = object.find(key);
    // The type is checked before get(), which would throw on a text or a null; both read as
    // missing instead.
    if (it == object.end() || !it->is_number()) {
        return std::nullopt;
    }
    const double value = it->get<double>();
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

} // namespace

FinalsShootOffShot finalsShootOffShot(const Json& value)
{
    FinalsShootOffShot shot;
    if (!value.is_object()) {
        return shot;
    }
    // Each field stands alone: {"x": 1.5, "score": "9"} gives x 1.5 and leaves y and score empty.
    shot.x = shootOffNumber(value, "x");
    shot.y = shootOffNumber(value, "y");
    shot.score = shootOffNumber(value, "score");
    return shot;
}

std::optional<FinalsShootOffShot> lastShootOff(const display_protocol::TvFinalsEntry& entry)
{
    // last() needs a non-empty list. An entry without shoot-offs gives nothing at all, while a
    // last element that is not an object still gives a shot, with three empty fields.
    if (entry.shootOffs.isEmpty()) {
        return std::nullopt;
    }
    return finalsShootOffShot(entry.shootOffs.last());
}

} // namespace tarvex::tv
