/*
 * Builds a panel of collapsible sections for follow-through, wired-only mode, rhythm and stamina,
 * and turns button clicks into settings commands handed to the owner's callbacks. Construction
 * makes the widgets first, then fills the text fields from the player's stored preferences when
 * those are customised. The text fields hold the working values: a start or apply reads them for
 * the command and the save reads them again, so a field must be current before a save begins. The
 * chosen stamina mode is shared state: it decides which rows show, whether stamina can start and
 * whether rhythm is refused. Saving runs as a coroutine that may outlive the panel, and the
 * remembered preferences follow a save only once its write has succeeded.
 */
#include "target/setup/ui/training_controls_screen.h"

#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/readable_text.h"
#include "shell/ui/snack_bar_messenger.h"
#include "target/setup/hardware_commands.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>

#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include <exception>

namespace tarvex::target
{

using Field = TrainingControlsScreen::Field;

namespace
{

const QColor kTrainingSnackRed(0xF8, 0x51, 0x49);
const QColor kTrainingSnackPlain(0x32, 0x3A, 0x45);
// The four status colours stand for customised preferences, defaults in use, no player, and a
// lookup that threw, in this order.
const QColor kStatusGreen(0x2E, 0x7D, 0x32);
const QColor kStatusOrange(0xEF, 0x6C, 0x00);
const QColor kStatusGrey(0x80, 0x80, 0x80);
const QColor kStatusRed(0xC6, 0x28, 0x28);
// Used both as the button's icon size and as the size the cross is painted at, so the two stay
// equal.
constexpr int kCloseSign = 18;

// Initial text and the fallback when the saved preferences read a field.
struct FieldDefault {
    // The key that addField and the save look up; the first match or the only match wins, so a
    // field belongs in the table once.
    Field field;
    const char* initial;
    // Used only by the save. A start or apply passes its own fallback to read, so the two can
    // differ: an empty minHold field counts as 10 in a progression start and as 5 in the saved
    // record.
    int savedFallback;
};

// Holds one entry for each Field value. A new field needs an entry here, or its box starts empty
// and an unlisted field is saved as 0; it also needs a line in
// initializeControllersFromPlayerPrefs and in saveTrainingPreferences to be loaded and stored.
constexpr FieldDefault kFieldDefaults[] = {
    { Field::followThrough, "3", 3 },
    { Field::rhythmAlert, "1", 1 },
    { Field::rhythmRest, "25", 25 },
    { Field::rhythmFire, "12", 12 },
    { Field::hold, "12", 12 },
    { Field::staminaAlert, "1", 1 },
    { Field::staminaFire, "5", 5 },
    { Field::staminaRest, "15", 15 },
    { Field::minHold, "10", 5 },
    { Field::maxHold, "30", 30 },
    { Field::step, "1", 1 },
};

} // namespace

// The inputs are moved into the member before the body runs, because building the screen already
// reads the player, the connection flag and the wired-only value.
TrainingControlsScreen::TrainingControlsScreen(Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("trainingControlsScreen"));
    setAutoFillBackground(true);
    buildScreen();
    // Must follow buildScreen: it writes into the text fields, which exist only from then on.
    loadPlayerTrainingPreferences();
}

// Replaces the scroll area's share of the layout's hint with the height of the content. If the
// content wants 500 and the scroll area reports 200, 300 is added; if the content is the shorter
// one, max keeps the hint as it was.
QSize TrainingControlsScreen::sizeHint() const
{
    QSize hint = QWidget::sizeHint();
    // Both pointers are empty until buildScreen has run far enough, and a hint asked for before
    // that is simply the base one.
    if (m_scroll && m_scroll->widget()) {
        // The scroll area's own hint is a fixed small box: the sections' height takes its place.
        hint.rheight()
            += std::max(0, m_scroll->widget()->sizeHint().height() - m_scroll->sizeHint().height());
    }
    return hint;
}

// Wraps a body in a box with a checkable header that shows or hides it. The body may arrive
// without a parent; it is given to the box here, which then owns it.
QWidget* TrainingControlsScreen::section(const QString& title, const QString& name, QWidget* body)
{
    auto* box = new QWidget(this);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* header = new QToolButton(box);
    header->setObjectName(name);
    header->setText(title);
    header->setCheckable(true);
    header->setToolButtonStyle(Qt::ToolButtonTextOnly);
    header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    layout->addWidget(header);
    body->setParent(box);
    layout->addWidget(body);
    // Every section opens collapsed.
    body->setVisible(false);
    connect(header, &QToolButton::toggled, body, &QWidget::setVisible);
    // Connected after the visibility change, and Qt calls slots in the order of connection, so the
    // body has already been shown or hidden when the layouts are told that sizeHint has changed.
    connect(header, &QToolButton::toggled, this, [this] { updateGeometry(); });
    return box;
}

