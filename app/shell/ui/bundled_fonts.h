#pragma once

#include <QString>
#include <QStringList>

namespace tarvex::shell
{

// Family names the screens ask for.
inline const QString kArialFamily = QStringLiteral("Arial");
inline const QString kTimesFamily = QStringLiteral("Times New Roman");
inline const QString kImpactFamily = QStringLiteral("Impact");
inline const QString kDisplayFamily = QStringLiteral("ArmyBuster");

// Registers the fonts built into the application and maps each family name
// above to its bundled stand-in, used whenever the machine lacks the real
// face. Safe to call more than once; true when every font loaded.
bool registerBundledFonts();

// The colour emoji face, behind each family name above, so that the symbols and pictographs
// the screens write (clock, lock, trophy, ...) are drawn where the text faces lack them.
// Part of registerBundledFonts; safe to call more than once; true when it loaded.
bool registerEmojiFont();

// The bundled families that loaded, by their own names.
QStringList bundledFontFamilies();

} // namespace tarvex::shell
