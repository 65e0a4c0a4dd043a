/*
 * Builds a scrolling form from one player's record and turns a press of either button into a
 * database save that ends with the screen closing. Completing checks the mobile number and email
 * first, then gathers the texts, the date and the ticked events; skipping ignores the form and
 * raises only the profile version. Both paths meet in saveAndClose, which writes through the
 * shared helper, reports a failure in a snack bar and hands back an updated copy of the player on
 * success. The m_saving flag lets one save run at a time. The work is done in coroutines that can
 * outlive the widget, so the screen is checked again after they resume.
 */
#include "players/ui/complete_profile_screen.h"

#include "players/ui/player_dialog_frame.h"

#include "platform/error_text.h"
#include "players/player_form_rules.h"
#include "players/player_labels.h"
#include "players/player_saves.h"
#include "players/ui/date_of_birth_field.h"
#include "players/ui/player_avatar.h"
#include "players/ui/player_screen_bar.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/snack_bar_messenger.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tarvex::players
{

namespace
{

const QColor kCompleteNoticeColour { 0x32, 0x32, 0x32 };

// Tells a blank field from a filled one: " Leeds " becomes "Leeds", while "" and "   " both become
// none, so the player handed back holds no empty strings.
std::optional<QString> trimmedOrNone(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

} // namespace

// The date is seeded from the player here, not from the date field, so a player who already has a
// date of birth keeps it when nothing is picked. m_dob reads m_player rather than the moved-from
// parameter, which relies on m_player being declared before it in the class.
CompleteProfileScreen::CompleteProfileScreen(
    Player player, std::shared_ptr<storage::DatabaseHelper> helper, std::shared_ptr<shell::SystemActions> actions,
    QWidget* parent)
    : PlayerResultScreen(parent)
    , m_player(std::move(player))
    , m_helper(std::move(helper))
    , m_actions(std::move(actions))
    , m_dob(m_player.dob)
{
    setObjectName(QStringLiteral("completeProfileScreen"));
    shell::appThemeData(this);
    setAutoFillBackground(true);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new PlayerScreenBar(QStringLiteral("Complete Your Profile"), this));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 12, 20, 20);
    column->setSpacing(10);

    auto* header = new QHBoxLayout;
    header->addWidget(players::ui::playerAvatar(m_player, 64, content));
    auto* headerTexts = new QVBoxLayout;
    auto* name = new QLabel(m_player.name, content);
    name->setObjectName(QStringLiteral("completionName"));
    name->setStyleSheet(QStringLiteral("font-weight: 700; font-size: 18px;"));
    headerTexts->addWidget(name);
    const training::EventType primary = primaryEventType(m_player);
    auto* event = new QLabel(eventTypeDisplayName(primary), content);
    event->setObjectName(QStringLiteral("completionEvent"));
    headerTexts->addWidget(event);
    auto* gender = new QLabel(m_player.isMale ? QStringLiteral("Male") : QStringLiteral("Female"), content);
    gender->setObjectName(QStringLiteral("completionGender"));
    headerTexts->addWidget(gender);
    header->addLayout(headerTexts, 1);
    column->addLayout(header);

    // The button, checkbox and date callbacks reach the screen through this guarded pointer, so a
    // call that arrives after the screen is destroyed does nothing.
    QPointer<CompleteProfileScreen> self(this);
    // The field starts without a date even when the player has one. A pick overwrites m_dob; until
    // then m_dob holds the player's own value.
    auto* dobField = new DateOfBirthField(
        std::nullopt,
        [self](const QDate& date) {
            if (self) {
                self->m_dob = date;
            }
        },
        m_actions, content);
    column->addWidget(dobField);

    // Adds a captioned field and, when an error slot is given, a hidden red label under it whose
    // object name is the field's plus "Error", for example "completeMobileError". The lambda
    // captures the constructor's locals by reference, so it must not be stored or connected to a
    // signal.
    const auto place = [&](QLineEdit* field, QLabel** error) {
        column->addLayout(captionedField(field, content));
        if (error != nullptr) {
            *error = new QLabel(content);
            (*error)->setObjectName(field->objectName() + QStringLiteral("Error"));
            (*error)->setStyleSheet(QStringLiteral("color: #D32F2F; font-size: 12px;"));
            (*error)->hide();
            column->addWidget(*error);
        }
    };
    m_mobile = addField(QStringLiteral("completeMobile"), QStringLiteral("Mobile Number"), m_player.mobile);
    m_mobile->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    place(m_mobile, &m_mobileError);
    m_email = addField(QStringLiteral("completeEmail"), QStringLiteral("Email"), m_player.email);
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    place(m_email, &m_emailError);
    m_club = addField(QStringLiteral("completeClub"), QStringLiteral("Club Name"), m_player.club);
    // Club and coach are never checked, so they get no error label.
    place(m_club, nullptr);
    m_coach = addField(
        QStringLiteral("completeCoach"), QStringLiteral("Coach Name (optional)"), m_player.coachName);
    place(m_coach, nullptr);
    auto* location = new QHBoxLayout;
    m_state = addField(QStringLiteral("completeState"), QStringLiteral("State"), m_player.state);
    m_country = addField(QStringLiteral("completeCountry"), QStringLiteral("Country"), m_player.country);
    location->addLayout(captionedField(m_state, content));
    location->addLayout(captionedField(m_country, content));
    column->addLayout(location);

    auto* eventsTitle = new QLabel(QStringLiteral("Play other events?"), content);
    eventsTitle->setStyleSheet(QStringLiteral("font-weight: 700; font-size: 16px;"));
    column->addWidget(eventsTitle);
    auto* hint = new QLabel(QStringLiteral("Select any additional events you participate in"), content);
    hint->setStyleSheet(QStringLiteral("color: #6B7280;"));
    column->addWidget(hint);
    for (training::EventType type : training::allValues<training::EventType>()) {
        // The player's primary event is already known and shown in the header, so it is not
        // offered as an additional one.
        if (type == primary) {
            continue;
        }
        auto* box = new QCheckBox(eventTypeDisplayName(type), content);
        box->setObjectName(QStringLiteral("otherEvent_") + training::toStoredName(type));
        column->addWidget(box);
        connect(box, &QCheckBox::toggled, this, [self, type](bool ticked) {
            if (!self) {
                return;
            }
            // Removing before appending keeps each event in the list at most once and puts a newly
            // ticked one last: ticking A, ticking B, then unticking and ticking A again gives B,
            // A.
            self->m_chosen.removeAll(type);
            if (ticked) {
                self->m_chosen.append(type);
            }
        });
    }

    m_complete = new QPushButton(QStringLiteral("Complete Profile"), content);
    m_complete->setObjectName(QStringLiteral("completeProfileButton"));
    column->addWidget(m_complete);
    m_skip = new QPushButton(QStringLiteral("Skip for now"), content);
    m_skip->setObjectName(QStringLiteral("skipProfileButton"));
    m_skip->setFlat(true);
    column->addWidget(m_skip);
    column->addStretch();
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without
    // being awaited, and saveAndClose handles the failures of the save itself.
    connect(m_complete, &QPushButton::clicked, this, [self] {
        if (self) {
            self->completeProfile();
        }
    });
    connect(m_skip, &QPushButton::clicked, this, [self] {
        if (self) {
            self->skipProfileCompletion();
        }
    });

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // The scroll area takes ownership of content, which was created without a parent.
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);
}

