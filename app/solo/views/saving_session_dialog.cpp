/*
 * Shows a waiting message in an overlay while a session is saved. It has no button and swallows
 * the keys it receives, so the caller of openSavingSessionDialog uses the returned overlay to
 * close it.
 */
#include "solo/views/saving_session_dialog.h"

#include "shell/ui/modal_overlay.h"
#include "shell/ui/progress_spinner.h"
#include "solo/views/panel_style.h"
#include "solo/views/solo_dialog.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>

namespace tarvex::solo
{

SavingSessionDialog::SavingSessionDialog(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("savingSessionContent"));
    // The widget must be able to take the keyboard focus, or keyPressEvent would not see the keys.
    setFocusPolicy(Qt::StrongFocus);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(24, 20, 24, 20);
    row->setSpacing(16);
    // A small turning ring: the save has no known end, and a busy bar squeezed into a square
    // drew a plain block.
    auto* ring = new shell::ProgressSpinner(shell::ProgressSpinner::Look { .size = 24, .stroke = 2.5 }, nullptr, this);
    ring->setObjectName(QStringLiteral("savingSessionProgress"));
    row->addWidget(ring);
    row->addWidget(styledLabel(
        QStringLiteral("Saving session..."), 15, 600, Qt::white, this, QStringLiteral("savingSessionText")));
    row->addStretch();
}

void SavingSessionDialog::keyPressEvent(QKeyEvent* event)
{
    // An accepted key is not passed on to the parent widgets, so Escape ends here.
    event->accept();
}

shell::ModalOverlay* openSavingSessionDialog(QWidget* context)
{
    return openSoloDialog(
        context, [](shell::ModalOverlay*) { return new SavingSessionDialog; },
        QStringLiteral("savingSessionDialog"), false);
}

} // namespace tarvex::solo

#include "moc_saving_session_dialog.cpp"
