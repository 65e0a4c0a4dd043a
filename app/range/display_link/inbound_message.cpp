#include "range/display_link/inbound_message.h"

#include <limits>
#include <stdexcept>

namespace tarvex::range
{

Json parseInboundMessage(const std::string& text)
{
    // Values and texts are bounded by the size the socket takes in one message.
    constexpr qint64 kUnbounded = std::numeric_limits<qint64>::max();
    BoundedJson parsed = parseJsonWithinBounds(text.data(), text.data() + text.size(), kUnbounded, kUnbounded,
        kJsonNestingLimit, kInboundMessageMaxMembers);
    switch (parsed.outcome) {
    case JsonBound::within:
        break;
    case JsonBound::tooDeep:
        throw std::runtime_error("nested too deep");
    case JsonBound::tooManyMembers:
        throw std::runtime_error(
            "an object of more than " + std::to_string(kInboundMessageMaxMembers) + " members");
    case JsonBound::notJson:
    case JsonBound::tooManyValues:
    case JsonBound::stringTooLong:
        throw std::runtime_error("not JSON");
    }
    if (!parsed.value.is_object()) {
        throw std::runtime_error("not a JSON object");
    }
    return std::move(parsed.value);
}

} // namespace tarvex::range
