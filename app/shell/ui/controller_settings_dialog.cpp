/*
 * Builds the settings panel shown in a modal overlay and keeps it in step with a
 * ControllerSettingsPresenter. The constructor builds the widgets, listens for stateChanged, draws
 * the first state and then starts the load. Each stateChanged runs refresh(), which copies the
 * presenter's state into the widgets, while user input goes the other way through the click and
 * edit handlers. Text fields and the practice switch are filled only when loading ends, so later
 * refreshes do not overwrite what the user is entering. showControllerSettingsDialog() is the
 * entry point that wraps the panel in a builder.
 */
#include "shell/ui/controller_settings_dialog.h"

#include "shell/app_settings_repository.h"
#include "shell/controller_settings_presenter.h"
#include "shell/live_publishing_control.h"
#include "shell/practice_settings_cache.h"
#include "shell/ui/app_dialog.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/modal_overlay.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvex::shell
{

namespace
{

// The order is shared: buildRangeSection() stores the button for entry i in m_rangeButtons[i], and
// refresh() compares the same i with the saved type.
constexpr RangeType kRangeTypes[3] = { RangeType::range10m, RangeType::range25m, RangeType::range50m };

QLabel* sectionTitle(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("font-size: 15px; font-weight: 600;"));
    return label;
}

QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    // Turning the border off leaves only the background, so the line is a plain strip one pixel
    // high.
    line->setStyleSheet(QStringLiteral("background-color: #2A303A; border: none;"));
    return line;
}

QLineEdit* field(
    const QString& name, const QString& label, const QString& hint, QWidget* parent, QLayout* into)
{
    auto* caption = new QLabel(label, parent);
    caption->setProperty("muted", true);
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setPlaceholderText(hint);
    // The caption is a separate label with no buddy link to the field, so the field gets its name
    // for screen readers here.
    edit->setAccessibleName(label);
    into->addWidget(caption);
    into->addWidget(edit);
    return edit;
}

// A row of a title, a second line and a switch at the end.
QCheckBox* switchRow(const QString& name, QLabel** title, QLabel** subtitle, QWidget* parent, QLayout* into)
{
    // The two label pointers are outputs and must not be null. The labels start empty; the caller
    // keeps them and refresh() writes their texts, while the returned switch carries no text of
    // its own.
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    *title = new QLabel(row);
    (*title)->setObjectName(name + QStringLiteral("Title"));
    *subtitle = new QLabel(row);
    (*subtitle)->setObjectName(name + QStringLiteral("Subtitle"));
    (*subtitle)->setProperty("muted", true);
    (*subtitle)->setWordWrap(true);
    texts->addWidget(*title);
    texts->addWidget(*subtitle);
    auto* toggle = new QCheckBox(row);
    toggle->setObjectName(name);
    layout->addLayout(texts, 1);
    layout->addWidget(toggle);
    into->addWidget(row);
    return toggle;
}

QString enabledText(bool on)
{
    return on ? QStringLiteral("Enabled") : QStringLiteral("Disabled");
}

} // namespace

