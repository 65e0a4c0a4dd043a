#pragma once

// What the headless controller hosts share: their --target arguments, their printed lines and the
// command lines on their standard input.

#include "platform/network_environment.h"

#include <QCommandLineParser>
#include <QHostAddress>
#include <QObject>
#include <QSocketNotifier>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <unistd.h>

namespace tarvex::test
{

// The display link's two ports, as every host's command line takes them (the protocol's by default).
inline void addHostPortOptions(QCommandLineParser& parser)
{
    parser.addOption({ QStringLiteral("ws-port"), QStringLiteral("WebSocket and HTTP port"),
        QStringLiteral("port"), QStringLiteral("11090") });
    parser.addOption({ QStringLiteral("discovery-port"), QStringLiteral("UDP discovery port"),
        QStringLiteral("port"), QStringLiteral("11091") });
}

struct HostTarget {
    QString host;
    quint16 port = 0;
    int lane = 0;
};

// HOST:PORT:LANE each, on loopback; none (after saying which on standard error) for a bad one.
inline std::optional<QList<HostTarget>> hostTargets(const QStringList& arguments)
{
    QList<HostTarget> targets;
    for (const QString& argument : arguments) {
        const QStringList parts = argument.split(QLatin1Char(':'));
        HostTarget target;
        if (parts.size() == 3) {
            target.host = parts[0];
            target.port = static_cast<quint16>(parts[1].toUInt());
            target.lane = parts[2].toInt();
        }
        if (target.port == 0 || target.lane < 1
            || !NetworkEnvironment::isAllowedPeer(QHostAddress(target.host))) {
            std::fprintf(stderr, "bad target %s\n", qPrintable(argument));
            return std::nullopt;
        }
        targets.append(target);
    }
    return targets;
}

// One line on standard output, flushed at once: the test reads it while the host runs.
inline void hostLine(const QString& line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

// Each line of standard input, trimmed, to the handler; the notifier lives as long as the returned
// object.
inline std::unique_ptr<QSocketNotifier> readHostCommands(QObject* context, std::function<void(QString)> handle)
{
    auto input = std::make_unique<QSocketNotifier>(STDIN_FILENO, QSocketNotifier::Read);
    QSocketNotifier* notifier = input.get();
    auto pending = std::make_shared<QByteArray>();
    QObject::connect(notifier, &QSocketNotifier::activated, context, [notifier, pending, handle] {
        char buffer[256];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof(buffer));
        if (n <= 0) {
            notifier->setEnabled(false);
            return;
        }
        pending->append(buffer, static_cast<qsizetype>(n));
        qsizetype end = 0;
        while ((end = pending->indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(pending->left(end)).trimmed();
            pending->remove(0, end + 1);
            handle(line);
        }
    });
    return input;
}

} // namespace tarvex::test
