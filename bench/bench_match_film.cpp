// Frames per second of the match film of a 60-shot recorded session, over the first few hundred frames
// of its share and review cuts: a render through MatchFilmRenderer (painting, pixel read, the channel
// and the host's writer on its thread), beside the host's writer alone and a bare libx264 encode of the
// same frames at the writer's settings (both on frames painted outside their timing), and beside
// painting alone, in one run; with the film's CPU time per frame, all threads of the process summed.
#include "bench/bare_x264.h"
#include "bench/recorded_film.h"
#include "bench/silent_bench_main.h"
#include "channel/messenger_link.h"
#include "host/frame_encoder_channel.h"
#include "host/mp4_writer.h"
#include "reports/match_film/frame_encoder_client.h"
#include "reports/match_film/match_film_renderer.h"
#include "shell/ui/bundled_fonts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <QCoroTask>

extern "C" {
#include <libavutil/log.h>
}

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

using namespace tarvex;
using biometrics::FilmCut;
using biometrics::FilmData;

namespace
{

constexpr int kShots = 60;

struct Figures {
    int frames = 0;
    double seconds = 0;
    // The whole process's, every thread's, over the same span: less swayed by other loads than seconds.
    double cpuSeconds = 0;
    double fps() const { return seconds > 0 ? frames / seconds : 0; }
    double cpuMsPerFrame() const { return frames > 0 ? cpuSeconds * 1000 / frames : 0; }
};

double processCpuSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The first frames of the render, timed up to the record of the last of them; the render is then
// cancelled, as a user would, and its file dropped by the host.
Figures throughRenderer(
    FilmCut cut, const std::shared_ptr<const FilmData>& film, const QString& path, int frames)
{
    channel::MessengerLink link;
    host::FrameEncoderChannel writer;
    writer.registerOn(link.hostSide());
    reports::FrameEncoderClient client(link.appSide());
    reports::MatchFilmRenderer renderer(client);
    QObject listener;
    std::optional<reports::FilmProgress> last;
    double seconds = 0;
    double cpuSeconds = 0;
    bool done = false;
    // The application's own loop, which sleeps only until the next event: the tests' polling wait
    // pauses a millisecond whenever the queue runs dry, as it does at every frame's answer.
    QEventLoop loop;
    QTimer::singleShot(std::chrono::minutes(30), &loop, &QEventLoop::quit);
    QElapsedTimer timer;
    timer.start();
    const double cpuStart = processCpuSeconds();
    QCoro::connect(renderer.renderMatchFilm(cut, film, path, &listener,
                       [&](const reports::FilmProgress& record) {
                           last = record;
                           if (record.frame >= frames && seconds == 0) {
                               seconds = timer.nsecsElapsed() / 1e9;
                               cpuSeconds = processCpuSeconds() - cpuStart;
                               renderer.cancel();
                           }
                       }),
        &listener, [&done, &loop] {
            done = true;
            loop.quit();
        });
    if (!done) {
        loop.exec();
    }
    writer.shutdown();
    if (!last || last->frame < frames) {
        std::fprintf(
            stderr, "render ended early: %s\n", last && last->error ? qPrintable(*last->error) : "no record");
    }
    return { last ? std::min(last->frame, frames) : 0, seconds, cpuSeconds };
}

// The same frames, each painted once and timed as painting alone; a frame equal to the one before
// shares its pixels, so that only distinct frames take memory.
QList<QImage> paintFrames(
    FilmCut cut, const std::shared_ptr<const FilmData>& film, int frames, Figures& painting)
{
    const QList<biometrics::FrameSpec> timeline = biometrics::buildFilmTimeline(cut, film->shots());
    QList<QImage> painted;
    QElapsedTimer timer;
    qint64 paintNs = 0;
    for (int i = 0; i < frames && i < timeline.size(); ++i) {
        timer.start();
        QImage frame = reports::renderFilmFrame(film, timeline.at(i), cut);
        paintNs += timer.nsecsElapsed();
        if (!painted.isEmpty() && painted.last() == frame) {
            painted.append(painted.last());
        } else {
            painted.append(std::move(frame));
        }
    }
    painting = { int(painted.size()), paintNs / 1e9 };
    return painted;
}

Figures hostWriterAlone(FilmCut cut, const QList<QImage>& frames, const QString& path)
{
    host::Mp4Writer writer;
    QElapsedTimer timer;
    timer.start();
    writer.start(path, biometrics::filmCutWidth(cut), biometrics::filmCutHeight(cut), 30);
    for (const QImage& frame : frames) {
        writer.addFrame(
            QByteArray::fromRawData(reinterpret_cast<const char*>(frame.constBits()), frame.sizeInBytes()));
    }
    writer.finish();
    return { int(frames.size()), timer.nsecsElapsed() / 1e9 };
}

Figures bareEncode(FilmCut cut, const QList<QImage>& frames)
{
    QElapsedTimer timer;
    timer.start();
    tarvex::bench::BareX264 encoder(biometrics::filmCutWidth(cut), biometrics::filmCutHeight(cut), 30);
    for (const QImage& frame : frames) {
        encoder.encode(frame.constBits());
    }
    const std::size_t bytes = encoder.finish();
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (bytes == 0) {
        std::fprintf(stderr, "bare encode wrote nothing\n");
    }
    return { int(frames.size()), seconds };
}

} // namespace

