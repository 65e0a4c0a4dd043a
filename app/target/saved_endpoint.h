#pragma once

#include <QString>

namespace tarvex::target
{

// Where to reconnect to: a saved target's address, port and name.
struct SavedEndpoint {
    QString address;
    int port = 10901;
    QString name;

    bool operator==(const SavedEndpoint&) const = default;
};

} // namespace tarvex::target
