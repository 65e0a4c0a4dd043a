#include "solo/views/panel_style.h"

#include <QLabel>

namespace tarvex::solo
{

QString cssColour(const QColor& colour)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .arg(colour.alpha());
}

void styleLabel(QLabel* label, double pixelSize, int weight, const QColor& colour, bool italic)
{
    QFont font = label->font();
    font.setPixelSize(std::max(1, qRound(pixelSize)));
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setItalic(italic);
    label->setFont(font);
    label->setStyleSheet(
        QStringLiteral("color: %1; background: transparent; font-size: %2px; font-weight: %3;%4")
            .arg(cssColour(colour))
            .arg(std::max(1, qRound(pixelSize)))
            .arg(weight)
            .arg(italic ? QStringLiteral(" font-style: italic;") : QString()));
}

QLabel* styledLabel(const QString& text, double pixelSize, int weight, const QColor& colour, QWidget* parent,
    const QString& objectName)
{
    auto* label = new QLabel(text, parent);
    if (!objectName.isEmpty()) {
        label->setObjectName(objectName);
    }
    styleLabel(label, pixelSize, weight, colour);
    return label;
}

} // namespace tarvex::solo