// Creates the edit with its initial text and registers it under its Field. With a label, the edit
// is moved into a row of its own that is appended to the parent's layout, so the parent needs its
// layout before this call. Without a label there is no row and no layout place, and the caller
// hides the returned edit.
QLineEdit* TrainingControlsScreen::addField(
    Field which, const QString& name, const QString& label, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    for (const FieldDefault& entry : kFieldDefaults) {
        if (entry.field == which) {
            edit->setText(QString::fromLatin1(entry.initial));
        }
    }
    // Every Field has to be registered by the end of buildScreen: read and the preference loading
    // use the looked-up pointer without a null check.
    m_fields.insert(which, edit);
    if (!label.isEmpty() && parent && parent->layout()) {
        auto* row = new QWidget(parent);
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->addWidget(new QLabel(label, row));
        edit->setParent(row);
        rowLayout->addWidget(edit);
        parent->layout()->addWidget(row);
        // Remembered so that refreshModes can hide the label and the edit together.
        m_fieldRows.insert(which, row);
    }
    return edit;
}

// Creates all widgets once, in display order from top to bottom. Later changes only show, hide,
// check or enable them. The connection flag is applied at the end, when every button has been
// collected.
void TrainingControlsScreen::buildScreen()
{
    auto* outer = new QVBoxLayout(this);
    auto* headerRow = new QHBoxLayout;
    auto* titles = new QVBoxLayout;
    auto* title = new QLabel(QStringLiteral("Training Controls"), this);
    title->setObjectName(QStringLiteral("trainingControlsTitle"));
    title->setProperty("role", QStringLiteral("headlineSmall"));
    titles->addWidget(title);
    if (m_inputs.player) {
        auto* name = new QLabel(m_inputs.player->name, this);
        name->setObjectName(QStringLiteral("trainingPlayerName"));
        titles->addWidget(name);
        auto* status = new QLabel(this);
        status->setObjectName(QStringLiteral("trainingStatus"));
        // The text and the colour each ask preferencesOf on their own, and the loading after the
        // build asks once more, so one construction with a player calls it three times.
        status->setText(trainingStatusText());
        // The sheet is drawn light: the status keeps its colour, deep enough to read there.
        status->setStyleSheet(
            QStringLiteral("color: %1;")
                .arg(shell::readableInkOn(trainingStatusColour(), shell::appLightScheme().surface).name()));
        titles->addWidget(status);
    }
    headerRow->addLayout(titles, 1);
    // The kit's painted cross: the range machine's fonts draw the heavy cross character in colour or
    // as an empty box.
    auto* close = new QPushButton(this);
    // Stored before paintCloseSign is called, which works through this member.
    m_close = close;
    close->setObjectName(QStringLiteral("trainingControlsClose"));
    close->setToolTip(QStringLiteral("Close"));
    close->setAccessibleName(QStringLiteral("Close"));
    close->setIconSize(QSize(kCloseSign, kCloseSign));
    paintCloseSign();
    connect(close, &QPushButton::clicked, this, &TrainingControlsScreen::closeClicked);
    headerRow->addWidget(close, 0, Qt::AlignTop);
    outer->addLayout(headerRow);

    auto* scroll = new QScrollArea(this);
    m_scroll = scroll;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll);
    auto* sections = new QVBoxLayout(content);
    // Makes a button that needs a connected target. Going through this helper puts it on the list
    // whose buttons are enabled or disabled together at the end of the build; the close button is
    // made without it and stays usable.
    const auto linkButton = [this](QWidget* parent, const QString& text, const QString& name) {
        auto* button = new QPushButton(text, parent);
        button->setObjectName(name);
        m_linkButtons.append(button);
        return button;
    };

    // Follow-through.
    auto* follow = new QWidget;
    auto* followLayout = new QVBoxLayout(follow);
    auto* options = new QHBoxLayout;
    const struct {
        const char* name;
        int seconds;
        const char* tip;
        const char* object;
    } kOptions[] = { { "Off", 0, "Disable follow through", "followThroughOff" },
        { "3 Seconds", 3, "3 second follow through", "followThrough3" },
        { "5 Seconds", 5, "5 second follow through", "followThrough5" } };
    for (const auto& option : kOptions) {
        QPushButton* button
            = linkButton(follow, QString::fromUtf8(option.name), QString::fromLatin1(option.object));
        button->setToolTip(QString::fromUtf8(option.tip));
        // Copied out of the loop entry because the click handler runs long after the local table
        // is gone.
        const int seconds = option.seconds;
        connect(button, &QPushButton::clicked, this, [this, seconds] { selectFollowThroughOption(seconds); });
        options->addWidget(button);
    }
    followLayout->addLayout(options);
    // The labelled row is appended to the layout at once, so the order of these calls is the order
    // on screen: preset buttons, custom field, Apply.
    addField(Field::followThrough, QStringLiteral("followThroughField"),
        QStringLiteral("Custom Follow Through (seconds)"), follow);
    QPushButton* apply = linkButton(follow, QStringLiteral("Apply"), QStringLiteral("followThroughApply"));
    connect(apply, &QPushButton::clicked, this, &TrainingControlsScreen::applyFollowThrough);
    followLayout->addWidget(apply);
    sections->addWidget(
        section(QStringLiteral("Follow Through Settings"), QStringLiteral("sectionFollowThrough"), follow));

    // Wired network.
    if (m_inputs.wiredOnly) {
        // Built only when the owner supplied a wired-only value. Otherwise the switch pointer
        // stays null, which setWiredOnly allows for.
        auto* wired = new QWidget;
        auto* wiredLayout = new QVBoxLayout(wired);
        m_wiredSwitch = new QCheckBox(QStringLiteral("Wired-only mode"), wired);
        m_wiredSwitch->setObjectName(QStringLiteral("wiredOnlySwitch"));
        m_wiredSwitch->setChecked(*m_inputs.wiredOnly);
        // Uses clicked, which Qt emits for a user's click but not for setChecked. Setting the
        // initial state above, or the state inside setWiredOnly, therefore sends no command by
        // itself.
        connect(m_wiredSwitch, &QCheckBox::clicked, this, &TrainingControlsScreen::setWiredOnly);
        wiredLayout->addWidget(m_wiredSwitch);
        wiredLayout->addWidget(
            new QLabel(QStringLiteral("Target turns WiFi off while its network cable is connected"), wired));
        sections->addWidget(
            section(QStringLiteral("Wired Network"), QStringLiteral("sectionWiredNetwork"), wired));
    }

    // Rhythm.
    auto* rhythm = new QWidget;
    auto* rhythmLayout = new QVBoxLayout(rhythm);
    // The alert time has no visible control, but its hidden edit still takes part: it holds 1 or
    // the stored value, and the start and the save read it like the others.
    addField(Field::rhythmAlert, QStringLiteral("rhythmAlertField"), QString(), rhythm)->setVisible(false);
    addField(Field::rhythmRest, QStringLiteral("rhythmRestField"), QStringLiteral("Rest Time"), rhythm);
    addField(Field::rhythmFire, QStringLiteral("rhythmFireField"), QStringLiteral("Fire Time"), rhythm);
    auto* rhythmButtons = new QHBoxLayout;
    QPushButton* startRhythmButton
        = linkButton(rhythm, QStringLiteral("Start Rhythm"), QStringLiteral("startRhythm"));
    QPushButton* stopRhythmButton
        = linkButton(rhythm, QStringLiteral("Stop Rhythm"), QStringLiteral("stopRhythm"));
    connect(startRhythmButton, &QPushButton::clicked, this, &TrainingControlsScreen::startRhythm);
    connect(stopRhythmButton, &QPushButton::clicked, this, &TrainingControlsScreen::stopRhythm);
    rhythmButtons->addWidget(startRhythmButton);
    rhythmButtons->addWidget(stopRhythmButton);
    rhythmLayout->addLayout(rhythmButtons);
    sections->addWidget(
        section(QStringLiteral("Rhythm Timing Settings"), QStringLiteral("sectionRhythm"), rhythm));

    // Stamina.
    auto* stamina = new QWidget;
    auto* staminaLayout = new QVBoxLayout(stamina);
    auto* description
        = new QLabel(QStringLiteral("Stamina training helps shooters maintain position while aiming. The "
                                    "sequence is: Rest \u2192 Warning \u2192 Holding (key stamina phase) "
                                    "\u2192 Quick Blink \u2192 Fire \u2192 Repeat"),
            stamina);
    description->setWordWrap(true);
    staminaLayout->addWidget(description);
    auto* modes = new QHBoxLayout;
    const struct {
        const char* name;
        StaminaMode mode;
        const char* tip;
        const char* object;
    } kModes[] = { { "Focused Mode", StaminaMode::focused, "Fixed hold time for focused training",
                       "staminaModeFocused" },
        { "Progressive Mode", StaminaMode::progressive, "Gradually increases hold time from min to max",
            "staminaModeProgressive" },
        { "Pyramid Mode", StaminaMode::pyramid, "Increases then decreases hold time (min\u2192max\u2192min)",
            "staminaModePyramid" } };
    for (const auto& entry : kModes) {
        QPushButton* button
            = linkButton(stamina, QString::fromUtf8(entry.name), QString::fromLatin1(entry.object));
        // The Pyramid tip contains arrows, so the text has to be decoded as UTF-8; Latin-1 would
        // turn each arrow into several wrong characters.
        button->setToolTip(QString::fromUtf8(entry.tip));
        button->setCheckable(true);
        const StaminaMode mode = entry.mode;
        connect(button, &QPushButton::clicked, this, [this, mode] { selectStaminaMode(mode); });
        modes->addWidget(button);
        m_modeButtons.insert(mode, button);
    }
    staminaLayout->addLayout(modes);
    addField(Field::hold, QStringLiteral("holdField"), QStringLiteral("Hold Time"), stamina);
    // Holds the heading, the explanation and the three range fields, so that one visibility change
    // covers everything that progressive and pyramid need beyond the focused mode.
    m_modeBox = new QWidget(stamina);
    // The box needs its layout before the labelled fields are added, since addField makes a row
    // only for a parent that has one.
    auto* modeBoxLayout = new QVBoxLayout(m_modeBox);
    m_modeHeading = new QLabel(m_modeBox);
    m_modeHeading->setObjectName(QStringLiteral("staminaModeHeading"));
    m_modeLine = new QLabel(m_modeBox);
    modeBoxLayout->addWidget(m_modeHeading);
    modeBoxLayout->addWidget(m_modeLine);
    addField(Field::minHold, QStringLiteral("minHoldField"), QStringLiteral("Min Hold (sec)"), m_modeBox);
    addField(Field::maxHold, QStringLiteral("maxHoldField"), QStringLiteral("Max Hold (sec)"), m_modeBox);
    addField(Field::step, QStringLiteral("stepField"), QStringLiteral("Step Size (sec)"), m_modeBox);
    staminaLayout->addWidget(m_modeBox);
    addField(Field::staminaAlert, QStringLiteral("staminaAlertField"), QString(), stamina)->setVisible(false);
    addField(Field::staminaRest, QStringLiteral("staminaRestField"), QStringLiteral("Rest Time"), stamina);
    addField(Field::staminaFire, QStringLiteral("staminaFireField"), QStringLiteral("Fire Time"), stamina);
    auto* staminaButtons = new QHBoxLayout;
    m_startStamina = linkButton(stamina, QStringLiteral("Start Stamina"), QStringLiteral("startStamina"));
    QPushButton* stopStaminaButton
        = linkButton(stamina, QStringLiteral("Stop Stamina"), QStringLiteral("stopStamina"));
    connect(m_startStamina, &QPushButton::clicked, this, &TrainingControlsScreen::startStamina);
    connect(stopStaminaButton, &QPushButton::clicked, this, &TrainingControlsScreen::stopStamina);
    staminaButtons->addWidget(m_startStamina);
    staminaButtons->addWidget(stopStaminaButton);
    staminaLayout->addLayout(staminaButtons);
    sections->addWidget(
        section(QStringLiteral("Stamina Training Settings"), QStringLiteral("sectionStamina"), stamina));
    // Takes up the spare height, so collapsed sections stay together at the top.
    sections->addStretch(1);
    // Done after the content has its layout and sections; the scroll area takes ownership of the
    // widget.
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);

    // Sets all collected buttons by the connection alone, including Start Stamina. The refresh
    // after it narrows that one button by mode, so swapping the two steps would enable it with no
    // mode chosen.
    for (QAbstractButton* button : m_linkButtons) {
        button->setEnabled(m_inputs.connected);
    }
    refreshModes();
}

