/*
 * Runs the host executable as a child process and judges it from outside, by its output, exit
 * status, run time and the files it leaves. A test builds an environment, starts the host with it,
 * and acts only after a marker line in the output shows that the host has got far enough. The host
 * is then ended by SIGTERM or by a "close" command over the driver's local socket, or it exits by
 * itself when its start is refused. The paths of the executables and of the fake application
 * library come from environment variables, which must be set before the tests run.
 */
#include "tests/support/app_process.h"
#include "tests/support/driver_socket.h"
#include "tests/support/event_loop.h"
#include "tests/support/test_home.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QUuid>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include "tests/support/test_runner.h"

using tarvex::test::DriverSocket;
using tarvex::test::spinFor;
using tarvex::test::waitUntil;

namespace
{

// One run of the real host executable, with its output collected as it comes.
class HostRun
{
public:
    // Starts the process at once. Output and state changes are noticed only while events are
    // processed, so a test has to wait through the methods below rather than block.
    explicit HostRun(const QProcessEnvironment& environment,
        const QString& program = qEnvironmentVariable("TARVEX_HOST_EXECUTABLE"))
    {
        m_process.setProgram(program);
        m_process.setProcessEnvironment(environment);
        // Connected before start(), so that the first output is collected too. Both lambdas write
        // to members of this object, which must therefore not be copied or moved while the process
        // runs.
        QObject::connect(&m_process, &QProcess::readyReadStandardOutput, &m_process,
            [this] { m_stdout += m_process.readAllStandardOutput(); });
        QObject::connect(&m_process, &QProcess::readyReadStandardError, &m_process,
            [this] { m_stderr += m_process.readAllStandardError(); });
        m_process.start();
    }

    ~HostRun()
    {
        // A failed QVERIFY returns from the test at once and leaves the host running. It is killed
        // here, while the buffers still exist: they are declared after m_process, so they are
        // destroyed before it, and output arriving then would have nowhere to go.
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            waitUntil([this] { return m_process.state() == QProcess::NotRunning; }, 5000);
        }
    }

    // Searches everything printed since the start, not just what comes after the call. Text that
    // is already there succeeds, so two waits in a row do not depend on the order in which the
    // host printed the lines.
    bool waitForOutput(const QByteArray& text, int timeoutMs = 15000)
    {
        return waitUntil([&] { return m_stdout.contains(text); }, timeoutMs);
    }

    // Sends SIGTERM and returns the milliseconds until the process ended, or -1.
    qint64 terminateAndWait(int timeoutMs = 10000)
    {
        QElapsedTimer clock;
        clock.start();
        // The clock already runs, so the time includes the delivery of the signal. On a timeout
        // the process is left running for the destructor to kill.
        m_process.terminate();
        if (!waitUntil([this] { return m_process.state() == QProcess::NotRunning; }, timeoutMs)) {
            // 0 is a possible time for a fast exit, so failure needs a negative value; callers
            // check for >= 0 before they compare times.
            return -1;
        }
        return clock.elapsed();
    }

    bool waitForExit(int timeoutMs = 10000)
    {
        return waitUntil([this] { return m_process.state() == QProcess::NotRunning; }, timeoutMs);
    }

    QProcess& process() { return m_process; }
    // Both streams in one text for failure messages. Standard error follows standard output as a
    // block, so the order in which lines of the two streams were printed is lost.
    QString output() const { return QString::fromUtf8(m_stdout + "\n--- stderr ---\n" + m_stderr); }
    const QByteArray& standardOutput() const { return m_stdout; }
    const QByteArray& standardError() const { return m_stderr; }

private:
    QProcess m_process;
    QByteArray m_stdout;
    QByteArray m_stderr;
};

// Starts from this process's environment as it is at the call, so a variable changed here
// beforehand reaches the host as well. The offscreen platform lets the host open its windows
// without a display.
QProcessEnvironment hostEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("TARVEX_NETWORK"), QStringLiteral("loopback"));
    return environment;
}

