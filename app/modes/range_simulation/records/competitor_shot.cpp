/*
 * Turns one JSON shot entry into a record through the strict readers, so a missing or mistyped
 * required key throws before any shot is returned.
 */
#include "modes/range_simulation/records/competitor_shot.h"

#include "modes/range_simulation/records/record_reading.h"

namespace tarvex::simulation
{

CompetitorShot CompetitorShot::fromJson(const Json& object)
{
    using namespace reading;
    CompetitorShot shot;
    shot.n = static_cast<int>(requiredInteger(object, "n"));
    shot.t = requiredInteger(object, "t");
    shot.s = requiredNumber(object, "s");
    const auto inner = object.find("i");
    // An absent, null or non-boolean "i" reads as false here instead of throwing.
    shot.i = inner != object.end() && inner->is_boolean() && inner->get<bool>();
    shot.x = requiredNumber(object, "x");
    shot.y = requiredNumber(object, "y");
    shot.w = optionalString(object, "w");
    return shot;
}

} // namespace tarvex::simulation
