#include "target/firmware/firmware_assets.h"

#include "platform/debug_log.h"

#include <QFile>

#include <stdexcept>

// The resource initialiser is a global name, so it is called from outside any namespace.
static void initFirmwareResources()
{
    static const bool initialised = [] {
        Q_INIT_RESOURCE(firmware);
        return true;
    }();
    (void)initialised;
}

namespace tarvex::target::firmware
{

namespace
{

QByteArray readAsset(const QString& path)
{
    initFirmwareResources();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error((path + QStringLiteral(": ") + file.errorString()).toStdString());
    }
    return file.readAll();
}

} // namespace

FirmwareManifest parseManifestText(const QByteArray& text)
{
    const Json decoded = Json::parse(text.constData(), text.constData() + text.size());
    if (!decoded.is_object()) {
        throw std::invalid_argument("manifest is not a JSON object");
    }
    return FirmwareManifest::fromJson(decoded);
}

std::optional<FirmwareManifest> readManifestAsset()
{
    try {
        FirmwareManifest manifest = parseManifestText(readAsset(QString::fromLatin1(kManifestAsset)));
        debugPrint(QStringLiteral("[OtaService] Loaded manifest: ") + manifest.versionLabel());
        return manifest;
    } catch (const std::exception& error) {
        debugPrint(QStringLiteral("[OtaService] Error loading manifest: ") + QString::fromUtf8(error.what()));
        return std::nullopt;
    }
}

std::optional<QByteArray> loadFirmwareFile(const QString& fileName)
{
    try {
        if (fileName.contains(QLatin1Char('/')) || fileName.contains(QLatin1String(".."))) {
            throw std::invalid_argument("not a file name of the firmware folder");
        }
        return readAsset(QString::fromLatin1(kImageFolder) + fileName);
    } catch (const std::exception& error) {
        debugPrint(QStringLiteral("[OtaService] Error loading firmware file: ") + QString::fromUtf8(error.what()));
        return std::nullopt;
    }
}

std::optional<QByteArray> loadBundledFirmware()
{
    try {
        return readAsset(QString::fromLatin1(kBundledImageAsset));
    } catch (const std::exception& error) {
        debugPrint(QStringLiteral("[OTA] No bundled firmware: ") + QString::fromUtf8(error.what()));
        return std::nullopt;
    }
}

std::optional<FirmwareManifest> loadBundledManifest()
{
    try {
        return parseManifestText(readAsset(QString::fromLatin1(kBundledManifestAsset)));
    } catch (const std::exception& error) {
        debugPrint(QStringLiteral("[OTA] No bundled firmware manifest: ") + QString::fromUtf8(error.what()));
        return std::nullopt;
    }
}

std::optional<FirmwareVersion> bundledFirmwareVersion()
{
    static const std::optional<FirmwareVersion> version
        = parseFirmwareVersion(QString::fromLatin1(kBundledImageAsset).section(QLatin1Char('/'), -1));
    return version;
}

QString bundledFirmwareLabel()
{
    const std::optional<FirmwareVersion> version = bundledFirmwareVersion();
    return version ? version->label() : QStringLiteral("V2.5.1");
}

} // namespace tarvex::target::firmware
