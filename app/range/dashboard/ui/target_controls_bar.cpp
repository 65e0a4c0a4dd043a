/*
 * Shows the strip of target controls and, below it, a card for each target that is available to
 * connect. Presses go either to TargetActions, to a test runner or dialog, or to callbacks of the
 * host, which also holds the selections. The bar keeps little state itself: refresh reads the
 * host, the actions, the lanes and the scan again and sets every control from them. Change signals
 * do not redraw at once but queue one refresh for the next turn of the event loop. Cards are built
 * anew only when the list of targets differs from the last one shown. Work that waits or is called
 * back later holds guarded pointers, since the bar can go in the meantime.
 */
#include "range/dashboard/ui/target_controls_bar.h"

#include "shell/ui/icon_kit.h"
#include "range/setup/ui/lane_hardware_dialogs.h"

#include "platform/coalesced_call.h"
#include "range/controller/controller_service.h"
#include "range/controller/lane_manager.h"
#include "range/dashboard/ui/target_action_dialogs.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/navigator.h"
#include "shell/ui/readable_text.h"
#include "shell/ui/snack_bar_messenger.h"
#include "target/connection/manual_entry_password.h"
#include "target/network_scan.h"
#include "target/ui/connection/add_device_dialog.h"
#include "target/ui/connection/connection_dialogs.h"
#include "target/ui/connection/connection_icon.h"
#include "target/ui/connection/connection_mode_badge.h"
#include "target/ui/connection/connection_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvex::range
{

namespace
{

namespace barColours = target::connection_colours;

const QColor kBarOrange { 0xFF, 0x98, 0x00 };
// More than a colour: pillStyle and applyLook compare with it to choose red words and a red icon,
// where the other controls start from white.
const QColor kBarRed { 0xEF, 0x44, 0x44 };
const QColor kBarGreen { 0x10, 0xB9, 0x81 };
const QColor kBarAccent { 0x3B, 0x82, 0xF6 };

// Makes the style sheet of one control. The placeholders of the disabled state are out of order:
// %4 is the grey border and %5 the word colour, so the arguments must keep their places.
QString pillStyle(const QColor& colour, bool highlighted)
{
    // The pill is a tint over the bar: its words keep their colour, lifted until they read on it.
    QColor tint = colour;
    // Out of 255, so a highlighted pill covers about 35 percent of the bar and a normal one about
    // 16.
    tint.setAlpha(highlighted ? 90 : 40);
    // Readability depends on the colour that is seen, so the tint is first blended with the bar
    // behind it and the ink chosen against the result.
    const QColor face = shell::shownFace(tint, shell::palette::card);
    const QColor ink = shell::readableInkOn(colour == kBarRed ? colour : QColor(Qt::white), face);
    return QStringLiteral(
        "QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 14px;"
        " padding: 4px 12px; font-weight: 700; font-size: 12px; }"
        "QPushButton:disabled { background: transparent; color: %5; border-color: %4; }")
        .arg(target::cssColour(colour, highlighted ? 90 : 40), target::cssColour(ink),
            target::cssColour(colour, 160), target::cssColour(barColours::grey, 110),
            // Greyed words that read on the bar (the grey at 43 % read at about 2.3 : 1).
            target::cssColour(shell::disabledTextOn(shell::palette::card)));
}

// What one control looks like at a refresh. The refresh fills it by position, so a field added or
// moved in the middle shifts the values of the entries there.
struct ControlLook {
    QString label;
    bool shown = true;
    bool enabled = true;
    QColor colour = kBarAccent;
    bool highlighted = false;
    std::optional<shell::KitIcon> icon;
};

// An icon is drawn again, and its button repainted and laid out, only when it changes: the bar is
// refreshed while the lanes shoot.
void setIconOnce(QPushButton* button, shell::KitIcon icon, const QColor& colour, int size)
{
    // Sign, colour and size together identify the drawn icon. The key is kept on the button
    // itself, so no separate table has to follow the buttons.
    const QString key = QStringLiteral("%1|%2|%3").arg(static_cast<int>(icon)).arg(colour.rgba()).arg(size);
    if (button->property("iconLook").toString() != key) {
        button->setIcon(shell::kitIcon(icon, colour, size));
        button->setProperty("iconLook", key);
    }
}

// Brings a button to the given look and writes text, highlight and style only where they differ,
// as setting a style sheet makes Qt style the widget again. A control without an action is still
// shown but cannot be pressed.
void applyLook(QPushButton* button, const ControlLook& look, bool hasAction)
{
    if (button->text() != look.label) {
        button->setText(look.label);
    }
    button->setVisible(look.shown);
    button->setEnabled(look.enabled && hasAction);
    // On the first call the property is not set yet; an unset value differs from false, so it is
    // written even for a control that is not highlighted.
    if (button->property("highlighted") != QVariant(look.highlighted)) {
        button->setProperty("highlighted", look.highlighted);
    }
    const QString style = pillStyle(look.colour, look.highlighted);
    if (button->styleSheet() != style) {
        button->setStyleSheet(style);
    }
    // A look without an icon leaves the button's present icon as it is.
    if (look.icon) {
        setIconOnce(button, *look.icon, look.colour == kBarRed ? kBarRed : Qt::white, 16);
    }
}

// Three selected lanes give " (3)"; no selection gives nothing, so the label stands alone.
QString suffixFor(const QSet<int>& selectedLanes)
{
    return selectedLanes.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(selectedLanes.size());
}

// Pads to two digits: 7 gives "07" and 12 stays "12". A number with three digits is not cut.
QString twoDigits(int lane)
{
    return QStringLiteral("%1").arg(lane, 2, 10, QLatin1Char('0'));
}

} // namespace

// ---- target card ----

TargetCard::TargetCard(const target::DiscoveredDevice& device, QWidget* parent)
    : QWidget(parent)
    , m_device(device)
{
    // The address makes the name distinct, so one card can be found among the others.
    setObjectName(QStringLiteral("targetCard_") + device.ip);
    setFixedWidth(140);
    setCursor(Qt::PointingHandCursor);
    const int lane = TargetLinks::parseLaneNumber(device);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(3);
    auto* top = new QHBoxLayout;
    // Created empty; setState puts the box picture in.
    m_check
        = target::makeLabel(QString(), this, barColours::text, 16, 400, QStringLiteral("targetCardCheck"));
    top->addWidget(m_check);
    top->addStretch(1);
    top->addWidget(
        target::makeLabel(twoDigits(lane), this, kBarOrange, 24, 800, QStringLiteral("targetCardNumber")));
    layout->addLayout(top);
    layout->addWidget(target::makeLabel(QStringLiteral("LANE %1").arg(lane), this, barColours::textDim, 11,
        700, QStringLiteral("targetCardLane")));
    m_badge = new target::ConnectionModeBadge(device.ip, target::targetAltLabel(device), false, this);
    layout->addWidget(m_badge, 0, Qt::AlignLeft);
    m_notAnswering = target::makeLabel(
        QStringLiteral("NOT ANSWERING"), this, kBarRed, 10, 800, QStringLiteral("targetCardNotAnswering"));
    m_notAnswering->hide();
    layout->addWidget(m_notAnswering);
    m_connect = target::makeFilledButton(
        QStringLiteral("CONNECT"), this, kBarGreen, QStringLiteral("targetCardConnect"));
    layout->addWidget(m_connect);
    connect(m_connect, &QPushButton::clicked, this, &TargetCard::connectRequested);
    // Gives the box its first picture; the bar sets the real state right after it has built the
    // cards.
    setState(false, true);
}

// Takes over selection, connect permission and whether the target answers. The button is enabled
// by connectEnabled alone, so a target that did not answer the last scan can still be tried.
void TargetCard::setState(bool selected, bool connectEnabled, bool answering)
{
    // Asked again on every refresh of the bar: only a change repaints.
    const bool changed = selected != m_selected;
    // Stored after the comparison above, which needs the old value.
    m_selected = selected;
    // The kit's ticked or empty box in the card's text colour: the range machine's fonts draw the ballot
    // box characters in colour or as empty boxes.
    const shell::KitIcon box = selected ? shell::KitIcon::checkBox : shell::KitIcon::checkBoxEmpty;
    m_check->setProperty("sign", static_cast<int>(box));
    m_check->setPixmap(shell::kitIcon(box, barColours::text, 18).pixmap(18, 18));
    m_connect->setEnabled(connectEnabled);
    // The note, the button's words and its tooltip change together and only when the answer
    // changes.
    if (answering != m_answering) {
        m_answering = answering;
        m_notAnswering->setVisible(!answering);
        m_connect->setText(answering ? QStringLiteral("CONNECT") : QStringLiteral("TRY CONNECT"));
        m_connect->setToolTip(answering
                ? QString()
                : QStringLiteral("It did not answer the last scan: this tries to connect to it once more"));
    }
    // Of these values paintEvent uses only the selection, so only that needs the card itself
    // redrawn; the child widgets repaint themselves.
    if (changed) {
        update();
    }
}

// Draws the card's face and frame by hand, as both depend on the selection.
void TargetCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    // The outline is drawn half outside the path. With the selected pen of 2 pixels that is 1
    // pixel, which this inset keeps inside the widget.
    box.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
    QColor fill = m_selected ? kBarOrange : barColours::darkCard;
    // Selected, the orange is a light tint of 45 out of 255, so the text stays readable; otherwise
    // the dark fill is opaque.
    fill.setAlpha(m_selected ? 45 : 255);
    painter.fillPath(box, fill);
    painter.setPen(QPen(m_selected ? kBarOrange : barColours::grey.darker(180), m_selected ? 2 : 1));
    painter.drawPath(box);
}

