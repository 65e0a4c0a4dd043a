/*
 * Keeps a two-row command bar in step with the controller. Lane and controller signals queue one
 * refresh, which works out the texts, the visibility and the acting state of the buttons from
 * fresh lane counts. Commands leave through the RelayBarHost callbacks; the bar keeps no lane
 * state of its own. setButton stores in m_active whether a button acts and the click handler reads
 * that entry, so look and behaviour come from one decision. Every button must be registered
 * through addButton before the first refresh, since setButton looks it up by name without a null
 * test.
 */
#include "range/dashboard/ui/relay_control_bar.h"

#include "range/controller/controller_service.h"
#include "range/controller/lane_manager.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/readable_text.h"
#include "shell/ui/shell_icon.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvex::range
{

namespace
{

const QString kRelayBarButtonStyle = QStringLiteral(
    "QPushButton { background: #21262D; color: #F0F6FC; border: 1px solid #30363D; border-radius: 6px; "
    "padding: 5px 12px; font-weight: bold; }");
// setButton recognises the red button by comparing its style sheet with this whole string, so a
// button styled with a variant of it would be faded as an ordinary one.
const QString kRelayBarDangerStyle = QStringLiteral(
    "QPushButton { background: #DA3633; color: white; border: none; border-radius: 6px; padding: 5px 12px; "
    "font-weight: bold; }");

// A null value marks a separator, and its label is then not read. The usb flag marks entries that
// refresh enables only while the host reports an active backup.
struct RelayBarToolEntry {
    const char* value;
    const char* label;
    bool usb;
};

// The USB settings entry has usb false on purpose of the table's rule: it stays usable with no
// active backup, while export and verify are greyed out.
constexpr RelayBarToolEntry kRelayBarTools[]
    = { { "sync_shots", "Sync Shots", false }, { nullptr, nullptr, false },
          { "brightness", "Brightness", false }, { "motor_settings", "Motor Settings", false },
          { "paper_test", "Paper Test", false }, { "led_test", "LED Test", false },
          { nullptr, nullptr, false }, { "usb_export", "Export to USB Now", true },
          { "usb_verify", "Verify USB Sync", true }, { "usb_settings", "USB Backup Settings", false } };

} // namespace

// The controller is held by reference and read on each refresh, so it must outlive the bar. The
// host is moved into m_host, and the body and all handlers use that member.
RelayControlBar::RelayControlBar(ControllerService& controller, RelayBarHost host, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_host(std::move(host))
{
    setObjectName(QStringLiteral("relayControlBar"));
    // A QWidget subclass does not paint a style sheet background by itself; without this attribute
    // the bar's colour and bottom border would be missing.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#relayControlBar { background: #161B22; border-bottom: 1px solid #30363D; }"
                                 "#relayControlBar QLabel { color: #F0F6FC; }"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 6, 12, 6);
    column->setSpacing(6);

    auto* first = new QHBoxLayout;
    auto* trophy = new QLabel(this);
    trophy->setObjectName(QStringLiteral("relayBarTrophy"));
    trophy->setPixmap(
        shell::shellIcon(shell::ShellIcon::trophy, QColor(0xD2, 0x99, 0x22), 18).pixmap(18, 18));
    first->addWidget(trophy);
    m_relay = new QLabel(this);
    m_relay->setObjectName(QStringLiteral("relayBarRelay"));
    m_relay->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14px;"));
    first->addWidget(m_relay);
    m_event = new QLabel(this);
    m_event->setObjectName(QStringLiteral("relayBarEvent"));
    m_event->setStyleSheet(QStringLiteral(
        "color: #58A6FF; background: rgba(88, 166, 255, 30); border-radius: 8px; padding: 1px 8px;"));
    first->addWidget(m_event);
    m_progress = new QLabel(this);
    m_progress->setObjectName(QStringLiteral("relayBarProgress"));
    m_progress->setStyleSheet(QStringLiteral("color: #8B949E;"));
    first->addWidget(m_progress);
    first->addStretch(1);
    auto* sync = new QToolButton(this);
    sync->setObjectName(QStringLiteral("relayBarSync"));
    // The kit's turning arrows in the bar's text colour: the range machine's fonts draw the circle
    // arrow character in colour or as an empty box.
    sync->setIcon(shell::kitIcon(shell::KitIcon::refresh, shell::palette::text, 16));
    sync->setIconSize(QSize(16, 16));
    sync->setProperty("sign", static_cast<int>(shell::KitIcon::refresh));
    sync->setToolTip(QStringLiteral("Sync shots with targets"));
    // The button has only an icon, so a screen reader needs this name to announce it.
    sync->setAccessibleName(sync->toolTip());
    // This button calls syncShots, while the Tools entry "sync_shots" goes through the tool
    // callback, so a host that wants both to work must fill in both.
    connect(sync, &QToolButton::clicked, this, [this] {
        if (m_host.syncShots) {
            m_host.syncShots();
        }
    });
    first->addWidget(sync);
    m_tools = new QToolButton(this);
    m_tools->setObjectName(QStringLiteral("relayBarTools"));
    m_tools->setText(QStringLiteral("Tools"));
    m_tools->setPopupMode(QToolButton::InstantPopup);
    m_toolsMenu = new QMenu(m_tools);
    m_toolsMenu->setObjectName(QStringLiteral("relayBarToolsMenu"));
    for (const RelayBarToolEntry& entry : kRelayBarTools) {
        if (entry.value == nullptr) {
            m_toolsMenu->addSeparator();
            continue;
        }
        QAction* action = m_toolsMenu->addAction(QString::fromLatin1(entry.label));
        // The handler captures its own copy of the value, since the action is triggered long after
        // the loop has ended.
        const QString value = QString::fromLatin1(entry.value);
        action->setData(value);
        action->setProperty("usb", entry.usb);
        connect(action, &QAction::triggered, this, [this, value] {
            if (m_host.tool) {
                m_host.tool(value);
            }
        });
    }
    m_tools->setMenu(m_toolsMenu);
    first->addWidget(m_tools);
    column->addLayout(first);

    // The command row sits in a scroll area so that a narrow window scrolls it sideways instead of
    // being forced as wide as all the buttons together.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("relayBarCommands"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setStyleSheet(
        QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    auto* commands = new QWidget;
    auto* second = new QHBoxLayout(commands);
    second->setContentsMargins(0, 0, 0, 0);
    second->setSpacing(6);
    m_select = new QToolButton(commands);
    m_select->setObjectName(QStringLiteral("relayBarSelect"));
    m_select->setPopupMode(QToolButton::InstantPopup);
    m_selectMenu = new QMenu(m_select);
    m_selectMenu->setObjectName(QStringLiteral("relayBarSelectMenu"));
    const std::pair<const char*, const char*> selections[]
        = { { "all", "Select All" }, { "none", "Deselect All" }, { "active", "Select Active (shooting)" },
              { "paused", "Select Paused" }, { "complete", "Select Completed" } };
    for (const auto& [value, label] : selections) {
        QAction* action = m_selectMenu->addAction(QString::fromLatin1(label));
        const QString chosen = QString::fromLatin1(value);
        action->setData(chosen);
        connect(action, &QAction::triggered, this, [this, chosen] { select(chosen); });
    }
    m_select->setMenu(m_selectMenu);
    second->addWidget(m_select);
    // Pairs each object name with the host member it calls. refresh uses the same names as keys,
    // so a name changed here must change there too.
    const std::pair<const char*, std::function<void()> RelayBarHost::*> buttons[]
        = { { "relayBarStart", &RelayBarHost::start }, { "relayBarPause", &RelayBarHost::pause },
              { "relayBarResume", &RelayBarHost::resume }, { "relayBarStop", &RelayBarHost::stop },
              { "relayBarToMatch", &RelayBarHost::toMatch }, { "relayBarToSight", &RelayBarHost::toSight },
              { "relayBarSkipSight", &RelayBarHost::skipSight },
              { "relayBarPrep", &RelayBarHost::prepareNextRelay }, { "relayBarPrint", &RelayBarHost::print },
              { "relayBarEndRelay", &RelayBarHost::endRelay } };
    for (const auto& [name, action] : buttons) {
        QPushButton* button = addButton(QString::fromLatin1(name), action);
        button->setParent(commands);
        second->addWidget(button);
    }
    // Comes after addButton, which gives each button the ordinary style, and before the first
    // refresh, where setButton picks the fade colour by this style.
    m_buttons.value(QStringLiteral("relayBarEndRelay"))->setStyleSheet(kRelayBarDangerStyle);
    second->addStretch(1);
    // The scroll area takes ownership of commands, which was created without a parent.
    scroll->setWidget(commands);
    // Measured once, after the last button is in. A horizontal scroll bar takes its height from
    // inside this fixed area, so the row gets some pixels over its own hint.
    scroll->setFixedHeight(commands->sizeHint().height() + 14);
    column->addWidget(scroll);

    // Both signals go through the queue, while the direct call below fills the bar before the
    // event loop turns.
    connect(&m_controller.lanes(), &LaneManager::changed, this, &RelayControlBar::scheduleRefresh);
    connect(&m_controller, &ControllerService::changed, this, &RelayControlBar::scheduleRefresh);
    refresh();
}

// Registers the button and its host member under one name. m_active gets its entry only from
// setButton; until then the lookup gives false and a click does nothing.
QPushButton* RelayControlBar::addButton(const QString& name, std::function<void()> RelayBarHost::*action)
{
    auto* button = new QPushButton(this);
    button->setObjectName(name);
    button->setStyleSheet(kRelayBarButtonStyle);
    button->setCursor(Qt::PointingHandCursor);
    button->setGraphicsEffect(new QGraphicsOpacityEffect(button));
    m_buttons.insert(name, button);
    m_actions.insert(name, action);
    connect(button, &QPushButton::clicked, this, [this, name, action] {
        // The bar dims buttons without disabling them in Qt, so a dimmed one still emits clicked;
        // this test is what makes it inert.
        if (m_active.value(name) && (m_host.*action)) {
            (m_host.*action)();
        }
    });
    return button;
}

// Uses isHidden, which looks at the button's own hiding, so the answer does not depend on the
// window being on screen. An unknown name gives false. While the bar itself is hidden, the last
// refresh that had a relay decides.
bool RelayControlBar::isButtonActive(const QString& name) const
{
    const QPushButton* shown = m_buttons.value(name);
    return shown != nullptr && !shown->isHidden() && m_active.value(name);
}

// The name must have been registered by addButton. A button acts only if the caller enables it and
// the host filled in its callback: Print without a print callback is shown but faded, and m_active
// holds false for it.
void RelayControlBar::setButton(const QString& name, const QString& text, bool shown, bool enabled)
{
    QPushButton* button = m_buttons.value(name);
    const bool acts = enabled && static_cast<bool>(m_host.*m_actions.value(name));
    button->setText(text);
    button->setVisible(shown);
    m_active.insert(name, acts);
    if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(button->graphicsEffect())) {
        // One that does nothing now is faded on the bar, its words still read.
        const QColor face = button->styleSheet() == kRelayBarDangerStyle ? QColor(0xDA, 0x36, 0x33)
                                                                         : shell::palette::border;
        effect->setOpacity(acts ? 1.0 : shell::readableFadeOpacity(*button, face, shell::palette::card, 0.3));
    }
}

