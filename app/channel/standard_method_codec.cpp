/*
 * Builds and reads the two messages of a method call, the call itself and its reply envelope, as a
 * run of values handled one after another by StandardMessageCodec. Writes append to one buffer and
 * reads move one position on, so the order of the calls is the format. Decoders accept a message
 * only if the last read stops exactly at its end.
 */
#include "channel/standard_method_codec.h"

#include "channel/standard_message_codec.h"

#include <cstring>

namespace tarvex::channel
{

namespace
{

constexpr char kSuccess = 0;
constexpr char kError = 1;

void setError(QString* error, const QString& text)
{
    if (error != nullptr) {
        *error = text;
    }
}

} // namespace

QByteArray StandardMethodCodec::encodeMethodCall(const MethodCall& call)
{
    QByteArray buffer;
    StandardMessageCodec::writeValue(buffer, Value(call.method));
    StandardMessageCodec::writeValue(buffer, call.arguments);
    return buffer;
}

QByteArray StandardMethodCodec::encodeMethodCallWithRoom(
    const MethodCall& call, const QString& key, qsizetype count, qsizetype alignment, qsizetype* roomAt)
{
    Q_ASSERT(call.arguments.isMap() || call.arguments.isNull());
    Q_ASSERT(alignment > 0 && (alignment & (alignment - 1)) == 0);
    Value::Map entries = call.arguments.isMap() ? call.arguments.toMap() : Value::Map {};
    entries.append({ Value(key), Value(QByteArray()) });
    // The new entry holds an empty byte list and comes last, so the header ends in that list's
    // type byte and its size 0. Once the size is swapped, the header stops just where the caller's
    // bytes begin; a count of 300 turns the one byte 00 into FE 2C 01.
    QByteArray header = encodeMethodCall(MethodCall { call.method, Value(entries) });
    // The empty list's size, one zero byte, makes way for the real one.
    header.chop(1);
    StandardMessageCodec::writeSize(header, count);
    // Spare bytes in front, as many as it takes to bring the room onto the alignment, are dropped again:
    // dropping the front of a buffer that nobody shares moves its start instead of its bytes.
    QByteArray message(alignment - 1 + header.size() + count, Qt::Uninitialized);
    const quintptr room = reinterpret_cast<quintptr>(message.constData()) + quintptr(header.size());
    // How far the start must move for the room to fall on the alignment: with alignment 16 and an
    // address that leaves 5, lead is 11. The outer % turns 16 into 0 when the address already
    // fits. lead is at most alignment - 1, the number of spare bytes allocated, and truncate drops
    // those left over.
    const auto lead = qsizetype((quintptr(alignment) - room % quintptr(alignment)) % quintptr(alignment));
    message.remove(0, lead);
    message.truncate(header.size() + count);
    // The header goes in once the start has settled; the count bytes behind it stay uninitialized
    // until the caller fills them.
    std::memcpy(message.data(), header.constData(), size_t(header.size()));
    *roomAt = header.size();
    return message;
}

std::optional<MethodCall> StandardMethodCodec::decodeMethodCall(QByteArray bytes, QString* error)
{
    // Read now: the arguments may take the bytes.
    const qsizetype size = bytes.size();
    qsizetype position = 0;
    const auto method = StandardMessageCodec::readValue(bytes, position, error);
    if (!method) {
        return std::nullopt;
    }
    if (!method->isString()) {
        setError(error, QStringLiteral("method name is not text"));
        return std::nullopt;
    }
    auto arguments = StandardMessageCodec::takeValue(bytes, position, error);
    if (!arguments) {
        return std::nullopt;
    }
    if (position != size) {
        setError(error, QStringLiteral("trailing bytes after the arguments"));
        return std::nullopt;
    }
    return MethodCall { method->toString(), std::move(*arguments) };
}

QByteArray StandardMethodCodec::encodeSuccessEnvelope(const Value& value)
{
    // The envelope byte is in the buffer before the value, so padding counts it: a double gives
    // byte 0, type byte 6, 6 zeros and 8 data bytes, 16 in all. decodeEnvelope reads the whole
    // buffer from position 1 for the same reason.
    QByteArray buffer(1, kSuccess);
    StandardMessageCodec::writeValue(buffer, value);
    return buffer;
}

QByteArray StandardMethodCodec::encodeErrorEnvelope(
    const QString& code, const std::optional<QString>& message, const Value& details)
{
    QByteArray buffer(1, kError);
    StandardMessageCodec::writeValue(buffer, Value(code));
    // A missing message is written as null and an empty one as empty text, so decodeEnvelope can
    // tell them apart.
    StandardMessageCodec::writeValue(buffer, message ? Value(*message) : Value());
    StandardMessageCodec::writeValue(buffer, details);
    return buffer;
}

QByteArray StandardMethodCodec::encodeResult(const MethodResult& result)
{
    switch (result.kind()) {
    case MethodResult::Kind::Success:
        return encodeSuccessEnvelope(result.value());
    case MethodResult::Kind::Error:
        return encodeErrorEnvelope(result.errorCode(), result.errorMessage(), result.errorDetails());
    case MethodResult::Kind::NotImplemented:
        break;
    }
    return QByteArray();
}

std::optional<MethodResult> StandardMethodCodec::decodeEnvelope(const QByteArray& bytes, QString* error)
{
    if (bytes.isEmpty()) {
        return MethodResult::notImplemented();
    }
    qsizetype position = 1;
    if (bytes.at(0) == kSuccess) {
        auto value = StandardMessageCodec::readValue(bytes, position, error);
        if (!value) {
            return std::nullopt;
        }
        if (position != bytes.size()) {
            setError(error, QStringLiteral("trailing bytes after the reply value"));
            return std::nullopt;
        }
        return MethodResult::success(*value);
    }
    if (bytes.at(0) != kError) {
        setError(error, QStringLiteral("unknown reply envelope %1").arg(static_cast<quint8>(bytes.at(0))));
        return std::nullopt;
    }
    const auto code = StandardMessageCodec::readValue(bytes, position, error);
    if (!code) {
        return std::nullopt;
    }
    const auto message = StandardMessageCodec::readValue(bytes, position, error);
    if (!message) {
        return std::nullopt;
    }
    const auto details = StandardMessageCodec::readValue(bytes, position, error);
    if (!details) {
        return std::nullopt;
    }
    if (!code->isString() || !(message->isString() || message->isNull()) || position != bytes.size()) {
        setError(error, QStringLiteral("malformed error envelope"));
        return std::nullopt;
    }
    return MethodResult::error(code->toString(),
        message->isNull() ? std::nullopt : std::optional<QString>(message->toString()), *details);
}

} // namespace tarvex::channel
