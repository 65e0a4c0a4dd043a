#include "range/display_link/inbound_message.h"

#include <stdexcept>

namespace tarvex::range
{

Json parseInboundMessage(const std::string& text)
{
    // Values and texts are bounded by the size the socket takes in one message.
    Json parsed = parseJsonWithinBoundsOrThrow(text.data(), text.data() + text.size(),
        JsonBounds { .maxMembers = kInboundMessageMaxMembers },
        JsonRefusalWords { .notJson = QStringLiteral("not JSON") });
    if (!parsed.is_object()) {
        throw std::runtime_error("not a JSON object");
    }
    return parsed;
}

} // namespace tarvex::range
