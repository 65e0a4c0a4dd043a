/*
 * Runs a controller host as a child process and talks to it in lines: commands go to its standard
 * input, answers come from its standard output. The waits drive the reading, which also picks out
 * the port and the ready number.
 */
#include "tests/support/controller_host_process.h"

#include "tests/support/event_loop.h"

namespace tarvex::test
{

ControllerHostProcess::ControllerHostProcess()
{
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
}

ControllerHostProcess::~ControllerHostProcess()
{
    if (isRunning()) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

void ControllerHostProcess::readOutput()
{
    m_output += m_process.readAllStandardOutput();
    qsizetype end = 0;
    // Half a line stays in the buffer until its newline arrives; "ws-port 40123" then gives 40123.
    while ((end = m_output.indexOf('\n', m_consumed)) >= 0) {
        const QByteArray line = m_output.mid(m_consumed, end - m_consumed);
        m_consumed = end + 1;
        m_lines.append(line);
        if (line.startsWith("ws-port ")) {
            m_wsPort = static_cast<quint16>(line.mid(8).toUInt());
        } else if (line.startsWith("ready ")) {
            m_ready = line.mid(6).toInt();
        }
    }
}

bool ControllerHostProcess::start(
    const QString& db, const QStringList& arguments, const QByteArray& until, int timeoutMs)
{
    // Port 0 lets the system pick a free port; the host reports its WebSocket port in the
    // "ws-port" line.
    QStringList args { QStringLiteral("--ws-port"), QStringLiteral("0"), QStringLiteral("--discovery-port"),
        QStringLiteral("0"), QStringLiteral("--db"), db };
    args << arguments;
    m_process.start(QString::fromLocal8Bit(qgetenv("TARVEX_CONTROLLER_HOST")), args);
    return waitForLine(until, timeoutMs).has_value();
}

std::optional<QByteArray> ControllerHostProcess::waitForLine(const QByteArray& prefix, int timeoutMs)
{
    std::optional<QByteArray> found;
    waitUntil(
        [&] {
            readOutput();
            // Searches from the first line kept, so one read during an earlier wait is still
            // found.
            for (const QByteArray& line : std::as_const(m_lines)) {
                if (line.startsWith(prefix)) {
                    found = line.mid(prefix.size());
                    return true;
                }
            }
            // A host that exits or fails to start ends the wait before the timeout.
            return m_process.state() == QProcess::NotRunning;
        },
        timeoutMs);
    return found;
}

bool ControllerHostProcess::command(const QByteArray& line, int timeoutMs)
{
    m_process.write(line + '\n');
    return waitForLine("done " + line, timeoutMs).has_value();
}

void ControllerHostProcess::killHard()
{
    // On Unix this is SIGKILL, so the host runs no cleanup.
    m_process.kill();
    m_process.waitForFinished(5000);
}

} // namespace tarvex::test