// Adds the fake application library to the host's environment. The lifecycle value selects how the
// fake application behaves: the tests use "answer", "never" and "none" for the question before
// quitting, and "fail" for an entry point that fails.
QProcessEnvironment fakeAppEnvironment(const QString& lifecycle)
{
    QProcessEnvironment environment = hostEnvironment();
    environment.insert(QStringLiteral("TARVEX_APP_LIBRARY"), qEnvironmentVariable("TARVEX_FAKE_APP_LIBRARY"));
    environment.insert(QStringLiteral("TARVEX_FAKE_APP_LIFECYCLE"), lifecycle);
    return environment;
}

// Closes the window through the test driver; the milliseconds until the host exited, -1 when it could
// not be reached or did not exit.
qint64 closeThroughDriver(HostRun& run, const QString& driver)
{
    QLocalSocket socket;
    // The socket may not exist yet, so the connection is tried again until it succeeds, up to 100
    // ms a try and 10 s in all.
    if (!waitUntil(
            [&] {
                socket.connectToServer(driver);
                return socket.waitForConnected(100);
            },
            10000)) {
        return -1;
    }
    // Started only after the connection stands, so the tries above do not count towards the time
    // that the tests compare with their limits.
    QElapsedTimer clock;
    clock.start();
    socket.write("close\n");
    // Sends the command now instead of leaving it in the socket's buffer until the event loop
    // writes it, which would add to the measured time.
    socket.flush();
    return run.waitForExit(10000) ? clock.elapsed() : -1;
}

} // namespace

