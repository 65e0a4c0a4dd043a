#pragma once

#include "channel/binary_messenger.h"
#include "channel/method_result.h"

#include <memory>

namespace tarvex::channel
{

// The handler's side of one incoming call. Copies share one answer: the first
// of success, error or notImplemented is sent, later ones are ignored.
class MethodReply
{
public:
    explicit MethodReply(BinaryReply reply);

    void success(const Value& value = Value());
    void error(const QString& code, const std::optional<QString>& message = std::nullopt,
        const Value& details = Value());
    void notImplemented();
    void send(const MethodResult& result);

    bool isAnswered() const;

private:
    struct State {
        BinaryReply reply;
        bool answered = false;
    };
    std::shared_ptr<State> m_state;
};

} // namespace tarvex::channel
