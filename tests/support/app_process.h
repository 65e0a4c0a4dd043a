#pragma once

#include "tests/support/driver_socket.h"

#include <QImage>
#include <QLocalSocket>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <optional>

namespace tarvex::test
{

// The environment the real executable runs in for a test or a benchmark: the home and its XDG
// folders, offscreen, loopback-only, and the test driver's socket name.
QProcessEnvironment appEnvironment(const QString& home, const QString& driver);

// The real tarvex executable (TARVEX_HOST_EXECUTABLE) in a given home, offscreen and
// loopback-only, driven through its window by the host's test driver. What it prints on its error
// channel is kept, so a test reads its log from outside. The program runs the tests' layout watch
// over every window, dialog and sheet it shows and streams what it finds; once it is closed,
// killed or let go, those faults are the test case's, printed and failing it as the runner's own
// watch does (tests/support/layout_watch.h). With TARVEX_TEST_WINDOW_SIZE ("1920x1080") set, every
// start opens its window at that size.
class AppProcess
{
public:
    // The window as drawn, and where a widget lies in it.
    struct WindowPicture {
        QImage picture;
        QRect widget;
    };

    // driver: the test driver's socket, a name (placed where its path fits a local socket) or a path.
    // extra: variables set on top of the test environment (a display link port of the test's choosing).
    // childSetup runs in the child between fork and exec (a signal disposition the executable inherits).
    AppProcess(const QString& home, const QString& driver, const QProcessEnvironment& extra = {},
        const std::function<void()>& childSetup = {});
    ~AppProcess();

    bool connectDriver();
    // The layout faults the program's watch has sent so far, each as "key: detail", the known ones
    // (tests/support/layout_offenders.txt) left out; they are the caller's from then on, for a
    // test of the watch itself that shows them on purpose.
    QStringList takeLayoutFaults();
    // The local socket path its test driver listens on.
    const QString& driverName() const { return m_driver; }
    QString call(const QStringList& words);
    bool shown(const QString& name);
    bool waitShown(const QString& name, int ms = 15000);
    bool click(const QString& name);
    bool type(const QString& name, const QString& text);
    bool key(const QString& name);
    QString text(const QString& name);
    // The window holding the shown widget, as it draws now; none when the widget is not shown.
    std::optional<WindowPicture> grab(const QString& name);
    bool closeAndWait();
    // SIGKILL, as a crash or a power loss stops it.
    void killHard();
    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }
    qint64 processId() const { return m_process.processId(); }
    int exitCode() const { return m_process.exitCode(); }
    QProcess::ExitStatus exitStatus() const { return m_process.exitStatus(); }

    // The lines printed on the error channel so far.
    QStringList logLines();
    int logCount(const QString& text);
    bool waitLogged(const QString& text, int count = 1, int ms = 15000);

private:
    void readLog();
    void openFaultStream();
    void readFaults();
    // The program is about to close its window: its watch looks at what it shows a last time.
    void lookBeforeClosing();
    // Hands what the program's watch found to the test case, once the program is gone.
    void handOverFaults();

    struct Fault {
        QString key;
        QString detail;
        bool known = false;
    };

    DriverSocket m_driverSocket;
    QString m_driver;
    QProcess m_process;
    QLocalSocket m_socket;
    // Calls that gave up before their reply came: their lines are still on their way.
    int m_lateReplies = 0;
    QByteArray m_pending;
    QStringList m_lines;
    // The offscreen platform's screen, as large as the window.
    QTemporaryDir m_screenFolder;
    QLocalSocket m_faultSocket;
    QByteArray m_faultPending;
    QList<Fault> m_faults;
    // Every fault the stream has brought, taken or not.
    qsizetype m_faultsReceived = 0;
};

} // namespace tarvex::test