// The presenter is a child of the dialog and is deleted with it. The order in the body matters:
// refresh() uses the stack, the range buttons, the switches and the text fields, so all of them
// must exist before it is connected or called.
ControllerSettingsDialog::ControllerSettingsDialog(ModalOverlay* overlay,
    std::shared_ptr<AppSettingsRepository> repository, SwitchModeAction onSwitchMode,
    RangeTypeAction onRangeTypeChanged, std::shared_ptr<LivePublishingControl> livePublishing,
    std::shared_ptr<PracticeSettingsCache> practiceCache, QWidget* parent)
    : QWidget(parent)
    , m_overlay(overlay)
    , m_onSwitchMode(std::move(onSwitchMode))
    , m_onRangeTypeChanged(std::move(onRangeTypeChanged))
    , m_presenter(new ControllerSettingsPresenter(
          std::move(repository), std::move(livePublishing), std::move(practiceCache), this))
{
    setObjectName(QStringLiteral("controllerSettingsDialog"));
    setMinimumWidth(460);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 16);
    layout->setSpacing(16);

    auto* titleRow = new QHBoxLayout;
    // The kit's painted gear in the dialog's amber, where a text glyph took the font's own weight.
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("settingsIcon"));
    constexpr int kTitleSign = 24;
    icon->setPixmap(
        kitIcon(KitIcon::gear, QColor(0xD2, 0x99, 0x22), kTitleSign).pixmap(kTitleSign, kTitleSign));
    auto* title = new QLabel(tr("Settings"), this);
    title->setObjectName(QStringLiteral("settingsTitle"));
    title->setProperty("role", QStringLiteral("title"));
    titleRow->addWidget(icon);
    titleRow->addWidget(title, 1);
    layout->addLayout(titleRow);

    // Page 0 is the loading page and page 1 the body. refresh() selects them by these numbers and
    // reads the current one to tell whether loading has just ended, so the order of the two
    // addWidget() calls must stay.
    m_pages = new QStackedWidget(this);
    auto* loading = new QProgressBar(m_pages);
    loading->setObjectName(QStringLiteral("loadingIndicator"));
    // An empty range makes the bar run as a busy indicator with no percentage.
    loading->setRange(0, 0);
    loading->setTextVisible(false);
    loading->setFixedHeight(4);
    auto* loadingPage = new QWidget(m_pages);
    auto* loadingLayout = new QVBoxLayout(loadingPage);
    loadingLayout->addStretch();
    loadingLayout->addWidget(loading);
    loadingLayout->addStretch();
    m_pages->addWidget(loadingPage);
    m_pages->addWidget(buildBody());
    layout->addWidget(m_pages, 1);

    auto* actions = new QHBoxLayout;
    actions->addStretch();
    auto* close = new QPushButton(tr("CLOSE"), this);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setProperty("flat", true);
    connect(close, &QPushButton::clicked, this, [this] {
        // Tested at the click, not when the button is built; without an overlay the button does
        // nothing.
        if (m_overlay) {
            m_overlay->close(QVariant());
        }
    });
    actions->addWidget(close);
    layout->addLayout(actions);

    // Connected before load(), so that a state change sent during the load call is not missed.
    connect(
        m_presenter, &ControllerSettingsPresenter::stateChanged, this, &ControllerSettingsDialog::refresh);
    // Draws the state from before the load, so the range buttons, titles and current page are set
    // even if the load takes time.
    refresh();
    m_presenter->load();
}

ControllerSettingsDialog::~ControllerSettingsDialog() = default;

// Stacks four sections with three dividers between them and a closing stretch, eight items in all.
// offerManualEntryPassword() finds its place by counting back two items from the end, 8 - 2 = 6,
// which is the App Mode section. That section and the stretch must therefore stay the last two
// items, or the count there must change.
QWidget* ControllerSettingsDialog::buildBody()
{
    auto* scroll = new QScrollArea(m_pages);
    scroll->setObjectName(QStringLiteral("settingsBody"));
    // Lets the body follow the width of the view, so the wrapped notes reflow; with no horizontal
    // scroll bar, anything wider would be cut off.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget(scroll);
    auto* layout = new QVBoxLayout(body);
    // Kept so that a section can still be inserted after the body is built.
    m_bodyLayout = layout;
    layout->setContentsMargins(0, 0, 8, 0);
    layout->setSpacing(16);
    layout->addWidget(buildRangeSection(body));
    layout->addWidget(divider(body));
    layout->addWidget(buildLiveSection(body));
    layout->addWidget(divider(body));
    layout->addWidget(buildPracticeSection(body));
    layout->addWidget(divider(body));
    layout->addWidget(buildModeSection(body));
    layout->addStretch();
    scroll->setWidget(body);
    return scroll;
}

