/*
 * Stores the exception's full text at construction, so what() only returns a pointer.
 */
#include "storage/database_exception.h"

namespace tarvex::storage
{

// m_what must stay declared last, because toString() reads the two members before it.
DatabaseException::DatabaseException(QString message, std::optional<QString> details)
    : m_message(std::move(message))
    , m_details(std::move(details))
    , m_what(toString().toUtf8())
{
}

QString DatabaseException::toString() const
{
    QString text = QStringLiteral("DatabaseException: ") + m_message;
    if (m_details) {
        text += QStringLiteral("\nDetails: ") + *m_details;
    }
    return text;
}

} // namespace tarvex::storage
