// The processor time the floating headband panels cost while a band streams: the process's own CPU
// (user + system, from /proc/self/stat) over a stretch of wall time, as a share of one core, in three
// states on one window of 1280 x 800: no band, the simulated band streaming with both panels closed,
// and the same band with the Live Widget and the Shot Review panel open. The figure the panels answer
// for is the third minus the second (the band's own processing).
//   bench_headband_panels [--seconds 10]
#include "bench/silent_bench_main.h"
#include "biometrics/band/velorin_band_service.h"
#include "biometrics/ui/panels/live_headband_panel.h"
#include "biometrics/ui/panels/shot_review_panel.h"
#include "platform/ble/simulated_band.h"
#include "tests/support/event_loop.h"
#include "tests/support/simulated_headband.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QWidget>

#include <unistd.h>

#include <cstdio>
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

// The share of one core the process used over the given wall time, events running.
double coreShareOver(int seconds)
{
    QElapsedTimer wall;
    const double before = processCpuSeconds();
    wall.start();
    tarvex::test::spinFor(seconds * 1000);
    return (processCpuSeconds() - before) / (double(wall.nsecsElapsed()) / 1e9);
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

    auto* live = new biometrics::LiveHeadbandPanel(*headband.service, QPointF(20, 100), QSizeF(320, 300), &window);
    auto* review = new biometrics::ShotReviewPanel(
        *headband.service, headband.preferences, QPointF(360, 100), QSizeF(320, 340), &window);
    live->show();
    review->show();
    // A shot, so the Shot Review panel replays a window as it does after every shot.
    headband.service->openShotWindows(QDateTime::currentMSecsSinceEpoch());
    tarvex::test::spinFor(1000);
    const double panels = coreShareOver(seconds);

    std::printf("state                          %% of a core\n");
    std::printf("no band                        %6.1f\n", idle * 100.0);
    std::printf("band streaming, panels closed  %6.1f\n", streaming * 100.0);
    std::printf("band streaming, both panels    %6.1f\n", panels * 100.0);
    std::printf("the panels' own share          %6.1f\n", (panels - streaming) * 100.0);
    delete review;
    delete live;
    return 0;
}
