/*
 * Shows a target's console lines as a grid of shot cards and as a filtered list, and sends what
 * the user types. Each new line enters through appendLine, which stores it in the line model and
 * lets parseShotCard turn it into cards in m_cards; rebuildGrid then draws the whole grid again
 * from those cards. Lines must come in the order received, because a shot-detected line changes
 * the newest card. The list reads the same model through m_filter, which applyFilter sets from the
 * chip and the text field. Motor power and the admin panel both sit behind passGate, which asks
 * for a password.
 */
#include "target/console/ui/target_console.h"

#include "shell/system_actions.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/navigator.h"
#include "shell/ui/readable_text.h"
#include "shell/ui/snack_bar_messenger.h"
#include "shell/ui/themed_bottom_sheet.h"
#include "target/console/ui/admin_authentication_dialog.h"
#include "target/console/ui/console_admin_panel.h"
#include "target/console/ui/console_line_filter.h"
#include "target/console/ui/console_line_model.h"
#include "target/console/ui/console_widgets.h"
#include "target/console/ui/motor_power_dialog.h"

#include <QAction>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvex::target::console
{

namespace
{

const QColor kConsoleRed(0xF8, 0x51, 0x49);
const QColor kConsoleGreen(0x2E, 0x7D, 0x32);
const QColor kConsoleGrey(0x8B, 0x94, 0x9E);
constexpr int kBarSignSize = 22;

QString twoDecimals(double value)
{
    return QString::number(value, 'f', 2);
}

// A JSON string is taken as its bare text, while other values go through jsonText.
QString scalarText(const Json& value)
{
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : jsonText(value);
}

// Returns a frame without a parent; rebuildGrid adopts it. A miss gets a red face and no
// coordinates, a hit a green face with x, y and, when known, the distance.
QWidget* buildCard(const ConsoleShotCard& card)
{
    auto* frame = new QFrame;
    frame->setObjectName(QStringLiteral("consoleShotCard"));
    frame->setFrameShape(QFrame::StyledPanel);
    // The rule names the frame's object name, so the colour stays on the card and is not inherited
    // by the labels inside it.
    frame->setStyleSheet(card.miss ? QStringLiteral("#consoleShotCard { background: #FDECEA; }")
                                   : QStringLiteral("#consoleShotCard { background: #E8F5E9; }"));
    auto* layout = new QVBoxLayout(frame);
    auto* header = new QHBoxLayout;
    header->addWidget(new QLabel(QStringLiteral("#") + scalarText(card.shotNum), frame));
    // The badge appears only when there is a score, rounded to one decimal: 9.87 reads 9.9.
    if (card.score) {
        auto* score = new QLabel(QString::number(*card.score, 'f', 1), frame);
        score->setStyleSheet(QStringLiteral("background: #FFC107; padding: 0 4px;"));
        header->addWidget(score);
    }
    header->addStretch();
    // The right end names the target, such as T3 for target 3, or falls back to the card's format
    // when no target is given.
    header->addWidget(
        new QLabel(card.target ? QStringLiteral("T") + scalarText(*card.target) : card.format, frame));
    layout->addLayout(header);
    if (card.miss) {
        auto* miss = new QLabel(QStringLiteral("MISS"), frame);
        miss->setStyleSheet(QStringLiteral("color: #F85149; font-weight: bold;"));
        layout->addWidget(miss);
    } else {
        layout->addWidget(
            new QLabel(QStringLiteral("x: %1  y: %2").arg(twoDecimals(card.x), twoDecimals(card.y)), frame));
        if (card.distance) {
            layout->addWidget(new QLabel(QStringLiteral("dist: ") + twoDecimals(*card.distance), frame));
        }
    }
    // Keys kept out of the extras line below, several of them because the card shows them in a
    // place of its own. The comparison is case-sensitive, which is why x and X are both listed.
    static const QStringList hidden { QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("X"),
        QStringLiteral("Y"), QStringLiteral("shot"), QStringLiteral("miss"), QStringLiteral("S"),
        QStringLiteral("N"), QStringLiteral("E"), QStringLiteral("W"), QStringLiteral("V_REF"),
        QStringLiteral("VERSION"), QStringLiteral("T"), QStringLiteral("ts") };
    // N decides whether there is a sensor line at all; the other three are added one by one if
    // present. N 12 and E 7 give "N: 12  E: 7", with the trailing spaces trimmed.
    if (card.raw.contains("N")) {
        QString sensors;
        for (const char* key : { "N", "E", "S", "W" }) {
            if (card.raw.contains(key)) {
                sensors += QStringLiteral("%1: %2  ").arg(QLatin1String(key), scalarText(card.raw[key]));
            }
        }
        layout->addWidget(new QLabel(sensors.trimmed(), frame));
    }
    QStringList extras;
    for (auto it = card.raw.begin(); it != card.raw.end(); ++it) {
        const QString key = QString::fromStdString(it.key());
        if (hidden.contains(key)) {
            continue;
        }
        QString value = scalarText(it.value());
        // A value of 12 characters stays whole; a longer one keeps its first 12 and gets two dots,
        // so one long field can't fill the card.
        if (value.size() > 12) {
            value = value.left(12) + QStringLiteral("..");
        }
        extras << key + QStringLiteral(": ") + value;
    }
    if (!extras.isEmpty()) {
        auto* more = new QLabel(extras.join(QStringLiteral("  ")), frame);
        more->setWordWrap(true);
        layout->addWidget(more);
    }
    return frame;
}

} // namespace

// Builds the page from top to bottom, wires it, then replays the initial lines. Many handlers use
// members that are created further down, so they must not fire before the constructor has made
// them.
TargetConsole::TargetConsole(Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
    , m_model(new ConsoleLineModel(this))
    , m_filter(new ConsoleLineFilter(this))
{
    setObjectName(QStringLiteral("targetConsole"));
    setAutoFillBackground(true);
    // The list shows the filter and the filter reads the model, so hidden lines stay stored and
    // can come back when the filter changes.
    m_filter->setSourceModel(m_model);
    auto* layout = new QVBoxLayout(this);

    // App bar.
    QHBoxLayout* bar = panelTitleRow(QStringLiteral("Command Console"), this);
    // The page's back action: the console is pushed over the solo screen, which stays below.
    auto* back = new QPushButton(QStringLiteral("\u2190"), this);
    back->setObjectName(QStringLiteral("consoleBack"));
    back->setToolTip(QStringLiteral("Back"));
    back->setFlat(true);
    connect(back, &QPushButton::clicked, this, &TargetConsole::leave);
    // Position 0 puts the arrow before the title that panelTitleRow has already added.
    bar->insertWidget(0, back);
    // The bar's signs are painted in the page's ink: the emoji drew as small coloured pictures.
    auto* motor = new QPushButton(this);
    motor->setObjectName(QStringLiteral("consoleMotorPower"));
    motor->setIcon(shell::kitIcon(shell::KitIcon::speedometer, shell::palette::text, kBarSignSize));
    motor->setIconSize(QSize(kBarSignSize, kBarSignSize));
    motor->setToolTip(QStringLiteral("Motor Power"));
    // The bar's signs sit on the page as its back arrow does, not on orange faces.
    motor->setFlat(true);
    auto* copy = new QPushButton(this);
    copy->setObjectName(QStringLiteral("consoleCopy"));
    copy->setIcon(shell::kitIcon(shell::KitIcon::copy, shell::palette::text, kBarSignSize));
    copy->setIconSize(QSize(kBarSignSize, kBarSignSize));
    copy->setToolTip(QStringLiteral("Copy all console output"));
    copy->setFlat(true);
    auto* settings = new QToolButton(this);
    settings->setObjectName(QStringLiteral("consoleSettings"));
    settings->setIcon(shell::kitIcon(shell::KitIcon::gear, shell::palette::text, kBarSignSize));
    settings->setIconSize(QSize(kBarSignSize, kBarSignSize));
    settings->setAutoRaise(true);
    // A click opens the menu at once; the button has no action of its own.
    settings->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(settings);
    const auto toggle
        = [this, menu](const QString& name, const QString& text, bool on, std::function<void(bool)> apply) {
              QAction* action = menu->addAction(text);
              action->setObjectName(name);
              action->setCheckable(true);
              action->setChecked(on);
              // Connected after setChecked, so the starting mark does not run apply: the Shots
              // Only handler uses m_shotsOnlyChip, which does not exist yet. The starting marks
              // are therefore not passed on, and the model and the filter begin with their own
              // defaults.
              connect(action, &QAction::toggled, this, std::move(apply));
              return action;
          };
    toggle(QStringLiteral("toggle_raw"), QStringLiteral("Show Raw Data"), false, [this](bool on) {
        // The current switches are read, one is changed and the set is written back, so the other
        // switch keeps its state.
        ConsoleLineSwitches switches = m_model->switches();
        switches.showRawData = on;
        m_model->setSwitches(switches);
    });
    toggle(QStringLiteral("toggle_json"), QStringLiteral("Show Formatted JSON"), true, [this](bool on) {
        ConsoleLineSwitches switches = m_model->switches();
        switches.showFormattedJson = on;
        m_model->setSwitches(switches);
    });
    QAction* shotsOnly
        = toggle(QStringLiteral("toggle_shots"), QStringLiteral("Shots Only"), true, [this](bool on) {
              m_shotsOnlyChip->setChecked(on);
              applyFilter();
          });
    toggle(QStringLiteral("toggle_autoscroll"), QStringLiteral("Auto Scroll"), true,
        [this](bool on) { m_autoScroll = on; });
    menu->addSeparator();
    QAction* clear = menu->addAction(QStringLiteral("Clear Filter"));
    clear->setObjectName(QStringLiteral("clear"));
    menu->addSeparator();
    QAction* admin = menu->addAction(QStringLiteral("Admin Panel"));
    admin->setObjectName(QStringLiteral("admin"));
    settings->setMenu(menu);
    bar->addWidget(motor);
    bar->addWidget(copy);
    bar->addWidget(settings);
    layout->addLayout(bar);

    // The text and its colour are chosen once from isConnected when the page is built; the label
    // is not kept for later changes.
    auto* status = new QLabel(
        m_inputs.isConnected ? QStringLiteral("Connected to Target") : QStringLiteral("Not Connected"), this);
    status->setObjectName(QStringLiteral("consoleStatus"));
    const QColor statusFace = m_inputs.isConnected ? kConsoleGrey : kConsoleRed;
    status->setStyleSheet(QStringLiteral("background: %1; color: %2; padding: 4px;")
                              .arg(statusFace.name(), shell::readableTextOn(statusFace).name()));
    layout->addWidget(status);

    // View row.
    auto* views = new QHBoxLayout;
    auto* gridTab = new QPushButton(QStringLiteral("Grid"), this);
    gridTab->setObjectName(QStringLiteral("consoleGridTab"));
    auto* consoleTab = new QPushButton(QStringLiteral("Console"), this);
    consoleTab->setObjectName(QStringLiteral("consoleConsoleTab"));
    // A crosshair the bundled faces have: the position indicator sign is in none of them.
    m_shotsOnlyChip = new QPushButton(QStringLiteral("\u2295 Shots Only"), this);
    m_shotsOnlyChip->setObjectName(QStringLiteral("consoleShotsOnly"));
    m_shotsOnlyChip->setCheckable(true);
    m_shotsOnlyChip->setChecked(true);
    m_shotCount = new QLabel(this);
    m_shotCount->setObjectName(QStringLiteral("consoleShotCount"));
    views->addWidget(gridTab);
    views->addWidget(consoleTab);
    views->addStretch();
    views->addWidget(m_shotsOnlyChip);
    views->addWidget(m_shotCount);
    layout->addLayout(views);

    m_filterRow = new QWidget(this);
    auto* filterLayout = new QHBoxLayout(m_filterRow);
    filterLayout->setContentsMargins(0, 0, 0, 0);
    filterLayout->addWidget(new QLabel(QStringLiteral("Filter Messages"), m_filterRow));
    m_filterField = new QLineEdit(m_filterRow);
    m_filterField->setObjectName(QStringLiteral("consoleFilter"));
    m_filterField->setPlaceholderText(QStringLiteral("Enter text to filter"));
    m_filterField->setClearButtonEnabled(true);
    filterLayout->addWidget(m_filterField, 1);
    layout->addWidget(m_filterRow);

    m_views = new QStackedWidget(this);
    auto* gridScroll = new QScrollArea(m_views);
    gridScroll->setWidgetResizable(true);
    m_grid = new QWidget(gridScroll);
    m_grid->setObjectName(QStringLiteral("consoleShotGrid"));
    m_gridLayout = new QGridLayout(m_grid);
    gridScroll->setWidget(m_grid);
    m_list = new QListView(m_views);
    m_list->setObjectName(QStringLiteral("consoleLines"));
    m_list->setModel(m_filter);
    // Wrapped lines differ in height, so the view must measure each item and not reuse the first
    // one's size.
    m_list->setUniformItemSizes(false);
    m_list->setWordWrap(true);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    // showGrid selects by index, so the grid must be added first as 0 and the list second as 1.
    m_views->addWidget(gridScroll);
    m_views->addWidget(m_list);
    layout->addWidget(m_views, 1);

    // Command row.
    auto* commands = new QHBoxLayout;
    m_modeButton = new QPushButton(QStringLiteral("{ }"), this);
    m_modeButton->setObjectName(QStringLiteral("consoleModeButton"));
    m_modeButton->setToolTip(QStringLiteral("JSON Mode"));
    m_command = new QLineEdit(this);
    m_command->setObjectName(QStringLiteral("consoleCommandField"));
    m_command->setPlaceholderText(QStringLiteral("{\"command\": value}"));
    auto* send = consoleSendButton(this);
    send->setObjectName(QStringLiteral("consoleSendButton"));
    send->setToolTip(QStringLiteral("Send Command"));
    commands->addWidget(m_modeButton);
    commands->addWidget(m_command, 1);
    commands->addWidget(send);
    layout->addLayout(commands);

    connect(gridTab, &QPushButton::clicked, this, [this] { showGrid(true); });
    connect(consoleTab, &QPushButton::clicked, this, [this] { showGrid(false); });
    // The chip and the menu entry mirror each other. Switching the chip off unchecks the entry,
    // whose handler sets the chip to the state it already has; that emits nothing, so the loop
    // ends there and applyFilter runs once.
    connect(
        m_shotsOnlyChip, &QPushButton::toggled, this, [shotsOnly](bool on) { shotsOnly->setChecked(on); });
    connect(m_filterField, &QLineEdit::textChanged, this, [this] { applyFilter(); });
    // Clearing the field emits textChanged, which applies the filter again. The Shots Only state
    // is left as it is.
    connect(clear, &QAction::triggered, this, [this] { m_filterField->clear(); });
    connect(admin, &QAction::triggered, this, [this] { QCoro::connect(showAdminAccess(), this, [] {}); });
    connect(copy, &QPushButton::clicked, this, &TargetConsole::copyAllLines);
    connect(motor, &QPushButton::clicked, this, [this] { QCoro::connect(openMotorPower(), this, [] {}); });
    // The button names the mode in use, not the one a click would bring. Text already typed stays
    // in the field when the mode changes.
    connect(m_modeButton, &QPushButton::clicked, this, [this] {
        m_jsonMode = !m_jsonMode;
        m_modeButton->setText(m_jsonMode ? QStringLiteral("{ }") : QStringLiteral("Aa"));
        m_modeButton->setToolTip(m_jsonMode ? QStringLiteral("JSON Mode") : QStringLiteral("Raw Mode"));
        m_command->setPlaceholderText(
            m_jsonMode ? QStringLiteral("{\"command\": value}") : QStringLiteral("Enter command"));
    });
    connect(m_command, &QLineEdit::returnPressed, this, &TargetConsole::sendTypedCommand);
    connect(send, &QPushButton::clicked, this, &TargetConsole::sendTypedCommand);

    // These lines take the same two steps as in appendLine, but the grid is built once after the
    // loop and not again for each shot.
    for (const QString& line : m_inputs.initialLines) {
        m_model->append(line);
        parseShotCard(line);
    }
    rebuildGrid();
    showGrid(true);
    // Waits for the event loop, when the list has had a chance to be laid out; scrolling now could
    // miss the real end. The list as context drops the call if it is destroyed first.
    QTimer::singleShot(0, m_list, [list = m_list] { list->scrollToBottom(); });
}

const QStringList& TargetConsole::lines() const
{
    return m_model->lines();
}

// The grid is rebuilt when the number of cards changes or when a shot-detected line arrives, since
// that one alters a card without changing the count. Other lines leave the grid untouched.
void TargetConsole::appendLine(const QString& line)
{
    m_model->append(line);
    const qsizetype before = m_cards.size();
    parseShotCard(line);
    if (m_cards.size() != before || isShotDetectedLine(line)) {
        rebuildGrid();
    }
    // The list is scrolled only while it is on show, and only with Auto Scroll on.
    if (m_autoScroll && m_list->isVisible()) {
        m_list->scrollToBottom();
    }
}

void TargetConsole::parseShotCard(const QString& line)
{
    // A shot-detected line makes no card of its own: with cards 1 and 2 stored it is applied to
    // card 2, in place. With no card yet it has nothing to change and is skipped.
    if (isShotDetectedLine(line)) {
        if (!m_cards.isEmpty()) {
            applyShotDetected(line, m_cards.last());
        }
        return;
    }
    // m_receivedTail is handed over with each parsed line, so this state is shared by all calls on
    // this console.
    m_cards.append(console::parseShotCards(line, m_receivedTail));
}

void TargetConsole::rebuildGrid()
{
    // takeAt hands over the layout item, and deleting that does not delete its widget, so both are
    // deleted here. The loop ends when the layout is empty and takeAt returns null.
    while (QLayoutItem* item = m_gridLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_shotCount->setText(QStringLiteral("%1 shots").arg(m_cards.size()));
    if (m_cards.isEmpty()) {
        auto* empty = new QLabel(
            QStringLiteral("\u2295\nNo shots received yet\nShot data will appear here as cards"), m_grid);
        empty->setObjectName(QStringLiteral("consoleNoShots"));
        empty->setAlignment(Qt::AlignCenter);
        m_gridLayout->addWidget(empty, 0, 0);
        return;
    }
    const QSize window = this->window() != nullptr ? this->window()->size() : size();
    // The short side is tested first: 1024 x 560 gives 2 columns although it is wide, 1280 x 720
    // gives 5 and 800 x 1280 gives 3.
    const int columns = std::min(window.width(), window.height()) < 600 ? 2 : (window.width() > 900 ? 5 : 3);
    // About a fifth of the window's height within fixed limits: 720 gives 158, 600 would give 132
    // and is raised to 150, 1080 would give 238 and is cut to 210.
    const int height = std::clamp(qRound(window.height() * 0.22), 150, 210);
    int at = 0;
    // Runs backwards through the cards, so the newest shot is at the top left. With 5 columns the
    // card at position 7 lands in row 1, column 2, counted from 0.
    for (auto card = m_cards.crbegin(); card != m_cards.crend(); ++card, ++at) {
        QWidget* built = buildCard(*card);
        built->setParent(m_grid);
        built->setFixedHeight(height);
        m_gridLayout->addWidget(built, at / columns, at % columns);
    }
    m_gridLayout->setRowStretch(m_gridLayout->rowCount(), 1);
}

// The filter row and the Shots Only chip act on the list, so they are hidden with the grid, where
// the shot count takes their place.
void TargetConsole::showGrid(bool grid)
{
    m_views->setCurrentIndex(grid ? 0 : 1);
    m_filterRow->setVisible(!grid);
    m_shotsOnlyChip->setVisible(!grid);
    m_shotCount->setVisible(grid);
}

void TargetConsole::applyFilter()
{
    // Both conditions are read afresh and set together, so a change to either one can't leave the
    // other outdated.
    m_filter->setFilter({ m_shotsOnlyChip->isChecked(), m_filterField->text() });
}

void TargetConsole::showSnack(const QString& text, bool error, int durationMs)
{
    // Without a messenger for this widget the message is dropped and the calling action goes on.
    if (shell::SnackBarMessenger* messenger = shell::SnackBarMessenger::of(this)) {
        messenger->showSnackBar(text, error ? kConsoleRed : kConsoleGreen, durationMs);
    }
}

// Serves both the Enter key and the send button. The field is cleared only at the end, so a
// refused command stays there to be corrected.
void TargetConsole::sendTypedCommand()
{
    if (!m_inputs.isConnected) {
        showSnack(QStringLiteral("Not connected to target"), true, 4000);
        return;
    }
    const QString text = m_command->text().trimmed();
    if (text.isEmpty()) {
        return;
    }
    if (!m_jsonMode) {
        // Raw mode passes the trimmed text on as typed, with no check of its form.
        if (m_inputs.sendRaw) {
            m_inputs.sendRaw(text);
        }
    } else {
        Json value;
        // The parser reports bad input by throwing; its own message is shown to the user and
        // nothing is sent.
        try {
            value = Json::parse(text.toStdString());
        } catch (const std::exception& error) {
            showSnack(QStringLiteral("Invalid JSON: ") + QString::fromUtf8(error.what()), true, 4000);
            return;
        }
        // Valid JSON is not enough: 5 or [1] parses but is refused, because a command has to be an
        // object.
        if (!value.is_object()) {
            showSnack(QStringLiteral("Invalid JSON: not a JSON object"), true, 4000);
            return;
        }
        if (m_inputs.sendJsonCommand) {
            m_inputs.sendJsonCommand(value);
        }
    }
    m_command->clear();
}

void TargetConsole::copyAllLines()
{
    // Taken from the model and not from the filter, so lines hidden in the list are copied too.
    const QStringList& all = m_model->lines();
    if (all.isEmpty()) {
        showSnack(QStringLiteral("Console is empty \u2014 nothing to copy"), false, 2000);
        return;
    }
    const QString joined = all.join(QLatin1Char('\n'));
    shell::orDesktopSystemActions(m_inputs.actions)->setClipboardText(joined);
    // The character count includes the line breaks between lines: two lines of 3 characters give
    // 7.
    showSnack(QStringLiteral("Copied %1 lines (%2 chars) to clipboard").arg(all.size()).arg(joined.size()),
        false, 2000);
}

void TargetConsole::leave()
{
    shell::Navigator* navigator = shell::Navigator::of(this);
    // Pops only while this page is on top, so a late or repeated call can't remove another page.
    if (navigator != nullptr && navigator->top() == this) {
        navigator->pop();
    }
}

void TargetConsole::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back) {
        // Returns without calling the base class, which would ignore the event and let it travel
        // on to the parent widget.
        leave();
        return;
    }
    QWidget::keyPressEvent(event);
}

// False covers a cancelled prompt, a wrong password and a console destroyed during the wait; only
// the wrong password gets a message. Callers keep their own guarded pointer, because after a false
// they can't tell whether the console still exists.
QCoro::Task<bool> TargetConsole::passGate(PasswordPrompt prompt)
{
    QPointer<TargetConsole> self(this);
    const PasswordOutcome outcome = co_await askMaintenancePassword(this, prompt, m_inputs.secrets);
    if (!self) {
        co_return false;
    }
    if (outcome == PasswordOutcome::wrong) {
        showSnack(QStringLiteral("Incorrect password"), true, 4000);
    }
    co_return outcome == PasswordOutcome::accepted;
}

QCoro::Task<> TargetConsole::showAdminAccess()
{
    PasswordPrompt prompt;
    prompt.title = QStringLiteral("Admin Access");
    prompt.warning = QStringLiteral("Enter admin password to access advanced features:");
    prompt.kind = MaintenancePasswordKind::consoleAdmin;
    QPointer<TargetConsole> self(this);
    // The gate is awaited first and the pointer tested after it, so the members below are used
    // only on a live console.
    if (!co_await passGate(prompt) || !self) {
        co_return;
    }
    showSnack(QStringLiteral("Admin mode activated"), false, 4000);
    co_await shell::showThemedBottomSheet(this, [self](shell::ModalOverlay* overlay) -> QWidget* {
        // The panel is given this console itself, not a copy, so it depends on the console staying
        // alive.
        auto* panel = new ConsoleAdminPanel(*self);
        QObject::connect(
            panel, &ConsoleAdminPanel::closeRequested, overlay, [overlay] { overlay->dismiss(); });
        return panel;
    });
}

QCoro::Task<> TargetConsole::openMotorPower()
{
    PasswordPrompt prompt;
    prompt.title = QStringLiteral("Motor Power Access");
    prompt.kind = MaintenancePasswordKind::motorPower;
    QPointer<TargetConsole> self(this);
    if (!co_await passGate(prompt) || !self) {
        co_return;
    }
    // Send closes the overlay with the chosen power, and Cancel closes it without a value, so an
    // empty result means that no message is due.
    const std::optional<QVariant> sent
        = co_await shell::showAppDialog(this, [self](shell::ModalOverlay* overlay) -> QWidget* {
              auto* dialog = new MotorPowerDialog(
                  self->m_inputs.connection, self->m_inputs.isConnected, self->m_inputs.sendRaw);
              QObject::connect(
                  dialog, &MotorPowerDialog::cancelled, overlay, [overlay] { overlay->dismiss(); });
              QObject::connect(
                  dialog, &MotorPowerDialog::sent, overlay, [overlay](int value) { overlay->close(value); });
              return dialog;
          });
    if (self && sent) {
        // Reports the value that was handed over, such as 40%, without waiting for the target to
        // confirm it.
        showSnack(QStringLiteral("Motor power set to %1%").arg(sent->toInt()), false, 4000);
    }
}

} // namespace tarvex::target::console

#include "moc_target_console.cpp"
