/*
 * Runs a program as a child process, reads its port and readiness from its standard output, and
 * reports its resident memory. start() blocks until the ready line arrives, the child exits or
 * 900,000 ms pass, and is true only if that line was seen.
 */
#pragma once

#include "tests/support/event_loop.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace tarvex::bench
{

// The controller host (or the reference relay) as a process of its own: started, it has told its
// WebSocket port and that it is ready. Killed when it goes.
struct Child {
    QProcess process;
    quint16 port = 0;
    // Stays -1 until the ready line is seen, so 0 counts as ready.
    int ready = -1;
    bool start(const QString& program, const QStringList& args)
    {
        process.setStandardErrorFile(QProcess::nullDevice());
        process.start(program, args);
        QByteArray output;
        return tarvex::test::waitUntil(
                   [&] {
                       // Output is gathered and parsed anew at each poll, because a read can end
                       // in the middle of a line.
                       output += process.readAllStandardOutput();
                       for (const QByteArray& line : output.split('\n')) {
                           if (line.startsWith("ws-port ")) {
                               port = static_cast<quint16>(line.mid(8).toUInt());
                           } else if (line.startsWith("ready ")) {
                               ready = line.mid(6).toInt();
                           }
                       }
                       return ready >= 0 || process.state() == QProcess::NotRunning;
                   },
                   900000)
            && ready >= 0;
    }
    long rssKb() const
    {
        QFile status(QStringLiteral("/proc/%1/status").arg(process.processId()));
        if (!status.open(QIODevice::ReadOnly)) {
            return -1;
        }
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmRSS:")) {
                // A line such as VmRSS: 5120 kB gives 5120.
                return line.mid(6).trimmed().split(' ').first().toLong();
            }
        }
        return -1;
    }
    ~Child()
    {
        process.kill();
        process.waitForFinished(3000);
    }
};

} // namespace tarvex::bench
