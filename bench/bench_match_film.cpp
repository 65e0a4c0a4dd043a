// Frames per second of the match film: a render through MatchFilmRenderer (painting, pixel read, the
// channel and the host's writer) beside the host's writer alone on frames painted outside its timing,
// and beside painting alone, for the share and the review cut, in one run.
#include "bench/recorded_film.h"
#include "channel/messenger_link.h"
#include "host/frame_encoder_channel.h"
#include "host/mp4_writer.h"
#include "reports/match_film/frame_encoder_client.h"
#include "reports/match_film/match_film_renderer.h"
#include "shell/ui/bundled_fonts.h"
#include "tests/support/event_loop.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <QCoroTask>

#include <cmath>
#include <cstdio>

using namespace tarvex;
using biometrics::FilmCut;
using biometrics::FilmData;

namespace
{

struct Figures {
    int frames = 0;
    double seconds = 0;
    double fps() const { return seconds > 0 ? frames / seconds : 0; }
};

Figures throughRenderer(FilmCut cut, const std::shared_ptr<const FilmData>& film, const QString& path)
{
    channel::MessengerLink link;
    host::FrameEncoderChannel writer;
    writer.registerOn(link.hostSide());
    reports::FrameEncoderClient client(link.appSide());
    reports::MatchFilmRenderer renderer(client);
    QObject listener;
    std::optional<reports::FilmProgress> last;
    bool done = false;
    QElapsedTimer timer;
    timer.start();
    QCoro::connect(renderer.renderMatchFilm(cut, film, path, &listener,
                       [&last](const reports::FilmProgress& record) { last = record; }),
        &listener, [&done] { done = true; });
    test::waitUntil([&] { return done; }, 30 * 60 * 1000);
    const double seconds = timer.nsecsElapsed() / 1e9;
    writer.shutdown();
    if (!last || !last->outputPath) {
        std::fprintf(
            stderr, "render failed: %s\n", last && last->error ? qPrintable(*last->error) : "no record");
    }
    return { last ? last->frame : 0, seconds };
}

// Each frame is painted outside the writer's timing, so the writer's figure is the encoder alone.
void paintAndWrite(FilmCut cut, const std::shared_ptr<const FilmData>& film, const QString& path,
    Figures& painting, Figures& writing)
{
    const QList<biometrics::FilmFrameEntry> timeline = biometrics::buildFilmTimeline(cut, film->shots());
    host::Mp4Writer writer;
    writer.start(path, biometrics::filmCutWidth(cut), biometrics::filmCutHeight(cut), 30);
    QElapsedTimer timer;
    qint64 paintNs = 0;
    qint64 writeNs = 0;
    for (const biometrics::FilmFrameEntry& frameEntry : timeline) {
        timer.start();
        const QImage frame = reports::renderFilmFrame(film, frameEntry, cut);
        paintNs += timer.nsecsElapsed();
        timer.start();
        writer.addFrame(
            QByteArray::fromRawData(reinterpret_cast<const char*>(frame.constBits()), frame.sizeInBytes()));
        writeNs += timer.nsecsElapsed();
    }
    timer.start();
    writer.finish();
    writeNs += timer.nsecsElapsed();
    painting = { int(timeline.size()), paintNs / 1e9 };
    writing = { int(timeline.size()), writeNs / 1e9 };
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    shell::registerBundledFonts();
    QTemporaryDir dir;
    // A few hundred frames each: 8 shots of the share cut (390 frames), 3 of the review cut (420).
    const struct {
        FilmCut cut;
        int shots;
    } runs[] = { { FilmCut::share, 8 }, { FilmCut::review, 3 } };
    std::printf("%-8s %8s %12s %12s %12s %10s %10s\n", "cut", "frames", "film fps", "writer fps", "paint fps",
        "vs writer", "vs paint");
    for (const auto& run : runs) {
        const auto film = tarvex::bench::recordedFilm(run.shots);
        const Figures film_ = throughRenderer(run.cut, film, dir.filePath(QStringLiteral("film.mp4")));
        Figures painting;
        Figures writer;
        paintAndWrite(run.cut, film, dir.filePath(QStringLiteral("bare.mp4")), painting, writer);
        std::printf("%-8s %8d %12.1f %12.1f %12.1f %9.2fx %9.2fx\n",
            qPrintable(biometrics::filmCutName(run.cut)), film_.frames, film_.fps(), writer.fps(),
            painting.fps(), writer.fps() / film_.fps(), painting.fps() / film_.fps());
        if (run.cut == FilmCut::review) {
            // A 60-shot Full film holds 14,550 frames of the review cut's size.
            std::printf("60-shot Full film at this rate: %.1f min\n", 14550 / film_.fps() / 60);
        }
    }
    return 0;
}
