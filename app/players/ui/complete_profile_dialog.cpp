/*
 * Asks for the profile essentials a player still lacks and stores the answers. show() opens the
 * dialog and waits on its overlay; the constructor builds just the inputs named in the missing
 * set, and save() checks them, writes them one after the other and closes the overlay with the
 * updated player. That player is the result show() returns, while leaving the dialog any other way
 * gives none. Saving is asynchronous, so the code is written to cope with the dialog disappearing
 * midway.
 */
#include "players/ui/complete_profile_dialog.h"

#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "players/player_form_rules.h"
#include "players/player_pin.h"
#include "players/player_saves.h"
#include "players/ui/player_dialog_frame.h"
#include "players/ui/player_management_screen.h"
#include "shell/ui/modal_overlay.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <stdexcept>

namespace tarvex::players
{

namespace
{

constexpr char kCompleteProfileTag[] = "PlayerManagement";

// The filled look marks the chosen hand, the outlined one a hand that isn't chosen.
QString handStyle(bool filled)
{
    return filled ? QStringLiteral("QPushButton { background-color: #D29922; color: #141922; }")
                  : QStringLiteral("QPushButton { background-color: transparent; color: #D29922; border: 1px solid #D29922; }");
}

} // namespace

CompleteProfileDialog::CompleteProfileDialog(Player player, QSet<MissingEssential> missing,
    storage::DatabaseHelper& helper, PreferenceStore& preferences, shell::ModalOverlay* overlay, QWidget* parent)
    : QWidget(parent)
    , m_player(std::move(player))
    , m_missing(std::move(missing))
    , m_helper(helper)
    , m_preferences(preferences)
    , m_overlay(overlay)
{
    setObjectName(QStringLiteral("completeProfileDialog"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 16);
    layout->setSpacing(12);
    auto* title = new QLabel(QStringLiteral("Complete your profile"), this);
    title->setObjectName(QStringLiteral("completeProfileTitle"));
    title->setProperty("role", QStringLiteral("title"));
    layout->addWidget(title);

    // The PIN field and the hand buttons exist only when their essential is missing, so code that
    // runs in both cases must test for them, as save() does with m_pin.
    if (m_missing.contains(MissingEssential::pin)) {
        layout->addWidget(new QLabel(QStringLiteral("Set a PIN to protect this profile:"), this));
        m_pin = new QLineEdit(this);
        m_pin->setObjectName(QStringLiteral("completeProfilePin"));
        m_pin->setPlaceholderText(QStringLiteral("PIN (4 digits)"));
        m_pin->setEchoMode(QLineEdit::Password);
        // Limits the length while typing. The digits setting below is just a hint to on-screen
        // keyboards, so letters or a short PIN can still arrive and are left to the check in
        // save().
        m_pin->setMaxLength(4);
        m_pin->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhHiddenText);
        layout->addWidget(m_pin);
    }
    if (m_missing.contains(MissingEssential::handedness)) {
        layout->addWidget(new QLabel(QStringLiteral("Which is your dominant shooting hand?"), this));
        auto* hands = new QHBoxLayout;
        m_left = playerDialogButton(QStringLiteral("Left"), QStringLiteral("completeProfileLeft"), false, this);
        m_right = playerDialogButton(QStringLiteral("Right"), QStringLiteral("completeProfileRight"), false, this);
        hands->addWidget(m_left);
        hands->addWidget(m_right);
        layout->addLayout(hands);
        connect(m_left, &QPushButton::clicked, this, [this] { chooseHand(false); });
        connect(m_right, &QPushButton::clicked, this, [this] { chooseHand(true); });
        // Both start outlined: no hand is preselected, and save() insists on a choice.
        m_left->setStyleSheet(handStyle(false));
        m_right->setStyleSheet(handStyle(false));
    }
    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("completeProfileError"));
    m_error->setStyleSheet(QStringLiteral("color: #F85149;"));
    m_error->setWordWrap(true);
    m_error->hide();
    layout->addWidget(m_error);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_later = playerDialogButton(QStringLiteral("Later"), QStringLiteral("completeProfileLater"), true, this);
    m_save = playerDialogButton(QStringLiteral("Save"), QStringLiteral("completeProfileSave"), false, this);
    buttons->addWidget(m_later);
    buttons->addWidget(m_save);
    layout->addLayout(buttons);
    connect(m_later, &QPushButton::clicked, this, [this] {
        if (m_overlay) {
            m_overlay->dismiss();
        }
    });
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
}

