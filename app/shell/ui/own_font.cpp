#include "shell/ui/own_font.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QWidget>

namespace tarvex::shell
{

namespace
{

// The size rule the widget keeps, written by the last setOwnFont.
constexpr const char* kOwnSizeRule = "tarvexOwnFontSizeRule";

// The sheet with the size rule added: after the sheet's own declarations, or as a rule of its own
// after a sheet of selectors. The size an earlier call wrote goes first, so a label sized again and
// again keeps one rule; a rule of the widget's own (inside braces) is left as it is.
QString withSizeRule(QString sheet, const QString& rule)
{
    static const QRegularExpression appended(QStringLiteral(R"(\s*\* \{ font-size: [0-9.]+p[tx]; \})"));
    static const QRegularExpression declared(QStringLiteral(R"(\s*font-size: [0-9.]+p[tx];)"));
    if (sheet.contains(QLatin1Char('{'))) {
        sheet.remove(appended);
        return sheet.trimmed() + QStringLiteral(" * { ") + rule + QStringLiteral(" }");
    }
    sheet.remove(declared);
    sheet = sheet.trimmed();
    return sheet.isEmpty() ? rule : sheet + QLatin1Char(' ') + rule;
}

// A widget given its own size keeps it when its sheet is set again later (a colour for a new state,
// say) by a sheet that names no size: the application's sheet would draw it at the body size.
class OwnSizeKeeper : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A sheet set again before the widget is first shown takes effect at its polish.
        if (event->type() == QEvent::StyleChange || event->type() == QEvent::Polish) {
            auto* widget = static_cast<QWidget*>(watched);
            const QString rule = widget->property(kOwnSizeRule).toString();
            const QString sheet = widget->styleSheet();
            if (!rule.isEmpty() && !sheet.contains(QStringLiteral("font-size"))) {
                widget->setStyleSheet(withSizeRule(sheet, rule));
            }
        }
        return false;
    }
};

OwnSizeKeeper* sizeKeeper()
{
    static QPointer<OwnSizeKeeper> keeper;
    if (keeper.isNull()) {
        keeper = new OwnSizeKeeper(QCoreApplication::instance());
    }
    return keeper;
}

} // namespace

void setOwnFont(QWidget* widget, const QFont& font)
{
    widget->setFont(font);
    // A font that names no size of its own (made bold, say) is drawn at the sheet's body size, as
    // any other text: there is nothing to keep.
    if ((font.resolveMask() & QFont::SizeResolved) == 0) {
        return;
    }
    const QString size = font.pixelSize() > 0 ? QStringLiteral("%1px").arg(font.pixelSize())
                                              : QStringLiteral("%1pt").arg(font.pointSizeF());
    const QString rule = QStringLiteral("font-size: %1;").arg(size);
    if (widget->property(kOwnSizeRule).toString().isEmpty()) {
        widget->installEventFilter(sizeKeeper());
    }
    widget->setProperty(kOwnSizeRule, rule);
    // A view given its inputs again and again restyles the widget only when its size changes.
    const QString sheet = withSizeRule(widget->styleSheet(), rule);
    if (sheet != widget->styleSheet()) {
        widget->setStyleSheet(sheet);
    }
}

} // namespace tarvex::shell
