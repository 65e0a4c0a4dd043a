/*
 * Builds the scrolling form for one player profile and saves it through coroutines. Typed text
 * lives in the line edits, while the date of birth, the either-or choices and the events live in
 * members; a tap changes a member and then calls redraw, which shows the members again. form
 * gathers both kinds into one value; save checks the fields, asks for the current PIN where needed
 * and passes that value on for storing. The screen can be destroyed while a coroutine waits, so
 * each one tests a QPointer before it touches members again.
 */
#include "players/ui/add_player_screen.h"

#include "platform/debug_log.h"
#include "players/player_data_actions.h"
#include "players/player_form_rules.h"
#include "players/player_labels.h"
#include "players/player_pin.h"
#include "players/player_repository.h"
#include "players/ui/player_dialog_frame.h"
#include "players/ui/player_screen_bar.h"
#include "players/ui/profile_services.h"
#include "shell/system_actions.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/progress_spinner.h"
#include "shell/ui/readable_text.h"
#include "storage/database_helper.h"
#include "training/stored_names.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvex::players
{

namespace
{

// The fields are light boxes on the dark page: their ink is dark, not the program's light text.
const QColor kFieldInk(0x1F, 0x23, 0x28);
// Ink of the date row while no date is picked; redraw switches to kFieldInk once there is one.
const QColor kFieldHint(0x5F, 0x63, 0x68);
const QString kFieldStyle = QStringLiteral(
    "QLineEdit { background: #EEF0F3; color: %1; border: none; border-radius: 10px; padding: 8px 10px; }")
                                .arg(kFieldInk.name());

// The checked text is chosen for contrast with shell::palette::primary, whereas the fill is a
// literal, so whoever changes one has to look at the other.
QString optionStyle()
{
    return QStringLiteral("QPushButton { border: 1px solid #D0D7DE; border-radius: 8px; padding: 6px 14px; }"
                          "QPushButton:checked { background: #FF6B35; color: %1; border-color: #FF6B35; }")
        .arg(shell::readableTextOn(shell::palette::primary).name());
}

// Makes one button of a pair. Nothing here makes the pair exclusive: Qt flips only the clicked
// button, and redraw then sets both sides from the member.
QPushButton* formOption(const QString& text, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setCheckable(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(optionStyle());
    return button;
}

QLabel* formHeading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("font-weight: 700; font-size: 12px; margin-top: 10px;"));
    return label;
}

} // namespace

// Each arg call fills the lowest marker left, so the calls must stay in the order day, month,
// year, age, class.
QString birthDateRowText(const QDate& dob, const QDate& today)
{
    const int age = ageFromDateOfBirth(dob, today);
    return QStringLiteral("%1/%2/%3  (Age: %4, %5)")
        .arg(dob.day())
        .arg(dob.month())
        .arg(dob.year())
        .arg(age)
        .arg(ageClassForAge(age));
}

