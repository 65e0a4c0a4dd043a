#include "platform/download_files.h"
#include "platform/exported_file.h"

#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <stdexcept>

namespace tarvex
{

QString downloadsDirectory()
{
    const QString platform = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (!platform.isEmpty() && QDir().mkpath(platform)) {
        return platform;
    }
    for (const char* variable : { "HOME", "USERPROFILE" }) {
        const QString base = qEnvironmentVariable(variable);
        if (base.isEmpty()) {
            continue;
        }
        const QString candidate = base + QStringLiteral("/Downloads");
        if (QFileInfo(candidate).isDir()) {
            return candidate;
        }
        break;
    }
    return Paths::documents();
}

QString uniqueFilePath(const QString& directory, const QString& fileName)
{
    const QDir dir(directory);
    QString candidate = dir.filePath(fileName);
    if (!QFileInfo::exists(candidate)) {
        return candidate;
    }
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString base = dot > 0 ? fileName.left(dot) : fileName;
    const QString extension = dot > 0 ? fileName.mid(dot) : QString();
    for (int n = 1;; ++n) {
        candidate = dir.filePath(base + QStringLiteral(" (%1)").arg(n) + extension);
        if (!QFileInfo::exists(candidate)) {
            return candidate;
        }
    }
}

QString writeBytesToDownloads(const QByteArray& bytes, const QString& fileName)
{
    const QString folder = downloadsDirectory();
    QString tried;
    for (;;) {
        const QString path = uniqueFilePath(folder, fileName);
        try {
            writeExportedFile(path, bytes, ExistingFile::keep);
            return path;
        } catch (const ExportWriteError& error) {
            // A file that took the free name since it was chosen stays and the next free name is
            // tried; a name that reads as free but cannot be taken (a link to nowhere) ends it.
            if (error.errorNumber() != EEXIST || path == tried) {
                throw;
            }
            tried = path;
        }
    }
}

} // namespace tarvex
