#pragma once

#include <QImage>

#include <optional>

namespace tarvex::biometrics
{

// The logo of the film's closing card: the PDF kit's framed logo when the build carries one, else
// the transparent logo the kit already loads, at the same 512 pixels wide; none when neither decodes.
std::optional<QImage> loadFilmLogo();

} // namespace tarvex::biometrics
