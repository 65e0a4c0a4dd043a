#pragma once

#include "display_protocol/link_message_bounds.h"
#include "platform/json.h"

#include <string>

namespace tarvex::range
{

// The members one object of a screen's message may hold: the link's bound, so that one message of
// distinct keys costs the controller's UI thread, and every other tablet and TV, nothing.
inline constexpr qint64 kInboundMessageMaxMembers = display_protocol::kLinkObjectMaxMembers;

// A message from a tablet, a TV or a discovery datagram as the JSON object it holds. Throws
// std::runtime_error, naming why, for text that is not JSON, nests too deep, holds an object
// past the members bound (refused before any tree is built) or is not an object.
Json parseInboundMessage(const std::string& text);

} // namespace tarvex::range
