/*
 * Gives a process its own temporary folder, named after its process id, and deletes it when the
 * object ends. A process that ends without running the destructor leaves its folder behind, so
 * each new object first clears the folders with its prefix whose process is gone.
 */
#include "platform/process_temp_folder.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <sys/types.h>
#include <unistd.h>

namespace tarvex
{

namespace
{

QString baseOr(const QString& base)
{
    return base.isEmpty() ? QDir::tempPath() : base;
}

bool processLives(qint64 pid)
{
    // For kill(), 0 and negative ids address process groups. Reporting them as alive keeps their
    // folder.
    if (pid <= 0) {
        return true;
    }
    // Another user's process refuses the signal but lives.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

} // namespace

ProcessTempFolder::ProcessTempFolder(const QString& prefix, const QString& base)
{
    removeOrphans(prefix, base);
    QByteArray pattern = QDir(baseOr(base))
                             .filePath(QStringLiteral("%1-%2-XXXXXX").arg(prefix).arg(::getpid()))
                             .toLocal8Bit();
    // mkdtemp() replaces the six X in the buffer itself, so the pattern holds the real name
    // afterwards. On failure the path stays empty.
    if (::mkdtemp(pattern.data()) != nullptr) {
        m_path = QString::fromLocal8Bit(pattern);
    }
}

ProcessTempFolder::~ProcessTempFolder()
{
    remove();
}

QString ProcessTempFolder::filePath(const QString& relative) const
{
    return QDir(m_path).filePath(relative);
}

void ProcessTempFolder::remove()
{
    // An empty path would make QDir mean the current directory, which must not be deleted.
    // Clearing the path makes a second call harmless.
    if (!m_path.isEmpty()) {
        QDir(m_path).removeRecursively();
        m_path.clear();
    }
}

int ProcessTempFolder::removeOrphans(const QString& prefix, const QString& base)
{
    int removed = 0;
    const QString start = prefix + QLatin1Char('-');
    const QStringList folders = QDir(baseOr(base))
                                    .entryList({ start + QLatin1Char('*') },
                                        QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks);
    for (const QString& name : folders) {
        // "<prefix>-<pid>-XXXXXX": anything else is not one of ours.
        const QStringList rest = name.mid(start.size()).split(QLatin1Char('-'));
        bool isNumber = false;
        // With prefix "app", "app-4711-Ab12Cd" gives 4711; "app-x-4711-Ab12Cd" has three parts and
        // is skipped.
        const qint64 pid = rest.size() == 2 && rest.at(1).size() == 6 ? rest.at(0).toLongLong(&isNumber) : 0;
        if (!isNumber || processLives(pid)) {
            continue;
        }
        QDir folder(QDir(baseOr(base)).filePath(name));
        // Only a folder its owner may remove: another user's is not ours to touch.
        if (QFileInfo(folder.path()).ownerId() != ::getuid()) {
            continue;
        }
        // Only a complete removal counts; what remains is tried again by a later call.
        if (folder.removeRecursively()) {
            ++removed;
        }
    }
    return removed;
}

} // namespace tarvex
