#pragma once

#include "shell/font_families.h"

#include <QString>
#include <QStringList>

namespace tarvex::shell
{

// Registers the fonts built into the application and maps each family name
// above to its bundled stand-in, used whenever the machine lacks the real
// face. The generic and missing families the screens ask for are bound to the
// faces above and the application's default font takes kUiFace, so that the
// machine's own font preferences change no text. Safe to call more than once;
// true when every font loaded.
bool registerBundledFonts();

// The colour emoji face, behind each family name above, so that the symbols and pictographs
// the screens write (clock, lock, trophy, ...) are drawn where the text faces lack them.
// Part of registerBundledFonts; safe to call more than once; true when it loaded.
bool registerEmojiFont();

// The bundled families that loaded, by their own names.
QStringList bundledFontFamilies();

} // namespace tarvex::shell
