#pragma once

#include <QString>

namespace tarvex::pdf
{

// The text in plain ASCII for the standard fonts: a fixed set of signs spelled out (dashes "-", bullet
// "*", ellipsis "...", arrows "->" and "<-", comparisons, quotes, "x", " deg", no-break space), every
// other non-ASCII character dropped, accented letters and emoji included. Nothing is trimmed.
QString toPdfAscii(const QString& text);

} // namespace tarvex::pdf
