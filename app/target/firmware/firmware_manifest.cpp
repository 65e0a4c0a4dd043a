#include "target/firmware/firmware_manifest.h"

#include "platform/debug_log.h"

#include <stdexcept>

namespace tarvex::target::firmware
{

namespace
{

qint64 integerOf(const Json& object, const char* key)
{
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) {
        return 0;
    }
    if (!found->is_number_integer()) {
        throw std::invalid_argument(std::string(key) + " is not an integer");
    }
    return found->get<qint64>();
}

QString textOf(const Json& object, const char* key)
{
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) {
        return {};
    }
    if (!found->is_string()) {
        throw std::invalid_argument(std::string(key) + " is not a text");
    }
    return QString::fromStdString(found->get<std::string>());
}

QDateTime dateOf(const Json& object)
{
    const auto found = object.find("releaseDate");
    if (found != object.end() && found->is_string()) {
        const QString text = QString::fromStdString(found->get<std::string>());
        QDateTime moment = QDateTime::fromString(text, Qt::ISODateWithMs);
        if (!moment.isValid()) {
            moment = QDateTime::fromString(text, Qt::ISODate);
        }
        if (!moment.isValid()) {
            const QDate day = QDate::fromString(text, Qt::ISODate);
            if (day.isValid()) {
                moment = day.startOfDay();
            }
        }
        if (moment.isValid()) {
            return moment;
        }
    }
    return QDateTime::currentDateTime();
}

QList<int> modelsOf(const Json& object)
{
    QList<int> models;
    const auto found = object.find("compatibleModels");
    if (found == object.end() || !found->is_array()) {
        return models;
    }
    for (const Json& model : *found) {
        if (!model.is_number_integer()) {
            throw std::invalid_argument("compatibleModels holds a value that is not an integer");
        }
        models.append(model.get<int>());
    }
    return models;
}

} // namespace

FirmwareManifest FirmwareManifest::fromJson(const Json& object)
{
    try {
        if (!object.is_object()) {
            throw std::invalid_argument("manifest is not an object");
        }
        FirmwareManifest manifest;
        manifest.version = integerOf(object, "version");
        manifest.versionString = textOf(object, "versionString");
        manifest.filename = textOf(object, "filename");
        manifest.size = integerOf(object, "size");
        manifest.checksum = textOf(object, "checksum");
        manifest.releaseNotes = textOf(object, "releaseNotes");
        manifest.releaseDate = dateOf(object);
        manifest.compatibleModels = modelsOf(object);
        return manifest;
    } catch (const std::exception& error) {
        debugPrint(QStringLiteral("[FirmwareManifest] Error parsing manifest: ") + QString::fromUtf8(error.what()));
        throw;
    }
}

bool FirmwareManifest::isValid() const
{
    return version > 0 && !versionString.isEmpty() && !filename.isEmpty() && size > 0 && !checksum.isEmpty();
}

QString FirmwareManifest::versionLabel() const
{
    return QStringLiteral("v") + versionString;
}

QString FirmwareManifest::sizeLabel() const
{
    if (size < 1024) {
        return QString::number(size) + QStringLiteral(" B");
    }
    if (size < 1024 * 1024) {
        return QString::number(static_cast<double>(size) / 1024.0, 'f', 1) + QStringLiteral(" KB");
    }
    return QString::number(static_cast<double>(size) / (1024.0 * 1024.0), 'f', 2) + QStringLiteral(" MB");
}

QString FirmwareManifest::toString() const
{
    QStringList models;
    for (int model : compatibleModels) {
        models.append(QString::number(model));
    }
    return QStringLiteral("FirmwareManifest(version: %1, size: %2, models: [%3])")
        .arg(versionLabel(), sizeLabel(), models.join(QStringLiteral(", ")));
}

Json FirmwareManifest::toJson() const
{
    Json models = Json::array();
    for (int model : compatibleModels) {
        models.push_back(model);
    }
    return Json { { "version", version }, { "versionString", versionString.toStdString() },
        { "filename", filename.toStdString() }, { "size", size }, { "checksum", checksum.toStdString() },
        { "releaseNotes", releaseNotes.toStdString() },
        { "releaseDate", releaseDate.toString(Qt::ISODate).section(QLatin1Char('T'), 0, 0).toStdString() },
        { "compatibleModels", models } };
}

} // namespace tarvex::target::firmware