QCoro::Task<std::optional<Player>> CompleteProfileDialog::show(
    QPointer<PlayerManagementScreen> screen, Player player, QSet<MissingEssential> missing)
{
    // The builder below dereferences both the helper and the preferences, so neither may be null
    // when the dialog opens.
    if (!screen || screen->services().helper == nullptr || !screen->services().preferences) {
        co_return std::nullopt;
    }
    storage::DatabaseHelper* helper = screen->services().helper;
    // Kept alive by the copy while the dialog is open.
    std::shared_ptr<PreferenceStore> preferences = screen->services().preferences;
    QPointer<shell::ModalOverlay> overlay = openPlayerDialog(
        screen,
        [player, missing, helper, preferences](shell::ModalOverlay* where) {
            return new CompleteProfileDialog(player, missing, *helper, *preferences, where);
        },
        false);
    if (!overlay) {
        co_return std::nullopt;
    }
    const std::optional<QVariant> result = co_await overlay->result();
    // Only a finished save closes the overlay with a Player; "Later" dismisses it, which ends here
    // as none.
    if (!result || !result->canConvert<Player>()) {
        co_return std::nullopt;
    }
    co_return result->value<Player>();
}

QString CompleteProfileDialog::errorMessage() const
{
    // The text is tested as well because isVisible() is false while the dialog itself isn't on
    // screen, even when a message has been set.
    return m_error->isVisible() || !m_error->text().isEmpty() ? m_error->text() : QString();
}

void CompleteProfileDialog::chooseHand(bool right)
{
    // Holds no value until the first tap, which is how save() tells "not answered" from "left".
    m_rightHanded = right;
    m_left->setStyleSheet(handStyle(!right));
    m_right->setStyleSheet(handStyle(right));
}

void CompleteProfileDialog::setError(const QString& text)
{
    m_error->setText(text);
    // An empty text hides the label, so clearing the message and showing one both go through here.
    m_error->setVisible(!text.isEmpty());
}

void CompleteProfileDialog::setSaving(bool saving)
{
    m_saving = saving;
    m_later->setEnabled(!saving);
    m_save->setEnabled(!saving);
}

// Validates first and writes afterwards, so a rejected input leaves the stored player untouched.
// One message is shown at a time, the PIN's before the hand's.
QCoro::Task<> CompleteProfileDialog::save()
{
    // A second call while the first is waiting on the database returns at once, so nothing is
    // written twice in parallel.
    if (m_saving) {
        co_return;
    }
    const bool pinMissing = m_missing.contains(MissingEssential::pin);
    const bool handMissing = m_missing.contains(MissingEssential::handedness);
    // Trimmed once here, so the text that is checked is the same text that is stored.
    const QString pin = m_pin ? m_pin->text().trimmed() : QString();
    if (pinMissing) {
        if (const std::optional<QString> message = validatePlayerPin(pin)) {
            setError(*message);
            co_return;
        }
    }
    if (handMissing && !m_rightHanded) {
        setError(QStringLiteral("Please select Right or Left"));
        co_return;
    }
    setSaving(true);
    setError(QString());
    // From here on the dialog may vanish at any wait. The helper, hand and player are taken into
    // locals so that the writes can go on without it; the hand buttons also stay enabled, and a
    // tap during the save doesn't alter what is written.
    QPointer<CompleteProfileDialog> self(this);
    storage::DatabaseHelper& helper = m_helper;
    const std::optional<bool> hand = m_rightHanded;
    Player updated = m_player;
    try {
        if (pinMissing) {
            // Written before the hand. If the hand's write then fails, the PIN is already stored,
            // and a retry writes both again because m_missing doesn't change.
            co_await updatePlayerPin(helper, updated.id, pin);
            updated.pin = pin;
        }
        if (handMissing) {
            PlayerProfileValues values;
            // Has a value here: the check above returned if a hand was missing and none was
            // chosen.
            values.isRightHanded = *hand;
            co_await updatePlayerProfile(helper, updated.id, values);
            // The next step uses a member, so it needs the dialog alive. The hand itself is stored
            // by now.
            if (!self) {
                co_return;
            }
            // Comes after the write, so a failed save doesn't mark the question as asked.
            markHandednessAsked(m_preferences, updated.id);
            updated.isRightHanded = *hand;
        }
        // The buttons stay disabled on success, since the overlay closes with the updated copy.
        if (self && m_overlay) {
            m_overlay->close(QVariant::fromValue(updated));
        }
    } catch (const std::exception& e) {
        // The button's handler doesn't await this task, so a failure has to be dealt with here.
        // The cause goes to the log; the user gets a general message, and the buttons work again
        // for a retry.
        debugLog(kCompleteProfileTag, QStringLiteral("Complete profile save failed: ") + tarvex::errorText(e));
        if (self) {
            setSaving(false);
            setError(QStringLiteral("Couldn't save - please retry"));
        }
    }
}

} // namespace tarvex::players

#include "moc_complete_profile_dialog.cpp"