// Brings the stamina widgets in line with m_mode. It touches the mode box, the rows and the start
// button directly, so it can run only after all of them have been built, and it must run after
// each change of m_mode.
void TrainingControlsScreen::refreshModes()
{
    for (auto it = m_modeButtons.cbegin(); it != m_modeButtons.cend(); ++it) {
        // The mode buttons are checkable on their own, with no exclusive group. Checking each
        // against m_mode gives the one-of-three behaviour, and a second click on the chosen mode,
        // which Qt first unchecks, is checked again here.
        it.value()->setChecked(it.key() == m_mode);
        it.value()->setStyleSheet(
            // The ink is named with the face: while a click toggles the button, the theme's unchosen
            // rule would give the light face its light text.
            it.key() == m_mode ? QStringLiteral("QPushButton { background: #90CAF9; color: #0D1117; }") : QString());
    }
    const bool changing = m_mode == StaminaMode::progressive || m_mode == StaminaMode::pyramid;
    m_modeBox->setVisible(changing);
    m_modeHeading->setText(m_mode == StaminaMode::pyramid ? QStringLiteral("Pyramid Mode Settings")
                                                          : QStringLiteral("Progressive Mode Settings"));
    m_modeLine->setText(m_mode == StaminaMode::pyramid
            ? QStringLiteral("Hold time will increase from Min to Max, then decrease back to Min.")
            : QStringLiteral("Hold time will increase from Min to Max, then reset to Min."));
    // Focused uses one fixed hold time; the other two modes take theirs from the range fields. The
    // row exists because this field was added with a label.
    m_fieldRows.value(Field::hold)->setVisible(m_mode == StaminaMode::focused);
    // Rest and fire apply to all three modes, so their rows disappear only while no mode is
    // chosen.
    for (Field restOrFire : { Field::staminaRest, Field::staminaFire }) {
        m_fieldRows.value(restOrFire)->setVisible(m_mode != StaminaMode::off);
    }
    m_startStamina->setEnabled(m_inputs.connected && m_mode != StaminaMode::off);
}

