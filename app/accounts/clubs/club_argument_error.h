#pragma once

#include <QString>

#include <stdexcept>

namespace tarvex::clubs
{

// A club operation was given a value it refuses; nothing was changed.
class ClubArgumentError : public std::invalid_argument
{
public:
    ClubArgumentError(QString argument, QString message)
        : std::invalid_argument(
            (QStringLiteral("Invalid argument \"") + argument + QStringLiteral("\": ") + message)
                .toStdString())
        , m_argument(std::move(argument))
        , m_message(std::move(message))
    {
    }

    const QString& argument() const { return m_argument; }
    const QString& message() const { return m_message; }

private:
    QString m_argument;
    QString m_message;
};

} // namespace tarvex::clubs
