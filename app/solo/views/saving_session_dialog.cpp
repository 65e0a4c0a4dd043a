#include "solo/views/saving_session_dialog.h"

#include "shell/ui/modal_overlay.h"
#include "solo/views/panel_style.h"
#include "solo/views/solo_dialog.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>

namespace tarvex::solo
{

SavingSessionDialog::SavingSessionDialog(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("savingSessionContent"));
    setFocusPolicy(Qt::StrongFocus);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(24, 20, 24, 20);
    row->setSpacing(16);
    // A busy indicator: no known end.
    auto* ring = new QProgressBar(this);
    ring->setObjectName(QStringLiteral("savingSessionProgress"));
    ring->setRange(0, 0);
    ring->setTextVisible(false);
    ring->setFixedSize(24, 24);
    row->addWidget(ring);
    row->addWidget(styledLabel(
        QStringLiteral("Saving session..."), 15, 600, Qt::white, this, QStringLiteral("savingSessionText")));
    row->addStretch();
}

void SavingSessionDialog::keyPressEvent(QKeyEvent* event)
{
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