// Recomputed from preferencesOf on each call, not from m_loaded. Without that callback a
// default-constructed record is judged. A standard exception is logged and becomes a status text,
// so it does not reach the caller.
QString TrainingControlsScreen::trainingStatusText() const
{
    try {
        if (!m_inputs.player) {
            return QStringLiteral("No Player Selected");
        }
        const shell::TrainingAppTrainingPreferences preferences = m_inputs.preferencesOf
            ? m_inputs.preferencesOf(*m_inputs.player)
            : shell::TrainingAppTrainingPreferences {};
        return shell::trainingPreferencesCustomised(preferences)
            ? QStringLiteral("Custom Training Configuration")
            : QStringLiteral("Using Modal Defaults");
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("Error getting training status text: ") + errorText(e));
        return QStringLiteral("Error Loading Status");
    }
}

// Follows the same branches as trainingStatusText; a change to one needs the same change in the
// other, or the words and their colour would disagree.
QColor TrainingControlsScreen::trainingStatusColour() const
{
    try {
        if (!m_inputs.player) {
            return kStatusGrey;
        }
        const shell::TrainingAppTrainingPreferences preferences = m_inputs.preferencesOf
            ? m_inputs.preferencesOf(*m_inputs.player)
            : shell::TrainingAppTrainingPreferences {};
        return shell::trainingPreferencesCustomised(preferences) ? kStatusGreen : kStatusOrange;
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("Error getting training status color: ") + errorText(e));
        return kStatusRed;
    }
}

