#pragma once

#include "connection_storm.h"
#include "tests/support/event_loop.h"

#include <QProcess>

namespace tarvex::range::test
{

// A ConnectionStorm run by the storm client (TARVEX_STORM_CLIENT) in a process of its own, so that
// what a test measures is the controller's own event loop and not the client's. Its loopback is the
// test's: a child stays in the network of the process that started it.
class StormProcess
{
public:
    StormProcess(quint16 port, QStringList from, int perAddress, ConnectionStorm::Mode mode)
    {
        m_arguments
            = { QString::number(port), QString::number(perAddress), QString::number(static_cast<int>(mode)) };
        m_arguments += from;
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QObject::connect(&m_process, &QProcess::readyReadStandardOutput, &m_process, [this] { read(); });
    }

    ~StormProcess()
    {
        stop();
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            tarvex::test::waitUntil([this] { return m_process.state() == QProcess::NotRunning; }, 5000);
        }
    }

    StormProcess(const StormProcess&) = delete;
    StormProcess& operator=(const StormProcess&) = delete;

    // Started once its first connections are on their way; false when the client did not start.
    bool start()
    {
        m_process.start(qEnvironmentVariable("TARVEX_STORM_CLIENT"), m_arguments);
        return tarvex::test::waitUntil(
                   [this] { return m_opened > 0 || m_process.state() == QProcess::NotRunning; }, 30000)
            && m_opened > 0;
    }

    // Every connection ends at once (reset); back once the client said so.
    void stop()
    {
        if (m_process.state() != QProcess::Running || m_stopped) {
            return;
        }
        m_process.write("stop\n");
        tarvex::test::waitUntil(
            [this] { return m_stopped || m_process.state() == QProcess::NotRunning; }, 30000);
        tarvex::test::waitUntil([this] { return m_process.state() == QProcess::NotRunning; }, 5000);
    }

    // How many connections were opened in all, reopenings included, as last told.
    int opened() const { return m_opened; }

private:
    void read()
    {
        while (m_process.canReadLine()) {
            const QList<QByteArray> words = m_process.readLine().trimmed().split(' ');
            if (words.size() == 2) {
                m_opened = std::max(m_opened, words[1].toInt());
                m_stopped = m_stopped || words[0] == "stopped";
            }
        }
    }

    QStringList m_arguments;
    QProcess m_process;
    int m_opened = 0;
    bool m_stopped = false;
};

} // namespace tarvex::range::test
