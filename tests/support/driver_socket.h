#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace tarvex::test
{

// The local socket the test driver of a started application listens on, at a path that fits the
// 107 bytes a Unix socket's path may have whatever the temporary folder is: a name goes into the
// temporary folder when it fits there, otherwise into a short folder of its own under /tmp, which
// goes with this object. An absolute path is kept as it is.
class DriverSocket
{
public:
    explicit DriverSocket(const QString& name);

    // What the application is handed and a client connects to.
    const QString& path() const { return m_path; }

    // Whether the system can bind a local socket there, with the folder the listener makes beside it
    // to set the socket's rights before it shows.
    static bool fits(const QString& path);

private:
    std::unique_ptr<QTemporaryDir> m_folder;
    QString m_path;
};

} // namespace tarvex::test
