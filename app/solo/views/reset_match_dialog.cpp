/*
 * Asks for confirmation before a match is reset and hands the answer back as a coroutine result.
 * askResetMatch opens the dialog in an overlay and suspends; a click on either button closes that
 * overlay with false or true, and the waiting coroutine turns the result into its answer. Nothing
 * is reset here: that is left to the caller.
 */
#include "solo/views/reset_match_dialog.h"

#include "shell/ui/modal_overlay.h"
#include "solo/views/panel_style.h"
#include "solo/views/solo_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::solo
{

ResetMatchDialog::ResetMatchDialog(shell::ModalOverlay* overlay, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("resetMatchContent"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 18, 20, 12);
    column->setSpacing(10);
    column->addWidget(styledLabel(
        QStringLiteral("Reset Match"), 18, 700, Qt::white, this, QStringLiteral("resetMatchTitle")));
    auto* text
        = styledLabel(QStringLiteral("Are you sure you want to reset the match? This will clear all shots "
                                     "and restart the timer."),
            14, 400, QColor(0xE5, 0xE7, 0xEB), this, QStringLiteral("resetMatchText"));
    text->setWordWrap(true);
    column->addWidget(text);
    auto* actions = new QHBoxLayout;
    actions->addStretch();
    auto* cancel = dialogAction(QStringLiteral("Cancel"), QStringLiteral("resetMatchCancel"), false, this);
    auto* reset = dialogAction(QStringLiteral("Reset"), QStringLiteral("resetMatchConfirm"), true, this);
    actions->addWidget(cancel);
    actions->addWidget(reset);
    column->addLayout(actions);

    // The click handlers hold a QPointer, which turns null when the overlay is deleted, so a later
    // click does nothing.
    QPointer<shell::ModalOverlay> open(overlay);
    connect(cancel, &QPushButton::clicked, this, [open] {
        if (open) {
            open->close(false);
        }
    });
    connect(reset, &QPushButton::clicked, this, [open] {
        if (open) {
            open->close(true);
        }
    });
}

QCoro::Task<bool> askResetMatch(QWidget* context)
{
    // Without a widget to open over, the answer is no and no overlay is created.
    if (context == nullptr) {
        co_return false;
    }
    QPointer<shell::ModalOverlay> overlay = openSoloDialog(
        context, [](shell::ModalOverlay* open) { return new ResetMatchDialog(open); },
        QStringLiteral("resetMatchDialog"), true);
    const std::optional<QVariant> value = co_await overlay->result();
    // A result without a value counts as no; the reset is confirmed only by a value that converts
    // to true.
    co_return value && value->toBool();
}

} // namespace tarvex::solo

#include "moc_reset_match_dialog.cpp"
