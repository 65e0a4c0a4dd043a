/*
 * Asks for an athlete's PIN in a modal dialog and adds a local profile in a bottom sheet. Both are
 * coroutines that open an overlay and wait for its result: a value when confirmed, none when
 * cancelled or dismissed. The typed PIN goes on to checkAthletePin, and a refused one ends in a
 * snack bar. The sheet saves through the store while its overlay is still open, so a failure can
 * be shown and tried again in place; only success closes it. Since a widget can go away during a
 * wait, guarded pointers are tested before it is used again.
 */
#include "lane_display/ui/profile_sheets.h"

#include "lane_display/practice_profiles.h"
#include "lane_display/ui/lane_ui_kit.h"
#include "platform/error_text.h"
#include "players/tablet_player_store.h"
#include "shell/attempt_guard.h"
#include "shell/ui/app_dialog.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/snack_bar_messenger.h"
#include "solo/views/panel_style.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>

namespace tarvex::lane_display
{

namespace
{

constexpr int kPinSnackMs = 4000;
const QColor kProfileAccent { 0x18, 0xFF, 0xFF };

// The :disabled rules are needed: a colour set in a style sheet also applies to a disabled button,
// so without them Save and Cancel would look usable while a save runs.
QPushButton* profileButton(const QString& text, const QString& objectName, bool filled, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setMinimumHeight(40);
    button->setStyleSheet(filled
            ? QStringLiteral("QPushButton { background: %1; color: black; border: none; border-radius: 8px;"
                             " padding: 8px 18px; font-weight: 700; }"
                             " QPushButton:disabled { background: %2; color: %3; }")
                  .arg(laneCss(kProfileAccent), laneCss(laneSurface::raised), laneCss(laneSurface::muted))
            : QStringLiteral(
                "QPushButton { background: transparent; color: %1; border: none; padding: 8px 14px; }"
                " QPushButton:disabled { color: %2; }")
                  .arg(laneCss(kProfileAccent), laneCss(laneSurface::muted)));
    return button;
}

QRadioButton* profileChoice(const QString& text, const QString& objectName, QWidget* parent)
{
    auto* choice = new QRadioButton(text, parent);
    choice->setObjectName(objectName);
    choice->setStyleSheet(QStringLiteral("QRadioButton { color: white; font-size: 15px; }"));
    return choice;
}

// The prompt itself: the typed text, none when cancelled or dismissed.
QCoro::Task<std::optional<QString>> askAthletePin(QWidget* context, QString athleteName)
{
    shell::ModalBuilder builder = [athleteName](shell::ModalOverlay* overlay) {
        overlay->setObjectName(QStringLiteral("athletePinDialog"));
        auto* content = new QWidget;
        content->setMinimumWidth(340);
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(24, 22, 24, 14);
        column->setSpacing(14);
        auto* title = solo::styledLabel(QStringLiteral("PIN for ") + athleteName, 19, 800,
            shell::appDialogColours::onSurface, content, QStringLiteral("athletePinTitle"));
        // A long name goes on a second line on a narrow tablet: the shooter must see whose PIN is asked.
        title->setWordWrap(true);
        column->addWidget(title);
        auto* field = new QLineEdit(content);
        field->setObjectName(QStringLiteral("athletePinField"));
        field->setPlaceholderText(QStringLiteral("Player PIN"));
        field->setEchoMode(QLineEdit::Password);
        field->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhNoPredictiveText | Qt::ImhSensitiveData);
        field->setStyleSheet(
            QStringLiteral("QLineEdit { lineedit-password-character: 8226; padding: 8px; }"));
        column->addWidget(field);
        auto* actions = new QHBoxLayout;
        actions->addStretch(1);
        auto* cancel = new QPushButton(QStringLiteral("Cancel"), content);
        cancel->setObjectName(QStringLiteral("athletePinCancel"));
        cancel->setFlat(true);
        auto* confirm = new QPushButton(QStringLiteral("Confirm"), content);
        confirm->setObjectName(QStringLiteral("athletePinConfirm"));
        actions->addWidget(cancel);
        actions->addWidget(confirm);
        column->addLayout(actions);
        QPointer<shell::ModalOverlay> open(overlay);
        // Confirm and the Return key share this path. Once the overlay is finished, later presses
        // do nothing, so it is closed only once. field is a child of content, which is also the
        // context of the connections, so no call can reach a deleted field.
        const auto closeWithText = [open, field] {
            if (open && !open->isFinished()) {
                open->close(field->text());
            }
        };
        QObject::connect(confirm, &QPushButton::clicked, content, closeWithText);
        QObject::connect(field, &QLineEdit::returnPressed, content, closeWithText);
        QObject::connect(cancel, &QPushButton::clicked, content, [open] {
            if (open && !open->isFinished()) {
                open->dismiss();
            }
        });
        return content;
    };
    const std::optional<QVariant> typed = co_await shell::showAppDialog(context, std::move(builder));
    // None means cancelled, while Confirm on an empty field gives an empty string, which still
    // goes on to the PIN check.
    if (!typed) {
        co_return std::nullopt;
    }
    co_return typed->toString();
}

} // namespace