// Loads the record and fills the fields. Standard exceptions end here, so a failed lookup does not
// stop the panel from opening: the fields then keep their initial texts.
void TrainingControlsScreen::loadPlayerTrainingPreferences()
{
    try {
        if (!m_inputs.player) {
            log(QStringLiteral(">> No player selected - using training modal defaults"));
            return;
        }
        try {
            // Assigned only when the lookup returns, so a throwing callback leaves the previous
            // record, which is the default one during construction.
            m_loaded = m_inputs.preferencesOf ? m_inputs.preferencesOf(*m_inputs.player)
                                              : shell::TrainingAppTrainingPreferences {};
        } catch (const std::exception& e) {
            debugPrint(QStringLiteral("Error in _loadPlayerTrainingPreferences: ") + errorText(e));
            // Passed on to the outer handler, which skips the filling of the fields and logs the
            // failure a second time with its own wording.
            throw;
        }
        initializeControllersFromPlayerPrefs();
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("Error loading player training preferences: ") + errorText(e));
    }
}

// Needs a player: the name is read without a check, and the caller has already returned when there
// is none.
void TrainingControlsScreen::initializeControllersFromPlayerPrefs()
{
    try {
        const QString name = m_inputs.player->name;
        // A record that is not customised leaves the fields with the initial texts from
        // kFieldDefaults and does not show the record's own numbers.
        if (!shell::trainingPreferencesCustomised(m_loaded)) {
            log(QStringLiteral(">> Using training modal defaults for %1 (no custom training configured)")
                    .arg(name));
            return;
        }
        const shell::RhythmSettings& rhythm = m_loaded.rhythmSettings;
        const shell::StaminaSettings& stamina = m_loaded.staminaSettings;
        const QList<QPair<Field, int>> values { { Field::followThrough, m_loaded.followThroughDuration },
            { Field::rhythmAlert, rhythm.alertTime }, { Field::rhythmRest, rhythm.restTime },
            { Field::rhythmFire, rhythm.fireTime }, { Field::hold, stamina.holdTime },
            { Field::staminaAlert, stamina.alertTime }, { Field::staminaFire, stamina.fireTime },
            { Field::staminaRest, stamina.restTime }, { Field::minHold, stamina.minHoldTime },
            { Field::maxHold, stamina.maxHoldTime }, { Field::step, stamina.stepIncrement } };
        // Covers every Field, the two hidden alert times included, so a stored alert time takes
        // effect although it cannot be seen.
        for (const auto& [which, value] : values) {
            m_fields.value(which)->setText(QString::number(value));
        }
        log(QStringLiteral(">> Loaded custom training preferences for %1").arg(name));
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("Error in _initializeControllersFromPlayerPrefs: ") + errorText(e));
        // Rethrown so that the caller's handler ends the loading; it is logged in both places.
        throw;
    }
}

