#pragma once

#include "channel/method_call.h"
#include "channel/method_result.h"

#include <QByteArray>
#include <optional>

namespace tarvex::channel
{

// Method calls and reply envelopes over the standard message encoding. A call is
// the method name followed by the arguments; a reply is byte 0 and the value, or
// byte 1, the error code, the message (text or null) and the details. An empty
// reply means the other side has no handler.
class StandardMethodCodec
{
public:
    static QByteArray encodeMethodCall(const MethodCall& call);
    // Arguments ending in a byte list take the message's memory for it when nothing else holds the
    // message (moved in), instead of a copy.
    static std::optional<MethodCall> decodeMethodCall(QByteArray bytes, QString* error = nullptr);

    static QByteArray encodeSuccessEnvelope(const Value& value);
    static QByteArray encodeErrorEnvelope(
        const QString& code, const std::optional<QString>& message, const Value& details);
    // Encodes any result; not implemented becomes the empty reply.
    static QByteArray encodeResult(const MethodResult& result);

    // Empty bytes decode to not implemented; anything malformed to no result.
    static std::optional<MethodResult> decodeEnvelope(const QByteArray& bytes, QString* error = nullptr);
};

} // namespace tarvex::channel
