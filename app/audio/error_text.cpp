/*
 * Turns the exception being handled into text by throwing it again and catching it by type.
 */
#include "audio/error_text.h"

#include <stdexcept>

namespace tarvex::audio
{

QString currentErrorText()
{
    try {
        // Without an exception being handled, this ends the program through std::terminate.
        throw;
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

} // namespace tarvex::audio
