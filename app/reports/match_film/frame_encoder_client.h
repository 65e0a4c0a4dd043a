#pragma once

#include <QByteArray>
#include <QString>

#include <QCoroTask>

#include <stdexcept>

namespace tarvex::channel
{
class BinaryMessenger;
}

namespace tarvex::reports
{

// A call on the host's film writer that did not succeed; its text is what the user is shown.
class FrameEncoderError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The addFrame call of one frame, made before the frame's pixels so that they can be painted into the
// message itself: width x height x 4 bytes of red, green, blue, alpha rows at message.data() + pixelsAt,
// on a 64-byte boundary.
struct FrameCall {
    QByteArray message;
    qsizetype pixelsAt = 0;
};

// The application's side of the host's film writer: one call at a time, each waited for.
class FrameEncoderClient
{
public:
    explicit FrameEncoderClient(channel::BinaryMessenger* messenger);

    static FrameCall prepareFrame(int width, int height);

    QCoro::Task<void> start(QString outputPath, int width, int height);
    // A prepared frame whose pixels are written; they reach the host without a copy when the caller
    // keeps none of the message.
    QCoro::Task<void> addFrame(FrameCall frame);
    // The written film's path; throws when the host answers without one.
    QCoro::Task<QString> finish();
    // Stops the writer; the host deletes the unfinished file.
    QCoro::Task<void> cancel();

private:
    channel::BinaryMessenger* m_messenger;
};

} // namespace tarvex::reports
