#include "shell/ui/own_font.h"

#include <QRegularExpression>
#include <QWidget>

namespace tarvex::shell
{

void setOwnFont(QWidget* widget, const QFont& font)
{
    widget->setFont(font);
    const QString size = font.pixelSize() > 0 ? QStringLiteral("%1px").arg(font.pixelSize())
                                              : QStringLiteral("%1pt").arg(font.pointSizeF());
    const QString rule = QStringLiteral("font-size: %1;").arg(size);
    // The size an earlier call wrote goes first, so a label sized again and again keeps one rule; a
    // rule of the widget's own (inside braces) is left as it is.
    static const QRegularExpression appended(QStringLiteral(R"(\s*\* \{ font-size: [0-9.]+p[tx]; \})"));
    static const QRegularExpression declared(QStringLiteral(R"(\s*font-size: [0-9.]+p[tx];)"));
    QString sheet = widget->styleSheet();
    if (sheet.contains(QLatin1Char('{'))) {
        sheet.remove(appended);
        widget->setStyleSheet(sheet.trimmed() + QStringLiteral(" * { ") + rule + QStringLiteral(" }"));
    } else {
        sheet.remove(declared);
        sheet = sheet.trimmed();
        widget->setStyleSheet(sheet.isEmpty() ? rule : sheet + QLatin1Char(' ') + rule);
    }
}

} // namespace tarvex::shell
