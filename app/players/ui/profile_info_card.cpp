/*
 * Shows a player's personal data as label and value rows and runs the dialog that edits them. Each
 * row is named after its label, which is how valueOf() finds it again. editProfileInfo() fills a
 * shared form from the player, and the dialog's toggles and date field write their changes into
 * it. Save copies the form into an update, stores it, reads the player back with its events, emits
 * playerSaved and closes the dialog. The card's own rows and its copy of the player stay as
 * constructed.
 */
#include "players/ui/profile_info_card.h"

#include "players/ui/player_dialog_frame.h"
#include "shell/ui/readable_text.h"

#include "players/player_labels.h"
#include "players/player_saves.h"
#include "players/ui/date_of_birth_field.h"
#include "players/ui/player_profile_texts.h"
#include "shell/ui/app_dialog.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/modal_overlay.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <memory>

namespace tarvex::players
{

namespace
{

// The open dialog's values; shared by its widgets and the save.
struct EditProfileInfoForm {
    // These pointers are null until the dialog is built, and the widgets belong to the dialog's
    // body, not to the form. They may be read only while the dialog exists, although the form
    // itself can live longer.
    QLineEdit* mobile = nullptr;
    QLineEdit* email = nullptr;
    QLineEdit* club = nullptr;
    QLineEdit* coach = nullptr;
    QLineEdit* state = nullptr;
    QLineEdit* country = nullptr;
    // Unlike the text fields, the date and the two flags are held by value. They start from the
    // player and change through callbacks, so they stay readable after the dialog is gone.
    std::optional<QDate> dob {};
    bool isMale = true;
    bool isRightHanded = true;
};

// A missing value becomes an empty line. The label serves both as placeholder and as accessible
// name, so the field keeps a name for assistive tools once text hides the placeholder.
QLineEdit* editInfoField(
    const QString& name, const QString& label, const std::optional<QString>& value, QWidget* parent)
{
    auto* field = new QLineEdit(value.value_or(QString()), parent);
    field->setObjectName(name);
    field->setPlaceholderText(label);
    field->setAccessibleName(label);
    return field;
}

// A two-part toggle; the selected part is filled.
QWidget* editInfoToggle(const QString& name, const QString& first, const QString& second, bool firstSelected,
    std::function<void(bool firstChosen)> chosen, QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(name);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* group = new QButtonGroup(box);
    // The chosen half filled with a deep blue its white words read on (4.6 : 1; on the theme's light
    // blue they read at 2.5 : 1).
    const QColor chosenFace(0x1F, 0x6F, 0xEB);
    // The arguments are filled in order: %1 is the blue, used for the border and the checked
    // background, and %2 is the text colour chosen to read on it.
    const QString style = QStringLiteral("QPushButton { padding: 6px 14px; border: 1px solid %1; }"
                                         "QPushButton:checked { background: %1; color: %2; }")
                              .arg(chosenFace.name(), shell::readableTextOn(chosenFace).name());
    int index = 0;
    for (const QString& text : { first, second }) {
        auto* part = new QPushButton(text, box);
        part->setObjectName(name + QLatin1Char('_') + text);
        part->setCheckable(true);
        // The comparison serves both halves. With firstSelected false, index 0 gives true ==
        // false, so it is unchecked, and index 1 gives false == false, so it is checked. Exactly
        // one half starts checked in either case.
        part->setChecked((index == 0) == firstSelected);
        part->setStyleSheet(style);
        // The group id is the position, 0 for the first half and 1 for the second; the click
        // handler below relies on this to tell them apart.
        group->addButton(part, index++);
        row->addWidget(part);
    }
    group->setExclusive(true);
    // idClicked reports clicks, not the initial setChecked. The callback therefore does not run
    // while the toggle is built, and the caller must already hold the starting value.
    QObject::connect(group, &QButtonGroup::idClicked, box, [chosen](int id) { chosen(id == 0); });
    return box;
}

} // namespace

ProfileInfoCard::ProfileInfoCard(const Player& player, ProfileServices services, QWidget* parent)
    : QWidget(parent)
    , m_player(player)
    , m_services(std::move(services))
{
    setObjectName(QStringLiteral("profileInfoCard"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#profileInfoCard { background: white; border-radius: 12px; }"));
    auto* column = new QVBoxLayout(this);
    auto* heading = new QHBoxLayout;
    addProfileCardHeading(heading, shell::KitIcon::person, QStringLiteral("Personal Info"),
        QStringLiteral("personalInfoHeading"), QStringLiteral("personalInfoSign"), this);
    column->addLayout(heading);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);
    // Age joins the number and the category, so 12 with category X reads "12 (X)". The labels are
    // also used as lookup keys for valueOf(), so rewording one changes the key its callers must
    // pass.
    const QList<std::pair<QString, QString>> rows {
        { QStringLiteral("Date of Birth"), profileDateOfBirthText(m_player.dob) },
        { QStringLiteral("Age"),
            QString::number(playerAge(m_player)) + QStringLiteral(" (") + ageCategory(m_player)
                + QLatin1Char(')') },
        { QStringLiteral("Gender"), m_player.isMale ? QStringLiteral("Male") : QStringLiteral("Female") },
        { QStringLiteral("Dominant Hand"),
            m_player.isRightHanded ? QStringLiteral("Right") : QStringLiteral("Left") },
        { QStringLiteral("Mobile"), profileValueText(m_player.mobile) },
        { QStringLiteral("Email"), profileValueText(m_player.email) },
        { QStringLiteral("Club"), profileValueText(m_player.club) },
        { QStringLiteral("Location"), profileLocationText(m_player.state, m_player.country) },
    };
    for (const auto& [label, value] : rows) {
        addProfileInfoRow(column, label, value, QStringLiteral("info_") + label, this);
    }
    auto* edit = new QPushButton(QStringLiteral("Edit Profile Info"), this);
    edit->setObjectName(QStringLiteral("editProfileInfoButton"));
    edit->setFlat(true);
    // The kit's pencil in the flat button's own colour, the theme's primary.
    edit->setIcon(
        shell::kitIcon(shell::KitIcon::pencil, shell::appLightScheme().primary, kProfileHeadingSignSize));
    edit->setIconSize(QSize(kProfileHeadingSignSize, kProfileHeadingSignSize));
    column->addWidget(edit, 0, Qt::AlignLeft);
    QPointer<ProfileInfoCard> self(this);
    connect(edit, &QPushButton::clicked, this, [self] {
        if (self) {
            self->editProfileInfo();
        }
    });
}

// The label must match the row's exactly, spaces included: "Dominant Hand" looks for
// "info_Dominant Hand". An unknown label gives a null string, not an error.
QString ProfileInfoCard::valueOf(const QString& label) const
{
    auto* shown = findChild<QLabel*>(QStringLiteral("info_") + label);
    return shown ? shown->text() : QString();
}

QCoro::Task<> ProfileInfoCard::editProfileInfo()
{
    QPointer<ProfileInfoCard> self(this);
    // The dialog and the save both work from this snapshot, so they compare against the values the
    // user saw when the dialog opened.
    const Player player = m_player;
    const ProfileServices services = m_services;
    // Shared ownership, because the date field, both toggles and a running save each hold the
    // form, and any of them may be the last to let go.
    auto form = std::make_shared<EditProfileInfoForm>();
    // Date, gender and hand must be set up front: their widgets report changes only, so an
    // untouched one would otherwise save the form's default instead of the player's value.
    form->dob = player.dob;
    form->isMale = player.isMale;
    form->isRightHanded = player.isRightHanded;
    // Named, not a temporary of the co_await expression: GCC 12 destroys those twice.
    const shell::ModalBuilder builder
        = [self, player, services, form](shell::ModalOverlay* overlay) -> QWidget* {
        overlay->setObjectName(QStringLiteral("editProfileInfoDialog"));
        auto* content = new QWidget;
        auto* outer = new QVBoxLayout(content);
        outer->setContentsMargins(20, 18, 20, 12);
        auto* title = new QLabel(QStringLiteral("Edit Profile Info"), content);
        title->setStyleSheet(QStringLiteral("font-weight: 700; font-size: 18px;"));
        outer->addWidget(title);
        // Created without a parent; the scroll area takes ownership of it in setWidget further
        // down.
        auto* body = new QWidget;
        auto* column = new QVBoxLayout(body);
        column->addWidget(new DateOfBirthField(
            player.dob, [form](const QDate& date) { form->dob = date; }, services.actions, body));
        form->mobile
            = editInfoField(QStringLiteral("editMobile"), QStringLiteral("Mobile"), player.mobile, body);
        form->mobile->setInputMethodHints(Qt::ImhDialableCharactersOnly);
        form->email = editInfoField(QStringLiteral("editEmail"), QStringLiteral("Email"), player.email, body);
        form->email->setInputMethodHints(Qt::ImhEmailCharactersOnly);
        form->club = editInfoField(QStringLiteral("editClub"), QStringLiteral("Club"), player.club, body);
        form->coach = editInfoField(
            QStringLiteral("editCoach"), QStringLiteral("Coach Name"), player.coachName, body);
        form->state = editInfoField(QStringLiteral("editState"), QStringLiteral("State"), player.state, body);
        form->country
            = editInfoField(QStringLiteral("editCountry"), QStringLiteral("Country"), player.country, body);
        // State and country are left out of this loop because they share one line below.
        for (QLineEdit* field : { form->mobile, form->email, form->club, form->coach }) {
            column->addLayout(captionedField(field, body));
        }
        auto* location = new QHBoxLayout;
        location->addLayout(captionedField(form->state, body));
        location->addLayout(captionedField(form->country, body));
        column->addLayout(location);
        column->addWidget(new QLabel(QStringLiteral("Gender"), body));
        column->addWidget(editInfoToggle(
            QStringLiteral("editGender"), QStringLiteral("Male"), QStringLiteral("Female"), player.isMale,
            [form](bool male) { form->isMale = male; }, body));
        column->addWidget(new QLabel(QStringLiteral("Dominant Hand"), body));
        column->addWidget(editInfoToggle(
            QStringLiteral("editHand"), QStringLiteral("Right"), QStringLiteral("Left"), player.isRightHanded,
            [form](bool right) { form->isRightHanded = right; }, body));
        auto* scroll = new QScrollArea(content);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setWidget(body);
        // The form asks for its full height up to 420 pixels and scrolls beyond that: a hint of
        // 300 gives a minimum of 300, a hint of 600 gives 420.
        scroll->setMinimumHeight(std::min(body->sizeHint().height(), 420));
        outer->addWidget(scroll, 1);
        QPushButton* save = addProfileDialogButtons(outer, overlay, QStringLiteral("editProfileCancel"),
            QStringLiteral("editProfileSave"), QStringLiteral("Save"), content);
        QPointer<shell::ModalOverlay> where(overlay);
        QObject::connect(save, &QPushButton::clicked, content, [self, where, player, services, form] {
            // saveProfileInfo: store, read back, then close.
            [](QPointer<ProfileInfoCard> card, QPointer<shell::ModalOverlay> dialog, Player stored,
                ProfileServices s, std::shared_ptr<EditProfileInfoForm> values) -> QCoro::Task<> {
                // The line edits are read here, before the first co_await. A QCoro task starts
                // running at once, so this still happens inside the click, while the widgets
                // exist; after a suspension the dialog may be gone.
                PlayerProfileValues update;
                update.mobile = values->mobile->text();
                update.email = values->email->text();
                update.club = values->club->text();
                update.coachName = values->coach->text();
                update.state = values->state->text();
                update.country = values->country->text();
                update.isMale = values->isMale;
                update.isRightHanded = values->isRightHanded;
                // A date goes into the update only when one is set and it differs from the
                // snapshot. A player without a date who picks one counts as different; an
                // untouched date leaves update.dob alone. The text fields and flags are always
                // copied.
                if (values->dob && values->dob != stored.dob) {
                    update.dob = values->dob;
                }
                try {
                    if (!s.helper || !s.players) {
                        throw std::runtime_error("the player records are not available");
                    }
                    // Stored first, then read back, so the signal carries what the database now
                    // holds and not what was typed.
                    co_await updatePlayerProfile(*s.helper, stored.id, update);
                    std::optional<Player> reread = co_await s.players->getPlayerById(stored.id);
                    if (reread && card) {
                        const QList<PlayerEvent> events = co_await s.players->getPlayerEvents(stored.id);
                        // The events are fetched separately and put into the player read back. If
                        // none come back, those of the snapshot are kept, so listeners do not lose
                        // events the card already had.
                        if (!events.isEmpty()) {
                            reread->events = events;
                        } else {
                            reread->events = stored.events;
                        }
                        // Checked a second time because fetching the events suspended again, and
                        // the card may have been destroyed meanwhile.
                        if (card) {
                            Q_EMIT card->playerSaved(*reread);
                        }
                    }
                    if (dialog) {
                        dialog->close(true);
                    }
                } catch (const std::exception&) {
                    // The dialog is not closed on failure, so the entered values remain for
                    // another attempt.
                    if (dialog) {
                        showProfileNotice(dialog, QStringLiteral("Couldn't save profile - please retry"));
                    }
                }
            }(self, where, player, services, form);
        });
        return content;
    };
    co_await shell::showAppDialog(this, builder);
}

} // namespace tarvex::players

#include "moc_profile_info_card.cpp"
