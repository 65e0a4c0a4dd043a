#pragma once

#include "shell/ui/bundled_fonts.h"

#include <QChar>
#include <QFont>
#include <QRawFont>
#include <QString>
#include <QStringList>

namespace tarvex::test
{

// The symbols of a text that no face the application carries can draw (each would be an empty box
// on a machine without a face of its own for it): none for a text written in bundled glyphs.
inline QStringList undrawnSymbols(const QString& text)
{
    QStringList families = shell::bundledFontFamilies();
    // The colour emoji face stands behind every text face (registerEmojiFont).
    families << shell::kUiFace << QStringLiteral("Noto Color Emoji");
    QStringList missing;
    for (const char32_t code : text.toUcs4()) {
        if (code < 0x80 || QChar::isSpace(code)) {
            continue;
        }
        bool drawn = false;
        for (const QString& family : families) {
            drawn = drawn || QRawFont::fromFont(QFont(family)).supportsCharacter(code);
        }
        if (!drawn) {
            missing << QStringLiteral("U+%1").arg(static_cast<uint>(code), 4, 16, QLatin1Char('0')).toUpper();
        }
    }
    return missing;
}

} // namespace tarvex::test
