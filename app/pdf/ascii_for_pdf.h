#pragma once

#include <QString>

namespace tarvex::pdf
{

// A text the standard PDF fonts can print: the trend arrows removed, the long dashes made "-", the
// comparison signs spelled ">=" and "<=", and the ends trimmed.
QString asciiForPdf(const QString& text);

} // namespace tarvex::pdf