// Toggles on release, not on press, so moving the pointer off the card before letting go leaves
// the selection alone. Clicks on the CONNECT button are handled by the button and do not reach
// this.
void TargetCard::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        Q_EMIT toggled();
    }
    QWidget::mouseReleaseEvent(event);
}

// ---- bar ----

TargetControlsBar::TargetControlsBar(TargetControlsParts parts, QWidget* parent)
    : QWidget(parent)
    , m_parts(std::move(parts))
{
    // The controller is dereferenced from here on and must be given; the scan and the manual entry
    // may be null.
    Q_ASSERT(m_parts.controller != nullptr);
    setObjectName(QStringLiteral("targetControlsBar"));
    // Without one from the caller the bar makes its own over the system keychain and keeps it in
    // m_ownManualEntry, as the actions are given a reference only.
    if (m_parts.manualEntry == nullptr) {
        m_ownManualEntry = target::ManualEntryPassword::overSystemKeychain();
    }
    target::ManualEntryPassword& manualEntry
        = m_parts.manualEntry != nullptr ? *m_parts.manualEntry : *m_ownManualEntry;
    m_actions = new TargetActions(*m_parts.controller, m_parts.scan, manualEntry, m_parts.timing, this);

    // The actions call the view back later, possibly after a wait, so each callback tests this
    // guard before using the bar.
    QPointer<TargetControlsBar> self(this);
    TargetActionsView view;
    view.isShown = [self] { return !self.isNull(); };
    view.notice = [self](const QString& text, NoticeTone tone, int durationMs) {
        if (self) {
            self->notice(text, tone, durationMs);
        }
    };
    view.showConnectionFailure = [self](const QString& text) {
        if (self) {
            // Not awaited: the dialog stays open on its own while the action goes on.
            showConnectionFailedDialog(self, text);
        }
    };
    view.confirmClear = [self]() -> QCoro::Task<bool> {
        if (!self) {
            // The caller awaits a task in either case, so a bar that is gone answers with one that
            // yields false and nothing is cleared. The lambda captures nothing, so the coroutine
            // does not depend on it staying alive.
            return []() -> QCoro::Task<bool> { co_return false; }();
        }
        return showClearSavedShotsDialog(self);
    };
    // A host without this callback counts as having no selection, as with the target addresses
    // below.
    view.selectedLanes = [self] {
        return self && self->m_parts.host.selectedLanes ? self->m_parts.host.selectedLanes() : QSet<int>();
    };
    view.selectedTargetIps = [self] {
        return self && self->m_parts.host.selectedTargetIps ? self->m_parts.host.selectedTargetIps()
                                                            : QSet<QString>();
    };
    view.clearSelectedTargetIps = [self] {
        if (self && self->m_parts.host.clearSelectedTargetIps) {
            self->m_parts.host.clearSelectedTargetIps();
        }
    };
    m_actions->setView(std::move(view));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(6);

    auto* header = new QHBoxLayout;
    m_chevron = new QPushButton(this);
    m_chevron->setObjectName(QStringLiteral("availableTargetsChevron"));
    m_chevron->setFlat(true);
    m_chevron->setFixedSize(24, 24);
    header->addWidget(m_chevron);
    header->addWidget(
        new target::ConnectionIconView(target::ConnectionIcon::radar, barColours::textDim, 18, this));
    m_title = target::makeLabel(
        QString(), this, barColours::text, 13, 800, QStringLiteral("targetControlsTitle"));
    header->addWidget(m_title);
    m_count
        = target::makeLabel(QString(), this, kBarOrange, 12, 800, QStringLiteral("availableTargetsCount"));
    header->addWidget(m_count);
    header->addStretch(1);
    m_selectAllTargets
        = target::makeTextButton(QString(), this, kBarAccent, QStringLiteral("selectAllTargetsButton"));
    header->addWidget(m_selectAllTargets);
    layout->addLayout(header);

    // The strip can be wider than the window. It scrolls sideways only, at a fixed height, so the
    // bar does not grow with the number of controls.
    auto* rowArea = new QScrollArea(this);
    rowArea->setObjectName(QStringLiteral("targetControlsRow"));
    rowArea->setFrameShape(QFrame::NoFrame);
    rowArea->setWidgetResizable(true);
    rowArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rowArea->setFixedHeight(44);
    auto* rowHost = new QWidget(rowArea);
    auto* row = new QHBoxLayout(rowHost);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    rowArea->setWidget(rowHost);
    layout->addWidget(rowArea);

    // The order here is the order on the strip. The names are also the keys of m_controls: the
    // connections below and the refresh look the buttons up by the same words, so a name used
    // there must stand in this list.
    const QStringList names { QStringLiteral("connectAllButton"), QStringLiteral("selectAllLanesButton"),
        QStringLiteral("testLedButton"), QStringLiteral("testPaperButton"),
        QStringLiteral("brightnessButton"), QStringLiteral("motorSettingsButton"),
        QStringLiteral("zoomButton"), QStringLiteral("quickStartAllButton"), QStringLiteral("pauseAllButton"),
        QStringLiteral("resumeAllButton"), QStringLiteral("skipSightAllButton"),
        QStringLiteral("stopAllButton"), QStringLiteral("clearShotsButton"),
        QStringLiteral("addManualButton"), QStringLiteral("scanButton") };
    for (const QString& name : names) {
        auto* button = new QPushButton(rowHost);
        button->setObjectName(name);
        row->addWidget(button);
        m_controls.insert(name, button);
    }
    row->addStretch(1);

    m_cardArea = new QScrollArea(this);
    m_cardArea->setObjectName(QStringLiteral("availableTargetsList"));
    m_cardArea->setFrameShape(QFrame::NoFrame);
    m_cardArea->setWidgetResizable(true);
    m_cardArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_cardHost = new QWidget(m_cardArea);
    m_cardRow = new QHBoxLayout(m_cardHost);
    m_cardRow->setContentsMargins(0, 0, 0, 0);
    m_cardRow->setSpacing(8);
    // This stretch stays the last item of the row and holds the cards to the left; rebuildCards
    // inserts in front of it.
    m_cardRow->addStretch(1);
    m_cardArea->setWidget(m_cardHost);
    layout->addWidget(m_cardArea);

    // Every press reads the state at that moment; nothing is captured from a build.
    connect(m_chevron, &QPushButton::clicked, this, [this] {
        if (m_parts.host.toggleAvailableTargetsExpanded) {
            m_parts.host.toggleAvailableTargetsExpanded();
        }
        // The host has changed its own state and sends the bar no signal of it here, so the bar
        // reads it back at once.
        refresh();
    });
    connect(m_selectAllTargets, &QPushButton::clicked, this, [this] {
        if (m_parts.host.toggleSelectAllTargets) {
            m_parts.host.toggleSelectAllTargets(m_actions->availableTargets());
        }
        refresh();
    });
    // Connects a control by its name; with the bar as context the connection ends when the bar
    // does.
    const auto on = [this](const char* name, std::function<void()> action) {
        connect(m_controls.value(QString::fromLatin1(name)), &QPushButton::clicked, this, std::move(action));
    };
    // Takes a pointer to the member instead of the callback itself, which is looked up in
    // m_parts.host at the press. A host put in later by setHost is therefore used without
    // connecting again, and an empty callback does nothing.
    const auto hostCall = [this](std::function<void()> TargetControlsHost::*member) {
        return [this, member] {
            if (const std::function<void()>& call = m_parts.host.*member) {
                call();
            }
        };
    };
    on("connectAllButton", [this] { m_actions->connectTargets(m_actions->availableTargets()); });
    on("selectAllLanesButton", hostCall(&TargetControlsHost::toggleSelectAllLanes));
    on("testLedButton", [this] { runLedTest(); });
    on("testPaperButton", [this] { runPaperTest(); });
    on("brightnessButton", [this] {
        // Read at the press, so the dialog gets the selection as it is now and not as it was at
        // the last refresh.
        const QSet<int> selected = m_parts.host.selectedLanes ? m_parts.host.selectedLanes() : QSet<int>();
        openLaneBrightness(this, *m_parts.controller, testRunner().targets(), selected);
    });
    on("motorSettingsButton",
        [this] { openLaneMotorSettings(this, *m_parts.controller, testRunner().targets()); });
    on("zoomButton", hostCall(&TargetControlsHost::toggleAutoZoom));
    on("quickStartAllButton", hostCall(&TargetControlsHost::quickStartTargetLanes));
    on("pauseAllButton", hostCall(&TargetControlsHost::pauseTargetLanes));
    on("resumeAllButton", hostCall(&TargetControlsHost::resumeTargetLanes));
    on("skipSightAllButton", hostCall(&TargetControlsHost::skipSightingTargetLanes));
    on("stopAllButton", hostCall(&TargetControlsHost::stopTargetLanes));
    on("clearShotsButton", [this] { m_actions->clearSavedShots(); });
    on("addManualButton", [this] { openManualEntry(); });
    on("scanButton", [this] {
        // Tested again at the press: a scan may have begun since the refresh that last enabled the
        // button.
        if (m_parts.scan && !m_parts.scan->isScanning()) {
            m_parts.scan->startScan();
        }
    });

    connect(m_actions, &TargetActions::changed, this, &TargetControlsBar::scheduleRefresh);
    // Lane changes that leave the counts alone, such as shots, come through this call with its 250
    // ms, which spares the bar a redraw for each of them.
    m_laneRefresh = new CoalescedCall(
        std::chrono::milliseconds(250), [this] { scheduleRefresh(); }, this);
    connect(&m_parts.controller->lanes(), &LaneManager::changed, this, [this] {
        // The three counts tell an urgent change from a frequent one. When a lane connects and the
        // counts go from 4, 2, 1 to 4, 3, 1, the refresh is queued for the next turn; with equal
        // counts it takes the slower way.
        LaneManager& lanes = m_parts.controller->lanes();
        const std::array<int, 3> counts { lanes.laneCount(), lanes.connectedLaneCount().value(),
            lanes.activeLaneCount().value() };
        if (counts != m_laneCounts) {
            m_laneCounts = counts;
            scheduleRefresh();
        } else {
            m_laneRefresh->request();
        }
    });
    connect(m_parts.controller, &ControllerService::changed, this, &TargetControlsBar::scheduleRefresh);
    // Without a scan there is nothing to listen to; the refresh then shows the Scan button
    // disabled.
    if (m_parts.scan) {
        connect(
            m_parts.scan, &target::NetworkScan::devicesChanged, this, &TargetControlsBar::scheduleRefresh);
        connect(m_parts.scan, &target::NetworkScan::statusChanged, this, &TargetControlsBar::scheduleRefresh);
    }
    // Gives the controls their first words and states; until here they are bare buttons.
    refresh();
}

