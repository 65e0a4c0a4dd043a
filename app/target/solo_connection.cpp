/*
 * Keeps one link to one target alive for a screen that is reached through hooks. connectByMode
 * picks an address, directly or by a network search, and connectToTarget dials it. When a connect
 * fails or a lost link does not come back, startRecovery walks through the access point, the
 * active target, the saved defaults and a scan dialog, and a background scan may follow. The flags
 * m_targetConnected and m_recoverySuppressed steer these paths. The work runs in coroutines, so
 * after a wait they check that this object still exists and that no other path has connected
 * meanwhile.
 */
#include "target/solo_connection.h"

#include "platform/app_logger.h"
#include "platform/network_environment.h"
#include "platform/preference_store.h"
#include "platform/signal_wait.h"
#include "target/connection_handler.h"
#include "target/connection_preferences.h"
#include "target/network_scan.h"
#include "target/saved_device_repo.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHostAddress>

#include <algorithm>
#include <chrono>
#include <coroutine>
#include <memory>

namespace tarvex::target
{

namespace
{

const QString kAccessPointText = QString::fromLatin1(SoloConnection::kAccessPoint);
// In direct mode a stored host with this prefix is kept along with its port; any other host is
// replaced by the access point's address and port.
const QString kAccessPointNetwork = QStringLiteral("192.168.109.");
// The log text in the active-target step spells out "/3" by itself, so a change here has to be
// made there too.
constexpr int kMaxActiveTargetAttempts = 3;
const QString kSoloConnectionLogTag = QStringLiteral("HomeScreen");

QString soloHostPort(const QString& host, quint16 port)
{
    return host + QLatin1Char(':') + QString::number(port);
}

QString modeDescription(NetworkMode mode)
{
    switch (mode) {
    case NetworkMode::direct:
        return QStringLiteral("Direct WiFi Connection");
    case NetworkMode::range:
        return QStringLiteral("Range Network");
    case NetworkMode::lan:
        return QStringLiteral("Ethernet/LAN");
    }
    return {};
}

} // namespace

// The handler is held by reference and has to outlive this object. The scan is held by a guarded
// pointer and may go first, which is why it is tested before use. Without a saved-device store the
// default targets are passed over.
SoloConnection::SoloConnection(ConnectionHandler& handler, NetworkScan& scan, SavedDeviceRepo* savedDevices,
    SoloConnectionHooks hooks, SoloConnectionTiming timing, QObject* parent)
    : QObject(parent)
    , m_handler(handler)
    , m_scan(&scan)
    , m_savedDevices(savedDevices)
    , m_hooks(std::move(hooks))
    , m_timing(timing)
{
    // These timers fire once per start, and starting a running one begins its wait again. The
    // background scan and the clock are set up apart from them because they repeat.
    const auto singleShot = [](QTimer& timer, int ms) {
        timer.setSingleShot(true);
        timer.setInterval(ms);
    };
    singleShot(m_recoveryTimer, m_timing.recoveryRetryMs);
    singleShot(m_retryTimer, m_timing.connectByModeRetryMs);
    singleShot(m_connectionIssueTimer, m_timing.connectionIssueMs);
    singleShot(m_nameFallbackTimer, m_timing.nameFallbackMs);
    singleShot(m_recoveryCheckTimer, m_timing.recoveryCheckMs);
    m_backgroundScanTimer.setInterval(m_timing.backgroundScanMs);
    m_clockTicker.setInterval(m_timing.clockTickMs);

    // Runs the recovery again at whatever step it stands on; the timer itself holds no state.
    connect(&m_recoveryTimer, &QTimer::timeout, this,
        [this] { QCoro::connect(recoverConnection(), this, [] {}); });
    // Armed when a search found nothing. The conditions are tested before the scan and again after
    // it, because the screen may close or a link may come up while the scan runs.
    connect(&m_retryTimer, &QTimer::timeout, this, [this] {
        if (!shown() || m_targetConnected || !m_scan) {
            return;
        }
        QCoro::connect(m_scan->startScan(), this, [this](const QList<DiscoveredDevice>&) {
            if (shown() && !m_targetConnected) {
                QCoro::connect(connectByMode(), this, [] {});
            }
        });
    });
    connect(&m_backgroundScanTimer, &QTimer::timeout, this,
        [this] { QCoro::connect(backgroundScanTick(), this, [] {}); });
    // Started with each new link. It reports a target that accepted the connection but has sent
    // nothing that noteTargetMessage takes as an answer.
    connect(&m_connectionIssueTimer, &QTimer::timeout, this, [this] {
        if (shown() && m_targetConnected && !m_targetAnswered && m_hooks.showConnectionIssue) {
            m_hooks.showConnectionIssue();
        }
    });
    // Asks for the name once more if the handler still has none when the wait is over.
    connect(&m_nameFallbackTimer, &QTimer::timeout, this, [this] {
        if (m_targetConnected && !m_handler.targetName()) {
            m_handler.sendCommand(QStringLiteral("{\"GET_NAME\":0}"));
            log(QStringLiteral("Requesting target name using fallback method"));
        }
    });
    // Started by onLinkLost. The wait gives the handler's own reconnection a chance before this
    // object starts to dial.
    connect(&m_recoveryCheckTimer, &QTimer::timeout, this, [this] {
        if (!shown() || m_targetConnected) {
            return;
        }
        // A link the handler brought back by itself is left as it is: connecting
        // it again would cut it, and the shots sent meanwhile with it.
        if (m_handler.isConnected()) {
            takeLiveLink();
            return;
        }
        startRecovery();
    });
    // Takes over a link as soon as the handler has it back, without waiting for the check timer.
    // Once m_targetConnected is set, a further signal does nothing.
    connect(&m_handler, &ConnectionHandler::reconnected, this, [this] {
        if (shown() && !m_targetConnected && m_handler.isConnected()) {
            takeLiveLink();
        }
    });
    connect(&m_clockTicker, &QTimer::timeout, this, [this] {
        if (shown() && m_hooks.clockTick) {
            m_hooks.clockTick();
            changed();
        }
    });
}

// Stops the timers before the members go, so that no timeout starts new work on an object that is
// being taken down.
SoloConnection::~SoloConnection()
{
    m_recoveryTimer.stop();
    m_retryTimer.stop();
    m_backgroundScanTimer.stop();
    m_connectionIssueTimer.stop();
    m_nameFallbackTimer.stop();
    m_recoveryCheckTimer.stop();
    m_clockTicker.stop();
}

// Without the hook the screen counts as shown, so the class also works with no screen behind it.
bool SoloConnection::shown() const
{
    return !m_hooks.isShown || m_hooks.isShown();
}

// The usual test after a wait: in either case the search or recovery that was waiting has nothing
// left to do.
bool SoloConnection::goneOrConnected() const
{
    return !shown() || m_targetConnected;
}

void SoloConnection::log(const QString& text) const
{
    if (m_hooks.log) {
        m_hooks.log(text);
    }
}

// Called after the members have their new values, since the hook's receiver may read them straight
// away.
void SoloConnection::changed() const
{
    if (m_hooks.changed) {
        m_hooks.changed();
    }
}

// Sets the address that the next connect dials. Recovery changes it with each address it tries, so
// it is not a record of where the user wants to be; the active target is.
void SoloConnection::setTarget(const QString& host, quint16 port)
{
    m_targetHost = host;
    m_targetPort = port;
}

// Sets the target that recovery comes back to. connectAt leaves it alone, so it survives attempts
// at the access point and at saved defaults.
void SoloConnection::setActiveTarget(const std::optional<QString>& host, std::optional<quint16> port)
{
    m_activeTargetHost = host;
    m_activeTargetPort = port;
}

void SoloConnection::loadConnectionSettings(const PreferenceStore& store)
{
    m_targetHost = connection_preferences::loadConnectionIp(store);
    m_targetPort = static_cast<quint16>(connection_preferences::loadConnectionPort(store));
    m_selectedMode = connection_preferences::loadConnectionMode(store);
    m_ledBrightness = connection_preferences::loadLedBrightness(store);
    changed();
}

// Records and saves the mode without touching the link; switchMode is the one that also
// reconnects. Without a preference store the mode lasts as long as this object.
void SoloConnection::changeMode(NetworkMode mode)
{
    m_selectedMode = mode;
    changed();
    if (m_preferences != nullptr) {
        connection_preferences::saveConnectionMode(*m_preferences, mode);
    }
    log(QStringLiteral("Connection mode: ") + networkModeLabel(mode));
}

// ---- connect by mode ----

QCoro::Task<> SoloConnection::connectByMode()
{
    // One search at a time. The retry timer, the screen and switchMode can all ask for one, and a
    // second call returns at once.
    if (m_connectByModeBusy) {
        co_return;
    }
    m_connectByModeBusy = true;
    // A retry still pending would start another scan next to this search.
    m_retryTimer.stop();
    QPointer<SoloConnection> self(this);
    try {
        const bool direct = m_selectedMode == NetworkMode::direct;
        if (NetworkEnvironment::isLoopbackOnly() && direct && mayDial(m_targetHost)) {
            // The target's own access point is off limits here: a stored loopback
            // address is the target.
            if (!m_targetConnected) {
                co_await connectToTarget();
            }
        } else {
            // The comparison with the last refusal keeps a repeated search from reporting the same
            // host again on every retry.
            if (!direct && !mayDial(m_targetHost) && m_dialRefusal != refusalText(m_targetHost)) {
                // Told, but no reason to stop: these modes search the network, and
                // confined to loopback that is 127.0.0.0/8.
                refuseDial(m_targetHost);
            }
            co_await connectByModeSteps();
        }
    } catch (...) {
        // Nothing the search does may end the screen's flow; the retry or the recovery goes on.
    }
    // After the waits the object may be gone, and the flag with it. If it is still there the flag
    // has to fall, or no later search could start.
    if (self) {
        m_connectByModeBusy = false;
    }
}

QCoro::Task<> SoloConnection::connectByModeSteps()
{
    QPointer<SoloConnection> self(this);
    if (m_selectedMode == NetworkMode::direct) {
        // Direct mode never scans. A stored host on the access point's network is used as it is;
        // for any other host both host and port are replaced, so a port from another network is
        // not carried over.
        const bool onAccessPoint = m_targetHost.startsWith(kAccessPointNetwork);
        const QString host = onAccessPoint ? m_targetHost : kAccessPointText;
        const quint16 port = onAccessPoint ? m_targetPort : kAccessPointPort;
        if (!m_targetConnected) {
            setTarget(host, port);
            changed();
            log(QStringLiteral("Direct (AP) mode — connecting to ") + soloHostPort(host, port)
                + QStringLiteral(" (no scan)"));
            co_await connectToTarget();
        }
        co_return;
    }
    if (!m_scan) {
        co_return;
    }

    const QString label = networkModeLabel(m_selectedMode);
    // Asks the scan afresh at each call, so the same lambda serves before and after the wait.
    const auto ofSelectedMode = [this] {
        QList<DiscoveredDevice> devices;
        const QList<DiscoveredDevice> known = m_scan ? m_scan->devices() : QList<DiscoveredDevice>();
        for (const DiscoveredDevice& device : known) {
            if (device.mode == m_selectedMode) {
                devices.append(device);
            }
        }
        return devices;
    };

    // Devices from an earlier scan are used at once; the wait below is for an empty list.
    QList<DiscoveredDevice> devices = ofSelectedMode();
    if (devices.isEmpty()) {
        log(QStringLiteral("Scanning for ") + label + QStringLiteral(" targets..."));
        try {
            // Not awaited: the scan runs on while the loop below watches the list it publishes, so
            // the first device ends the wait without the full scan.
            QCoro::connect(m_scan->startScan(), this, [](const QList<DiscoveredDevice>&) {});
            // Every found device has a mode; the first one ends the wait.
            QDeadlineTimer deadline(m_timing.discoveryWaitMs);
            // A change signal may come with the list still empty. The loop then waits again, but
            // with the remaining time of the one deadline, so repeated signals do not stretch the
            // wait.
            while (self && m_scan && m_scan->devices().isEmpty() && !deadline.hasExpired()) {
                // Named: GCC 12 can destroy a temporary of a co_await expression twice.
                SignalWait published
                    = SignalWait(deadline.remainingTime()).on(m_scan.data(), &NetworkScan::devicesChanged);
                co_await published;
            }
            // The first device is in; a short pause lets others follow. Otherwise the quickest
            // target would be taken as the single one and connected without a choice.
            if (self && m_scan && !m_scan->devices().isEmpty()) {
                SignalWait settle = SignalWait(m_timing.discoverySettleMs).on(this, &QObject::destroyed);
                co_await settle;
            }
        } catch (...) {
            // A failed wait is a wait that found nothing.
        }
        if (!self || !m_scan || goneOrConnected()) {
            co_return;
        }
        devices = ofSelectedMode();
        // Nothing in the selected mode, but the scan saw targets elsewhere. They are taken
        // instead, and the mode is changed to fit once one of them is chosen.
        if (devices.isEmpty()) {
            const QList<DiscoveredDevice> all = m_scan->devices();
            if (!all.isEmpty()) {
                QStringList labels;
                for (const DiscoveredDevice& device : all) {
                    const QString other = networkModeLabel(device.mode);
                    if (!labels.contains(other)) {
                        labels.append(other);
                    }
                }
                log(QStringLiteral("No ") + label + QStringLiteral(" targets — found ")
                    + QString::number(all.size()) + QStringLiteral(" on ") + labels.join(QLatin1Char('/'))
                    + QStringLiteral(". Switching mode..."));
                devices = all;
            }
        }
    }

    if (devices.isEmpty()) {
        log(QStringLiteral("No ") + label + QStringLiteral(" targets found. Retrying in 10s..."));
        // The timer scans again and then comes back through connectByMode.
        m_retryTimer.start();
        co_return;
    }

    std::optional<DiscoveredDevice> chosen;
    // A single target is taken without asking. With more than one, a saved default may settle it,
    // and failing that the user does.
    if (devices.size() == 1) {
        chosen = devices.first();
        log(QStringLiteral("Found ") + chosen->displayName() + QStringLiteral(" — connecting..."));
    } else {
        try {
            if (m_savedDevices) {
                const QList<SavedDevice> defaults = co_await m_savedDevices->getDefaultDevices();
                if (!self || !shown()) {
                    co_return;
                }
                QList<DiscoveredDevice> matches;
                for (const DiscoveredDevice& device : std::as_const(devices)) {
                    const bool isDefault = std::any_of(defaults.cbegin(), defaults.cend(),
                        [&device](const SavedDevice& saved) { return saved.ip == device.ip; });
                    if (isDefault) {
                        matches.append(device);
                    }
                }
                // A default decides only when it is the single match. With three targets found and
                // two of them saved as defaults, there are two matches and the user is asked.
                if (matches.size() == 1) {
                    chosen = matches.first();
                }
            }
        } catch (...) {
            // A failed lookup of the defaults is no reason to give up; the chooser takes over.
            chosen.reset();
        }
        if (!self) {
            co_return;
        }
        if (chosen) {
            log(QStringLiteral("Auto-connecting to saved default: ") + chosen->displayName());
        } else {
            // Sorted by the name the user sees, on a copy. The stable sort keeps targets of the
            // same name in the order in which they were found.
            QList<DiscoveredDevice> sorted = devices;
            std::stable_sort(
                sorted.begin(), sorted.end(), [](const DiscoveredDevice& a, const DiscoveredDevice& b) {
                    return a.displayName() < b.displayName();
                });
            log(QString::number(sorted.size()) + QStringLiteral(" targets found — select one"));
            chosen = co_await chooseTarget(sorted);
            // No choice means that the dialog was closed, failed or was open already. The search
            // ends here and arms no retry.
            if (!self || !shown() || !chosen) {
                co_return;
            }
            // Called for a pick by hand, not for the single target or the saved default above.
            acceptChosenTarget(chosen->ip, static_cast<quint16>(chosen->port));
        }
    }

    setTarget(chosen->ip, static_cast<quint16>(chosen->port));
    changed();
    // Follows setTarget, because the mode is worked out from the host just stored. Changing the
    // mode here makes later searches and the recovery look where the chosen target really is.
    const NetworkMode mode = networkModeForIp(m_targetHost);
    if (mode != m_selectedMode) {
        changeMode(mode);
    }
    // This test is needed: connectToTarget on a live link disconnects it.
    if (!m_targetConnected) {
        co_await connectToTarget();
    }
}

// Asks through the hook, one dialog at a time; a second request gets no choice. The list comes by
// value because a coroutine outlives the caller's expression, and a reference could dangle after
// the first wait.
QCoro::Task<std::optional<DiscoveredDevice>> SoloConnection::chooseTarget(QList<DiscoveredDevice> devices)
{
    if (m_chooserOpen || !m_hooks.chooseTarget) {
        co_return std::nullopt;
    }
    m_chooserOpen = true;
    QPointer<SoloConnection> self(this);
    std::optional<DiscoveredDevice> chosen;
    try {
        chosen = co_await m_hooks.chooseTarget(devices);
    } catch (...) {
        chosen.reset();
    }
    if (self) {
        m_chooserOpen = false;
    }
    co_return chosen;
}

// ---- connect ----

QCoro::Task<bool> SoloConnection::connectAt(QString host, quint16 port)
{
    // The recovery's way to dial. Unlike connectToTarget it leaves m_targetConnected alone and
    // starts no recovery on failure; the caller reads the result and calls onRecoverySucceeded.
    // Host and port are copies, so a change of the active target during the wait does not alter
    // the running attempt.
    if (isRefused(host, port)) {
        co_return false;
    }
    QPointer<SoloConnection> self(this);
    // The recovery and the link's own reconnection take turns at one address.
    const bool slot = co_await m_handler.waitForAttemptSlot(host, port);
    if (!slot || !self) {
        co_return false;
    }
    if (m_handler.isConnected()) {
        // The handler's own reconnection won meanwhile; a connect now would first cut it.
        co_return true;
    }
    // Done once the slot is ours, so the screen shows the address that is about to be dialled, and
    // is told only if it changed.
    if (host != m_targetHost || port != m_targetPort) {
        setTarget(host, port);
        changed();
    }
    QPointer<NetworkScan> scan = m_scan;
    // The lock has to be undone whatever the connect does. That is why the exception below is
    // swallowed, and why the scan has its own guarded pointer that does not depend on this object.
    if (scan) {
        scan->lockHandshake(host);
    }
    ConnectResult result;
    try {
        result = co_await m_handler.connect(host, port,
            m_hooks.targetType ? m_hooks.targetType() : training::TargetType::airPistol,
            m_hooks.eventType ? m_hooks.eventType() : std::nullopt);
    } catch (...) {
        result = ConnectResult {};
    }
    if (scan) {
        scan->unlockHandshake();
    }
    co_return self&& result.isConnected();
}

// Works as a switch: with a link up it disconnects and returns, otherwise it connects. Callers
// that mean "connect" therefore test m_targetConnected first. A failure leads into startRecovery.
QCoro::Task<> SoloConnection::connectToTarget()
{
    QPointer<SoloConnection> self(this);
    if (m_targetConnected) {
        co_await m_handler.disconnect();
        if (self) {
            m_targetConnected = false;
            changed();
        }
        co_return;
    }
    if (isRefused(m_targetHost, m_targetPort)) {
        co_return;
    }
    if (!mayDial(m_targetHost)) {
        // Refused before any packet: no failed connect, so no recovery retries it.
        refuseDial(m_targetHost);
        co_return;
    }
    // Past the checks, so a refusal still shown for an earlier host no longer applies.
    setDialRefusal(QString());
    m_targetConnecting = true;
    changed();
    log(QStringLiteral("Connecting to target at ") + soloHostPort(m_targetHost, m_targetPort)
        + QStringLiteral("..."));

    QPointer<NetworkScan> scan = m_scan;
    if (scan) {
        scan->lockHandshake(m_targetHost);
    }
    ConnectResult result;
    QString error;
    // Exceptions are turned into an error text so that the code below runs in each case: the scan
    // is unlocked, the flags are reset and the recovery starts.
    try {
        result = co_await m_handler.connect(m_targetHost, m_targetPort,
            m_hooks.targetType ? m_hooks.targetType() : training::TargetType::airPistol,
            m_hooks.eventType ? m_hooks.eventType() : std::nullopt);
        error = result.error;
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    } catch (...) {
        error = QStringLiteral("unknown error");
    }
    if (scan) {
        scan->unlockHandshake();
    }
    if (!self) {
        co_return;
    }
    if (result.outcome == ConnectOutcome::alreadyConnecting) {
        // Another connect of this link runs; its own outcome decides, not this call.
        m_targetConnecting = false;
        changed();
        co_return;
    }
    if (result.isConnected()) {
        stopBackgroundScan();
        m_targetConnected = true;
        m_targetConnecting = false;
        // An answer belongs to one link. Cleared here, the issue timer started in
        // onTargetConnected judges the new link and not the last one.
        m_targetAnswered = false;
        // From now on a lost link is first sought at this address, apart from the access point
        // step.
        setActiveTarget(m_targetHost, m_targetPort);
        if (!m_clockTicker.isActive()) {
            startClockTicker();
        }
        changed();
        onTargetConnected();
        co_return;
    }
    // The flags are set before startRecovery, which does nothing while a target counts as
    // connected.
    m_targetConnected = false;
    m_targetConnecting = false;
    changed();
    log(QStringLiteral("Connection failed: ") + error);
    startRecovery();
}

// The common end of a first connect and a recovery. The flags are already set when it runs, so the
// afterConnected hook sees a finished connection.
void SoloConnection::onTargetConnected()
{
    setDialRefusal(QString());
    log(QStringLiteral("Successfully connected to target system"));
    m_nameFallbackTimer.start();
    m_connectionIssueTimer.start();
    if (m_hooks.afterConnected) {
        m_hooks.afterConnected();
    }
}

void SoloConnection::startClockTicker()
{
    m_clockTicker.stop();
    m_clockTicker.start();
}

// Marks the link as down and leaves recovery to the check timer, which first looks whether the
// handler has reconnected by itself. After a refused target nothing is started.
void SoloConnection::onLinkLost()
{
    m_targetConnected = false;
    m_targetConnecting = false;
    changed();
    if (!m_recoverySuppressed) {
        m_recoveryCheckTimer.start();
    }
}

void SoloConnection::noteTargetMessage(const QString& text)
{
    // What this side sent is no answer: the name request itself would
    // otherwise count, and a target that never names itself would never be
    // reported.
    const bool sentByUs
        = text.startsWith(QLatin1String(">> SENT")) || text.startsWith(QLatin1String("Sent: "));
    // The request {"GET_NAME":0} holds the word NAME too, so its own ">> SENT" line would pass the
    // test if it were not left out first.
    if (!sentByUs && text.contains(QLatin1String("NAME"))) {
        m_targetAnswered = true;
    }
}

// ---- recovery ----

void SoloConnection::startRecovery()
{
    if (m_recoverySuppressed || m_targetConnected) {
        return;
    }
    // Has to come before the step is set, because it also puts the step back to idle.
    cancelRecoveryTimers();
    m_recoveryStep = RecoveryStep::accessPoint;
    m_recoveryAttempt = 0;
    log(QStringLiteral("Starting connection recovery..."));
    QCoro::connect(recoverConnection(), this, [] {});
}

// Remembers the host and port and switches recovery off along with everything that could dial
// again. The suppression stays until a new target is picked, the mode is switched or an address is
// given.
void SoloConnection::refuseCurrentTarget()
{
    m_refusedTarget = std::make_pair(m_targetHost, m_targetPort);
    m_recoverySuppressed = true;
    m_recoveryCheckTimer.stop();
    cancelRecoveryTimers();
    stopBackgroundScan();
}

// Resets the step as well as the timers, so a late call of recoverConnection in a scanning mode
// finds idle and returns.
void SoloConnection::cancelRecoveryTimers()
{
    m_recoveryTimer.stop();
    m_retryTimer.stop();
    m_recoveryStep = RecoveryStep::idle;
    m_recoveryAttempt = 0;
}

// Keeps the step and the attempt count, so the next run goes on where this one stopped.
void SoloConnection::retryRecoveryLater()
{
    m_recoveryTimer.start();
}

// Idle stays idle, so a recovery that was cancelled during a wait is not revived by the code that
// resumes. The network scan is the last step and leads to itself. The count starts at 0 for each
// new step.
void SoloConnection::nextRecoveryStep()
{
    switch (m_recoveryStep) {
    case RecoveryStep::idle:
        break;
    case RecoveryStep::accessPoint:
        m_recoveryStep = RecoveryStep::activeTarget;
        break;
    case RecoveryStep::activeTarget:
        m_recoveryStep = RecoveryStep::savedDefaults;
        break;
    case RecoveryStep::savedDefaults:
    case RecoveryStep::networkScan:
        m_recoveryStep = RecoveryStep::networkScan;
        break;
    }
    m_recoveryAttempt = 0;
}

// Runs the current step and ends in one of three ways: a link is up, the timer is armed for
// another run, or the step moves on and the function calls itself. A skipped step goes on at once,
// while a failed attempt usually waits for the timer.
QCoro::Task<> SoloConnection::recoverConnection()
{
    QPointer<SoloConnection> self(this);
    if (goneOrConnected() || m_recoverySuppressed) {
        cancelRecoveryTimers();
        co_return;
    }
    if (m_handler.isConnected()) {
        takeLiveLink();
        co_return;
    }
    if (!m_scan) {
        co_return;
    }

    // Direct mode has a single address and so no steps. It dials the same host again after each
    // pause until a link is up, the screen is gone or the recovery is cancelled.
    if (m_selectedMode == NetworkMode::direct) {
        log(QStringLiteral("Recovery: retrying direct AP (") + soloHostPort(m_targetHost, m_targetPort)
            + QStringLiteral(")..."));
        const bool ok = co_await connectAt(m_targetHost, m_targetPort);
        if (!self || m_targetConnected) {
            co_return;
        }
        if (ok) {
            onRecoverySucceeded();
        } else if (shown()) {
            retryRecoveryLater();
        }
        co_return;
    }

    switch (m_recoveryStep) {
    case RecoveryStep::idle:
        co_return;

    case RecoveryStep::accessPoint: {
        // If the active target is the access point itself, this step would only repeat the next
        // one, which tries it several times.
        if (m_activeTargetHost == kAccessPointText) {
            nextRecoveryStep();
            co_await recoverConnection();
            co_return;
        }
        // An access point outside the local subnet is passed over instead of costing a connect
        // attempt.
        const bool local = co_await m_scan->isLocalSubnet(kAccessPointText);
        if (!self || goneOrConnected() || !m_scan) {
            co_return;
        }
        if (!local) {
            log(QStringLiteral("Recovery: Skipping AP (different subnet)"));
            nextRecoveryStep();
            co_await recoverConnection();
            co_return;
        }
        log(QStringLiteral("Recovery: Trying direct AP (") + kAccessPointText + QStringLiteral(")..."));
        const bool ok = co_await connectAt(kAccessPointText, kAccessPointPort);
        if (!self || m_targetConnected) {
            co_return;
        }
        if (ok) {
            onRecoverySucceeded();
            co_return;
        }
        if (!shown()) {
            co_return;
        }
        log(QStringLiteral("Recovery: AP not reachable"));
        // Sets the next step but lets the timer run it, so there is a pause after a real attempt.
        m_recoveryStep = RecoveryStep::activeTarget;
        m_recoveryAttempt = 0;
        retryRecoveryLater();
        co_return;
    }

    case RecoveryStep::activeTarget: {
        // The subnet is looked up before the first attempt and not again for the second and third.
        if (m_activeTargetHost && m_recoveryAttempt == 0) {
            const bool local = co_await m_scan->isLocalSubnet(*m_activeTargetHost);
            if (!self || goneOrConnected() || !m_scan) {
                co_return;
            }
            if (!local) {
                log(QStringLiteral("Recovery: Skipping active target (different subnet)"));
                nextRecoveryStep();
                co_await recoverConnection();
                co_return;
            }
        }
        // The count goes up before each attempt, so the runs dial with 1, 2 and 3. The fourth run
        // finds 3, skips this block and moves on. Without an active target the first run does so.
        if (m_activeTargetHost && m_recoveryAttempt < kMaxActiveTargetAttempts) {
            const int attempt = ++m_recoveryAttempt;
            log(QStringLiteral("Recovery: Trying active target (attempt ") + QString::number(attempt)
                + QStringLiteral("/3)..."));
            const bool ok
                = co_await connectAt(*m_activeTargetHost, m_activeTargetPort.value_or(kAccessPointPort));
            if (!self || m_targetConnected) {
                co_return;
            }
            if (ok) {
                onRecoverySucceeded();
                co_return;
            }
            if (!shown()) {
                co_return;
            }
            log(QStringLiteral("Recovery attempt ") + QString::number(attempt) + QStringLiteral(" failed"));
            retryRecoveryLater();
            co_return;
        }
        nextRecoveryStep();
        co_await recoverConnection();
        co_return;
    }

    case RecoveryStep::savedDefaults: {
        QList<SavedDevice> defaults;
        if (m_savedDevices) {
            defaults = co_await m_savedDevices->getDefaultDevices();
            if (!self || goneOrConnected() || !m_scan) {
                co_return;
            }
        }
        QList<SavedDevice> kept;
        for (const SavedDevice& device : std::as_const(defaults)) {
            // The active target has just had its own step and is not tried again here.
            if (device.ip == m_activeTargetHost) {
                continue;
            }
            const bool local = co_await m_scan->isLocalSubnet(device.ip);
            if (!self || goneOrConnected() || !m_scan) {
                co_return;
            }
            if (local) {
                kept.append(device);
            }
        }
        if (kept.isEmpty()) {
            log(QStringLiteral("Recovery: No reachable default targets"));
            nextRecoveryStep();
            co_await recoverConnection();
            co_return;
        }
        // The defaults are tried one after another in a single run, with no pause between them and
        // one attempt each.
        for (const SavedDevice& device : std::as_const(kept)) {
            log(QStringLiteral("Recovery: Trying default ") + device.name + QStringLiteral("..."));
            const bool ok = co_await connectAt(device.ip, static_cast<quint16>(device.port));
            if (!self || m_targetConnected) {
                co_return;
            }
            if (ok) {
                onRecoverySucceeded();
                co_return;
            }
            if (!shown()) {
                co_return;
            }
            log(QStringLiteral("Recovery: ") + device.name + QStringLiteral(" failed"));
        }
        nextRecoveryStep();
        co_await recoverConnection();
        co_return;
    }

    case RecoveryStep::networkScan:
        // The handler is asked once more before a dialog is opened, as the link may have come back
        // during the earlier steps.
        if (!m_handler.linkStatus().linkUp) {
            log(QStringLiteral("Recovery: Opening network scan..."));
            QCoro::connect(openRecoveryScanDialog(), this, [] {});
            // The timed recovery ends here. What follows depends on the dialog: a picked target is
            // dialled, and closing it starts the background scan.
            m_recoveryStep = RecoveryStep::idle;
        } else {
            log(QStringLiteral("Recovery: connection already restored"));
            onRecoverySucceeded();
        }
        co_return;
    }
}

// Adopts a link that the handler already holds, without dialling. The step is read before
// onRecoverySucceeded sets it to idle, so the line appears only if a recovery was under way.
void SoloConnection::takeLiveLink()
{
    m_recoveryCheckTimer.stop();
    if (m_recoveryStep != RecoveryStep::idle) {
        log(QStringLiteral("Recovery: connection already restored"));
    }
    onRecoverySucceeded();
}

// Sets the same flags as a successful connectToTarget but leaves the active target as it was. The
// timers and the background scan stop first, so nothing dials over the new link.
void SoloConnection::onRecoverySucceeded()
{
    cancelRecoveryTimers();
    stopBackgroundScan();
    m_targetConnected = true;
    m_targetConnecting = false;
    m_targetAnswered = false;
    if (!m_clockTicker.isActive()) {
        startClockTicker();
    }
    changed();
    onTargetConnected();
}

QCoro::Task<> SoloConnection::openRecoveryScanDialog()
{
    if (!shown() || m_scanDialogOpen || !m_hooks.openScanDialog) {
        co_return;
    }
    m_scanDialogOpen = true;
    QPointer<SoloConnection> self(this);
    std::optional<DiscoveredDevice> chosen;
    try {
        chosen = co_await m_hooks.openScanDialog(
            QStringLiteral("Could not reach saved target. Scanning for devices..."));
    } catch (...) {
        chosen.reset();
    }
    if (!self) {
        co_return;
    }
    // Cleared before the connect below, because a failed connect starts a recovery that may need
    // to open the dialog again.
    m_scanDialogOpen = false;
    if (chosen && shown()) {
        acceptChosenTarget(chosen->ip, static_cast<quint16>(chosen->port));
        setTarget(chosen->ip, static_cast<quint16>(chosen->port));
        setActiveTarget(chosen->ip, static_cast<quint16>(chosen->port));
        // A pick by hand lifts the suppression left by a refused target; otherwise a failed
        // connect would not be followed by a recovery.
        m_recoverySuppressed = false;
        changed();
        co_await connectToTarget();
        co_return;
    }
    if (!chosen && shown() && !m_targetConnected && !m_recoverySuppressed) {
        startBackgroundScan();
    }
}

// ---- background scan ----

void SoloConnection::startBackgroundScan()
{
    stopBackgroundScan();
    // Direct mode is left out because its recovery already keeps dialling its one address.
    if (m_recoverySuppressed || m_targetConnected || m_selectedMode == NetworkMode::direct) {
        return;
    }
    log(QStringLiteral("Background scan: polling every 5s..."));
    m_backgroundScanTimer.start();
}

void SoloConnection::stopBackgroundScan()
{
    m_backgroundScanTimer.stop();
    m_backgroundScanBusy = false;
}

// One pass: gather the addresses on the local subnet, probe each in turn and connect to the first
// that answers. A tick that finds the last pass still running returns.
QCoro::Task<> SoloConnection::backgroundScanTick()
{
    if (goneOrConnected() || m_recoverySuppressed) {
        stopBackgroundScan();
        co_return;
    }
    if (m_backgroundScanBusy || !m_scan) {
        co_return;
    }
    m_backgroundScanBusy = true;
    QPointer<SoloConnection> self(this);
    QPointer<NetworkScan> scan = m_scan;
    try {
        QList<std::pair<QString, quint16>> candidates;
        // Duplicates are judged by address alone, so the first port listed for an address wins.
        // The order of the calls is also the order of probing: access point, active target, saved
        // defaults.
        const auto add = [&candidates](const QString& address, quint16 port) {
            const bool listed = std::any_of(candidates.cbegin(), candidates.cend(),
                [&address](const auto& candidate) { return candidate.first == address; });
            if (!listed) {
                candidates.append({ address, port });
            }
        };
        const bool accessPointLocal = co_await scan->isLocalSubnet(kAccessPointText);
        if (!self || !scan) {
            co_return;
        }
        if (accessPointLocal) {
            add(kAccessPointText, kAccessPointPort);
        }
        if (m_activeTargetHost && *m_activeTargetHost != kAccessPointText) {
            const QString active = *m_activeTargetHost;
            const quint16 port = m_activeTargetPort.value_or(kAccessPointPort);
            const bool local = co_await scan->isLocalSubnet(active);
            if (!self || !scan) {
                co_return;
            }
            if (local) {
                add(active, port);
            }
        }
        if (m_savedDevices) {
            const QList<SavedDevice> defaults = co_await m_savedDevices->getDefaultDevices();
            if (!self || !scan) {
                co_return;
            }
            for (const SavedDevice& device : defaults) {
                const bool local = co_await scan->isLocalSubnet(device.ip);
                if (!self || !scan) {
                    co_return;
                }
                if (local) {
                    add(device.ip, static_cast<quint16>(device.port));
                }
            }
        }
        for (const auto& [address, port] : std::as_const(candidates)) {
            if (goneOrConnected()) {
                break;
            }
            const bool answers = co_await scan->canConnect(address, port);
            if (!self || !scan) {
                co_return;
            }
            // The probe took time, so the state is read again. Without this a link that came up
            // meanwhile would be cut, since connectToTarget disconnects when one is up.
            if (answers && !goneOrConnected() && !isRefused(address, port)) {
                // Stopped before the connect, so no further tick starts probing while it runs.
                stopBackgroundScan();
                log(QStringLiteral("Background scan: found target at ") + address
                    + QStringLiteral(", connecting..."));
                setTarget(address, port);
                setActiveTarget(address, port);
                m_recoverySuppressed = false;
                changed();
                co_await connectToTarget();
                break;
            }
        }
    } catch (...) {
        // A failed pass finds nothing; the next tick tries again.
    }
    if (self) {
        m_backgroundScanBusy = false;
    }
}

// ---- dialling on a loopback-only network ----

bool SoloConnection::mayDial(const QString& host)
{
    // The name "localhost" is let through by itself, as QHostAddress reads numeric addresses and
    // does not look names up. On a loopback-only network any other name gives a null address and
    // is refused.
    if (!NetworkEnvironment::isLoopbackOnly() || host == QLatin1String("localhost")) {
        return true;
    }
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// The text serves as a key too: connectByMode compares it with the last refusal, so both have to
// be built here.
QString SoloConnection::refusalText(const QString& host)
{
    return QStringLiteral("Not connecting to %1: loopback-only network").arg(host);
}

// Leaves the refusal in three places: the application log, the screen's log and the state that
// dialRefusalChanged announces.
void SoloConnection::refuseDial(const QString& host)
{
    AppLogger::log(
        QStringLiteral("Not connecting to %1: only loopback addresses are allowed on this network").arg(host),
        kSoloConnectionLogTag, LogLevel::warning);
    const QString refusal = refusalText(host);
    log(refusal);
    setDialRefusal(refusal);
}

// Signals a change and not each call. An empty text takes the refusal back.
void SoloConnection::setDialRefusal(const QString& refusal)
{
    if (m_dialRefusal != refusal) {
        m_dialRefusal = refusal;
        Q_EMIT dialRefusalChanged(refusal);
    }
}

// ---- the connection screen's actions ----

QCoro::Task<> SoloConnection::switchMode(NetworkMode mode)
{
    QPointer<SoloConnection> self(this);
    m_selectedMode = mode;
    changed();
    if (m_preferences != nullptr) {
        connection_preferences::saveConnectionMode(*m_preferences, mode);
    }
    log(QStringLiteral("Connection mode: ") + networkModeLabel(mode) + QStringLiteral(" — ")
        + modeDescription(mode));
    // Work begun for the old mode has to end first; a recovery timer still running could dial an
    // address of that mode.
    stopBackgroundScan();
    cancelRecoveryTimers();
    if (m_targetConnected) {
        co_await m_handler.disconnect();
        if (!self) {
            co_return;
        }
        // Cleared before connectByMode, which does not connect while a target still counts as
        // connected.
        m_targetConnected = false;
    }
    m_recoverySuppressed = false;
    co_await connectByMode();
}

QCoro::Task<> SoloConnection::connectToAddress(QString host, quint16 port)
{
    // An address given by hand becomes the target and the active target in one go, so a later
    // recovery comes back to it. The suppression is lifted for the same reason as after a pick in
    // the dialog.
    acceptChosenTarget(host, port);
    setTarget(host, port);
    setActiveTarget(host, port);
    m_recoverySuppressed = false;
    changed();
    co_await connectToTarget();
}

} // namespace tarvex::target

#include "moc_solo_connection.cpp"
