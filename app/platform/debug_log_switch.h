#pragma once

namespace tarvex
{

// False when the logging rules turn debug output off (QT_LOGGING_RULES "*.debug=false"):
// busy paths then skip building the text of their debug lines.
bool debugLogEnabled();

} // namespace tarvex
