#pragma once

#include <QString>

namespace tarvex::biometrics
{

// The headband link, in index order.
enum class VelorinConnectionState { disconnected, scanning, deviceFound, connecting, connected, reconnecting, error };

// "VelorinConnectionState." followed by the value's name.
QString toText(VelorinConnectionState state);
// The value's own name ("deviceFound").
QString valueName(VelorinConnectionState state);

} // namespace tarvex::biometrics
