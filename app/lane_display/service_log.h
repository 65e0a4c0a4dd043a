/*
 * Passes debug lines to the shared debug log under one fixed tag.
 */
#pragma once

#include "platform/debug_log.h"
#include "platform/whole_number.h"

#include <QString>

namespace tarvex::lane_display
{

// "[DisplayStateService] ..." debug lines.
inline void serviceLog(const QString& text)
{
    debugLog("DisplayStateService", text);
}

} // namespace tarvex::lane_display
