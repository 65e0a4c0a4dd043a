#include "target/ui/connection/connection_style.h"

#include "shell/ui/button_text.h"
#include "shell/ui/readable_text.h"
#include "shell/ui/snack_bar_messenger.h"

#include <QLabel>
#include <QPushButton>

namespace tarvex::target
{

QColor noticeColour(NoticeKind kind)
{
    switch (kind) {
    case NoticeKind::success:
        return connection_colours::green;
    case NoticeKind::removal:
        return connection_colours::orange;
    case NoticeKind::failure:
        return connection_colours::red;
    }
    return connection_colours::red;
}

void showNotice(QWidget* widget, const QString& text, NoticeKind kind)
{
    if (widget == nullptr) {
        return;
    }
    if (shell::SnackBarMessenger* messenger = shell::SnackBarMessenger::of(widget)) {
        messenger->showSnackBar(text, noticeColour(kind), 4000);
    }
}

QString cssColour(const QColor& colour, int alpha)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .arg(alpha);
}

QLabel* makeLabel(const QString& text, QWidget* parent, const QColor& colour, int pixelSize, int weight,
    const QString& objectName)
{
    auto* label = new QLabel(text, parent);
    if (!objectName.isEmpty()) {
        label->setObjectName(objectName);
    }
    label->setStyleSheet(
        QStringLiteral("QLabel { background: transparent; color: %1; font-size: %2px; font-weight: %3; }")
            .arg(cssColour(colour))
            .arg(pixelSize)
            .arg(weight));
    return label;
}

QPushButton* makeTextButton(
    const QString& text, QWidget* parent, const QColor& colour, const QString& objectName)
{
    auto* button = new QPushButton(shell::literalButtonText(text), parent);
    button->setObjectName(objectName);
    button->setFlat(true);
    button->setProperty("flat", true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { background: transparent; color: %1; border: none; "
                                         "padding: 6px 12px; font-weight: 600; }"
                                         "QPushButton:hover { background: %2; border-radius: 8px; }")
                              .arg(cssColour(colour), cssColour(colour, 30)));
    return button;
}

QPushButton* makeFilledButton(
    const QString& text, QWidget* parent, const QColor& fill, const QString& objectName)
{
    auto* button = new QPushButton(shell::literalButtonText(text), parent);
    button->setObjectName(objectName);
    button->setCursor(Qt::PointingHandCursor);
    // A disabled one is greyed as the theme's are, its words readable (white at 63 % on the fill at
    // half strength read at under 3 : 1).
    button->setStyleSheet(shell::filledButtonStyle(fill)
        + QStringLiteral(
            "QPushButton { border: none; border-radius: 10px; padding: 10px 16px; font-weight: 700; }")
        + shell::disabledButtonStyle());
    return button;
}

} // namespace tarvex::target
