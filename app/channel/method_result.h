#pragma once

#include <QMetaType>

#include "channel/value.h"

#include <QString>
#include <optional>

namespace tarvex::channel
{

// The outcome of a method call as the caller sees it.
class MethodResult
{
public:
    enum class Kind { Success, Error, NotImplemented };

    static MethodResult success(const Value& value = Value());
    static MethodResult error(const QString& code, const std::optional<QString>& message = std::nullopt,
        const Value& details = Value());
    // The other side has no handler for the channel or does not know the method.
    static MethodResult notImplemented();

    Kind kind() const { return m_kind; }
    bool isSuccess() const { return m_kind == Kind::Success; }
    bool isError() const { return m_kind == Kind::Error; }
    bool isNotImplemented() const { return m_kind == Kind::NotImplemented; }

    // The success value (null otherwise).
    const Value& value() const { return m_value; }
    const QString& errorCode() const { return m_errorCode; }
    const std::optional<QString>& errorMessage() const { return m_errorMessage; }
    const Value& errorDetails() const { return m_errorDetails; }

    bool operator==(const MethodResult&) const = default;

private:
    MethodResult() = default;

    Kind m_kind = Kind::NotImplemented;
    Value m_value;
    QString m_errorCode;
    std::optional<QString> m_errorMessage;
    Value m_errorDetails;
};

} // namespace tarvex::channel

Q_DECLARE_METATYPE(tarvex::channel::MethodResult)
