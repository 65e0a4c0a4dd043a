#include "reports/match_film/frame_encoder_client.h"

#include "channel/host_interface.h"
#include "channel/method_channel.h"

namespace tarvex::reports
{

namespace
{

constexpr qint32 kFilmFramesPerSecond = 30;

QCoro::Task<channel::Value> callEncoder(
    channel::BinaryMessenger* messenger, QString method, channel::Value arguments)
{
    const channel::MethodChannel encoder(QString::fromLatin1(channel::kFrameEncoderChannel), messenger);
    const channel::MethodResult result = co_await encoder.invokeMethodAsync(method, std::move(arguments));
    if (result.isNotImplemented()) {
        throw FrameEncoderError(("No implementation found for method " + method + " on channel "
            + QString::fromLatin1(channel::kFrameEncoderChannel))
                                    .toStdString());
    }
    if (result.isError()) {
        QString text = result.errorCode();
        if (result.errorMessage()) {
            text += QStringLiteral(": ") + *result.errorMessage();
        }
        throw FrameEncoderError(text.toStdString());
    }
    co_return result.value();
}

} // namespace

FrameEncoderClient::FrameEncoderClient(channel::BinaryMessenger* messenger)
    : m_messenger(messenger)
{
}

QCoro::Task<void> FrameEncoderClient::start(QString outputPath, int width, int height)
{
    channel::Value arguments;
    arguments.insert(QStringLiteral("outputPath"), outputPath);
    arguments.insert(QStringLiteral("width"), qint32(width));
    arguments.insert(QStringLiteral("height"), qint32(height));
    arguments.insert(QStringLiteral("fps"), kFilmFramesPerSecond);
    co_await callEncoder(m_messenger, QStringLiteral("start"), std::move(arguments));
}

QCoro::Task<void> FrameEncoderClient::addFrame(QByteArray bytes)
{
    channel::Value arguments;
    arguments.insert(QStringLiteral("bytes"), std::move(bytes));
    co_await callEncoder(m_messenger, QStringLiteral("addFrame"), std::move(arguments));
}

QCoro::Task<QString> FrameEncoderClient::finish()
{
    const channel::Value path = co_await callEncoder(m_messenger, QStringLiteral("finish"), channel::Value());
    if (!path.isString()) {
        throw FrameEncoderError("Bad state: Frame encoder finished without an output path");
    }
    co_return path.toString();
}

QCoro::Task<void> FrameEncoderClient::cancel()
{
    co_await callEncoder(m_messenger, QStringLiteral("cancel"), channel::Value());
}

} // namespace tarvex::reports