// The order matters: members are taken from the edited player first, buildForm then creates the
// widgets, and redraw shows the members in them. The club lookup comes last because it can end in
// redraw, possibly without suspending, and that needs the widgets in place.
AddPlayerScreen::AddPlayerScreen(std::optional<Player> edited, PlayerViewServices services, QWidget* parent)
    : PlayerResultScreen(parent)
    , m_edited(std::move(edited))
    , m_services(std::move(services))
{
    setObjectName(QStringLiteral("addPlayerScreen"));
    if (m_edited) {
        m_dob = m_edited->dob;
        m_isMale = m_edited->isMale;
        m_isRightHanded = m_edited->isRightHanded;
        // A stored player without an event type opens with 10 m air rifle, the value a new player
        // starts with.
        m_primary = m_edited->eventType.value_or(training::EventType::airRifle10m);
        m_additional = m_edited->additionalEventTypes;
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar
        = new PlayerScreenBar(m_edited ? QStringLiteral("Edit Player") : QStringLiteral("Add Player"), this);
    // A small turning ring beside SAVE: a busy bar squeezed into a square drew a plain block.
    m_ring = new shell::ProgressSpinner(shell::ProgressSpinner::Look { .size = 20 }, nullptr, bar);
    m_ring->setObjectName(QStringLiteral("addPlayerSaving"));
    m_ring->hide();
    bar->layout()->addWidget(m_ring);
    m_save = bar->addAction(QStringLiteral("addPlayerSave"), QStringLiteral("SAVE"), QStringLiteral("Save"));
    layout->addWidget(bar);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget(scroll);
    auto* form = new QVBoxLayout(body);
    form->setContentsMargins(16, 8, 16, 24);
    buildForm(form);
    form->addStretch(1);
    scroll->setWidget(body);
    layout->addWidget(scroll, 1);

    QPointer<AddPlayerScreen> self(this);
    connect(m_save, &QToolButton::clicked, this, [self] {
        if (self && !self->m_saving) {
            // The returned task is dropped on purpose: a QCoro task starts at once and runs on
            // without its handle.
            self->save();
        }
    });
    redraw();
    lookupActiveClub();
}

// Creates the rows from top to bottom and keeps pointers to the widgets that are read or changed
// later. The text fields get their starting text here and are not written again, so a redraw
// leaves the user's typing alone.
void AddPlayerScreen::buildForm(QVBoxLayout* form)
{
    // The layout must already be installed on a widget, as the constructor does; otherwise this is
    // null and the fields have no parent.
    QWidget* body = form->parentWidget();
    // Reads an optional text of the edited player through a member pointer; a new player and an
    // unset field both give an empty string.
    const auto value = [this](std::optional<QString> Player::*field) {
        return m_edited ? ((*m_edited).*field).value_or(QString()) : QString();
    };

    form->addWidget(formHeading(QStringLiteral("Name *"), body));
    m_name = textField(QStringLiteral("addPlayerName"), QStringLiteral("Full name"),
        m_edited ? m_edited->name : QString(), body);
    form->addWidget(m_name);
    m_nameError = errorLabel(QStringLiteral("addPlayerNameError"), body);
    form->addWidget(m_nameError);

    form->addWidget(formHeading(QStringLiteral("Date of Birth"), body));
    QPointer<AddPlayerScreen> self(this);
    // The date is picked, not typed. The label inside this area has no text until redraw fills it.
    auto* dob = new PlayerTapArea(
        [self] {
            if (self) {
                self->selectBirthDate();
            }
        },
        body);
    dob->setObjectName(QStringLiteral("addPlayerDob"));
    dob->setStyleSheet(QStringLiteral("#addPlayerDob { background: #EEF0F3; border-radius: 10px; }"));
    auto* dobLine = new QHBoxLayout(dob);
    dobLine->setContentsMargins(12, 10, 12, 10);
    dobLine->addWidget(playerSignLabel(shell::KitIcon::calendar, QColor(0x5F, 0x63, 0x68),
        kPlayerFieldSignSize, QStringLiteral("addPlayerDobSign"), dob));
    m_dobText = new QLabel(dob);
    m_dobText->setObjectName(QStringLiteral("addPlayerDobText"));
    dobLine->addWidget(m_dobText, 1);
    form->addWidget(dob);

    form->addWidget(formHeading(QStringLiteral("Gender"), body));
    auto* gender = new QHBoxLayout;
    m_male = formOption(QStringLiteral("Male"), QStringLiteral("addPlayerMale"), body);
    m_female = formOption(QStringLiteral("Female"), QStringLiteral("addPlayerFemale"), body);
    gender->addWidget(m_male);
    gender->addWidget(m_female);
    form->addLayout(gender);
    form->addWidget(formHeading(QStringLiteral("Handedness"), body));
    auto* hand = new QHBoxLayout;
    m_right = formOption(QStringLiteral("Right"), QStringLiteral("addPlayerRight"), body);
    m_left = formOption(QStringLiteral("Left"), QStringLiteral("addPlayerLeft"), body);
    hand->addWidget(m_right);
    hand->addWidget(m_left);
    form->addLayout(hand);
    // Takes the member by reference so that one helper serves both pairs. With Male chosen,
    // another tap on Male makes Qt uncheck it; the flag is set to true again and redraw checks the
    // button once more, so one side stays chosen.
    const auto choose = [this](bool& flag, bool to) {
        flag = to;
        redraw();
    };
    connect(m_male, &QPushButton::clicked, this, [this, choose] { choose(m_isMale, true); });
    connect(m_female, &QPushButton::clicked, this, [this, choose] { choose(m_isMale, false); });
    connect(m_right, &QPushButton::clicked, this, [this, choose] { choose(m_isRightHanded, true); });
    connect(m_left, &QPushButton::clicked, this, [this, choose] { choose(m_isRightHanded, false); });

    form->addWidget(formHeading(QStringLiteral("PIN * (4 digits)"), body));
    // Starts empty even for an edited player: the stored PIN is not shown, and an empty field
    // means no new PIN was typed.
    m_pin = textField(QStringLiteral("addPlayerPin"), QStringLiteral("4-digit PIN"), QString(), body);
    m_pin->setEchoMode(QLineEdit::Password);
    m_pin->setMaxLength(4);
    // These hints guide an on-screen keyboard but do not stop letters from a hardware one, so the
    // text still has to pass addPlayerPinError.
    m_pin->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhHiddenText | Qt::ImhNoPredictiveText);
    form->addWidget(m_pin);
    m_pinError = errorLabel(QStringLiteral("addPlayerPinError"), body);
    form->addWidget(m_pinError);

    form->addWidget(formHeading(QStringLiteral("Events"), body));
    form->addWidget(new QLabel(QStringLiteral("Primary Event"), body));
    m_primaryChips = new QWidget(body);
    m_primaryChips->setObjectName(QStringLiteral("addPlayerPrimaryEvents"));
    // The grid installs itself on the widget. rebuildEventChips casts layout() back to QGridLayout
    // without a check, so both chip groups must keep this layout type.
    new QGridLayout(m_primaryChips);
    form->addWidget(m_primaryChips);
    form->addWidget(new QLabel(QStringLiteral("Additional Events (Optional)"), body));
    m_additionalChips = new QWidget(body);
    m_additionalChips->setObjectName(QStringLiteral("addPlayerAdditionalEvents"));
    new QGridLayout(m_additionalChips);
    form->addWidget(m_additionalChips);

    form->addWidget(formHeading(QStringLiteral("Contact (Optional)"), body));
    m_mobile = textField(
        QStringLiteral("addPlayerMobile"), QStringLiteral("Mobile number"), value(&Player::mobile), body);
    m_mobile->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    form->addWidget(m_mobile);
    m_mobileError = errorLabel(QStringLiteral("addPlayerMobileError"), body);
    form->addWidget(m_mobileError);
    m_email = textField(
        QStringLiteral("addPlayerEmail"), QStringLiteral("Email address"), value(&Player::email), body);
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    form->addWidget(m_email);
    m_emailError = errorLabel(QStringLiteral("addPlayerEmailError"), body);
    form->addWidget(m_emailError);

    form->addWidget(formHeading(QStringLiteral("Club / Academy (Optional)"), body));
    m_addToClubBox = new QCheckBox(body);
    m_addToClubBox->setObjectName(QStringLiteral("addPlayerAddToClub"));
    m_addToClubBox->setChecked(m_addToClub);
    m_addToClubBox->hide();
    m_addToClubBox->setToolTip(QStringLiteral("Untick for guests (e.g. competition visitors)"));
    form->addWidget(m_addToClubBox);
    auto* addToClubHint = new QLabel(QStringLiteral("Untick for guests (e.g. competition visitors)"), body);
    // No member points to this label; redraw finds it by this name, so the two strings must stay
    // equal.
    addToClubHint->setObjectName(QStringLiteral("addPlayerAddToClubHint"));
    addToClubHint->setStyleSheet(QStringLiteral("color: #6B7280; font-size: 12px; margin-left: 24px;"));
    addToClubHint->hide();
    form->addWidget(addToClubHint);
    // m_addToClub starts as true and follows the tick. form hands it over even while the box is
    // hidden, so for an edited player it stays true.
    connect(m_addToClubBox, &QCheckBox::toggled, this, [this](bool ticked) { m_addToClub = ticked; });
    m_clubName
        = textField(QStringLiteral("addPlayerClub"), QStringLiteral("Club name"), value(&Player::club), body);
    form->addWidget(m_clubName);
    m_district = textField(
        QStringLiteral("addPlayerDistrict"), QStringLiteral("District"), value(&Player::district), body);
    form->addWidget(m_district);
    auto* place = new QHBoxLayout;
    m_state
        = textField(QStringLiteral("addPlayerState"), QStringLiteral("State"), value(&Player::state), body);
    // Unlike the other optional texts, an unset country becomes India, for new and edited players
    // alike. A stored empty text is kept.
    const QString country = m_edited && m_edited->country ? *m_edited->country : QStringLiteral("India");
    m_country = textField(QStringLiteral("addPlayerCountry"), QStringLiteral("Country"), country, body);
    place->addWidget(m_state);
    place->addWidget(m_country);
    form->addLayout(place);

    form->addWidget(formHeading(QStringLiteral("Coach (Optional)"), body));
    m_coach = textField(
        QStringLiteral("addPlayerCoach"), QStringLiteral("Coach's name"), value(&Player::coachName), body);
    form->addWidget(m_coach);
}

