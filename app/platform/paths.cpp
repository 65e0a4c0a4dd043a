#include "platform/paths.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtGlobal>

#include <memory>

namespace tarvex
{

namespace
{

QString firstSetVariable(const char* first, const char* second)
{
    if (qEnvironmentVariableIsSet(first)) {
        return qEnvironmentVariable(first);
    }
    if (qEnvironmentVariableIsSet(second)) {
        return qEnvironmentVariable(second);
    }
    return {};
}

QString userName()
{
    const QString user = qEnvironmentVariable("USER");
    if (!user.isEmpty()) {
        return user;
    }
    const QString logName = qEnvironmentVariable("LOGNAME");
    if (!logName.isEmpty()) {
        return logName;
    }
    return qEnvironmentVariable("USERNAME");
}

} // namespace

QString Paths::applicationSupport()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/tarvex");
}

QString Paths::ensureApplicationSupport()
{
    const QString path = applicationSupport();
    if (!QDir().mkpath(path)) {
        return {};
    }
    return path;
}

QString Paths::documents()
{
    const QString location = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!location.isEmpty()) {
        return location;
    }
    const QString homeFolder = home();
    return homeFolder.isEmpty() ? QString() : homeFolder + QStringLiteral("/Documents");
}

QString Paths::applicationDocuments()
{
    const QString folder = documents();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/Tarvex");
}

QString Paths::downloads()
{
    const QString location = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (!location.isEmpty()) {
        return location;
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
    }
    return documents();
}

QString Paths::cache()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/tarvex");
}

QString Paths::temporary()
{
    // Files handed to other programs (shares, previews, exports) carry fixed names; in the shared
    // temporary folder another account could plant a link under such a name first. They go into a
    // folder of this process that only its user may enter (0700), removed when the process ends.
    // Made again when the system's temporary folder changed or the folder was taken away.
    static std::unique_ptr<QTemporaryDir> folder;
    const QString base = QDir(QDir::tempPath()).canonicalPath();
    if (!folder || !folder->isValid() || !QFileInfo(folder->path()).isDir()
        || QDir(QFileInfo(folder->path()).absolutePath()).canonicalPath() != base) {
        folder = std::make_unique<QTemporaryDir>(QDir(QDir::tempPath()).filePath(QStringLiteral("tarvex-XXXXXX")));
    }
    if (folder->isValid()) {
        return folder->path();
    }
    // The system's temporary folder takes no folder (missing, full, not a folder): a path that is not
    // there, so that every writer fails with its own error rather than writing somewhere shared.
    return QDir(QDir::tempPath()).filePath(QStringLiteral("tarvex-XXXXXX"));
}

QString Paths::removableVolumes()
{
    const QString configured = qEnvironmentVariable("TARVEX_VOLUMES_DIR");
    if (!configured.isEmpty()) {
        return configured;
    }
    return QStringLiteral("/media/") + userName();
}

QString Paths::home()
{
    const QString value = qEnvironmentVariable("HOME");
    return value.isEmpty() ? qEnvironmentVariable("USERPROFILE") : value;
}

std::optional<QString> Paths::realHomeDirectory()
{
    if (!qEnvironmentVariableIsSet("HOME") && !qEnvironmentVariableIsSet("USERPROFILE")) {
        return std::nullopt;
    }
    const QString value = firstSetVariable("HOME", "USERPROFILE");
    const qsizetype at = value.indexOf(QStringLiteral("/Library/Containers/"));
    if (at > 0) {
        return value.left(at);
    }
    return value;
}

} // namespace tarvex
