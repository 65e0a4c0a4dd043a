/*
 * Runs the TV role from setup to picture. setState() swaps between the setup screen, the view
 * chooser, the rotation editor and the display, and connectTv() makes the link to the controller
 * and waits for its confirmation. The link's signals are stored in members first, and refresh()
 * then has rebuildDisplay() hand those members to the view of the current role, so messages that
 * arrive before the display is shown are not lost. A playlist, while set, overrides the link's
 * role in shownRole(). Callbacks and timers check onScreen() or a QPointer first, since they can
 * fire after the screen has been left.
 */
#include "tv/ui/tv_main.h"

#include "display_protocol/tv_board_messages.h"
#include "shell/ui/bundled_fonts.h"
#include "shell/ui/icon_kit.h"

#include "lane_display/ui/lane_ui_kit.h"
#include "platform/debug_log.h"
#include "shell/ui/bundled_fonts.h"
#include "shell/ui/mode_selection_screen.h"
#include "shell/ui/navigator.h"
#include "shell/ui/not_available_page.h"
#include "shell/ui/role_screens.h"
#include "shell/ui/settings_access.h"
#include "shell/ui/shell_routes.h"
#include "shell/ui/snack_bar_messenger.h"
#include "shell/ui/training_door.h"
#include "tv/ui/custom_rotation_editor.h"
#include "tv/ui/tv_finals_board.h"
#include "tv/ui/tv_lane_grid_view.h"
#include "tv/ui/tv_link_widgets.h"
#include "tv/ui/tv_operations_view.h"
#include "tv/ui/tv_setup_screen.h"
#include "tv/ui/tv_single_lane_view.h"
#include "tv/ui/tv_top8_view.h"
#include "tv/ui/tv_ui_kit.h"
#include "tv/ui/tv_view_chooser.h"

#include <QCoroTimer>
#include <QDateTime>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QToolButton>

#include <chrono>

namespace tarvex::tv
{

namespace
{

// The chooser's card text is preferred, so a page carries the same title as the card. A role
// without a card falls back to its protocol name.
QString tvViewTitle(display_protocol::TvDisplayRole role)
{
    for (const TvChooserCardText& entry : tvChooserCards()) {
        if (entry.role == role) {
            return entry.title;
        }
    }
    return display_protocol::tvDisplayRoleName(role);
}

bool sameTimer(const std::optional<display_protocol::TvTimerUpdate>& a,
    const std::optional<display_protocol::TvTimerUpdate>& b)
{
    if (a.has_value() != b.has_value()) {
        return false;
    }
    // Past the first test both are set or both are empty, so an empty a means two empty timers,
    // which count as equal.
    return !a
        || (a->elapsed == b->elapsed && a->isPaused == b->isPaused && a->duration == b->duration
            && a->phase == b->phase);
}

// The TV main screen keeps its own count of socket connections: a link that drops and comes back
// is a new connection for the champion hold.
const char* const kTvConnectionProperty = "tvConnectionSerial";

const QColor kTvGearInk(255, 255, 255, 128);
constexpr int kTvGearSign = 20;

} // namespace

// The display widget is built once and stays in the stack for the screen's whole life, while the
// other screens are made and dropped by setState(). The timers must be wired before the closing
// setState() puts up the first screen.
TvMain::TvMain(TvMainSettings settings, QWidget* parent)
    : QWidget(parent)
    , m_settings(std::move(settings))
    , m_preferences(std::make_unique<PreferenceStore>(m_settings.preferencesPath))
{
    shell::registerEmojiFont();
    setObjectName(QStringLiteral("tv_main"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#tv_main { background: #0D1117; }"));
    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);

    m_display = new QWidget(this);
    m_display->setObjectName(QStringLiteral("tv_display"));
    m_views = new QStackedLayout(m_display);
    m_views->setContentsMargins(0, 0, 0, 0);
    // The banner and the gear are children of the display but not part of m_views, so no layout
    // places them. placeOverlays() sets their position and stacking by hand.
    m_bannerLabel = tvLabel(
        QString(), Qt::white, tvTextFont(48, QFont::Bold), QStringLiteral("tv_relay_banner"), m_display);
    m_bannerLabel->setAlignment(Qt::AlignCenter);
    tvSetExtra(m_bannerLabel, QStringLiteral("background: rgba(0,0,0,0.7);"));
    m_bannerLabel->hide();
    m_gear = new QToolButton(m_display);
    m_gear->setObjectName(QStringLiteral("tv_gear_button"));
    // The kit's painted gear in the half-white the sign was drawn in: a text glyph took the
    // font's own weight and stood off its round face's centre.
    m_gear->setIcon(shell::kitIcon(shell::KitIcon::gear, kTvGearInk, kTvGearSign));
    m_gear->setIconSize(QSize(kTvGearSign, kTvGearSign));
    m_gear->setToolTip(QStringLiteral("Connection settings"));
    m_gear->setStyleSheet(
        QStringLiteral("QToolButton { background: rgba(33,38,45,0.5); border-radius: 18px; }"));
    m_gear->setFixedSize(36, 36);
    connect(m_gear, &QToolButton::clicked, this, [this] { openConnectionSettings(); });
    m_stack->addWidget(m_display);

    // Spans in this class are multiples of secondMs, so one setting scales them together. With
    // 1000, the clock ticks every 1000 ms and the sheet is pruned every 3000 ms.
    m_clockTicker.setInterval(m_settings.secondMs);
    connect(&m_clockTicker, &QTimer::timeout, this, &TvMain::tickTvClock);
    m_clockTicker.start();
    m_holdTimer.setSingleShot(true);
    connect(&m_holdTimer, &QTimer::timeout, this, [this] {
        if (!onScreen()) {
            return;
        }
        // The copy is taken before clearHold(), which empties m_holdStarter. The state that began
        // the hold then becomes the one shown.
        const std::optional<display_protocol::TvFinalsState> starter = m_holdStarter;
        clearHold();
        if (starter) {
            m_finalsShown = starter;
        }
        refresh();
    });
    m_bannerTimer.setSingleShot(true);
    connect(&m_bannerTimer, &QTimer::timeout, this, [this] {
        if (!onScreen()) {
            return;
        }
        m_banner.reset();
        placeOverlays();
    });
    m_stepTimer.setSingleShot(true);
    connect(&m_stepTimer, &QTimer::timeout, this, &TvMain::advanceRotation);
    m_sheetPrune.setInterval(3 * m_settings.secondMs);
    connect(&m_sheetPrune, &QTimer::timeout, this, [this] {
        // The list is set anew only when prune() reports a change, so an unchanged sheet is not
        // redrawn on each round.
        if (m_sheetRegistry.prune(nowMs())) {
            m_sheetList.set(lane_display::listingsFromDiscovered(m_sheetRegistry.controllers()));
        }
    });
    setState(display_protocol::TvState::config);
}

TvMain::~TvMain()
{
    // Set first, so that onScreen() answers false to any callback that fires during the teardown.
    m_leaving = true;
    stopRotation();
    m_clockTicker.stop();
    m_holdTimer.stop();
    m_bannerTimer.stop();
    // The subscriptions are cut before the link is disposed, so a signal sent while it closes
    // cannot reach a screen that is half gone.
    for (const QMetaObject::Connection& c : std::as_const(m_subscriptions)) {
        disconnect(c);
    }
    if (m_link) {
        m_link->tvWsDispose();
    }
    stopSheetDiscovery();
    // A window that is itself being destroyed hides before its children go: it is left alone.
    if (m_fullScreenWindow && !m_windowWasFullScreen && m_fullScreenWindow->isVisible()) {
        m_fullScreenWindow->showNormal();
    }
}

qint64 TvMain::nowMs() const
{
    // A clock given in the settings takes the place of the system time, and the timer arithmetic,
    // discovery ages and remembered connections all follow it.
    return m_settings.nowMs ? m_settings.nowMs() : QDateTime::currentMSecsSinceEpoch();
}

bool TvMain::onScreen() const
{
    return !m_leaving && shell::isOnNavigator(this);
}

void TvMain::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Immersive: the whole window is the TV picture while the role is shown.
    if (m_settings.fullScreen && !m_fullScreenWindow && window() != this) {
        m_fullScreenWindow = window();
        m_windowWasFullScreen = window()->isFullScreen();
        window()->showFullScreen();
    }
}

void TvMain::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeOverlays();
}

