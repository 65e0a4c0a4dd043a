/*
 * Runs a PulseAudio process on a socket in a temporary folder and points this process at it
 * through PULSE_SERVER. The variable is set only once the socket exists and the server still runs,
 * so a failed start leaves the environment as it was.
 */
#include "tests/support/private_sound_server.h"

#include "tests/support/event_loop.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace tarvex::test
{

// Stopping here, before the members go, ends the server while its folder still exists.
PrivateSoundServer::~PrivateSoundServer()
{
    stop();
}

QString PrivateSoundServer::start(const QString& sinkModule)
{
    const QString pulseaudio = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
    if (pulseaudio.isEmpty()) {
        return QStringLiteral("pulseaudio is not installed");
    }
    if (!m_folder.isValid()) {
        return QStringLiteral("no private folder for the sound server");
    }
    const QString socket = m_folder.filePath(QStringLiteral("pulse.socket"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Its runtime and state files stay in the private folder too.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_folder.path());
    environment.insert(QStringLiteral("PULSE_RUNTIME_PATH"), m_folder.path());
    environment.insert(QStringLiteral("PULSE_STATE_PATH"), m_folder.path());
    // An inherited PULSE_SERVER would name another server, so the child does not get it.
    environment.remove(QStringLiteral("PULSE_SERVER"));
    m_server.setProcessEnvironment(environment);
    m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // No default script is loaded (-n), so the sink and the socket module are all it is told to
    // load. An idle time of -1 keeps it running while no client is connected.
    m_server.start(pulseaudio,
        { QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
            QStringLiteral("--use-pid-file=no"), QStringLiteral("--log-level=error"), QStringLiteral("-L"),
            sinkModule, QStringLiteral("-L"),
            QStringLiteral("module-native-protocol-unix socket=%1 auth-anonymous=1").arg(socket) });
    // The wait also ends when the process exits, so the state is checked again to tell that from
    // success.
    if (!waitUntil([&] { return QFileInfo::exists(socket) || m_server.state() == QProcess::NotRunning; }, 10000)
        || m_server.state() == QProcess::NotRunning) {
        stop();
        return QStringLiteral("the private sound server did not start");
    }
    qputenv("PULSE_SERVER", ("unix:" + socket).toLocal8Bit());
    return {};
}

void PrivateSoundServer::stop()
{
    // Does nothing when the server is not running, so a failed start and the destructor can both
    // call it.
    if (m_server.state() != QProcess::NotRunning) {
        m_server.terminate();
        if (!waitUntil([this] { return m_server.state() == QProcess::NotRunning; }, 5000)) {
            m_server.kill();
            waitUntil([this] { return m_server.state() == QProcess::NotRunning; }, 5000);
        }
    }
}

} // namespace tarvex::test
