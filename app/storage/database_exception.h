#pragma once

#include <QByteArray>
#include <QString>

#include <exception>
#include <optional>

namespace tarvex::storage
{

// The one exception of storage and repository code: what failed, and the text of the underlying
// error when there is one.
class DatabaseException : public std::exception
{
public:
    explicit DatabaseException(QString message, std::optional<QString> details = std::nullopt);

    const QString& message() const { return m_message; }
    const std::optional<QString>& details() const { return m_details; }

    // "DatabaseException: <message>", then a line "Details: <details>" when there are details.
    QString toString() const;
    const char* what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    std::optional<QString> m_details;
    QByteArray m_what;
};

} // namespace tarvex::storage