QWidget* ControllerSettingsDialog::buildRangeSection(QWidget* parent)
{
    auto* section = new QWidget(parent);
    auto* layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(sectionTitle(tr("Range Type"), section));
    auto* boxes = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        const RangeType type = kRangeTypes[i];
        auto* box = new QPushButton(distanceLabel(type), section);
        box->setObjectName(QStringLiteral("rangeType") + distanceLabel(type));
        box->setCheckable(true);
        box->setStyleSheet(QStringLiteral(
            "QPushButton { background-color: transparent; color: #E5E7EB; border: 1px solid #3A414C;"
            " border-radius: 10px; padding: 12px; font-weight: 600; }"
            " QPushButton:checked { background-color: rgba(210, 153, 34, 40); border: 2px solid #D29922;"
            " color: #D29922; }"));
        // Uses clicked, which only user action sends: the setChecked() calls in refresh() cannot
        // start another save. The type is captured by value, so each button keeps its own.
        connect(box, &QPushButton::clicked, this, [this, type] { chooseRangeType(type); });
        m_rangeButtons[i] = box;
        boxes->addWidget(box);
    }
    layout->addLayout(boxes);
    m_rangeEvents = new QLabel(section);
    m_rangeEvents->setObjectName(QStringLiteral("rangeEvents"));
    m_rangeEvents->setProperty("muted", true);
    layout->addWidget(m_rangeEvents);
    return section;
}

QWidget* ControllerSettingsDialog::buildLiveSection(QWidget* parent)
{
    auto* section = new QWidget(parent);
    auto* layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(sectionTitle(tr("Firebase Live Spectator"), section));
    // Passes the addresses of the title and subtitle members, which switchRow() fills before
    // refresh() first uses them.
    m_liveSwitch = switchRow(QStringLiteral("liveSwitch"), &m_liveTitle, &m_liveSubtitle, section, layout);
    m_databaseUrl = field(QStringLiteral("databaseUrlField"), tr("Database URL"),
        QStringLiteral("https://your-project-default-rtdb.firebaseio.com"), section, layout);
    m_authToken = field(QStringLiteral("authTokenField"), tr("Auth Token"),
        tr("Database secret or auth token"), section, layout);
    m_authToken->setEchoMode(QLineEdit::Password);
    // The address and token are read at the moment of the click and sent along with the new switch
    // position; typing in these two fields sends nothing by itself.
    connect(m_liveSwitch, &QCheckBox::clicked, this,
        [this](bool on) { m_presenter->setLivePublishing(on, m_databaseUrl->text(), m_authToken->text()); });
    return section;
}

QWidget* ControllerSettingsDialog::buildPracticeSection(QWidget* parent)
{
    auto* section = new QWidget(parent);
    auto* layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(sectionTitle(tr("Live Coaching (Practice)"), section));
    auto* note
        = new QLabel(tr("Push practice sessions to Firebase so coaches and parents can watch live from the "
                        "webapp. PIN-gated."),
            section);
    note->setObjectName(QStringLiteral("practiceNote"));
    note->setProperty("muted", true);
    note->setWordWrap(true);
    layout->addWidget(note);
    // After loading, this switch is itself the source of the practice setting: refresh() reads its
    // position for the texts, and savePractice() reads it for the save.
    m_practiceSwitch
        = switchRow(QStringLiteral("practiceSwitch"), &m_practiceTitle, &m_practiceSubtitle, section, layout);
    m_practiceUrl = field(QStringLiteral("practiceUrlField"), tr("Custom Firebase URL (optional)"),
        tr("Leave blank to use the built-in URL"), section, layout);
    m_livePin = field(QStringLiteral("livePinField"), tr("Default Live PIN (6 digits)"),
        QStringLiteral("\u2022\u2022\u2022\u2022\u2022\u2022"), section, layout);
    m_livePin->setMaxLength(6);
    m_livePin->setInputMethodHints(Qt::ImhDigitsOnly);

    // refresh() runs first so that the title and subtitle follow the new position at once. It does
    // not move the switch back, because it sets the practice switch only when loading ends.
    connect(m_practiceSwitch, &QCheckBox::clicked, this, [this] {
        refresh();
        savePractice();
    });
    for (QLineEdit* edit : { m_practiceUrl, m_livePin }) {
        // textEdited is sent for the user's typing but not for setText(), so filling the fields
        // from the state does not trigger a save. Each edit saves, and Return saves once more
        // without a change.
        connect(edit, &QLineEdit::textEdited, this, [this] { savePractice(); });
        connect(edit, &QLineEdit::returnPressed, this, [this] { savePractice(); });
    }
    return section;
}

