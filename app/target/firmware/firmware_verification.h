#pragma once

#include "target/firmware/firmware_manifest.h"

#include <QByteArray>
#include <QString>

namespace tarvex::target::firmware
{

// Whether an image is the one its manifest describes; nothing reaches a target without ok.
struct FirmwareVerification {
    bool ok = false;
    // Only when not ok.
    QString reason;
};

// The length first, so that a short image is refused before any digest is computed.
FirmwareVerification verifyFirmware(const FirmwareManifest& manifest, const QByteArray& image);

} // namespace tarvex::target::firmware
