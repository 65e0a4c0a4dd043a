/*
 * Writes a file under a hidden temporary name in the target's folder and publishes it only once
 * its bytes are synced and closed, so the real name never shows a half-written file. The
 * descriptor and the temporary name are the state: both are set while writing, only the name after
 * closing, neither once committed or abandoned. Writes come first, then a commit. A commit refused
 * because the name exists can be repeated under another name; other failures remove the temporary
 * file.
 */
#include "platform/exported_file.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarvex
{

namespace
{

QString reasonOf(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

ExportWriteError writeError(const QString& path, int error)
{
    return ExportWriteError(
        QStringLiteral("Cannot write ") + QFileInfo(path).fileName() + QStringLiteral(": ") + reasonOf(error), error);
}

// Gives the finished temporary file its name. keep: an existing file (a link to nowhere too) wins.
bool publish(const QByteArray& temporary, const QByteArray& target, ExistingFile existing)
{
    if (existing == ExistingFile::replace) {
        return ::rename(temporary.constData(), target.constData()) == 0;
    }
    // Linking fails when the target exists, so checking and taking the name are one step; a rename
    // would replace the file silently.
    if (::link(temporary.constData(), target.constData()) == 0) {
        ::unlink(temporary.constData());
        return true;
    }
    if (errno == EEXIST) {
        return false;
    }
    // A file system without hard links: the name is checked, then taken.
    struct stat taken {};
    // lstat looks at the name itself, so a link to nowhere also counts as taken.
    if (::lstat(target.constData(), &taken) == 0) {
        // Set by hand because commit() reads errno to tell a taken name from a real failure.
        errno = EEXIST;
        return false;
    }
    return ::rename(temporary.constData(), target.constData()) == 0;
}

// Syncing the file does not cover its entry in the folder. Failures are ignored, as the file
// already has its name.
void syncFolderOf(const QString& path)
{
    const int fd = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

ExportedFile::ExportedFile(QString path)
    : m_path(std::move(path))
{
    // Hidden beside the name: ".<name>.part", or, while another write holds that one,
    // ".<name>.<random>.part".
    const QFileInfo info(m_path);
    const QString stem = info.absolutePath() + QStringLiteral("/.") + info.fileName();
    m_temporary = QFile::encodeName(stem + QStringLiteral(".part"));
    m_fd = ::open(m_temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (m_fd < 0 && errno == EEXIST) {
        m_temporary = QFile::encodeName(stem + QStringLiteral(".XXXXXX.part"));
        // The 5 is the length of ".part", which follows the six X's; the chosen letters are
        // written into m_temporary itself.
        m_fd = ::mkstemps(m_temporary.data(), 5);
        if (m_fd >= 0) {
            // mkstemps gives 0600; an export is read by the user's other programs like any new file.
            const mode_t mask = ::umask(0);
            ::umask(mask);
            ::fchmod(m_fd, 0666 & ~mask);
        }
    }
    if (m_fd < 0) {
        // Saved first, since later calls may change errno.
        const int error = errno;
        m_temporary.clear();
        throw writeError(m_path, error);
    }
}

ExportedFile::~ExportedFile()
{
    abandon();
}

void ExportedFile::write(const char* data, qint64 size)
{
    if (m_fd < 0) {
        throw writeError(m_path, EBADF);
    }
    while (size > 0) {
        const ssize_t written = ::write(m_fd, data, static_cast<size_t>(size));
        // Interrupted before any byte was written, so the same piece is tried again.
        if (written < 0 && errno == EINTR) {
            continue;
        }
        // Zero bytes written counts as an I/O error; otherwise the loop might never end.
        if (written <= 0) {
            fail(written < 0 ? errno : EIO);
        }
        // A write may take only part of the data; the rest goes in the next pass.
        data += written;
        size -= written;
    }
}

void ExportedFile::commit(ExistingFile existing)
{
    if (m_fd >= 0) {
        if (::fsync(m_fd) != 0) {
            fail(errno);
        }
        const int fd = m_fd;
        // Forgotten before closing, so that abandon() on a failed close does not close the same
        // number twice.
        m_fd = -1;
        if (::close(fd) != 0) {
            fail(errno);
        }
    } else if (m_temporary.isEmpty()) {
        // Already committed or abandoned, so there is nothing to publish.
        throw writeError(m_path, EBADF);
    }
    // A repeat after a taken name arrives here directly, with the descriptor closed and the
    // temporary file still in place.
    if (!publish(m_temporary, QFile::encodeName(m_path), existing)) {
        const int error = errno;
        // A name taken meanwhile: the finished file waits for another name (commitAs).
        if (error != EEXIST) {
            abandon();
        }
        throw writeError(m_path, error);
    }
    m_temporary.clear();
    syncFolderOf(m_path);
}

void ExportedFile::commitAs(const QString& path, ExistingFile existing)
{
    // The new path must be on the same file system as the temporary file, since neither link nor
    // rename crosses one.
    m_path = path;
    commit(existing);
}

void ExportedFile::abandon()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.isEmpty()) {
        ::unlink(m_temporary.constData());
        m_temporary.clear();
    }
}

void ExportedFile::fail(int error)
{
    // Cleaning up may change errno, which is why the code comes in as an argument.
    abandon();
    throw writeError(m_path, error);
}

void writeExportedFile(const QString& path, const QByteArray& bytes, ExistingFile existing)
{
    // If a step throws, the destructor removes the temporary file.
    ExportedFile file(path);
    file.write(bytes);
    file.commit(existing);
}

void copyExportedFile(const QString& from, const QString& path, ExistingFile existing)
{
    // Opened before the target, so an unreadable source creates no temporary file.
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) {
        throw ExportWriteError(QStringLiteral("Cannot read ") + QFileInfo(from).fileName() + QStringLiteral(": ")
                + source.errorString(),
            EIO);
    }
    ExportedFile file(path);
    while (!source.atEnd()) {
        // Pieces of 64 KB keep memory use flat whatever the file's size.
        const QByteArray chunk = source.read(1 << 16);
        // Without this check a read error could pass for the end of the file and publish a cut-off
        // copy.
        if (chunk.isEmpty() && source.error() != QFileDevice::NoError) {
            throw ExportWriteError(QStringLiteral("Cannot read ") + QFileInfo(from).fileName() + QStringLiteral(": ")
                    + source.errorString(),
                EIO);
        }
        file.write(chunk);
    }
    file.commit(existing);
}

} // namespace tarvex