QWidget* TvMain::currentScreen() const
{
    return m_stack->currentWidget();
}

TvSetupScreen* TvMain::setupScreen() const
{
    // The cast gives null when another screen is up or none is, so callers must test the result.
    return qobject_cast<TvSetupScreen*>(m_screen.data());
}

TvViewChooser* TvMain::viewChooser() const
{
    return qobject_cast<TvViewChooser*>(m_screen.data());
}

// Asking for the display while it is shown only refreshes it. A request for another state, even
// the current one, drops the old screen and builds a new one, so its unsaved input is gone.
void TvMain::setState(display_protocol::TvState state)
{
    const bool same = state == m_state && (state == display_protocol::TvState::display || m_screen);
    m_state = state;
    if (same && state == display_protocol::TvState::display) {
        rebuildDisplay();
        return;
    }
    if (m_screen) {
        m_screen->hide();
        // The request often comes from a callback of this very screen, such as its button, so the
        // screen must outlive the present call and is deleted later by the event loop.
        m_screen->deleteLater();
        m_screen = nullptr;
    }
    // The callbacks below are stored in the screens and may run late, so they hold a guarded
    // pointer and do nothing once this object is gone.
    QPointer<TvMain> self(this);
    switch (state) {
    case display_protocol::TvState::config: {
        TvSetupInputs inputs;
        inputs.preferences = m_preferences.get();
        inputs.connectTv = [self](const QString& address, display_protocol::TvDisplayRole role, int number) {
            if (self) {
                self->connectTv(address, role, number);
            }
        };
        inputs.leaveTvRole = [self] {
            if (self) {
                self->leaveTvRole();
            }
        };
        inputs.discovery = m_settings.discovery;
        inputs.pruneIntervalMs = 3 * m_settings.secondMs;
        inputs.nowMs = [self] { return self ? self->nowMs() : 0; };
        m_screen = new TvSetupScreen(std::move(inputs), this);
        break;
    }
    case display_protocol::TvState::rolePicker: {
        TvViewChooser::Inputs inputs;
        inputs.client = m_link;
        inputs.backToSetup = [self] {
            if (self) {
                self->backToSetup();
            }
        };
        inputs.leaveTvRole = [self] {
            if (self) {
                self->leaveTvRole();
            }
        };
        inputs.openRotationEditor = [self] {
            if (self) {
                self->openRotationEditor();
            }
        };
        m_screen = new TvViewChooser(std::move(inputs), this);
        break;
    }
    case display_protocol::TvState::playlist: {
        CustomRotationEditor::Inputs inputs;
        inputs.link = m_link;
        inputs.preferences = m_preferences.get();
        inputs.start = [self](const display_protocol::TvPlaylist& playlist) {
            if (self) {
                self->startCustomRotation(playlist);
            }
        };
        inputs.back = [self] {
            if (self) {
                self->backToRoleChooser();
            }
        };
        inputs.snackMs = m_settings.snackMs;
        m_screen = new CustomRotationEditor(std::move(inputs), this);
        break;
    }
    case display_protocol::TvState::display:
        break;
    }
    // The display state makes no screen, so m_screen is null then and the lasting display widget
    // comes to the front, filled at once with what has been received so far.
    if (m_screen) {
        m_stack->addWidget(m_screen);
        m_stack->setCurrentWidget(m_screen);
    } else {
        m_stack->setCurrentWidget(m_display);
        rebuildDisplay();
    }
}

