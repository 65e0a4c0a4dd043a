#pragma once

#include <QFont>
#include <QStringList>

namespace tarvex::tv
{

// The text broken at word ends into at most maxLines lines of the width; the last line that does
// not fit ends in an ellipsis.
QStringList tvElidedLines(const QString& text, const QFont& font, double width, int maxLines);
// The font made smaller until the text fits the width: the tile rows that shrink rather than wrap.
QFont tvShrunkToWidth(const QFont& font, const QString& text, double width);

} // namespace tarvex::tv
