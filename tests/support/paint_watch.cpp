/*
 * Collects painted values over a local socket: the constructor starts connecting, open() sends the
 * subscription and waits for its "ok", and read() sorts the arriving lines. Without open() nothing
 * is subscribed.
 */
#include "tests/support/paint_watch.h"

#include "tests/support/app_process.h"
#include "tests/support/event_loop.h"

namespace tarvex::test
{

PaintWatch::PaintWatch(AppProcess& app, const QString& namePrefix, const QString& property)
    : m_subscription(QStringLiteral("paints\t%1\t%2\n").arg(namePrefix, property))
{
    QObject::connect(&m_socket, &QLocalSocket::readyRead, &m_socket, [this] { read(); });
    m_socket.connectToServer(app.driverName());
}

bool PaintWatch::open(int ms)
{
    if (!waitUntil([this] { return m_socket.state() == QLocalSocket::ConnectedState; }, ms)) {
        return false;
    }
    m_socket.write(m_subscription.toUtf8());
    m_socket.flush();
    return waitUntil(
        [this] {
            read();
            return m_subscribed;
        },
        ms);
}

void PaintWatch::read()
{
    m_pending += m_socket.readAll();
    qsizetype end = 0;
    // A chunk may end in the middle of a line; the tail stays in m_pending until its newline
    // arrives.
    while ((end = m_pending.indexOf('\n')) >= 0) {
        const QString line = QString::fromUtf8(m_pending.left(end));
        m_pending.remove(0, end + 1);
        if (line == QLatin1String("ok")) {
            m_subscribed = true;
            continue;
        }
        // "paint <name> <steady ns> <value>": the value is the rest of the line, spaces and all.
        const QStringList parts = line.split(QLatin1Char(' '));
        if (parts.size() >= 3 && parts[0] == QLatin1String("paint")) {
            // "paint title 12 Saved at 9" keeps "Saved at 9"; a line of just three parts keeps an
            // empty value.
            m_values.append(parts.mid(3).join(QLatin1Char(' ')));
        }
    }
}

QStringList PaintWatch::values()
{
    read();
    return m_values;
}

// Values are never dropped, so one painted before this call satisfies it at once.
bool PaintWatch::waitPainted(const QString& value, int ms)
{
    return waitUntil([&] { return values().contains(value); }, ms);
}

} // namespace tarvex::test
