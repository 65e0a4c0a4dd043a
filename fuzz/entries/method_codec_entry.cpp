/*
 * Checks the method codec directly and through a working channel, using the same bytes for both.
 * Decoding a call tells what the channel must do: a call that decodes reaches the handler, and one
 * that does not is answered with a "bad_message" error without reaching it. The bytes are also
 * read as a reply envelope, and whatever decodes, call or envelope, must encode back to the
 * identical bytes.
 */
#include "fuzz_entries.h"
#include "property_violation.h"

#include "channel/messenger_link.h"
#include "channel/method_channel.h"
#include "channel/standard_method_codec.h"

#include <QCoreApplication>

namespace tarvex::fuzz
{

namespace
{

// The input as the host sends it on a channel: what the application's handler
// saw and what it answered.
struct ChannelAnswer {
    // Stays false when the channel answers by itself without running the handler.
    bool handled = false;
    // Empty until a reply arrives, which keeps no answer apart from an answer of zero bytes.
    std::optional<QByteArray> reply;
};

// Sends from the host side and handles on the application side of one link, with both ends under
// the same channel name. The handler accepts any method and replies with success, so an error
// reply does not come from it.
ChannelAnswer callThroughChannel(const QByteArray& message)
{
    channel::MessengerLink link;
    const channel::MethodChannel appChannel(QStringLiteral("tarvex/fuzz"), link.appSide());
    ChannelAnswer answer;
    appChannel.setMethodCallHandler([&answer](const channel::MethodCall&, channel::MethodReply reply) {
        answer.handled = true;
        reply.success();
    });
    link.hostSide()->send(
        QStringLiteral("tarvex/fuzz"), message, [&answer](const QByteArray& reply) { answer.reply = reply; });
    // Replies may need the event loop, so it is turned up to eight times and left as soon as one
    // arrives. If none does, the reply stays empty and the caller's check reports it.
    for (int pass = 0; pass < 8 && !answer.reply; ++pass) {
        QCoreApplication::processEvents();
    }
    return answer;
}

} // namespace

void methodCodec(QByteArrayView input)
{
    using channel::StandardMethodCodec;
    const QByteArray bytes = input.toByteArray();

    const std::optional<channel::MethodCall> call = StandardMethodCodec::decodeMethodCall(bytes);
    // A message moved in, as the channel hands it on, may give its memory to the arguments' last bytes.
    const std::optional<channel::MethodCall> moved
        = StandardMethodCodec::decodeMethodCall(QByteArray(bytes.constData(), bytes.size()));
    // The first half makes both decodes agree on success, so moved holds a value whenever call
    // does and can be dereferenced in the second half.
    promise(moved.has_value() == call.has_value()
            && (!call || StandardMethodCodec::encodeMethodCall(*moved) == bytes),
        "a method call decoded from a message moved in is not the call decoded from a kept one");
    if (call) {
        promise(StandardMethodCodec::encodeMethodCall(*call) == bytes,
            "a decoded method call does not encode back to the same bytes");
    }
    const ChannelAnswer answer = callThroughChannel(bytes);
    promise(answer.reply.has_value(), "a method call got no answer");
    // Both directions count: a decodable call must reach the handler, and an undecodable one must
    // not.
    promise(answer.handled == call.has_value(),
        "the handler ran for a call that does not decode, or not for one that does");
    if (!call) {
        // The reply can be dereferenced because the promise above has already required it.
        const std::optional<channel::MethodResult> result
            = StandardMethodCodec::decodeEnvelope(*answer.reply);
        promise(result && result->isError() && result->errorCode() == QLatin1String("bad_message"),
            "a call that does not decode is not answered \"bad_message\"");
    }

    // Tried whether or not the bytes decoded as a call, as the two readings do not depend on each
    // other.
    const std::optional<channel::MethodResult> envelope = StandardMethodCodec::decodeEnvelope(bytes);
    if (envelope) {
        promise(StandardMethodCodec::encodeResult(*envelope) == bytes,
            "a decoded reply envelope does not encode back to the same bytes");
    }
}

} // namespace tarvex::fuzz
