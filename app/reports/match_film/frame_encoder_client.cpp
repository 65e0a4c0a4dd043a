/*
 * Sends film frames to an encoder on the host side over a method channel, one awaited call at a
 * time. A film runs from start through a prepareFrame and addFrame pair for each picture to
 * finish, which gives the output path, or to cancel. Error replies and a missing implementation
 * both surface as FrameEncoderError from the awaited task.
 */
#include "reports/match_film/frame_encoder_client.h"

#include "channel/host_interface.h"
#include "channel/method_channel.h"
#include "channel/standard_method_codec.h"

namespace tarvex::reports
{

namespace
{

// Sent once in start. The addFrame message carries pixels but no time, so this rate is the only
// timing passed on.
constexpr qint32 kFilmFramesPerSecond = 30;
// A cache line: more than the image's 4 bytes, so that the painter's and the converter's wide moves
// meet whole lines.
constexpr qsizetype kPixelAlignment = 64;

// method names the call in the error text.
QCoro::Task<channel::Value> callEncoded(
    channel::BinaryMessenger* messenger, QString method, QByteArray message)
{
    const channel::MethodChannel encoder(QString::fromLatin1(channel::kFrameEncoderChannel), messenger);
    const channel::MethodResult result = co_await encoder.invokeEncodedAsync(std::move(message));
    if (result.isNotImplemented()) {
        throw FrameEncoderError(("No implementation found for method " + method + " on channel "
            + QString::fromLatin1(channel::kFrameEncoderChannel))
                                    .toStdString());
    }
    if (result.isError()) {
        // The text is "code: message", or the code alone when the reply has no message.
        QString text = result.errorCode();
        if (result.errorMessage()) {
            text += QStringLiteral(": ") + *result.errorMessage();
        }
        throw FrameEncoderError(text.toStdString());
    }
    co_return result.value();
}

QCoro::Task<channel::Value> callEncoder(
    channel::BinaryMessenger* messenger, QString method, channel::Value arguments)
{
    // The name is copied into the message first, because the next statement moves it away for the
    // error text.
    QByteArray message = channel::StandardMethodCodec::encodeMethodCall(
        channel::MethodCall { method, std::move(arguments) });
    return callEncoded(messenger, std::move(method), std::move(message));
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

// Encodes the whole addFrame message with the pixel area left open. The caller writes the image
// into call.message from offset pixelsAt, then passes the call to addFrame, which sends those
// bytes without encoding them again.
FrameCall FrameEncoderClient::prepareFrame(int width, int height)
{
    FrameCall call;
    // Four bytes a pixel: 1920 by 1080 needs 8,294,400 bytes. Widening the first factor keeps the
    // product out of int range limits.
    call.message = channel::StandardMethodCodec::encodeMethodCallWithRoom(
        channel::MethodCall { QStringLiteral("addFrame"), channel::Value() }, QStringLiteral("bytes"),
        qsizetype(width) * height * 4, kPixelAlignment, &call.pixelsAt);
    return call;
}

QCoro::Task<void> FrameEncoderClient::addFrame(FrameCall frame)
{
    co_await callEncoded(m_messenger, QStringLiteral("addFrame"), std::move(frame.message));
}

QCoro::Task<QString> FrameEncoderClient::finish()
{
    const channel::Value path = co_await callEncoder(m_messenger, QStringLiteral("finish"), channel::Value());
    // A successful reply can still hold another type or nothing, and the caller needs a path, so
    // that counts as a failure too.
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
