#include "target/firmware/firmware_verification.h"

#include <QCryptographicHash>

namespace tarvex::target::firmware
{

FirmwareVerification verifyFirmware(const FirmwareManifest& manifest, const QByteArray& image)
{
    if (manifest.size != image.size()) {
        return { false, QStringLiteral("size mismatch: manifest %1, actual %2").arg(manifest.size).arg(image.size()) };
    }
    const QString digest = QString::fromLatin1(QCryptographicHash::hash(image, QCryptographicHash::Md5).toHex());
    if (digest.compare(manifest.checksum, Qt::CaseInsensitive) != 0) {
        return { false, QStringLiteral("checksum mismatch: manifest %1, actual %2").arg(manifest.checksum, digest) };
    }
    return { true, {} };
}

} // namespace tarvex::target::firmware
