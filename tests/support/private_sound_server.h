#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace tarvex::test
{

// A PulseAudio server of the test's own, in a private folder, with one sink:
// Qt's audio connects to it on first use once start() has set PULSE_SERVER,
// so nothing the machine itself runs is heard or disturbed. Must start before
// anything in the process touches audio.
class PrivateSoundServer
{
public:
    PrivateSoundServer() = default;
    ~PrivateSoundServer();
    PrivateSoundServer(const PrivateSoundServer&) = delete;
    PrivateSoundServer& operator=(const PrivateSoundServer&) = delete;

    // `sinkModule` is a pulseaudio module line, e.g. "module-null-sink".
    // An empty error text means it runs; otherwise why it does not.
    QString start(const QString& sinkModule);
    void stop();

    QString folder() const { return m_folder.path(); }

private:
    QTemporaryDir m_folder;
    QProcess m_server;
};

} // namespace tarvex::test
