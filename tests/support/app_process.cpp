/*
 * Starts the program as a child process and drives it from a test through text commands on a local
 * socket. Each action is one line sent by call() and one line read back, with failures returned as
 * "error" texts or false. A second connection to the same driver brings layout faults, which
 * gather in the object until the program ends and then move to a store shared by the whole runner,
 * where a check after the test prints them. Connect first, then send commands, and close last,
 * because closing asks for a final look at the window before the command goes out.
 */
#include "tests/support/app_process.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QSettings>
#include <QTest>

#include "tests/support/event_loop.h"
#include "tests/support/test_runner.h"

#include <cstdio>

namespace tarvex::test
{

namespace
{

// What the started programs' watches found over the test case, each key once, in the order found.
struct ProgramFaults {
    // Holds the order of arrival, which the two hashes beside it don't keep.
    QStringList keys;
    QHash<QString, QString> details;
    QHash<QString, bool> known;
};

// One store for every AppProcess in the runner. It has to outlive them, since the check that reads
// it runs after a test's local objects may be gone.
ProgramFaults& programFaults()
{
    static ProgramFaults faults;
    return faults;
}

// Returns the number of unknown faults; known ones are printed but not counted. With two faults of
// which one is known, both are printed and the result is 1.
int reportProgramFaults()
{
    ProgramFaults& faults = programFaults();
    int unknown = 0;
    for (const QString& key : std::as_const(faults.keys)) {
        const bool known = faults.known.value(key);
        unknown += known ? 0 : 1;
        std::fprintf(stderr, "%s: %s\n", known ? "known layout fault" : "LAYOUT FAULT",
            qPrintable(faults.details.value(key)));
        if (!known) {
            std::fprintf(stderr, "  key: %s\n", qPrintable(key));
        }
    }
    // Emptied so that the next test doesn't report these again.
    faults = {};
    return unknown;
}

} // namespace

// Starts from the runner's own environment; each insert replaces an inherited value of the same
// name.
QProcessEnvironment appEnvironment(const QString& home, const QString& driver)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("TARVEX_NETWORK"), QStringLiteral("loopback"));
    environment.insert(QStringLiteral("TARVEX_TEST_DRIVER"), driver);
    return environment;
}

