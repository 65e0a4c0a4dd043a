#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

namespace tarvex::pdf
{

struct SavedFile {
    // The full path written.
    QString path;
    // The name that was asked for, before any " (n)".
    QString fileName;
};

// Writes the PDF into the Downloads folder under a free name and logs "PDF saved to: <path>".
// Throws std::runtime_error when the file cannot be written.
SavedFile savePdfToDownloads(const QByteArray& pdf, const QString& fileName);

// The product logo at 512 pixels wide, for the rendered frames of the biometric views; none on any
// failure.
std::optional<QImage> loadLogoAsset();
// Decodes the transparent product logo into the shared slot once; a failure leaves it empty.
void pdfLogoAsset();
// The shared slot: the transparent logo once pdfLogoAsset has loaded it.
const std::optional<QImage>& pdfLogoPicture();

} // namespace tarvex::pdf