// Replaces the link and then polls it, one pause per round, until it is confirmed or the rounds
// run out. With 10 rounds of 500 ms, for example, it gives up after 5 seconds. The parameters are
// taken by value because the coroutine still uses them after it has been suspended, when the
// caller's own strings may be gone.
QCoro::Task<void> TvMain::connectTv(
    QString address, display_protocol::TvDisplayRole preferredRole, int tvNumber)
{
    QPointer<TvMain> self(this);
    const TvIdentity identity = rememberTvConnection(*m_preferences, address, tvNumber, nowMs());
    // The old link is silenced before it is disposed, so its closing signals cannot change the
    // state that is being set up for the new one.
    for (const QMetaObject::Connection& c : std::as_const(m_subscriptions)) {
        disconnect(c);
    }
    m_subscriptions.clear();
    if (m_link) {
        m_link->tvWsDispose();
        m_link->deleteLater();
    }
    // The hold and the last champion belong to the old link. If they stayed, the first finals
    // state of the new link would be judged against them.
    clearHold();
    m_heldFinals.reset();
    m_lastChampion.reset();

    TvWsClientSettings linkSettings = m_settings.link;
    linkSettings.port = m_settings.controllerPort;
    auto* link = new TvWsClient(identity.tvId, identity.name, tvNumber, linkSettings, this);
    m_link = link;
    // Signals and role are in place before the connection starts, so no early message is missed.
    subscribe(link);
    link->setRole(preferredRole);
    link->tvWsConnectTo(address);
    if (!onScreen()) {
        co_return;
    }
    // Guards this attempt's own link. A second connectTv() puts another object in m_link, and the
    // comparison below then ends this wait.
    QPointer<TvWsClient> mine(link);
    bool confirmed = false;
    for (int round = 0; round < m_settings.handshakeRounds; ++round) {
        const std::chrono::milliseconds pause(m_settings.handshakeRoundMs);
        co_await QCoro::sleepFor(pause);
        // Both the screen and the link may have gone during the pause, so self is tested before a
        // member is touched.
        if (!self || !self->onScreen()) {
            co_return;
        }
        // A later connection or a refused number ends this wait without a word.
        if (!mine || self->m_link != mine || mine->stopped()) {
            co_return;
        }
        if (mine->confirmed()) {
            confirmed = true;
            break;
        }
    }
    if (confirmed) {
        // The controller may have assigned a role during the wait and so already brought up the
        // display. Only a screen still in setup is moved on.
        if (m_state == display_protocol::TvState::config) {
            // The two general roles lead to the chooser. A specific one such as finals goes
            // straight to its picture.
            const bool chooser = preferredRole == display_protocol::TvDisplayRole::auto_
                || preferredRole == display_protocol::TvDisplayRole::leaderboard;
            setState(chooser ? display_protocol::TvState::rolePicker : display_protocol::TvState::display);
        }
        co_return;
    }
    debugPrint(QStringLiteral("[TvMain] Handshake timeout after 5s — going back to config"));
    mine->tvWsDisconnect();
    // Written before setState() builds the setup screen, because that screen is handed the same
    // preferences.
    turnOffTvAutoConnect(*m_preferences);
    if (onScreen()) {
        setState(display_protocol::TvState::config);
        showSnack(QStringLiteral("Could not connect to Controller at %1").arg(address));
    }
}