QLineEdit* AddPlayerScreen::textField(
    const QString& name, const QString& hint, const QString& value, QWidget* parent)
{
    auto* field = new QLineEdit(value, parent);
    field->setObjectName(name);
    field->setPlaceholderText(hint);
    // Its hint is drawn in the style sheet's ink at half strength.
    field->setStyleSheet(kFieldStyle);
    return field;
}

// The label starts hidden and takes no room in the layout until showFieldErrors gives it a
// message.
QLabel* AddPlayerScreen::errorLabel(const QString& name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setStyleSheet(QStringLiteral("color: #D32F2F; font-size: 12px;"));
    label->hide();
    return label;
}

// Takes the texts exactly as typed, without trimming, and joins them with the members set by taps.
AddPlayerForm AddPlayerScreen::form() const
{
    AddPlayerForm form;
    form.name = m_name->text();
    form.dob = m_dob;
    form.isMale = m_isMale;
    form.isRightHanded = m_isRightHanded;
    form.pin = m_pin->text();
    form.primaryEvent = m_primary;
    form.additionalEvents = m_additional;
    form.mobile = m_mobile->text();
    form.email = m_email->text();
    form.club = m_clubName->text();
    form.district = m_district->text();
    form.state = m_state->text();
    form.country = m_country->text();
    form.coachName = m_coach->text();
    form.addToClub = m_addToClub;
    return form;
}

