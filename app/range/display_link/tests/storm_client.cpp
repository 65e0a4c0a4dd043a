// A hostile device's connections to the display link, in a process of its own: the storm's sockets,
// reconnections and reads cost the controller under test nothing of its event loop, as a real
// device's do. Arguments: the port, the connections from each address, the mode (its number in
// ConnectionStorm::Mode) and the addresses. It prints "opened N" once its connections are on their
// way and every 100 ms after; a line "stop" on its input, or its input closing, ends every
// connection at once and prints "stopped N" before it exits.

#include "connection_storm.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

using tarvex::range::test::ConnectionStorm;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 5) {
        std::fprintf(stderr, "usage: storm_client PORT PER-ADDRESS MODE ADDRESS...\n");
        return 2;
    }
    ConnectionStorm storm(static_cast<quint16>(args[1].toUInt()), args.mid(4), args[2].toInt(),
        static_cast<ConnectionStorm::Mode>(args[3].toInt()));
    const auto report = [&storm](const char* what) {
        std::printf("%s %d\n", what, storm.opened());
        std::fflush(stdout);
    };
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[64];
        const ssize_t read = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (read <= 0 || QByteArray(buffer, static_cast<qsizetype>(read)).contains("stop")) {
            input.setEnabled(false);
            storm.stop();
            report("stopped");
            QCoreApplication::quit();
        }
    });
    QTimer every;
    every.setInterval(100);
    QObject::connect(&every, &QTimer::timeout, &app, [&] { report("opened"); });
    storm.start();
    report("opened");
    every.start();
    return QCoreApplication::exec();
}