TargetControlsBar::~TargetControlsBar() = default;

// Replaces all host callbacks at once and redraws immediately, since the new host may report other
// selections.
void TargetControlsBar::setHost(TargetControlsHost host)
{
    m_parts.host = std::move(host);
    refresh();
}

// Queues a refresh with a zero timer, which runs when control is back in the event loop.
void TargetControlsBar::scheduleRefresh()
{
    // Many lane changes in one turn (a burst of shots) make one redraw.
    if (m_refreshQueued) {
        return;
    }
    m_refreshQueued = true;
    QTimer::singleShot(0, this, [this] {
        // A direct refresh in the meantime has lowered the flag and already shown the changes, so
        // this queued one is dropped.
        if (m_refreshQueued) {
            refresh();
        }
    });
}

// Reads the whole state once and sets the header, the controls and the cards from it. It can be
// called directly after a press or through scheduleRefresh.
void TargetControlsBar::refresh()
{
    // Lowered first, so a change signalled while this runs can queue another refresh instead of
    // being lost.
    m_refreshQueued = false;
    const TargetControlsHost& host = m_parts.host;
    const QList<target::DiscoveredDevice> available = m_actions->availableTargets();
    const bool practice = m_actions->isPracticeMode();
    const bool anyConnected = m_actions->anyConnected();
    const QSet<int> selectedLanes = host.selectedLanes ? host.selectedLanes() : QSet<int>();
    const QString suffix = suffixFor(selectedLanes);
    const QSet<QString> selectedIps = m_actions->selectedTargetIps();
    // A host that does not say counts as expanded, and further down as having auto zoom on.
    const bool expanded = host.availableTargetsExpanded ? host.availableTargetsExpanded() : true;
    const bool hasAvailable = !available.isEmpty();

    bool canPause = false;
    bool canResume = false;
    bool inSighting = false;
    // The lanes are looked through only in practice mode, because the three results are used only
    // for controls shown there. One lane is enough for each: with lane 1 running and lane 2
    // paused, both Pause All and Resume All appear.
    if (practice) {
        m_actions->forEachTargetLane([&](const LaneState& lane) {
            canPause = canPause || (lane.isSessionActive && !lane.isPaused);
            canResume = canResume || lane.isPaused;
            inSighting = inSighting || (lane.isSessionActive && lane.phase == training::MatchPhase::sighting);
        });
    }

    m_chevron->setVisible(hasAvailable);
    setIconOnce(m_chevron,
        expanded ? shell::KitIcon::expandMore : shell::KitIcon::chevronRight,
        barColours::text, 18);
    m_title->setText(hasAvailable ? QStringLiteral("AVAILABLE TARGETS") : QStringLiteral("TARGET CONTROLS"));
    m_count->setVisible(hasAvailable);
    m_count->setText(QString::number(available.size()));
    m_selectAllTargets->setVisible(hasAvailable);
    m_selectAllTargets->setEnabled(bool(host.toggleSelectAllTargets));
    m_chevron->setEnabled(bool(host.toggleAvailableTargetsExpanded));
    // Compares the numbers only: 3 selected of 3 available reads "Deselect All", 2 of 3 "Select
    // All". With nothing available the button is hidden, so equal zeros do not show.
    m_selectAllTargets->setText(selectedIps.size() == available.size() ? QStringLiteral("Deselect All")
                                                                       : QStringLiteral("Select All"));

    const bool autoZoom = host.autoZoom ? host.autoZoom() : true;
    const bool scanning = m_parts.scan && m_parts.scan->isScanning();
    // Each control its own sign: two alike would leave the officer reading labels along the strip.
    using Icon = shell::KitIcon;
    // Each entry gives the label, shown, enabled, colour, highlight and icon in that order. The
    // last argument says whether a press can do anything: for host controls it is whether the
    // callback is set, and for Scan whether there is a scan. A control is enabled only when both
    // its look and that argument allow it.
    const auto set = [this](const char* name, const ControlLook& look, bool hasAction) {
        applyLook(m_controls.value(QString::fromLatin1(name)), look, hasAction);
    };
    set("connectAllButton",
        { selectedIps.isEmpty() ? QStringLiteral("Connect All")
                                : QStringLiteral("Connect (%1)").arg(selectedIps.size()),
            true, hasAvailable, kBarGreen, false, Icon::addCircle },
        true);
    set("selectAllLanesButton",
        { selectedLanes.isEmpty() ? QStringLiteral("Select All")
                                  : QStringLiteral("Clear (%1)").arg(selectedLanes.size()),
            anyConnected, true, kBarAccent, false, Icon::checklist },
        bool(host.toggleSelectAllLanes));
    set("testLedButton",
        { QStringLiteral("Test LED") + suffix, true, anyConnected, kBarAccent, false, Icon::lightbulb }, true);
    set("testPaperButton",
        { QStringLiteral("Test Paper") + suffix, true, anyConnected, kBarAccent, false, Icon::page }, true);
    set("brightnessButton",
        { QStringLiteral("Brightness") + suffix, true, anyConnected, kBarAccent, false, Icon::stars }, true);
    set("motorSettingsButton",
        { QStringLiteral("Motor Settings") + suffix, true, anyConnected, kBarAccent, false, Icon::tools },
        true);
    set("zoomButton",
        { autoZoom ? QStringLiteral("Auto Zoom") : QStringLiteral("Manual Zoom"), true, true,
            autoZoom ? kBarAccent : barColours::grey, autoZoom, autoZoom ? Icon::plus : Icon::frameSize },
        bool(host.toggleAutoZoom));
    set("quickStartAllButton",
        { QStringLiteral("Quick Start All"), anyConnected && practice, true, kBarGreen, false, Icon::send },
        bool(host.quickStartTargetLanes));
    set("pauseAllButton",
        { QStringLiteral("Pause All") + suffix, practice && canPause, true, kBarOrange, false, Icon::power },
        bool(host.pauseTargetLanes));
    set("resumeAllButton",
        { QStringLiteral("Resume All") + suffix, practice && canResume, true, kBarGreen, false,
            Icon::play },
        bool(host.resumeTargetLanes));
    set("skipSightAllButton",
        { QStringLiteral("Skip Sight All"), practice && inSighting, true, kBarAccent, false,
            Icon::arrowRight },
        bool(host.skipSightingTargetLanes));
    set("stopAllButton",
        { QStringLiteral("Stop All") + suffix, anyConnected && practice, true, kBarRed, false, Icon::close },
        bool(host.stopTargetLanes));
    set("clearShotsButton",
        { QStringLiteral("Clear Shots"), anyConnected && practice, true, kBarRed, false, Icon::bin },
        true);
    set("addManualButton", { QStringLiteral("Add Manual"), true, true, kBarAccent, false, Icon::pencil }, true);
    set("scanButton",
        { scanning ? QStringLiteral("Scanning...") : QStringLiteral("Scan"), true, !scanning, kBarAccent,
            false, scanning ? Icon::hourglass : Icon::search },
        m_parts.scan != nullptr);

    // Folding the list hides the cards but does not stop them being kept up to date below.
    m_cardArea->setVisible(expanded && hasAvailable);
    rebuildCards(available);
    // Must follow rebuildCards, because new cards start unselected and get their state only here.
    for (TargetCard* card : std::as_const(m_cards)) {
        // One connect in progress disables the button on every card. Without a scan there is
        // nothing to say that a target is silent, so it counts as answering.
        card->setState(selectedIps.contains(card->device().ip), !m_actions->connectInProgress(),
            m_parts.scan == nullptr || m_parts.scan->isAnswering(card->device()));
    }
}

