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
    // The message of call with one more entry last in its arguments (a map, or null for none): key and
    // a byte list of count bytes that are left for the caller to write, so that large bytes such as a
    // film frame's can be made in the message itself rather than copied into it. They start at the
    // offset returned in roomAt, at an address that is a multiple of alignment (a power of two) as long
    // as the message is neither copied nor resized. Once they are written the message is byte for byte
    // what encodeMethodCall gives for the call with that entry.
    static QByteArray encodeMethodCallWithRoom(
        const MethodCall& call, const QString& key, qsizetype count, qsizetype alignment, qsizetype* roomAt);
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
