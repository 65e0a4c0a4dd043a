/*
 * Answers one incoming method call: success, error and notImplemented each build a MethodResult
 * and go through send, which encodes the first one and passes the bytes to the reply callback.
 */
#include "channel/method_reply.h"

#include "channel/standard_method_codec.h"

namespace tarvex::channel
{

MethodReply::MethodReply(BinaryReply reply)
    : m_state(std::make_shared<State>())
{
    m_state->reply = std::move(reply);
}

void MethodReply::success(const Value& value)
{
    send(MethodResult::success(value));
}

void MethodReply::error(const QString& code, const std::optional<QString>& message, const Value& details)
{
    send(MethodResult::error(code, message, details));
}

void MethodReply::notImplemented()
{
    send(MethodResult::notImplemented());
}

void MethodReply::send(const MethodResult& result)
{
    if (m_state->answered) {
        return;
    }
    // Set before the callback runs, so an answer attempted from inside it, even through another
    // copy, stops at the check above.
    m_state->answered = true;
    // Released before the call so that whatever it captured goes away with the answer.
    BinaryReply reply = std::move(m_state->reply);
    m_state->reply = nullptr;
    if (reply) {
        reply(StandardMethodCodec::encodeResult(result));
    }
}

bool MethodReply::isAnswered() const
{
    return m_state->answered;
}

} // namespace tarvex::channel
