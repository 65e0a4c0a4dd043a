#pragma once

#include <QColor>
#include <QImage>
#include <QPixmap>

namespace tarvex::test
{

// The ink of a painted sign: the colour of its most opaque pixel, made whole; invalid for an empty
// picture.
inline QColor paintedSignInk(const QPixmap& picture)
{
    const QImage image = picture.toImage();
    QColor ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (!ink.isValid() || pixel.alpha() > ink.alpha()) {
                ink = pixel;
            }
        }
    }
    if (ink.isValid()) {
        ink.setAlpha(255);
    }
    return ink;
}

} // namespace tarvex::test
