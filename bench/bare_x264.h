#pragma once

extern "C" {
#include <libswscale/swscale.h>
#include <x264.h>
}

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace tarvex::bench
{

// The bare reference of the host's film writer: RGBA rows converted with swscale as the writer converts
// them (full-width chroma read, bilinear) and encoded with libx264's own API at the writer's settings
// (veryfast, High, an average bit rate of width × height × 6, a key frame every fps frames), written
// nowhere.
class BareX264
{
public:
    BareX264(int width, int height, int fps)
        : m_width(width)
        , m_height(height)
    {
        // The writer's conversion flags, so that both convert alike.
        m_scaler = sws_getContext(width, height, AV_PIX_FMT_RGBA, width, height, AV_PIX_FMT_YUV420P,
            SWS_BILINEAR | SWS_FULL_CHR_H_INP, nullptr, nullptr, nullptr);
        x264_param_t param;
        x264_param_default_preset(&param, "veryfast", nullptr);
        param.i_width = width;
        param.i_height = height;
        param.i_csp = X264_CSP_I420;
        param.i_fps_num = static_cast<uint32_t>(fps);
        param.i_fps_den = 1;
        param.i_keyint_max = fps;
        param.rc.i_rc_method = X264_RC_ABR;
        param.rc.i_bitrate = width * height * 6 / 1000;
        param.i_log_level = X264_LOG_NONE;
        x264_param_apply_profile(&param, "high");
        m_encoder = x264_encoder_open(&param);
        x264_picture_alloc(&m_picture, X264_CSP_I420, width, height);
    }

    ~BareX264()
    {
        x264_picture_clean(&m_picture);
        x264_encoder_close(m_encoder);
        sws_freeContext(m_scaler);
    }

    BareX264(const BareX264&) = delete;
    BareX264& operator=(const BareX264&) = delete;

    void encode(const uint8_t* rgba)
    {
        const uint8_t* planes[1] = { rgba };
        const int strides[1] = { m_width * 4 };
        sws_scale(m_scaler, planes, strides, 0, m_height, m_picture.img.plane, m_picture.img.i_stride);
        m_picture.i_pts = m_frames++;
        collect(x264_encoder_encode(m_encoder, &m_nals, &m_count, &m_picture, &m_out));
    }

    // Drains the delayed frames; the bytes of the whole film.
    std::size_t finish()
    {
        while (x264_encoder_delayed_frames(m_encoder) > 0) {
            collect(x264_encoder_encode(m_encoder, &m_nals, &m_count, nullptr, &m_out));
        }
        return m_bytes;
    }

private:
    void collect(int size) { m_bytes += static_cast<std::size_t>(std::max(size, 0)); }

    int m_width;
    int m_height;
    SwsContext* m_scaler = nullptr;
    x264_t* m_encoder = nullptr;
    x264_picture_t m_picture {};
    x264_picture_t m_out {};
    x264_nal_t* m_nals = nullptr;
    int m_count = 0;
    int64_t m_frames = 0;
    std::size_t m_bytes = 0;
};

} // namespace tarvex::bench