// True only for an accepted PIN. The athlete is copied into the coroutine, but database and guard
// are plain pointers and must stay alive until the check is done.
QCoro::Task<bool> confirmAthletePin(QPointer<QWidget> context, players::Player athlete,
    storage::DatabaseHelper* database, shell::AttemptGuard* guard)
{
    if (!context) {
        co_return false;
    }
    const std::optional<QString> typed = co_await askAthletePin(context, athlete.name);
    if (!typed) {
        co_return false;
    }
    shell::AttemptGuard& attempts = guard != nullptr ? *guard : shell::attemptGuard();
    const AthletePinAnswer answer = co_await checkAthletePin(database, athlete, *typed, attempts);
    if (answer.accepted) {
        co_return true;
    }
    // The context may have been closed or hidden during the check; the message is then dropped,
    // but the answer is still false.
    if (context && context->isVisible()) {
        shell::SnackBarMessenger::of(context)->showSnackBar(
            answer.message, shell::palette::error, kPinSnackMs);
    }
    co_return false;
}

ProfileEditorSheet::ProfileEditorSheet(
    players::TabletPlayerStore& store, shell::ModalOverlay* overlay, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_overlay(overlay)
{
    setObjectName(QStringLiteral("profileEditorSheet"));
    // A plain QWidget subclass paints a style sheet background only with this attribute. The rule
    // names the sheet, so its labels and fields do not take the background and the round corners.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("QWidget#profileEditorSheet { background: %1; border-top-left-radius: 16px;"
                                 " border-top-right-radius: 16px; }")
                      .arg(laneCss(laneSurface::background)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 18, 20, 20);
    column->setSpacing(12);
    column->addWidget(solo::styledLabel(QStringLiteral("Add a local profile"), 20, 700, Qt::white, this,
        QStringLiteral("profileEditorTitle")));
    column->addWidget(
        solo::styledLabel(QStringLiteral("Stays on this tablet only. Not shared with the controller."), 13,
            400, laneSurface::muted, this, QStringLiteral("profileEditorNote")));

    column->addWidget(solo::styledLabel(QStringLiteral("Name"), 12, 400, laneSurface::muted, this));
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("profileEditorName"));
    m_name->setAccessibleName(QStringLiteral("Name"));
    m_name->setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: white; border: 1px solid %2;"
                                         " border-radius: 6px; padding: 8px; }")
                              .arg(laneCss(laneSurface::card), laneCss(laneSurface::border)));
    connect(m_name, &QLineEdit::textChanged, this, [this] { refreshButtons(); });
    column->addWidget(m_name);

    auto* genderRow = new QHBoxLayout;
    // Radio buttons with the same parent exclude one another, and all four here have the sheet as
    // parent. The two groups keep them apart, so a choice of event leaves the gender alone.
    m_gender = new QButtonGroup(this);
    auto* male = profileChoice(QStringLiteral("Male"), QStringLiteral("profileEditorMale"), this);
    auto* female = profileChoice(QStringLiteral("Female"), QStringLiteral("profileEditorFemale"), this);
    // save() reads these ids: 1 is male and any other value counts as female. One button is
    // checked from the start, so checkedId() does not give the -1 of an empty choice.
    m_gender->addButton(male, 1);
    m_gender->addButton(female, 0);
    male->setChecked(true);
    genderRow->addWidget(male);
    genderRow->addWidget(female);
    genderRow->addStretch(1);
    column->addLayout(genderRow);

    auto* eventRow = new QHBoxLayout;
    m_event = new QButtonGroup(this);
    auto* rifle = profileChoice(QStringLiteral("10m AR"), QStringLiteral("profileEditorRifle"), this);
    auto* pistol = profileChoice(QStringLiteral("10m AP"), QStringLiteral("profileEditorPistol"), this);
    // The id is the enum value itself, which save() casts back; a new event needs its button added
    // in the same way.
    m_event->addButton(rifle, static_cast<int>(training::EventType::airRifle10m));
    m_event->addButton(pistol, static_cast<int>(training::EventType::airPistol10m));
    rifle->setChecked(true);
    eventRow->addWidget(rifle);
    eventRow->addWidget(pistol);
    eventRow->addStretch(1);
    column->addLayout(eventRow);

    m_error
        = solo::styledLabel({}, 13, 500, shell::palette::error, this, QStringLiteral("profileEditorError"));
    m_error->setWordWrap(true);
    m_error->hide();
    column->addWidget(m_error);

    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    m_cancel = profileButton(QStringLiteral("Cancel"), QStringLiteral("profileEditorCancel"), false, this);
    m_save = profileButton(QStringLiteral("Save"), QStringLiteral("profileEditorSave"), true, this);
    actions->addWidget(m_cancel);
    actions->addWidget(m_save);
    column->addLayout(actions);
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (m_overlay && !m_saving) {
            m_overlay->dismiss();
        }
    });
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    refreshButtons();
}

