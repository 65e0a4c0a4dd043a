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
    if (!value) {
        promise(!error.isEmpty(), "a message that does not decode gives no reason");
        return;
    }
    promise(channel::StandardMessageCodec::encode(*value) == bytes,
        "a decoded message does not encode back to the same bytes");
}

} // namespace tarvex::fuzz
