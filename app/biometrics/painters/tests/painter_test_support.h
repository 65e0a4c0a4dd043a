#pragma once

#include "shell/ui/bundled_fonts.h"
#include "tests/support/painted_texts.h"

#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdlib>

namespace tarvex::biometrics::test
{

// The panels' dark card colour under every picture, so faint strokes stay visible.
inline const QColor kPanelBackground(0x1E, 0x1E, 0x24);

// The bundled sans face, so that texts do not depend on the machine's fonts.
inline bool useBundledFont()
{
    if (!tarvex::shell::registerBundledFonts()) {
        return false;
    }
    QFont font(tarvex::shell::kArialFamily);
    font.setHintingPreference(QFont::PreferNoHinting);
    QGuiApplication::setFont(font);
    return true;
}

template <typename Painter> QImage renderPainter(const Painter& painter, QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(kPanelBackground);
    QPainter p(&image);
    painter.paint(p, QSizeF(size));
    p.end();
    return image;
}

// The painter's texts that do not read on the panel it is drawn on, as the check's lines.
template <typename Painter>
QStringList unreadablePainterTexts(const Painter& painter, QSize size, const QString& name)
{
    const auto [picture, texts] = tarvex::test::paintedTextsOf(
        [&painter, size](QPainter& p) { painter.paint(p, QSizeF(size)); }, size, kPanelBackground);
    return tarvex::test::unreadableTexts(picture, texts, QPoint(), name);
}

inline bool nearColour(const QColor& actual, const QColor& expected, int tolerance = 24)
{
    return std::abs(actual.red() - expected.red()) <= tolerance
        && std::abs(actual.green() - expected.green()) <= tolerance
        && std::abs(actual.blue() - expected.blue()) <= tolerance;
}

// Whether any pixel of the rectangle is within tolerance of the colour.
inline bool anyPixelNear(const QImage& image, const QRect& area, const QColor& colour, int tolerance = 24)
{
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (nearColour(image.pixelColor(x, y), colour, tolerance)) {
                return true;
            }
        }
    }
    return false;
}

} // namespace tarvex::biometrics::test