// Offers the default club once it is known. The form can be used meanwhile; a save made before the
// answer arrives passes on an empty m_club.
QCoro::Task<> AddPlayerScreen::lookupActiveClub()
{
    QPointer<AddPlayerScreen> self(this);
    // Held here: the source must outlive the read even when the screen goes.
    const std::shared_ptr<PlayerClubSource> source = m_services.clubs;
    const std::optional<PlayerClub> club = co_await loadDefaultClub(source.get());
    if (!self || !club) {
        co_return;
    }
    m_club = club;
    redraw();
}

void AddPlayerScreen::selectBirthDate()
{
    const std::shared_ptr<shell::SystemActions> actions = shell::orDesktopSystemActions(m_services.actions);
    // The prefix is needed: inside the class the plain name finds this member, which hides the
    // free function. An empty result leaves the earlier date in place.
    if (const std::optional<QDate> picked = players::selectBirthDate(*actions, m_dob)) {
        m_dob = picked;
        redraw();
    }
}

// Runs all four checks without stopping at the first failure, so all wrong fields show their
// messages in one pass and a corrected field loses its old one.
bool AddPlayerScreen::showFieldErrors()
{
    bool valid = true;
    // A check returns a message only when it objects. valid can go from true to false but not
    // back: a bad name followed by a good e-mail still ends as false.
    const auto show = [&valid](QLabel* label, const std::optional<QString>& message) {
        label->setText(message.value_or(QString()));
        label->setVisible(message.has_value());
        valid = valid && !message;
    };
    show(m_nameError, validatePlayerName(m_name->text()));
    show(m_pinError, addPlayerPinError(m_pin->text(), m_edited.has_value()));
    show(m_mobileError, validateMobile(m_mobile->text()));
    show(m_emailError, validateEmail(m_email->text()));
    return valid;
}