// Makes one card per available target, in the order of the list. Refreshes are frequent, so
// unchanged targets keep their cards; a card replaced under the pointer would also lose a click
// between press and release.
void TargetControlsBar::rebuildCards(const QList<target::DiscoveredDevice>& available)
{
    QStringList keys;
    keys.reserve(available.size());
    for (const target::DiscoveredDevice& device : available) {
        // The key holds what should bring a new card: the device's own key, its name and both
        // addresses. Missing values count as empty, so a device with key "a" and nothing else
        // gives "a|||". Selection and answering are left out, as setState handles them.
        keys.append(device.key() + QLatin1Char('|') + device.name.value_or(QString()) + QLatin1Char('|')
            + device.staIp.value_or(QString()) + QLatin1Char('|') + device.ethIp.value_or(QString()));
    }
    if (keys == m_cardKeys) {
        return;
    }
    m_cardKeys = keys;
    // Deleting a card also takes it out of the row's layout, and the list is cleared so that no
    // deleted card stays in it.
    qDeleteAll(m_cards);
    m_cards.clear();
    for (const target::DiscoveredDevice& device : available) {
        auto* card = new TargetCard(device, m_cardHost);
        // The stretch is the last item. With no cards the count is 1 and the first goes to index
        // 0, the second to index 1, so the order is kept and the stretch stays at the end.
        m_cardRow->insertWidget(m_cardRow->count() - 1, card);
        m_cards.append(card);
        // Copied for the press, which comes long after the loop's reference has ended; the connect
        // handler holds its own copy of the device for the same reason.
        const QString address = device.ip;
        connect(card, &TargetCard::toggled, this, [this, address] {
            if (m_parts.host.toggleTargetSelection) {
                m_parts.host.toggleTargetSelection(address);
            }
            refresh();
        });
        connect(
            card, &TargetCard::connectRequested, this, [this, device] { m_actions->connectTarget(device); });
    }
    // As tall as a card and the side scroll bar: the area does not scroll up and down, so a lower
    // height would cut off the cards' CONNECT buttons.
    int cardHeight = 0;
    // The tallest card counts, as cards can differ in height. With no cards only the scroll bar's
    // height remains, and the area is hidden then anyway.
    for (TargetCard* card : std::as_const(m_cards)) {
        cardHeight = std::max(cardHeight, card->sizeHint().height());
    }
    m_cardArea->setFixedHeight(cardHeight + m_cardArea->horizontalScrollBar()->sizeHint().height());
}