// Gives the fallback when the whole text is not an int, as with an empty box, "1.5", "12s" or a
// number too large for int. Zero and negative numbers do parse and are returned as they are, so
// range checks are left to the callers.
int TrainingControlsScreen::read(Field which, int fallback) const
{
    bool ok = false;
    const int value = m_fields.value(which)->text().toInt(&ok);
    return ok ? value : fallback;
}

// Does nothing when the owner gave no callback, so callers need not check for one; log works the
// same way.
void TrainingControlsScreen::send(const Json& settings)
{
    if (m_inputs.onSendSettings) {
        m_inputs.onSendSettings(settings);
    }
}

void TrainingControlsScreen::log(const QString& line)
{
    if (m_inputs.onLog) {
        m_inputs.onLog(line);
    }
}

// Callers append this after filling in their own numbers, so a "%1" inside a player's name is
// never taken for one of their place markers.
QString TrainingControlsScreen::savedEnding(bool checkMark) const
{
    if (!m_inputs.player) {
        return {};
    }
    return QStringLiteral(" \u2022 Saved to %1's profile").arg(m_inputs.player->name)
        + (checkMark ? QStringLiteral(" \u2713") : QString());
}

void TrainingControlsScreen::showSnack(const QString& text, bool red)
{
    shell::SnackBarMessenger::of(this)->showSnackBar(
        text, red ? kTrainingSnackRed : kTrainingSnackPlain, 4000);
}

void TrainingControlsScreen::selectFollowThroughOption(int seconds)
{
    send(followThroughCommand(seconds));
    // Has to come before the save, which takes the duration from this field and not from the
    // argument. Choosing 5 Seconds puts "5" in the box, and 5 is what gets stored.
    m_fields.value(Field::followThrough)->setText(QString::number(seconds));
    if (m_inputs.player) {
        saveTrainingPreferences();
    }
    log(QStringLiteral(">> FOLLOW_THROUGH:%1").arg(seconds) + savedEnding(false));
}

void TrainingControlsScreen::applyFollowThrough()
{
    // Unreadable text is sent as 1 second here, while the save below reads the same box with the
    // table's fallback of 3.
    const int seconds = read(Field::followThrough, 1);
    send(followThroughCommand(seconds));
    if (m_inputs.player) {
        saveTrainingPreferences();
    }
    log(QStringLiteral(">> FOLLOW_THROUGH:%1").arg(seconds) + savedEnding(true));
}

void TrainingControlsScreen::setWiredOnly(bool on)
{
    m_wiredChoice = on;
    if (m_wiredSwitch) {
        // Needed when the method is called from code and not by a click, so that the switch shows
        // the new state.
        m_wiredSwitch->setChecked(on);
    }
    send(wiredOnlyCommand(on));
    log(QStringLiteral(">> ETH_EXCLUSIVE:%1").arg(on ? QStringLiteral("true") : QStringLiteral("false")));
}

// Refuses in two cases before anything is sent, timed or saved: a stamina mode is chosen, or the
// alert does not fit inside the rest.
void TrainingControlsScreen::startRhythm()
{
    // Tests the chosen mode, not a running sequence, so picking a stamina mode is already enough
    // for a refusal.
    if (m_mode != StaminaMode::off) {
        showSnack(
            QStringLiteral("Cannot start Rhythm - Stamina training is active. Disable Stamina first."), true);
        log(QStringLiteral(">> CONFLICT: Cannot enable Rhythm - Stamina is active"));
        return;
    }
    const int alert = read(Field::rhythmAlert, 1);
    const int rest = read(Field::rhythmRest, 20);
    const int fire = read(Field::rhythmFire, 12);
    // The rest must be strictly longer. With the alert at 1, a rest of 1 is refused and a rest of
    // 2 is accepted; the initial values of 1 and 25 pass.
    if (alert >= rest) {
        showSnack(QStringLiteral("Rest time must be greater than alert time"), false);
        return;
    }
    send(rhythmStartCommand(alert, rest, fire));
    if (m_inputs.onRhythmTimer) {
        // Takes the rest first and the alert second, the reverse of rhythmStartCommand above. All
        // are plain ints, so a swapped pair would compile unnoticed.
        m_inputs.onRhythmTimer(RhythmTimerState::started(rest, alert, fire));
    }
    if (m_inputs.player) {
        saveTrainingPreferences();
    }
    log(QStringLiteral(">> RHYTHM STARTED: A:%1 R:%2 F:%3").arg(alert).arg(rest).arg(fire)
        + savedEnding(true));
}

