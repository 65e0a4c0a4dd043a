/*
 * Turns method calls on the frame encoder channel into jobs for the encoder thread and their
 * outcomes into replies. The handler checks the arguments on the calling thread and answers bad
 * ones at once; the rest goes through FrameEncoder::post, whose work half runs on the writer's
 * thread and whose answer half sends the reply from the encoder object's own thread. Jobs run in
 * arrival order, so start, the frames and finish reach the writer as they were sent.
 */
#include "host/frame_encoder_channel.h"

#include "channel/host_interface.h"
#include "channel/method_channel.h"
#include "host/frame_encoder.h"

#include <optional>

namespace tarvex::host
{

namespace
{

// The answer of one operation: an error code and message, or a value.
struct EncoderAnswer {
    std::optional<QString> errorCode {};
    QString message {};
    channel::Value value {};
};

void sendAnswer(channel::MethodReply& reply, const EncoderAnswer& answer)
{
    // The error code alone decides: when it is set, value is ignored.
    if (answer.errorCode) {
        reply.error(*answer.errorCode, answer.message);
    } else {
        reply.success(answer.value);
    }
}

// The map's value under key when the arguments are a map with text keys; none otherwise.
std::optional<channel::Value> argument(const channel::Value& arguments, const QString& key)
{
    if (!arguments.isMap()) {
        return std::nullopt;
    }
    for (const auto& [name, value] : arguments.toMap()) {
        // One key that is not text rejects the whole map, so { "width": 640, 3: 1 } gives none
        // even for width.
        if (!name.isString()) {
            return std::nullopt;
        }
    }
    // Tested before the lookup, so that a missing key gives none instead of reaching operator[].
    if (!arguments.contains(channel::Value(key))) {
        return std::nullopt;
    }
    return arguments[key];
}

} // namespace

FrameEncoderChannel::FrameEncoderChannel()
    : m_encoder(std::make_unique<FrameEncoder>())
{
}

FrameEncoderChannel::~FrameEncoderChannel() = default;

void FrameEncoderChannel::shutdown()
{
    // Ends the encoder's thread but keeps the object, so the handler's pointer stays valid and a
    // later post is dropped.
    m_encoder->shutdown();
}

void FrameEncoderChannel::registerOn(channel::BinaryMessenger* messenger)
{
    // The handler holds this plain pointer, so it may run only while this channel object lives.
    FrameEncoder* encoder = m_encoder.get();
    channel::MethodChannel(QString::fromLatin1(channel::kFrameEncoderChannel), messenger)
        .setMethodCallHandler([encoder](const channel::MethodCall& call, channel::MethodReply reply) {
            // Holds its own copy of reply, since the answer is sent after the handler has
            // returned.
            const auto answerWith = [reply](EncoderAnswer answer) mutable { sendAnswer(reply, answer); };
            if (call.method == QLatin1String("start")) {
                const auto path = argument(call.arguments, QStringLiteral("outputPath"));
                const auto width = argument(call.arguments, QStringLiteral("width"));
                const auto height = argument(call.arguments, QStringLiteral("height"));
                const auto fps = argument(call.arguments, QStringLiteral("fps"));
                // Presence is tested before each type, as an empty optional must not be
                // dereferenced. An fps of 29.97 is refused: it is no integer.
                if (!path || !path->isString() || !width || !width->isInteger() || !height
                    || !height->isInteger() || !fps || !fps->isInteger()) {
                    reply.error(QStringLiteral("bad_args"),
                        QStringLiteral("start needs outputPath/width/height/fps"));
                    return;
                }
                encoder->post<EncoderAnswer>(
                    [path = path->toString(), w = width->toInt64(), h = height->toInt64(),
                        f = fps->toInt64()](Mp4Writer& writer) {
                        // The encoder loop catches nothing, so an exception escaping this job
                        // would terminate the process; it becomes an error reply instead.
                        try {
                            writer.start(path, w, h, f);
                            return EncoderAnswer {};
                        } catch (const std::exception& error) {
                            return EncoderAnswer { QStringLiteral("start_failed"),
                                QString::fromUtf8(error.what()) };
                        }
                    },
                    answerWith);
            } else if (call.method == QLatin1String("addFrame")) {
                const auto bytes = argument(call.arguments, QStringLiteral("bytes"));
                if (!bytes || !bytes->isByteArray()) {
                    reply.error(QStringLiteral("bad_args"), QStringLiteral("addFrame needs bytes"));
                    return;
                }
                encoder->post<EncoderAnswer>(
                    [frame = bytes->toByteArray()](Mp4Writer& writer) {
                        try {
                            writer.addFrame(frame);
                            return EncoderAnswer {};
                        } catch (const std::exception& error) {
                            return EncoderAnswer { QStringLiteral("frame_failed"),
                                QString::fromUtf8(error.what()) };
                        }
                    },
                    answerWith);
            } else if (call.method == QLatin1String("finish")) {
                encoder->post<EncoderAnswer>(
                    [](Mp4Writer& writer) {
                        const std::optional<QString> path = writer.finish();
                        // When finish gives no path, the reply is still a success, carrying a
                        // default value.
                        return EncoderAnswer { std::nullopt, {},
                            path ? channel::Value(*path) : channel::Value() };
                    },
                    answerWith);
            } else if (call.method == QLatin1String("cancel")) {
                encoder->post<EncoderAnswer>(
                    [](Mp4Writer& writer) {
                        writer.cancel();
                        return EncoderAnswer {};
                    },
                    answerWith);
            } else {
                reply.notImplemented();
            }
        });
}

} // namespace tarvex::host
