#pragma once

#include <QString>

namespace tarvex
{

// The tagged debug print every class uses: "[Tag] text" on stderr, never to a file.
void debugLog(const char* tag, const QString& text);

// A line printed exactly as given (callers that build their own prefix).
void debugPrint(const QString& line);

} // namespace tarvex
