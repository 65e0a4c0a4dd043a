/*
 * Builds the three outcomes through factories that start from a NotImplemented result and set just
 * the fields their kind uses, so the others keep their defaults and operator== can compare all
 * fields.
 */
#include "channel/method_result.h"

namespace tarvex::channel
{

MethodResult MethodResult::success(const Value& value)
{
    MethodResult result;
    result.m_kind = Kind::Success;
    result.m_value = value;
    return result;
}

MethodResult MethodResult::error(
    const QString& code, const std::optional<QString>& message, const Value& details)
{
    MethodResult result;
    result.m_kind = Kind::Error;
    result.m_errorCode = code;
    result.m_errorMessage = message;
    result.m_errorDetails = details;
    return result;
}

MethodResult MethodResult::notImplemented()
{
    return MethodResult();
}

} // namespace tarvex::channel
