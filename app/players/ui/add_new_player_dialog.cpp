/*
 * Builds a scrolling form for a new player whose values live in the screen's draft, not in the
 * dialog. Text fields write to the draft as the user types; buttons and the event box change it
 * and then call redraw, which brings picture, toggles and event list back in line with it.
 * Submitting checks the draft, shows messages beside the fields and asks the screen to save only
 * when none is left. buildForm has to run before redraw, which uses the widgets and layouts it
 * creates.
 */
#include "players/ui/add_new_player_dialog.h"

#include "players/player_form_rules.h"
#include "players/player_labels.h"
#include "players/ui/avatar_photo_picker.h"
#include "players/ui/date_of_birth_field.h"
#include "players/ui/player_dialog_frame.h"
#include "players/ui/player_management_screen.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/modal_overlay.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvex::players
{

namespace
{

// The sign a field of the form carries at its start, so each reads at a glance.
void putSign(QLineEdit* field, shell::KitIcon sign)
{
    field->addAction(shell::kitIcon(sign, shell::palette::textMuted, 18), QLineEdit::LeadingPosition);
}

// The order here is the order of the event box and of the extra events list. An event missing here
// could be chosen in neither, and as a primary event it would not be found by redraw.
constexpr std::array kAllEvents { training::EventType::airPistol10m, training::EventType::airRifle10m,
    training::EventType::sportsPistol25m, training::EventType::standardPistol25m,
    training::EventType::centreFire25m, training::EventType::rapidFire25m, training::EventType::rifleProne50m,
    training::EventType::rifle3P50m, training::EventType::freePistol50m };

// The filled look marks the chosen one of a pair. The buttons hold no checked state themselves, so
// redraw must set both styles after each change.
QString toggleStyle(bool filled)
{
    return filled
        ? QStringLiteral("QPushButton { background-color: #D29922; color: #141922; }")
        : QStringLiteral(
            "QPushButton { background-color: transparent; color: #D29922; border: 1px solid #D29922; }");
}

QLabel* fieldError(const QString& name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setStyleSheet(QStringLiteral("color: #F85149;"));
    label->hide();
    return label;
}

// An empty optional clears the text and hides the label, so a message from an earlier attempt goes
// away once its field is right.
void showFieldError(QLabel* label, const std::optional<QString>& message)
{
    label->setText(message.value_or(QString()));
    label->setVisible(message.has_value());
}

} // namespace

AddNewPlayerDialog::AddNewPlayerDialog(
    PlayerManagementScreen& screen, shell::ModalOverlay* overlay, QWidget* parent)
    : QWidget(parent)
    , m_screen(screen)
    , m_overlay(overlay)
{
    setObjectName(QStringLiteral("addNewPlayerDialog"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* inner = new QWidget(scroll);
    auto* form = new QVBoxLayout(inner);
    form->setContentsMargins(24, 24, 24, 16);
    form->setSpacing(10);
    buildForm(form);
    scroll->setWidget(inner);
    scroll->setMinimumHeight(520);
    scroll->setMinimumWidth(480);
    outer->addWidget(scroll);
    // First fill from the draft: until this call the picture slot and event list are empty and
    // neither button of a pair is styled.
    redraw();
}

// Returns null for a missing screen. The factory receives the overlay that will hold the dialog
// and hands it to the constructor, so that Cancel can dismiss it.
shell::ModalOverlay* AddNewPlayerDialog::open(PlayerManagementScreen* screen)
{
    if (screen == nullptr) {
        return nullptr;
    }
    return openPlayerDialog(
        screen, [screen](shell::ModalOverlay* where) { return new AddNewPlayerDialog(*screen, where); },
        true);
}

// Binds a line edit to one text member of the draft through a pointer to member, so one method
// serves all the text fields. With error given, it also adds a hidden message label below the
// field, named after it, and hands it back for validateFields.
QLineEdit* AddNewPlayerDialog::textField(const QString& label, const QString& name,
    QString NewPlayerDraft::*field, QVBoxLayout* form, QLabel** error)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(name);
    edit->setPlaceholderText(label);
    // Filled before the signal is connected, so showing the draft's value does not write it back.
    edit->setText(m_screen.draft().*field);
    connect(edit, &QLineEdit::textChanged, this,
        [this, field](const QString& text) { m_screen.draft().*field = text; });
    form->addWidget(edit);
    if (error != nullptr) {
        *error = fieldError(name + QStringLiteral("Error"), this);
        form->addWidget(*error);
    }
    return edit;
}

void AddNewPlayerDialog::buildForm(QVBoxLayout* form)
{
    auto* title = new QLabel(QStringLiteral("Add New Player"), this);
    title->setObjectName(QStringLiteral("addPlayerTitle"));
    title->setProperty("role", QStringLiteral("title"));
    title->setAlignment(Qt::AlignCenter);
    form->addWidget(title);

    m_pictureSlot = new QHBoxLayout;
    m_pictureSlot->setAlignment(Qt::AlignCenter);
    form->addLayout(m_pictureSlot);

    m_name = textField(
        QStringLiteral("Name"), QStringLiteral("addPlayerName"), &NewPlayerDraft::name, form, &m_nameError);
    putSign(m_name, shell::KitIcon::person);

    m_dateSlot = new QHBoxLayout;
    form->addLayout(m_dateSlot);
    // The field gets the draft's date once, at creation, and reports changes through the callback;
    // redraw does not touch it.
    m_dateSlot->addWidget(new DateOfBirthField(
        m_screen.draft().dateOfBirth, [this](const QDate& date) { m_screen.draft().dateOfBirth = date; },
        m_screen.services().actions, this));

    QLineEdit* pin = textField(
        QStringLiteral("PIN (Required)"), QStringLiteral("addPlayerPin"), &NewPlayerDraft::pin, form);
    pin->setEchoMode(QLineEdit::Password);
    putSign(pin, shell::KitIcon::lock);
    pin->setMaxLength(4);
    pin->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhHiddenText);
    auto* pinHint = new QLabel(QStringLiteral("4-digit PIN required for security"), this);
    pinHint->setProperty("muted", true);
    form->addWidget(pinHint);

    auto* halves = new QHBoxLayout;
    auto* category = new QVBoxLayout;
    category->addWidget(new QLabel(QStringLiteral("Category"), this));
    auto* genders = new QHBoxLayout;
    m_male = playerDialogButton(QStringLiteral("Male"), QStringLiteral("addPlayerMale"), false, this);
    m_female = playerDialogButton(QStringLiteral("Female"), QStringLiteral("addPlayerFemale"), false, this);
    genders->addWidget(m_male);
    genders->addWidget(m_female);
    category->addLayout(genders);
    halves->addLayout(category, 1);
    auto* event = new QVBoxLayout;
    event->addWidget(new QLabel(QStringLiteral("Event"), this));
    m_event = new QComboBox(this);
    m_event->setObjectName(QStringLiteral("addPlayerEvent"));
    for (const training::EventType type : kAllEvents) {
        // The event travels as an int in the item's data, which the activated handler casts back
        // and redraw searches for, so neither relies on the item's position.
        m_event->addItem(eventTypeDisplayName(type), static_cast<int>(type));
    }
    event->addWidget(m_event);
    halves->addLayout(event, 1);
    form->addLayout(halves);
    // The picture depends on this choice as well as the two buttons, so a full redraw follows.
    connect(m_male, &QPushButton::clicked, this, [this] {
        m_screen.draft().isMale = true;
        redraw();
    });
    connect(m_female, &QPushButton::clicked, this, [this] {
        m_screen.draft().isMale = false;
        redraw();
    });
    // activated is sent only when the user picks an item, not when redraw calls setCurrentIndex,
    // so the two do not call each other in a loop. The redraw also takes the new primary event out
    // of the extra list and puts the former one back.
    connect(m_event, &QComboBox::activated, this, [this](int index) {
        m_screen.draft().setPrimaryEvent(static_cast<training::EventType>(m_event->itemData(index).toInt()));
        redraw();
    });

    form->addWidget(new QLabel(QStringLiteral("Dominant Hand"), this));
    auto* hands = new QHBoxLayout;
    m_right = playerDialogButton(QStringLiteral("Right"), QStringLiteral("addPlayerRight"), false, this);
    m_left = playerDialogButton(QStringLiteral("Left"), QStringLiteral("addPlayerLeft"), false, this);
    hands->addWidget(m_right);
    hands->addWidget(m_left);
    form->addLayout(hands);
    // The draft holds the hand as an optional, and a click on either button is what sets it;
    // before that neither is filled.
    connect(m_right, &QPushButton::clicked, this, [this] {
        m_screen.draft().isRightHanded = true;
        redraw();
    });
    connect(m_left, &QPushButton::clicked, this, [this] {
        m_screen.draft().isRightHanded = false;
        redraw();
    });

    m_mobile = textField(QStringLiteral("Mobile Number"), QStringLiteral("addPlayerMobile"),
        &NewPlayerDraft::mobile, form, &m_mobileError);
    m_mobile->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    putSign(m_mobile, shell::KitIcon::phone);
    m_email = textField(QStringLiteral("Email Address"), QStringLiteral("addPlayerEmail"),
        &NewPlayerDraft::email, form, &m_emailError);
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    putSign(m_email, shell::KitIcon::mail);
    putSign(
        textField(QStringLiteral("Club Name"), QStringLiteral("addPlayerClub"), &NewPlayerDraft::club, form),
        shell::KitIcon::groups);
    putSign(textField(QStringLiteral("Coach Name (optional)"), QStringLiteral("addPlayerCoach"),
                &NewPlayerDraft::coachName, form),
        shell::KitIcon::person);
    auto* place = new QHBoxLayout;
    auto* stateColumn = new QVBoxLayout;
    auto* countryColumn = new QVBoxLayout;
    textField(QStringLiteral("State"), QStringLiteral("addPlayerState"), &NewPlayerDraft::state, stateColumn);
    textField(QStringLiteral("Country"), QStringLiteral("addPlayerCountry"), &NewPlayerDraft::country,
        countryColumn);
    place->addLayout(stateColumn, 1);
    place->addLayout(countryColumn, 1);
    form->addLayout(place);

    m_moreEvents = new QToolButton(this);
    m_moreEvents->setObjectName(QStringLiteral("addPlayerMoreEvents"));
    m_moreEvents->setText(QStringLiteral("Add more events (optional)"));
    m_moreEvents->setCheckable(true);
    m_moreEvents->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_moreEvents->setArrowType(Qt::RightArrow);
    form->addWidget(m_moreEvents);
    auto* eventScroll = new QScrollArea(this);
    eventScroll->setObjectName(QStringLiteral("addPlayerEventList"));
    eventScroll->setWidgetResizable(true);
    eventScroll->setFrameShape(QFrame::NoFrame);
    eventScroll->setMaximumHeight(200);
    m_eventList = new QWidget(eventScroll);
    m_eventRows = new QVBoxLayout(m_eventList);
    m_eventRows->setContentsMargins(0, 0, 0, 0);
    eventScroll->setWidget(m_eventList);
    // Starts folded, in step with the unchecked button and its right arrow; the toggled handler
    // below changes arrow and visibility together.
    eventScroll->hide();
    form->addWidget(eventScroll);
    connect(m_moreEvents, &QToolButton::toggled, this, [this, eventScroll](bool open) {
        m_moreEvents->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        eventScroll->setVisible(open);
    });

    auto* buttons = new QHBoxLayout;
    auto* cancel
        = playerDialogButton(QStringLiteral("Cancel"), QStringLiteral("addPlayerCancel"), true, this);
    auto* add
        = playerDialogButton(QStringLiteral("Add Player"), QStringLiteral("addPlayerSubmit"), false, this);
    buttons->addWidget(cancel, 1);
    buttons->addWidget(add, 1);
    form->addLayout(buttons);
    // Only dismisses the overlay. The draft belongs to the screen and is not reset here.
    connect(cancel, &QPushButton::clicked, this, [this] {
        if (m_overlay) {
            m_overlay->dismiss();
        }
    });
    // The save takes no arguments because the screen already holds the draft the form has been
    // writing to.
    connect(add, &QPushButton::clicked, this, [this] {
        if (validateFields()) {
            m_screen.saveNewPlayer();
        }
    });
}

// Judges the draft and not the widgets, which works because the fields write to it on every
// change. The name is trimmed for the test only, so a name of two spaces counts as missing while
// the draft keeps its text.
bool AddNewPlayerDialog::validateFields()
{
    const NewPlayerDraft& draft = m_screen.draft();
    const std::optional<QString> name = draft.name.trimmed().isEmpty()
        ? std::optional<QString>(QStringLiteral("Please enter a name"))
        : std::nullopt;
    const std::optional<QString> mobile = validateMobile(draft.mobile);
    const std::optional<QString> email = validateEmail(draft.email);
    // All three labels are updated before the result is formed, so the user sees every message at
    // once instead of one per attempt.
    showFieldError(m_nameError, name);
    showFieldError(m_mobileError, mobile);
    showFieldError(m_emailError, email);
    return !name && !mobile && !email;
}

// Replaces the picker with a new one made from the draft, since its options are passed at
// creation. Runs on every redraw, including those started by the picker's own callbacks.
void AddNewPlayerDialog::rebuildPicture()
{
    while (QLayoutItem* item = m_pictureSlot->takeAt(0)) {
        if (QWidget* old = item->widget()) {
            // The old picker may be the one whose callback is running now, so it is deleted later,
            // from the event loop. Hiding it at once keeps it from showing beside the new one
            // until then.
            old->hide();
            old->deleteLater();
        }
        // takeAt hands the layout item over to the caller, and deleting the item does not delete
        // its widget, so both need their own release.
        delete item;
    }
    const NewPlayerDraft& draft = m_screen.draft();
    AvatarPhotoPicker::Options options;
    options.photoPath = draft.photoPath;
    options.isMale = draft.isMale;
    options.seedId = draft.provisionalId;
    options.avatarId = draft.avatarId;
    options.diameter = 88;
    options.label = QStringLiteral("Change Avatar / Photo");
    options.actions = m_screen.services().actions;
    // The callbacks hold a guarded pointer, which turns null when the dialog is destroyed, so a
    // choice that arrives after closing is dropped.
    QPointer<AddNewPlayerDialog> self(this);
    options.onPhoto = [self](const QString& path) {
        if (self) {
            self->m_screen.draft().photoPath = path;
            self->redraw();
        }
    };
    options.onAvatar = [self](const QString& avatarId) {
        if (self) {
            self->m_screen.draft().avatarId = avatarId;
            // Choosing an avatar drops the photo, so the draft does not hold both as the latest
            // choice. Choosing a photo leaves the avatar as it was.
            self->m_screen.draft().photoPath.reset();
            self->redraw();
        }
    };
    auto* picker = new AvatarPhotoPicker(options, this);
    picker->setObjectName(QStringLiteral("addPlayerPicture"));
    m_pictureSlot->addWidget(picker);
}

// Brings the widgets that depend on choices in line with the draft. Text fields and date are not
// refreshed, so code that changes those in the draft would not see them change on screen.
void AddNewPlayerDialog::redraw()
{
    rebuildPicture();
    const NewPlayerDraft& draft = m_screen.draft();
    m_male->setStyleSheet(toggleStyle(draft.isMale));
    m_female->setStyleSheet(toggleStyle(!draft.isMale));
    // The hand has three states: unset fills neither button, true fills Right and false fills
    // Left. Left therefore has to test that a value exists, while Right can read unset as false.
    m_right->setStyleSheet(toggleStyle(draft.isRightHanded.value_or(false)));
    m_left->setStyleSheet(toggleStyle(draft.isRightHanded && !*draft.isRightHanded));
    m_event->setCurrentIndex(m_event->findData(static_cast<int>(draft.primaryEvent)));
    rebuildEventList();
}

// Lists every event except the primary one as a checkbox, so with nine events there are eight
// rows. Ticking a row does not call redraw, so the list is not rebuilt under the box being
// clicked.
void AddNewPlayerDialog::rebuildEventList()
{
    while (QLayoutItem* item = m_eventRows->takeAt(0)) {
        if (QWidget* row = item->widget()) {
            row->deleteLater();
        }
        delete item;
    }
    const NewPlayerDraft& draft = m_screen.draft();
    for (const training::EventType type : kAllEvents) {
        if (type == draft.primaryEvent) {
            continue;
        }
        auto* row = new QCheckBox(eventTypeDisplayName(type), m_eventList);
        row->setObjectName(QStringLiteral("addPlayerExtra_") + training::toStoredName(type));
        // Set before the signal is connected, or restoring a tick would itself change the draft.
        row->setChecked(draft.additionalEvents.contains(type));
        // The box's new state is ignored and the draft is asked to toggle the event, so box and
        // draft must start out in agreement, as the line above ensures.
        connect(row, &QCheckBox::toggled, this,
            [this, type](bool) { m_screen.draft().toggleAdditionalEvent(type); });
        m_eventRows->addWidget(row);
    }
}

} // namespace tarvex::players

#include "moc_add_new_player_dialog.cpp"