QWidget* ControllerSettingsDialog::buildModeSection(QWidget* parent)
{
    auto* section = new QWidget(parent);
    auto* layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(sectionTitle(tr("App Mode"), section));
    // One button covers the whole row, and the labels inside it leave mouse clicks to their
    // parent, so a click on the icon or on either text counts as a click on the row.
    auto* row = new QPushButton(section);
    row->setObjectName(QStringLiteral("switchModeRow"));
    row->setProperty("listTile", true);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(12, 8, 12, 8);
    auto* icon = new QLabel(QStringLiteral("\u21C6"), row);
    icon->setStyleSheet(QStringLiteral("color: #EEB94B; font-size: 20px;"));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(new QLabel(tr("Switch Mode"), row));
    auto* second = new QLabel(tr("Return to mode selection screen"), row);
    second->setProperty("muted", true);
    texts->addWidget(second);
    auto* arrow = new QLabel(QStringLiteral("\u203A"), row);
    arrow->setStyleSheet(QStringLiteral("font-size: 20px;"));
    rowLayout->addWidget(icon);
    rowLayout->addLayout(texts, 1);
    rowLayout->addWidget(arrow);
    // A button takes no size from the layout inside it: the row asks for the room its texts need.
    row->setMinimumSize(rowLayout->sizeHint());
    connect(row, &QPushButton::clicked, this, &ControllerSettingsDialog::switchMode);
    layout->addWidget(row);
    return section;
}

// Adds the password section to a body that is already built, directly before the App Mode section.
// It is called after construction, as the section is optional and depends on the caller having a
// way to set the password.
void ControllerSettingsDialog::offerManualEntryPassword(ManualEntryPasswordAction setPassword)
{
    // An empty action adds nothing, and a second call is ignored: the field pointer doubles as the
    // mark that the section exists, and the first action stays in use.
    if (!setPassword || m_manualEntryPassword != nullptr) {
        return;
    }
    m_setManualEntryPassword = std::move(setPassword);
    // The layout was installed on the scrolled widget, so its parent widget is the right parent
    // for the new section.
    QWidget* body = m_bodyLayout->parentWidget();
    auto* section = new QWidget(body);
    section->setObjectName(QStringLiteral("manualEntrySection"));
    auto* layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(sectionTitle(tr("Manual Target Entry"), section));
    auto* note = new QLabel(
        tr("The password asked by \"Add Manual\" before a target is added by its address."), section);
    note->setProperty("muted", true);
    note->setWordWrap(true);
    layout->addWidget(note);
    m_manualEntryPassword = field(QStringLiteral("manualEntryPasswordField"), tr("Manual entry password"),
        tr("Two capital letters and three digits"), section, layout);
    m_manualEntryPassword->setEchoMode(QLineEdit::Password);
    // Five characters is the full length of the expected form, two letters and three digits as in
    // AB123.
    m_manualEntryPassword->setMaxLength(5);
    auto* row = new QHBoxLayout;
    m_manualEntryStatus = new QLabel(section);
    m_manualEntryStatus->setObjectName(QStringLiteral("manualEntryStatus"));
    m_manualEntryStatus->setWordWrap(true);
    row->addWidget(m_manualEntryStatus, 1);
    auto* save = new QPushButton(tr("SET PASSWORD"), section);
    save->setObjectName(QStringLiteral("manualEntrySave"));
    // The lambda drops the returned task; the QCoro coroutine still runs on to its end. The button
    // and the Return key share this one path.
    connect(save, &QPushButton::clicked, this, [this] { saveManualEntryPassword(); });
    connect(m_manualEntryPassword, &QLineEdit::returnPressed, this, [this] { saveManualEntryPassword(); });
    row->addWidget(save);
    layout->addLayout(row);
    // Above the App Mode section and the closing stretch.
    const int at = std::max(0, m_bodyLayout->count() - 2);
    m_bodyLayout->insertWidget(at, section);
    m_bodyLayout->insertWidget(at, divider(body));
}

