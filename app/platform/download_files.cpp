#include "platform/download_files.h"

#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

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
    const QString path = uniqueFilePath(downloadsDirectory(), fileName);
    QFile file(path);
    // NewOnly: a file that appeared since the name was chosen is not overwritten.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        throw std::runtime_error(("cannot write " + path + ": " + file.errorString()).toStdString());
    }
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString error = file.errorString();
        file.close();
        throw std::runtime_error(("cannot write " + path + ": " + error).toStdString());
    }
    return path;
}

} // namespace tarvex
