#include "solo/views/solo_connection_host.h"

#include "platform/preference_store.h"
#include "solo/screen/home_screen_controller.h"
#include "target/solo_connection.h"

#include <algorithm>

namespace tarvex::solo
{

SoloConnectionHost::SoloConnectionHost(HomeScreenController& controller, QObject* parent)
    : QObject(parent)
    , m_controller(controller)
{
}

SoloConnectionHost::~SoloConnectionHost() = default;

bool SoloConnectionHost::isShown() const
{
    return m_controller.isShown();
}

QString SoloConnectionHost::host() const
{
    return m_controller.state.targetHost;
}

int SoloConnectionHost::port() const
{
    return m_controller.state.targetPort;
}

void SoloConnectionHost::setEndpoint(const QString& host, int port)
{
    m_controller.state.targetHost = host;
    m_controller.state.targetPort = static_cast<quint16>(std::clamp(port, 1, 65535));
    m_controller.requestUpdate();
}

void SoloConnectionHost::setActiveTarget(const QString& host, int port)
{
    if (target::SoloConnection* solo = m_controller.soloConnection()) {
        solo->setActiveTarget(host, static_cast<quint16>(std::clamp(port, 1, 65535)));
    }
}

target::NetworkMode SoloConnectionHost::mode() const
{
    return m_controller.state.networkMode;
}

void SoloConnectionHost::setMode(target::NetworkMode mode)
{
    m_controller.state.networkMode = mode;
    if (target::SoloConnection* solo = m_controller.soloConnection()) {
        solo->setSelectedMode(mode);
    }
    m_controller.requestUpdate();
}

bool SoloConnectionHost::isConnected() const
{
    return m_controller.state.isConnected;
}

void SoloConnectionHost::markNotConnected()
{
    m_controller.state.isConnected = false;
    m_controller.requestUpdate();
}

bool SoloConnectionHost::autoConnect() const
{
    return m_controller.state.autoConnect;
}

void SoloConnectionHost::setStayDisconnected(bool stay)
{
    if (target::SoloConnection* solo = m_controller.soloConnection()) {
        solo->setRecoverySuppressed(stay);
    }
}

target::ConnectionHandler* SoloConnectionHost::connectionHandler()
{
    return m_controller.connection();
}

PreferenceStore& SoloConnectionHost::preferences()
{
    if (PreferenceStore* shared = m_controller.services().preferences) {
        return *shared;
    }
    if (!m_ownPreferences) {
        m_ownPreferences = std::make_unique<PreferenceStore>();
    }
    return *m_ownPreferences;
}

void SoloConnectionHost::appendTargetLog(const QString& line)
{
    m_controller.appendTargetLog(line);
}

void SoloConnectionHost::cancelBackgroundScanTimer()
{
    if (target::SoloConnection* solo = m_controller.soloConnection()) {
        solo->stopBackgroundScan();
    }
}

void SoloConnectionHost::cancelRecoveryTimers()
{
    if (target::SoloConnection* solo = m_controller.soloConnection()) {
        solo->cancelRecoveryTimers();
    }
}

QCoro::Task<> SoloConnectionHost::connectToTarget()
{
    return m_controller.connectToTarget();
}

QCoro::Task<> SoloConnectionHost::connectByMode()
{
    return m_controller.connectByMode();
}

QCoro::Task<> SoloConnectionHost::disconnectTarget()
{
    QPointer<SoloConnectionHost> self(this);
    cancelRecoveryTimers();
    cancelBackgroundScanTimer();
    // The user chose to be off the target: no recovery brings the link back by itself.
    setStayDisconnected(true);
    if (target::ConnectionHandler* link = m_controller.connection()) {
        co_await link->disconnect();
    }
    if (self && isShown()) {
        markNotConnected();
    }
}

} // namespace tarvex::solo
