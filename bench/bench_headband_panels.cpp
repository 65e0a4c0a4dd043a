// The processor time the floating headband panels cost while a band streams: the process's own CPU
// (user + system, from /proc/self/stat) over a stretch of wall time, as a share of one core, in three
// states on one window of 1280 x 800: no band, the simulated band streaming with both panels closed,
// and the same band with the Live Widget and the Shot Review panel open. The figure the panels answer
// for is the third minus the second (the band's own processing), which a 60 Hz desktop affords when it
// stays within 10 points of a core. Beside it, the bare reference: a QPainter stroking the heart trace's
// 1,000 values with the panel's pen (1.2 px, round joins, antialiased) into an image of the trace's size
// at every 16 ms frame, as the panel did, and the same frames drawn by the kept picture the panel now
// moves on by the new values. Then each panel open alone, a shot replayed in each state the Shot Review
// panel is open in, and the replay's own reference: the 2 s replay of the last shot's card at the
// panel's size, every frame stroking its curves whole (7,500 heart values and the focus and trigger
// curves) against the kept picture that strokes what the frame adds.
//   bench_headband_panels [--seconds 10]
#include "bench/silent_bench_main.h"
#include "biometrics/band/velorin_band_service.h"
#include "biometrics/ui/panels/live_headband_panel.h"
#include "biometrics/painters/ecg_trace_painter.h"
#include "biometrics/painters/scrolling_trace.h"
#include "biometrics/painters/shot_window_card_painter.h"
#include "biometrics/ui/panels/shot_review_panel.h"
#include "biometrics/ui/panels/shot_review_replay_area.h"
#include "platform/ble/simulated_band.h"
#include "tests/support/event_loop.h"
#include "tests/support/simulated_headband.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QWidget>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>

using namespace tarvex;

namespace
{

// User plus system time of this process in seconds.
double processCpuSeconds()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly)) {
        return 0.0;
    }
    const QByteArray line = stat.readAll();
    // The fields after the command name, which is in parentheses and may hold spaces.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    // utime and stime are fields 14 and 15 of the whole line, 12 and 13 after the name.
    const double ticks = fields.value(11).toDouble() + fields.value(12).toDouble();
    return ticks / double(sysconf(_SC_CLK_TCK));
}

// The machine's load over the last 1, 5 and 15 minutes.
QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly)) {
        return QStringLiteral("unknown");
    }
    const QList<QByteArray> fields = file.readAll().split(' ');
    return QString::fromLatin1(fields.mid(0, 3).join(' '));
}

// The share of one core the process used over the given wall time, events running.
double coreShareOver(int seconds)
{
    QElapsedTimer wall;
    const double before = processCpuSeconds();
    wall.start();
    tarvex::test::spinFor(seconds * 1000);
    return (processCpuSeconds() - before) / (double(wall.nsecsElapsed()) / 1e9);
}

// The share of one core that drawing one frame every 16 ms takes over the given wall time.
double frameShareOver(int seconds, const std::function<void()>& frame)
{
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, frame);
    ticker.start(16);
    const double share = coreShareOver(seconds);
    ticker.stop();
    return share;
}

// The heart trace's values at the trace's size, as the panel maps them.
QPainterPath tracePath(const std::deque<double>& buffer, QSizeF size)
{
    double scale = 1;
    for (const double v : buffer) {
        scale = std::max(scale, std::abs(v));
    }
    QPainterPath path;
    const double step = size.width() / double(std::max<std::size_t>(2, buffer.size()) - 1);
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        const QPointF point(step * double(i), size.height() / 2 - 0.45 * size.height() / scale * buffer[i]);
        if (i == 0) {
            path.moveTo(point);
        } else {
            path.lineTo(point);
        }
    }
    return path;
}

} // namespace

