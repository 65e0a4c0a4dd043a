#include "shell/ui/own_font.h"

#include <QWidget>

namespace tarvex::shell
{

void setOwnFont(QWidget* widget, const QFont& font)
{
    widget->setFont(font);
    const QString size = font.pixelSize() > 0 ? QStringLiteral("%1px").arg(font.pixelSize())
                                              : QStringLiteral("%1pt").arg(font.pointSizeF());
    const QString rule = QStringLiteral("font-size: %1;").arg(size);
    const QString sheet = widget->styleSheet().trimmed();
    if (sheet.contains(QLatin1Char('{'))) {
        widget->setStyleSheet(sheet + QStringLiteral(" * { ") + rule + QStringLiteral(" }"));
    } else {
        widget->setStyleSheet(sheet.isEmpty() ? rule : sheet + QLatin1Char(' ') + rule);
    }
}

} // namespace tarvex::shell
