#pragma once

#include <QString>

#include <stdexcept>

namespace tarvex
{

// A file the application hands to the user could not be written; what() carries the name and
// the system's reason in words ("No space left on device"), and errorNumber() the system's code.
class ExportWriteError : public std::runtime_error
{
public:
    ExportWriteError(const QString& message, int errorNumber);
    int errorNumber() const { return m_errorNumber; }

private:
    int m_errorNumber = 0;
};

} // namespace tarvex
