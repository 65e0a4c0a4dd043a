#pragma once

#include <QString>

#include <stdexcept>

namespace tarvex::clubs
{

// A club operation asked for a record that is not there (or not in the state it needs).
class ClubStateError : public std::runtime_error
{
public:
    explicit ClubStateError(const QString& message)
        : std::runtime_error(message.toStdString())
    {
    }

    // The message followed by the id in double quotes, as the callers show it.
    static ClubStateError missing(const QString& what, const QString& id)
    {
        return ClubStateError(what + QLatin1Char('"') + id + QLatin1Char('"'));
    }
};

} // namespace tarvex::clubs
