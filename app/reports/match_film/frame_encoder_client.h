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

// The application's side of the host's film writer: one call at a time, each waited for.
class FrameEncoderClient
{
public:
    explicit FrameEncoderClient(channel::BinaryMessenger* messenger);

    QCoro::Task<void> start(QString outputPath, int width, int height);
    // width x height x 4 bytes of red, green, blue, alpha rows.
    QCoro::Task<void> addFrame(QByteArray bytes);
    // The written film's path; throws when the host answers without one.
    QCoro::Task<QString> finish();
    // Stops the writer; the host deletes the unfinished file.
    QCoro::Task<void> cancel();

private:
    channel::BinaryMessenger* m_messenger;
};

} // namespace tarvex::reports
