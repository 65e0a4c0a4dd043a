#include "tests/support/driver_socket.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/un.h>

namespace tarvex::test
{

namespace
{

// Its last byte ends the path.
constexpr qsizetype kLongestPath = sizeof(sockaddr_un::sun_path) - 1;

} // namespace

DriverSocket::DriverSocket(const QString& name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/'))) {
        m_path = name;
        return;
    }
    m_path = QDir::cleanPath(QDir::tempPath()) + QLatin1Char('/') + name;
    if (fits(m_path)) {
        return;
    }
    // /tmp itself, not the temporary folder the environment names: it is that one which is too long.
    m_folder = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/tarvex-XXXXXX"));
    if (m_folder->isValid()) {
        m_path = m_folder->path() + QLatin1Char('/') + name;
    }
}

bool DriverSocket::fits(const QString& path)
{
    // The listener binds in a hidden folder of its own beside the socket ("/.XXXXXX/s"), then moves
    // the socket into place.
    const qsizetype folder = QFile::encodeName(QFileInfo(path).absolutePath()).size();
    return QFile::encodeName(path).size() <= kLongestPath && folder + 10 <= kLongestPath;
}

} // namespace tarvex::test