// Each connection is kept in m_subscriptions so that connectTv() and the destructor can cut them
// all. The lambdas may hold the bare link pointer because Qt drops a connection when its sender is
// destroyed.
void TvMain::subscribe(TvWsClient* link)
{
    link->setProperty(kTvConnectionProperty, 0);
    auto& subs = m_subscriptions;
    // The mutable flag lives on between calls, so only a step from down to up counts. Up, down, up
    // gives 2, however many other changes are signalled in between.
    subs.append(connect(link, &TvWsClient::changed, this, [this, link, wasConnected = false]() mutable {
        if (link->connected() && !wasConnected) {
            link->setProperty(kTvConnectionProperty, link->property(kTvConnectionProperty).toInt() + 1);
        }
        wasConnected = link->connected();
        // The leaderboard is given its inputs again on each link change, but only while it is the
        // view in front.
        if (m_state == display_protocol::TvState::display && m_leaderboard != nullptr
            && m_views->currentWidget() == m_leaderboard) {
            rebuildDisplay();
        }
    }));
    subs.append(connect(
        link, &TvWsClient::onLeaderboard, this, [this](const display_protocol::TvLeaderboardData& data) {
            m_leaderboardData = data;
            // The serial moves with the data only. A clock tick rebuilds the view with the same
            // serial, so the two cases can be told apart.
            ++m_leaderboardSerial;
            // Data without a timer leaves the running clock alone instead of clearing it.
            if (data.timer) {
                setReceivedTimer(data.timer);
            }
            refresh();
        }));
    subs.append(connect(link, &TvWsClient::onGrid, this, [this](const display_protocol::TvGridData& data) {
        m_grid = data;
        if (data.timer) {
            setReceivedTimer(data.timer);
        }
        refresh();
    }));
    subs.append(
        connect(link, &TvWsClient::onLaneFocus, this, [this](const display_protocol::TvLaneFocusData& data) {
            // The data is copied once into a shared constant object, and later rebuilds pass on
            // only the pointer.
            m_laneFocus = std::make_shared<const display_protocol::TvLaneFocusData>(data);
            refresh();
        }));
    subs.append(connect(link, &TvWsClient::onFinals, this,
        [this, link](const display_protocol::TvFinalsState& state) { applyFinalsState(state, link); }));
    // Drops the results, the finals and the hold of the old session. The timer, the competition
    // name and the banner stay, and the serial moves because empty data is a change too.
    subs.append(connect(link, &TvWsClient::onSessionReset, this, [this] {
        m_leaderboardData.reset();
        ++m_leaderboardSerial;
        m_grid.reset();
        m_laneFocus.reset();
        m_finalsShown.reset();
        clearHold();
        m_lastChampion.reset();
        refresh();
    }));
    subs.append(connect(
        link, &TvWsClient::onConfigUpdate, this, [this](const display_protocol::TvConfigUpdate& update) {
            m_competitionName = update.competitionName;
            refresh();
        }));
    subs.append(
        connect(link, &TvWsClient::onTimerUpdate, this, [this](const display_protocol::TvTimerUpdate& timer) {
            setReceivedTimer(timer);
            refresh();
        }));
    subs.append(connect(link, &TvWsClient::onRelayEvent, this, [this](const Json& message) {
        // The link lives as long as this object, so messages still come after the role was left.
        // The check keeps them from changing preferences or screens then.
        if (onScreen()) {
            onRelayEvent(message);
        }
    }));
    subs.append(connect(link, &TvWsClient::onRoleAssigned, this, [this](const TvRoleAssignment& assignment) {
        if (onScreen()) {
            onRoleAssigned(assignment);
        }
    }));
    subs.append(connect(link, &TvWsClient::onNumberAssigned, this, [this](int number) {
        if (onScreen()) {
            m_preferences->setInt(QLatin1String(tv_keys::number), number);
            m_preferences->sync();
        }
    }));
    subs.append(connect(
        link, &TvWsClient::onPlaylistPushed, this, [this](const display_protocol::TvPlaylist& playlist) {
            if (onScreen()) {
                startCustomRotation(playlist);
            }
        }));
    subs.append(
        connect(link, &TvWsClient::onNumberRejected, this, [this](const TvNumberRejection& rejection) {
            if (onScreen()) {
                onNumberRejected(rejection);
            }
        }));
}

// The role is remembered in every case, but the screen changes only for the controller's own order
// or while the chooser waits for an answer. Another assignment that arrives during a rotation
// leaves the rotation running.
void TvMain::onRoleAssigned(const TvRoleAssignment& assignment)
{
    rememberTvRole(*m_preferences, assignment.role, assignment.filter);
    if (assignment.assignedBy == QStringLiteral("controller")
        || m_state == display_protocol::TvState::rolePicker) {
        stopRotation();
        setState(display_protocol::TvState::display);
    }
}

void TvMain::onNumberRejected(const TvNumberRejection& rejection)
{
    // Zero is also the default used when no number is stored, so the refused number is not offered
    // again.
    m_preferences->setInt(QLatin1String(tv_keys::number), 0);
    m_preferences->sync();
    showSnack(QStringLiteral("TV #%1 is taken. Please pick another number.").arg(rejection.requestedNumber));
    if (m_link) {
        m_link->tvWsDisconnect();
    }
    setState(display_protocol::TvState::config);
}

// A completed relay puts up the banner, and a starting one removes it along with the clock.
// Messages that cannot be parsed and other event names change nothing.
void TvMain::onRelayEvent(const Json& message)
{
    const std::optional<display_protocol::TvRelayEvent> event
        = display_protocol::tvRelayEventFromJson(message);
    if (!event) {
        return;
    }
    const QString& name = event->event;
    if (name == QLatin1String("relay_complete")) {
        QString text = QStringLiteral("Relay %1 Complete").arg(event->relay);
        if (m_competitionName && !m_competitionName->isEmpty()) {
            // With the competition name "Cup" and relay 2 the banner reads "Cup — Relay 2
            // Complete". Without a name it begins at "Relay".
            text = *m_competitionName + QStringLiteral(" — ") + text;
        }
        m_banner = text;
        // Starting a running timer begins its time again, so a second banner gets its full span.
        m_bannerTimer.start(m_settings.bannerSeconds * m_settings.secondMs);
        placeOverlays();
    } else if (name == QLatin1String("relay_start")) {
        m_banner.reset();
        m_bannerTimer.stop();
        // All three values go together: tickTvClock() would otherwise count on from the old
        // relay's timer. The clock stays empty until the next timer arrives.
        m_receivedTimer.reset();
        m_receivedAt.reset();
        m_shownTimer.reset();
        placeOverlays();
        refresh();
    }
}

