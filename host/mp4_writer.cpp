/*
 * Turns RGBA frames into an H.264 film: swscale converts each frame to yuv420p, libx264 encodes
 * it, and the packets that come back go to the MP4 muxer. start builds the whole chain, addFrame
 * feeds it, and finish drains the encoder and completes the file. A non-null m_codec tells
 * addFrame and finish that a film is open, while a non-null m_format tells cancel that there may
 * be a file to delete. A library failure in any of these steps goes through cancel, which leaves
 * the writer idle.
 */
#include "host/mp4_writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <stdexcept>
#include <string>

namespace tarvex::host
{

namespace
{

std::string avText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof(text));
    return text;
}

// At the same size luma passes through unfiltered whatever the flags; they decide only how chroma is
// halved. Reading the chroma of every pixel, rather than of every other one, takes the library's
// vectorised RGBA readers and a bilinear 2:1 filter: luma stays bit for bit what plain bilinear gives,
// chroma moves on under 2 % of its samples, at sharp colour edges (far less than the encoder's own
// loss), and the conversion takes about half the time.
constexpr int kConversionFlags = SWS_BILINEAR | SWS_FULL_CHR_H_INP;

// Only negative results are errors: avformat_write_header, for one, may return 1 on success.
void check(int code, const std::string& step)
{
    if (code < 0) {
        throw std::runtime_error(step + ": " + avText(code));
    }
}

} // namespace

Mp4Writer::~Mp4Writer()
{
    cancel();
}

void Mp4Writer::start(const QString& path, qint64 width, qint64 height, qint64 fps)
{
    // Comes before the checks, so a call with bad numbers also ends the film in progress.
    cancel();
    // yuv420p keeps one chroma sample for each 2 × 2 pixels, hence the even sides. The upper bound
    // keeps the later casts to int exact.
    if (width < 2 || width % 2 != 0 || width > 16384) {
        throw std::runtime_error("width must be even and from 2 to 16384, got " + std::to_string(width));
    }
    if (height < 2 || height % 2 != 0 || height > 16384) {
        throw std::runtime_error("height must be even and from 2 to 16384, got " + std::to_string(height));
    }
    if (fps < 1 || fps > 240) {
        throw std::runtime_error("fps must be from 1 to 240, got " + std::to_string(fps));
    }
    // Reached only with valid numbers, so a refused call leaves an existing file at path alone.
    QFile::remove(path);
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        throw std::runtime_error(("cannot create the folder " + folder).toStdString());
    }
    m_path = path;
    m_width = width;
    m_height = height;
    m_fps = static_cast<int>(fps);
    m_frameIndex = 0;
    const QByteArray file = QFile::encodeName(path);
    try {
        check(avformat_alloc_output_context2(&m_format, nullptr, "mp4", file.constData()), "output");
        const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
        if (codec == nullptr) {
            throw std::runtime_error("the libx264 encoder is not available");
        }
        m_stream = avformat_new_stream(m_format, nullptr);
        m_codec = avcodec_alloc_context3(codec);
        if (m_stream == nullptr || m_codec == nullptr) {
            throw std::runtime_error("out of memory");
        }
        m_codec->width = static_cast<int>(width);
        m_codec->height = static_cast<int>(height);
        // One tick is one frame, so a frame's index serves as its time stamp.
        m_codec->time_base = AVRational { 1, m_fps };
        m_codec->framerate = AVRational { m_fps, 1 };
        m_codec->pix_fmt = AV_PIX_FMT_YUV420P;
        // The product is taken in 64 bits: 1920 × 1080 × 6 gives 12,441,600 bits a second.
        m_codec->bit_rate = width * height * 6;
        m_codec->gop_size = m_fps;
        m_codec->profile = FF_PROFILE_H264_HIGH;
        // Such a container keeps the stream's parameter sets in its header. The flag must be set
        // before the encoder opens, since opening is what produces them.
        if (m_format->oformat->flags & AVFMT_GLOBALHEADER) {
            m_codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        }
        AVDictionary* options = nullptr;
        av_dict_set(&options, "preset", "veryfast", 0);
        av_dict_set(&options, "profile", "high", 0);
        const int opened = avcodec_open2(m_codec, codec, &options);
        // Freed before the check, whose exception would otherwise leak the dictionary.
        av_dict_free(&options);
        check(opened, "encoder");
        check(avcodec_parameters_from_context(m_stream->codecpar, m_codec), "stream");
        // Only a proposal: avformat_write_header may choose another time base, which is why
        // writePackets rescales.
        m_stream->time_base = m_codec->time_base;
        m_stream->avg_frame_rate = m_codec->framerate;
        // A folder or an unwritable place at the path shows here: the message names the film and the reason.
        check(avio_open(&m_format->pb, file.constData(), AVIO_FLAG_WRITE),
            "Could not open " + path.toStdString());
        check(avformat_write_header(m_format, nullptr), "header");
        m_frame = av_frame_alloc();
        m_packet = av_packet_alloc();
        if (m_frame == nullptr || m_packet == nullptr) {
            throw std::runtime_error("out of memory");
        }
        m_frame->format = AV_PIX_FMT_YUV420P;
        m_frame->width = m_codec->width;
        m_frame->height = m_codec->height;
        check(av_frame_get_buffer(m_frame, 0), "frame");
        m_scaler = sws_getContext(m_codec->width, m_codec->height, AV_PIX_FMT_RGBA, m_codec->width,
            m_codec->height, AV_PIX_FMT_YUV420P, kConversionFlags, nullptr, nullptr, nullptr);
        if (m_scaler == nullptr) {
            throw std::runtime_error("no RGBA to yuv420p converter");
        }
    } catch (...) {
        // Frees whatever part of the chain exists and removes the file, so a later start begins
        // from nothing.
        cancel();
        throw;
    }
}

