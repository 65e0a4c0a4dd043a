#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace tarvex::test
{

// The corner radius a widget's own style sheet gives the widget itself (not its sub-controls nor
// other widgets it styles), or 0: a bare declaration list, or a rule naming its class or its
// object name.
inline int ownStyleSheetRadius(const QWidget& widget)
{
    const QString sheet = widget.styleSheet();
    static const QRegularExpression radius(QStringLiteral("border-radius\\s*:\\s*(\\d+)px"));
    const auto largest = [](const QString& body) {
        int most = 0;
        auto matches = radius.globalMatch(body);
        while (matches.hasNext()) {
            most = std::max(most, matches.next().captured(1).toInt());
        }
        return most;
    };
    if (!sheet.contains(QLatin1Char('{'))) {
        return largest(sheet);
    }
    int most = 0;
    static const QRegularExpression rule(QStringLiteral("([^{}]*)\\{([^}]*)\\}"));
    auto rules = rule.globalMatch(sheet);
    while (rules.hasNext()) {
        const QRegularExpressionMatch match = rules.next();
        for (QString selector : match.captured(1).split(QLatin1Char(','))) {
            selector = selector.trimmed();
            if (selector.contains(QStringLiteral("::")) || selector.contains(QLatin1Char(' '))) {
                continue;
            }
            // The state (":checked", ":hover") does not change which widget it is.
            const QString who = selector.section(QLatin1Char(':'), 0, 0);
            const bool mine = who == QLatin1Char('#') + widget.objectName()
                || widget.inherits(qPrintable(who))
                || (who.contains(QLatin1Char('#')) && who.section(QLatin1Char('#'), 1) == widget.objectName()
                    && !widget.objectName().isEmpty());
            if (mine && !who.isEmpty()) {
                most = std::max(most, largest(match.captured(2)));
            }
        }
    }
    return most;
}

// The shown widgets of window whose style sheet radius is over half their height or width: the style
// sheet drops such a radius and draws the pill or chip square. Each as "name WxH radius R".
inline QStringList squarePills(const QWidget& window)
{
    QStringList found;
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        if (!widget->isVisible() || widget->width() <= 0 || widget->height() <= 0) {
            continue;
        }
        const int r = ownStyleSheetRadius(*widget);
        if (r > 0 && (2 * r > widget->height() || 2 * r > widget->width())) {
            found.append(QStringLiteral("%1 %2x%3 radius %4")
                             .arg(widget->objectName().isEmpty()
                                     ? QString::fromLatin1(widget->metaObject()->className())
                                     : widget->objectName())
                             .arg(widget->width())
                             .arg(widget->height())
                             .arg(r));
        }
    }
    return found;
}

} // namespace tarvex::test
