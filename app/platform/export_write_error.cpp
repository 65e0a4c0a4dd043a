/*
 * Builds the export error, keeping its message as UTF-8 beside the system's code.
 */
#include "platform/export_write_error.h"

namespace tarvex
{

ExportWriteError::ExportWriteError(const QString& message, int errorNumber)
    : std::runtime_error(message.toStdString())
    , m_errorNumber(errorNumber)
{
}

} // namespace tarvex
