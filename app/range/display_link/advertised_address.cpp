/*
 * Picks the address to hand to a sender by comparing dotted addresses as text, part by part, and
 * skips that choice when the listener is bound to a single address.
 */
#include "range/display_link/advertised_address.h"

namespace tarvex::range
{

namespace
{

int sharedLeadingParts(const QString& a, const QString& b)
{
    const QStringList left = a.split(QLatin1Char('.'));
    const QStringList right = b.split(QLatin1Char('.'));
    int shared = 0;
    for (int i = 0; i < 4 && i < left.size() && i < right.size(); ++i) {
        if (left[i] != right[i]) {
            break;
        }
        ++shared;
    }
    return shared;
}

} // namespace

QString chooseAdvertisedIp(
    const QStringList& localIps, const std::optional<QString>& primaryIp, const QString& senderIp)
{
    QString best;
    int bestShared = 0;
    for (const QString& ip : localIps) {
        const int shared = sharedLeadingParts(ip, senderIp);
        if (shared > bestShared) {
            best = ip;
            bestShared = shared;
        }
    }
    if (bestShared > 0) {
        return best;
    }
    if (primaryIp) {
        return *primaryIp;
    }
    return senderIp;
}

QString advertisedListenerIp(const QHostAddress& listenerAddress, const QStringList& localIps,
    const std::optional<QString>& primaryIp, const QString& senderIp)
{
    // A null address counts as listening everywhere, like the three wildcard forms, none of which
    // a client could connect to.
    const bool everyAddress = listenerAddress.isNull() || listenerAddress == QHostAddress::AnyIPv4
        || listenerAddress == QHostAddress::Any || listenerAddress == QHostAddress::AnyIPv6;
    if (!everyAddress) {
        return listenerAddress.toString();
    }
    return chooseAdvertisedIp(localIps, primaryIp, senderIp);
}

} // namespace tarvex::range
