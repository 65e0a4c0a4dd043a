#include "fuzz_entries.h"
#include "property_violation.h"

#include "channel/standard_message_codec.h"

namespace tarvex::fuzz
{

void messageCodec(QByteArrayView input)
{
    const QByteArray bytes = input.toByteArray();
    QString error;
    const std::optional<channel::Value> value = channel::StandardMessageCodec::decode(bytes, &error);
    // From a buffer nothing else shares, a byte list at the end takes the buffer's memory: what is read
    // must not change with it.
    QByteArray owned(bytes.constData(), bytes.size());
    qsizetype end = 0;
    const std::optional<channel::Value> taken = channel::StandardMessageCodec::takeValue(owned, end);
    promise(
        !value || (taken && end == bytes.size() && channel::StandardMessageCodec::encode(*taken) == bytes),
        "a message read from a buffer of its own is not the message decoded");
    promise(value || !taken || end != bytes.size(),
        "a buffer of its own reads as a message that does not decode");
    if (!value) {
        promise(!error.isEmpty(), "a message that does not decode gives no reason");
        return;
    }
    promise(channel::StandardMessageCodec::encode(*value) == bytes,
        "a decoded message does not encode back to the same bytes");
}

} // namespace tarvex::fuzz