// Must be called after each change of m_saving; typing calls it too. Save needs a name that is
// more than blanks: three spaces keep it off, a letter between spaces turns it on.
void ProfileEditorSheet::refreshButtons()
{
    m_cancel->setEnabled(!m_saving);
    m_save->setEnabled(!m_saving && !m_name->text().trimmed().isEmpty());
    m_save->setText(m_saving ? QStringLiteral("…") : QStringLiteral("Save"));
}

QCoro::Task<> ProfileEditorSheet::save()
{
    const QString name = m_name->text().trimmed();
    // Tested here as well as by the disabled button: m_saving stops a second call from making the
    // same profile twice while the first one waits for the store.
    if (name.isEmpty() || m_saving) {
        co_return;
    }
    QPointer<ProfileEditorSheet> self(this);
    m_saving = true;
    m_error->hide();
    refreshButtons();
    const bool isMale = m_gender->checkedId() == 1;
    const auto event = static_cast<training::EventType>(m_event->checkedId());
    // The result and the error text are kept in locals, because after the wait the sheet may be
    // gone and its members must not be touched before self is tested.
    std::optional<players::TabletPlayer> created;
    QString failure;
    try {
        created = co_await m_store.createTabletPlayer(name, isMale, event);
    } catch (const std::exception& e) {
        failure = errorText(e);
    }
    if (!self) {
        co_return;
    }
    m_saving = false;
    if (!created) {
        m_error->setText(QStringLiteral("Could not save profile: ") + failure);
        m_error->show();
        refreshButtons();
        co_return;
    }
    // Set before close(), because the finished handler in showProfileEditor copies created() from
    // the sheet.
    m_created = created;
    refreshButtons();
    if (m_overlay && !m_overlay->isFinished()) {
        m_overlay->close(true);
    }
}

QCoro::Task<std::optional<players::TabletPlayer>> showProfileEditor(
    QWidget* context, players::TabletPlayerStore& store)
{
    if (context == nullptr) {
        co_return std::nullopt;
    }
    // The profile leaves the sheet through this shared holder, so the coroutine can read it even
    // when the overlay and the sheet are gone.
    auto created = std::make_shared<std::optional<players::TabletPlayer>>();
    QPointer<shell::ModalOverlay> overlay
        = new shell::ModalOverlay(context, shell::ModalOverlay::Kind::bottomSheet);
    overlay->setObjectName(QStringLiteral("profileEditorOverlay"));
    // The surface behind the sheet is made clear, or its own background would fill the sheet's two
    // rounded top corners.
    overlay->surface()->setAttribute(Qt::WA_TranslucentBackground, true);
    overlay->surface()->setStyleSheet(QStringLiteral("QWidget#modalSurface { background: transparent; }"));
    auto* sheet = new ProfileEditorSheet(store, overlay);
    // The sheet is the context object, so the handler cannot run once it is destroyed. A dismissed
    // overlay finishes without a value and leaves the holder empty.
    QObject::connect(overlay, &shell::ModalOverlay::finished, sheet,
        [sheet, created](const std::optional<QVariant>& value) {
            if (value) {
                *created = sheet->created();
            }
        });
    overlay->setContent(sheet);
    overlay->open();
    const std::optional<QVariant> closed = co_await overlay->result();
    if (!closed) {
        co_return std::nullopt;
    }
    co_return *created;
}

} // namespace tarvex::lane_display

#include "moc_profile_sheets.cpp"
