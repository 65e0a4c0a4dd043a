#include "tv/ui/tv_ui_kit.h"

#include <QFontDatabase>
#include <QPushButton>

namespace tarvex::tv
{

QColor tvFaded(const QColor& colour, double opacity)
{
    QColor c = colour;
    c.setAlphaF(static_cast<float>(opacity));
    return c;
}

QString tvCss(const QColor& colour)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .arg(colour.alphaF(), 0, 'f', 3);
}

QFont tvFiguresFont(double pixelSize, bool bold)
{
    QFont font(QStringLiteral("Tektur"));
    font.setPixelSize(std::max(1, qRound(pixelSize)));
    font.setBold(bold);
    return font;
}

QFont tvClockFont(double pixelSize)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(std::max(1, qRound(pixelSize)));
    font.setBold(true);
    return font;
}

QFont tvTextFont(double pixelSize, int weight)
{
    QFont font;
    font.setPixelSize(std::max(1, qRound(pixelSize)));
    font.setWeight(static_cast<QFont::Weight>(weight));
    return font;
}

QLabel* tvLabel(
    const QString& text, const QColor& colour, const QFont& font, const QString& name, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    tvSetColour(label, colour);
    if (!name.isEmpty()) {
        label->setObjectName(name);
    }
    return label;
}

void tvSetColour(QLabel* label, const QColor& colour)
{
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(tvCss(colour)));
    label->setProperty("tvColour", colour);
}

QPushButton* tvFlatButton(const QString& text, const QColor& colour, std::function<void()> action,
    const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; background: transparent; border: none; padding: 6px 12px; }"
                       "QPushButton:focus { border: 2px solid %1; border-radius: 6px; }")
            .arg(tvCss(colour)));
    if (!name.isEmpty()) {
        button->setObjectName(name);
    }
    QObject::connect(button, &QPushButton::clicked, button, [action = std::move(action)] {
        if (action) {
            action();
        }
    });
    return button;
}

} // namespace tarvex::tv
