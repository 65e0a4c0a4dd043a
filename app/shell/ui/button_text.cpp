/*
 * Doubles each ampersand, so "Save & Exit" becomes "Save && Exit".
 */
#include "shell/ui/button_text.h"

namespace tarvex::shell
{

QString literalButtonText(const QString& text)
{
    return QString(text).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace tarvex::shell