// Looks the messenger up from the bar at the time of the notice; where there is none, the notice
// is dropped.
void TargetControlsBar::notice(const QString& text, NoticeTone tone, int durationMs)
{
    if (shell::SnackBarMessenger* messenger = shell::SnackBarMessenger::of(this)) {
        messenger->showSnackBar(text, noticeToneColour(tone), durationMs);
    }
}

// Makes a runner anew for each use. It asks for the target lanes through a guarded pointer and
// gets an empty list once the actions are gone.
TargetTestRunner TargetControlsBar::testRunner() const
{
    QPointer<TargetActions> actions(m_actions);
    return TargetTestRunner(
        *m_parts.controller, [actions] { return actions ? actions->targetLanes() : QList<LaneState>(); },
        true, m_parts.testTiming);
}

// What a test needs from the screen: a widget, a place for notices and the question before
// disturbing a running session. With the bar gone, notices are dropped and the question is
// answered with no, so no test runs over a live session unasked.
TestRunnerView TargetControlsBar::testView()
{
    QPointer<TargetControlsBar> self(this);
    TestRunnerView view;
    view.screen = this;
    view.notice = [self](const QString& text, NoticeTone tone, int durationMs) {
        if (self) {
            self->notice(text, tone, durationMs);
        }
    };
    view.confirmLive = [self](LiveSessionPrompt prompt) -> QCoro::Task<bool> {
        if (!self) {
            return []() -> QCoro::Task<bool> { co_return false; }();
        }
        return showLiveSessionDialog(self, std::move(prompt));
    };
    return view;
}