// Creates a field filled with the stored value, or left empty when there is none. The label
// doubles as placeholder and accessible name.
QLineEdit* CompleteProfileScreen::addField(
    const QString& name, const QString& label, const std::optional<QString>& value)
{
    auto* field = new QLineEdit(this);
    field->setObjectName(name);
    field->setPlaceholderText(label);
    field->setAccessibleName(label);
    if (value) {
        field->setText(*value);
    }
    return field;
}

// Runs both checks before returning, so two wrong fields show their messages together. A check
// yields the error text, or none when the input passes; a label whose field now passes is emptied
// and hidden again.
bool CompleteProfileScreen::validateFields()
{
    const std::optional<QString> mobileError = validateMobile(m_mobile->text());
    const std::optional<QString> emailError = validateEmail(m_email->text());
    m_mobileError->setText(mobileError.value_or(QString()));
    m_mobileError->setVisible(mobileError.has_value());
    m_emailError->setText(emailError.value_or(QString()));
    m_emailError->setVisible(emailError.has_value());
    return !mobileError && !emailError;
}

// Keeps the flag and both buttons in step. Each path that sets it must clear it again while the
// screen exists, or neither button can be used any more.
void CompleteProfileScreen::setSaving(bool saving)
{
    m_saving = saving;
    m_complete->setEnabled(!saving);
    m_skip->setEnabled(!saving);
    m_complete->setText(saving ? QStringLiteral("\u2026") : QStringLiteral("Complete Profile"));
}

