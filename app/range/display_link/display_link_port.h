#pragma once

#include <QtGlobal>

#include <optional>

namespace tarvex::range
{

// The display link port asked for by TARVEX_DISPLAY_PORT (0 lets the system pick a free one, which the
// server then logs); none when the variable is unset or not a port number, and the protocol's port stays.
// Several controllers on one machine (test runs side by side) need it, as nothing else names the port.
std::optional<quint16> displayLinkPortFromEnvironment();

} // namespace tarvex::range
