/*
 * Builds the texts of two refusals around the final's id. The base class keeps the text as a UTF-8
 * std::string, which message() turns back into a QString, while the id stays readable on its own.
 */
#include "competition/finals/final_locked_exception.h"

namespace tarvex::finals
{

FinalLockedException::FinalLockedException(const QString& finalId)
    : std::runtime_error((QStringLiteral("This final is locked. Unlock it before deleting (id: ") + finalId
        + QStringLiteral(")."))
                             .toStdString())
    , m_finalId(finalId)
{
}

FinalNotInSetupException::FinalNotInSetupException(const QString& finalId)
    : std::runtime_error((QStringLiteral("This final has already started; its finalists can no longer be "
                                         "replaced (id: ")
        + finalId + QStringLiteral(")."))
                             .toStdString())
    , m_finalId(finalId)
{
}

} // namespace tarvex::finals