void TrainingControlsScreen::stopRhythm()
{
    // Stopping may take more than one command; they are sent in the order the list gives.
    for (const Json& command : rhythmStopCommands()) {
        send(command);
    }
    if (m_inputs.onRhythmTimer) {
        // The stopped state carries the struct's default times, not those last started.
        m_inputs.onRhythmTimer(RhythmTimerState::stopped());
    }
    log(QStringLiteral(">> RHYTHM STOPPED - All timing parameters cleared"));
}

// Only records and shows the choice; nothing goes to the target until startStamina. The buttons
// pass one of the three real modes, and the name below treats whatever is neither focused nor
// progressive as Pyramid.
void TrainingControlsScreen::selectStaminaMode(StaminaMode mode)
{
    m_mode = mode;
    refreshModes();
    const QString name = mode == StaminaMode::focused ? QStringLiteral("Focused")
        : mode == StaminaMode::progressive            ? QStringLiteral("Progressive")
                                                      : QStringLiteral("Pyramid");
    log(QStringLiteral(">> %1 Mode selected - Configure settings and press Start").arg(name));
}

// Branches on the chosen mode. Focused is a single command with one fixed hold time and hands over
// no progression; the two changing modes go through startStaminaProgression; with no mode chosen
// nothing happens.
void TrainingControlsScreen::startStamina()
{
    if (m_mode == StaminaMode::focused) {
        const int hold = read(Field::hold, 12);
        const int rest = read(Field::staminaRest, 15);
        const int fire = read(Field::staminaFire, 5);
        const int alert = read(Field::staminaAlert, 1);
        // The order is hold, alert, rest, fire, which differs from the order in which the values
        // are read above.
        send(staminaStartCommand(hold, alert, rest, fire));
        if (m_inputs.player) {
            saveTrainingPreferences();
        }
        log(QStringLiteral(">> STAMINA STARTED (FOCUSED): H:%1 A:%2 R:%3 F:%4")
                .arg(hold)
                .arg(alert)
                .arg(rest)
                .arg(fire)
            + savedEnding(true));
    } else if (m_mode == StaminaMode::progressive || m_mode == StaminaMode::pyramid) {
        startStaminaProgression(m_mode == StaminaMode::pyramid);
    }
}

// Starts a sequence whose hold time moves between a minimum and a maximum. The target gets the
// first hold time, and the owner gets the whole range through onStaminaProgression.
void TrainingControlsScreen::startStaminaProgression(bool pyramid)
{
    // Wrapped in a lambda called on the spot, so that a return on refusal leaves only the start
    // and the save below still runs.
    [&] {
        if (!m_inputs.connected) {
            showSnack(QStringLiteral("Not connected to target"), true);
            return;
        }
        StaminaProgressionConfig config;
        config.minHold = read(Field::minHold, 10);
        config.maxHold = read(Field::maxHold, 30);
        config.holdStep = read(Field::step, 1);
        config.pyramid = pyramid;
        config.alertTime = read(Field::staminaAlert, 1);
        config.restTime = read(Field::staminaRest, 15);
        config.fireTime = read(Field::staminaFire, 5);
        // Runs before the mode, the target or the owner's progression is touched, so a refused
        // range changes none of them. A returned message means refusal and is shown as it is.
        if (const std::optional<QString> message = validateStaminaRange(
                config.minHold, config.maxHold, config.holdStep, config.fireTime, config.restTime)) {
            showSnack(*message, true);
            return;
        }
        m_mode = pyramid ? StaminaMode::pyramid : StaminaMode::progressive;
        refreshModes();
        // Starts with the minimum as the hold time. With the initial values of 10, 30 and 1, the
        // command carries a hold of 10.
        send(staminaStartCommand(config.minHold, config.alertTime, config.restTime, config.fireTime));
        if (m_inputs.onStaminaProgression) {
            m_inputs.onStaminaProgression(config);
        }
        log(QStringLiteral(">> %1 STAMINA started - Min:%2 Max:%3 Step:%4")
                .arg(pyramid ? QStringLiteral("Pyramid") : QStringLiteral("Progressive"))
                .arg(config.minHold)
                .arg(config.maxHold)
                .arg(config.holdStep)
            + savedEnding(false));
    }();
    // Also after a refusal: the values as typed are kept for the player.
    if (m_inputs.player) {
        saveTrainingPreferences();
    }
}

