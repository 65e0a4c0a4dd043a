/*
 * Brings back a lost display link with a coroutine that tries endpoints in a fixed order and, when
 * none connects, leaves a timer repeating scan passes. startRecovery gives a run its own
 * generation number, and the run compares that number and the roles' current answers through
 * isStale after its waits, so cancelling means bumping a counter rather than stopping a coroutine.
 * The object may be destroyed while a coroutine is suspended, so the coroutines hold a QPointer to
 * it and test that before touching members. The link reports its attempts, connects and user
 * disconnects through the on... methods, which hold back, cancel or release recovery.
 */
#include "lane_display/solo_reconnect.h"

#include "platform/debug_log.h"
#include "target/connection/connection_labels.h"
#include "target/connection/display_target.h"
#include "target/network_scan.h"
#include "target/solo_connection.h"
#include "target/solo_reconnect_pass.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpSocket>

#include <QCoroNetwork>

#include <chrono>
#include <memory>

namespace tarvex::lane_display
{

namespace
{

using target::NetworkMode;
using target::SavedEndpoint;

// With no current target passed, the result depends on the access-point setting alone.
SavedEndpoint accessPointEndpoint(const QString& accessPoint)
{
    const target::DisplayTarget ap = target::directApEndpoint(std::nullopt, accessPoint);
    return SavedEndpoint { ap.address, ap.port, ap.laneName };
}

// Offers the current endpoint, if there is one, and the access point to directApEndpoint, which
// makes the choice. The name field travels as laneName and back, so the log and the dial keep it.
SavedEndpoint directEndpointFor(const std::optional<SavedEndpoint>& current, const QString& accessPoint)
{
    std::optional<target::DisplayTarget> given;
    if (current) {
        given = target::DisplayTarget { current->address, current->port, current->name };
    }
    const target::DisplayTarget chosen = target::directApEndpoint(given, accessPoint);
    return SavedEndpoint { chosen.address, chosen.port, chosen.laneName };
}

} // namespace

SoloReconnect::SoloReconnect(SoloReconnectRoles roles, SoloReconnectTiming timing, QObject* parent)
    : QObject(parent)
    , m_roles(std::move(roles))
    , m_timing(timing)
{
    // The interval is set once here; startBackgroundScan later starts the timer without giving
    // one.
    m_pollTimer.setInterval(m_timing.pollMs);
    connect(&m_pollTimer, &QTimer::timeout, this, [this] { backgroundScanTick(); });
}

SoloReconnect::~SoloReconnect()
{
    dispose();
}

void SoloReconnect::log(const QString& text) const
{
    debugLog("SoloReconnect", text);
}

void SoloReconnect::dispose()
{
    if (m_disposed) {
        return;
    }
    // Once the flag below is set, startRecovery and startBackgroundScan return at once, so a
    // disposed object cannot be revived. Repeated calls, such as an explicit dispose followed by
    // the destructor, do nothing.
    cancelRecovery();
    stopBackgroundScan();
    m_disposed = true;
}

void SoloReconnect::onConnectAttempt()
{
    // Only lifts the hold; it neither starts a recovery nor ends one that is running.
    m_suppressed = false;
}

void SoloReconnect::onConnected()
{
    // This also cancels a run whose own dial made the connection. That run still reports success,
    // because it passes the dial's result up instead of reading the generation.
    cancelRecovery();
    stopBackgroundScan();
}

void SoloReconnect::onUserDisconnect()
{
    m_suppressed = true;
    cancelRecovery();
    stopBackgroundScan();
}

void SoloReconnect::startRecovery()
{
    // A start during a run is ignored, so repeated reports of a lost link do not send the run back
    // to its first step.
    if (m_disposed || m_suppressed || !m_roles.isEnabled() || m_roles.isConnected() || m_running) {
        return;
    }
    // These fields must be set before runRecovery is called: the coroutine executes in this call
    // up to its first suspension, and isStale reads the generation and the mode.
    m_running = true;
    m_modeAtStart = m_roles.currentMode();
    const int generation = ++m_generation;
    log(QStringLiteral("Starting connection recovery..."));
    runRecovery(generation);
}

void SoloReconnect::cancelRecovery()
{
    // If run 4 is suspended, a cancel makes the counter 5 and the run ends at its next check
    // because 4 no longer matches. A new start may follow at once as run 6, even while run 4 is
    // still waiting.
    ++m_generation;
    m_running = false;
    m_modeAtStart.reset();
}

bool SoloReconnect::isStale(int generation) const
{
    // After a cancel m_modeAtStart is empty and the mode test is skipped; the changed generation
    // has already made the old run stale.
    return generation != m_generation || m_roles.isConnected() || m_suppressed || !m_roles.isEnabled()
        || (m_modeAtStart && *m_modeAtStart != m_roles.currentMode());
}

QCoro::Task<> SoloReconnect::runRecovery(int generation)
{
    QPointer<SoloReconnect> self(this);
    bool done = false;
    try {
        // An exception from any role counts as a run that did not connect. Without the catch,
        // m_running would stay set and block every later start.
        done = co_await climbLadder(generation);
    } catch (...) {
        done = false;
    }
    if (!self) {
        co_return;
    }
    // The link's connect has already cancelled the run; its dial still made the link.
    if (done) {
        recovered();
    }
    // Only the current run may clear the flag. An older run that ends after a cancel and a new
    // start would otherwise mark the new run as finished.
    if (generation == m_generation) {
        m_running = false;
    }
}

void SoloReconnect::recovered()
{
    stopBackgroundScan();
    log(QStringLiteral("Recovery: connected"));
}

QCoro::Task<SoloReconnect::Step> SoloReconnect::dialStep(int generation, SavedEndpoint endpoint)
{
    QPointer<SoloReconnect> self(this);
    // The endpoint is taken by value, so it stays alive in the coroutine frame while the dial is
    // pending.
    const bool connected = co_await m_roles.dial(endpoint);
    if (!self) {
        co_return Step::stale;
    }
    // Success is tested before staleness because a finished connect makes isStale true. In the
    // other order a successful dial would be reported as stale.
    if (connected) {
        co_return Step::connected;
    }
    co_return isStale(generation) ? Step::stale : Step::failed;
}

QCoro::Task<bool> SoloReconnect::waitStep(int generation)
{
    QPointer<SoloReconnect> self(this);
    co_await m_roles.wait(m_timing.waitMs);
    // The pointer is tested first, since isStale reads members of the object.
    co_return self && !isStale(generation);
}

// True when a dial of this run connected.
QCoro::Task<bool> SoloReconnect::climbLadder(int generation)
{
    QPointer<SoloReconnect> self(this);
    const auto stale = [&] { return !self || isStale(generation); };

    // The first dial also comes after a full wait, 5 seconds by default.
    const bool settled = co_await waitStep(generation);
    if (!settled) {
        co_return false;
    }
    // Direct mode stays in this loop until a dial connects or the run goes stale; it never moves
    // on to saved targets or the scan. The endpoint is worked out again each round, so an access
    // point changed meanwhile is used by the next dial.
    if (m_roles.currentMode() == NetworkMode::direct) {
        while (!stale()) {
            const SavedEndpoint endpoint = directEndpointFor(m_roles.currentTarget(), m_roles.accessPoint);
            log(QStringLiteral("Recovery: retrying direct AP (%1:%2)...")
                    .arg(endpoint.address)
                    .arg(endpoint.port));
            const Step step = co_await dialStep(generation, endpoint);
            // Here the step is either connected or stale, so the comparison gives true only for a
            // real connect.
            if (step != Step::failed) {
                co_return step == Step::connected;
            }
            const bool waited = co_await waitStep(generation);
            if (!waited) {
                co_return false;
            }
        }
        co_return false;
    }

    // Both endpoints are read once and used for the rest of the run, so a target changed later
    // does not alter the steps.
    const std::optional<SavedEndpoint> current = m_roles.currentTarget();
    const SavedEndpoint accessPoint = accessPointEndpoint(m_roles.accessPoint);
    // An active target at the access point's address is left to the three attempts below, so it is
    // not dialled an extra time here. Only addresses are compared, not ports.
    if (!current || current->address != accessPoint.address) {
        const bool onSubnet = co_await m_roles.isOnLocalSubnet(accessPoint.address);
        if (stale()) {
            co_return false;
        }
        if (onSubnet) {
            log(QStringLiteral("Recovery: Trying direct AP (%1)...").arg(accessPoint.address));
            const Step step = co_await dialStep(generation, accessPoint);
            if (step != Step::failed) {
                co_return step == Step::connected;
            }
            log(QStringLiteral("Recovery: AP not reachable"));
            const bool waited = co_await waitStep(generation);
            if (!waited) {
                co_return false;
            }
        } else {
            log(QStringLiteral("Recovery: Skipping AP (different subnet)"));
        }
    }

    if (current) {
        const SavedEndpoint active = *current;
        const bool onSubnet = co_await m_roles.isOnLocalSubnet(active.address);
        if (stale()) {
            co_return false;
        }
        if (onSubnet) {
            // A wait follows every failed attempt, the third included, so three failures cost 15
            // seconds of default waits plus the time of the dials before the saved targets are
            // loaded.
            for (int attempt = 1; attempt <= 3; ++attempt) {
                log(QStringLiteral("Recovery: Trying active target (attempt %1/3)...").arg(attempt));
                const Step step = co_await dialStep(generation, active);
                if (step != Step::failed) {
                    co_return step == Step::connected;
                }
                log(QStringLiteral("Recovery attempt %1 failed").arg(attempt));
                const bool waited = co_await waitStep(generation);
                if (!waited) {
                    co_return false;
                }
            }
        } else {
            log(QStringLiteral("Recovery: Skipping active target (different subnet)"));
        }
    }

    const QList<SavedEndpoint> saved = co_await m_roles.loadSavedTargets();
    if (stale()) {
        co_return false;
    }
    QList<SavedEndpoint> kept;
    for (const SavedEndpoint& entry : saved) {
        // The active target has had its turn above, or was skipped there for its subnet.
        if (current && entry.address == current->address) {
            continue;
        }
        const bool onSubnet = co_await m_roles.isOnLocalSubnet(entry.address);
        if (stale()) {
            co_return false;
        }
        if (onSubnet) {
            kept.append(entry);
        }
    }
    if (kept.isEmpty()) {
        log(QStringLiteral("Recovery: No reachable default targets"));
    }
    // Saved targets follow one another without a wait. A stale step matches neither test in the
    // body and is caught by the next stale() check, at the top of the loop or after it.
    for (const SavedEndpoint& entry : std::as_const(kept)) {
        if (stale()) {
            co_return false;
        }
        log(QStringLiteral("Recovery: Trying default %1...").arg(entry.name));
        const Step step = co_await dialStep(generation, entry);
        if (step == Step::connected) {
            co_return true;
        }
        if (step == Step::failed) {
            log(QStringLiteral("Recovery: %1 failed").arg(entry.name));
        }
    }
    if (stale()) {
        co_return false;
    }
    log(QStringLiteral("Recovery: Opening network scan..."));
    // The result stays false because no dial of this run connected. runRecovery then clears
    // m_running, and the timer carries on without a run.
    startBackgroundScan();
    co_return false;
}

void SoloReconnect::startBackgroundScan()
{
    // Stopping first means a repeated start begins a fresh interval, and a start that is refused
    // below leaves no old timer running.
    stopBackgroundScan();
    if (m_disposed || m_suppressed || !m_roles.isEnabled() || m_roles.isConnected()
        || m_roles.currentMode() == NetworkMode::direct) {
        return;
    }
    log(QStringLiteral("Background scan: polling every 5s..."));
    // The first pass comes one interval from now, not at once.
    m_pollTimer.start();
}

void SoloReconnect::stopBackgroundScan()
{
    m_pollTimer.stop();
    m_polling = false;
}

QCoro::Task<> SoloReconnect::backgroundScanTick()
{
    QPointer<SoloReconnect> self(this);
    // The recovery may go while the pass waits: every role asks for it first.
    target::SoloReconnectRoles pass;
    // Once the object is gone these answer connected, direct mode, link not wanted and suppressed,
    // so a waiting pass never reads a destroyed member.
    pass.isConnected = [self] { return !self || self->m_roles.isConnected(); };
    pass.currentMode = [self] { return self ? self->m_roles.currentMode() : NetworkMode::direct; };
    pass.linkWanted = [self] { return self && self->m_roles.isEnabled(); };
    pass.isConnecting = [self] { return self && self->m_roles.isConnecting(); };
    pass.recoverySuppressed = [self] { return !self || self->m_suppressed; };
    pass.clearRecoverySuppressed = [self] {
        if (self) {
            self->m_suppressed = false;
        }
    };
    pass.recoveryRunning = [self] { return self && self->m_running; };
    pass.passBusy = [self] { return self && self->m_polling; };
    pass.setPassBusy = [self](bool busy) {
        if (self) {
            self->m_polling = busy;
        }
    };
    pass.activeTarget = [self] { return self ? self->m_roles.currentTarget() : std::nullopt; };
    // These roles are copied into the pass instead of being reached through self, so the function
    // objects outlive the recovery.
    pass.savedCandidates = m_roles.loadSavedTargets;
    pass.isLocalSubnet = m_roles.isOnLocalSubnet;
    const auto check = m_roles.quickTcpCheck;
    pass.probe = [check](QString host, int port) {
        return check(SavedEndpoint { std::move(host), port, {} });
    };
    const auto dial = m_roles.dial;
    // The dial's bool is dropped because the pass expects a task without a value.
    pass.connect = [dial](SavedEndpoint endpoint) -> QCoro::Task<> { co_await dial(std::move(endpoint)); };
    pass.cancel = [self] {
        if (self) {
            self->stopBackgroundScan();
        }
    };
    pass.log = [](const QString& text) { debugLog("SoloReconnect", text); };
    // Fixed for this tick; a new access point is picked up by the next one.
    pass.accessPoint = accessPointEndpoint(m_roles.accessPoint);
    co_await target::soloReconnectBackgroundScanTick(std::move(pass));
}

QCoro::Task<bool> quickTcpCheck(target::NetworkScan* scan, QString host, int port, int timeoutMs)
{
    // Without a scan there is no protected address to ask about. A false from here means the
    // address was not tried, not that nothing answers there.
    if (scan != nullptr && scan->isProtectedIp(host)) {
        debugLog("DisplayConnection",
            QStringLiteral("quickTcpCheck skipped for protected ip %1 (connected or mid-handshake)")
                .arg(host));
        co_return false;
    }
    if (!target::SoloConnection::mayDial(host)) {
        co_return false;
    }
    // The coroutine frame owns the socket, so it lives through the wait and is freed on every way
    // out.
    auto socket = std::make_unique<QTcpSocket>();
    // Only a literal IP address is parsed here; a host name gives a null address, as no lookup
    // takes place.
    const QHostAddress address(host);
    const auto port16 = static_cast<quint16>(port);
    const std::chrono::milliseconds timeout(timeoutMs);
    const bool connected
        = co_await qCoro(socket.get()).connectToHost(address, port16, QIODevice::ReadWrite, timeout);
    // Drops the connection without a graceful close, and also ends an attempt that is still
    // pending after the time-out.
    socket->abort();
    co_return connected;
}

} // namespace tarvex::lane_display

#include "moc_solo_reconnect.cpp"
