#pragma once

#include <QHashFunctions>
#include <QString>

namespace tarvex::target
{

// Where to reconnect to: a saved target's address, port and name.
struct SavedEndpoint {
    QString address;
    int port = 10901;
    QString name;

    // One endpoint is its address and port; the name is only its label.
    bool operator==(const SavedEndpoint& other) const
    {
        return address == other.address && port == other.port;
    }
};
inline size_t qHash(const SavedEndpoint& endpoint, size_t seed = 0)
{
    return qHashMulti(seed, endpoint.address, endpoint.port);
}

} // namespace tarvex::target