void CompleteProfileScreen::notify(const QString& text)
{
    shell::SnackBarMessenger::of(this)->showSnackBar(text, kCompleteNoticeColour, 4000);
}

QCoro::Task<> CompleteProfileScreen::completeProfile()
{
    // The flag is tested as well as the buttons being disabled, because this method is public and
    // can be called without a click.
    if (m_saving || !validateFields()) {
        co_return;
    }
    // Set before the first suspension, so a second call made while the database works is turned
    // away.
    setSaving(true);
    // The same input is written twice: values holds the texts as typed, for the database, and
    // updated is the trimmed copy handed back to the caller. A field added to the form has to be
    // set in both, or the returned player will not show it.
    PlayerProfileValues values;
    values.mobile = m_mobile->text();
    values.email = m_email->text();
    values.club = m_club->text();
    values.coachName = m_coach->text();
    values.state = m_state->text();
    values.country = m_country->text();
    values.dob = m_dob;
    values.profileVersion = 1;
    // Copied now, so a box ticked while the save is running does not change what is stored.
    const QList<training::EventType> events = m_chosen;
    Player updated = m_player;
    updated.profileVersion = 1;
    updated.mobile = trimmedOrNone(*values.mobile);
    updated.email = trimmedOrNone(*values.email);
    updated.club = trimmedOrNone(*values.club);
    // An empty coach name leaves the record's coach name as it was.
    if (const std::optional<QString> coach = trimmedOrNone(*values.coachName)) {
        updated.coachName = coach;
    }
    updated.state = trimmedOrNone(*values.state);
    updated.country = trimmedOrNone(*values.country);
    // Without a date, the record's date and age stay as they were. With one, the age is worked out
    // again for today, so the two agree in the returned player.
    if (m_dob) {
        updated.dob = m_dob;
        updated.age = ageInYears(*m_dob);
    }
    // Named, not temporaries of the co_await expression: GCC 12 destroys those twice.
    const std::function<QString(const QString&)> failure
        = [](const QString& error) { return QStringLiteral("Error saving profile: ") + error; };
    co_await saveAndClose(values, events, updated, failure);
}

// Needs no valid input: a malformed email does not stop a skip, and whatever was typed is
// discarded. The returned player differs from the original only in its version.
QCoro::Task<> CompleteProfileScreen::skipProfileCompletion()
{
    if (m_saving) {
        co_return;
    }
    setSaving(true);
    Player updated = m_player;
    updated.profileVersion = 1;
    // Only the version is named; the other members keep their defaults.
    const PlayerProfileValues versionOnly { .profileVersion = 1 };
    const QList<training::EventType> noEvents;
    const std::function<QString(const QString&)> failure
        = [](const QString&) { return QStringLiteral("Couldn't skip - please retry"); };
    co_await saveAndClose(versionOnly, noEvents, updated, failure);
}

// The arguments are taken by value so that the coroutine frame owns them across its suspensions.
// Until the writes are done only these copies and the local helper are used, never a member,
// because the screen may be destroyed meanwhile.
QCoro::Task<> CompleteProfileScreen::saveAndClose(PlayerProfileValues values,
    QList<training::EventType> events, Player updated,
    std::function<QString(const QString& error)> failureText)
{
    QPointer<CompleteProfileScreen> self(this);
    // This copy keeps the database helper alive until the writes finish, even if the screen that
    // shared it is gone.
    std::shared_ptr<storage::DatabaseHelper> helper = m_helper;
    try {
        if (!helper) {
            // Thrown inside the try, so a missing database takes the same route as a failed write:
            // message shown, buttons enabled again, screen left open.
            throw std::runtime_error("the database is not available");
        }
        // The profile is written first, then the events one after another in ticked order. The
        // first exception ends the sequence.
        co_await updatePlayerProfile(*helper, updated.id, values);
        for (training::EventType type : events) {
            // Named, not a temporary of the co_await expression: GCC 12 destroys those twice.
            const PlayerEvent row { .playerId = updated.id, .eventType = type };
            co_await insertPlayerEvent(*helper, row);
        }
    } catch (const std::exception& e) {
        // With the screen gone there is nowhere to show the message, so the failure ends here
        // quietly.
        if (self) {
            notify(failureText(errorText(e)));
            setSaving(false);
        }
        co_return;
    }
    if (!self) {
        co_return;
    }
    setSaving(false);
    // Closing comes last, so no member is touched after the screen has handed over its result.
    finish(updated);
}

} // namespace tarvex::players

#include "moc_complete_profile_screen.cpp"