std::optional<QString> TvMain::bannerText() const
{
    // A banner that is still set is reported as absent while another screen covers the display.
    return m_state == display_protocol::TvState::display ? m_banner : std::nullopt;
}

void TvMain::refresh()
{
    if (m_state == display_protocol::TvState::display && onScreen()) {
        rebuildDisplay();
    }
}

// Keeps the received value and its time of arrival as the fixed base for tickTvClock(), and shows
// the value unchanged until a full second has passed.
void TvMain::setReceivedTimer(const std::optional<display_protocol::TvTimerUpdate>& timer)
{
    m_receivedTimer = timer;
    m_receivedAt = nowMs();
    m_shownTimer = timer;
}

void TvMain::tickTvClock()
{
    if (m_state != display_protocol::TvState::display || !m_receivedTimer || !m_receivedAt || !onScreen()) {
        return;
    }
    if (!m_receivedTimer->isPaused) {
        // The time is always worked out from the arrival and not added up tick by tick, so late or
        // lost ticks cause no drift. With 30 received at 10000 ms and a second of 1000 ms, 13400
        // ms gives 3 whole seconds and shows 33. A clock set back gives zero or less and changes
        // nothing.
        const qint64 s = (nowMs() - *m_receivedAt) / m_settings.secondMs;
        if (s <= 0) {
            return;
        }
        display_protocol::TvTimerUpdate shown = *m_receivedTimer;
        shown.elapsed += static_cast<int>(s);
        // A tick within the same second would show the same value, so the rebuild is spared.
        if (m_shownTimer && m_shownTimer->elapsed == shown.elapsed
            && m_shownTimer->isPaused == shown.isPaused) {
            return;
        }
        m_shownTimer = shown;
        rebuildDisplay();
    } else if (!sameTimer(m_shownTimer, m_receivedTimer)) {
        m_shownTimer = m_receivedTimer;
        rebuildDisplay();
    }
}

// Decides whether a new finals state is shown at once or waits behind the champion hold. The state
// now on screen counts as shown here only if it came over the same link and the same connection.
// If it came on connection 1 and the link has since dropped and returned, the count is 2 and the
// old state no longer counts.
void TvMain::applyFinalsState(const display_protocol::TvFinalsState& state, const TvWsClient* from)
{
    const int connection = from != nullptr ? from->property(kTvConnectionProperty).toInt() : 0;
    const bool shownHere = m_finalsShown.has_value() && m_finalsLink == from
        && property(kTvConnectionProperty).toInt() == connection;
    const FinalsHoldDecision decision
        = decideFinalsHold(state, m_hold.has_value(), m_lastChampion.has_value(), shownHere);
    // This screen's property remembers the connection of the last state, under the same key as the
    // link's own count. It may be overwritten only after shownHere has been worked out from the
    // old value.
    setProperty(kTvConnectionProperty, connection);
    m_finalsLink = from;
    switch (decision) {
    case FinalsHoldDecision::showNow:
        clearHold();
        m_finalsShown = state;
        m_lastChampion = state.champion;
        break;
    case FinalsHoldDecision::apply:
        // A running hold is left in place, and rebuildDisplay() goes on showing m_heldFinals until
        // it ends.
        m_finalsShown = state;
        m_lastChampion = state.champion;
        break;
    case FinalsHoldDecision::hold:
        // The picture on screen is frozen and the new state waits in m_holdStarter until the timer
        // fires. The dereference on the next line needs m_finalsShown to be set, so a hold may be
        // decided only when shownHere is true.
        m_heldFinals = m_finalsShown;
        m_hold = finalsHoldFor(*m_heldFinals, state);
        m_holdStarter = state;
        m_lastChampion = state.champion;
        m_holdTimer.start(state.holdSeconds * m_settings.secondMs);
        break;
    }
    refresh();
}

// The timer and the three hold values are cleared as one, so no late timeout can bring back a
// dropped state. The shown finals and the last champion are left to the caller.
void TvMain::clearHold()
{
    m_holdTimer.stop();
    m_hold.reset();
    m_heldFinals.reset();
    m_holdStarter.reset();
}

std::optional<display_protocol::TvDisplayRole> TvMain::shownRole() const
{
    if (m_state != display_protocol::TvState::display) {
        return std::nullopt;
    }
    // A playlist without steps counts as no rotation, which also keeps the modulo below from
    // dividing by zero.
    if (m_playlist && !m_playlist->steps.isEmpty()) {
        const display_protocol::TvDisplayRole view
            = m_playlist->steps.at(m_stepIndex % m_playlist->stepCount()).view;
        // A finals step shows the leaderboard: the board belongs to the finals role alone.
        switch (view) {
        case display_protocol::TvDisplayRole::custom:
        case display_protocol::TvDisplayRole::auto_:
        case display_protocol::TvDisplayRole::finals:
            return display_protocol::TvDisplayRole::leaderboard;
        default:
            return view;
        }
    }
    const display_protocol::TvDisplayRole role
        = m_link ? m_link->role() : display_protocol::TvDisplayRole::leaderboard;
    // These two roles name no picture of their own, so the leaderboard stands in for them, as it
    // does when there is no link.
    return role == display_protocol::TvDisplayRole::custom || role == display_protocol::TvDisplayRole::auto_
        ? display_protocol::TvDisplayRole::leaderboard
        : role;
}

