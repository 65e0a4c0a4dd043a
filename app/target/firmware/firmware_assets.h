#pragma once

#include "target/firmware/firmware_manifest.h"
#include "target/firmware_version.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace tarvex::target::firmware
{

// The firmware the application carries, read from its resources.
inline constexpr const char* kManifestAsset = ":/assets/firmware/v2/manifest.json";
inline constexpr const char* kImageFolder = ":/assets/firmware/v2/";
inline constexpr const char* kBundledImageAsset = ":/assets/firmware/tarvex_v2.5.1.bin";
inline constexpr const char* kBundledManifestAsset = ":/assets/firmware/tarvex_v2.5.1.json";

// The manifest asset decoded; none (logged) when it is missing, not JSON or of a wrong type.
std::optional<FirmwareManifest> readManifestAsset();
// A manifest file's text decoded; throws on anything but a manifest object.
FirmwareManifest parseManifestText(const QByteArray& text);
// The image the manifest names; none (logged) when it cannot be read.
std::optional<QByteArray> loadFirmwareFile(const QString& fileName);
std::optional<QByteArray> loadBundledFirmware();
// The manifest shipped beside the built-in image.
std::optional<FirmwareManifest> loadBundledManifest();
// From the built-in image's name, parsed once.
std::optional<FirmwareVersion> bundledFirmwareVersion();
QString bundledFirmwareLabel();

} // namespace tarvex::target::firmware
