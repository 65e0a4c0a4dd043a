#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct AVStream;
struct SwsContext;

namespace tarvex::host
{

// One H.264 film in an MP4 file at a time, over FFmpeg with libx264: High profile, yuv420p, an average
// bit rate of width × height × 6, a key frame every fps frames, frame k at k/fps. Not thread-safe: the
// encoder thread alone calls it.
class Mp4Writer
{
public:
    Mp4Writer() = default;
    ~Mp4Writer();
    Mp4Writer(const Mp4Writer&) = delete;
    Mp4Writer& operator=(const Mp4Writer&) = delete;

    // Replaces a film in progress (its file deleted) and any file at path; makes missing folders.
    // Throws std::runtime_error with the reason and stays idle when it cannot start.
    void start(const QString& path, qint64 width, qint64 height, qint64 fps);
    // RGBA rows of width × 4 bytes; bytes beyond a frame are ignored. Throws std::runtime_error:
    // "notStarted" when idle, "frame needs <n> bytes, got <m>" for a short frame (the film goes on), or
    // the library's text when writing fails (the film is abandoned and its file deleted).
    void addFrame(const QByteArray& rgba);
    // Closes the film; its path, or none when idle or when the file could not be completed.
    std::optional<QString> finish();
    // Abandons the film and deletes its file; nothing when idle.
    void cancel();

    bool isWriting() const { return m_codec != nullptr; }
    qint64 frameIndex() const { return m_frameIndex; }

private:
    void writePackets();
    void release();

    QString m_path;
    qint64 m_width = 0;
    qint64 m_height = 0;
    int m_fps = 0;
    qint64 m_frameIndex = 0;
    AVFormatContext* m_format = nullptr;
    AVCodecContext* m_codec = nullptr;
    AVStream* m_stream = nullptr;
    AVFrame* m_frame = nullptr;
    AVPacket* m_packet = nullptr;
    SwsContext* m_scaler = nullptr;
};

} // namespace tarvex::host
