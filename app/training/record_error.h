#pragma once

#include <QString>

#include <stdexcept>

namespace tarvex::training
{

// Raised by the record readers that must not guess (a session or player row
// missing its identity, a value of the wrong kind); the repositories catch it.
class RecordError : public std::runtime_error
{
public:
    explicit RecordError(const QString& message)
        : std::runtime_error(message.toStdString())
    {
    }

    QString message() const { return QString::fromStdString(what()); }
};

} // namespace tarvex::training
