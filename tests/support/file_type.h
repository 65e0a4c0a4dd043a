#pragma once

#include <QProcess>
#include <QString>

namespace tarvex::test
{

// What `file -b` says of the file ("PNG image data, ..."); a note in angle brackets when it could
// not be asked.
inline QString fileTypeOf(const QString& path)
{
    QProcess file;
    file.start(QStringLiteral("file"), { QStringLiteral("-b"), path });
    if (!file.waitForFinished(10000) || file.exitCode() != 0) {
        return QStringLiteral("<file failed: %1>").arg(path);
    }
    return QString::fromUtf8(file.readAllStandardOutput()).trimmed();
}

} // namespace tarvex::test
