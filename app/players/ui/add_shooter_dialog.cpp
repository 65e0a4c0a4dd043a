/*
 * Shows a short dialog for a name, a PIN, one of two events and a gender, and hands the resulting
 * Player to a callback. A chip click sets m_event or m_isMale, and redraw then checks the matching
 * chips. On ADD, shooterEntryError judges the texts; if it finds nothing wrong, shooterFromEntry
 * builds the player, the callback gets it and the overlay closes. The dialog itself stores
 * nothing.
 */
#include "players/ui/add_shooter_dialog.h"

#include "players/player_form_rules.h"
#include "players/ui/player_dialog_frame.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/modal_overlay.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tarvex::players
{

namespace
{

QPushButton* shooterChoiceChip(const QString& text, const QString& name, QWidget* parent)
{
    auto* chip = new QPushButton(text, parent);
    chip->setObjectName(name);
    chip->setCheckable(true);
    // The four chips end up under one parent, where auto-exclusive buttons would form a single
    // group and choosing a gender would clear the event. redraw keeps the pairs apart instead.
    chip->setAutoExclusive(false);
    chip->setCursor(Qt::PointingHandCursor);
    // Only the chosen chip is filled; the other is outlined, so the choice reads at a glance. Left to
    // the program's button face, the other chip was filled too, in the brand orange.
    chip->setStyleSheet(
        QStringLiteral("QPushButton { border-radius: 12px; padding: 4px 12px; background: transparent;"
                       " border: 1px solid %1; color: %2; }"
                       "QPushButton:checked { background: #2E7D32; border-color: #2E7D32; color: white; }")
            .arg(shell::palette::textMuted.name(), shell::palette::text.name()));
    return chip;
}

// A letter typed at the start of a word becomes a capital, as the shift of a name keyboard does; a
// pasted text keeps its letters, and a word can still be corrected after it was typed.
class WordCapitals : public QObject
{
public:
    // The field is parent as well as target, so the filter is deleted with it and needs no other
    // owner.
    explicit WordCapitals(QLineEdit* field)
        : QObject(field)
        , m_field(field)
    {
        field->installEventFilter(this);
    }

protected:
    // Returning true swallows the key, because the capital is already inserted; false leaves the
    // key to the field. Only key presses are handled, so text from an input method is not changed
    // either.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_field || event->type() != QEvent::KeyPress) {
            return false;
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString typed = key->text();
        // Shift and the keypad flag are let through. A letter with Ctrl, Alt or Meta may be a
        // shortcut and has to reach the field.
        if (typed.size() != 1 || !typed.at(0).isLower()
            || (key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) != 0) {
            return false;
        }
        // insert replaces a selection, so its start counts, not the cursor. After "Anna " the
        // position is 5 and character 4 is a space, so b becomes B; after "An" character 1 is n,
        // so the next letter stays small. A letter after a hyphen stays small too.
        const int at = m_field->hasSelectedText() ? m_field->selectionStart() : m_field->cursorPosition();
        if (at > 0 && !m_field->text().at(at - 1).isSpace()) {
            return false;
        }
        m_field->insert(typed.toUpper());
        return true;
    }

private:
    QLineEdit* m_field;
};

} // namespace

// Reports the first problem, the name before the PIN. Surrounding spaces do not count: a name of
// spaces is missing, and " 1234 " is judged as "1234".
std::optional<QString> shooterEntryError(const QString& name, const QString& pin)
{
    if (name.trimmed().isEmpty()) {
        return QStringLiteral("Name is required");
    }
    const QString trimmedPin = pin.trimmed();
    // validatePlayerPin returns a value only for a bad PIN, so a filled result means refusal.
    // Emptiness is tested separately and does not rest on that function.
    if (trimmedPin.isEmpty() || validatePlayerPin(trimmedPin)) {
        return QStringLiteral("PIN must be exactly 4 digits");
    }
    return std::nullopt;
}

// Expects texts that passed shooterEntryError and trims them in the same way, so the player holds
// the values that were checked.
Player shooterFromEntry(const QString& name, const QString& pin, training::EventType event, bool isMale)
{
    Player player;
    player.name = name.trimmed();
    player.pin = pin.trimmed();
    // The dialog does not ask for an age, so shooters made here start with this fixed one.
    player.age = 25;
    // Derived from the same event as eventType, so the two agree.
    player.isAirPistol = event == training::EventType::airPistol10m;
    player.isMale = isMale;
    player.eventType = event;
    player.hardwarePreferences = jsonText(newPlayerHardwarePreferences(event));
    return player;
}

