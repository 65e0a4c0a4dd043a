#pragma once

#include "platform/log_level.h"

#include <QString>

#include <functional>

namespace tarvex::field
{

// Where an engine's lines go: the desktop host writes them to the levelled log under its tag, a lane
// host prints them to the debug console with its prefix.
using FieldEngineLog = std::function<void(const QString& text, LogLevel level)>;

} // namespace tarvex::field