// Hands the stored data to the view of the current role. A view is created on first need and
// afterwards only gets new inputs, so this can run on every message and every tick.
void TvMain::rebuildDisplay()
{
    if (m_state != display_protocol::TvState::display) {
        return;
    }
    QPointer<TvMain> self(this);
    const auto back = [self] {
        if (self) {
            self->backToRoleChooser();
        }
    };
    const auto leave = [self] {
        if (self) {
            self->leaveTvRole();
        }
    };
    const display_protocol::TvDisplayRole role
        = shownRole().value_or(display_protocol::TvDisplayRole::leaderboard);
    if (role == display_protocol::TvDisplayRole::leaderboard) {
        TvLeaderboardView::Inputs inputs;
        inputs.client = m_link;
        inputs.data = m_leaderboardData;
        inputs.timer = m_shownTimer;
        inputs.back = back;
        inputs.mainMenu = leave;
        inputs.dataSerial = m_leaderboardSerial;
        if (m_playlist && !m_playlist->steps.isEmpty()) {
            // The index counts from zero, so the first of three steps is tagged "1/3".
            inputs.rotationTag = QStringLiteral("%1/%2").arg(m_stepIndex + 1).arg(m_playlist->stepCount());
        }
        if (m_leaderboard == nullptr) {
            m_leaderboard = new TvLeaderboardView(std::move(inputs), m_settings.scroll, m_display);
            m_views->addWidget(m_leaderboard);
        } else {
            m_leaderboard->setInputs(std::move(inputs));
        }
        showView(m_leaderboard);
    } else if (role == display_protocol::TvDisplayRole::finals) {
        TvFinalsBoard::Inputs inputs;
        inputs.client = m_link;
        // During a hold the frozen state is passed on, even if m_finalsShown has moved on in the
        // meantime.
        inputs.state = m_hold ? m_heldFinals : m_finalsShown;
        inputs.hold = m_hold;
        inputs.back = back;
        inputs.mainMenu = leave;
        if (m_finals == nullptr) {
            m_finals = new TvFinalsBoard(std::move(inputs), m_display);
            m_views->addWidget(m_finals);
        } else {
            m_finals->setInputs(std::move(inputs));
        }
        showView(m_finals);
    } else if (role == display_protocol::TvDisplayRole::singleLane) {
        TvSingleLaneView::Inputs inputs { m_link, m_laneFocus, back, leave };
        // Until the lane's own data comes, the row of the lane the role or the step names.
        const bool step = m_playlist && !m_playlist->steps.isEmpty();
        // In a rotation the step's own setting names the lane, and otherwise the filter of the
        // link's role does.
        const std::optional<Json> filter = step
            ? m_playlist->steps.at(m_stepIndex % m_playlist->stepCount()).config
            : (m_link ? m_link->filter() : std::nullopt);
        const std::optional<int> lane = tvFilterLane(filter);
        if (!inputs.data && lane && m_grid) {
            if (std::optional<display_protocol::TvLaneFocusData> row = tvLaneFocusFromGrid(*m_grid, *lane)) {
                inputs.data = std::make_shared<const display_protocol::TvLaneFocusData>(std::move(*row));
            }
        }
        if (m_singleLane == nullptr) {
            m_singleLane = new TvSingleLaneView(std::move(inputs), m_display);
            m_views->addWidget(m_singleLane);
        } else {
            m_singleLane->setInputs(std::move(inputs));
        }
        showView(m_singleLane);
    } else if (role == display_protocol::TvDisplayRole::operations) {
        TvOperationsView::Inputs inputs { m_link, back };
        if (m_operations == nullptr) {
            m_operations = new TvOperationsView(std::move(inputs), m_display);
            m_views->addWidget(m_operations);
        } else {
            m_operations->setInputs(std::move(inputs));
        }
        showView(m_operations);
    } else if (role == display_protocol::TvDisplayRole::top8) {
        showTop8(back, leave);
    } else if (role == display_protocol::TvDisplayRole::multiLane
        || role == display_protocol::TvDisplayRole::laneGroup) {
        showLaneGrid(role == display_protocol::TvDisplayRole::laneGroup, back, leave);
    } else {
        showView(notAvailableView(role));
    }
    // The lane view and its focus trend end with the role.
    if (role != display_protocol::TvDisplayRole::singleLane && m_singleLane != nullptr) {
        // By now another view is in front, so the lane view can go. The pointer is cleared at
        // once, and the next single lane role builds a new one.
        m_singleLane->deleteLater();
        m_singleLane = nullptr;
    }
    // A view created just now lies above its older siblings, so the banner and the gear must be
    // raised again.
    placeOverlays();
}

void TvMain::showTop8(const std::function<void()>& back, const std::function<void()>& leave)
{
    TvTop8View::Inputs inputs;
    inputs.client = m_link;
    // Uses the same received leaderboard data as the leaderboard view, so no separate message is
    // needed for it.
    inputs.data = m_leaderboardData;
    inputs.timer = m_shownTimer;
    inputs.back = back;
    inputs.mainMenu = leave;
    if (m_top8 == nullptr) {
        m_top8 = new TvTop8View(std::move(inputs), {}, m_display);
        m_views->addWidget(m_top8);
    } else {
        m_top8->setInputs(std::move(inputs));
    }
    showView(m_top8);
}