AppProcess::AppProcess(const QString& home, const QString& driver, const QProcessEnvironment& extra,
    const std::function<void()>& childSetup)
    : m_driverSocket(driver)
    , m_driver(m_driverSocket.path())
{
    QProcessEnvironment environment = appEnvironment(home, m_driver);
    // Values in extra win over those of appEnvironment, but the logging rules and layout watch set
    // below win over extra, as does the platform once the screen file is written.
    environment.insert(extra);
    // Later rules win, so debug output is on for the program's categories and off again for Qt's.
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("*.debug=true;qt.*.debug=false"));
    // Every window the program shows is judged as the runners' own are.
    environment.insert(QStringLiteral("TARVEX_TEST_LAYOUT_WATCH"), QStringLiteral("1"));
    addAfterTestCheck(&reportProgramFaults);
    // A road run at the other desktop size starts every window at it, as a user's stored size does.
    const QStringList size = qEnvironmentVariable("TARVEX_TEST_WINDOW_SIZE").split(QLatin1Char('x'));
    // The offscreen screen is as large as the window: a role that fills the screen (the TV's) shows
    // at a desktop size, where the layout watch judges it, not at the platform's own 800 x 600.
    const QSize screen = size.size() == 2 ? QSize(size.at(0).toInt(), size.at(1).toInt()) : QSize(1280, 800);
    if (m_screenFolder.isValid()) {
        QFile config(m_screenFolder.filePath(QStringLiteral("screen.json")));
        if (config.open(QIODevice::WriteOnly)) {
            config.write(QJsonDocument(
                QJsonObject { { QStringLiteral("screens"),
                    QJsonArray { QJsonObject { { QStringLiteral("name"), QStringLiteral("OffscreenScreen") },
                        { QStringLiteral("x"), 0 }, { QStringLiteral("y"), 0 },
                        { QStringLiteral("width"), screen.width() },
                        { QStringLiteral("height"), screen.height() }, { QStringLiteral("logicalDpi"), 96 },
                        { QStringLiteral("logicalBaseDpi"), 96 }, { QStringLiteral("dpr"), 1 } } } } })
                             .toJson());
            // Closed before the start, so that the child finds the whole file on disk.
            config.close();
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
                QStringLiteral("offscreen:configfile=") + config.fileName());
        }
    }
    // An unset variable splits into one empty part, so no size is stored and the screen above is
    // 1280 x 800. "1920x1080" splits into two parts and sets both.
    if (size.size() == 2) {
        // Read from the finished environment, so a config folder given in extra is the one that
        // gets the file.
        const QString folder
            = environment.value(QStringLiteral("XDG_CONFIG_HOME")) + QStringLiteral("/tarvex");
        QDir().mkpath(folder);
        QSettings stored(folder + QStringLiteral("/window.ini"), QSettings::IniFormat);
        stored.setValue(QStringLiteral("window/width"), size.at(0).toInt());
        stored.setValue(QStringLiteral("window/height"), size.at(1).toInt());
        stored.setValue(QStringLiteral("window/maximized"), false);
        stored.sync();
    }
    m_process.setProgram(qEnvironmentVariable("TARVEX_HOST_EXECUTABLE"));
    m_process.setProcessEnvironment(environment);
    m_process.setStandardOutputFile(QProcess::nullDevice());
    if (childSetup) {
        m_process.setChildProcessModifier(childSetup);
    }
    QObject::connect(&m_process, &QProcess::readyReadStandardError, &m_process, [this] { readLog(); });
    QObject::connect(&m_faultSocket, &QLocalSocket::readyRead, &m_process, [this] { readFaults(); });
    // Doesn't wait for the program to be up. A start that fails shows later, when connectDriver
    // runs out of time.
    m_process.start();
}

// Also runs after closeAndWait or killHard; the second hand-over then finds m_faults empty and
// adds nothing.
AppProcess::~AppProcess()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        waitUntil([this] { return m_process.state() == QProcess::NotRunning; }, 5000);
    }
    handOverFaults();
    // A killed application leaves its driver's socket file behind in the temporary folder.
    if (!m_driver.isEmpty()) {
        QLocalServer::removeServer(m_driver);
    }
}

// Moves only whole lines to m_lines. With "ab\ncd" pending, "ab" is added and "cd" stays until its
// line end arrives.
void AppProcess::readLog()
{
    m_pending += m_process.readAllStandardError();
    qsizetype end = 0;
    while ((end = m_pending.indexOf('\n')) >= 0) {
        m_lines.append(QString::fromUtf8(m_pending.left(end)));
        m_pending.remove(0, end + 1);
    }
}

QStringList AppProcess::logLines()
{
    readLog();
    return m_lines;
}

// Counts lines, not occurrences, from the program's start. To wait for a new line, a caller of
// waitLogged has to ask for one more than the count it has already seen.
int AppProcess::logCount(const QString& text)
{
    readLog();
    int count = 0;
    for (const QString& line : std::as_const(m_lines)) {
        if (line.contains(text)) {
            ++count;
        }
    }
    return count;
}

bool AppProcess::waitLogged(const QString& text, int count, int ms)
{
    return waitUntil([&] { return logCount(text) >= count; }, ms);
}

// The socket exists only once the program's driver listens, so each poll tries again, for up to 20
// seconds.
bool AppProcess::connectDriver()
{
    const bool connected = waitUntil(
        [this] {
            if (m_socket.state() != QLocalSocket::ConnectedState) {
                m_socket.connectToServer(m_driver);
            }
            return m_socket.state() == QLocalSocket::ConnectedState;
        },
        20000);
    if (connected) {
        openFaultStream();
    }
    return connected;
}

