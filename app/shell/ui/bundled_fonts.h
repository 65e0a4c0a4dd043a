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

// Registers the bundled colour emoji face once and puts it behind Arial, after the text faces,
// so that the symbols of every screen are drawn rather than shown as boxes. False when it could
// not be loaded. registerBundledFonts does this too.
bool registerEmojiFont();

// The bundled families that loaded, by their own names.
QStringList bundledFontFamilies();

} // namespace tarvex::shell