// Without a host callback nothing counts as selected, and the bar's labels take their unselected
// form.
QSet<int> RelayControlBar::selected() const
{
    return m_host.selectedLanes ? m_host.selectedLanes() : QSet<int>();
}

// Works out the new set from the current selection and fresh lane counts, then hands it to the
// host, which owns it. The direct refresh is needed because the bar listens to lane and controller
// changes, not to the selection.
void RelayControlBar::select(const QString& value)
{
    if (m_host.setSelectedLanes) {
        m_host.setSelectedLanes(relaySelection(value, selected(), relayLaneCounts(m_controller.lanes())));
    }
    refresh();
}

// Folds a burst of changes into one redraw: of five signals in one turn the first queues the timer
// and the other four return at the flag.
void RelayControlBar::scheduleRefresh()
{
    if (m_refreshQueued) {
        return;
    }
    m_refreshQueued = true;
    // Passing this as context drops the call if the bar is destroyed first. The flag is cleared
    // before refresh so that a change raised during the redraw queues another one instead of being
    // lost.
    QTimer::singleShot(0, this, [this] {
        m_refreshQueued = false;
        refresh();
    });
}

void RelayControlBar::refresh()
{
    const CompetitionContext& context = m_controller.competitionContext();
    const RelayLaneCounts counts = relayLaneCounts(m_controller.lanes());
    const std::optional<RelayBarSummary> summary = context.active
        ? relayBarSummary(context, m_controller.lanes(), static_cast<int>(counts.active.size()))
        : std::nullopt;
    setVisible(summary.has_value());
    // Everything below relies on a summary, including the read through context.relay for the Prep
    // label. Leaving here keeps the old texts and button states behind the hidden bar.
    if (!summary) {
        return;
    }
    m_relay->setText(summary->relayText);
    m_event->setText(summary->eventCode);
    m_progress->setText(summary->progressText);
    const QSet<int> chosen = selected();
    const bool any = !chosen.isEmpty();
    // Three chosen lanes give "Selected (3)". The choice affects only wording here; which buttons
    // show follows the counts of all lanes.
    m_select->setText(any ? QStringLiteral("Selected (%1)").arg(chosen.size()) : QStringLiteral("Select"));
    const bool active = !counts.active.isEmpty();
    // These four appear or vanish with the lane states. With two lanes running, one paused and
    // none ready, Pause, Resume and Stop show and Start is hidden.
    setButton(QStringLiteral("relayBarStart"), bulkLabel(QStringLiteral("Start"), any),
        !counts.ready.isEmpty(), true);
    setButton(QStringLiteral("relayBarPause"), bulkLabel(QStringLiteral("Pause"), any),
        !counts.running.isEmpty(), true);
    setButton(QStringLiteral("relayBarResume"), bulkLabel(QStringLiteral("Resume"), any),
        !counts.paused.isEmpty(), true);
    setButton(QStringLiteral("relayBarStop"), bulkLabel(QStringLiteral("Stop"), any),
        !counts.running.isEmpty() || !counts.paused.isEmpty(), true);
    // The two phase buttons keep their place and are dimmed when no lane is active, unlike the
    // ones above.
    setButton(QStringLiteral("relayBarToMatch"), QStringLiteral("→ Match"), true, active);
    setButton(QStringLiteral("relayBarToSight"), QStringLiteral("→ Sight"), true, active);
    setButton(
        QStringLiteral("relayBarSkipSight"), QStringLiteral("Skip Sight"), !counts.sighting.isEmpty(), true);
    // The label names the relay after the loaded one: with relay 3 loaded it reads "Prep Relay 4".
    setButton(QStringLiteral("relayBarPrep"),
        QStringLiteral("Prep Relay %1").arg(context.relay->relayNumber + 1), true, true);
    setButton(QStringLiteral("relayBarPrint"), QStringLiteral("Print"), true, true);
    setButton(QStringLiteral("relayBarEndRelay"), QStringLiteral("End Relay"), true, true);
    // A host without this callback counts as having no active backup. Separators and ordinary
    // entries are left alone, as a missing or false usb property reads as false.
    const bool usb = m_host.usbBackupActive && m_host.usbBackupActive();
    for (QAction* action : m_toolsMenu->actions()) {
        if (action->property("usb").toBool()) {
            action->setEnabled(usb);
        }
    }
}

} // namespace tarvex::range

#include "moc_relay_control_bar.cpp"
