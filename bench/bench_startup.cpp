// Start-up: from the library's entry point to the root view's first frame,
// offscreen, each run in a fresh application home.

#include "channel/host_interface.h"
#include "channel/messenger_link.h"
#include "platform/app_logger.h"
#include "shell/cloud_backend.h"
#include "shell/service_locator.h"
#include "app_main.h"
#include "shell/ui/app_root.h"
#include "storage/database_helper.h"
#include "tests/support/app_window.h"
#include "tests/support/event_loop.h"
#include "tests/support/test_home.h"

#include <QApplication>
#include <QCoroTask>
#include <QMainWindow>
#include <QtGlobal>
#include <benchmark/benchmark.h>

using namespace tarvex;

namespace {

void resetProcess()
{
    // The registry holds the database helper, so its reset closes the helper too.
    shell::ServiceLocator::instance().reset();
    shell::CloudBackend::resetForTests();
    AppLogger::flush();
    AppLogger::resetForTests();
}

void BM_StartupToFirstFrame(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto home = std::make_unique<test::TestHome>();
        resetProcess();
        test::AppWindow app;
        QMainWindow& window = app.window;
        channel::HostInterface& host = app.host;
        state.ResumeTiming();

        shell::AppRoot* root = QCoro::waitFor(runApplication(host));
        const bool drawn = root != nullptr && test::waitUntil([root] { return root->firstFrameDrawn(); }, 10000);

        state.PauseTiming();
        if (!drawn) {
            state.SkipWithError("the root view did not draw its first frame");
        }
        window.close();
        resetProcess();
        home.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TARVEX_NETWORK", "loopback");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
