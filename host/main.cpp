#include "channel/host_interface.h"
#include "channel/messenger_link.h"
#include "host/allocator_tuning.h"
#include "host/app_library.h"
#include "host/frame_encoder_channel.h"
#include "host/main_window.h"
#include "host/quit_handshake.h"
#include "host/termination_signal_watcher.h"
#include "host/time_zone_once.h"
#ifdef TARVEX_WITH_TEST_DRIVER
#include "host/test_driver.h"
#include "tests/support/layout_watch.h"
#endif

#include <QApplication>
#include <QMetaEnum>
#include <cstdio>
#include <memory>

using namespace tarvex;

int main(int argc, char** argv)
{
    // First, before any thread starts: the film's frames come and go every frame.
    host::keepLargeBuffersInHeap();
    // Also before any thread starts, since it sets TZ: every shot's time is a local date and time.
    host::readSystemTimeZoneOnce();
    // Qt 6.4 takes its GStreamer media back end by default, and that back end
    // crashes the process on the first sound when GStreamer's base plugins are
    // missing, as on a machine with only what the build needs. The FFmpeg back
    // end rests on the libraries the film writer already needs. A user's own
    // choice stands.
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND")) {
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    }
    QApplication app(argc, argv);
    // First, so that a logout or shutdown during start-up also waits for the handshake.
    host::TerminationSignalWatcher terminationSignals;

    channel::MessengerLink link;
    host::FrameEncoderChannel frameEncoder;
    frameEncoder.registerOn(link.hostSide());

    host::MainWindow window(host::MainWindow::defaultSizeFile());
    auto* contentArea = new QWidget;
    contentArea->setObjectName(QStringLiteral("contentArea"));
    window.installContent(contentArea);

    host::QuitHandshake handshake(link.hostSide());
    handshake.setAppView(&window, contentArea);
    QObject::connect(
        &window, &host::MainWindow::quitRequested, &handshake, &host::QuitHandshake::requestQuit);
    QObject::connect(&terminationSignals, &host::TerminationSignalWatcher::terminationRequested, &handshake,
        [&handshake](int) { handshake.requestQuit(); });
    // exit(), not quit(): quit() would close the windows first, and the window turns a close into a new
    // request.
    // A film in progress is abandoned (its partial file deleted) before the process ends.
    // The outcome is printed, so a quit that waited out the handshake is told apart from an answered one.
    QObject::connect(&handshake, &host::QuitHandshake::quitApproved, &app,
        [&frameEncoder, &window](host::QuitHandshake::Outcome outcome) {
            std::fprintf(stderr, "tarvex: quit approved (%s)\n",
                QMetaEnum::fromType<host::QuitHandshake::Outcome>().valueToKey(static_cast<int>(outcome)));
            window.saveSize();
            frameEncoder.shutdown();
            QCoreApplication::exit(0);
        });

#ifdef TARVEX_WITH_TEST_DRIVER
    const QString driverName = qEnvironmentVariable("TARVEX_TEST_DRIVER");
    if (qEnvironmentVariableIsSet("TARVEX_TEST_DRIVER")) {
        // Before anything starts: a driver that cannot listen would leave its test waiting on nothing.
        const QString problem = host::TestDriver::socketNameProblem(driverName);
        if (!problem.isEmpty()) {
            std::fprintf(stderr, "tarvex: %s\n", qPrintable(problem));
            return 1;
        }
    }
    // Before the application builds its screens: every dialog and sheet it shows is looked at.
    std::unique_ptr<test::LayoutWatch> layoutWatch;
    if (qEnvironmentVariableIsSet("TARVEX_TEST_DRIVER")
        && qEnvironmentVariableIsSet("TARVEX_TEST_LAYOUT_WATCH")) {
        layoutWatch = std::make_unique<test::LayoutWatch>(test::knownLayoutFaults());
        app.installEventFilter(layoutWatch.get());
    }
#endif
    host::AppLibrary library;
    const QString libraryPath = host::AppLibrary::defaultPath();
    if (!library.load(libraryPath)) {
        std::fprintf(stderr, "tarvex: %s\n", qPrintable(library.errorString()));
        return 1;
    }
    const channel::HostInterface hostInterface { 1, contentArea, link.appSide() };
    const int started = library.start(hostInterface);
    if (started != 0) {
        std::fprintf(stderr, "tarvex: the application library %s failed to start (code %d)\n",
            qPrintable(libraryPath), started);
        return 1;
    }

    window.show();
#ifdef TARVEX_WITH_TEST_DRIVER
    std::unique_ptr<host::TestDriver> driver;
    if (qEnvironmentVariableIsSet("TARVEX_TEST_DRIVER")) {
        driver = std::make_unique<host::TestDriver>(driverName, &window, layoutWatch.get());
        if (!driver->isListening()) {
            std::fprintf(stderr, "tarvex: the test driver cannot listen on %s: %s\n", qPrintable(driverName),
                qPrintable(driver->errorString()));
        }
    }
#endif
    return app.exec();
}