void TvMain::showLaneGrid(
    bool laneGroup, const std::function<void()>& back, const std::function<void()>& leave)
{
    TvLaneGridView::Inputs inputs;
    inputs.client = m_link;
    inputs.grid = m_grid;
    if (m_grid && m_playlist && !m_playlist->steps.isEmpty()) {
        // Within a rotation the step's setting is applied to the grid, while m_grid itself stays
        // whole for the other steps.
        inputs.grid
            = gridForStep(*m_grid, m_playlist->steps.at(m_stepIndex % m_playlist->stepCount()).config);
    }
    inputs.timer = m_shownTimer;
    inputs.back = back;
    inputs.mainMenu = leave;
    inputs.laneGroup = laneGroup;
    // The two roles share a class but each has its own widget. The reference to the pointer makes
    // the creation below store it in the right member.
    TvLaneGridView*& view = laneGroup ? m_laneGroup : m_laneGrid;
    if (view == nullptr) {
        view = new TvLaneGridView(std::move(inputs), 8 * m_settings.secondMs, m_display);
        m_views->addWidget(view);
    } else {
        view->setInputs(std::move(inputs));
    }
    showView(view);
}

// Keeps one page for each role, found by the role's number, so repeated rebuilds do not pile up
// pages.
QWidget* TvMain::notAvailableView(display_protocol::TvDisplayRole role)
{
    const int key = static_cast<int>(role);
    if (QWidget* page = m_notAvailable.value(key)) {
        return page;
    }
    auto* page = new shell::NotAvailablePage(tvViewTitle(role), m_display);
    page->setObjectName(QStringLiteral("tv_not_available_%1").arg(display_protocol::tvDisplayRoleName(role)));
    if (auto* back = page->findChild<QPushButton*>(QStringLiteral("notAvailableBack"))) {
        // Existing handlers are removed first, since a click would otherwise run them as well as
        // the way back to the chooser.
        back->disconnect();
        connect(back, &QPushButton::clicked, this, &TvMain::backToRoleChooser);
    }
    m_views->addWidget(page);
    m_notAvailable.insert(key, page);
    return page;
}

void TvMain::showView(QWidget* view)
{
    if (m_views->currentWidget() != view) {
        m_views->setCurrentWidget(view);
    }
}

void TvMain::placeOverlays()
{
    if (m_display == nullptr) {
        return;
    }
    const bool banner = m_banner.has_value() && m_state == display_protocol::TvState::display;
    m_bannerLabel->setText(m_banner.value_or(QString()));
    m_bannerLabel->setGeometry(m_display->rect());
    m_bannerLabel->setVisible(banner);
    // The gear sits 12 from the top and right edges: on a display 1920 wide, 1920 - 36 - 12 puts
    // it at 1872.
    m_gear->move(m_display->width() - m_gear->width() - 12, 12);
    if (banner) {
        m_bannerLabel->raise();
    }
    // Raised last, so it stays above the full-size banner and can still be clicked.
    m_gear->raise();
}

// Starts a playlist from the editor or from the controller. The argument must not refer to
// m_playlist, because stopRotation() empties that before the copy is made.
void TvMain::startCustomRotation(const display_protocol::TvPlaylist& playlist)
{
    stopRotation();
    m_playlist = playlist;
    m_stepIndex = 0;
    saveTvPlaylist(*m_preferences, playlist);
    m_preferences->setString(QLatin1String(tv_keys::lastRole),
        display_protocol::tvDisplayRoleName(display_protocol::TvDisplayRole::custom));
    m_preferences->sync();
    if (m_link) {
        m_link->requestTvCustomRole(playlist);
    }
    // The playlist and the index must be set by now, as the rebuild inside reads them to pick the
    // first step's view. The step's time starts after that.
    setState(display_protocol::TvState::display);
    scheduleRotationStep();
}

void TvMain::scheduleRotationStep()
{
    if (!m_playlist || m_playlist->steps.isEmpty()) {
        return;
    }
    // A step shorter than a second still runs for one.
    const int seconds
        = std::max(1, m_playlist->steps.at(m_stepIndex % m_playlist->stepCount()).durationSeconds);
    // The timer fires once and is set anew for each step, so every step can have its own length. A
    // duration of 0 becomes 1 second, or 1000 ms with the usual second.
    m_stepTimer.start(seconds * m_settings.secondMs);
}

void TvMain::advanceRotation()
{
    if (!onScreen() || !m_playlist || m_playlist->steps.isEmpty()) {
        return;
    }
    // The index wraps around: after index 2 of three steps comes 0, and the rotation runs until it
    // is stopped.
    m_stepIndex = (m_stepIndex + 1) % m_playlist->stepCount();
    rebuildDisplay();
    scheduleRotationStep();
}

void TvMain::stopRotation()
{
    m_stepTimer.stop();
    // Without a playlist shownRole() goes back to the link's role. The index is left as it is,
    // since startCustomRotation() sets it to 0.
    m_playlist.reset();
}

void TvMain::backToRoleChooser()
{
    // Only the rotation ends here. The link stays connected, and the chooser is given it to work
    // with.
    stopRotation();
    setState(display_protocol::TvState::rolePicker);
}