QCoro::Task<> TargetControlsBar::runLedTest()
{
    return testRunner().ledTest(testView());
}

QCoro::Task<> TargetControlsBar::runPaperTest()
{
    return testRunner().paperTest(testView());
}

// Adds a target by hand in four steps: is a password set, ask for it, check it, then open the
// dialog for address and name. The bar can go during each wait, so the guard is tested before the
// next step touches it.
QCoro::Task<> TargetControlsBar::openManualEntry()
{
    QPointer<TargetControlsBar> self(this);
    // Without a password nothing could ever match: say where one is set instead of asking.
    const bool passwordSet = co_await m_actions->manualEntryPasswordIsSet();
    if (!self) {
        co_return;
    }
    if (!passwordSet) {
        notice(target::ManualEntryPassword::notSetText(), NoticeTone::failure, 4000);
        co_return;
    }
    const std::optional<QString> typed = co_await target::showAdvancedAccessDialog(
        this, QStringLiteral("Enter password for manual device entry"));
    // Closing the password dialog ends the entry without a notice.
    if (!self || !typed) {
        co_return;
    }
    const TargetActions::ManualEntryAnswer answer = co_await m_actions->checkManualEntryPassword(*typed);
    if (!self) {
        co_return;
    }
    // A refusal brings its own text from the check, while a wrong password gets a fixed one. Only
    // acceptance leaves the switch and reaches the add dialog.
    switch (answer.outcome) {
    case TargetActions::ManualEntryOutcome::refused:
        notice(answer.refusal, NoticeTone::failure, 4000);
        co_return;
    case TargetActions::ManualEntryOutcome::incorrect:
        notice(QStringLiteral("Incorrect password"), NoticeTone::failure, 4000);
        co_return;
    case TargetActions::ManualEntryOutcome::accepted:
        break;
    }
    // The dialog's callback uses the actions through their own guard, as it may be called when the
    // bar and its actions no longer exist.
    QPointer<TargetActions> actions(m_actions);
    co_await target::showAddDeviceDialog(this, [actions](const QString& address, const QString& name) {
        if (actions) {
            actions->addManualTarget(address, name);
        }
    });
}

// Puts a bar into the slot, below whatever its vertical layout already holds. The slot is the
// parent and owns the bar; the returned pointer is for use only.
TargetControlsBar* fillTargetControlsSlot(QWidget* slot, TargetControlsParts parts)
{
    auto* layout = qobject_cast<QVBoxLayout*>(slot->layout());
    if (layout == nullptr) {
        // A widget takes a new layout only when it has none, so one of another kind must be
        // deleted first. Deleting a null layout does nothing.
        delete slot->layout();
        layout = new QVBoxLayout(slot);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    auto* bar = new TargetControlsBar(std::move(parts), slot);
    layout->addWidget(bar);
    return bar;
}

} // namespace tarvex::range

#include "moc_target_controls_bar.cpp"
