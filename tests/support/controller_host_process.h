#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <optional>

namespace tarvex::test
{

// The headless controller host (TARVEX_CONTROLLER_HOST) as a child process: its
// printed lines, its ports and its "ready" count, and its standard input for
// commands.
class ControllerHostProcess
{
public:
    ControllerHostProcess();
    ~ControllerHostProcess();

    // Started on the database with the extra arguments, and waited for until it
    // prints a line starting with `until` (or ends). False when it did not.
    bool start(const QString& db, const QStringList& arguments, const QByteArray& until = "ready ",
        int timeoutMs = 20000);
    // The text after `prefix` of the first printed line that starts with it, waiting for it
    // at most timeoutMs; none when it did not come or the host ended.
    std::optional<QByteArray> waitForLine(const QByteArray& prefix, int timeoutMs = 20000);
    // A command line on the host's standard input, and its "done <line>" answer.
    bool command(const QByteArray& line, int timeoutMs = 10000);
    // SIGKILL, as a crash or a power loss stops it.
    void killHard();
    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }

    QByteArray output() const { return m_output; }
    quint16 wsPort() const { return m_wsPort; }
    int ready() const { return m_ready; }
    QProcess& process() { return m_process; }

private:
    void readOutput();

    QProcess m_process;
    QByteArray m_output;
    QList<QByteArray> m_lines;
    qsizetype m_consumed = 0;
    quint16 m_wsPort = 0;
    int m_ready = -1;
};

} // namespace tarvex::test
