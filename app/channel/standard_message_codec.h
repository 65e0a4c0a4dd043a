#pragma once

#include "channel/value.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace tarvex::channel
{

// The toolkit's standard message encoding: one type byte, then the payload in
// little-endian order, with padding before 4- and 8-byte wide data counted from
// the start of the whole buffer.
class StandardMessageCodec
{
public:
    // A whole message: exactly one value.
    static QByteArray encode(const Value& value);
    // Empty when the bytes are not exactly one well-formed value; error (when
    // given) then says why.
    static std::optional<Value> decode(const QByteArray& bytes, QString* error = nullptr);

    // Appends one value to a buffer that may already hold others.
    static void writeValue(QByteArray& buffer, const Value& value);
    // Appends the size that follows a string's, a list's or a map's type byte.
    static void writeSize(QByteArray& buffer, qsizetype size);
    // Reads one value at position and moves position past it. On failure returns
    // empty and leaves position unspecified.
    static std::optional<Value> readValue(
        const QByteArray& buffer, qsizetype& position, QString* error = nullptr);
    // As readValue, except that a byte list reaching the end of the buffer takes the buffer's memory
    // instead of a copy of its bytes (a copy still, when another QByteArray shares that memory); the
    // buffer is then left empty. For a message read once and dropped, such as a film frame's.
    static std::optional<Value> takeValue(QByteArray& buffer, qsizetype& position, QString* error = nullptr);
};

} // namespace tarvex::channel
