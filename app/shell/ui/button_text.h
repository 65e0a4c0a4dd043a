#pragma once

#include <QString>

namespace tarvex::shell
{

// A button's label as the user reads it: every "&" shown as itself. A button takes a
// lone "&" as the mark of a keyboard mnemonic, hides it and underlines the next letter.
QString literalButtonText(const QString& text);

} // namespace tarvex::shell