// Hands the typed password to the caller's action and reports the outcome under the field. The
// dialog can be destroyed while the action is pending, so everything needed across the wait is
// held in locals, and members are used again only after the guard is checked.
QCoro::Task<void> ControllerSettingsDialog::saveManualEntryPassword()
{
    QPointer<ControllerSettingsDialog> self(this);
    // A copy in the coroutine's own frame: the member would be destroyed with the dialog while the
    // action may still be running. It cannot be empty, as the section is built only for an action
    // that is set.
    const ManualEntryPasswordAction setPassword = m_setManualEntryPassword;
    const QString typed = m_manualEntryPassword->text();
    const bool saved = co_await setPassword(typed);
    // The guard turns null when the dialog is deleted; touching any member past this point would
    // then be an invalid access.
    if (!self) {
        co_return;
    }
    // A refused password stays in the field, so the user can correct it instead of typing it
    // again.
    if (saved) {
        m_manualEntryPassword->clear();
    }
    m_manualEntryStatus->setText(saved
            ? tr("Manual entry password saved")
            : tr("Not saved: use two capital letters and three digits, such as AB123"));
}

// Replaces the contents of all four text fields, including anything typed there, which is why
// refresh() calls it only when loading ends. The blockers silence the fields' signals until the
// function returns.
void ControllerSettingsDialog::fillFromState()
{
    const ControllerSettingsState& state = m_presenter->state();
    const QSignalBlocker b1(m_databaseUrl), b2(m_authToken), b3(m_practiceUrl), b4(m_livePin);
    m_databaseUrl->setText(state.databaseUrl);
    m_authToken->setText(state.authToken);
    m_practiceUrl->setText(state.practiceUrl);
    m_livePin->setText(state.livePin);
}

// Brings the widgets in line with the presenter's state and can be called at any time after the
// body is built. Range and live publishing follow the state on each call; the text fields and the
// practice switch take it only on the change from loading to loaded.
void ControllerSettingsDialog::refresh()
{
    const ControllerSettingsState& state = m_presenter->state();
    // Must be read before the page is switched on the next line. On the first call after loading
    // it is true with state.loading false, so the fields are filled; on later calls page 1 is
    // already shown and it is false.
    const bool wasLoading = m_pages->currentIndex() == 0;
    m_pages->setCurrentIndex(state.loading ? 0 : 1);
    if (wasLoading && !state.loading) {
        fillFromState();
    }
    for (int i = 0; i < 3; ++i) {
        // With a saved type of range25m the second button is checked and the other two are
        // cleared.
        m_rangeButtons[i]->setChecked(kRangeTypes[i] == state.rangeType);
    }
    m_rangeEvents->setText(ControllerSettingsPresenter::eventsText(state.rangeType));

    {
        // Confines the blocking to this one change, so that setting the switch from the state
        // sends no signals to listeners.
        const QSignalBlocker blocker(m_liveSwitch);
        m_liveSwitch->setChecked(state.livePublishing);
    }
    m_liveTitle->setText(enabledText(state.livePublishing));
    // The text is kept up to date even while live publishing is off; only its visibility depends
    // on the switch.
    m_liveSubtitle->setText(QString::number(m_presenter->queuedWrites()) + QStringLiteral(" queued"));
    m_liveSubtitle->setVisible(state.livePublishing);

    // Runs once per load. Taking the state on each refresh could undo a click, because the
    // practice handler calls refresh() before it saves the new position.
    if (wasLoading && !state.loading) {
        const QSignalBlocker blocker(m_practiceSwitch);
        m_practiceSwitch->setChecked(state.practicePublishing);
    }
    // Reads the switch, not the state, so the texts agree with what the user sees even before a
    // save is done.
    m_practiceTitle->setText(enabledText(m_practiceSwitch->isChecked()));
    m_practiceSubtitle->setText(ControllerSettingsPresenter::practiceLine(m_practiceSwitch->isChecked()));
}

