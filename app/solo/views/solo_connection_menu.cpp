/*
 * Runs the connection popup of the solo screen and the flows that start from it: scanning, saved
 * targets, a typed address, Wi-Fi setup and disconnecting. Each flow is a coroutine that opens a
 * panel or dialog, waits for it and passes the outcome to the shared SoloConnectionHost, which
 * updates the match and the link. statusInputs stands apart and condenses the same state for a
 * status display. The menu, its anchor or the screen may go away during a wait, so flows hold
 * guarded pointers and check again before they act on an answer.
 */
#include "solo/views/solo_connection_menu.h"

#include "solo/screen/solo_match.h"
#include "solo/screen/solo_target_link.h"
#include "solo/views/solo_connection_host.h"
#include "target/connection/target_wifi_provisioning.h"
#include "target/connection/training_connection_actions.h"
#include "target/network_scan.h"
#include "target/saved_device_repo.h"
#include "target/solo_connection.h"
#include "target/ui/connection/connection_dialogs.h"
#include "target/ui/connection/connection_panel.h"
#include "target/ui/connection/connection_settings_popover.h"
#include "target/ui/connection/device_manager_panel.h"
#include "target/ui/connection/network_scan_dialog.h"


namespace tarvex::solo
{

namespace
{

// The flows end by themselves; nothing waits for them.
void startFlow(QCoro::Task<> task, QObject* context)
{
    // The context governs the empty callback and not the coroutine's own body, so a flow must
    // still guard what it uses after a wait.
    QCoro::connect(std::move(task), context, [] {});
}


} // namespace

// The host is a child of this menu and goes with it. A null staSetup is allowed and means that no
// Wi-Fi setup is offered.
SoloConnectionMenu::SoloConnectionMenu(SoloMatch& match, SoloTargetLink& link, PreferenceStore* preferences,
    QWidget* screen, target::StaSetupStore* staSetup)
    : QObject(screen)
    , m_match(match)
    , m_link(link)
    , m_screen(screen)
    , m_host(new SoloConnectionHost(match, link, preferences, this))
    , m_staSetup(staSetup)
{
}

target::ConnectionStatusInputs SoloConnectionMenu::statusInputs() const
{
    const HomeScreenState& state = m_match.state;
    target::ConnectionStatusInputs inputs;
    inputs.connected = state.isConnected;
    // Traffic counts just while connected, and connecting just while not, so the display does not
    // get contradictory flags.
    inputs.traffic = state.isConnected && m_link.targetTalking();
    const target::SoloConnection* solo = m_link.soloConnection();
    inputs.connecting = !state.isConnected && solo && solo->targetConnecting();
    inputs.host = state.targetHost;
    inputs.port = state.targetPort;
    // The refusal text is for an idle link whose host may not be dialled; while connected or
    // connecting, the notice stays at its default.
    if (!inputs.connected && !inputs.connecting && !target::SoloConnection::mayDial(state.targetHost)) {
        inputs.notice = target::SoloConnection::refusalText(state.targetHost);
    }
    return inputs;
}

void SoloConnectionMenu::openConnectionPopup(QWidget* anchor)
{
    // A second tap while the popup is open is ignored. The task runs up to its first wait as soon
    // as it is called, so m_popupOpen is already set when this method returns.
    if (m_popupOpen || anchor == nullptr || !m_match.isShown()) {
        return;
    }
    startFlow(runConnectionPopup(anchor), this);
}

QCoro::Task<> SoloConnectionMenu::runConnectionPopup(QWidget* anchor)
{
    QPointer<SoloConnectionMenu> self(this);
    QPointer<QWidget> anchorGuard(anchor);
    m_popupOpen = true;
    const HomeScreenState& state = m_match.state;
    target::ConnectionHandler* link = m_link.connection();
    target::DeviceInfoPtr info = link ? link->deviceInfo() : nullptr;
    SoloConnectionHost* host = m_host;

    // The panel gets callbacks instead of this menu. Those that call the menu's own flows test the
    // guarded pointer first, because a button may be pressed after the menu is gone; those that
    // need a place to open test the anchor as well.
    target::ConnectionPanelActions actions;
    actions.changeMode = [host](target::NetworkMode mode) {
        startFlow(target::setConnectionMode(host, mode), host);
    };
    actions.scan = [self] {
        if (self) {
            startFlow(self->scanAndConnect(), self);
        }
    };
    actions.saved = [self, anchorGuard] {
        if (self && anchorGuard) {
            startFlow(self->openSavedTargets(anchorGuard), self);
        }
    };
    actions.disconnect = [host] { startFlow(host->disconnectTarget(), host); };
    // The choice is made once, when the panel opens: a connected link may offer Wi-Fi setup, an
    // unconnected one the direct connection. An action not set here stays empty, and a later
    // change of the link does not alter the set.
    if (state.isConnected) {
        if (m_staSetup) {
            actions.wifiSetup = [self] {
                if (self) {
                    startFlow(self->setUpTargetWifi(), self);
                }
            };
        }
    } else {
        actions.connectDirect = [host] { startFlow(target::connectDirectAp(host), host); };
        // Any mode: the default direct target, dialled through the screen's own check.
        actions.resetToDefault = [host] { startFlow(target::connectDirectAp(host), host); };
    }
    actions.settings = [self, anchorGuard] {
        if (self && anchorGuard) {
            startFlow(self->typeTargetAddress(anchorGuard), self);
        }
    };
    // The flag is cleared after this wait, which is what lets the popup open again. The menu may
    // have been deleted meanwhile, so the member is written through the check on self.
    co_await target::openConnectionPanel(
        anchor, std::move(info), state.isConnected, state.targetHost, state.networkMode, std::move(actions));
    if (self) {
        m_popupOpen = false;
    }
}

QCoro::Task<> SoloConnectionMenu::scanAndConnect()
{
    target::NetworkScan* scan = m_link.networkScan();
    target::SavedDeviceRepo* saved = m_link.savedDevices();
    // Both the scan service and the saved devices go to the dialog by reference, so a missing one
    // ends the flow before it is dereferenced.
    if (scan == nullptr || saved == nullptr || !m_screen) {
        co_return;
    }
    QPointer<SoloConnectionMenu> self(this);
    const std::optional<target::DiscoveredDevice> chosen = co_await target::showNetworkScanDialog(
        m_screen, *scan, *saved, false, std::nullopt, m_link.connection());
    // A dialog closed without a choice gives no value and leaves the endpoint alone. The screen is
    // checked again because it may have been hidden during the scan.
    if (self && chosen && m_match.isShown()) {
        co_await target::selectTargetEndpoint(m_host, chosen->ip, chosen->port);
    }
}

QCoro::Task<> SoloConnectionMenu::openSavedTargets(QWidget* anchor)
{
    target::NetworkScan* scan = m_link.networkScan();
    target::SavedDeviceRepo* saved = m_link.savedDevices();
    if (scan == nullptr || saved == nullptr) {
        co_return;
    }
    const HomeScreenState& state = m_match.state;
    target::ConnectionHandler* link = m_link.connection();
    // A snapshot of the link taken at opening: device info if there is a handler, the connected
    // flag, and the host and port.
    target::DeviceManagerLink linkState { link ? link->deviceInfo() : nullptr, state.isConnected,
        state.targetHost, state.targetPort };
    QPointer<SoloConnectionMenu> self(this);
    SoloConnectionHost* host = m_host;
    target::DeviceManagerActions actions;
    // A picked device takes the same selectTargetEndpoint route as a scanned one, so both change
    // the endpoint in one way.
    actions.connect = [host](const QString& address, int port) {
        startFlow(target::selectTargetEndpoint(host, address, port), host);
    };
    actions.disconnect = [host] { startFlow(host->disconnectTarget(), host); };
    actions.scan = [self] {
        if (self) {
            startFlow(self->scanAndConnect(), self);
        }
    };
    // Raw commands are offered just when the link is up at opening; otherwise the action stays
    // empty.
    if (state.isConnected) {
        actions.sendCommand = [host](const QString& text) { target::sendRawTargetCommand(host, text); };
    }
    co_await target::openDeviceManagerPanel(anchor, *scan, *saved, linkState, std::move(actions));
}

QCoro::Task<> SoloConnectionMenu::typeTargetAddress(QWidget* anchor)
{
    QPointer<SoloConnectionMenu> self(this);
    // The current host and port are passed along as the dialog's starting values.
    const std::optional<target::TypedEndpoint> typed
        = co_await target::askConnectionSettings(anchor, m_match.state.targetHost, m_match.state.targetPort);
    // self comes first because m_match is a member of this menu. A cancelled dialog or a hidden
    // screen leaves the old target and the recovery setting unchanged.
    if (!self || !typed || !m_match.isShown()) {
        co_return;
    }
    // The typed target is also the one the recovery retries, and the user wants it linked.
    m_host->setActiveTarget(typed->address, typed->port);
    // Lifts the hold that an earlier disconnectTarget put on recovery; without this, the typed
    // target would not be retried after a lost link.
    m_host->setStayDisconnected(false);
    co_await target::updateConnectionSettings(m_host, typed->address, typed->port);
}

QCoro::Task<> SoloConnectionMenu::setUpTargetWifi()
{
    // The popup offers this flow just when a setup store exists; the test here also covers the
    // screen having gone before the flow starts.
    if (m_staSetup == nullptr || !m_screen) {
        co_return;
    }
    target::TargetWifiDialogs dialogs = target::targetWifiDialogs(m_screen);
    co_await target::configureTargetWifi(m_host, m_staSetup, std::move(dialogs));
}

} // namespace tarvex::solo

#include "moc_solo_connection_menu.cpp"
