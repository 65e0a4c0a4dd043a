#include "storage/migration_state_store.h"

#include "platform/error_text.h"
#include "platform/startup_log.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <stdexcept>

namespace tarvex::storage
{

MigrationStateStore::MigrationStateStore(QString filePath)
    : m_path(std::move(filePath))
{
}

MigrationStateStore MigrationStateStore::forDatabase(const QString& proDbPath)
{
    return MigrationStateStore(QFileInfo(proDbPath).absoluteDir().filePath(QLatin1String(kStateFileName)));
}

Json MigrationStateStore::read() const
{
    QFile file(m_path);
    if (!file.exists()) {
        return Json::object();
    }
    try {
        if (!file.open(QIODevice::ReadOnly)) {
            throw std::runtime_error(file.errorString().toStdString());
        }
        const Json value = Json::parse(file.readAll().toStdString(), nullptr, false);
        return value.is_object() ? value : Json::object();
    } catch (const std::exception& e) {
        startupLog(QStringLiteral("[TrainingDbMigrator] could not read migration state at ") + m_path
            + QStringLiteral(" (treating as not-started): ") + errorText(e));
        return Json::object();
    }
}

void MigrationStateStore::write(const Json& patch)
{
    try {
        if (!QDir().mkpath(QFileInfo(m_path).absolutePath())) {
            throw std::runtime_error("cannot create the folder");
        }
        Json current = read();
        for (const auto& [key, value] : patch.items()) {
            current[key] = value;
        }
        current["updatedAt"] = QDateTime::currentDateTime().toString(Qt::ISODateWithMs);
        QSaveFile file(m_path);
        if (!file.open(QIODevice::WriteOnly)) {
            throw std::runtime_error(file.errorString().toStdString());
        }
        file.write(QByteArray::fromStdString(current.dump()));
        // QSaveFile flushes and renames over the old file, so a cut never leaves half a file.
        if (!file.commit()) {
            throw std::runtime_error(file.errorString().toStdString());
        }
    } catch (const std::exception& e) {
        startupLog(QStringLiteral("[TrainingDbMigrator] could not persist ") + QString::fromStdString(patch.dump())
            + QStringLiteral(" at ") + m_path + QStringLiteral(" (migration continues): ") + errorText(e));
    }
}

TrainingMigrationState MigrationStateStore::readMarker() const
{
    const Json state = read().value("state", Json());
    return state.is_string() ? stateFromName(state.get<QString>()) : TrainingMigrationState::notStarted;
}

void MigrationStateStore::setMarker(TrainingMigrationState state)
{
    write(Json { { "state", stateName(state) } });
}

void MigrationStateStore::recordBackedUpSidecar(const QString& sidecarPath)
{
    write(Json { { "backedUpSidecar", sidecarPath } });
}

std::optional<QString> MigrationStateStore::readBackedUpSidecar() const
{
    const Json value = read().value("backedUpSidecar", Json());
    if (value.is_string() && !value.get<std::string>().empty()) {
        return value.get<QString>();
    }
    return std::nullopt;
}

} // namespace tarvex::storage
