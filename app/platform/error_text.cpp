/*
 * Turns exceptions into text, reading what() as UTF-8.
 */
#include "platform/error_text.h"

namespace tarvex
{

QString errorText(const std::exception& error)
{
    return QString::fromUtf8(error.what());
}

QString errorText(std::exception_ptr error)
{
    try {
        // The pointer must not be null: rethrowing a null one is undefined.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return errorText(e);
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

} // namespace tarvex
