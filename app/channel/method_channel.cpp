#include "channel/method_channel.h"

#include "channel/standard_method_codec.h"
#include "platform/one_shot_gate.h"

#include <QCoreApplication>
#include <memory>
#include <optional>

namespace tarvex::channel
{

MethodChannel::MethodChannel(const QString& name, BinaryMessenger* messenger)
    : m_name(name)
    , m_messenger(messenger)
{
}

void MethodChannel::invokeMethod(
    const QString& method, const Value& arguments, MethodResultCallback onResult) const
{
    send(m_messenger == nullptr ? QByteArray()
                                : StandardMethodCodec::encodeMethodCall(MethodCall { method, arguments }),
        std::move(onResult));
}

void MethodChannel::send(QByteArray message, MethodResultCallback onResult) const
{
    if (m_messenger == nullptr) {
        if (onResult) {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [onResult] { onResult(MethodResult::notImplemented()); },
                Qt::QueuedConnection);
        }
        return;
    }
    BinaryReply onReply;
    if (onResult) {
        onReply = [onResult](const QByteArray& reply) {
            QString error;
            const auto result = StandardMethodCodec::decodeEnvelope(reply, &error);
            onResult(result ? *result : MethodResult::error(QStringLiteral("bad_reply"), error));
        };
    }
    // The messenger's copy shares these bytes; this one goes at the end of this call.
    m_messenger->send(m_name, message, std::move(onReply));
}

QCoro::Task<MethodResult> MethodChannel::invokeMethodAsync(QString method, Value arguments) const
{
    return invokeEncodedAsync(m_messenger == nullptr
            ? QByteArray()
            : StandardMethodCodec::encodeMethodCall(MethodCall { std::move(method), std::move(arguments) }));
}

QCoro::Task<MethodResult> MethodChannel::invokeEncodedAsync(QByteArray message) const
{
    // Shared with the callback, which may come after this frame is gone.
    struct Pending {
        OneShotGate answered;
        std::optional<MethodResult> result;

        // At once, not on a later pass of the event loop: the answer comes from the event loop
        // already, and a closing program that drops the call turns its loop no more.
        void answer(MethodResult given)
        {
            if (result) {
                return;
            }
            result = std::move(given);
            answered.openNow();
        }
    };
    // Lives as long as the messenger keeps the callback: a callback dropped without being called
    // (the other side shut down, the link went away) means no answer can come any more.
    struct Unanswered {
        explicit Unanswered(std::shared_ptr<Pending> waiting)
            : pending(std::move(waiting))
        {
        }
        Unanswered(const Unanswered&) = delete;
        Unanswered& operator=(const Unanswered&) = delete;
        ~Unanswered()
        {
            pending->answer(MethodResult::error(
                QStringLiteral("no_reply"), QStringLiteral("The other side dropped the call unanswered")));
        }
        std::shared_ptr<Pending> pending;
    };
    auto pending = std::make_shared<Pending>();
    // Moved on: a copy kept in this frame until the answer would share the bytes with the handler.
    send(std::move(message),
        [pending, unanswered = std::make_shared<Unanswered>(pending)](
            const MethodResult& answer) { pending->answer(answer); });
    OneShotGate::Awaiter answered = pending->answered.wait();
    co_await answered;
    co_return std::move(*pending->result);
}

void MethodChannel::setMethodCallHandler(MethodCallHandler handler) const
{
    if (m_messenger == nullptr) {
        return;
    }
    if (!handler) {
        m_messenger->setMessageHandler(m_name, {});
        return;
    }
    m_messenger->setMessageHandler(
        m_name, [handler = std::move(handler)](QByteArray message, BinaryReply binaryReply) {
            MethodReply reply(std::move(binaryReply));
            QString error;
            const auto call = StandardMethodCodec::decodeMethodCall(std::move(message), &error);
            if (!call) {
                reply.error(QStringLiteral("bad_message"), error);
                return;
            }
            try {
                handler(*call, reply);
            } catch (const std::exception& e) {
                reply.error(QStringLiteral("error"), QString::fromUtf8(e.what()));
            } catch (...) {
                reply.error(QStringLiteral("error"), QStringLiteral("unknown exception"));
            }
        });
}

} // namespace tarvex::channel