// Saves the type through the presenter, then tells the caller. If the save ends with an exception,
// the caller's action is not run.
QCoro::Task<void> ControllerSettingsDialog::chooseRangeType(RangeType type)
{
    // The dashboard follows the saved type even when the dialog has closed meanwhile.
    const RangeTypeAction action = m_onRangeTypeChanged;
    // Past this wait only the local action and the type are used, no members, since the dialog may
    // be gone by then.
    co_await m_presenter->chooseRangeType(type);
    if (action) {
        action(type);
    }
}

// Sends all three practice values together whichever one changed, so the presenter gets a complete
// set; the values come from the widgets, not from the last saved state.
void ControllerSettingsDialog::savePractice()
{
    m_presenter->savePracticePublishing(
        m_practiceSwitch->isChecked(), m_practiceUrl->text(), m_livePin->text());
}

// Closes the dialog first and then runs the caller's action, so the mode change does not start
// underneath an overlay that was never told to close.
void ControllerSettingsDialog::switchMode()
{
    // Copied before closing, as the close may destroy the dialog and its members with it; after
    // that call only this local is used.
    const SwitchModeAction action = m_onSwitchMode;
    if (m_overlay) {
        m_overlay->close(QVariant());
    }
    if (action) {
        action();
    }
}

// Opens the dialog and waits on showAppDialog(). The arguments are taken by value and moved into
// the builder, so they do not depend on the caller's variables once the coroutine has started.
QCoro::Task<void> showControllerSettingsDialog(QWidget* context,
    std::shared_ptr<AppSettingsRepository> repository, std::shared_ptr<LivePublishingControl> livePublishing,
    std::shared_ptr<PracticeSettingsCache> practiceCache,
    ControllerSettingsDialog::SwitchModeAction onSwitchMode,
    ControllerSettingsDialog::RangeTypeAction onRangeTypeChanged,
    ControllerSettingsDialog::ManualEntryPasswordAction setManualEntryPassword)
{
    // Named, not a temporary of the co_await expression: GCC 12 destroys those twice.
    ModalBuilder builder
        = [repository = std::move(repository), livePublishing = std::move(livePublishing),
              practiceCache = std::move(practiceCache), onSwitchMode = std::move(onSwitchMode),
              onRangeTypeChanged = std::move(onRangeTypeChanged),
              setManualEntryPassword = std::move(setManualEntryPassword)](ModalOverlay* overlay) -> QWidget* {
        // The captures are constant inside the lambda, so the dialog gets copies of them and
        // shares the repository, publishing control and cache with the builder.
        auto* dialog = new ControllerSettingsDialog(
            overlay, repository, onSwitchMode, onRangeTypeChanged, livePublishing, practiceCache);
        // Called without a test, because an empty action simply leaves the password section out.
        dialog->offerManualEntryPassword(setManualEntryPassword);
        return dialog;
    };
    co_await showAppDialog(context, std::move(builder));
}

} // namespace tarvex::shell

#include "moc_controller_settings_dialog.cpp"
