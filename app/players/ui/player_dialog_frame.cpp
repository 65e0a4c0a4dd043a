/*
 * Provides the small widgets that the player screens and dialogs share, and forwards opening and
 * focusing a dialog to the shell. The factories take the object name and parent from the caller,
 * and the parent then owns the widget. The exception is captionedField, which derives its label's
 * name from the field and returns a layout the caller still has to place.
 */
#include "players/ui/player_dialog_frame.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvex::players
{

shell::ModalOverlay* openPlayerDialog(QWidget* context, const shell::ModalBuilder& builder, bool dismissible)
{
    return shell::openAppDialog(context, builder, dismissible);
}

void focusContentOnOpen(shell::ModalOverlay* overlay)
{
    shell::focusAppDialogContent(overlay);
}

QLabel* playerLabel(const QString& text, const QString& objectName, const QString& style, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setStyleSheet(style);
    return label;
}

QLabel* playerSignLabel(
    shell::KitIcon sign, const QColor& ink, int side, const QString& objectName, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setFixedSize(side, side);
    // The icon is rendered at the label's own fixed size, so the sign is neither cropped nor
    // padded.
    label->setPixmap(shell::kitIcon(sign, ink, side).pixmap(side, side));
    return label;
}

QProgressBar* playerBusyRing(const QString& objectName, QWidget* parent)
{
    auto* ring = new QProgressBar(parent);
    ring->setObjectName(objectName);
    // An empty range of 0 to 0 makes Qt show a moving indicator instead of a percentage.
    ring->setRange(0, 0);
    ring->setTextVisible(false);
    return ring;
}

PlayerTapArea::PlayerTapArea(std::function<void()> tapped, QWidget* parent)
    : QWidget(parent)
    , m_tapped(std::move(tapped))
{
    setCursor(Qt::PointingHandCursor);
    // A subclass of QWidget paints a style sheet's background only with this attribute set.
    setAttribute(Qt::WA_StyledBackground);
}

void PlayerTapArea::mouseReleaseEvent(QMouseEvent* event)
{
    // A release outside the area, another button or an empty action goes to the base class
    // instead.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_tapped) {
        m_tapped();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

QToolButton* playerIconButton(
    const QString& tip, const QString& objectName, const QIcon& icon, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setToolTip(tip);
    button->setIcon(icon);
    button->setIconSize(QSize(22, 22));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QPushButton* playerDialogButton(const QString& text, const QString& objectName, bool flat, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    // QPushButton has a property of this name, so this also switches the button's flat drawing,
    // and style sheets can select on it.
    button->setProperty("flat", flat);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QVBoxLayout* captionedField(QLineEdit* field, QWidget* parent)
{
    // The placeholder and the object name are read once here, so both must be set on the field
    // before the call. A field named "club" gets a caption named "clubLabel".
    auto* caption = new QLabel(field->placeholderText(), parent);
    caption->setObjectName(field->objectName() + QStringLiteral("Label"));
    caption->setStyleSheet(QStringLiteral("font-size: 12px;"));
    auto* pair = new QVBoxLayout;
    pair->setSpacing(2);
    pair->addWidget(caption);
    pair->addWidget(field);
    return pair;
}

} // namespace tarvex::players