// The fields are created under the dialog, since the scrolled body does not exist yet, and move to
// the body below. The overlay may be null; CANCEL then does nothing.
AddShooterDialog::AddShooterDialog(shell::ModalOverlay* overlay, OnAdd onAdd, QWidget* parent)
    : QWidget(parent)
    , m_overlay(overlay)
    , m_onAdd(std::move(onAdd))
    , m_name(new QLineEdit(this))
    , m_pin(new QLineEdit(this))
    , m_error(new QLabel(this))
    , m_pistol(shooterChoiceChip(QStringLiteral("AP 10m"), QStringLiteral("shooterEventPistol"), this))
    , m_rifle(shooterChoiceChip(QStringLiteral("AR 10m"), QStringLiteral("shooterEventRifle"), this))
    , m_male(shooterChoiceChip(QStringLiteral("Male"), QStringLiteral("shooterMale"), this))
    , m_female(shooterChoiceChip(QStringLiteral("Female"), QStringLiteral("shooterFemale"), this))
{
    setObjectName(QStringLiteral("addShooterDialog"));
    setMinimumWidth(320);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 20, 24, 12);
    auto* title = new QLabel(QStringLiteral("Add New Shooter"), this);
    title->setObjectName(QStringLiteral("addShooterTitle"));
    title->setProperty("role", QStringLiteral("title"));
    outer->addWidget(title);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget(scroll);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 8, 0, 8);
    column->addWidget(new QLabel(QStringLiteral("Name"), body));
    m_name->setParent(body);
    m_name->setObjectName(QStringLiteral("shooterName"));
    m_name->setPlaceholderText(QStringLiteral("Enter shooter name"));
    new WordCapitals(m_name);
    column->addWidget(m_name);
    m_error->setParent(body);
    m_error->setObjectName(QStringLiteral("shooterError"));
    m_error->setStyleSheet(QStringLiteral("color: #F85149;"));
    m_error->setWordWrap(true);
    column->addWidget(m_error);
    column->addWidget(new QLabel(QStringLiteral("PIN"), body));
    m_pin->setParent(body);
    m_pin->setObjectName(QStringLiteral("shooterPin"));
    m_pin->setPlaceholderText(QStringLiteral("4-digit PIN"));
    m_pin->setEchoMode(QLineEdit::Password);
    m_pin->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhHiddenText | Qt::ImhNoPredictiveText);
    column->addWidget(m_pin);

    // Captures local variables by reference, so it must not be kept beyond the constructor.
    const auto choiceRow = [&](const QString& label, QPushButton* first, QPushButton* second) {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(label, body));
        first->setParent(body);
        second->setParent(body);
        row->addWidget(first);
        row->addWidget(second);
        row->addStretch(1);
        column->addLayout(row);
    };
    choiceRow(QStringLiteral("Event: "), m_pistol, m_rifle);
    choiceRow(QStringLiteral("Gender: "), m_male, m_female);
    scroll->setWidget(body);
    outer->addWidget(scroll, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = playerDialogButton(QStringLiteral("CANCEL"), QStringLiteral("shooterCancel"), true, this);
    auto* addButton = playerDialogButton(QStringLiteral("ADD"), QStringLiteral("shooterAdd"), false, this);
    buttons->addWidget(cancel);
    buttons->addWidget(addButton);
    outer->addLayout(buttons);

    connect(m_pistol, &QPushButton::clicked, this, [this] {
        m_event = training::EventType::airPistol10m;
        redraw();
    });
    connect(m_rifle, &QPushButton::clicked, this, [this] {
        m_event = training::EventType::airRifle10m;
        redraw();
    });
    connect(m_male, &QPushButton::clicked, this, [this] {
        m_isMale = true;
        redraw();
    });
    connect(m_female, &QPushButton::clicked, this, [this] {
        m_isMale = false;
        redraw();
    });
    connect(cancel, &QPushButton::clicked, this, [this] {
        if (m_overlay) {
            m_overlay->dismiss();
        }
    });
    connect(addButton, &QPushButton::clicked, this, [this] { add(); });
    if (m_overlay) {
        // The typed texts go with the dialog.
        connect(m_overlay, &shell::ModalOverlay::finished, this, [this] {
            m_name->clear();
            m_pin->clear();
        });
    }
    // Focus given to the dialog goes on to the name field.
    setFocusProxy(m_name);
    redraw();
}

// The inner lambda is not mutable, so the dialog receives a copy of the callback.
shell::ModalOverlay* AddShooterDialog::open(QWidget* context, OnAdd onAdd)
{
    shell::ModalOverlay* overlay = openPlayerDialog(
        context,
        [onAdd = std::move(onAdd)](shell::ModalOverlay* where) { return new AddShooterDialog(where, onAdd); },
        true);
    focusContentOnOpen(overlay);
    return overlay;
}

QString AddShooterDialog::errorText() const
{
    return m_error->text();
}

// A failed check leaves the dialog open with its message and does not call the callback.
void AddShooterDialog::add()
{
    if (const std::optional<QString> error = shooterEntryError(m_name->text(), m_pin->text())) {
        m_error->setText(*error);
        m_error->setVisible(true);
        return;
    }
    const Player player = shooterFromEntry(m_name->text(), m_pin->text(), m_event, m_isMale);
    // The callback might destroy this dialog, so the pointer is copied to the stack and no member
    // is read after the call. As a QPointer it becomes null if the overlay is deleted too.
    QPointer<shell::ModalOverlay> overlay = m_overlay;
    if (m_onAdd) {
        m_onAdd(player);
    }
    if (overlay) {
        overlay->close(true);
    }
}

// Sets both chips of each pair, which also undoes Qt's own flip when the chosen chip is tapped
// again. An earlier error text stays visible through such a tap.
void AddShooterDialog::redraw()
{
    m_pistol->setChecked(m_event == training::EventType::airPistol10m);
    m_rifle->setChecked(m_event == training::EventType::airRifle10m);
    m_male->setChecked(m_isMale);
    m_female->setChecked(!m_isMale);
    m_error->setVisible(!m_error->text().isEmpty());
}

} // namespace tarvex::players

#include "moc_add_shooter_dialog.cpp"
