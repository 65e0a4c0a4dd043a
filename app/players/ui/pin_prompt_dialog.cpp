/*
 * Asks for a player's PIN and hands the typed text to whoever opened the overlay; whether the PIN
 * is right is not decided here. The Return key and the Verify button meet in submit(), which
 * closes the overlay with the text, while Cancel dismisses it without one.
 */
#include "players/ui/pin_prompt_dialog.h"

#include "players/ui/player_dialog_frame.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/snack_bar_messenger.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace tarvex::players
{

PinPromptDialog::PinPromptDialog(const QString& playerName, shell::ModalOverlay* overlay, QWidget* parent)
    : QWidget(parent)
    , m_overlay(overlay)
    , m_field(new QLineEdit(this))
{
    setObjectName(QStringLiteral("pinPromptDialog"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 16);
    layout->setSpacing(12);
    auto* title = new QLabel(QStringLiteral("Enter PIN for ") + playerName, this);
    title->setObjectName(QStringLiteral("pinPromptTitle"));
    title->setProperty("role", QStringLiteral("title"));
    title->setWordWrap(true);
    layout->addWidget(title);

    m_field->setObjectName(QStringLiteral("pinPromptField"));
    m_field->setPlaceholderText(QStringLiteral("PIN"));
    m_field->setEchoMode(QLineEdit::Password);
    m_field->setMaxLength(4);
    // Accepts up to four digits and refuses other characters. The lower bound of 0 matters:
    // QLineEdit sends returnPressed only for acceptable input, so "12" can be submitted with
    // Return, which a pattern demanding four digits would block.
    m_field->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}")), m_field));
    m_field->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhHiddenText | Qt::ImhNoPredictiveText);
    // Drawn by the program: an icon theme's lock is missing on many desktops, which left a gap.
    m_field->addAction(
        shell::kitIcon(shell::KitIcon::lock, shell::palette::textMuted, 18), QLineEdit::LeadingPosition);
    layout->addWidget(m_field);
    connect(m_field, &QLineEdit::returnPressed, this, [this] { submit(false); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel
        = playerDialogButton(QStringLiteral("Cancel"), QStringLiteral("pinPromptCancel"), true, this);
    auto* verify
        = playerDialogButton(QStringLiteral("Verify"), QStringLiteral("pinPromptVerify"), false, this);
    buttons->addWidget(cancel);
    buttons->addWidget(verify);
    layout->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, [this] {
        if (m_overlay) {
            m_overlay->dismiss();
        }
    });
    connect(verify, &QPushButton::clicked, this, [this] { submit(true); });
    // Focus given to the dialog goes on to the field, so the user can type without clicking it
    // first.
    setFocusProxy(m_field);
}

// Returns the overlay, through which the caller learns the outcome; the dialog itself stays out of
// reach.
shell::ModalOverlay* PinPromptDialog::open(QWidget* context, const QString& playerName)
{
    shell::ModalOverlay* overlay = openPlayerDialog(
        context, [playerName](shell::ModalOverlay* where) { return new PinPromptDialog(playerName, where); },
        false);
    focusContentOnOpen(overlay);
    return overlay;
}

// Empty input keeps the dialog open: Verify explains why with a message, Return stays silent.
// Other text is passed on as typed, with no check of its length.
void PinPromptDialog::submit(bool fromVerify)
{
    const QString text = m_field->text();
    if (text.isEmpty()) {
        if (fromVerify) {
            if (shell::SnackBarMessenger* messenger = shell::SnackBarMessenger::of(this)) {
                // Orange: missing input.
                messenger->showSnackBar(QStringLiteral("Please enter a PIN"), shell::palette::primary, 4000);
            }
        }
        return;
    }
    if (m_overlay) {
        m_overlay->close(text);
    }
}

} // namespace tarvex::players

#include "moc_pin_prompt_dialog.cpp"
