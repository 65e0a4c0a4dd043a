#pragma once

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace tarvex::test
{

// What ffprobe says of a film's first video stream with the options given (entries, -count_frames),
// one "key=value" a line; empty when it cannot read the file.
inline QString probe(const QString& path, const QStringList& options)
{
    QProcess ffprobe;
    ffprobe.start(QStringLiteral("ffprobe"),
        QStringList { QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"),
            QStringLiteral("v:0") }
            + options + QStringList { QStringLiteral("-of"), QStringLiteral("default=nw=1"), path });
    ffprobe.waitForFinished(60000);
    return QString::fromUtf8(ffprobe.readAllStandardOutput()).trimmed();
}

// The SHA-256 of a file's bytes, read in pieces; empty when it cannot be read.
inline QByteArray digest(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result();
}

} // namespace tarvex::test
