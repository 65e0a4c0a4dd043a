/*
 * Turns a link state into text. valueName maps each enumerator to its own name, and toText puts
 * the type name in front of that result, so the two forms cannot disagree.
 */
#include "biometrics/band/velorin_connection_state.h"

namespace tarvex::biometrics
{

QString valueName(VelorinConnectionState state)
{
    switch (state) {
    case VelorinConnectionState::disconnected:
        return QStringLiteral("disconnected");
    case VelorinConnectionState::scanning:
        return QStringLiteral("scanning");
    case VelorinConnectionState::deviceFound:
        return QStringLiteral("deviceFound");
    case VelorinConnectionState::connecting:
        return QStringLiteral("connecting");
    case VelorinConnectionState::connected:
        return QStringLiteral("connected");
    case VelorinConnectionState::reconnecting:
        return QStringLiteral("reconnecting");
    case VelorinConnectionState::error:
        return QStringLiteral("error");
    }
    // Reached only by a value outside the listed enumerators, such as one cast from an integer,
    // which then reads as disconnected.
    return QStringLiteral("disconnected");
}

QString toText(VelorinConnectionState state)
{
    return QStringLiteral("VelorinConnectionState.") + valueName(state);
}

} // namespace tarvex::biometrics