void TvMain::openRotationEditor()
{
    stopRotation();
    setState(display_protocol::TvState::playlist);
}

void TvMain::backToSetup()
{
    if (m_link) {
        // The link is disconnected but the object stays in m_link until the next connectTv()
        // replaces it.
        m_link->tvWsDisconnect();
    }
    setState(display_protocol::TvState::config);
}

// Takes effect once: the leaving flag turns a second call into nothing.
void TvMain::leaveTvRole()
{
    if (m_leaving) {
        return;
    }
    // Has to be read before the flag is set, because onScreen() is false from then on and the
    // start screen would not be opened.
    const bool shown = onScreen();
    m_leaving = true;
    stopRotation();
    if (m_link) {
        m_link->tvWsDisconnect();
    }
    // Only the role goes back to the door choice: the PIN, the name and the finals settings stay.
    shell::persistTrainingDoor(shell::appSettingsRepositoryOf(this));
    if (m_fullScreenWindow && !m_windowWasFullScreen) {
        m_fullScreenWindow->showNormal();
    }
    // Forgetting the window keeps the destructor from changing its mode a second time.
    m_fullScreenWindow = nullptr;
    if (shown) {
        if (shell::Navigator* nav = shell::Navigator::of(this)) {
            // Kept as the last step, so no member is used after the navigator has replaced its
            // pages.
            nav->replaceAll(new shell::ModeSelectionScreen(nav->shellRoutes().roles));
        }
    }
}

QString TvMain::serverAddress() const
{
    return m_preferences->getString(QLatin1String(tv_keys::serverIp));
}

// Runs the discovery for as long as the settings sheet is open. Without a link there is nothing to
// show and the call ends at once.
QCoro::Task<void> TvMain::openConnectionSettings()
{
    if (!m_link) {
        co_return;
    }
    QPointer<TvMain> self(this);
    startSheetDiscovery();
    const QString stored = serverAddress();
    if (!onScreen()) {
        co_return;
    }
    lane_display::ConnectionSettingsInputs inputs;
    QPointer<TvWsClient> link = m_link;
    inputs.statusBlock = [link](QWidget* parent) -> QWidget* { return new TvConnectionStatus(link, parent); };
    // The list is passed by address, so controllers found while the sheet is open go into the same
    // object.
    inputs.controllers = &m_sheetList;
    if (!stored.isEmpty()) {
        inputs.currentHost = stored;
    }
    inputs.exitToHome = [self] {
        if (self) {
            self->leaveTvRole();
        }
    };
    inputs.rescan = [self] {
        if (self) {
            // The stop must come first: startSheetDiscovery() returns at once while a discovery
            // exists, and only a fresh start empties the registry.
            self->stopSheetDiscovery();
            self->startSheetDiscovery();
        }
    };
    inputs.connect = [self](lane_display::ControllerChoice choice, std::optional<int>) {
        if (!self) {
            return;
        }
        // The sheet's optional number is ignored. The TV keeps its stored number and its current
        // role and changes only the controller.
        const int number = self->m_preferences->getInt(QLatin1String(tv_keys::number), 0);
        if (self->onScreen()) {
            const display_protocol::TvDisplayRole role
                = self->m_link ? self->m_link->role() : display_protocol::TvDisplayRole::leaderboard;
            self->connectTv(choice.host, role, number);
        }
    };
    inputs.laneMode = false;
    QWidget* context = this;
    co_await lane_display::showConnectionSettingsDialog(context, std::move(inputs));
    // The screen may have gone while the dialog was open, and its destructor has then already
    // stopped the discovery.
    if (self) {
        self->stopSheetDiscovery();
    }
}

void TvMain::startSheetDiscovery()
{
    if (m_sheetDiscovery) {
        return;
    }
    m_sheetDiscovery = std::make_unique<TvDiscovery>(m_settings.discovery);
    m_sheetRegistry.clear();
    m_sheetList.set({});
    // Connected before the discovery starts, so that the first answer is not missed.
    connect(m_sheetDiscovery.get(), &TvDiscovery::onControllerFound, this,
        [this](const TvDiscoveredController& found) {
            m_sheetRegistry.upsert(found, nowMs());
            m_sheetList.set(lane_display::listingsFromDiscovered(m_sheetRegistry.controllers()));
        });
    m_sheetPrune.start();
    m_sheetDiscovery->startTvDiscovery();
}

void TvMain::stopSheetDiscovery()
{
    m_sheetPrune.stop();
    if (m_sheetDiscovery) {
        // Cut off first, so that nothing found during the stop gets into the registry. With no
        // discovery running, only the timer is stopped.
        m_sheetDiscovery->disconnect(this);
        m_sheetDiscovery->stopTvDiscovery();
        m_sheetDiscovery.reset();
    }
}

void TvMain::showSnack(const QString& text)
{
    // The text is logged in any case, so it is not lost when no messenger is found for this
    // widget.
    debugPrint(QStringLiteral("[TvMain] ") + text);
    if (auto* messenger = shell::SnackBarMessenger::of(this)) {
        messenger->showSnackBar(text, tv_colours::red, m_settings.snackMs);
    }
}

void registerTvScreens(shell::RoleScreens& roles)
{
    // Each call makes a new screen with default settings and no parent, so the caller has to take
    // it over.
    roles.tvDisplay = [] { return new TvMain; };
}

} // namespace tarvex::tv

#include "moc_tv_main.cpp"
