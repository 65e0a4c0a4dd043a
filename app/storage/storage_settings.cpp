/*
 * Hands the build's TARVEX_GUEST_PIN to the program as a QString; the macro must expand to a
 * string literal, because QStringLiteral accepts nothing else.
 */
#include "storage/storage_settings.h"

#ifndef TARVEX_GUEST_PIN
#error "TARVEX_GUEST_PIN must be defined by the build"
#endif

namespace tarvex::storage
{

QString defaultGuestPin()
{
    return QStringLiteral(TARVEX_GUEST_PIN);
}

} // namespace tarvex::storage