// Waits up to twice: for the current PIN, if it is asked for, and for the write. m_saving is set
// before the first wait, so a second call during either returns at once. A return after
// setSaving(true) must first switch it off again, unless the screen is gone.
QCoro::Task<> AddPlayerScreen::save()
{
    QPointer<AddPlayerScreen> self(this);
    if (m_saving || !showFieldErrors()) {
        co_return;
    }
    if (!m_services.helper || !m_services.players) {
        showProfileNotice(this, QStringLiteral("Error saving player: no database"));
        co_return;
    }
    // These copies live in the coroutine's frame. The fields stay editable during a save, so
    // without them later typing could change what is stored, and they remain valid if the screen
    // is destroyed.
    const AddPlayerForm values = form();
    const std::optional<Player> edited = m_edited;
    const PlayerViewServices services = m_services;
    setSaving(true);
    // A new PIN replaces the stored one only for whoever knows it.
    if (edited && !values.pin.isEmpty() && playerHasPin(edited->pin)) {
        // Reached only with an edited player, a typed PIN and a stored PIN together. A new player,
        // an empty field or a profile that had no PIN goes straight to the write.
        const bool known = co_await confirmPlayerPin(self.data(), services, *edited);
        if (!self) {
            co_return;
        }
        // Without the confirmation nothing is stored, not even the other changed fields, and the
        // form stays filled for another try.
        if (!known) {
            setSaving(false);
            co_return;
        }
    }
    const AddPlayerSaveResult result
        = co_await saveAddPlayerForm(*services.helper, *services.players, values, edited, m_club);
    if (!self) {
        co_return;
    }
    setSaving(false);
    if (result.saved) {
        // Comes after the busy state is cleared, and nothing touches the screen after it.
        finish(result.player);
        co_return;
    }
    if (!result.fieldErrors.isEmpty()) {
        showFieldErrors();
    }
    // Tested apart from the field errors, so a result that carries both shows both.
    if (result.notice) {
        showProfileNotice(this, *result.notice);
    }
}

// Swaps SAVE for the ring and back. m_saving is what blocks a second save; the disabled button
// only mirrors it.
void AddPlayerScreen::setSaving(bool saving)
{
    m_saving = saving;
    m_save->setEnabled(!saving);
    m_save->setText(saving ? QString() : QStringLiteral("SAVE"));
    m_save->setVisible(!saving);
    m_ring->setVisible(saving);
}

