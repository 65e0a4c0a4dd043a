#include "lane_display/ui/lane_ui_kit.h"

#include <QLabel>
#include <QPushButton>

namespace tarvex::lane_display
{

QString laneCss(const QColor& colour, double opacity)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .arg(QString::number(colour.alphaF() * opacity, 'f', 3));
}

void styleLaneLabel(QLabel* label, double pixelSize, int weight, const QColor& colour, bool monospace)
{
    label->setStyleSheet(
        QStringLiteral("color: %1; font-size: %2px; font-weight: %3;%4 background: transparent;")
            .arg(laneCss(colour))
            .arg(qRound(pixelSize))
            .arg(weight)
            .arg(monospace ? QStringLiteral(" font-family: monospace;") : QString()));
}

QLabel* laneLabel(const QString& text, double pixelSize, int weight, const QColor& colour, QWidget* parent,
    const QString& objectName)
{
    auto* label = new QLabel(text, parent);
    if (!objectName.isEmpty()) {
        label->setObjectName(objectName);
    }
    styleLaneLabel(label, pixelSize, weight, colour);
    return label;
}

void tintButton(QPushButton* button, const QColor& colour)
{
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: %2; border: 1px solid %3; "
                                         "border-radius: 8px; padding: 6px 12px; font-weight: 600; }")
                              .arg(laneCss(colour), laneCss(colour, 0.15), laneCss(colour, 0.4)));
}

QPushButton* tintedButton(const QString& glyph, const QString& text, const QColor& colour, QWidget* parent,
    const QString& objectName)
{
    auto* button = new QPushButton(glyph.isEmpty() ? text : glyph + QLatin1Char(' ') + text, parent);
    button->setObjectName(objectName);
    button->setCursor(Qt::PointingHandCursor);
    button->setProperty("label", text);
    tintButton(button, colour);
    return button;
}

} // namespace tarvex::lane_display
