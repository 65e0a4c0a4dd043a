#pragma once

#include <QString>

#include <exception>

namespace tarvex
{

// The text of a caught exception, for log lines and error results.
QString errorText(const std::exception& error);
// The same for a stored exception; "unknown error" when it is not a std::exception.
QString errorText(std::exception_ptr error);

} // namespace tarvex
