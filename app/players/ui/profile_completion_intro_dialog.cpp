/*
 * Builds the intro shown before profile completion and lets a coroutine wait for it. show() has
 * openPlayerDialog make the content inside a modal overlay, then suspends on that overlay's
 * result. The Continue button closes the overlay, which ends the wait.
 */
#include "players/ui/profile_completion_intro_dialog.h"

#include "players/ui/player_dialog_frame.h"
#include "shell/ui/modal_overlay.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::players
{

ProfileCompletionIntroDialog::ProfileCompletionIntroDialog(shell::ModalOverlay* overlay, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("profileCompletionIntroDialog"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 16);
    layout->setSpacing(12);
    auto* title = new QLabel(QStringLiteral("Complete your profile?"), this);
    title->setObjectName(QStringLiteral("profileCompletionIntroTitle"));
    title->setProperty("role", QStringLiteral("title"));
    layout->addWidget(title);
    auto* text = new QLabel(QStringLiteral("Add optional details like date of birth and club to unlock certificates and "
                                           "better analytics. You can skip and fill these in anytime from the profile "
                                           "screen."),
        this);
    text->setWordWrap(true);
    layout->addWidget(text);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* next = playerDialogButton(QStringLiteral("Continue"), QStringLiteral("profileCompletionContinue"), false, this);
    buttons->addWidget(next);
    layout->addLayout(buttons);
    // The overlay is held weakly, so a click that comes after it was destroyed does nothing
    // instead of reaching a dangling pointer.
    QPointer<shell::ModalOverlay> where(overlay);
    connect(next, &QPushButton::clicked, this, [where] {
        if (where) {
            where->close(true);
        }
    });
}

QCoro::Task<> ProfileCompletionIntroDialog::show(QWidget* context)
{
    QPointer<shell::ModalOverlay> overlay = openPlayerDialog(
        context, [](shell::ModalOverlay* where) { return new ProfileCompletionIntroDialog(where); }, true);
    // Without an overlay there is nothing to wait for and the task ends at once. Otherwise the
    // result is awaited and dropped, so the caller learns that the dialog has closed but not how.
    if (overlay) {
        co_await overlay->result();
    }
}

} // namespace tarvex::players

#include "moc_profile_completion_intro_dialog.cpp"
