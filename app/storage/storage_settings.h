#pragma once

#include <QString>

namespace tarvex::storage
{

// The guest PIN of this build (CMake setting TARVEX_GUEST_PIN).
QString defaultGuestPin();

struct StorageSettings {
    // Empty: "tarvex.db" in the application support folder.
    QString databasePath;
    // The PIN the built-in guest is created with.
    QString guestPin = defaultGuestPin();
};

} // namespace tarvex::storage
