#pragma once

#include "platform/json.h"

#include <string>

namespace tarvex::range
{

// The members one object of a screen's message may hold. The link's messages carry a few keys
// each (a playlist's steps are a list); the tree looks through every member already read for each
// key it adds, so one message of the link's largest size holding a single object of distinct keys
// took the UI thread for half a minute to build, and every tablet and TV waited for it.
inline constexpr qint64 kInboundMessageMaxMembers = 256;

// A message from a tablet, a TV or a discovery datagram as the JSON object it holds. Throws
// std::runtime_error, naming why, for text that is not JSON, nests too deep, holds an object
// past the members bound (refused before any tree is built) or is not an object.
Json parseInboundMessage(const std::string& text);

} // namespace tarvex::range