// Both connectDriver and call come here, and the state check keeps it to one stream at a time. A
// failed connection isn't reported; lookBeforeClosing then skips its look.
void AppProcess::openFaultStream()
{
    if (m_faultSocket.state() != QLocalSocket::UnconnectedState) {
        return;
    }
    m_faultSocket.connectToServer(m_driver);
    if (m_faultSocket.waitForConnected(5000)) {
        m_faultSocket.write("faults\n");
        m_faultSocket.flush();
    }
}

void AppProcess::readFaults()
{
    // After handOverFaults the socket is closed and can't be read, but lines already in
    // m_faultPending are still parsed.
    if (m_faultSocket.isOpen()) {
        m_faultPending += m_faultSocket.readAll();
    }
    qsizetype end = 0;
    while ((end = m_faultPending.indexOf('\n')) >= 0) {
        const QByteArray line = m_faultPending.left(end);
        m_faultPending.remove(0, end + 1);
        if (!line.startsWith("fault ")) {
            continue;
        }
        // Skips the six characters of "fault ". Text that isn't a JSON object gives an empty key
        // and is dropped below.
        const QJsonObject fault = QJsonDocument::fromJson(line.mid(6)).object();
        const QString key = fault.value(QStringLiteral("key")).toString();
        if (!key.isEmpty()) {
            // Null when no test function is running. The name is the one current when the line is
            // read.
            const char* function = QTest::currentTestFunction();
            const QString where = function != nullptr
                ? QStringLiteral(" (in %1, in the started program)").arg(QString::fromLatin1(function))
                : QStringLiteral(" (in the started program)");
            m_faults.append(Fault { key, fault.value(QStringLiteral("detail")).toString() + where,
                fault.value(QStringLiteral("known")).toBool() });
            ++m_faultsReceived;
        }
    }
}

QStringList AppProcess::takeLayoutFaults()
{
    readFaults();
    QStringList found;
    for (const Fault& fault : std::as_const(m_faults)) {
        if (!fault.known) {
            found << fault.key + QStringLiteral(": ") + fault.detail;
        }
    }
    // Known faults go too, although they weren't returned, so they won't be printed after the
    // test.
    m_faults.clear();
    return found;
}

// Waits until the stream has caught up with the total in the reply. For "ok 3" it reads until
// m_faultsReceived is 3; that counter isn't lowered by takeLayoutFaults, so taken faults still
// count. Any other reply ends the look, and the close goes ahead without it.
void AppProcess::lookBeforeClosing()
{
    if (m_faultSocket.state() != QLocalSocket::ConnectedState) {
        return;
    }
    const QString reply = call({ QStringLiteral("look") });
    if (!reply.startsWith(QLatin1String("ok "))) {
        return;
    }
    // The stream carries every fault before the reply is written: they are on their way.
    const qsizetype found = reply.mid(3).toLongLong();
    waitUntil(
        [&] {
            readFaults();
            return m_faultsReceived >= found;
        },
        5000);
}

void AppProcess::handOverFaults()
{
    // What has arrived and not been read yet, without waiting for more.
    if (m_faultSocket.state() == QLocalSocket::ConnectedState) {
        m_faultSocket.waitForReadyRead(0);
    }
    readFaults();
    ProgramFaults& faults = programFaults();
    for (const Fault& fault : std::as_const(m_faults)) {
        // The first report of a key wins, across all programs started in the test, so a fault seen
        // on several windows is printed once.
        if (!faults.details.contains(fault.key)) {
            faults.keys.append(fault.key);
            faults.details.insert(fault.key, fault.detail);
            faults.known.insert(fault.key, fault.known);
        }
    }
    m_faults.clear();
    m_faultSocket.abort();
}

