#include "biometrics/data/film_logo.h"

#include "pdf/pdf_files.h"

namespace tarvex::biometrics
{

std::optional<QImage> loadFilmLogo()
{
    pdf::pdfLogoAsset();
    if (std::optional<QImage> framed = pdf::loadLogoAsset()) {
        return framed;
    }
    const std::optional<QImage>& transparent = pdf::pdfLogoPicture();
    if (!transparent || transparent->isNull()) {
        return std::nullopt;
    }
    return transparent->scaledToWidth(512, Qt::SmoothTransformation);
}

} // namespace tarvex::biometrics
