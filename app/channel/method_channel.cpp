#include "channel/method_channel.h"

#include "channel/standard_method_codec.h"

#include <QCoreApplication>
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>

namespace tarvex::channel
{

namespace
{

class InvokeAwaiter
{
public:
    InvokeAwaiter(MethodChannel channel, QString method, Value arguments)
        : m_channel(std::move(channel))
        , m_method(std::move(method))
        , m_arguments(std::move(arguments))
    {
    }

    bool await_ready() const noexcept { return false; }

    void await_suspend(std::coroutine_handle<> waiting)
    {
        auto result = m_result;
        m_channel.invokeMethod(m_method, m_arguments, [result, waiting](const MethodResult& answer) {
            *result = answer;
            waiting.resume();
        });
    }

    MethodResult await_resume() { return std::move(**m_result); }

private:
    MethodChannel m_channel;
    QString m_method;
    Value m_arguments;
    std::shared_ptr<std::optional<MethodResult>> m_result = std::make_shared<std::optional<MethodResult>>();
};

} // namespace

MethodChannel::MethodChannel(const QString& name, BinaryMessenger* messenger)
    : m_name(name)
    , m_messenger(messenger)
{
}

void MethodChannel::invokeMethod(
    const QString& method, const Value& arguments, MethodResultCallback onResult) const
{
    if (m_messenger == nullptr) {
        if (onResult) {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [onResult] { onResult(MethodResult::notImplemented()); },
                Qt::QueuedConnection);
        }
        return;
    }
    const QByteArray message = StandardMethodCodec::encodeMethodCall(MethodCall { method, arguments });
    BinaryReply onReply;
    if (onResult) {
        onReply = [onResult](const QByteArray& reply) {
            QString error;
            const auto result = StandardMethodCodec::decodeEnvelope(reply, &error);
            onResult(result ? *result : MethodResult::error(QStringLiteral("bad_reply"), error));
        };
    }
    m_messenger->send(m_name, message, std::move(onReply));
}

QCoro::Task<MethodResult> MethodChannel::invokeMethodAsync(QString method, Value arguments) const
{
    co_return co_await InvokeAwaiter(*this, std::move(method), std::move(arguments));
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
        m_name, [handler = std::move(handler)](const QByteArray& message, BinaryReply binaryReply) {
            MethodReply reply(std::move(binaryReply));
            QString error;
            const auto call = StandardMethodCodec::decodeMethodCall(message, &error);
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