// Needs the widgets from buildForm. setChecked does not emit clicked, so setting the buttons here
// does not run the tap handlers and call redraw again.
void AddPlayerScreen::redraw()
{
    if (m_dob) {
        m_dobText->setText(birthDateRowText(*m_dob));
        m_dobText->setStyleSheet(QStringLiteral("color: %1;").arg(kFieldInk.name()));
    } else {
        m_dobText->setText(QStringLiteral("Select date of birth"));
        m_dobText->setStyleSheet(QStringLiteral("color: %1;").arg(kFieldHint.name()));
    }
    m_male->setChecked(m_isMale);
    m_female->setChecked(!m_isMale);
    m_right->setChecked(m_isRightHanded);
    m_left->setChecked(!m_isRightHanded);
    // An edited player is not offered the club even when one was found. The flag also guards
    // m_club->name, which may be read only when there is a club.
    const bool offerClub = !m_edited && m_club;
    if (offerClub) {
        m_addToClubBox->setText(QStringLiteral("Add to ") + m_club->name);
    }
    m_addToClubBox->setVisible(offerClub);
    if (auto* hint = findChild<QLabel*>(QStringLiteral("addPlayerAddToClubHint"))) {
        hint->setVisible(offerClub);
    }
    rebuildEventChips();
}

// Replaces all chips instead of updating them, because the additional group depends on the primary
// event, which has no chip there. It runs on every redraw, so also after a tap on Male or Right.
void AddPlayerScreen::rebuildEventChips()
{
    for (QWidget* group : { m_primaryChips, m_additionalChips }) {
        for (QPushButton* chip : group->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly)) {
            // The tapped chip is still in its click; it goes from the event loop.
            chip->setObjectName(QString());
            // Leaving the parent also takes the chip out of the grid at once, so the new chips can
            // use its cell and the next search does not find it.
            chip->setParent(nullptr);
            chip->deleteLater();
        }
    }
    auto* primaryGrid = static_cast<QGridLayout*>(m_primaryChips->layout());
    auto* additionalGrid = static_cast<QGridLayout*>(m_additionalChips->layout());
    // The groups count separately because the second skips the primary event. Index 3 falls in row
    // 1, column 0. If the first event is primary, the second event has index 1 in the upper grid
    // and index 0 in the lower.
    int primaryIndex = 0;
    int additionalIndex = 0;
    constexpr int kChipsPerRow = 3;
    for (training::EventType event : training::allValues<training::EventType>()) {
        const QString stored = training::toStoredName(event);
        auto* primary = new QPushButton(eventShortCode(event), m_primaryChips);
        primary->setObjectName(QStringLiteral("primaryEvent_") + stored);
        primary->setCheckable(true);
        primary->setChecked(event == m_primary);
        primary->setStyleSheet(optionStyle() + QStringLiteral("QPushButton:checked { font-weight: 700; }"));
        primaryGrid->addWidget(primary, primaryIndex / kChipsPerRow, primaryIndex % kChipsPerRow);
        ++primaryIndex;
        // Making an event primary removes it from the additional ones, so it is not chosen twice.
        // The former primary gets an additional chip again in the redraw.
        connect(primary, &QPushButton::clicked, this, [this, event] {
            m_primary = event;
            m_additional.removeAll(event);
            redraw();
        });
        if (event == m_primary) {
            continue;
        }
        auto* additional = new QPushButton(eventShortCode(event), m_additionalChips);
        additional->setObjectName(QStringLiteral("additionalEvent_") + stored);
        additional->setCheckable(true);
        additional->setChecked(m_additional.contains(event));
        additional->setStyleSheet(optionStyle());
        additionalGrid->addWidget(additional, additionalIndex / kChipsPerRow, additionalIndex % kChipsPerRow);
        ++additionalIndex;
        // Decides by the list and not by the chip's checked state, which Qt has already flipped
        // when clicked arrives.
        connect(additional, &QPushButton::clicked, this, [this, event] {
            if (m_additional.contains(event)) {
                m_additional.removeAll(event);
            } else {
                m_additional.append(event);
            }
            redraw();
        });
    }
}

} // namespace tarvex::players

#include "moc_add_player_screen.cpp"
