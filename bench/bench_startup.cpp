// Start-up: from the library's entry point to the root view's first frame, offscreen, each run in a
// fresh application home, in the host's window shown before the timing starts (1280 x 800).
// BM_BareStartup is the reference, run in the same process beside it: a bare Qt program's start in the
// same kind of window, also shown before the timing: it opens (creates) a SQLite file with the
// application's connection settings (storage::Database::applyConnectionSettings, as
// bench/bare_connection.h opens its own: WAL, synchronous NORMAL), puts one 1280 x 800 widget into the
// window and waits for its first frame, taken as the application takes its own: the turn of the event
// loop after the first paint. It leaves out what the application does
// beyond that (its schema and migrations, its services, the start screen's widgets and style).

#include "app_main.h"
#include "channel/host_interface.h"
#include "channel/messenger_link.h"
#include "platform/app_logger.h"
#include "shell/cloud_backend.h"
#include "shell/service_locator.h"
#include "shell/ui/app_root.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "tests/support/app_window.h"
#include "tests/support/event_loop.h"
#include "tests/support/test_home.h"

#include <QApplication>
#include <QCoroTask>
#include <QDir>
#include <QMainWindow>
#include <QPainter>
#include <QTimer>
#include <QtGlobal>
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <cstdint>
#include <stdexcept>

using namespace tarvex;

namespace
{

void resetProcess()
{
    // The registry holds the database helper, so its reset closes the helper too.
    shell::ServiceLocator::instance().reset();
    shell::CloudBackend::resetForTests();
    AppLogger::flush();
    AppLogger::resetForTests();
}

// One start of the application in the home to its root view's first frame; false when it did not draw.
bool startOnce(bool timed, benchmark::State& state)
{
    test::AppWindow app;
    channel::HostInterface& host = app.host;
    if (timed) {
        state.ResumeTiming();
    }
    shell::AppRoot* root = QCoro::waitFor(runApplication(host));
    const bool drawn = root != nullptr && test::waitUntil([root] { return root->firstFrameDrawn(); }, 10000);
    if (timed) {
        state.PauseTiming();
    }
    app.window.close();
    resetProcess();
    return drawn;
}

// The argument is the number of starts in the same home before the timed one: 0, the first start, in
// a fresh home (the database and its schema are created); 1, the second start, which also settles the
// boot gate's bookkeeping for the database the first one made (the state file and the preference
// mirror are written); 2, any start after that, which takes the gate's fast path.
void BM_StartupToFirstFrame(benchmark::State& state)
{
    const auto before = state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        auto home = std::make_unique<test::TestHome>();
        resetProcess();
        for (std::int64_t n = 0; n < before; ++n) {
            if (!startOnce(false, state)) {
                state.SkipWithError("an earlier start did not draw its first frame");
            }
        }
        if (!startOnce(true, state)) {
            state.SkipWithError("the root view did not draw its first frame");
        }
        home.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartupToFirstFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(10);

// The bare program's one view: a filled face, its first frame taken after the paint, as AppRoot's.
class BareView : public QWidget
{
public:
    bool drawn = false;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0x12, 0x14, 0x1A));
        if (!m_scheduled) {
            m_scheduled = true;
            QTimer::singleShot(0, this, [this] { drawn = true; });
        }
    }

private:
    bool m_scheduled = false;
};

// Argument 0: the file created; 1: the file made before the timing, as by an earlier start.
void BM_BareStartup(benchmark::State& state)
{
    const bool later = state.range(0) == 1;
    for (auto _ : state) {
        state.PauseTiming();
        auto home = std::make_unique<test::TestHome>();
        const QString path = QDir(QDir::homePath()).filePath(QStringLiteral("bare.db"));
        if (later) {
            sqlite3* made = nullptr;
            sqlite3_open_v2(
                path.toUtf8().constData(), &made, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
            storage::Database::applyConnectionSettings(made, true);
            sqlite3_exec(made, "CREATE TABLE settings (id INTEGER PRIMARY KEY, value TEXT)", nullptr, nullptr,
                nullptr);
            sqlite3_close(made);
        }
        auto window = std::make_unique<QMainWindow>();
        window->setCentralWidget(new QWidget);
        window->resize(1280, 800);
        window->show();
        state.ResumeTiming();

        sqlite3* db = nullptr;
        if (sqlite3_open_v2(
                path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
            != SQLITE_OK) {
            state.SkipWithError("the bare database did not open");
            sqlite3_close(db);
            return;
        }
        storage::Database::applyConnectionSettings(db, true);
        auto* view = new BareView;
        view->resize(1280, 800);
        window->setCentralWidget(view);
        const bool drawn = test::waitUntil([view] { return view->drawn; }, 10000);

        state.PauseTiming();
        if (!drawn) {
            state.SkipWithError("the bare view did not draw its first frame");
        }
        sqlite3_close(db);
        window.reset();
        home.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BareStartup)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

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
