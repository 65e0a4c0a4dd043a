#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

namespace tarvex::shell
{

// The text word-wrapped into lines of the width, keeping its own line breaks;
// past maxLines the last kept line ends in an ellipsis.
QStringList elidedLines(const QString& text, const QFont& font, double width, int maxLines);

} // namespace tarvex::shell
