/*
 * Reads an optional port override from the environment.
 */
#include "range/display_link/display_link_port.h"

#include "platform/debug_log.h"

namespace tarvex::range
{

std::optional<quint16> displayLinkPortFromEnvironment()
{
    if (!qEnvironmentVariableIsSet("TARVEX_DISPLAY_PORT")) {
        return std::nullopt;
    }
    bool ok = false;
    const uint port = qEnvironmentVariable("TARVEX_DISPLAY_PORT").trimmed().toUInt(&ok);
    // Empty text and negative numbers already fail in toUInt; 70000 parses, and without the range
    // test the cast would turn it into 4464.
    if (!ok || port > 65535) {
        debugPrint(QStringLiteral("[WS] TARVEX_DISPLAY_PORT is not a port number; the display link keeps its own"));
        return std::nullopt;
    }
    return static_cast<quint16>(port);
}

} // namespace tarvex::range
