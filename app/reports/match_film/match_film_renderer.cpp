#include "reports/match_film/match_film_renderer.h"

#include "biometrics/painters/film_frame_painter.h"
#include "reports/match_film/frame_encoder_client.h"

#include <QCoroTimer>
#include <QElapsedTimer>
#include <QPainter>

#include <cmath>

namespace tarvex::reports
{

struct MatchFilmRenderer::Render {
    bool cancelled = false;
    bool ended = false;
};

namespace
{

constexpr int kRecordEvery = 10;
constexpr int kPauseEvery = 30;
constexpr int kTimeLeftFrom = 60;

QString stateError(const QString& message)
{
    return QStringLiteral("Bad state: ") + message;
}

void paintFilmFrame(QImage& image, const std::shared_ptr<const biometrics::FilmData>& film,
    const biometrics::FrameSpec& frame, const QString& webAddress)
{
    image.setDevicePixelRatio(1);
    image.fill(Qt::black);
    QPainter painter(&image);
    biometrics::FilmFramePainter(film, frame, webAddress)
        .paint(painter, QSizeF(image.width(), image.height()));
    painter.end();
}

} // namespace

QImage renderFilmFrame(const std::shared_ptr<const biometrics::FilmData>& film,
    const biometrics::FrameSpec& frame, biometrics::FilmCut cut, const QString& webAddress)
{
    QImage image(biometrics::filmCutWidth(cut), biometrics::filmCutHeight(cut), QImage::Format_RGBA8888);
    paintFilmFrame(image, film, frame, webAddress);
    return image;
}

MatchFilmRenderer::MatchFilmRenderer(FrameEncoderClient& encoder, QString webAddress)
    : m_encoder(encoder)
    , m_webAddress(std::move(webAddress))
{
}

void MatchFilmRenderer::cancel()
{
    if (m_latest) {
        m_latest->cancelled = true;
    }
}

QCoro::Task<void> MatchFilmRenderer::renderMatchFilm(biometrics::FilmCut cut,
    std::shared_ptr<const biometrics::FilmData> film, QString outputPath, QPointer<QObject> listener,
    FilmProgressListener onRecord)
{
    // Everything the render touches after its first wait is its own, not the renderer's.
    const std::shared_ptr<Render> previous = m_latest;
    const auto render = std::make_shared<Render>();
    m_latest = render;
    FrameEncoderClient* encoder = &m_encoder;
    const QString webAddress = m_webAddress;
    const auto emitRecord = [&listener, &onRecord](FilmProgress record) {
        if (listener && onRecord) {
            onRecord(record);
        }
    };

    QElapsedTimer stopwatch;
    stopwatch.start();
    const QList<biometrics::FrameSpec> timeline
        = film ? biometrics::buildFilmTimeline(cut, film->shots()) : QList<biometrics::FrameSpec>();
    if (timeline.isEmpty()) {
        render->ended = true;
        emitRecord({ 0, 0, std::nullopt, std::nullopt, std::nullopt,
            stateError(QStringLiteral("This match has no shots to film.")) });
        co_return;
    }
    // The earlier render reads its flag before every frame, so this waits at most one frame.
    while (previous && !previous->ended) {
        co_await QCoro::sleepFor(std::chrono::milliseconds(1));
    }
    const int total = int(timeline.size());
    int done = 0;
    std::optional<QString> failure;
    bool started = false;
    // The frame the host's encoder thread is writing while the next one is painted here: one frame in
    // flight, its answer awaited before the next is handed over, so the frames reach the writer in order
    // and painting and encoding overlap instead of taking turns.
    std::optional<QCoro::Task<void>> sending;
    // Of the frame in flight, when a record is to show it.
    std::optional<QImage> sentPreview;
    const int width = biometrics::filmCutWidth(cut);
    const int height = biometrics::filmCutHeight(cut);
    int painted = 0;
    try {
        co_await encoder->start(outputPath, width, height);
        started = true;
        for (const biometrics::FrameSpec& frameEntry : timeline) {
            if (render->cancelled || !listener) {
                failure = stateError(QStringLiteral("Cancelled"));
                break;
            }
            // Painted straight into its call's message, which then goes to the host as it is: the frame's
            // pixels are not copied on this thread.
            FrameCall call = FrameEncoderClient::prepareFrame(width, height);
            std::optional<QImage> preview;
            {
                uchar* pixels = reinterpret_cast<uchar*>(call.message.data() + call.pixelsAt);
                QImage canvas;
                if (reinterpret_cast<quintptr>(pixels) % alignof(quint32) == 0) {
                    canvas = QImage(pixels, width, height, qsizetype(width) * 4, QImage::Format_RGBA8888);
                    paintFilmFrame(canvas, film, frameEntry, webAddress);
                }
                if (canvas.isNull() || canvas.constBits() != pixels
                    || canvas.sizeInBytes() != qsizetype(width) * height * 4) {
                    throw FrameEncoderError("Bad state: The frame's pixels could not be read");
                }
                ++painted;
                // A preview outlives the message, which the host frees once it has the frame.
                if (painted % kRecordEvery == 0 || painted == total) {
                    preview = canvas.copy();
                }
            }
            if (sending) {
                {
                    QCoro::Task<void> written = std::move(*sending);
                    sending.reset();
                    co_await std::move(written);
                }
                ++done;
                if (done % kRecordEvery == 0 || done == total) {
                    std::optional<std::chrono::microseconds> left;
                    if (done >= kTimeLeftFrom) {
                        const double elapsedUs = double(stopwatch.nsecsElapsed()) / 1000.0;
                        left = std::chrono::microseconds(std::llround((total - done) * elapsedUs / done));
                    }
                    emitRecord({ done, total, std::move(sentPreview), left, std::nullopt, std::nullopt });
                }
                sentPreview.reset();
                if (done % kPauseEvery == 0) {
                    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
                }
                if (render->cancelled || !listener) {
                    failure = stateError(QStringLiteral("Cancelled"));
                    break;
                }
            }
            sending.emplace(encoder->addFrame(std::move(call)));
            sentPreview = std::move(preview);
            // The call reaches the host through the event loop: one turn of it hands the frame to the
            // encoder thread before the next frame's painting holds this thread.
            co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        }
        if (!failure && sending) {
            {
                QCoro::Task<void> written = std::move(*sending);
                sending.reset();
                co_await std::move(written);
            }
            ++done;
            std::optional<std::chrono::microseconds> left;
            if (done >= kTimeLeftFrom) {
                left = std::chrono::microseconds(0);
            }
            emitRecord({ done, total, std::move(sentPreview), left, std::nullopt, std::nullopt });
        }
        if (!failure) {
            const QString path = co_await encoder->finish();
            render->ended = true;
            emitRecord({ total, total, std::nullopt, std::chrono::microseconds(0), path, std::nullopt });
            co_return;
        }
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    // A frame still with the host is waited for, so that the cancel follows it and its answer is not lost.
    if (sending) {
        QCoro::Task<void> written = std::move(*sending);
        sending.reset();
        try {
            co_await std::move(written);
            ++done;
        } catch (const std::exception&) {
            // The render fails already; its first failure is the one to tell.
        }
    }
    // A render that does not finish always tells the host, which deletes the unfinished file.
    try {
        co_await encoder->cancel();
    } catch (const std::exception& error) {
        if (!started) {
            // The writer never started, so there is nothing to drop; the first failure is the one to tell.
        } else {
            failure = *failure + QStringLiteral(" (cancel failed: ") + QString::fromUtf8(error.what())
                + QLatin1Char(')');
        }
    }
    render->ended = true;
    emitRecord({ done, total, std::nullopt, std::nullopt, std::nullopt, failure });
}

} // namespace tarvex::reports
