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

} // namespace

QImage renderFilmFrame(const std::shared_ptr<const biometrics::FilmData>& film,
    const biometrics::FilmFrameEntry& frame, biometrics::FilmCut cut, const QString& webAddress)
{
    const int width = biometrics::filmCutWidth(cut);
    const int height = biometrics::filmCutHeight(cut);
    QImage image(width, height, QImage::Format_RGBA8888);
    image.setDevicePixelRatio(1);
    image.fill(Qt::black);
    QPainter painter(&image);
    biometrics::FilmFramePainter(film, frame, webAddress).paint(painter, QSizeF(width, height));
    painter.end();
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
    const QList<biometrics::FilmFrameEntry> timeline
        = film ? biometrics::buildFilmTimeline(cut, film->shots()) : QList<biometrics::FilmFrameEntry>();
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
    QImage sentImage;
    try {
        co_await encoder->start(outputPath, biometrics::filmCutWidth(cut), biometrics::filmCutHeight(cut));
        started = true;
        for (const biometrics::FilmFrameEntry& frameEntry : timeline) {
            if (render->cancelled || !listener) {
                failure = stateError(QStringLiteral("Cancelled"));
                break;
            }
            QImage image = renderFilmFrame(film, frameEntry, cut, webAddress);
            if (image.isNull() || image.sizeInBytes() != qsizetype(image.width()) * image.height() * 4) {
                throw FrameEncoderError("Bad state: The frame's pixels could not be read");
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
                    emitRecord({ done, total, std::move(sentImage), left, std::nullopt, std::nullopt });
                }
                if (done % kPauseEvery == 0) {
                    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
                }
                if (render->cancelled || !listener) {
                    failure = stateError(QStringLiteral("Cancelled"));
                    break;
                }
            }
            // The call encodes the pixels into its message at once; the bytes it keeps until its answer
            // only point into sentImage's, which lives until that answer is in.
            sending.emplace(encoder->addFrame(QByteArray::fromRawData(
                reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes())));
            sentImage = std::move(image);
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
            emitRecord({ done, total, std::move(sentImage), left, std::nullopt, std::nullopt });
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
