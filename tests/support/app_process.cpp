#include "tests/support/app_process.h"

#include <QLocalServer>

#include "tests/support/event_loop.h"

namespace tarvex::test
{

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
    environment.insert(extra);
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("*.debug=true;qt.*.debug=false"));
    m_process.setProgram(qEnvironmentVariable("TARVEX_HOST_EXECUTABLE"));
    m_process.setProcessEnvironment(environment);
    m_process.setStandardOutputFile(QProcess::nullDevice());
    if (childSetup) {
        m_process.setChildProcessModifier(childSetup);
    }
    QObject::connect(&m_process, &QProcess::readyReadStandardError, &m_process, [this] { readLog(); });
    m_process.start();
}

AppProcess::~AppProcess()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        waitUntil([this] { return m_process.state() == QProcess::NotRunning; }, 5000);
    }
    // A killed application leaves its driver's socket file behind in the temporary folder.
    if (!m_driver.isEmpty()) {
        QLocalServer::removeServer(m_driver);
    }
}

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

bool AppProcess::connectDriver()
{
    return waitUntil(
        [this] {
            if (m_socket.state() != QLocalSocket::ConnectedState) {
                m_socket.connectToServer(m_driver);
            }
            return m_socket.state() == QLocalSocket::ConnectedState;
        },
        20000);
}

QString AppProcess::call(const QStringList& words)
{
    // A call before connectDriver tries once, briefly: the driver may not be up yet.
    if (m_socket.state() != QLocalSocket::ConnectedState) {
        m_socket.abort();
        m_socket.connectToServer(m_driver);
        if (!waitUntil([this] { return m_socket.state() == QLocalSocket::ConnectedState; }, 200)) {
            return QStringLiteral("error not connected");
        }
    }
    m_socket.write(words.join(QLatin1Char('\t')).toUtf8() + '\n');
    m_socket.flush();
    if (!waitUntil([this] { return m_socket.canReadLine(); }, 10000)) {
        return QStringLiteral("error no reply");
    }
    return QString::fromUtf8(m_socket.readLine()).trimmed();
}

bool AppProcess::shown(const QString& name)
{
    return call({ QStringLiteral("find"), name }) == QLatin1String("ok 1");
}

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

QString AppProcess::text(const QString& name)
{
    const QString reply = call({ QStringLiteral("text"), name });
    return reply.startsWith(QLatin1String("ok ")) ? reply.mid(3) : QString();
}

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

bool AppProcess::closeAndWait()
{
    call({ QStringLiteral("close") });
    return waitUntil([this] { return m_process.state() == QProcess::NotRunning; }, 15000);
}

void AppProcess::killHard()
{
    m_process.kill();
    waitUntil([this] { return m_process.state() == QProcess::NotRunning; }, 5000);
}

} // namespace tarvex::test
