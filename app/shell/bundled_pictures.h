#pragma once

#include <QString>

namespace tarvex::shell
{

// Makes the built-in pictures (avatars, logo) reachable under ":/assets/".
// Safe to call any number of times.
void ensureBundledPictures();

// The resource path of a built-in picture given as "assets/...".
QString bundledPicturePath(const QString& assetPath);

} // namespace tarvex::shell