// Sends the words joined by tabs and ended by a newline, so no word may hold either character. The
// reply comes back trimmed.
QString AppProcess::call(const QStringList& words)
{
    // A call before connectDriver tries once, briefly: the driver may not be up yet.
    if (m_socket.state() != QLocalSocket::ConnectedState) {
        m_socket.abort();
        // Replies owed on the old connection can't arrive on the new one. A count left over would
        // make the loop below throw away real answers.
        m_lateReplies = 0;
        m_socket.connectToServer(m_driver);
        if (!waitUntil([this] { return m_socket.state() == QLocalSocket::ConnectedState; }, 200)) {
            return QStringLiteral("error not connected");
        }
        openFaultStream();
    }
    // The window's last look before it goes: what it shows then is never drawn again.
    const bool closing = words.value(0) == QLatin1String("close")
        || (words.value(0) == QLatin1String("trigger") && words.value(1) == QLatin1String("quitAction"));
    if (closing) {
        // This calls call() again with "look", which isn't a closing command, so it goes only one
        // level deep. It has to finish before the closing command is written.
        lookBeforeClosing();
    }
    m_socket.write(words.join(QLatin1Char('\t')).toUtf8() + '\n');
    m_socket.flush();
    for (;;) {
        // The 10 seconds apply to each line, so every late reply that is skipped starts the wait
        // afresh.
        if (!waitUntil([this] { return m_socket.canReadLine(); }, 10000)) {
            ++m_lateReplies;
            return QStringLiteral("error no reply");
        }
        const QString reply = QString::fromUtf8(m_socket.readLine()).trimmed();
        // The driver answers every command with one line, in order: a line that comes after its call
        // gave up answers that call, not this one.
        if (m_lateReplies > 0) {
            // If one earlier call gave up, the count is 1: the first line read lowers it to 0 and
            // is dropped, and the second is this call's answer.
            --m_lateReplies;
            continue;
        }
        return reply;
    }
}

bool AppProcess::shown(const QString& name)
{
    return call({ QStringLiteral("find"), name }) == QLatin1String("ok 1");
}

// Each poll is a full call, so with a driver that doesn't answer the wait can run past ms.
bool AppProcess::waitShown(const QString& name, int ms)
{
    return waitUntil([&] { return shown(name); }, ms);
}

bool AppProcess::click(const QString& name)
{
    return call({ QStringLiteral("click"), name }) == QLatin1String("ok");
}

bool AppProcess::type(const QString& name, const QString& text)
{
    return call({ QStringLiteral("type"), name, text }) == QLatin1String("ok");
}

bool AppProcess::key(const QString& name)
{
    return call({ QStringLiteral("key"), name }) == QLatin1String("ok");
}

// An empty text and a failed call both give an empty string: a reply of "ok " is trimmed to "ok"
// and no longer matches the prefix.
QString AppProcess::text(const QString& name)
{
    const QString reply = call({ QStringLiteral("text"), name });
    return reply.startsWith(QLatin1String("ok ")) ? reply.mid(3) : QString();
}

// Expects "ok", x, y, width, height and a base64 PNG. Base64 holds no spaces, so a good reply
// splits into exactly six words.
std::optional<AppProcess::WindowPicture> AppProcess::grab(const QString& name)
{
    const QStringList words = call({ QStringLiteral("grab"), name }).split(QLatin1Char(' '));
    if (words.size() != 6 || words.first() != QLatin1String("ok")) {
        return std::nullopt;
    }
    WindowPicture shot;
    shot.widget = QRect(words[1].toInt(), words[2].toInt(), words[3].toInt(), words[4].toInt());
    shot.picture = QImage::fromData(QByteArray::fromBase64(words[5].toLatin1()), "PNG");
    if (shot.picture.isNull()) {
        return std::nullopt;
    }
    return shot;
}

// The reply is ignored, since the process ending is what counts. After 15 seconds without an end
// it returns false and leaves the program running, with its faults kept for the destructor to hand
// over.
bool AppProcess::closeAndWait()
{
    call({ QStringLiteral("close") });
    const bool closed = waitUntil([this] { return m_process.state() == QProcess::NotRunning; }, 15000);
    if (closed) {
        handOverFaults();
    }
    return closed;
}

// No last look is taken here, so only faults that have already arrived are handed over.
void AppProcess::killHard()
{
    m_process.kill();
    waitUntil([this] { return m_process.state() == QProcess::NotRunning; }, 5000);
    handOverFaults();
}

} // namespace tarvex::test
