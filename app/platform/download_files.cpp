/*
 * Picks a folder and a free name for a file and writes it there without replacing anything.
 * Finding a name and taking it are separate steps, so the write runs in keep mode, which refuses a
 * name taken in between, and the loop then looks for another.
 */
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
        // The first variable that is set decides: with HOME set but no Downloads folder in it,
        // USERPROFILE is not tried.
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
    // "report.csv" becomes "report (1).csv", "a.tar.gz" becomes "a.tar (1).gz", and ".env" becomes
    // ".env (1)".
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

namespace
{

// Writes under the first free name of the folder; a file that takes that name meanwhile stays and
// the next free name is tried.
template<typename Write>
QString writeUnderFreeName(const QString& folder, const QString& fileName, Write write)
{
    QString tried;
    for (;;) {
        const QString path = uniqueFilePath(folder, fileName);
        try {
            // Each new name repeats the whole write, so the callable must be able to run more than
            // once.
            write(path);
            return path;
        } catch (const ExportWriteError& error) {
            // A name that reads as free but cannot be taken (a link to nowhere) ends it.
            if (error.errorNumber() != EEXIST || path == tried) {
                throw;
            }
            // Remembered so that the same path coming back rethrows instead of looping for ever.
            tried = path;
        }
    }
}

} // namespace

QString writeBytesToDownloads(const QByteArray& bytes, const QString& fileName)
{
    return writeUnderFreeName(downloadsDirectory(), fileName,
        [&bytes](const QString& path) { writeExportedFile(path, bytes, ExistingFile::keep); });
}

QString copyFileToFreeName(const QString& from, const QString& directory, const QString& fileName)
{
    return writeUnderFreeName(directory, fileName,
        [&from](const QString& path) { copyExportedFile(from, path, ExistingFile::keep); });
}

} // namespace tarvex
