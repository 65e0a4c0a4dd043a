/*
 * Asks whether to leave training and reports the answer as a bool through a modal overlay.
 * openExitTrainingDialog() creates the overlay, gives it the dialog as content and opens it; the
 * dialog builds its widgets and turns a click into close(false) or close(true). It does not close
 * itself: the overlay it was given is its way out.
 */
#include "shell/ui/exit_training_dialog.h"

#include "shell/ui/modal_overlay.h"
#include "shell/ui/text_styles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::shell
{

ExitTrainingDialog::ExitTrainingDialog(ModalOverlay* overlay, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("exitTrainingContent"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 18, 20, 12);
    auto* title = new QLabel(QStringLiteral("Exit Training"), this);
    timesBoldStyle(20, Qt::white).applyTo(title);
    column->addWidget(title);
    auto* text = new QLabel(QStringLiteral("Return to the Tarvex home screen?"), this);
    arialStyle(400, QColor(0xE5, 0xE7, 0xEB), 15).applyTo(text);
    column->addWidget(text);
    auto* actions = new QHBoxLayout;
    actions->addStretch();
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("exitCancel"));
    // A text action: the filled, dark Exit is the one that acts. Left to the program's button face,
    // Cancel was filled in the brand orange and drew the eye first.
    cancel->setProperty("flat", true);
    auto* exit = new QPushButton(QStringLiteral("Exit"), this);
    exit->setObjectName(QStringLiteral("exitConfirm"));
    exit->setStyleSheet(QStringLiteral("QPushButton { background: #21262D; color: white; border-radius: 8px; "
                                       "padding: 6px 16px; font-weight: 700; }"));
    actions->addWidget(cancel);
    actions->addWidget(exit);
    column->addLayout(actions);
    // Both click handlers hold a QPointer rather than the raw overlay, which is a separate object
    // and may be destroyed first; a click after that finds null and does nothing.
    QPointer<ModalOverlay> where(overlay);
    connect(cancel, &QPushButton::clicked, this, [where] {
        if (where) {
            where->close(false);
        }
    });
    connect(exit, &QPushButton::clicked, this, [where] {
        if (where) {
            where->close(true);
        }
    });
}

ModalOverlay* openExitTrainingDialog(QWidget* context)
{
    // context is dereferenced here, so it must not be null.
    auto* overlay = new ModalOverlay(context->window(), ModalOverlay::Kind::dialog);
    overlay->setObjectName(QStringLiteral("exitTrainingDialog"));
    overlay->setBarrierDismissible(false);
    // The dialog takes the overlay in its constructor, so the overlay has to exist first; name,
    // barrier and content are all set before open().
    overlay->setContent(new ExitTrainingDialog(overlay));
    overlay->open();
    return overlay;
}

} // namespace tarvex::shell

#include "moc_exit_training_dialog.cpp"