void TrainingControlsScreen::stopStamina()
{
    for (const Json& command : staminaStopCommands()) {
        send(command);
    }
    log(QStringLiteral(">> STAMINA STOPPED - All training parameters cleared"));
}

namespace
{

// The write goes on after the panel closed: the screen still takes the new record.
QCoro::Task<> writeTrainingPreferences(QPointer<TrainingControlsScreen> panel,
    std::function<QCoro::Task<players::Player>(players::Player, shell::TrainingAppTrainingPreferences)> save,
    std::function<void(const players::Player&)> onPlayerUpdated, std::function<void(const QString&)> onLog,
    players::Player player, shell::TrainingAppTrainingPreferences preferences,
    std::function<void(const shell::TrainingAppTrainingPreferences&)> keep)
{
    // All parameters are taken by value, so they live in the coroutine and remain usable after the
    // panel, whose members they were copied from, is gone.
    QString failure;
    try {
        if (!save) {
            // Caught just below, so a missing save callback is logged in the same way as a failed
            // write.
            throw std::runtime_error("no database");
        }
        const players::Player written = co_await save(player, preferences);
        // The panel may have been destroyed during the wait. Only the update of its own record
        // depends on it; the owner is told of the written player either way.
        if (panel && keep) {
            keep(preferences);
        }
        if (onPlayerUpdated) {
            onPlayerUpdated(written);
        }
        // Skips the error report below, which is reached only from the catch block.
        co_return;
    } catch (const std::exception& e) {
        failure = errorText(e);
    }
    debugPrint(QStringLiteral("Error saving training preferences: ") + failure);
    if (onLog) {
        onLog(QStringLiteral(">> Error saving preferences: ") + failure);
    }
}

} // namespace

// Collects the fields as they stand now and starts the write. It returns without waiting for the
// result, so a failure shows up only in the debug output and the log callback.
void TrainingControlsScreen::saveTrainingPreferences()
{
    if (!m_inputs.player) {
        log(QStringLiteral(">> Error: No player selected to save preferences"));
        return;
    }
    const auto saved = [this](Field which) {
        for (const FieldDefault& entry : kFieldDefaults) {
            if (entry.field == which) {
                return read(which, entry.savedFallback);
            }
        }
        // Reached only for a Field missing from the table; every field asked for below has an
        // entry.
        return 0;
    };
    // Starts from the last known record, so anything in it that has no field on this panel is
    // written back unchanged.
    shell::TrainingAppTrainingPreferences preferences = m_loaded;
    preferences.followThroughDuration = saved(Field::followThrough);
    preferences.rhythmSettings.restTime = saved(Field::rhythmRest);
    preferences.rhythmSettings.alertTime = saved(Field::rhythmAlert);
    preferences.rhythmSettings.fireTime = saved(Field::rhythmFire);
    shell::StaminaSettings& stamina = preferences.staminaSettings;
    stamina.holdTime = saved(Field::hold);
    stamina.minHoldTime = saved(Field::minHold);
    stamina.fireTime = saved(Field::staminaFire);
    stamina.restTime = saved(Field::staminaRest);
    stamina.alertTime = saved(Field::staminaAlert);
    stamina.maxHoldTime = saved(Field::maxHold);
    stamina.stepIncrement = saved(Field::step);
    // A guarded pointer that Qt clears when the panel is destroyed, needed because the callback
    // below can run after that.
    QPointer<TrainingControlsScreen> self(this);
    // The returned task is dropped on purpose of the call's design: a QCoro task starts at once
    // and carries on by itself after its first suspension.
    writeTrainingPreferences(self, m_inputs.savePreferences, m_inputs.onPlayerUpdated, m_inputs.onLog,
        *m_inputs.player, preferences, [self](const shell::TrainingAppTrainingPreferences& kept) {
            if (self) {
                // Happens only after a successful write, so a later save never builds on values
                // that were not stored.
                self->m_loaded = kept;
            }
        });
}

// The cross is painted in one fixed colour, so it has to be made again when the palette changes.
// The null check covers a palette change that comes before the button exists.
void TrainingControlsScreen::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && m_close != nullptr) {
        paintCloseSign();
    }
}

// Needs m_close to be set. The colour comes from the button's own palette, so the cross matches
// the ink that applies to the button.
void TrainingControlsScreen::paintCloseSign()
{
    m_close->setIcon(
        shell::kitIcon(shell::KitIcon::close, m_close->palette().color(QPalette::ButtonText), kCloseSign));
}

} // namespace tarvex::target

#include "moc_training_controls_screen.cpp"
