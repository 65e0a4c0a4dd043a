#pragma once

#include <QSet>
#include <QString>

#include <functional>

namespace tarvex::test
{

// Every loopback host of 127.0.0.0/24 but the test's own. A scan told to leave these alone sweeps
// only its own targets: another test's target that happens to listen on the same port number on
// another loopback address (ephemeral ports are handed out per address) is never probed.
inline QSet<QString> loopbackHostsOtherThan(const QSet<QString>& own)
{
    QSet<QString> others;
    for (int host = 1; host < 255; ++host) {
        const QString address = QStringLiteral("127.0.0.%1").arg(host);
        if (!own.contains(address)) {
            others.insert(address);
        }
    }
    return others;
}

} // namespace tarvex::test
