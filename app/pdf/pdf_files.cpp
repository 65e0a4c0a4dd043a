/*
 * Saves PDF bytes to Downloads and loads two logo pictures, one decoded anew on each call, the
 * other kept in a slot shared by the whole process.
 */
#include "pdf/pdf_files.h"

#include "platform/debug_log.h"
#include "platform/download_files.h"
#include "shell/bundled_pictures.h"

namespace tarvex::pdf
{

namespace
{

std::optional<QImage>& logoSlot()
{
    static std::optional<QImage> slot;
    return slot;
}

} // namespace

SavedFile savePdfToDownloads(const QByteArray& pdf, const QString& fileName)
{
    const QString path = writeBytesToDownloads(pdf, fileName);
    debugPrint(QStringLiteral("PDF saved to: ") + path);
    return SavedFile { path, fileName };
}

std::optional<QImage> loadLogoAsset()
{
    const QImage logo(shell::bundledPicturePath(QStringLiteral("assets/logo.png")));
    if (logo.isNull()) {
        return std::nullopt;
    }
    // The height follows the aspect ratio: 1024 x 256 becomes 512 x 128.
    return logo.scaledToWidth(512, Qt::SmoothTransformation);
}

void pdfLogoAsset()
{
    static bool started = false;
    if (started) {
        return;
    }
    // Set before the load, so a failed load is not tried again and the slot stays empty.
    started = true;
    const QImage logo(shell::bundledPicturePath(QStringLiteral("assets/logotransparent.png")));
    if (!logo.isNull()) {
        logoSlot() = logo;
    }
}

const std::optional<QImage>& pdfLogoPicture()
{
    return logoSlot();
}

} // namespace tarvex::pdf
