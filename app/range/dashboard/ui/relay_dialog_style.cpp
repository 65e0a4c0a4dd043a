/*
 * Builds the labels, signs and buttons of the relay prompts as children of a given parent, each
 * findable by its object name, and carries a prompt's answer back to the code that waits for it. A
 * button wired by closeOverlayWith closes the overlay with a value; overlayAnswer waits for that
 * value and hands it on as text.
 */
#include "range/dashboard/ui/relay_dialog_style.h"

#include "shell/ui/modal_overlay.h"
#include "shell/ui/readable_text.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVariant>

namespace tarvex::range
{

QLabel* relayLabel(
    const QString& text, const QString& name, const QColor& colour, int pixelSize, bool bold, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: %1; font-size: %2px; font-weight: %3;")
                             .arg(colour.name(), QString::number(pixelSize),
                                 bold ? QStringLiteral("bold") : QStringLiteral("normal")));
    return label;
}

QLabel* relaySign(shell::KitIcon sign, const QString& name, const QColor& colour, int side, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setPixmap(shell::kitIcon(sign, colour, side).pixmap(side, side));
    // The property lets code read which sign is shown, which a pixmap cannot tell.
    label->setProperty("sign", static_cast<int>(sign));
    return label;
}

QPushButton* relayButton(const QString& text, const QString& name, const QColor& fill, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setCursor(Qt::PointingHandCursor);
    // An invalid colour, such as the one {} makes, asks for the flat, dim text button instead of
    // the filled one.
    if (fill.isValid()) {
        button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; "
                                             "border-radius: 6px; padding: 8px 14px; font-weight: bold; }")
                                  .arg(fill.name(), shell::readableTextOn(fill).name()));
    } else {
        button->setFlat(true);
        button->setStyleSheet(
            QStringLiteral("QPushButton { color: %1; padding: 8px 14px; }").arg(relayColours::dim.name()));
    }
    return button;
}

void closeOverlayWith(QPushButton* button, shell::ModalOverlay* overlay, const QVariant& value)
{
    // The overlay can go before the button is clicked, so the click goes through a guarded
    // pointer.
    QPointer<shell::ModalOverlay> guard(overlay);
    QObject::connect(button, &QPushButton::clicked, button, [guard, value] {
        if (guard) {
            guard->close(value);
        }
    });
}

QCoro::Task<QString> overlayAnswer(shell::ModalOverlay* overlay)
{
    if (overlay == nullptr) {
        co_return QString();
    }
    const std::optional<QVariant> answer = co_await overlay->result();
    // A dismissed overlay carries no value and gives the empty string, so a caller's own answer
    // words must not be empty.
    co_return answer ? answer->toString() : QString();
}

} // namespace tarvex::range
