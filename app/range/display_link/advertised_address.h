#pragma once

#include <QHostAddress>
#include <QString>
#include <QStringList>

#include <optional>

namespace tarvex::range
{

// The advertised address: the local one sharing the most leading parts with
// the sender (at least the first; the first wins a tie), else the primary,
// else the sender's own.
QString chooseAdvertisedIp(
    const QStringList& localIps, const std::optional<QString>& primaryIp, const QString& senderIp);
// What a discovery answer names: the listener's own address when it is bound to one address
// (a client sent anywhere else is refused), else chooseAdvertisedIp.
QString advertisedListenerIp(const QHostAddress& listenerAddress, const QStringList& localIps,
    const std::optional<QString>& primaryIp, const QString& senderIp);

} // namespace tarvex::range