int main(int argc, char** argv)
{
    // As the host's own start-up does, so that the film's frames are measured as the application has them.
    tarvex::bench::startAsTheHost();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    shell::registerBundledFonts();
    // The encoder's own report of every film would bury the table.
    av_log_set_level(AV_LOG_ERROR);
    QTemporaryDir dir;
    const auto film = tarvex::bench::recordedFilm(kShots);
    // Whole shots: ten of the share cut (30 frames each), three of the review cut (90 frames each),
    // whose frames all differ as the traces draw.
    const struct {
        FilmCut cut;
        int frames;
    } runs[] = { { FilmCut::share, 300 }, { FilmCut::review, 270 } };
    std::printf("%d-shot session\n%-8s %7s %9s %11s %9s %10s %11s %10s %13s\n", kShots, "cut", "frames",
        "film fps", "writer fps", "bare fps", "paint fps", "bare/film", "paint/film", "film CPU ms/f");
    // The film and its painting alone take turns, three times each, and each is read at its median: the
    // machine's other work moves both, and one film beside a painting timed at another moment read
    // 0.78 of it in one run of three, 0.90 in the others.
    constexpr int kTurns = 3;
    const auto medianOf = [](std::vector<Figures> figures) {
        std::sort(figures.begin(), figures.end(),
            [](const Figures& a, const Figures& b) { return a.fps() < b.fps(); });
        return figures[figures.size() / 2];
    };
    for (const auto& run : runs) {
        std::vector<Figures> films;
        std::vector<Figures> paintings;
        QList<QImage> frames;
        double lowest = 0;
        for (int turn = 0; turn < kTurns; ++turn) {
            films.push_back(
                throughRenderer(run.cut, film, dir.filePath(QStringLiteral("film.mp4")), run.frames));
            Figures painting;
            frames = paintFrames(run.cut, film, run.frames, painting);
            paintings.push_back(painting);
            const double share = painting.fps() > 0 ? films.back().fps() / painting.fps() : 0;
            lowest = turn == 0 ? share : std::min(lowest, share);
        }
        const Figures rendered = medianOf(films);
        const Figures painting = medianOf(paintings);
        const Figures writer = hostWriterAlone(run.cut, frames, dir.filePath(QStringLiteral("writer.mp4")));
        const Figures bare = bareEncode(run.cut, frames);
        std::printf("%-8s %7d %9.1f %11.1f %9.1f %10.1f %10.2fx %10.2fx %13.1f\n",
            qPrintable(biometrics::filmCutName(run.cut)), rendered.frames, rendered.fps(), writer.fps(),
            bare.fps(), painting.fps(), bare.fps() / rendered.fps(), painting.fps() / rendered.fps(),
            rendered.cpuMsPerFrame());
        std::printf(
            "%-8s the film at %.2f of its painting's rate (medians of %d turns), %.2f in its lowest turn\n",
            qPrintable(biometrics::filmCutName(run.cut)), rendered.fps() / painting.fps(), kTurns, lowest);
        if (run.cut == FilmCut::review) {
            // The full cut has the review cut's size and drawing traces: 60 shots of 240 frames and the end
            // card.
            const int fullFrames = int(biometrics::buildFilmTimeline(FilmCut::full, film->shots()).size());
            std::printf("%d-shot Full film (%d frames) at the review rate: %.1f min\n", kShots, fullFrames,
                fullFrames / rendered.fps() / 60);
        }
    }
    std::printf(
        "paint/film is the film's bound, not a same-work reference: the film paints the same frames and "
        "its writer encodes them on a thread of its own beside the painting, so at 1 (or, by the run's "
        "noise, a little under) the film goes at its painting's own rate\n");
    return 0;
}