class tst_HostProcess : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() and cleanup() around each data row too, so rows do not share a home.
    void init() { m_home = std::make_unique<tarvex::test::TestHome>(); }
    void cleanup() { m_home.reset(); }

    // The limits tell an answer from the fallback. An exit after 2100 ms fits the "never answers"
    // row (1500 to 6000) but fails the "answers" row, where 1500 is the most. With no handler the
    // host must not wait at all, so that row has the short limit although nobody is asked.
    void terminationGoesThroughTheHandshake_data()
    {
        QTest::addColumn<QString>("lifecycle");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<int>("minMs");
        QTest::addColumn<int>("maxMs");
        QTest::newRow("application answers") << QStringLiteral("answer") << true << 0 << 1500;
        QTest::newRow("application never answers") << QStringLiteral("never") << true << 1500 << 6000;
        QTest::newRow("no lifecycle handler") << QStringLiteral("none") << false << 0 << 1500;
    }

    void terminationGoesThroughTheHandshake()
    {
        QFETCH(QString, lifecycle);
        QFETCH(bool, asked);
        QFETCH(int, minMs);
        QFETCH(int, maxMs);

        HostRun run(fakeAppEnvironment(lifecycle));
        QVERIFY2(run.waitForOutput("fake app ready"), qPrintable(run.output()));
        // The signal is sent only after this line too, so that it does not arrive before this call
        // of the application has had its answer.
        QVERIFY2(
            run.waitForOutput("fake app frame_encoder cancel: answered"), qPrintable(run.output()));

        const qint64 elapsed = run.terminateAndWait();
        QVERIFY2(elapsed >= 0, qPrintable(run.output()));
        // A process that dies of SIGTERM itself is reported as CrashExit. NormalExit with code 0
        // shows that the host took the signal and left in its own way.
        QCOMPARE(run.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(run.process().exitCode(), 0);
        // Compared with the flag rather than just required: in the "no lifecycle handler" row the
        // line must be absent.
        QCOMPARE(run.standardOutput().contains("fake app received appWillTerminate"), asked);
        QVERIFY2(elapsed >= minMs && elapsed <= maxMs,
            qPrintable(QStringLiteral("ended after %1 ms").arg(elapsed)));
    }

    // The user closes the real main window: the application is asked, and the host ends on its
    // answer, or 2 s later when none comes.
    void closingTheWindowGoesThroughTheHandshake_data()
    {
        QTest::addColumn<QString>("lifecycle");
        QTest::addColumn<int>("minMs");
        QTest::addColumn<int>("maxMs");
        QTest::newRow("application answers") << QStringLiteral("answer") << 0 << 1500;
        // The 2 s wait with 250 ms to either side. The lower limit catches a host that quits
        // without waiting for the answer, the upper one a host that hangs on longer.
        QTest::newRow("application never answers") << QStringLiteral("never") << 1750 << 2250;
    }

    void closingTheWindowGoesThroughTheHandshake()
    {
        QFETCH(QString, lifecycle);
        QFETCH(int, minMs);
        QFETCH(int, maxMs);
        QProcessEnvironment environment = fakeAppEnvironment(lifecycle);
        // The random part of the name keeps test runs at the same time from meeting on one socket.
        // The object is declared before the run, so it outlives the host process that uses its
        // path.
        const DriverSocket socket(
            QStringLiteral("tarvex-close-") + QUuid::createUuid().toString(QUuid::Id128));
        const QString driver = socket.path();
        environment.insert(QStringLiteral("TARVEX_TEST_DRIVER"), driver);
        HostRun run(environment);
        QVERIFY2(run.waitForOutput("fake app ready"), qPrintable(run.output()));
        const qint64 elapsed = closeThroughDriver(run, driver);
        QVERIFY2(elapsed >= 0, qPrintable(run.output()));
        QCOMPARE(run.process().exitStatus(), QProcess::NormalExit);
        QVERIFY(run.standardOutput().contains("fake app received appWillTerminate"));
        QVERIFY2(elapsed >= minMs && elapsed <= maxMs, qPrintable(QStringLiteral("ended after %1 ms").arg(elapsed)));
    }

    // The host that `make run` builds has no driver: the variable opens no socket to inject input.
    void aHostBuiltWithoutTheDriverTakesNoInjectedInput()
    {
        // Sets the same variable as the tests that do reach the driver; only the executable
        // differs, so a socket that opens here can be put down to the build.
        QProcessEnvironment environment = fakeAppEnvironment(QStringLiteral("answer"));
        const DriverSocket socket(
            QStringLiteral("tarvex-nodriver-") + QUuid::createUuid().toString(QUuid::Id128));
        const QString driver = socket.path();
        environment.insert(QStringLiteral("TARVEX_TEST_DRIVER"), driver);
        HostRun run(environment, qEnvironmentVariable("TARVEX_HOST_WITHOUT_DRIVER"));
        QVERIFY2(run.waitForOutput("fake app ready"), qPrintable(run.output()));
        // The driver listens before the event loop runs, so once the application is ready a socket
        // that is there answers at the first try; a few more tries cover a slow scheduler.
        bool reached = false;
        for (int attempt = 0; attempt < 5 && !reached; ++attempt) {
            // A new socket for each try, so no state is left from the one before. It hides the
            // outer DriverSocket of the same name, whose path was copied to driver for this
            // reason.
            QLocalSocket socket;
            socket.connectToServer(driver);
            reached = socket.waitForConnected(100);
            QTest::qWait(100);
        }
        QVERIFY2(!reached, "the test driver's socket is open");
        // Also shows that the host was alive during the tries, since a missing socket would prove
        // nothing about a host that had hung.
        QVERIFY2(run.terminateAndWait() >= 0, qPrintable(run.output()));
    }

    // A socket path the system cannot bind is refused at the start, with why, rather than leaving a
    // test to wait on a driver that never answers.
    void refusesADriverSocketPathTooLong_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a path") << QStringLiteral("path");
        QTest::newRow("a name in a long temporary folder") << QStringLiteral("name");
        // Short enough itself, but not the folder the listener binds in first, beside it.
        QTest::newRow("a name in a folder just too long") << QStringLiteral("folder");
    }
    void refusesADriverSocketPathTooLong()
    {
        QFETCH(QString, kind);
        // 44 characters: 12 of prefix and 32 hexadecimal digits. This bare name is used by the
        // "name" row; the other two replace it.
        QString driver = QStringLiteral("tarvex-long-") + QUuid::createUuid().toString(QUuid::Id128);
        QString temporaryFolder;
        QTemporaryDir shortFolder(QStringLiteral("/tmp/tarvex-XXXXXX"));
        if (kind == QLatin1String("path")) {
            // The last part alone has 120 characters, so the path is over the limit of 107
            // wherever the home lies.
            driver = m_home->filePath(QString(120, QLatin1Char('d')));
        } else if (kind == QLatin1String("name")) {
            // The folder's own name, a slash and the socket name already make 90 + 1 + 44 = 135
            // characters, whatever comes before them.
            temporaryFolder = m_home->filePath(QString(90, QLatin1Char('t')));
        } else {
            // 100 bytes: the socket "a" takes 102, the listener's own folder and socket 110.
            QVERIFY(shortFolder.isValid());
            // Fills up to exactly 100 bytes, whatever the random folder is called. With
            // "/tmp/tarvex-Ab12Cd" of 18 characters, 99 - 18 = 81 letters are added, and with the
            // slash that gives 18 + 1 + 81 = 100.
            temporaryFolder = shortFolder.filePath(QString(99 - shortFolder.path().size(), QLatin1Char('t')));
            driver = QStringLiteral("a");
        }
        QProcessEnvironment environment = fakeAppEnvironment(QStringLiteral("answer"));
        environment.insert(QStringLiteral("TARVEX_TEST_DRIVER"), driver);
        // The "path" row leaves TMPDIR as inherited, because a full path does not depend on it.
        if (!temporaryFolder.isEmpty()) {
            QVERIFY(QDir().mkpath(temporaryFolder));
            environment.insert(QStringLiteral("TMPDIR"), temporaryFolder);
        }
        HostRun run(environment);
        // Waits for the exit directly, since a refused start never prints the ready line that
        // other tests wait for.
        QVERIFY2(run.waitForExit(), qPrintable(run.output()));
        QCOMPARE(run.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(run.process().exitCode(), 1);
        QVERIFY2(run.standardError().contains("more than the 107 a local socket's path may have"),
            qPrintable(run.output()));
        // The refusal has to come before the application is up, not after it has started its work.
        QVERIFY2(!run.standardOutput().contains("fake app ready"), qPrintable(run.output()));
    }

    // The place a test gives its driver fits whatever the temporary folder is, and the driver listens
    // there.
    void aDriverSocketFitsWhateverTheTemporaryFolder()
    {
        const QString longFolder = m_home->filePath(QString(90, QLatin1Char('t')));
        QVERIFY(QDir().mkpath(longFolder));
        // Changed only while the DriverSocket picks its place and then put back, since the
        // variable belongs to the whole process and later tests would inherit the long folder.
        const QByteArray before = qgetenv("TMPDIR");
        qputenv("TMPDIR", longFolder.toLocal8Bit());
        const DriverSocket socket(
            QStringLiteral("tarvex-fits-") + QUuid::createUuid().toString(QUuid::Id128));
        // qgetenv() gives a null array for a variable that is not set and an empty one for a
        // variable set to nothing. Testing isNull() keeps the two apart, so an unset variable is
        // removed again rather than left empty.
        if (before.isNull()) {
            qunsetenv("TMPDIR");
        } else {
            qputenv("TMPDIR", before);
        }
        QVERIFY2(DriverSocket::fits(socket.path()), qPrintable(socket.path()));
        // A path inside the long folder could not fit, so the place must have been chosen
        // elsewhere.
        QVERIFY(!socket.path().startsWith(longFolder));
        QProcessEnvironment environment = fakeAppEnvironment(QStringLiteral("answer"));
        environment.insert(QStringLiteral("TARVEX_TEST_DRIVER"), socket.path());
        // The test's own TMPDIR is restored by now, so the host must be given the long folder
        // explicitly.
        environment.insert(QStringLiteral("TMPDIR"), longFolder);
        HostRun run(environment);
        QVERIFY2(run.waitForOutput("fake app ready"), qPrintable(run.output()));
        // Goes through only if the host listens at that very path, which a check of the path's
        // length alone would not show.
        QVERIFY2(closeThroughDriver(run, socket.path()) >= 0, qPrintable(run.output()));
    }

    void writesTheApplicationsFilm()
    {
        QProcessEnvironment environment = fakeAppEnvironment(QStringLiteral("answer"));
        // The test does not create the "films" folder itself.
        const QString film = m_home->filePath(QStringLiteral("films/match.mp4"));
        environment.insert(QStringLiteral("TARVEX_FAKE_APP_FILM"), film);
        environment.insert(QStringLiteral("TARVEX_FAKE_APP_FILM_FINISH"), QStringLiteral("1"));
        HostRun run(environment);
        // The line names the path, so it also shows that the film went to the requested place. The
        // file is read only after it, when the film is complete.
        QVERIFY2(run.waitForOutput(("fake app film finished: " + film).toUtf8()), qPrintable(run.output()));
        QProcess ffprobe;
        // Needs ffprobe on the PATH; if it cannot be started, waitForFinished() returns false and
        // the test fails. The options print bare key=value lines without section headers.
        ffprobe.start(QStringLiteral("ffprobe"),
            { QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                QStringLiteral("stream=codec_name,nb_frames"), QStringLiteral("-of"),
                QStringLiteral("default=nw=1"), film });
        QVERIFY(ffprobe.waitForFinished(30000));
        // Compares the whole output, so a second stream in the film would fail the test just as a
        // wrong codec or frame count would. trimmed() takes off the final line break.
        QCOMPARE(QString::fromUtf8(ffprobe.readAllStandardOutput()).trimmed(),
            QStringLiteral("codec_name=h264\nnb_frames=3"));
        QVERIFY2(run.terminateAndWait() >= 0, qPrintable(run.output()));
    }

    void closingTheWindowDuringAFilmLeavesNoPartialFile()
    {
        QProcessEnvironment environment = fakeAppEnvironment(QStringLiteral("answer"));
        const QString film = m_home->filePath(QStringLiteral("partial.mp4"));
        // The variable that has the film finished is not set here, so the film is still being
        // written when the window closes.
        environment.insert(QStringLiteral("TARVEX_FAKE_APP_FILM"), film);
        const DriverSocket socket(
            QStringLiteral("tarvex-film-") + QUuid::createUuid().toString(QUuid::Id128));
        const QString driver = socket.path();
        environment.insert(QStringLiteral("TARVEX_TEST_DRIVER"), driver);
        HostRun run(environment);
        QVERIFY2(run.waitForOutput("fake app film: 3 frames"), qPrintable(run.output()));
        // Without this check the last one would also pass for a host that had never created the
        // file.
        QVERIFY(QFile::exists(film));
        const qint64 elapsed = closeThroughDriver(run, driver);
        QVERIFY2(elapsed >= 0, qPrintable(run.output()));
        // The same upper limit as for an application that never answers: dropping the film may not
        // make closing any slower than that.
        QVERIFY2(elapsed <= 2250, qPrintable(QStringLiteral("ended after %1 ms").arg(elapsed)));
        QCOMPARE(run.process().exitStatus(), QProcess::NormalExit);
        QVERIFY(!QFile::exists(film));
    }

    // Two failures at different stages: the library cannot be loaded at all, or it loads and its
    // entry point reports failure. The message tells them apart, as the exit code is only required
    // not to be 0.
    void failsWhenTheLibraryCannotStart_data()
    {
        QTest::addColumn<QString>("library");
        QTest::addColumn<QString>("lifecycle");
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("missing library") << m_missingLibrary << QString() << QByteArray("cannot load");
        QTest::newRow("entry point fails") << qEnvironmentVariable("TARVEX_FAKE_APP_LIBRARY")
                                           << QStringLiteral("fail") << QByteArray("failed to start");
    }

    void failsWhenTheLibraryCannotStart()
    {
        QFETCH(QString, library);
        QFETCH(QString, lifecycle);
        QFETCH(QByteArray, message);
        QProcessEnvironment environment = hostEnvironment();
        environment.insert(QStringLiteral("TARVEX_APP_LIBRARY"), library);
        environment.insert(QStringLiteral("TARVEX_FAKE_APP_LIFECYCLE"), lifecycle);

        HostRun run(environment);
        QVERIFY(run.waitForExit());
        // The host must report the failure and leave by itself; a crash would also end the
        // process, but as CrashExit.
        QCOMPARE(run.process().exitStatus(), QProcess::NormalExit);
        QVERIFY(run.process().exitCode() != 0);
        QVERIFY2(run.standardError().contains(message), qPrintable(run.output()));
    }

    void startsTheRealApplicationLibrary()
    {
        QProcessEnvironment environment = hostEnvironment();
        // A value inherited from the shell that runs the tests would otherwise choose the library.
        // Without the variable the host has to find the application by itself.
        environment.remove(QStringLiteral("TARVEX_APP_LIBRARY"));

        HostRun run(environment);
        // Once the window is up, one line says where the records go.
        const QString home = m_home->path();
        // arg() replaces each %1 in the text, so one argument fills in the three paths.
        const QByteArray locations = (QStringLiteral("Tarvex Quillon: database %1/.local/share/tarvex/tarvex.db, log files "
                                                     "%1/Documents/Tarvex/app.log and %1/Documents/Tarvex/session.log\n")
                                         .arg(home))
                                         .toLocal8Bit();
        QVERIFY2(run.waitForOutput(locations, 30000), qPrintable(run.output()));
        // Printing the line is not enough: a host that reports its paths and then falls over must
        // fail here.
        QVERIFY2(run.process().state() == QProcess::Running, qPrintable(run.output()));

        QVERIFY2(run.terminateAndWait() >= 0, qPrintable(run.output()));
        QCOMPARE(run.process().exitStatus(), QProcess::NormalExit);
        QVERIFY2(run.process().exitCode() == 0, qPrintable(run.output()));
    }

    // A road test's program judges its own windows and tells the test each fault as it finds it;
    // a fault the test has taken is no longer the case's to fail on.
    void theProgramTellsTheTestWhatItsLayoutWatchFinds()
    {
        // Holds only what is added for this test; AppProcess gets it beside the home and the
        // driver's name.
        QProcessEnvironment extra;
        extra.insert(QStringLiteral("TARVEX_APP_LIBRARY"), qEnvironmentVariable("TARVEX_FAKE_APP_LIBRARY"));
        extra.insert(QStringLiteral("TARVEX_FAKE_APP_LIFECYCLE"), QStringLiteral("answer"));
        extra.insert(QStringLiteral("TARVEX_FAKE_APP_CLIPPED"), QStringLiteral("1"));
        tarvex::test::AppProcess app(m_home->path(),
            QStringLiteral("tarvex-watch-") + QUuid::createUuid().toString(QUuid::Id128), extra);
        QVERIFY(app.connectDriver());
        QVERIFY(app.waitShown(QStringLiteral("fakeNarrowButton")));
        QStringList found;
        // Taking the faults removes them from the program's list, so each poll adds its share to
        // found. Assigning instead of adding could lose a fault that an earlier poll had taken.
        QVERIFY(waitUntil([&] { return !(found += app.takeLayoutFaults()).isEmpty(); }, 15000));
        QCOMPARE(found.size(), 1);
        QVERIFY2(found.constFirst().contains(QStringLiteral("QPushButton#fakeNarrowButton clipped: ")),
            qPrintable(found.constFirst()));
        QVERIFY2(found.constFirst().contains(QStringLiteral("in a 1280x800 window")),
            qPrintable(found.constFirst()));
        // The last look before closing finds nothing new: each fault is told once.
        QVERIFY(app.closeAndWait());
        QVERIFY(app.takeLayoutFaults().isEmpty());
    }

private:
    std::unique_ptr<tarvex::test::TestHome> m_home;
    // A path in a folder that is not expected to exist, so that loading fails for want of the
    // file.
    const QString m_missingLibrary = QStringLiteral("/nonexistent/libtarvex_app.so");
};

// The windows belong to the processes started here, so the test itself needs no GUI application.
TARVEX_TEST_GUILESS_MAIN(tst_HostProcess)
#include "tst_host_process.moc"
