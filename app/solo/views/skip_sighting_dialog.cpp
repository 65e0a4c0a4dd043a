/*
 * Asks whether to leave sighting for one rifle position and hands the answer back as an awaited
 * bool. askSkipSighting opens a modal overlay whose factory builds the dialog widget with that
 * overlay. The two buttons do nothing but close the overlay with false or true. That value travels
 * through the overlay's result to the waiting coroutine, so starting the match is left to the
 * caller.
 */
#include "solo/views/skip_sighting_dialog.h"

#include "shell/ui/button_text.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/readable_text.h"
#include "solo/views/panel_style.h"
#include "solo/views/rifle_position_style.h"
#include "solo/views/solo_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::solo
{

// The position decides the word in the question and the colour of the confirm button; the rest is
// the same for each position. The overlay is kept just for closing, through the guarded pointer at
// the end.
SkipSightingDialog::SkipSightingDialog(training::RiflePosition position, shell::ModalOverlay* overlay, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("skipSightingContent"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 18, 20, 12);
    column->setSpacing(10);
    auto* title = new QHBoxLayout;
    title->addWidget(signLabel(
        shell::KitIcon::warning, 22, QColor(0xFF, 0x98, 0x00), this, QStringLiteral("skipSightingSign")));
    title->addWidget(icelandLabel(QStringLiteral("Skip Sighting?"), 20, true, Qt::white, this,
        QStringLiteral("skipSightingTitle")));
    title->addStretch();
    column->addLayout(title);
    QLabel* body = icelandLabel(QStringLiteral("Are you sure you want to skip sighting for ")
            + riflePositionWord(position) + QStringLiteral(" position?"),
        15, false, QColor(0xE5, 0xE7, 0xEB), this, QStringLiteral("skipSightingText"));
    body->setWordWrap(true);
    column->addWidget(body);
    // The kit's painted information sign before the words, both in the ink that reads on the pale
    // blue: the range machine's fonts draw the information character in colour or as an empty box.
    const QColor infoInk = shell::readableInkOn(QColor(0x1F, 0x6F, 0xEB), QColor(0xDD, 0xF4, 0xFF));
    auto* infoFace = new QWidget(this);
    // The name must match the id in the style rule below, or the pale face is not painted. The id
    // selector also keeps the background and the rounded corners off the labels inside.
    infoFace->setObjectName(QStringLiteral("skipSightingInfoFace"));
    infoFace->setAttribute(Qt::WA_StyledBackground);
    infoFace->setStyleSheet(
        QStringLiteral("#skipSightingInfoFace { background: #DDF4FF; border-radius: 8px; }"));
    auto* infoRow = new QHBoxLayout(infoFace);
    infoRow->setContentsMargins(8, 8, 8, 8);
    infoRow->setSpacing(6);
    // Stretch 0 and top alignment keep the sign beside the first line when the text wraps; the
    // text takes the remaining width through its stretch of 1.
    infoRow->addWidget(
        signLabel(shell::KitIcon::info, 16, infoInk, infoFace, QStringLiteral("skipSightingInfoSign")), 0,
        Qt::AlignTop);
    QLabel* info = icelandLabel(QStringLiteral("Match shots will start immediately. Timer is still running!"),
        13, false, infoInk, infoFace, QStringLiteral("skipSightingInfo"));
    info->setWordWrap(true);
    infoRow->addWidget(info, 1);
    column->addWidget(infoFace);

    auto* actions = new QHBoxLayout;
    // The stretch comes before the buttons and so pushes both to the right edge.
    actions->addStretch();
    // The way back is a grey text button beside the position's filled answer.
    auto* cancel = dialogAction(QStringLiteral("Cancel"), QStringLiteral("skipSightingCancel"), false, this,
        shell::palette::textMuted);
    // Qt reads a single & in a button's text as a shortcut marker and does not draw it, which is
    // why these words pass through literalButtonText.
    auto* confirm = new QPushButton(shell::literalButtonText(QStringLiteral("Skip & Start Match")), this);
    confirm->setObjectName(QStringLiteral("skipSightingConfirm"));
    // The position's colour with the words that read on it: white read at 2.5 : 1 on the green.
    confirm->setStyleSheet(shell::filledButtonStyle(riflePositionColour(position))
        + QStringLiteral("QPushButton { font-family: \"Iceland\"; font-size: 15px; font-weight: 700; "
                         "border: none; border-radius: 8px; padding: 8px 14px; }"));
    actions->addWidget(cancel);
    actions->addWidget(confirm);
    column->addLayout(actions);

    // The lambdas hold a copy of this guarded pointer, not the raw one. A click after the overlay
    // is gone, or with a null overlay, then does nothing.
    QPointer<shell::ModalOverlay> open(overlay);
    connect(cancel, &QPushButton::clicked, this, [open] {
        if (open) {
            open->close(false);
        }
    });
    // This is the one place that closes with true; askSkipSighting reads it back from the
    // overlay's result.
    connect(confirm, &QPushButton::clicked, this, [open] {
        if (open) {
            open->close(true);
        }
    });
}

QCoro::Task<bool> askSkipSighting(QWidget* context, training::RiflePosition position)
{
    // Without a widget to open over, the answer is false at once, which the caller cannot tell
    // from Cancel.
    if (context == nullptr) {
        co_return false;
    }
    // The factory captures the position by value and passes the overlay it is given to the dialog,
    // so the buttons close the very overlay awaited below.
    QPointer<shell::ModalOverlay> overlay = openSoloDialog(
        context, [position](shell::ModalOverlay* open) { return new SkipSightingDialog(position, open); },
        QStringLiteral("skipSightingDialog"), false);
    const std::optional<QVariant> value = co_await overlay->result();
    // An empty optional counts as false and is tested before the value is read.
    co_return value && value->toBool();
}

} // namespace tarvex::solo

#include "moc_skip_sighting_dialog.cpp"
