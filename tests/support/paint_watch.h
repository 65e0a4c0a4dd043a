#pragma once

#include <QLocalSocket>
#include <QString>
#include <QStringList>

namespace tarvex::test
{

class AppProcess;

// Every paint of the real executable's widgets whose names start with a prefix, with the value a
// property held when it was painted, as its test driver streams them. A message that shows for a
// few seconds is caught by its paint, however late the test gets to look: a check that samples the
// widget instead misses it when the test is held up longer than the message stays.
class PaintWatch
{
public:
    PaintWatch(AppProcess& app, const QString& namePrefix, const QString& property);

    // True once the driver has taken the subscription: paints from then on are kept.
    bool open(int ms = 5000);
    // The painted values, oldest first.
    QStringList values();
    bool waitPainted(const QString& value, int ms = 15000);

private:
    void read();

    QString m_subscription;
    QLocalSocket m_socket;
    QByteArray m_pending;
    bool m_subscribed = false;
    QStringList m_values;
};

} // namespace tarvex::test
