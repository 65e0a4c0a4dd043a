/*
 * Adapts the solo match and its target link to the interface that the connection panels work with.
 * Reads come from the match's state; changes are written there and, where a solo connection
 * exists, passed on to it. The link may have no solo connection, so each use checks for one first.
 * Changes to the shown fields end with requestUpdate so that the screen follows. The match, the
 * link and a given preference store are not owned and must outlive this object.
 */
#include "solo/views/solo_connection_host.h"

#include "platform/preference_store.h"
#include "solo/screen/solo_match.h"
#include "solo/screen/solo_target_link.h"
#include "target/solo_connection.h"

#include <algorithm>

namespace tarvex::solo
{

SoloConnectionHost::SoloConnectionHost(
    SoloMatch& match, SoloTargetLink& link, PreferenceStore* preferences, QObject* parent)
    : QObject(parent)
    , m_match(match)
    , m_link(link)
    , m_preferences(preferences)
{
}

// Defined here because the header just forward-declares PreferenceStore, and the unique_ptr needs
// the complete type to delete it.
SoloConnectionHost::~SoloConnectionHost() = default;

bool SoloConnectionHost::isShown() const
{
    return m_match.isShown();
}

QString SoloConnectionHost::host() const
{
    return m_match.state.targetHost;
}

int SoloConnectionHost::port() const
{
    return m_match.state.targetPort;
}

void SoloConnectionHost::setEndpoint(const QString& host, int port)
{
    m_match.state.targetHost = host;
    // The clamp comes before the cast: 0 becomes 1 and 70000 becomes 65535, where a bare cast to
    // 16 bits would wrap 70000 to 4464. The connection below gets the clamped port too.
    m_match.state.targetPort = static_cast<quint16>(std::clamp(port, 1, 65535));
    // The user named this endpoint: a target the screen refused earlier may be dialled again.
    if (target::SoloConnection* solo = m_link.soloConnection()) {
        solo->acceptChosenTarget(host, m_match.state.targetPort);
    }
    m_match.requestUpdate();
}

// Tells just the connection; the match's host and port stay as they are, and no redraw is asked
// for. Use setEndpoint to change what the screen shows.
void SoloConnectionHost::setActiveTarget(const QString& host, int port)
{
    if (target::SoloConnection* solo = m_link.soloConnection()) {
        solo->setActiveTarget(host, static_cast<quint16>(std::clamp(port, 1, 65535)));
    }
}

target::NetworkMode SoloConnectionHost::mode() const
{
    return m_match.state.networkMode;
}

void SoloConnectionHost::setMode(target::NetworkMode mode)
{
    m_match.state.networkMode = mode;
    if (target::SoloConnection* solo = m_link.soloConnection()) {
        solo->setSelectedMode(mode);
    }
    m_match.requestUpdate();
}

bool SoloConnectionHost::isConnected() const
{
    return m_match.state.isConnected;
}

// Clears the flag the screen reads and does not touch the link itself; disconnectTarget drops the
// link first and then calls this.
void SoloConnectionHost::markNotConnected()
{
    m_match.state.isConnected = false;
    m_match.requestUpdate();
}

bool SoloConnectionHost::autoConnect() const
{
    return m_match.state.autoConnect;
}

// The wish is not kept here: without a solo connection the call has no effect and is not repeated
// later.
void SoloConnectionHost::setStayDisconnected(bool stay)
{
    if (target::SoloConnection* solo = m_link.soloConnection()) {
        solo->setRecoverySuppressed(stay);
    }
}

target::ConnectionHandler* SoloConnectionHost::connectionHandler()
{
    return m_link.connection();
}

PreferenceStore& SoloConnectionHost::preferences()
{
    if (PreferenceStore* shared = m_preferences) {
        return *shared;
    }
    // Built on first need and then kept, so later calls return the same store and the reference
    // holds as long as this host.
    if (!m_ownPreferences) {
        m_ownPreferences = std::make_unique<PreferenceStore>();
    }
    return *m_ownPreferences;
}

void SoloConnectionHost::appendTargetLog(const QString& line)
{
    m_link.appendTargetLog(line);
}

void SoloConnectionHost::cancelBackgroundScanTimer()
{
    if (target::SoloConnection* solo = m_link.soloConnection()) {
        solo->stopBackgroundScan();
    }
}

void SoloConnectionHost::cancelRecoveryTimers()
{
    if (target::SoloConnection* solo = m_link.soloConnection()) {
        solo->cancelRecoveryTimers();
    }
}

QCoro::Task<> SoloConnectionHost::connectToTarget()
{
    return m_link.connectToTarget();
}

QCoro::Task<> SoloConnectionHost::connectByMode()
{
    return m_link.connectByMode();
}

QCoro::Task<> SoloConnectionHost::disconnectTarget()
{
    // The host can be destroyed while the disconnect is awaited, so the guard is taken before the
    // wait.
    QPointer<SoloConnectionHost> self(this);
    // Timers and recovery are stopped before the wait; otherwise one could fire during it and dial
    // the target again.
    cancelRecoveryTimers();
    cancelBackgroundScanTimer();
    // The user chose to be off the target: no recovery brings the link back by itself.
    setStayDisconnected(true);
    if (target::ConnectionHandler* link = m_link.connection()) {
        co_await link->disconnect();
    }
    // self is tested first, since isShown reads a member. Without a connection handler there is no
    // wait and the flag is cleared directly.
    if (self && isShown()) {
        markNotConnected();
    }
}

} // namespace tarvex::solo

#include "moc_solo_connection_host.cpp"