int main(int argc, char** argv)
{
    tarvex::bench::startAsTheHost();
    qputenv("TARVEX_NETWORK", "loopback");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption secondsOption(QStringLiteral("seconds"), QStringLiteral("Wall time per state."),
        QStringLiteral("seconds"), QStringLiteral("10"));
    parser.addOption(secondsOption);
    parser.process(app);
    const int seconds = std::max(1, parser.value(secondsOption).toInt());

    QWidget window;
    window.resize(1280, 800);
    window.show();
    tarvex::test::spinFor(500);

    tarvex::test::SimulatedHeadband headband;
    const double idle = coreShareOver(seconds);

    if (!headband.connect()) {
        std::fprintf(stderr, "the simulated band did not connect\n");
        return 1;
    }
    // Past the learning phases, so every chain runs as it does in a session.
    tarvex::test::spinFor(3000);
    const double streaming = coreShareOver(seconds);

    // One state with the panels asked for open: a shot at its start, so the Shot Review panel
    // replays its windows as it does after every shot while the state is measured.
    const auto openPanels = [&](bool withLive, bool withReview) {
        auto* live = withLive
            ? new biometrics::LiveHeadbandPanel(*headband.service, QPointF(20, 100), QSizeF(320, 300), &window)
            : nullptr;
        auto* review = withReview ? new biometrics::ShotReviewPanel(*headband.service, headband.preferences,
                                        QPointF(360, 100), QSizeF(320, 340), &window)
                                  : nullptr;
        for (QWidget* panel : { static_cast<QWidget*>(live), static_cast<QWidget*>(review) }) {
            if (panel != nullptr) {
                panel->show();
            }
        }
        headband.service->openShotWindows(QDateTime::currentMSecsSinceEpoch());
        tarvex::test::spinFor(1000);
        const double share = coreShareOver(seconds);
        delete review;
        delete live;
        tarvex::test::spinFor(500);
        return share;
    };
    const double liveAlone = openPanels(true, false);
    const double reviewAlone = openPanels(false, true);

    auto* live = new biometrics::LiveHeadbandPanel(*headband.service, QPointF(20, 100), QSizeF(320, 300), &window);
    auto* review = new biometrics::ShotReviewPanel(
        *headband.service, headband.preferences, QPointF(360, 100), QSizeF(320, 340), &window);
    live->show();
    review->show();
    // A shot, so the Shot Review panel replays a window as it does after every shot.
    headband.service->openShotWindows(QDateTime::currentMSecsSinceEpoch());
    tarvex::test::spinFor(1000);
    const double panels = coreShareOver(seconds);
    // The last shot's card as the panel replays it, with the ghosts of the shots before.
    const QSize cardSize = review->replayArea()->size().isEmpty() ? QSize(300, 160) : review->replayArea()->size();
    biometrics::ShotWindowCardPainter::Inputs card;
    card.focusWindows = review->focusWindows();
    card.heartWindows = review->heartWindows();
    card.triggerWindows = review->triggerWindows();
    card.fontSize = 11;

    // The bare reference and the kept picture over the band's own buffer, while it streams.
    QWidget* trace = live->findChild<QWidget*>(QStringLiteral("liveEcgTrace"));
    const QSize traceSize = trace != nullptr && !trace->size().isEmpty() ? trace->size() : QSize(200, 46);
    delete review;
    delete live;
    review = nullptr;
    live = nullptr;
    tarvex::test::spinFor(500);
    const biometrics::BandProcessing& processing = headband.service->processing();
    QImage canvas(traceSize, QImage::Format_ARGB32_Premultiplied);
    QPen pen(QColor(0x38, 0xBD, 0xF8), 1.2);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    int bareFrames = 0;
    const double bare = frameShareOver(seconds, [&] {
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(pen);
        painter.drawPath(tracePath(processing.ecgDisplay(), QSizeF(traceSize)));
        ++bareFrames;
    });
    const biometrics::EcgTracePainter kept(processing.ecgDisplay(), processing.ecgDisplayRevision());
    int keptFrames = 0;
    const double keptShare = frameShareOver(seconds, [&] {
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        kept.paint(painter, QSizeF(traceSize));
        ++keptFrames;
    });

    // The replay alone: 2 s from -10 s to +5 s, a frame every 16 ms, over and over.
    const auto replayShare = [&](bool withKept) {
        auto curves = std::make_shared<biometrics::KeptCardCurves>();
        QElapsedTimer replay;
        replay.start();
        int frames = 0;
        const double share = frameShareOver(seconds, [&] {
            biometrics::ShotWindowCardPainter::Inputs inputs = card;
            inputs.playhead = double(replay.elapsed() % biometrics::ShotReviewPanel::kReplayMs)
                    / biometrics::ShotReviewPanel::kReplayMs * 15 - 10;
            canvas = QImage(cardSize, QImage::Format_ARGB32_Premultiplied);
            canvas.fill(QColor(0x1E, 0x1E, 0x1E));
            QPainter painter(&canvas);
            if (withKept) {
                biometrics::ShotWindowCardPainter(std::move(inputs), curves).paint(painter, QSizeF(cardSize));
            } else {
                biometrics::ShotWindowCardPainter(std::move(inputs)).paint(painter, QSizeF(cardSize));
            }
            ++frames;
        });
        return std::pair { share, frames };
    };
    const auto [bareReplay, bareReplayFrames] = replayShare(false);
    const auto [keptReplay, keptReplayFrames] = replayShare(true);

    std::printf("load average at the end        %s\n", qPrintable(loadAverage()));
    std::printf("state                          %% of a core\n");
    std::printf("no band                        %6.1f\n", idle * 100.0);
    std::printf("band streaming, panels closed  %6.1f\n", streaming * 100.0);
    std::printf("band streaming, Live Widget    %6.1f   (its own %.1f)\n", liveAlone * 100.0, (liveAlone - streaming) * 100.0);
    std::printf("band streaming, Shot Review    %6.1f   (its own %.1f, a shot replayed)\n", reviewAlone * 100.0,
        (reviewAlone - streaming) * 100.0);
    std::printf("band streaming, both panels    %6.1f\n", panels * 100.0);
    std::printf("the panels' own share          %6.1f   (a 60 Hz desktop: at most 10.0) %s\n", (panels - streaming) * 100.0,
        (panels - streaming) * 100.0 <= 10.0 ? "holds" : "DOES NOT HOLD");
    std::printf("\nthe heart trace alone, %d x %d, one frame every 16 ms, over the streaming band's own:\n",
        traceSize.width(), traceSize.height());
    std::printf("bare QPainter, whole path      %6.1f   (%d frames)\n", (bare - streaming) * 100.0, bareFrames);
    std::printf("kept picture, new values only  %6.1f   (%d frames, %d whole strokes)\n", (keptShare - streaming) * 100.0,
        keptFrames, kept.kept() != nullptr ? kept.kept()->wholeStrokes() : 0);
    if (keptShare - streaming > 0.0) {
        std::printf("bare / kept                    %6.1f x\n", (bare - streaming) / (keptShare - streaming));
    }
    std::printf("\nthe Shot Review replay alone, %d x %d, %lld heart values, one frame every 16 ms:\n",
        cardSize.width(), cardSize.height(),
        card.heartWindows.isEmpty() ? 0LL : static_cast<long long>(card.heartWindows.constLast().samples.size()));
    std::printf("whole card every frame         %6.1f   (%d frames)\n", (bareReplay - streaming) * 100.0, bareReplayFrames);
    std::printf("kept curves, new values only   %6.1f   (%d frames)\n", (keptReplay - streaming) * 100.0, keptReplayFrames);
    if (keptReplay - streaming > 0.0) {
        std::printf("whole / kept                   %6.1f x\n", (bareReplay - streaming) / (keptReplay - streaming));
    }
    return 0;
}
