#include "fuzz_driver.h"

#include "entries/property_violation.h"
#include "platform/process_temp_folder.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>
#include <cstdlib>

namespace tarvex::fuzz
{

void initialiseFuzzing(int* argc, char*** argv)
{
    // Named after this process: a run that crashed or timed out (libFuzzer leaves by _Exit) has its
    // home removed by the next run; one that ends normally removes its own at exit.
    static ProcessTempFolder* const folder = new ProcessTempFolder(QStringLiteral("tarvex-fuzz"));
    if (!folder->isValid()) {
        std::perror("mkdtemp");
        std::abort();
    }
    std::atexit([] { folder->remove(); });
    const QString home = folder->path();
    const QByteArray homeBytes = home.toLocal8Bit();
    QDir(home).mkpath(QStringLiteral("Documents"));
    QDir(home).mkpath(QStringLiteral(".config"));
    qputenv("HOME", homeBytes);
    qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/.config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home + QStringLiteral("/.local/share")).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", homeBytes);
    qputenv("TARVEX_NETWORK", "loopback");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Millions of inputs: the debug lines are built (that code is fuzzed too) but not printed.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    // Never destroyed: at exit Qt's own globals may already be gone.
    static QCoreApplication* const application = new QCoreApplication(*argc, *argv);
    Q_UNUSED(application);
}

int runFuzzInput(Entry entry, const std::uint8_t* data, std::size_t size)
{
    try {
        entry(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    } catch (const PropertyViolation& broken) {
        std::fprintf(stderr, "==tarvex-fuzz== broken promise: %s\n", broken.what());
        std::fflush(stderr);
        std::abort();
    }
    // Log lines are written on the event loop; without a pass their queue would only grow.
    QCoreApplication::processEvents();
    return 0;
}

} // namespace tarvex::fuzz