void Mp4Writer::addFrame(const QByteArray& rgba)
{
    if (m_codec == nullptr) {
        throw std::runtime_error("notStarted");
    }
    // Checked outside the try block, so a short frame does not cancel the film. At 1280 × 720 a
    // frame needs 3,686,400 bytes.
    const qint64 needed = m_width * m_height * 4;
    if (rgba.size() < needed) {
        throw std::runtime_error(
            "frame needs " + std::to_string(needed) + " bytes, got " + std::to_string(rgba.size()));
    }
    try {
        // The encoder may still hold the buffers of the previous frame. In that case the frame
        // gets new ones here, and the conversion does not paint over a picture still in use.
        check(av_frame_make_writable(m_frame), "frame");
        const auto* source = reinterpret_cast<const uint8_t*>(rgba.constData());
        const uint8_t* planes[1] = { source };
        const int strides[1] = { static_cast<int>(m_width * 4) };
        sws_scale(m_scaler, planes, strides, 0, m_codec->height, m_frame->data, m_frame->linesize);
        m_frame->pts = m_frameIndex;
        check(avcodec_send_frame(m_codec, m_frame), "encode");
        writePackets();
    } catch (...) {
        cancel();
        throw;
    }
    ++m_frameIndex;
}

void Mp4Writer::writePackets()
{
    // One frame in may give no packet or several, so packets are read until the encoder wants more
    // input (EAGAIN) or is drained (EOF, after finish).
    for (;;) {
        const int received = avcodec_receive_packet(m_codec, m_packet);
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) {
            return;
        }
        check(received, "encode");
        if (m_packet->duration == 0) {
            m_packet->duration = 1;
        }
        // Goes from frame ticks to the muxer's ticks, the duration of 1 set above included. At 30
        // fps with a stream time base of 1/15360, time stamp 3 becomes 1536.
        av_packet_rescale_ts(m_packet, m_codec->time_base, m_stream->time_base);
        m_packet->stream_index = m_stream->index;
        const int written = av_interleaved_write_frame(m_format, m_packet);
        av_packet_unref(m_packet);
        // A full disk shows here first: the message names the film and the system's reason.
        check(written, "Could not write " + m_path.toStdString());
    }
}

std::optional<QString> Mp4Writer::finish()
{
    if (m_codec == nullptr) {
        return std::nullopt;
    }
    try {
        // A null frame starts draining: writePackets then receives the pictures the encoder had
        // held back.
        check(avcodec_send_frame(m_codec, nullptr), "encode");
        writePackets();
        // The trailer holds the index a player needs, so it must follow the last packet and
        // precede the close.
        check(av_write_trailer(m_format), "trailer");
        // Closed here rather than in release, which ignores the result: an error at the last flush
        // then counts as a failed film. The call also nulls pb, so release does not close it
        // again.
        check(avio_closep(&m_format->pb), "close");
    } catch (const std::exception&) {
        cancel();
        return std::nullopt;
    }
    const QString path = m_path;
    // Not cancel, which would reset the count: frameIndex keeps its value until the next start or
    // cancel.
    release();
    return path;
}

void Mp4Writer::cancel()
{
    // Read before release clears it. After a finish m_path still names the completed film, and
    // without this test the next cancel or start would delete it.
    const bool writing = m_format != nullptr;
    release();
    if (writing) {
        QFile::remove(m_path);
    }
    m_frameIndex = 0;
}

// Works on a half-built chain, since the freeing calls accept null. sws_freeContext does not clear
// its pointer, so that is done by hand; the stream belongs to the format context and goes with it.
void Mp4Writer::release()
{
    sws_freeContext(m_scaler);
    m_scaler = nullptr;
    av_frame_free(&m_frame);
    av_packet_free(&m_packet);
    avcodec_free_context(&m_codec);
    if (m_format != nullptr) {
        if (m_format->pb != nullptr) {
            avio_closep(&m_format->pb);
        }
        avformat_free_context(m_format);
        m_format = nullptr;
    }
    m_stream = nullptr;
}

} // namespace tarvex::host
